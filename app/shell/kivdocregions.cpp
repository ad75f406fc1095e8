// The document's moves of the map, its areas and the menus and bar that
// follow the map's layers.

#include "kivdoc.h"

#include "kivapp.h"
#include "kivview.h"
#include "layermenu.h"
#include "mainframe.h"
#include "mapdrivers.h"
#include "maptexts.h"
#include "menubuilder.h"
#include "navigationdlgs.h"

#include "foundation/arcmsec.h"
#include "foundation/drivekind.h"
#include "foundation/environsettings.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookshelf.h"
#include "platform/com/oleexception.h"
#include "platform/files/nativepath.h"
#include "platform/gdi/font.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/windowdc.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using platform::text::Cp932Literal;

// The areas, and after them the user areas, of the control, as one list.
struct AreaRef {
    CString code;
    CString title;
    // Says which of the two collections index counts in. Both count from 0, so the index alone
    // does not identify an area.
    BOOL user = FALSE;
    LONG index = 0;  // in its collection
};

// Lists the regular areas first and the user areas after them. SelectArea and the context menu
// rely on that order: with 3 regular and 2 user areas, entry 4 is the user area with index 1.
std::vector<AreaRef> AreasOf(const CKivMapEx& map)
{
    std::vector<AreaRef> areas;
    const CAreaCollect regular(map.GetAreaCollect());
    if (regular.m_lpDispatch)
        for (LONG i = 0, count = regular.GetCount(); i < count; ++i) {
            const CDispArea area(regular.GetItem(i));
            areas.push_back({area.GetAreaCode(), area.GetTitle(), FALSE, i});
        }
    const CUserAreaCollection user(map.GetUserAreaCollect());
    if (user.m_lpDispatch)
        for (LONG i = 0, count = user.GetCount(); i < count; ++i) {
            const CDispArea area(user.GetItem(i));
            areas.push_back({area.GetAreaCode(), area.GetTitle(), TRUE, i});
        }
    return areas;
}

// Whether the images of the book of that settings file lie on a CD-ROM
// drive that does not hold them now.
bool BookOnAbsentDisc(const CString* pIniPath)
{
    // A book without settings, or with unreadable ones, counts as present, so no disc is asked
    // for.
    if (!pIniPath)
        return false;
    CString blrPath;
    try {
        blrPath = CEnvironSettings(*pIniPath).GetBlrPath();
    } catch (const CException&) {
        return false;
    }
    // On any other kind of drive the answer is no, even when the path is missing.
    if (GetDriveKind(blrPath) != KIV_DRIVE_CDROM)
        return false;
    // With an error code, exists reports a failed check as false instead of throwing, so a drive
    // that cannot be read counts as one without the disc.
    std::error_code error;
    return !std::filesystem::exists(platform::files::NativePath(blrPath.str()), error);
}

const CString* BookIniOf(const CString& code)
{
    const CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf)
        return nullptr;
    // The installed catalogue goes before the added one when both know the code. The pointer
    // belongs to the catalogue.
    if (const CString* path = app->m_pBookShelf->m_pInstalled->GetEntryInfo(code))
        return path;
    return app->m_pBookShelf->m_pAdded->GetEntryInfo(code);
}

void Tell(const char* lpszUtf8) { AfxMessageBox(Cp932Literal(lpszUtf8).c_str()); }

} // namespace

// ---------------------------------------------------------------------------
// Moves

BOOL CKivDoc::MoveMapTo(const CLatLong& pos, LONG nLayerMode, LONG nLayerScale)
{
    const CProgramMove programMove(*this);
    BOOL moved = FALSE;
    try {
        // An exception from the control leaves moved FALSE and is handled like a refused move.
        moved = m_map.MoveTo(DegreesToMsec(pos.latitude), DegreesToMsec(pos.longitude), nLayerMode, nLayerScale);
    } catch (const COleDispatchException&) {
    }
    // The out-of-range dialog follows the last move: a successful one closes it, a refused one
    // opens it.
    if (moved) {
        CloseOutOfRangeDialog();
        if (CKivView* view = GetKivView())
            view->SyncSubWindow(FALSE);
    } else {
        OpenOutOfRangeDialog();
    }
    return moved;
}

