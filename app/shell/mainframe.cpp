#include "mainframe.h"

#include "gpslink.h"
#include "gpsrecord.h"
#include "internetinfo.h"
#include "kivapp.h"
#include "kivdoc.h"
#include "kivdocautomation.h"
#include "kivview.h"
#include "mainmenu.h"
#include "mapdrivers.h"
#include "profilesection.h"
#include "resourceids.h"

#include "app/map/programbitmap.h"
#include "foundation/environsettings.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookshelf.h"
#include "platform/files/pathparts.h"
#include "platform/gdi/bitmap.h"
#include "platform/text/cp932.h"
#include "platform/win/onscreen.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/winapp.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

using platform::text::Cp932Literal;

constexpr UINT kHandheldExportCommand = 32850;
constexpr UINT kFirstInsertedAreaCommand = 41120;

constexpr UINT kWideIndicators[] = {
    ID_SEPARATOR, IDS_SCALE_PANE, ID_INDICATOR_KANA, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
};
constexpr int kNarrowIndicatorCount = 2;
constexpr int kNarrowScreenWidth = 640;

// The sub-menu, searched through the sub-menus too, that holds an item whose
// text contains the text; its position there in position.
CMenu* FindSubMenuByText(CMenu* menu, const CString& text, int& position)
{
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        if (CMenu* sub = menu->GetSubMenu(i)) {
            if (CMenu* found = FindSubMenuByText(sub, text, position))
                return found;
            continue;
        }
        CString item;
        menu->GetMenuString(static_cast<UINT>(i), item, MF_BYPOSITION);
        if (item.Find(text) >= 0) {
            position = i;
            return menu;
        }
    }
    return nullptr;
}

} // namespace

CMainFrame* GetMainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

CMainFrame::CMainFrame()
    : m_pPointRegisterDlg(std::make_unique<CPointRegisterDialog>()), m_pFigListDlg(std::make_unique<CKivFigListDlg>())
{
}

CMainFrame::~CMainFrame()
{
    m_wndHierarchyBar.ClearItems();
    FreeAreaList();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // Windows are found by this name, which the frame serves once it exists.
    static CString className;
    if (className.IsEmpty())
        className.LoadString(IDS_FRAME_CLASS);
    cs.lpszClass = className;
    if (const CKivApp* app = GetKivApp(); app && app->m_pFrameSettings) {
        CRect rect;
        if (app->m_pFrameSettings->ReadWindowRect(rect) < 3) {
            cs.x = rect.left;
            cs.y = rect.top;
            cs.cx = rect.Width();
            cs.cy = rect.Height();
        }
    }
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!m_menu.GetSafeHmenu() && LoadMainMenu(m_menu))
        SetMenu(&m_menu);
    return CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    DrawMenuBar();
    if (!CreateBars())
        return -1;
    RemoveHandheldExport();
    InstallKeys();
    CString className;
    className.LoadString(IDS_FRAME_CLASS);
    // Only a starting instance of the program has anything to say here.
    m_classServer.Serve(this, className, {{WM_KIV_ALLOWMULTIINSTANCE}, {{kCopyDataOpenFile, kMaxHandedPath, true}}});
    return 0;
}

