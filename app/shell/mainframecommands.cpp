// The main frame's commands, its menus built from the map control's areas
// and palettes, its timer and the private messages of the script runner,
// the dialogs and the view.

#include "mainframe.h"

#include "clipboardprogram.h"
#include "desktopopen.h"
#include "kivapp.h"
#include "kivdoc.h"
#include "kivview.h"
#include "mainmenu.h"
#include "mapdrivers.h"
#include "mpscontroler.h"
#include "menubuilder.h"
#include "mpscontroler.h"
#include "navigationdlgs.h"
#include "profilesection.h"
#include "resourceids.h"

#include "foundation/arcmsec.h"
#include "foundation/environsettings.h"
#include "platform/com/oleexception.h"
#include "platform/core/cnumbers.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/win/clipboard.h"
#include "platform/win/messagebox.h"
#include "platform/win/onscreen.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

using platform::text::Cp932Literal;

// The location map's least side: a map can be seen in it.
constexpr int kSubWindowLeastSide = 200;

// The area menu's commands are contiguous: item n, counted from 0, has the command kAreaFirst + n
// and shows the number n + 1. So 40943 is item 3, shown as 4. The range holds 20 commands, which
// is where kMaxAreaItems comes from.
constexpr UINT kAreaFirst = 40940;
constexpr UINT kAreaLast = 40959;
// The area menu never reaches the View menu's layer items behind its range.
constexpr int kMaxAreaItems = static_cast<int>(kAreaLast - kAreaFirst + 1);
// Both the command of the message bar's button and its control ID: OnUpdateModeButton looks the
// button up by it.
constexpr UINT kModeButton = 1016;
// The folders' add commands behind the jumps are the document's, which
// the map's context menu reaches too.
constexpr UINT kBookmarkJumpFirst = 42200;
constexpr UINT kBookmarkJumpLast = 42456;
// Lies behind the jump range, so OnBookmarkJump does not get it; here it only has the handler that
// greys it.
constexpr UINT kBookmarkFolderLast = 42712;

// The areas' and the user areas' names, in the control's order.
void AreaNames(const CKivMapEx& map, CStringArray& areas, CStringArray& userAreas)
{
    // An error from the control ends the listing without reaching the caller. Names added before
    // it stay in the arrays, and an error among the areas leaves the user areas unread too.
    try {
        const CAreaCollect regular(map.GetAreaCollect());
        // A null dispatch pointer means that the control gave no collection; it counts as an empty
        // one, and GetCount is not called on it.
        if (regular.m_lpDispatch)
            for (LONG i = 0, count = regular.GetCount(); i < count; ++i)
                areas.Add(CDispArea(regular.GetItem(i)).GetTitle());
        const CUserAreaCollection user(map.GetUserAreaCollect());
        if (user.m_lpDispatch)
            for (LONG i = 0, count = user.GetCount(); i < count; ++i)
                userAreas.Add(CDispArea(user.GetItem(i)).GetTitle());
    } catch (const COleDispatchException&) {
    }
}

// The area code of item n of the area menu, the areas first.
CString AreaCodeOf(const CKivMapEx& map, int n)
{
    // The index has to run as FillAreaMenu hands out its commands: the areas from 0, then the user
    // areas without a gap, the separator not counted. With 3 areas and 2 user areas, n = 2 is the
    // last area, n = 4 is user area 1, and n = 5 is past the end.
    try {
        const CAreaCollect regular(map.GetAreaCollect());
        const LONG areas = regular.m_lpDispatch ? regular.GetCount() : 0;
        if (n < areas)
            return CDispArea(regular.GetItem(n)).GetAreaCode();
        const CUserAreaCollection user(map.GetUserAreaCollect());
        if (user.m_lpDispatch && n - areas < user.GetCount())
            return CDispArea(user.GetItem(n - areas)).GetAreaCode();
    } catch (const COleDispatchException&) {
    }
    // Reached for an index past both collections and after an error from the control.
    return CString();
}

// Position, command and number are passed separately because they drift apart: behind the
// separator an item stands one place further than its command tells. The ampersand makes the first
// digit the item's key, so items 1 and 10 share the key 1.
void InsertAreaItem(CMenu* pMenu, int nPos, UINT nID, int nNumber, const CString& name)
{
    CString text;
    text.Format("&%d %s", nNumber, name.GetString());
    pMenu->InsertMenu(static_cast<UINT>(nPos), MF_BYPOSITION | MF_STRING, nID, text);
}

} // namespace

// Null when the frame has no document or one of another class, so callers test the result. The
// cast takes away const because GetActiveDocument is not a const method; the frame itself must not
// be null.
CKivDoc* ActiveKivDoc(const CFrameWnd* frame)
{
    return dynamic_cast<CKivDoc*>(const_cast<CFrameWnd*>(frame)->GetActiveDocument());
}

// The map counts as shown once the control names an area; a document whose map has no area code
// yet gives FALSE.
BOOL MapShown(const CFrameWnd* frame)
{
    const CKivDoc* doc = ActiveKivDoc(frame);
    return doc && !doc->m_map.GetAreaCode().IsEmpty();
}