void CKivDoc::MoveToRoundedPosition(double latitude, double longitude)
{
    const LONG lat = DegreesToMsec(latitude);
    const LONG lon = DegreesToMsec(longitude);
    // The position is converted to whole units and back, so m_lastShown holds exactly the values
    // passed to the map and to OnMapMoved, not the finer ones given.
    m_lastShown = MsecToLatLong(lat, lon);
    MoveMapTo(m_lastShown, lmWideWhenNomatch, 0);
    if (m_map.GetSafeHwnd())
        m_map.Invalidate(FALSE);
    // Scale and area are read after the move, because the move may have chosen another layer.
    const LONG scale = m_map.GetLayerScale();
    const CString area = m_map.GetAreaCode();
    // Despite its name, m_bScaleChanged also becomes TRUE when only the area differs from the one
    // remembered.
    if (scale == m_nLastLayerScale && area.CompareNoCase(m_strAreaCode) == 0) {
        m_bScaleChanged = FALSE;
    } else {
        m_bScaleChanged = TRUE;
        m_nLastLayerScale = scale;
        m_strAreaCode = area;
    }
    OnMapMoved(lat, lon, 0);
}

LONG CKivDoc::GetScaleToFit(const CLatLong& a, const CLatLong& b)
{
    if (!m_map.GetSafeHwnd())
        return 0;
    CRect client;
    m_map.GetClientRect(&client);
    LONG lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    LatLongToMsec(a, &lat1, &lon1);
    LatLongToMsec(b, &lat2, &lon2);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // An empty client area would make the divisions below divide by zero. Here, as with points
    // that cannot be converted, 0 stands for no scale.
    if (client.Width() <= 0 || client.Height() <= 0 || !m_map.LatLongToMeter(lat1, lon1, &x1, &y1) ||
        !m_map.LatLongToMeter(lat2, lon2, &x2, &y2))
        return 0;
    // The scale is metres times 10000 per pixel. Points 400 m apart across a width of 800 pixels
    // give 5000, and 150 m over a height of 600 pixels gives 2500. The larger, 5000, is returned
    // so that both directions fit.
    const auto scaleY = static_cast<LONG>(std::fabs((y2 - y1) * 10000 / client.Height()));
    const auto scaleX = static_cast<LONG>(std::fabs((x2 - x1) * 10000 / client.Width()));
    return std::max(scaleX, scaleY);
}

BOOL CKivDoc::ShowPoint(const CLatLong* pPos, LONG nLayerMode, LONG)
{
    // One point is passed as both corners, which makes the wanted scale 0. The third parameter is
    // not used.
    return pPos ? ShowPointInRegion(*pPos, *pPos, nLayerMode, FALSE) : FALSE;
}