BOOL CMainFrame::CreateBars()
{
    constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM;
    if (!m_wndIconBar.Create(this, TBSTYLE_FLAT, kBarStyle | CBRS_SIZE_DYNAMIC, IDR_ICON_BAR) ||
        !m_wndIconBar.LoadToolBar(IDR_ICON_BAR))
        return FALSE;
    if (!m_wndHierarchyBar.Create(this, TBSTYLE_FLAT, kBarStyle, 59397) ||
        !m_wndHierarchyBar.LoadToolBar(IDR_MAP_HIERARCHY))
        return FALSE;
    if (!m_wndSearchBar.Create(this, TBSTYLE_FLAT, kBarStyle | CBRS_SIZE_DYNAMIC, 59394) ||
        !m_wndInfoBar.Create(this, TBSTYLE_FLAT, kBarStyle | CBRS_SIZE_DYNAMIC, 59395) ||
        !m_wndChannelBar.Create(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT, 59396))
        return FALSE;
    if (!m_wndMessageBar.Create(this, IDD_MESSAGE_BAR, CBRS_TOP | CBRS_BORDER_BOTTOM, 138))
        return FALSE;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR) ||
        !SetStatusIndicators(GetSystemMetrics(SM_CXSCREEN)))
        return FALSE;

    for (CControlBar* bar : {static_cast<CControlBar*>(&m_wndIconBar), static_cast<CControlBar*>(&m_wndSearchBar),
                             static_cast<CControlBar*>(&m_wndHierarchyBar), static_cast<CControlBar*>(&m_wndInfoBar)})
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    for (CControlBar* bar : {static_cast<CControlBar*>(&m_wndChannelBar), static_cast<CControlBar*>(&m_wndMessageBar)})
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);

    m_wndMessageBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndIconBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndSearchBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndHierarchyBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndInfoBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    m_wndChannelBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndIconBar);
    DockControlBar(&m_wndSearchBar);
    DockControlBar(&m_wndHierarchyBar);
    DockControlBar(&m_wndInfoBar, AFX_IDW_DOCKBAR_BOTTOM);
    DockControlBar(&m_wndChannelBar);
    DockControlBar(&m_wndMessageBar);

    m_wndMessageBar.SetWindowText(Cp932Literal("マップサーバ コントロール バー").c_str());
    for (CControlBar* bar : {static_cast<CControlBar*>(&m_wndIconBar), static_cast<CControlBar*>(&m_wndSearchBar),
                             static_cast<CControlBar*>(&m_wndHierarchyBar), static_cast<CControlBar*>(&m_wndInfoBar),
                             static_cast<CControlBar*>(&m_wndChannelBar)})
        ShowControlBar(bar, TRUE, FALSE);
    ShowControlBar(&m_wndMessageBar, FALSE, FALSE);
    m_wndIconBar.SetWindowText(Cp932Literal("ｱｲｺﾝ").c_str());
    m_wndInfoBar.SetWindowText(Cp932Literal("情報ｱｲｺﾝ").c_str());
    m_wndHierarchyBar.SetWindowText(Cp932Literal("地図階層切替").c_str());
    m_wndSearchBar.SetWindowText(Cp932Literal("検索ｱｲｺﾝ").c_str());
    m_wndChannelBar.SetWindowText(Cp932Literal("情報ﾁｬﾝﾈﾙ").c_str());
    SetInternetInfoButtons({});

    m_rulerHorz.SetHost(&m_rulerHost);
    m_rulerVert.SetHost(&m_rulerHost);
    return m_rulerHorz.Create(this, CBRS_TOP | CBRS_BORDER_BOTTOM, 102) &&
           m_rulerVert.Create(this, CBRS_LEFT | CBRS_BORDER_RIGHT, 101);
}

BOOL CMainFrame::SetStatusIndicators(int nScreenWidth)
{
    const int count = nScreenWidth > kNarrowScreenWidth ? static_cast<int>(std::size(kWideIndicators))
                                                         : kNarrowIndicatorCount;
    if (!m_wndStatusBar.SetIndicators(kWideIndicators, count))
        return FALSE;
    // The indicators' texts (and the blanks that size pane 700) are strings.
    for (int i = 1; i < count; ++i) {
        CString text;
        text.LoadString(kWideIndicators[i]);
        m_wndStatusBar.SetPaneText(i, text);
    }
    return TRUE;
}

void CMainFrame::RemoveHandheldExport()
{
    const CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf)
        return;
    try {
        if (CEnvironSettings(app->m_pBookShelf->m_strIniPath).m_nZaurusConnect != 0)
            return;
    } catch (const CException&) {
        return;
    }
    int position = -1;
    if (CMenu* menu = GetMenu(); menu) {
        if (CMenu* holder = FindSubMenuByText(menu, CString(Cp932Literal("ｻﾞｳﾙｽ")), position)) {
            holder->DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
            CString above;
            if (position > 0 && holder->GetMenuString(static_cast<UINT>(position - 1), above, MF_BYPOSITION) == 0)
                holder->DeleteMenu(static_cast<UINT>(position - 1), MF_BYPOSITION);
            DrawMenuBar();
        }
    }
    // The button and the separator behind it.
    if (const int index = m_wndIconBar.CommandToIndex(kHandheldExportCommand); index >= 0) {
        m_wndIconBar.DeleteButton(index);
        if (index < m_wndIconBar.GetCount())
            m_wndIconBar.DeleteButton(index);
    }
}