// A command that needs a map gets a second row with the shared OnUpdateNeedsMap instead of an
// update handler of its own. The two range rows hand the command's number to their handlers, which
// turn it back into an index or a bookmark.
BEGIN_COMMAND_MAP(CMainFrame, CFrameWnd)
    ON_COMMAND(32778, OnViewMessageBar)
    ON_UPDATE_COMMAND_UI(32778, OnUpdateViewMessageBar)
    ON_COMMAND(32770, OnAllowMultiInstance)
    ON_UPDATE_COMMAND_UI(32770, OnUpdateAllowMultiInstance)
    ON_COMMAND(32777, OnViewHierarchyBar)
    ON_UPDATE_COMMAND_UI(32777, OnUpdateViewHierarchyBar)
    ON_COMMAND(ID_VIEW_TOOLBAR, OnViewIconBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateViewIconBar)
    ON_COMMAND(32856, OnViewSearchBar)
    ON_UPDATE_COMMAND_UI(32856, OnUpdateViewSearchBar)
    ON_COMMAND(32858, OnViewInfoBar)
    ON_UPDATE_COMMAND_UI(32858, OnUpdateViewInfoBar)
    ON_COMMAND(32891, OnViewChannelBar)
    ON_UPDATE_COMMAND_UI(32891, OnUpdateViewChannelBar)
    ON_COMMAND(32799, OnSubWindow)
    ON_UPDATE_COMMAND_UI(32799, OnUpdateSubWindow)
    ON_COMMAND(32782, OnSubWindowFrame)
    ON_UPDATE_COMMAND_UI(32782, OnUpdateSubWindowFrame)
    ON_COMMAND(32784, OnSubWindowLinked)
    ON_UPDATE_COMMAND_UI(32784, OnUpdateSubWindowLinked)
    ON_COMMAND(32844, OnDisplaySetting)
    ON_COMMAND(32849, OnAreaChangeSetting)
    ON_COMMAND(32859, OnCentering)
    ON_UPDATE_COMMAND_UI(32859, OnUpdateCentering)
    ON_COMMAND(32872, OnLatLongDialog)
    ON_UPDATE_COMMAND_UI(32872, OnUpdateNeedsMap)
    ON_COMMAND_RANGE(kAreaFirst, kAreaLast, OnAreaCommand)
    ON_UPDATE_COMMAND_UI_RANGE(kAreaFirst, kAreaLast, OnUpdateAreaCommand)
    ON_COMMAND(kModeButton, OnModeButton)
    ON_UPDATE_COMMAND_UI(kModeButton, OnUpdateModeButton)
    ON_COMMAND(CMessageDialogBar::IDC_END, OnEndScriptDisplay)
    // Rows whose dialogs and lists come with their subsystems: each
    // command's handler joins here with its callee.
    ON_UPDATE_COMMAND_UI(41117, OnUpdateClipboardSearch)
    ON_COMMAND(32812, OnCutOut)
    ON_COMMAND(32850, OnZaurusSend)
    ON_UPDATE_COMMAND_UI(32850, OnUpdateNeedsMap)
    ON_UPDATE_COMMAND_UI(32812, OnUpdateNeedsMap)
    ON_UPDATE_COMMAND_UI(ID_TOLL_DIALOG, OnUpdateNeedsMap)
    ON_COMMAND(ID_PROGRAM_PAGE, OnProgramPage)
    ON_COMMAND_RANGE(kBookmarkJumpFirst, kBookmarkJumpLast, OnBookmarkJump)
    ON_UPDATE_COMMAND_UI(kBookmarkFolderLast, OnUpdateDisabled)  // the "empty" placeholder
    ON_COMMAND(ID_BOOKMARK_EDIT, OnBookmarkEdit)
    ON_COMMAND(ID_PAGE_BOOKMARK_ADD, OnPageBookmarkAdd)
    ON_UPDATE_COMMAND_UI(ID_PAGE_BOOKMARK_ADD, OnUpdateNeedsMap)
    ON_COMMAND(ID_PAGE_BOOKMARK_EDIT, OnPageBookmarkEdit)
    ON_UPDATE_COMMAND_UI(ID_PHONE_NUMBERS, OnUpdatePhoneNumbers)
    ON_COMMAND(ID_SEARCH_START, OnSearchStart)
    ON_UPDATE_COMMAND_UI(ID_SEARCH_START, OnUpdateSearchStart)
    ON_COMMAND(ID_SEARCH_CONDITIONS, OnSearchConditions)
    ON_UPDATE_COMMAND_UI(ID_SEARCH_CONDITIONS, OnUpdateSearchConditions)
    ON_COMMAND(41116, OnAddressSearch)
    ON_UPDATE_COMMAND_UI(41116, OnUpdateNeedsMap)
    ON_COMMAND(41117, OnClipboardSearch)
    ON_COMMAND(ID_PHONE_NUMBERS, OnPhoneNumbers)
    ON_COMMAND(ID_HYPERLINK_TEXTS, OnHyperlinkTexts)
    ON_COMMAND(ID_ADDON_EDIT, OnAddOnEdit)
    ON_COMMAND(ID_ADDON_SETTING, OnAddOnSetting)
    ON_COMMAND(ID_SCRIPT_WIZARD, OnScriptWizard)
    ON_UPDATE_COMMAND_UI(ID_SCRIPT_WIZARD, OnUpdateScriptWizard)
    ON_COMMAND(ID_CLIPBOARD_PROGRAM, OnClipboardProgram)