// Finds the area that shows the rectangle in most detail, asks the user where a change of area
// needs it, changes the area and moves to the centre. It returns FALSE when no area covers the
// rectangle or the change is given up while needed. With bKnownArea only the shown area is asked.
BOOL CKivDoc::ShowPointInRegion(const CLatLong& a, const CLatLong& b, LONG nLayerMode, BOOL bKnownArea)
{
    const CProgramMove programMove(*this);
    LONG lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    LatLongToMsec(a, &lat1, &lon1);
    LatLongToMsec(b, &lat2, &lon2);
    // The sums are made in long long so that two large LONG values cannot overflow before they are
    // halved.
    const CLatLong centre = MsecToLatLong(static_cast<LONG>((static_cast<long long>(lat1) + lat2) / 2),
                                          static_cast<LONG>((static_cast<long long>(lon1) + lon2) / 2));
    const LONG wanted = GetScaleToFit(a, b);

    const CString current = m_map.GetAreaCode();
    // best points into this list, so the list must stay unchanged until the function ends.
    const std::vector<AreaRef> areas = AreasOf(m_map);
    const AreaRef* best = nullptr;
    LONG bestScale = 0;
    BOOL nationwide = FALSE;
    BOOL currentFits = FALSE;
    // The area's covering scale for the rectangle, 0 when it has none.
    const auto ask = [&](const AreaRef& area) -> LONG {
        try {
            // AreaRef keeps only texts and an index, so the area object is fetched again from the
            // collection its user flag names.
            const CDispArea item(area.user ? CUserAreaCollection(m_map.GetUserAreaCollect()).GetItem(area.index)
                                           : CAreaCollect(m_map.GetAreaCollect()).GetItem(area.index));
            // The two places may be any opposite corners, so the lower and upper values are sorted
            // out here.
            return item.IntersectLayer(std::min(lat1, lat2), std::min(lon1, lon2), std::max(lat1, lat2),
                                       std::max(lon1, lon2), wanted);
        } catch (const COleDispatchException&) {
            // An area whose query fails is treated as not covering the rectangle.
            return 0;
        }
    };
    const auto consider = [&](BOOL user) {
        for (const AreaRef& area : areas) {
            if (area.user != user)
                continue;
            const LONG answer = ask(area);
            // This stands before the test for 0: the area counts as available for the messages
            // below even when it does not cover the rectangle.
            if (!user && area.title.Find(Cp932Literal("日本").c_str()) >= 0)
                nationwide = TRUE;
            if (answer == 0)
                continue;
            // Being the shown area settles ties. If an earlier area answered 5000 and the shown
            // one also answers 5000, the shown one takes its place; a later 2500 from another area
            // still wins, as the smaller scale.
            const BOOL isCurrent = area.code.CompareNoCase(current) == 0;
            if (isCurrent)
                currentFits = TRUE;
            // An area no more detailed than the one shown is no reason to
            // switch.
            if (!best || answer < bestScale || (answer == bestScale && isCurrent)) {
                best = &area;
                bestScale = answer;
            }
        }
    };
    if (bKnownArea) {
        for (const AreaRef& area : areas)
            if (area.code.CompareNoCase(current) == 0) {
                if (const LONG answer = ask(area)) {
                    best = &area;
                    bestScale = answer;
                    currentFits = TRUE;
                }
                break;
            }
    } else {
        consider(FALSE);
        // User areas are asked only when no regular area covers the rectangle or the shown area
        // has not been found to cover it.
        if (!best || !currentFits)
            consider(TRUE);
    }
    if (!best) {
        Tell("この環境では表示できないポイントです。");
        return FALSE;
    }
    if (nLayerMode == 0)
        nLayerMode = lmWideWhenNomatch;

    if (best->code.CompareNoCase(current) != 0) {
        const BOOL cannotShow = !currentFits;
        const BOOL wide = bestScale >= kWideAreaScale;
        // There are three outcomes: change switches the area, cancel gives up, and with neither
        // set the point is shown in the present area, in less detail.
        BOOL change = FALSE;
        BOOL cancel = FALSE;
        if (BookOnAbsentDisc(BookIniOf(best->code))) {
            if (!wide) {
                const int answer = AfxMessageBox(
                    Cp932Literal(cannotShow ? "このポイントは、地域を変更しないと表示できません。\n変更するには他の地域の"
                                              "CD-ROMが必要です。地域を変更しますか？"
                                            : "このポイントは、地域を変更するとより詳細な地図で表示できます。\n変更す"
                                              "るには他の地域のCD-ROMが必要です。地域を変更しますか？")
                        .c_str(),
                    MB_YESNO);
                change = answer == IDYES;
                // Refusing the change gives up only when the shown area cannot show the point.
                cancel = !change && cannotShow;
            } else if (nationwide) {
                change = AfxMessageBox(Cp932Literal("このポイントはヴィストラーノ日本広域版でないと表示できません。\n表"
                                                    "示するにはドライブにCD-ROMを入れてOKボタンを押してください。")
                                           .c_str(),
                                       MB_OKCANCEL) == IDOK;
                cancel = !change;
            } else {
                Tell("このポイントはヴィストラーノ日本広域版がインストールされていないと表示できません。");
                // With no nationwide area in the list a wide scale has nothing to switch to, so
                // the user is told and the point is not shown.
                cancel = TRUE;
            }
        } else if (wide && !nationwide) {
            Tell("このポイントはヴィストラーノ日本広域版がインストールされていないと表示できません。");
            cancel = TRUE;
        } else if (m_bAskAreaChange) {
            CAreaChangeConfirmDlg dialog(AfxGetMainWnd());
            dialog.m_bCannotShow = cannotShow;
            change = dialog.DoModal() == IDOK;
            // The wish not to be asked again is kept even when the dialog was cancelled.
            if (dialog.m_bDontAskAgain)
                m_bAskAreaChange = FALSE;
            // A refusal also gives up at a wide scale, even if the shown area could show the
            // point.
            cancel = !change && (cannotShow || wide);
        } else {
            // With asking turned off, the area changes without a question.
            change = TRUE;
        }
        if (cancel)
            return FALSE;
        if (change) {
            m_bAddedBook = best->user;
            ChangeArea(best->code);
        }
    }

    // The old value is read after any change of area, so OnMapEvent3 reports only a difference
    // that this move makes.
    const LONG oldBlockScale = m_map.GetLayerBlockScale();
    MoveMapTo(centre, nLayerMode, wanted);
    const LONG newBlockScale = m_map.GetLayerBlockScale();
    if (newBlockScale != oldBlockScale)
        OnMapEvent3(oldBlockScale, newBlockScale);
    CloseOutOfRangeDialog();
    return TRUE;
}