void CMainFrame::SetInternetInfoButtons(const std::vector<int>& items, BOOL bShow, int nScreenWidth)
{
    // The pictures of every item, then the toll button's, each once: image
    // i is item i's.
    if (m_wndChannelBar.GetImageCount() == 0) {
        for (int item = 0; item <= kInternetInfoItemCount; ++item) {
            CBitmap picture;
            *picture.GetImage() = LoadProgramBitmap(item < kInternetInfoItemCount ? InternetInfoBitmap(item)
                                                                                 : IDB_HIGHWAY_TOLL_BUTTON);
            m_wndChannelBar.AddBitmap(1, &picture);
        }
    }
    // The highway toll button stands last.
    std::vector<UINT> buttons;
    for (int item : items)
        buttons.push_back(ID_INTERNET_INFO_BUTTON_FIRST + static_cast<UINT>(item));
    buttons.push_back(41310);
    m_wndChannelBar.SetButtons(buttons.data(), static_cast<int>(buttons.size()));
    for (size_t i = 0; i < buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        const int image = i < items.size() ? items[i] : kInternetInfoItemCount;
        m_wndChannelBar.SetButtonInfo(index, buttons[i], m_wndChannelBar.GetButtonStyle(index), image);
        m_wndChannelBar.SetButtonText(index, i < items.size() ? InternetInfoText(items[i])
                                                              : Cp932Literal("高速道路料金").c_str());
    }
    m_wndChannelBar.SetSizes(CSize(135, 22), CSize(128, 16));
    if (!bShow || (nScreenWidth ? nScreenWidth : GetSystemMetrics(SM_CXSCREEN)) <= kNarrowScreenWidth)
        ShowControlBar(&m_wndChannelBar, FALSE, FALSE);
}

void CMainFrame::RecalcLayout(BOOL bNotify)
{
    CFrameWnd::RecalcLayout(bNotify);
    // Its texts are placed by the bar's size.
    if (m_wndHierarchyBar.GetSafeHwnd())
        m_wndHierarchyBar.Invalidate(FALSE);
}

// ---------------------------------------------------------------------------
// Private messages

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KIV_ALLOWMULTIINSTANCE:
        // A program whose end is under way takes nothing more: the start
        // opens its own program.
        return m_bAllowMultiInstance || m_bEnding;
    case WM_COPYDATA:
        return OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_KIV_SHOWMESSAGEBAR:
        return OnShowMessageBar(wParam, lParam);
    case WM_KIV_INVALIDATEALL:
        if (auto* view = dynamic_cast<CKivView*>(GetActiveView()))
            view->InvalidateAll(static_cast<BOOL>(lParam));
        return 0;
    case WM_KIV_CALLWITHMAPHOST:
        if (auto* view = dynamic_cast<CKivView*>(GetActiveView()))
            view->CallWithMapHost(reinterpret_cast<CInputHandler*>(lParam));
        return 0;
    case WM_KIV_SCRIPTRUNNERREADY:
    case WM_KIV_DICTIONARYREADY:
        return 1;
    case WM_KIV_SCRIPTTITLE:
        m_wndMessageBar.SetTitle(wParam && lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 1;
    case WM_KIV_SCRIPTTHEME:
        m_wndMessageBar.SetTheme(wParam && lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 1;
    case WM_KIV_INPUTMODE:
        return OnInputMode(wParam, lParam);
    case WM_KIV_ENDINPUTMODE:
        return OnEndInputMode();
    case WM_KIV_MOVETODEGREES:
        return OnMoveToDegrees(lParam);
    case WM_KIV_SHOWPLACE:
        return OnShowPlace(lParam);
    case UM_ADDRESS_SEARCH:
        return reinterpret_cast<LRESULT>(wParam ? SearchAddress(*reinterpret_cast<const CString*>(wParam)) : nullptr);
    case WM_KIV_ENDPOINTINPUT:
        if (CKivDoc* doc = ActiveKivDoc(this); doc && doc->GetInputHandler())
            doc->SetInputMode(FALSE, nullptr);
        return 0;
    case WM_DISPLAYCHANGE:
        return OnDisplayChange(lParam);
    case WM_GPS_DATA:
        if (auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument()); doc && doc->GetGpsLink())
            doc->GetGpsLink()->OnData();
        return 0;
    case WM_GPS_RECORD:
        if (auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument()); doc && lParam)
            doc->OnGpsRecord(*reinterpret_cast<const GpsRecord*>(lParam));
        return 0;
    default:
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
}