END_COMMAND_MAP()

// ---------------------------------------------------------------------------
// Bars

void CMainFrame::ToggleBar(CControlBar& bar) { ShowControlBar(&bar, !bar.IsVisible(), FALSE); }

// Passes TRUE for the delay, so the frame may put off the new layout; ToggleBar asks for it at
// once.
void CMainFrame::OnViewMessageBar() { ShowControlBar(&m_wndMessageBar, !m_wndMessageBar.IsVisible(), TRUE); }

void CMainFrame::OnUpdateViewMessageBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndMessageBar.IsVisible()); }

void CMainFrame::OnAllowMultiInstance() { m_bAllowMultiInstance = !m_bAllowMultiInstance; }

void CMainFrame::OnUpdateAllowMultiInstance(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bAllowMultiInstance); }

void CMainFrame::OnViewHierarchyBar()
{
    // Tested here as well as in the update handler, so that a command arriving without a map
    // changes nothing.
    if (MapShown(this))
        ToggleBar(m_wndHierarchyBar);
}

void CMainFrame::OnUpdateViewHierarchyBar(CCmdUI* pCmdUI)
{
    // Enabling and checking are independent: a bar left visible keeps its check mark while its
    // item is greyed for want of a map.
    pCmdUI->Enable(MapShown(this));
    pCmdUI->SetCheck(m_wndHierarchyBar.IsVisible());
}

void CMainFrame::OnViewIconBar() { ToggleBar(m_wndIconBar); }

void CMainFrame::OnUpdateViewIconBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndIconBar.IsVisible()); }

void CMainFrame::OnViewSearchBar() { ToggleBar(m_wndSearchBar); }

void CMainFrame::OnUpdateViewSearchBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndSearchBar.IsVisible()); }

void CMainFrame::OnViewInfoBar() { ToggleBar(m_wndInfoBar); }

void CMainFrame::OnUpdateViewInfoBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndInfoBar.IsVisible()); }

void CMainFrame::OnViewChannelBar()
{
    if (MapShown(this))
        ToggleBar(m_wndChannelBar);
}

void CMainFrame::OnUpdateViewChannelBar(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MapShown(this));
    pCmdUI->SetCheck(m_wndChannelBar.IsVisible());
}

// ---------------------------------------------------------------------------
// The location map's settings (its window handles the messages)

std::optional<CRect> CMainFrame::SubWindowPlace() const
{
    // Gives the place in screen coordinates, or nothing while there is no visible view with a
    // client area. Callers take the empty result as "not yet known", not as a failure.
    CView* view = GetActiveView();
    if (!view || !view->IsWindowVisible())
        return std::nullopt;
    CRect client;
    view->GetClientRect(&client);
    if (client.IsRectEmpty())
        return std::nullopt;
    // A square at the view's top left corner, half as high as the view. A client height of 900
    // gives a side of 450; a height of 300 would give 150 and is raised to 200. The width plays no
    // part.
    const int side = std::max(client.Height() / 2, kSubWindowLeastSide);
    CRect rect(client.left, client.top, client.left + side, client.top + side);
    // The location map is a pop-up window, whose position is in screen coordinates and not in the
    // view's.
    view->ClientToScreen(&rect);
    return rect;
}

BOOL CMainFrame::CreateSubWindow()
{
    // Made while the program starts, before the view is laid out, it takes
    // its size here and its place when it is first shown.
    const std::optional<CRect> place = SubWindowPlace();
    // Remembers whether the place was a real one. While it is FALSE, ShowSubWindow looks for the
    // place again before it shows the window.
    m_bSubWindowPlaced = place.has_value();
    // A showing still waiting from before must not be carried out on the new window.
    m_bSubWindowWaits = FALSE;
    const CRect rect = place.value_or(CRect(0, 0, kSubWindowLeastSide, kSubWindowLeastSide));
    // Its menu of layers (resource 173) comes with the location map.
    if (!m_wndSubWindow.Create(nullptr, Cp932Literal("位置図").c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, rect, this))
        return FALSE;
    // A frame with no keys of its own: the main window's keys work there as
    // on the main window.
    InstallAccelerators(this, MainAccelerators(), &m_wndSubWindow);
    return TRUE;
}

void CMainFrame::ShowSubWindow(int nCmdShow)
{
    // Each call replaces a showing that still waits, so a hide that comes through here in the
    // meantime is not undone when the frame appears.
    m_bSubWindowWaits = FALSE;
    if (nCmdShow != SW_HIDE && !m_bSubWindowPlaced) {
        // Moves the window a single time: once the flag is set, later showings leave it where the
        // user has put it.
        if (const std::optional<CRect> place = SubWindowPlace()) {
            m_wndSubWindow.MoveWindow(&*place);
            m_bSubWindowPlaced = TRUE;
        } else if (!IsWindowVisible()) {
            // Until the window manager has framed the frame, the view's
            // place on the screen is only the one asked for.
            m_bSubWindowWaits = TRUE;
            // By the time this runs the request may have been withdrawn or the window destroyed,
            // hence both tests. The call then enters this method afresh, clears the flag and looks
            // for the place again, now with the frame on the screen.
            WhenOnScreen(this, [this, nCmdShow] {
                if (m_bSubWindowWaits && m_wndSubWindow.GetSafeHwnd())
                    ShowSubWindow(nCmdShow);
            });
            return;
        }
    }
    // Also reached when the frame is visible but the view has no place to give: the window then
    // appears where it stands, and the next showing tries to place it again.
    m_wndSubWindow.ShowWindow(nCmdShow);
}