BOOL CKivDoc::GetCenterMsec(LONG* pLatitude, LONG* pLongitude) const
{
    if (!m_map.GetSafeHwnd())
        return FALSE;
    CRect client;
    m_map.GetClientRect(&client);
    try {
        // The middle pixel is used: a client area of 800 by 600 asks for point 400, 300. The
        // halves are cut to whole pixels.
        return m_map.GetLatLongPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2, pLatitude,
                                     pLongitude);
    } catch (const COleDispatchException&) {
        return FALSE;
    }
}

BOOL CKivDoc::GetCenterLatLong(CRect& client)
{
    // The rectangle is set in every case, empty without a map window. m_lastPos changes only when
    // the centre could be read.
    client.SetRectEmpty();
    if (m_map.GetSafeHwnd())
        m_map.GetClientRect(&client);
    LONG lat = 0, lon = 0;
    if (!GetCenterMsec(&lat, &lon))
        return FALSE;
    m_lastPos = MsecToLatLong(lat, lon);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Areas

BOOL CKivDoc::ChangeArea(const char* lpszAreaCode)
{
    // FALSE means only that this code is already shown. TRUE means the change was tried, not that
    // the control accepted it, so a caller that needs to know compares the area code afterwards.
    // The comparison here is exact, while others in this file ignore case.
    if (m_map.GetAreaCode() == lpszAreaCode)
        return FALSE;
    const CWaitCursor wait;
    try {
        m_map.SetAreaCode(lpszAreaCode);
    } catch (const COleDispatchException&) {
        // An area the control refuses leaves the map as it was.
    }
    CMainFrame* frame = GetMainFrame();
    // SendMessage returns only after the window has handled the message, so the text behind the
    // pointer is still there. A posted message could arrive after the caller's string is gone.
    if (frame && frame->m_wndSubWindow.GetSafeHwnd() && frame->m_wndSubWindow.IsWindowVisible())
        frame->m_wndSubWindow.SendMessage(WM_KIV_SUBWINDOW_AREA, reinterpret_cast<WPARAM>(lpszAreaCode));
    return TRUE;
}

BOOL CKivDoc::SelectArea(int n)
{
    const std::vector<AreaRef> areas = AreasOf(m_map);
    // n counts through the list of AreasOf, which is built afresh here, so a number from an older,
    // longer list is refused.
    if (n < 0 || n >= static_cast<int>(areas.size()))
        return FALSE;
    const AreaRef& area = areas[static_cast<size_t>(n)];
    m_bAddedBook = area.user;
    return ChangeArea(area.code);
}

// The control opened on an area before the settings named the one to open
// on: the user never saw that one, and Back must not lead there. The area
// changed handling starts the history afresh; an area the control refused
// or already shows leaves it as it is.
BOOL CKivDoc::ChangeStartArea(const char* lpszAreaCode)
{
    // The flag is set just for the length of this call, so that handling run from within it can
    // tell the start area from a user's choice.
    m_bStartArea = TRUE;
    const BOOL changed = ChangeArea(lpszAreaCode);
    m_bStartArea = FALSE;
    return changed;
}

BOOL CKivDoc::LayerIncludesCenter(LONG nScale, int nLayer, int* pResult, BOOL* pDone)
{
    *pDone = TRUE;
    *pResult = 0;
    if (m_map.GetAreaCode().IsEmpty())
        return FALSE;
    // The result is 1 for the layer shown, whatever it covers, 0 for another layer that includes
    // the centre and 2 for one that does not. The return value speaks of the centre alone, so a
    // shown layer that misses it gives 1 together with FALSE.
    const BOOL current = nScale == m_map.GetLayerScale();
    LONG lat = 0, lon = 0;
    BOOL included = FALSE;
    try {
        const CLayerCollect layers(m_map.GetLayerCollect());
        if (GetCenterMsec(&lat, &lon) && nLayer >= 0 && nLayer < layers.GetCount())
            included = CDispLayer(layers.GetItem(nLayer)).Include(lat, lon);
    } catch (const COleDispatchException&) {
    }
    *pResult = current ? 1 : (included ? 0 : 2);
    return included;
}

// ---------------------------------------------------------------------------
// Menus and the layer bar

void CKivDoc::RefreshMapUi()
{
    RefreshLayerMenu();
    RefreshContextMenus();
    BuildLayerToolBar();
    // The internet menu follows once the new area's settings are read
    // (OnMapEvent2); the add-on menu belongs to no area.
    UpdateLayerName();
    // The object chosen belonged to the map before; the internet genre's
    // number is kept when the user chooses it.
    SetInputMode(FALSE, nullptr);
    CMainFrame* frame = GetMainFrame();
    if (frame && frame->m_wndHierarchyBar.GetSafeHwnd())
        frame->RedrawControlBars(TRUE);
}

int CKivDoc::FillLayerMenu(CMenu* pPopup, int nPos, UINT nFirstID)
{
    // The leading colons call the free function; without them the name would mean this method.
    return ::FillLayerMenu(m_map, pPopup, nPos, nFirstID);
}

void CKivDoc::RefreshLayerMenu()
{
    CMainFrame* frame = GetMainFrame();
    int pos = 0;
    if (CMenu* menu = frame ? frame->GetMenu() : nullptr)
        if (CMenu* popup = FindSubMenuByCommand(menu, kMainLayerFirst, pos)) {
            // The item with the first layer number marks where the layers begin, so a menu without
            // it is left alone.
            FillLayerMenu(popup, pos, kMainLayerFirst);
            frame->DrawMenuBar();
        }
}

void CKivDoc::RefreshContextMenus()
{
    CMenu* popup = m_contextMenus[0].GetSubMenu(0);
    if (!popup)
        return;
    int pos = 0;
    // The items must lie in this popup itself: pos counts within the menu that was found, and a
    // place in a nested submenu would be wrong here.
    if (FindSubMenuByCommand(popup, kContextAreaFirst, pos) == popup)
        if (CMainFrame* frame = GetMainFrame())
            frame->FillAreaMenu(popup, pos, kContextAreaFirst, TRUE);
    if (FindSubMenuByCommand(popup, kContextLayerFirst, pos) == popup)
        FillLayerMenu(popup, pos, kContextLayerFirst);
}

void CKivDoc::CheckContextAreaMenu()
{
    CMenu* popup = m_contextMenus[0].GetSubMenu(0);
    if (!popup)
        return;
    const CString current = m_map.GetAreaCode();
    const std::vector<AreaRef> areas = AreasOf(m_map);
    for (size_t i = 0; i < areas.size(); ++i)
        if (!areas[i].user)
            popup->CheckMenuItem(kContextAreaFirst + static_cast<UINT>(i),
                                 MF_BYCOMMAND | (areas[i].code == current ? MF_CHECKED : MF_UNCHECKED));
}

void CKivDoc::UpdateContextLayerMenu(const CLatLong& pos)
{
    CMenu* popup = m_contextMenus[0].GetSubMenu(0);
    if (!popup)
        return;
    LONG lat = 0, lon = 0;
    LatLongToMsec(pos, &lat, &lon);
    const LONG current = m_map.GetLayerScale();
    try {
        const CLayerCollect layers(m_map.GetLayerCollect());
        if (!layers.m_lpDispatch)
            return;
        // The command numbers reserved for layers end after kLayerItems, so further layers are
        // left out.
        for (LONG i = 0, count = std::min<LONG>(layers.GetCount(), kLayerItems); i < count; ++i) {
            const CDispLayer layer(layers.GetItem(i));
            const UINT id = kContextLayerFirst + static_cast<UINT>(i);
            // A layer is greyed when it does not include pos, the place passed in, which need not
            // be the map's centre.
            popup->EnableMenuItem(id, MF_BYCOMMAND | (layer.Include(lat, lon) ? MF_ENABLED : MF_GRAYED));
            popup->CheckMenuItem(id, MF_BYCOMMAND | (layer.GetLayerScale() == current ? MF_CHECKED : MF_UNCHECKED));
        }
    } catch (const COleDispatchException&) {
    }
}

void CKivDoc::BuildLayerToolBar()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->m_wndHierarchyBar.GetSafeHwnd())
        return;
    CMapHierarchyBar& bar = frame->m_wndHierarchyBar;
    std::vector<CString> labels;
    std::vector<LONG> scales;
    try {
        const CLayerCollect layers(m_map.GetLayerCollect());
        if (layers.m_lpDispatch)
            for (LONG i = 0, count = std::min<LONG>(layers.GetCount(), kLayerItems); i < count; ++i) {
                const CDispLayer layer(layers.GetItem(i));
                labels.push_back(LayerButtonLabel(layer.GetTitle()));
                scales.push_back(layer.GetLayerScale());
            }
    } catch (const COleDispatchException&) {
    }
    // Buttons show their labels: the bar's one blank picture and its first
    // string, which no button shows, have no part here.
    std::vector<UINT> ids(labels.size());
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = kLayerButtonFirst + static_cast<UINT>(i);
    bar.SetButtons(ids.data(), static_cast<int>(ids.size()));
    bar.ClearItems();
    CString longest;
    for (size_t i = 0; i < labels.size(); ++i) {
        const int index = static_cast<int>(i);
        bar.SetButtonInfo(index, ids[i], TBBS_CHECKGROUP, 0);
        // The cast through ULONG keeps a negative scale from being sign-extended on a 64-bit
        // build: -1 is stored as 0xFFFFFFFF.
        bar.SetButtonData(index, static_cast<DWORD_PTR>(static_cast<ULONG>(scales[i])));
        bar.SetButtonText(index, labels[i]);
        bar.AddItem(labels[i]);
        // The longest label is chosen by its length in the string, and only that one is measured
        // in pixels below.
        if (labels[i].GetLength() > longest.GetLength())
            longest = labels[i];
    }

    // The buttons as wide as the longest label in the icon-title font.
    LOGFONT logFont{};
    SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof logFont, &logFont, 0);
    CFont font;
    font.CreateFontIndirect(&logFont);
    CClientDC dc(&bar);
    CFont* old = dc.SelectObject(&font);
    const CSize text = dc.GetTextExtent(longest);
    // The old font goes back first, because GDI does not delete a font that is still selected.
    dc.SelectObject(old);
    // The width gets 15 percent more and the height 9 pixels: a text of 50 by 12 pixels gives
    // buttons of 57 by 21, the fraction being cut off.
    m_layerButtonSize = CSize(static_cast<int>(text.cx * 1.15), text.cy + 9);
    bar.SetSizes(m_layerButtonSize, CSize(1, 1));

    if (m_map.GetAreaCode().IsEmpty())
        frame->ShowControlBar(&bar, FALSE, FALSE);
    const int fullWidth = GetSystemMetrics(SM_CXSCREEN) - 2 * GetSystemMetrics(SM_CXBORDER);
    // The bar docks at the top if one row fits the screen, else at the right. Twelve buttons of
    // 100 pixels need 1200: with borders of 1 pixel they fit a screen 1280 wide, which leaves
    // 1278, but not one of 1024.
    const bool fits = m_layerButtonSize.cx * static_cast<int>(labels.size()) <= fullWidth;
    frame->DockControlBar(&bar, fits ? AFX_IDW_DOCKBAR_TOP : AFX_IDW_DOCKBAR_RIGHT);
}