BOOL CMainFrame::OnCopyData(const COPYDATASTRUCT* pData)
{
    if (!pData || pData->dwData != kCopyDataOpenFile || pData->cbData < 2 || !pData->lpData)
        return FALSE;
    const auto* bytes = static_cast<const char*>(pData->lpData);
    const std::string_view record(bytes, pData->cbData);
    // The path ends at its terminating zero, which must be the record's last byte.
    if (record.find('\0') != record.size() - 1)
        return FALSE;
    const CString path(record.substr(0, record.size() - 1));
    // Refused once the end is under way: what it opened would go with the
    // end, and what the person did there with it, unasked.
    if (m_bEnding)
        return FALSE;
    // Not under a box that waits for the person's answer: the script would
    // run behind it and the frame be raised over it. The second start has
    // its answer at once and ends.
    m_afterModal.Add([this, path] { OpenHandedOver(path); });
    return TRUE;
}

void CMainFrame::OpenHandedOver(const CString& path)
{
    if (!GetSafeHwnd())
        return;
    // A program started hidden for another program is shown: what is
    // handed over is for the user to see.
    if (CKivDoc* doc = ActiveKivDoc(this); doc && !IsWindowVisible())
        ShowDocumentWindow(*doc);
    if (NavigateHandedLink(path))
        return;
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    SetForegroundWindow();
    OpenWhenOnScreen(path);
}

void CMainFrame::OpenWhenOnScreen(const CString& path)
{
    // Opened before, a photo's dialog would not come (while the program
    // starts the frame is not its main window yet), or come under the frame.
    WhenOnScreen(this, [this, path] {
        m_afterModal.Add([this, path] {
            if (CWinApp* app = AfxGetApp(); app && GetSafeHwnd())
                app->OpenDocumentFile(path);
        });
    });
}

void CMainFrame::OnDropFiles(HDROP hDropInfo)
{
    // As a file handed over by another start: nothing opens in a program
    // whose end is under way.
    if (m_bEnding || !hDropInfo)
        return;
    SetForegroundWindow();
    for (const CString& path : *hDropInfo)
        OpenWhenOnScreen(path);
}

LRESULT CMainFrame::OnShowMessageBar(WPARAM wParam, LPARAM lParam)
{
    ShowControlBar(&m_wndMessageBar, wParam != 0, FALSE);
    const auto* text = reinterpret_cast<const char*>(lParam);
    m_wndMessageBar.ShowMessage(wParam && text ? text : "");
    return 1;
}

// ---------------------------------------------------------------------------
// Closing

void CMainFrame::OnClose()
{
    // From the end's first question until it is refused, or the program has
    // ended (after a send to the handheld has wound down), nothing more is
    // taken from another start.
    m_bEnding = TRUE;
    // A close that comes while a box or a modal dialog waits for its answer
    // (the one a send posts once it has wound down) waits for it in turn:
    // the frame would go under the window's loop, and the program end
    // inside a question.
    if (IsModalWindowOpen()) {
        m_afterModal.Add([this] { SendMessage(WM_CLOSE); });
        return;
    }
    CKivDoc* doc = ActiveKivDoc(this);
    // The close that comes back once a send to the handheld has wound down
    // was agreed to already.
    if ((!doc || !doc->m_pZaurusHost->IsFrameCloseAgreed()) && !QueryEnd()) {
        m_bEnding = FALSE;
        return;
    }
    // Nothing below comes before every question has agreed: an end that
    // does not come leaves the send running, the edits under way, the
    // figures, the search windows with their marks and the areas' stored
    // search settings as they were.
    if (doc && !doc->m_pZaurusHost->EndForFrameClose(this))
        return;
    TearDownForEnd();
    CloseFrame();
}