void CMainFrame::OnSubWindow()
{
    // Hidden only when the person sees it: a location map made an icon is
    // brought back by the command, but its own close closes it.
    if (m_wndSubWindow.GetSafeHwnd() &&
        (m_wndSubWindow.IsClosing() || (m_wndSubWindow.IsWindowVisible() && !m_wndSubWindow.IsIconic()))) {
        // Hides the window without destroying it, so the next command finds it by its handle and
        // does not create another.
        m_wndSubWindow.ShowWindow(SW_HIDE);
        m_bSubWindow = 0;
        return;
    }
    // The tests run from left to right: the window is created only when there is a map to show in
    // it, and only when it does not exist yet.
    CKivDoc* doc = ActiveKivDoc(this);
    if (!doc || !MapShown(this) || (!m_wndSubWindow.GetSafeHwnd() && !CreateSubWindow()))
        return;
    // Sent at each showing, because the two settings can be changed while there is no window;
    // OnSubWindowLinked and OnSubWindowFrame then change only their flags.
    m_wndSubWindow.SendMessage(WM_KIV_SUBWINDOW_LINKED, static_cast<WPARAM>(m_bSubWindowLinked));
    m_wndSubWindow.SendMessage(WM_KIV_SUBWINDOW_SHOWOUTLINE, static_cast<WPARAM>(m_bSubWindowFrame));
    // In linked mode the location map comes to the main map, which must not
    // be sent back to where the location map stood.
    m_wndSubWindow.m_bPublish = !m_bSubWindowLinked;
    // Without a centre from the document, the saved centre is left alone and the move below is
    // skipped.
    LONG latitude = 0, longitude = 0;
    const BOOL centred = doc->GetCenterMsec(&latitude, &longitude);
    if (centred)
        m_wndSubWindow.m_savedCentre = MsecToLatLong(latitude, longitude);
    // The message carries a pointer into this string. SendMessage returns only after the window
    // has handled it, so the local string lives long enough; a posted message would find it gone.
    const CString areaCode = doc->m_map.GetAreaCode();
    m_wndSubWindow.SendMessage(WM_KIV_SUBWINDOW_AREA, reinterpret_cast<WPARAM>(areaCode.GetString()));
    // Follows the area message, so that the move applies to the map of the new area. If the
    // control refuses the move, the location map is shown all the same.
    if (centred) {
        try {
            m_wndSubWindow.m_map.MoveTo(latitude, longitude, lmNoChange, 0);
        } catch (const COleDispatchException&) {
        }
    }
    ShowSubWindow(SW_SHOWNORMAL);
    // Set even when ShowSubWindow has only noted the request for later, so the menu item is
    // checked before the window can be seen.
    m_bSubWindow = 1;
    if (auto* view = dynamic_cast<CKivView*>(GetActiveView()))
        view->SyncSubWindow(TRUE);
}

// Follows the flag and not the window's visibility: a location map made an icon keeps its check
// mark, and choosing the item then brings it back.
void CMainFrame::OnUpdateSubWindow(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bSubWindow > 0); }

void CMainFrame::OnSubWindowFrame()
{
    // The flag changes even without a window; OnSubWindow sends it when the location map is next
    // shown.
    m_bSubWindowFrame = !m_bSubWindowFrame;
    if (m_wndSubWindow.GetSafeHwnd())
        m_wndSubWindow.SendMessage(WM_KIV_SUBWINDOW_SHOWOUTLINE, static_cast<WPARAM>(m_bSubWindowFrame));
}

void CMainFrame::OnUpdateSubWindowFrame(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bSubWindowFrame); }

void CMainFrame::OnSubWindowLinked()
{
    m_bSubWindowLinked = !m_bSubWindowLinked;
    if (m_wndSubWindow.GetSafeHwnd())
        m_wndSubWindow.SendMessage(WM_KIV_SUBWINDOW_LINKED, static_cast<WPARAM>(m_bSubWindowLinked));
    // The title and the views are refreshed at once, with or without a location map. The null
    // sender means that no view is left out.
    if (CKivDoc* doc = ActiveKivDoc(this)) {
        doc->UpdateTitle();
        doc->UpdateAllViews(nullptr);
    }
}

void CMainFrame::OnUpdateSubWindowLinked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bSubWindowLinked); }

// ---------------------------------------------------------------------------
// Settings and dialogs