void CKivDoc::CheckLayerButton(int nIndex)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->m_wndHierarchyBar.GetSafeHwnd())
        return;
    CToolBar& bar = frame->m_wndHierarchyBar;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const UINT style = bar.GetButtonStyle(i);
        // Buttons without the check style, such as separators, are passed over. The layer buttons
        // have it as part of TBBS_CHECKGROUP.
        if (!(style & TBBS_CHECKBOX))
            continue;
        UINT wanted = style;
        if ((style & TBBS_CHECKED) && (style & TBBS_PRESSED))
            wanted &= ~(TBBS_CHECKED | TBBS_PRESSED);
        else if (i == nIndex)
            wanted |= TBBS_CHECKED | TBBS_PRESSED;
        if (wanted != style)
            bar.SetButtonStyle(i, wanted);
    }
}

void CKivDoc::UpdateLayerName()
{
    // Emptied first, so that no area, no matching layer or a failing control leaves no name from
    // the map before.
    m_strLayerName.Empty();
    if (m_map.GetAreaCode().IsEmpty())
        return;
    const LONG current = m_map.GetLayerScale();
    try {
        const CLayerCollect layers(m_map.GetLayerCollect());
        for (LONG i = 0, count = layers.GetCount(); i < count; ++i) {
            const CDispLayer layer(layers.GetItem(i));
            if (layer.GetLayerScale() == current) {
                m_strLayerName = layer.GetTitle();
                return;
            }
        }
    } catch (const COleDispatchException&) {
    }
}

