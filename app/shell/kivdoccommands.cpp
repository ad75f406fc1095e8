// The document's command map: the map's layers, colours and hierarchy, the
// magnification, the detail frame, the scale pane, Back and Forward
// through the place history, the modem settings, the highway tolls and the
// bookmark menu's offer.

#include "kivdoc.h"

#include "internetinfo.h"
#include "kivapp.h"
#include "kivview.h"
#include "mainframe.h"
#include "mapdrivers.h"
#include "maptexts.h"
#include "navigationdlgs.h"
#include "resourceids.h"

#include "app/traffic/interchangemarks.h"
#include "foundation/arcmsec.h"
#include "foundation/environsettings.h"
#include "foundation/kivbookshelf.h"
#include "platform/com/oleexception.h"
#include "platform/win/commandids.h"
#include "platform/win/sysmetrics.h"

#include <cmath>

// A range sends all its commands to one handler, which subtracts the range's first number to get
// an index from 0: kMainLayerFirst + 3 is layer 3. Both ends belong to the range, so "+ 19" covers
// twenty commands. The ranges are fixed while the lists behind them vary, so an index can lie past
// the end of its list.
BEGIN_COMMAND_MAP(CKivDoc, CDocument)
    ON_COMMAND_RANGE(kMainLayerFirst, kMainLayerFirst + 19, OnLayerItem)
    ON_UPDATE_COMMAND_UI_RANGE(kMainLayerFirst, kMainLayerFirst + 19, OnUpdateLayerItem)
    ON_COMMAND_RANGE(kLayerButtonFirst, kLayerButtonFirst + 19, OnLayerButton)
    ON_UPDATE_COMMAND_UI_RANGE(kLayerButtonFirst, kLayerButtonFirst + 19, OnUpdateLayerButton)
    ON_COMMAND_RANGE(kContextLayerFirst, kContextLayerFirst + 19, OnContextLayer)
    ON_COMMAND_RANGE(kContextAreaFirst, kContextAreaFirst + 19, OnContextArea)
    ON_COMMAND_RANGE(kPaletteFirst, kPaletteFirst + kPaletteItems - 1, OnPaletteItem)
    ON_UPDATE_COMMAND_UI_RANGE(kPaletteFirst, kPaletteFirst + kPaletteItems - 1, OnUpdatePaletteItem)
    ON_COMMAND_RANGE(kHierarchyItemFirst, kHierarchyItemFirst + 20, OnHierarchyItem)
    ON_UPDATE_COMMAND_UI_RANGE(kHierarchyItemFirst, kHierarchyItemFirst + 20, OnUpdateHierarchyItem)
    ON_COMMAND(32783, OnMagnification)
    ON_UPDATE_COMMAND_UI(32783, OnUpdateMagnification)
    ON_COMMAND(32847, OnDetailFrame)
    ON_UPDATE_COMMAND_UI(32847, OnUpdateDetailFrame)
    ON_UPDATE_COMMAND_UI(41141, OnUpdateScaleDisplay)
    ON_UPDATE_COMMAND_UI(IDS_SCALE_PANE, OnUpdateScalePane)
    ON_COMMAND(32874, OnHistoryBack)
    ON_UPDATE_COMMAND_UI(32874, OnUpdateHistoryBack)
    ON_COMMAND(32875, OnHistoryForward)
    ON_UPDATE_COMMAND_UI(32875, OnUpdateHistoryForward)
    ON_COMMAND(32882, OnModemSettings)
    ON_COMMAND(41310, OnHighwayToll)
    ON_COMMAND(ID_TOLL_DIALOG, OnHighwayToll)
    ON_COMMAND(ID_TOLL_DEPARTURE_IC, OnDepartureIC)
    ON_COMMAND(ID_TOLL_ARRIVAL_IC, OnArrivalIC)
    ON_UPDATE_COMMAND_UI(ID_TOLL_DEPARTURE_IC, OnUpdateTollPick)
    ON_UPDATE_COMMAND_UI(ID_TOLL_ARRIVAL_IC, OnUpdateTollPick)
    ON_UPDATE_COMMAND_UI(ID_BOOKMARK_EDIT, OnUpdateBookmarkEdit)
    ON_COMMAND(ID_TRAFFIC_INFO, OnTrafficInfo)
    ON_COMMAND(ID_TRAFFIC_INFO_BUTTON, OnTrafficInfo)
    // The menu of the map's right click, whose owner is the view, reaches
    // no further than here.
    ON_COMMAND_RANGE(ID_BOOKMARK_FIRST_FOLDER + 1, ID_BOOKMARK_FIRST_FOLDER + 256, OnBookmarkItem)
    ON_COMMAND(ID_POINTS_NEW, OnNewPoints)
    ON_COMMAND(ID_POINTS_OPEN, OnOpenPoints)
    ON_UPDATE_COMMAND_UI(ID_POINTS_NEW, OnUpdatePoints)
    ON_UPDATE_COMMAND_UI(ID_POINTS_OPEN, OnUpdatePoints)
    ON_COMMAND(ID_FIGURES_NEW, OnNewFigures)
    ON_COMMAND(ID_FIGURES_OPEN, OnOpenFigures)
    ON_UPDATE_COMMAND_UI(ID_FIGURES_NEW, OnUpdateFigures)
    ON_UPDATE_COMMAND_UI(ID_FIGURES_OPEN, OnUpdateFigures)
    ON_COMMAND(ID_GPS_START, OnGpsStart)
    ON_UPDATE_COMMAND_UI(ID_GPS_START, OnUpdateGpsStart)
    ON_COMMAND(ID_GPS_STOP, OnGpsStop)
    ON_UPDATE_COMMAND_UI(ID_GPS_STOP, OnUpdateGpsStop)
    ON_COMMAND(ID_GPS_ON_MOVE, OnGpsOnMove)
    ON_UPDATE_COMMAND_UI(ID_GPS_ON_MOVE, OnUpdateGpsOnMove)
    ON_COMMAND(ID_GPS_DETAIL, OnGpsDetail)
    ON_UPDATE_COMMAND_UI(ID_GPS_DETAIL, OnUpdateGpsDetail)
    ON_COMMAND(ID_GPS_DRIVER, OnGpsDriver)
    ON_UPDATE_COMMAND_UI(ID_GPS_DRIVER, OnUpdateGpsDriver)
    ON_COMMAND(ID_GPS_DISPLAY, OnGpsDisplay)
    ON_COMMAND(ID_RESULT_CLEAR, OnClearResults)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_PASTE_HYPERLINK, OnPasteHyperlink)
    ON_UPDATE_COMMAND_UI(ID_PASTE_HYPERLINK, OnUpdatePasteHyperlink)
    ON_COMMAND(ID_COPY_RESULT_HYPERLINK, OnCopyResultHyperlink)
    ON_COMMAND_RANGE(ID_ADDON_FIRST, ID_ADDON_LAST, OnAddOnScript)
    ON_COMMAND(ID_SCRIPT_OPEN, OnOpenScript)
    ON_COMMAND(ID_SCRIPT_CLOSE, OnCloseScript)
    ON_UPDATE_COMMAND_UI(ID_SCRIPT_CLOSE, OnUpdateScriptLoaded)
    ON_COMMAND(ID_SCRIPT_SAVE_AS, OnSaveScriptAs)
    ON_UPDATE_COMMAND_UI(ID_SCRIPT_SAVE_AS, OnUpdateScriptLoaded)
    ON_COMMAND(ID_SCRIPT_RELOAD, OnReloadScript)
    ON_UPDATE_COMMAND_UI(ID_SCRIPT_RELOAD, OnUpdateReloadScript)
    ON_COMMAND(ID_SCRIPT_DEBUG, OnDebugMode)
    ON_UPDATE_COMMAND_UI(ID_SCRIPT_DEBUG, OnUpdateDebugMode)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateSaveAs)
    ON_COMMAND(ID_DELETE_SEARCH_TEXT, OnDeleteSearchText)
    ON_COMMAND(ID_CLEAR_MARKED_POINT, OnClearMarkedPoint)
    ON_COMMAND(ID_COPY_TARGET, OnCopyTarget)
    ON_COMMAND_RANGE(ID_TRAFFIC_INFO + 1, ID_INTERNET_INFO_FIRST + kInternetInfoItemCount - 1, OnInternetInfo)
    ON_COMMAND_RANGE(ID_TRAFFIC_INFO_BUTTON + 1, ID_INTERNET_INFO_BUTTON_FIRST + kInternetInfoItemCount - 1,
                     OnInternetInfoButton)
    ON_COMMAND(kInternetDataShow, OnInternetData)
    ON_UPDATE_COMMAND_UI(kInternetDataShow, OnUpdateInternetData)
    ON_COMMAND_RANGE(kInternetGenreAll, kInternetGenreLast, OnInternetGenre)
    ON_UPDATE_COMMAND_UI_RANGE(kInternetGenreAll, kInternetGenreLast, OnUpdateInternetGenre)
    ON_COMMAND(kInternetDataHide, OnHideInternetData)
    ON_UPDATE_COMMAND_UI(kInternetDataHide, OnUpdateHideInternetData)
    ON_COMMAND(kConnectLink, OnConnectLink)
    ON_COMMAND_RANGE(kLinkItemFirst, kLinkItemLast, OnLinkItem)
    ON_COMMAND(ID_GEO_DICTIONARY, OnGeoDictionary)
    ON_UPDATE_COMMAND_UI(ID_GEO_DICTIONARY, OnUpdateGeoDictionary)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INTERNET_INFO_FIRST, ID_INTERNET_INFO_FIRST + kInternetInfoItemCount - 1,
                               OnUpdateInternetInfo)
    ON_COMMAND(ID_INTERNET_SEARCH, OnInternetSearch)