void CMainFrame::OnDisplaySetting()
{
    // The settings file's path comes from the book shelf; without it there is nothing to read or
    // to write back.
    const CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf)
        return;
    try {
        CEnvironSettings settings(app->m_pBookShelf->m_strIniPath);
        CDisplaySettingDlg dialog(this);
        int unit = 0;
        double size = 0.0;
        // The setting is two numbers in one text, the unit and the size. "2 310.5" is read as unit
        // 2 and size 310.5; "2" alone, "0 310.5" or an empty text count as no size, and the dialog
        // keeps the values it was made with.
        dialog.m_bHasSize =
            platform::numbers::Sscanf(settings.m_strDisplayHorz, "%d %lf", &unit, &size) == 2 && unit != 0 && size != 0.0;
        if (dialog.m_bHasSize) {
            dialog.m_nUnit = unit;
            dialog.m_dSize = size;
        }
        // Leaving the dialog any other way than by OK keeps the setting as it was.
        if (dialog.DoModal() != IDOK)
            return;
        CString value;
        // Has to stay readable by the format above: unit, space, size. The size is written with
        // six decimals, so 310.5 becomes "2 310.500000".
        value.Format("%d %f", dialog.m_nUnit, dialog.m_dSize);
        settings.SetDisplayHorz(value);
    } catch (const CException&) {
        // The start-up has told the user of the environment file.
    }
}

void CMainFrame::OnAreaChangeSetting()
{
    if (CKivDoc* doc = ActiveKivDoc(this))
        doc->ShowAreaChangeDialog();
}

void CMainFrame::OnCentering()
{
    // Both directions ask first, and any answer but yes leaves the mode unchanged.
    if (m_bCentering) {
        if (AfxMessageBox(Cp932Literal("センタリングの設定を解除しますか？").c_str(), MB_YESNO) == IDYES)
            m_bCentering = FALSE;
    } else if (AfxMessageBox(Cp932Literal("地図上でダブルクリックした位置を、画面の中央に移動しますか？").c_str(),
                             MB_YESNO) == IDYES) {
        m_bCentering = TRUE;
    }
}

void CMainFrame::OnUpdateCentering(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bCentering); }

void CMainFrame::OnLatLongDialog()
{
    if (CKivDoc* doc = ActiveKivDoc(this))
        doc->OpenLatLongDialog();
}

void CMainFrame::OnProgramPage()
{
    // The install puts the program's page beside the help page.
    const CKivApp* app = GetKivApp();
    // Without the application object the path is empty, and the page's name is then used with
    // whatever FolderOf gives for an empty path.
    const CString help = app ? app->m_strHelpFile : CString();
    CString page;
    page.LoadString(IDS_PROGRAM_PAGE);
    // Folder and name are joined with nothing between them, so the folder has to come with its
    // closing separator.
    page = platform::files::FolderOf(help) + page;
    OpenPageWithDesktop(this, page, "ページ");
}

// Always enabled: without a program the person is told so.
void CMainFrame::OnClipboardProgram()
{
    // Stays empty without the application object or its book shelf too; StartClipboardProgram is
    // called in every case.
    CString setting;
    if (const CKivApp* app = GetKivApp(); app && app->m_pBookShelf) {
        try {
            setting = CEnvironSettings(app->m_pBookShelf->m_strIniPath).m_strKivClip;
        } catch (const CException&) {
            // Unreadable settings name no program: the installed one is looked for.
        }
    }
    StartClipboardProgram(setting);
}

void CMainFrame::OnUpdateNeedsMap(CCmdUI* pCmdUI) { pCmdUI->Enable(MapShown(this)); }

// For items that stand in a menu only to be read and have nothing to run.
void CMainFrame::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// Windows offers CF_TEXT also for text that was copied as Unicode, so asking for this one format
// is enough.
void CMainFrame::OnUpdateClipboardSearch(CCmdUI* pCmdUI) { pCmdUI->Enable(IsClipboardFormatAvailable(CF_TEXT)); }

void CMainFrame::OnUpdatePhoneNumbers(CCmdUI* pCmdUI)
{
    const CKivDoc* doc = ActiveKivDoc(this);
    pCmdUI->Enable(doc && doc->m_nPhoneChangeArea != 0);
}

void CMainFrame::OnBookmarkJump(UINT nID)
{
    CKivDoc* doc = ActiveKivDoc(this);
    if (!doc)
        return;
    // The history gets a place only when JumpTo reports that it jumped, and only after the jump,
    // since it is the place then shown that is recorded.
    if (CBookmarkList* bookmarks = doc->GetBookmarks())
        if (bookmarks->JumpTo(nID))
            // The place shown records nothing of itself; where it is, is a
            // place of the history.
            doc->RecordShownPlace();
}

void CMainFrame::OnBookmarkEdit()
{
    // There are three outcomes with a document: its list opens the editor; without a list,
    // TellBookmarksUnread may have told the reason already; otherwise the message about the
    // missing setting follows. Without a document nothing happens.
    const CKivDoc* doc = ActiveKivDoc(this);
    if (CBookmarkList* bookmarks = doc ? doc->GetBookmarks() : nullptr)
        bookmarks->ShowEditDialog();
    else if (doc && !doc->TellBookmarksUnread())
        // Without a bookmark file in the settings there is no list to edit.
        AfxMessageBox(Cp932Literal("ﾌﾞｯｸﾏｰｸﾌｧｲﾙが設定されていないため、ﾌﾞｯｸﾏｰｸは使えません。\n"
                                   "設定ﾌｧｲﾙの[environ]にbookmarkfile=ﾌｧｲﾙ名を書いてください。")
                          .c_str(),
                      MB_ICONEXCLAMATION);
}

CPlaceView CMainFrame::GetCurrentView()
{
    // Without a document the caller gets a default-made view, not an error.
    CKivDoc* doc = ActiveKivDoc(this);
    return doc ? doc->GetCurrentView() : CPlaceView();
}