void CKivDoc::BuildInternetGenreMenu(const CStringArray& genres)
{
    CMainFrame* frame = GetMainFrame();
    int pos = 0;
    CMenu* menu = frame ? frame->GetMenu() : nullptr;
    CMenu* popup = menu ? FindSubMenuByCommand(menu, kInternetGenreAll, pos) : nullptr;
    if (!popup)
        return;
    // After each deletion the next item stands at pos, so only the expected number goes up. The
    // loop ends at the first item that does not continue the sequence.
    for (UINT id = kInternetGenreAll; pos < popup->GetMenuItemCount() && popup->GetMenuItemID(pos) == id; ++id)
        popup->DeleteMenu(static_cast<UINT>(pos), MF_BYPOSITION);
    popup->InsertMenu(static_cast<UINT>(pos), MF_BYPOSITION | MF_STRING, kInternetGenreAll,
                      Cp932Literal("＜全ジャンル＞").c_str());
    // Genre n of the list gets command kInternetGenreAll + 1 + n, which OnInternetGenre turns back
    // into the number n + 1. The number 0 remains for all genres.
    for (int n = 0; n < genres.GetSize(); ++n)
        popup->InsertMenu(static_cast<UINT>(pos + 1 + n), MF_BYPOSITION | MF_STRING, kInternetGenreAll + 1 + n,
                          genres[n]);
}