END_COMMAND_MAP()

void CKivDoc::OnClearResults()
{
    // The result dialog may not exist yet, or the main frame may be gone; then there is nothing to
    // clear.
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_pSearchResultDlg)
        frame->m_pSearchResultDlg->ClearResults();
}

LONG CKivDoc::LayerButtonScale(int n) const
{
    // Each button of the hierarchy bar carries the scale of its layer as its data, so the bar is
    // the table from index to scale. The answer is 0 without a main frame or for an index that has
    // no button.
    const CMainFrame* frame = GetMainFrame();
    if (!frame || n < 0 || n >= frame->m_wndHierarchyBar.GetCount())
        return 0;
    return static_cast<LONG>(static_cast<ULONG>(frame->m_wndHierarchyBar.GetButtonData(n)));
}

BOOL CKivDoc::SetLayerScale(double scale)
{
    // TRUE means that the scale was really changed. A scale already shown gives FALSE without
    // troubling the control.
    if (static_cast<double>(m_map.GetLayerScale()) == scale)
        return FALSE;
    try {
        m_map.SetLayerScale(static_cast<LONG>(scale));
    } catch (const COleDispatchException&) {
        // A scale that the control refuses is reported as FALSE, so the exception does not reach
        // the command handlers, some of which go on to move the map.
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Layers

void CKivDoc::OnUpdateLayerItem(CCmdUI* pCmdUI)
{
    const int n = static_cast<int>(pCmdUI->m_nID - kMainLayerFirst);
    int state = 0;
    BOOL done = FALSE;
    const BOOL included = LayerIncludesCenter(LayerButtonScale(n), n, &state, &done);
    // The menu item is checked for state 1 alone. OnUpdateLayerButton passes the state on as it
    // is, so a button can also show the third, indeterminate state that SetCheck knows.
    pCmdUI->SetCheck(state == 1);
    pCmdUI->Enable(included);
}

void CKivDoc::OnUpdateLayerButton(CCmdUI* pCmdUI)
{
    // Without a main frame there is no bar to read, and the button keeps the look it has.
    if (!GetMainFrame())
        return;
    const int n = static_cast<int>(pCmdUI->m_nID - kLayerButtonFirst);
    int state = 0;
    BOOL done = FALSE;
    const BOOL included = LayerIncludesCenter(LayerButtonScale(n), n, &state, &done);
    pCmdUI->SetCheck(state);
    pCmdUI->Enable(included);
}

void CKivDoc::OnLayerItem(UINT nID)
{
    const int n = static_cast<int>(nID - kMainLayerFirst);
    const LONG scale = LayerButtonScale(n);
    CheckLayerButton(n);
    CRect client;
    // Neither a result nor the rectangle is used here: the call is made for what it leaves in the
    // document, and it must come before m_lastPos is read and before the scale changes, while the
    // map still shows what the user chose from.
    GetCenterLatLong(client);
    SetLayerScale(scale);
    // Moving after the change of scale keeps the old centre in the middle of the new layer.
    MoveMapTo(m_lastPos, lmNoChange, scale);
}

void CKivDoc::ShowLayerAt(LONG nScale, const CLatLong& pos)
{
    // Shows a layer at a place as the user's own move, which belongs in the history, and then
    // reports the change through OnMapEvent3. Both the layer buttons and the context menu come
    // through here.
    m_bRecordHistory = TRUE;
    SetLayerScale(nScale);
    const LONG oldScale = m_map.GetLayerScale();
    MoveMapTo(pos, lmNoChange, nScale);
    // Set a second time so that the flag is TRUE when OnMapEvent3 runs, whatever the move before
    // it did to it.
    m_bRecordHistory = TRUE;
    OnMapEvent3(oldScale, m_map.GetLayerScale());
}

void CKivDoc::OnLayerButton(UINT nID)
{
    CRect client;
    // As in OnLayerItem, the centre is taken before m_lastPos is used, so the layer opens around
    // the middle of the present view.
    GetCenterLatLong(client);
    ShowLayerAt(LayerButtonScale(static_cast<int>(nID - kLayerButtonFirst)), m_lastPos);
}

void CKivDoc::OnContextLayer(UINT nID)
{
    const int n = static_cast<int>(nID - kContextLayerFirst);
    CheckLayerButton(n);
    const CKivView* view = GetKivView();
    // The layer opens at the position the view keeps for its context menu, not at the centre;
    // without a view the last position serves instead.
    ShowLayerAt(LayerButtonScale(n), view ? view->m_contextPos : m_lastPos);
}

void CKivDoc::OnContextArea(UINT nID)
{
    m_bRecordHistory = TRUE;
    const CAreaCollect areas(m_map.GetAreaCollect());
    const LONG n = static_cast<LONG>(nID - kContextAreaFirst);
    // The collection may be empty-handed, without an object behind it, so the pointer is tested
    // before GetCount is called on it.
    if (areas.m_lpDispatch && n < areas.GetCount()) {
        // Cleared before ChangeArea, so that the flag already fits the new area while the change
        // runs. ShowPageBookmark keeps the same order.
        m_bAddedBook = FALSE;
        ChangeArea(CDispArea(areas.GetItem(n)).GetAreaCode());
    }
}

// ---------------------------------------------------------------------------
// Map colours

void CKivDoc::OnUpdatePaletteItem(CCmdUI* pCmdUI)
{
    const BOOL shown = !m_map.GetAreaCode().IsEmpty();
    pCmdUI->Enable(shown);
    if (!shown)
        return;
    try {
        const CPaletteCollection palettes(m_map.GetPaletteCollect());
        const LONG n = static_cast<LONG>(pCmdUI->m_nID - kPaletteFirst);
        // The index is tested first, so GetItem is not called past the end: a command with no
        // palette behind it is left unchecked. If the control throws, the item stays enabled and
        // its check is not touched.
        pCmdUI->SetCheck(n < palettes.GetCount() &&
                         CDispPalette(palettes.GetItem(n)).GetPaletteID() == m_map.GetPaletteID());
    } catch (const COleDispatchException&) {
    }
}

void CKivDoc::OnPaletteItem(UINT nID)
{
    try {
        const CPaletteCollection palettes(m_map.GetPaletteCollect());
        const LONG n = static_cast<LONG>(nID - kPaletteFirst);
        if (!palettes.m_lpDispatch || n >= palettes.GetCount())
            return;
        const SHORT palette = CDispPalette(palettes.GetItem(n)).GetPaletteID();
        // Choosing the palette already in use ends here, so the map is not set again and the sub
        // window gets no message.
        if (palette == m_map.GetPaletteID())
            return;
        m_map.SetPaletteID(palette);
        CMainFrame* frame = GetMainFrame();
        // The sub window is told only after the map has taken the palette. If the map refuses it,
        // the exception skips this step and the two keep the same colours.
        if (frame && frame->m_wndSubWindow.GetSafeHwnd())
            frame->m_wndSubWindow.SendMessage(WM_KIV_SUBWINDOW_PALETTE, static_cast<WPARAM>(palette));
    } catch (const COleDispatchException&) {
    }
}

// ---------------------------------------------------------------------------
// Hierarchy items

void CKivDoc::OnHierarchyItem(UINT nID)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->m_pageBookmarks.Show(static_cast<int>(nID - kHierarchyItemFirst));
}

void CKivDoc::ShowPageBookmark(const CPageBookmark& item)
{
    // Noted before the area changes, because that change can bring another scale with it; the
    // report below needs the scale the user last saw.
    const LONG noted = m_map.GetLayerScale();
    // Without a bookshelf the flag keeps the value it had.
    if (const CKivApp* app = GetKivApp(); app && app->m_pBookShelf)
        m_bAddedBook = app->m_pBookShelf->IsAddedBook(item.area);
    // The place is the program's move: the region and layer handlers record
    // nothing of their own meanwhile; where it ended is the place recorded.
    {
        const CProgramMove programMove(*this);
        ChangeArea(item.area);
        SetLayerScale(item.scale);
        MoveMapTo(MsecToLatLong(item.latitude, item.longitude), lmNoChange, static_cast<LONG>(item.scale));
        // Start and end are compared, not the steps between: if the area change goes from 25000 to
        // 100000 and the bookmark's scale brings it back to 25000, nothing is reported.
        if (m_map.GetLayerScale() != noted)
            OnMapEvent3(noted, m_map.GetLayerScale());
    }
    // Must stay outside the block above: the program's move ends with that block, and the one
    // entry for the whole jump is made here, from the place where the map came to rest.
    RecordShownPlace();
    // Set last, so that the bookmark's name stands whatever the steps above did to the title.
    SetTitle(item.name);
}

// Only a page bookmark in use can be chosen: "(なし)" and the commands past
// the list do nothing.
void CKivDoc::OnUpdateHierarchyItem(CCmdUI* pCmdUI)
{
    const CMainFrame* frame = GetMainFrame();
    pCmdUI->Enable(frame && static_cast<int>(pCmdUI->m_nID - kHierarchyItemFirst) <
                                frame->m_pageBookmarks.GetCount());
}

// ---------------------------------------------------------------------------
// Magnification, detail frame, scale

void CKivDoc::OnMagnification()
{
    CDisplayScaleDlg dialog(AfxGetMainWnd());
    // Rounded: a magnification set as 29 % is stored a hair under 0.29 and
    // would read back truncated as 28 %. A percent confirmed as it was shown
    // leaves the magnification the control has, whatever its decimals.
    const int shown = static_cast<int>(std::lround(m_map.GetBitmapMagnify() * 100));
    dialog.m_nPercent = shown;
    if (dialog.DoModal() != IDOK || dialog.m_nPercent == shown)
        return;
    // The control takes a factor, not a percent: 50 is set as 0.5.
    m_map.SetBitmapMagnify(dialog.m_nPercent * 0.01);
    if (m_map.GetSafeHwnd())
        m_map.Invalidate();
}

void CKivDoc::OnUpdateMagnification(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_map.GetAreaCode().IsEmpty()); }