void CMainFrame::ShowPageBookmark(const CPageBookmark& record)
{
    if (CKivDoc* doc = ActiveKivDoc(this))
        doc->ShowPageBookmark(record);
}

// ---------------------------------------------------------------------------
// Areas and map colours

int CMainFrame::FillAreaMenu(CMenu* pMenu, int nPos, UINT nFirstID, BOOL bPopup)
{
    // Deleting pulls the next item to nPos, so the position stands still while the ID counts up,
    // and the loop ends at the first item out of sequence. Afterwards id - nFirstID is the number
    // of items removed: three areas from 40940 leave id at 40943. The separator test below needs
    // at least two removed, since a pop-up lists areas only from two upwards.
    UINT id = nFirstID;
    for (; nPos < pMenu->GetMenuItemCount() && pMenu->GetMenuItemID(nPos) == id; ++id)
        pMenu->DeleteMenu(static_cast<UINT>(nPos), MF_BYPOSITION);
    // A pop-up's areas were followed by the separator made with them (its
    // placeholder by the next item): each refill of the map menu would
    // otherwise leave one more.
    if (bPopup && id > nFirstID + 1 && nPos < pMenu->GetMenuItemCount() && pMenu->GetMenuItemID(nPos) == 0 &&
        !pMenu->GetSubMenu(nPos))
        pMenu->DeleteMenu(static_cast<UINT>(nPos), MF_BYPOSITION);
    // Comes after the deletion, so without a document the old areas are gone and not left
    // standing.
    const CKivDoc* doc = ActiveKivDoc(this);
    if (!doc)
        return 0;
    CStringArray areas, userAreas;
    AreaNames(doc->m_map, areas, userAreas);
    // With a single area there is nothing to choose from in a pop-up, and the caller learns by the
    // 0 that no item was made.
    if (bPopup && areas.GetSize() < 2)
        return 0;
    // Counts the items over both lists and gives position, command and number alike. With nPos 0,
    // 3 areas and 2 user areas, the areas stand at 0 to 2, the separator at 3, and the user areas
    // at 4 and 5 with the commands 40943 and 40944 and the numbers 4 and 5.
    int made = 0;
    for (int i = 0; i < areas.GetSize() && made < kMaxAreaItems; ++i, ++made)
        InsertAreaItem(pMenu, nPos + made, nFirstID + static_cast<UINT>(made), made + 1, areas[i]);
    // A pop-up gets the areas only, and its separator parts them from the menu's own items. The
    // separator is not in the count returned.
    if (bPopup) {
        pMenu->InsertMenu(static_cast<UINT>(nPos + made), MF_BYPOSITION | MF_SEPARATOR);
        return made;
    }
    // Made only if at least one user area still fits; 20 areas fill the range, and a separator
    // would then have nothing behind it.
    if (userAreas.GetSize() > 0 && made < kMaxAreaItems)
        pMenu->InsertMenu(static_cast<UINT>(nPos + made), MF_BYPOSITION | MF_SEPARATOR);
    for (int j = 0; j < userAreas.GetSize() && made < kMaxAreaItems; ++j, ++made)
        InsertAreaItem(pMenu, nPos + made + 1, nFirstID + static_cast<UINT>(made), made + 1, userAreas[j]);
    return made;
}

void CMainFrame::UpdateAreaMenu(BOOL bUserOnly)
{
    // The submenu is found by the item with the first area command, and pos becomes that item's
    // place in it. Without such an item the menus stay as they are.
    int pos = 0;
    CMenu* menu = GetMenu();
    CMenu* holder = menu ? FindSubMenuByCommand(menu, kAreaFirst, pos) : nullptr;
    if (!holder)
        return;
    if (!bUserOnly) {
        // The user areas after their separator go with the areas.
        while (pos < holder->GetMenuItemCount()) {
            // Separators have the ID 0 and are removed along with the area items. A submenu's ID
            // reads as -1, which as an unsigned number lies above the range and so ends the loop
            // like any other foreign command.
            const UINT id = holder->GetMenuItemID(pos);
            if (id != 0 && (id < kAreaFirst || id > kAreaLast))
                break;
            holder->DeleteMenu(static_cast<UINT>(pos), MF_BYPOSITION);
        }
        // FALSE asks for the user areas as well, in the same numbering that AreaCodeOf reads back.
        FillAreaMenu(holder, pos, kAreaFirst, FALSE);
    } else {
        const CKivDoc* doc = ActiveKivDoc(this);
        CStringArray areas, userAreas;
        if (doc)
            AreaNames(doc->m_map, areas, userAreas);
        // The areas run up to the first separator and stay untouched. From there on everything is
        // deleted down to the menu's end, so in this submenu nothing else may stand behind the
        // user areas.
        int end = pos;
        while (end < holder->GetMenuItemCount() && holder->GetMenuItemID(end) != 0)
            ++end;
        while (end < holder->GetMenuItemCount())
            holder->DeleteMenu(static_cast<UINT>(end), MF_BYPOSITION);
        // Starts at the number of areas that kept their items, so commands and numbers come out as
        // FillAreaMenu would make them: after 3 areas the first user area is number 4 with the
        // command 40943.
        int made = std::min(static_cast<int>(areas.GetSize()), kMaxAreaItems);
        if (userAreas.GetSize() > 0 && made < kMaxAreaItems)
            holder->AppendMenu(MF_SEPARATOR);
        for (int j = 0; j < userAreas.GetSize() && made < kMaxAreaItems; ++j, ++made) {
            CString text;
            text.Format("&%d %s", made + 1, userAreas[j].GetString());
            holder->AppendMenu(MF_STRING, kAreaFirst + static_cast<UINT>(made), text);
        }
    }
    DrawMenuBar();
}