void CKivDoc::SetPageTitle(const char* lpszPage, const char* lpszName)
{
    m_strTitleSuffix = PageTitleSuffix(lpszPage, lpszName);
    UpdateTitle();
}

// ---------------------------------------------------------------------------
// The view's mark and the dialogs

void CKivDoc::ShowViewMark(const CLatLong& pos)
{
    if (CKivView* view = GetKivView()) {
        // The mark is turned on before MoveViewMark, which sets its place and redraws the view.
        view->m_bViewMark = TRUE;
        MoveViewMark(pos);
    }
}

void CKivDoc::MoveViewMark(const CLatLong& pos)
{
    if (CKivView* view = GetKivView()) {
        // Only the place is set here; a hidden mark stays hidden.
        LatLongToMsec(pos, &view->m_nMarkLatitude, &view->m_nMarkLongitude);
        view->InvalidateAll(FALSE);
    }
}

void CKivDoc::HideViewMark()
{
    if (CKivView* view = GetKivView()) {
        // The place picked for the photo goes with the photo's mark.
        view->m_bViewMark = FALSE;
        view->m_bPickedPoint = FALSE;
        view->InvalidateAll(FALSE);
    }
}

void CKivDoc::ShowAreaChangeDialog()
{
    CAreaChangeDlg dialog(AfxGetMainWnd());
    dialog.m_bAsk = m_bAskAreaChange;
    // Cancelling leaves the option as it was.
    if (dialog.DoModal() == IDOK)
        m_bAskAreaChange = dialog.m_bAsk;
}