BOOL CMainFrame::QueryEnd()
{
    if (m_pPointRegisterDlg->GetSafeHwnd() && !m_pPointRegisterDlg->CanClose(TRUE))
        return FALSE;
    if (m_pFigListDlg->GetSafeHwnd() && !m_pFigListDlg->QueryClose(TRUE))
        return FALSE;
    if (m_wizard.IsRunning() && !m_wizard.QueryEndOnFrameClose())
        return FALSE;
    return m_dlgExifInfo.QueryEnd() && QueryCloseFrame();
}

void CMainFrame::TearDownForEnd()
{
    // Only the detail dialog's OK and the sheet's 登録 keep an edit: one
    // still under way goes back as their own close puts it. The dialogs'
    // windows stay for the settings that remember them open.
    if (m_pPointRegisterDlg->GetSafeHwnd())
        m_pPointRegisterDlg->CancelDetail();
    if (m_pFigListDlg->GetSafeHwnd())
        m_pFigListDlg->ReleaseFigures();
    if (m_wizard.IsRunning())
        m_wizard.DestroyPages();
    SaveAreaMapInfo();
    ClearAreaSearchSettings();
    // The result window goes first, with its marks, while the map and the
    // document it reads stand.
    if (m_pSearchResultDlg && m_pSearchResultDlg->GetSafeHwnd())
        m_pSearchResultDlg->DestroyWindow();
    if (m_pSearchConditionDlg && m_pSearchConditionDlg->GetSafeHwnd())
        m_pSearchConditionDlg->DestroyWindow();
}

// Nothing stored here may keep the program from closing: a book whose
// settings cannot be read, or a control that refuses a call, costs only
// what would have been stored for it.
void CMainFrame::SaveAreaMapInfo()
{
    auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument());
    if (!doc)
        return;
    try {
        if (const CString* iniPath = doc->GetAreaInfo())
            GetAreaProfileSection(*iniPath).SaveMapInfo();
    } catch (const CException&) {
    }
}

void CMainFrame::ClearAreaSearchSettings()
{
    auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument());
    const CKivApp* app = GetKivApp();
    if (!doc || !app || !app->m_pBookShelf)
        return;
    const auto clear = [&](const CString& code, const CKivBookCatalog& catalogue) {
        const CString* iniPath = catalogue.GetEntryInfo(code);
        if (!iniPath)
            return;
        try {
            GetAreaProfileSection(*iniPath).ClearSearchSettings();
        } catch (const CException&) {
        }
    };
    const auto clearAll = [&](auto&& areas, const CKivBookCatalog& catalogue) {
        if (!areas.m_lpDispatch)
            return;
        for (LONG i = 0, count = areas.GetCount(); i < count; ++i)
            clear(CDispArea(areas.GetItem(i)).GetAreaCode(), catalogue);
    };
    try {
        clearAll(CAreaCollect(doc->m_map.GetAreaCollect()), *app->m_pBookShelf->m_pInstalled);
    } catch (const CException&) {
    }
    try {
        clearAll(CUserAreaCollection(doc->m_map.GetUserAreaCollect()), *app->m_pBookShelf->m_pAdded);
    } catch (const CException&) {
    }
}

void CMainFrame::OnDestroy()
{
    m_classServer.Stop();
    CFrameWnd::OnDestroy();
}

void CMainFrame::OnSetFocus(CWnd* pOldWnd)
{
    CFrameWnd::OnSetFocus(pOldWnd);
    // A modeless list the person chooses a link from would otherwise sink
    // behind the frame that took the focus from it.
    if (m_dlgUrlList.GetSafeHwnd()) {
        m_dlgUrlList.SetForegroundWindow();
        m_dlgUrlList.SetFocus();
    }
}

// ---------------------------------------------------------------------------
// Area list