void CMainFrame::UpdateMapColorMenu()
{
    // Works as in UpdateAreaMenu: the item with the first palette command marks both the submenu
    // and the place where the list begins.
    int pos = 0;
    CMenu* menu = GetMenu();
    CMenu* holder = menu ? FindSubMenuByCommand(menu, kPaletteFirst, pos) : nullptr;
    if (!holder)
        return;
    // Removes the old palettes or the single placeholder alike, as both begin with kPaletteFirst
    // and count up without a gap.
    for (UINT id = kPaletteFirst; pos < holder->GetMenuItemCount() && holder->GetMenuItemID(pos) == id; ++id)
        holder->DeleteMenu(static_cast<UINT>(pos), MF_BYPOSITION);
    LONG count = 0;
    if (const CKivDoc* doc = ActiveKivDoc(this)) {
        try {
            const CPaletteCollection palettes(doc->m_map.GetPaletteCollect());
            // The map colours have the commands of kPaletteItems palettes;
            // the ones after them are others' (the map menu's layers from
            // 41000), so the palettes past that many get no item.
            count = palettes.m_lpDispatch ? std::min<LONG>(palettes.GetCount(), kPaletteItems) : 0;
            for (LONG i = 0; i < count; ++i) {
                CString text;
                text.Format("&%ld %s", static_cast<long>(i + 1),
                            CDispPalette(palettes.GetItem(i)).GetTitle().GetString());
                holder->InsertMenu(static_cast<UINT>(pos + i), MF_BYPOSITION | MF_STRING,
                                   kPaletteFirst + static_cast<UINT>(i), text);
            }
        } catch (const COleDispatchException&) {
            count = 0;
        }
    }
    // The placeholder carries kPaletteFirst, because the next update finds the submenu by that
    // command; with no item there, the list could not be filled again.
    if (count == 0)
        holder->InsertMenu(static_cast<UINT>(pos), MF_BYPOSITION | MF_STRING, kPaletteFirst,
                           Cp932Literal("(空)").c_str());
    DrawMenuBar();
}

void CMainFrame::OnAreaCommand(UINT nID)
{
    CKivDoc* doc = ActiveKivDoc(this);
    if (!doc)
        return;
    // Has to come before SelectArea, while the map still shows the area that is being left.
    SaveAreaMapInfo();
    doc->SelectArea(static_cast<int>(nID - kAreaFirst));
    // The two bars are only marked for repainting; they draw themselves anew after the change of
    // area.
    m_wndInfoBar.Invalidate();
    m_wndSearchBar.Invalidate();
}

void CMainFrame::OnUpdateAreaCommand(CCmdUI* pCmdUI)
{
    // The check is worked out by comparing area codes and not from the last item chosen, so it is
    // right also when the area was changed in another way.
    const CKivDoc* doc = ActiveKivDoc(this);
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(doc && AreaCodeOf(doc->m_map, static_cast<int>(pCmdUI->m_nID - kAreaFirst)) ==
                                doc->m_map.GetAreaCode());
}

// ---------------------------------------------------------------------------
// The timer, the map selection and the script runner's input

void CMainFrame::SetFrameTimer(UINT nElapse) { SetTimer(kFrameTimerID, nElapse); }

void CMainFrame::KillFrameTimer() { KillTimer(kFrameTimerID); }

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kFrameTimerID) {
        // Killed before the script is checked, because CheckUpdate may set the same timer again;
        // killing it afterwards would take away the new one. The timer thus fires once for each
        // time it is set.
        KillTimer(kFrameTimerID);
        // The script runner sets the timer again when it is to check again.
        if (CKivDoc* doc = ActiveKivDoc(this); doc && doc->m_pScript)
            doc->m_pScript->CheckUpdate(time(nullptr));
    } else if (nIDEvent == kGpsAnswerTimerID) {
        // Also fires once for each setting, and is stopped before the document acts on it.
        KillTimer(kGpsAnswerTimerID);
        if (CKivDoc* doc = ActiveKivDoc(this))
            doc->OnGpsAnswerDue();
    }
    // The base class gets all timers, those handled above included.
    CFrameWnd::OnTimer(nIDEvent);
}

void CMainFrame::StartMapSelection()
{
    auto* view = dynamic_cast<CKivView*>(GetActiveView());
    if (!view || !MapShown(this))
        return;
    // Any tracking under way is ended first, so that the selection begins again from its first
    // step.
    view->SetTrackingMode(FALSE);
    view->EndTracking();
    // The button is the script's area input's: shown only while a script
    // asks for an area, never by the print set-up or the cut-out.
    if (m_wndMessageBar.IsModeButtonShown())
        m_wndMessageBar.SetModeButton(TRUE, Cp932Literal("選択開始").c_str());
    // The selection's step: 2 waits for the start, 3 has tracking switched on, 1 means that the
    // area has been taken. OnModeButton leads from 2 to 3 and from there to 1.
    m_nPickState = 2;
}