void CKivDoc::OpenLatLongDialog()
{
    // "終了" closed the dialog from inside its own handler, where it could
    // not be deleted: it goes now, and the dialog opens afresh on the
    // map's present centre.
    if (m_pLatLongDlg && !m_pLatLongDlg->IsWindowVisible()) {
        m_pLatLongDlg->DestroyWindow();
        m_pLatLongDlg.reset();
    }
    if (!m_pLatLongDlg) {
        m_pLatLongDlg = std::make_unique<CLatLongDlg>(this);
        m_pLatLongDlg->Create(AfxGetMainWnd());
    }
    m_bLatLongDlgOpen = TRUE;
}

void CKivDoc::CloseLatLongDialog()
{
    // This deletes the dialog object, so it must not be called from one of the dialog's own
    // handlers.
    if (m_pLatLongDlg) {
        m_pLatLongDlg->DestroyWindow();
        m_pLatLongDlg.reset();
    }
    m_bLatLongDlgOpen = FALSE;
    UpdateAllViews(nullptr);
}

void CKivDoc::OpenOutOfRangeDialog()
{
    // The window is created only when there is none, so a run of refused moves shows one dialog.
    if (CKivApp* app = GetKivApp(); app && !app->m_outOfRangeDlg.GetSafeHwnd())
        app->m_outOfRangeDlg.Create(AfxGetMainWnd());
}

void CKivDoc::CloseOutOfRangeDialog()
{
    // Only the window is destroyed. The dialog object is a member of the application and can be
    // opened again.
    if (CKivApp* app = GetKivApp(); app && app->m_outOfRangeDlg.GetSafeHwnd())
        app->m_outOfRangeDlg.DestroyWindow();
}