void CKivDoc::OnDetailFrame()
{
    // The document's flag is the one that the menu's check shows, so it is turned first and the
    // control then given the same value. The null sender means that no view is left out of the
    // update.
    m_bDetailFrame = !m_bDetailFrame;
    m_map.SetDetailedArea(m_bDetailFrame);
    UpdateAllViews(nullptr);
}

void CKivDoc::OnUpdateDetailFrame(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bDetailFrame); }

void CKivDoc::OnUpdateScaleDisplay(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bScaleDisplay); }

void CKivDoc::OnUpdateScalePane(CCmdUI* pCmdUI)
{
    const LONG layerScale = m_map.GetLayerScale();
    // No scale, or one from kWideAreaScale up, leaves the pane empty.
    if (layerScale == 0 || layerScale >= kWideAreaScale) {
        pCmdUI->SetText("");
        return;
    }
    const CKivApp* app = GetKivApp();
    CString displayHorz;
    try {
        // The settings are built from the file's path at each update. A failure to read them
        // leaves the width empty, which clears the pane just as an unset width does.
        if (app && app->m_pBookShelf)
            displayHorz = CEnvironSettings(app->m_pBookShelf->m_strIniPath).m_strDisplayHorz;
    } catch (const CException&) {
    }
    if (displayHorz.IsEmpty()) {
        pCmdUI->SetText("");
        return;
    }
    double widthMm = 0;
    const int screenPixels = GetSystemMetrics(SM_CXSCREEN);
    const CKivView* view = GetKivView();
    // From here on a failure leaves the pane's text as it is, where the cases above clear it. The
    // screen's pixel count is tested because the width is divided by it below.
    if (!DisplayWidthFromSetting(displayHorz, &widthMm) || screenPixels <= 0 || !view)
        return;
    CRect client;
    view->GetClientRect(&client);
    const LONG cx = (client.left + client.right) / 2;
    const LONG cy = (client.top + client.bottom) / 2;
    LONG lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    try {
        // Two points ten pixels apart in the middle row of the view are turned into positions.
        // They lie side by side because the setting gives the display's width, so only the
        // horizontal size of a pixel is known.
        if (!m_map.GetLatLongPoint(cx, cy, &lat1, &lon1) || !m_map.GetLatLongPoint(cx + 10, cy, &lat2, &lon2))
            return;
        LONG denominator = 0;
        // The distance between the two points is set against the real size of a pixel: a display
        // 500 mm wide with 2000 pixels has pixels of 0.25 mm. The text is set only if a
        // denominator comes out.
        if (ScaleDenominatorOf(m_map.GetDistance(lat1, lon1, lat2, lon2), widthMm / screenPixels, &denominator))
            pCmdUI->SetText(ScalePaneText(denominator));
    } catch (const COleDispatchException&) {
    }
}