void CMainFrame::OnModeButton()
{
    auto* view = dynamic_cast<CKivView*>(GetActiveView());
    if (!view)
        return;
    // May be null: the button then still ends the input, but no coordinates are handed over.
    CMPSControler* script = ActiveKivDoc(this) ? ActiveKivDoc(this)->m_pScript.get() : nullptr;
    // Filled by the view for a point or a rectangle, and passed on only after GetScriptInput has
    // reported success.
    long coords[4] = {};
    if (m_nInputMode == 1) {
        // Until a point is clicked the button waits: the script's input
        // stays armed.
        if (script && !view->GetScriptInput(1, coords))
            return;
        if (script)
            script->SubmitInput(coords);
        m_wndMessageBar.SetModeButton(FALSE, "");
        SendMessage(WM_KIV_SHOWMESSAGEBAR, 1);
        view->m_bPickPoint = FALSE;
    } else if (m_nInputMode == 2) {
        // The rectangle takes two presses. The first finds no selection in step 2, relabels the
        // button and switches tracking on; the second finds the rectangle and takes it. A press in
        // step 3 with nothing selected has no effect, so the user can go on selecting.
        CRect selected;
        view->GetSelectionRect(selected);
        if (!selected.IsRectEmpty()) {
            // Read before tracking is ended below, while the selection still stands. If the view
            // cannot give coordinates, the input ends without handing any over.
            if (script && view->GetScriptInput(2, coords))
                script->SubmitInput(coords);
            view->SetTrackingMode(FALSE);
            view->EndTracking();
            m_nPickState = 1;
            m_wndMessageBar.SetModeButton(FALSE, "");
            SendMessage(WM_KIV_SHOWMESSAGEBAR, 1);
        } else if (m_nPickState == 2) {
            m_wndMessageBar.SetModeButton(TRUE, Cp932Literal("決定").c_str());
            view->SetTrackingMode(TRUE);
            m_nPickState = 3;
        }
    }
}

void CMainFrame::OnEndScriptDisplay()
{
    if (CKivDoc* doc = ActiveKivDoc(this))
        doc->CloseScriptFile();
}

void CMainFrame::OnUpdateModeButton(CCmdUI* pCmdUI)
{
    // Passes back the state the button already has, so that the update of the commands does not
    // override what SetModeButton has set.
    const CWnd* button = m_wndMessageBar.GetDlgItem(kModeButton);
    pCmdUI->Enable(button && button->IsWindowEnabled());
}

LRESULT CMainFrame::OnInputMode(WPARAM wParam, LPARAM lParam)
{
    // 1 asks for a point and 2 for a rectangle; with another value the message bar is still shown,
    // but the button stays as it is. lParam goes on unchanged to the message that shows the bar.
    m_nInputMode = static_cast<int>(wParam);
    SendMessage(WM_KIV_SHOWMESSAGEBAR, 1, lParam);
    auto* view = dynamic_cast<CKivView*>(GetActiveView());
    if (m_nInputMode == 1) {
        m_wndMessageBar.SetModeButton(TRUE, Cp932Literal("決定").c_str());
        if (view)
            view->m_bPickPoint = TRUE;
    } else if (m_nInputMode == 2) {
        m_wndMessageBar.SetModeButton(TRUE, Cp932Literal("選択開始").c_str());
        // A rectangle starts at step 2: tracking is switched on by the first press of the button,
        // whereas picking a point is armed at once.
        m_nPickState = 2;
    }
    return 1;
}

LRESULT CMainFrame::OnEndInputMode()
{
    // Takes back the button and the picking of a point. The input mode and the selection's step
    // keep their values here; OnInputMode sets the mode anew.
    m_wndMessageBar.SetModeButton(FALSE, "");
    if (auto* view = dynamic_cast<CKivView*>(GetActiveView()))
        view->m_bPickPoint = FALSE;
    return 1;
}

LRESULT CMainFrame::OnMoveToDegrees(LPARAM lParam)
{
    CKivDoc* doc = ActiveKivDoc(this);
    // The pointer is the sender's and is read during the call, so the message has to be sent, not
    // posted, and the position must live until it returns.
    const auto* pos = reinterpret_cast<const CLatLong*>(lParam);
    if (doc && pos)
        doc->MoveMapTo(*pos, lmMostNarrow, 0);
    // The same answer whether or not the map was moved, so the sender cannot tell the two apart.
    return 0;
}

LRESULT CMainFrame::OnDisplayChange(LPARAM lParam)
{
    // Only the low word of lParam counts. The result is turned into the message's convention: 0
    // for success, -1 for failure.
    return SetStatusIndicators(LOWORD(lParam)) ? 0 : -1;
}

void CMainFrame::OnCutOut()
{
    // Only the document is tested here; that a map is shown is left to the item's
    // OnUpdateNeedsMap, as it is for OnZaurusSend.
    if (auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument()))
        doc->m_pCutOutHost->OpenDialog(this);
}

void CMainFrame::OnZaurusSend()
{
    if (auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument()))
        doc->m_pZaurusHost->OpenDialog(this);
}