int CMainFrame::AddAreaEntry(const char* lpszName, const char* lpszFolder, const char* lpszFile)
{
    if (!m_pAreaList)
        m_pAreaList = std::make_unique<std::vector<CAreaEntry>>();
    m_pAreaList->push_back({lpszName, lpszFolder, lpszFile});
    return static_cast<int>(m_pAreaList->size()) - 1;
}

int CMainFrame::GetAreaCount() const { return m_pAreaList ? static_cast<int>(m_pAreaList->size()) : 0; }

int CMainFrame::GetAreaEntry(int n, CString& name, CString& folder, CString& file) const
{
    if (n < 0 || n >= GetAreaCount())
        return -1;
    const CAreaEntry& entry = (*m_pAreaList)[static_cast<size_t>(n)];
    name = entry.name;
    folder = entry.folder;
    file = entry.file;
    return 0;
}

BOOL CMainFrame::FindAreaByName(const char* lpszName, CString& folder) const
{
    if (!m_pAreaList)
        return FALSE;
    for (const CAreaEntry& entry : *m_pAreaList)
        if (entry.name == lpszName) {
            folder = entry.folder;
            return TRUE;
        }
    return FALSE;
}

BOOL CMainFrame::RemoveAreaEntry(const char* lpszName)
{
    if (!m_pAreaList)
        return FALSE;
    const auto found = std::find_if(m_pAreaList->begin(), m_pAreaList->end(),
                                    [lpszName](const CAreaEntry& entry) { return entry.name == lpszName; });
    if (found == m_pAreaList->end())
        return FALSE;
    m_pAreaList->erase(found);
    return TRUE;
}

void CMainFrame::BuildAreaList()
{
    const CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf)
        return;
    for (const CKivDoc::CUserArea& area : CKivDoc::UserAreasOf(*app->m_pBookShelf->m_pAdded)) {
        const CString& path = area.m_strIniFile;
        AddAreaEntry(area.m_strAreaCode, platform::files::FolderWithoutSeparatorOf(path),
                     platform::files::FileNameOf(path));
    }
}

void CMainFrame::FreeAreaList() { m_pAreaList.reset(); }

void CMainFrame::ShowScaleRulers(BOOL bShow)
{
    ShowControlBar(&m_rulerHorz, bShow, FALSE);
    ShowControlBar(&m_rulerVert, bShow, FALSE);
    const BOOL wanted = m_bScaleRulers;
    m_bScaleRulers = bShow;
    if (!bShow) {
        m_rulerHorz.ResetMarkers();
        m_rulerVert.ResetMarkers();
        Invalidate();
    }
    if (const auto* doc = dynamic_cast<CKivDoc*>(GetActiveDocument());
        doc && doc->m_map.GetLayerScale() >= kWideAreaScale)
        m_bScaleRulers = wanted;
}

void CMainFrame::OnMapShown()
{
    if (CWinApp* app = AfxGetApp())
        app->RestartIdle();
}

void CMainFrame::InsertAreaMenuItem(CMenu* pMenu, const char* lpszText, int n)
{
    pMenu->InsertMenu(static_cast<UINT>(n + 4), MF_BYPOSITION | MF_STRING, kFirstInsertedAreaCommand + n, lpszText);
}

// ---------------------------------------------------------------------------
// Bars

std::vector<CControlBar*> CMainFrame::BarsInRepaintOrder()
{
    return {&m_wndIconBar, &m_wndInfoBar, &m_wndHierarchyBar, &m_wndSearchBar, &m_wndChannelBar, &m_wndMessageBar};
}

void CMainFrame::RedrawControlBars(BOOL bErase)
{
    const std::vector<CControlBar*> bars = BarsInRepaintOrder();
    for (size_t i = 0; i < bars.size(); ++i)
        if (m_bBarNeedsPaint[i] && bars[i]->GetSafeHwnd())
            bars[i]->Invalidate(bErase);
    Invalidate(bErase);
}

void CMainFrame::MarkBarsForRepaint() { std::fill(std::begin(m_bBarNeedsPaint), std::end(m_bBarNeedsPaint), TRUE); }