// ---------------------------------------------------------------------------
// Back and Forward

void CKivDoc::OnHistoryBack()
{
    // A selection being dragged belongs to the view as it is now, so it is ended before the map
    // changes under it.
    if (CKivView* view = GetKivView())
        view->EndSelectionTracking();
    // GoBack's answer becomes the flag that greys Back. A step back also leaves something ahead,
    // so the end flag is cleared below.
    m_bHistoryAtStart = m_pHistory->GoBack();
    // The place shown again is no new place; the user's next move is.
    m_bWentBack = TRUE;
    m_bWentForward = FALSE;
    m_bHistoryAtEnd = FALSE;
    // Read after the step, so the last centre is that of the place now shown and not of the one
    // just left.
    GetCenterMsec(&m_nLastLatitude, &m_nLastLongitude);
}

void CKivDoc::OnHistoryForward()
{
    if (CKivView* view = GetKivView())
        view->EndSelectionTracking();
    // The mirror of OnHistoryBack: the answer now greys Forward, and the start flag is cleared
    // because there is a place behind again.
    m_bHistoryAtEnd = m_pHistory->GoForward();
    m_bWentForward = TRUE;
    m_bWentBack = FALSE;
    m_bHistoryAtStart = FALSE;
    GetCenterMsec(&m_nLastLatitude, &m_nLastLongitude);
}

void CKivDoc::OnUpdateHistoryBack(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bHistoryAtStart); }

// After a step back Forward is offered at once. A step forward clears m_bWentBack, so from then on
// the end flag alone decides, and Forward greys when the last place is reached.
void CKivDoc::OnUpdateHistoryForward(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bWentBack || !m_bHistoryAtEnd); }

// ---------------------------------------------------------------------------
// Bookmarks

// The bookmark menu opening on its own, not through the map's right click,
// offers the map view that the user sees.
void CKivDoc::OnUpdateBookmarkEdit(CCmdUI* /*pCmdUI*/)
{
    // The update serves only as a sign that the menu is opening; the item's own state is not
    // touched, so the argument goes unused.
    if (m_pBookmarks)
        m_pBookmarks->SetCandidateKind(4);
}

void CKivDoc::OnBookmarkItem(UINT nID)
{
    if (m_pBookmarks)
        m_pBookmarks->ShowAddDialog(nID);
    else
        TellBookmarksUnread();
}
