#pragma once
// CMainFrame: the program's one top-level window, the frame of the document
// template. It makes and owns the tool bars, the map-server control bar,
// the status bar and the two scale rulers, keeps the list of the user's
// cut-out areas behind the area menu, serves its window-class name so that
// a program started later can hand it a script file, and on closing saves
// what belongs to the map before the framework closes the document. Made
// by the document template, it deletes itself with its window.
// User-interface thread only.

#include "flattoolbars.h"
#include "kivsubwindow.h"
#include "searchbars.h"
#include "urldialogs.h"

#include "app/points/pointregisterdlg.h"

#include "framerulerhost.h"

#include "app/export/exifinfodlg.h"
#include "app/overlays/measuredlg.h"
#include "app/overlays/printjob.h"
#include "app/overlays/rulerbar.h"
#include "app/points/figlistdlg.h"
#include "app/points/mpsmessagebar.h"
#include "app/points/mpswizard.h"
#include "app/points/pagebookmarkdlgs.h"
#include "app/points/pagebookmarks.h"
#include "app/search/addresssearchdlg.h"
#include "app/search/geodictionarydlg.h"
#include "app/search/searchconditiondlg.h"
#include "app/search/searchresultdlg.h"

#include "foundation/insertmediadlg.h"
#include "foundation/latlong.h"

#include "platform/win/aftermodal.h"
#include "platform/win/framewnd.h"
#include "platform/win/menu.h"
#include "platform/win/remotewindow.h"
#include "platform/win/statusbar.h"

#include <memory>
#include <optional>
#include <vector>

// Private messages of the main frame.
enum : UINT {
    WM_KIV_ALLOWMULTIINSTANCE = WM_USER + 1001,  // 0x7E9: answers whether another instance may start
    WM_KIV_SCRIPTRUNNERREADY = WM_USER + 1002,   // 0x7EA: answers 1
    WM_KIV_SHOWMESSAGEBAR = WM_USER + 1003,      // 0x7EB: wParam show, lParam the text (const char*)
    WM_KIV_INPUTMODE = WM_USER + 1004,           // 0x7EC: wParam 1 pick a point, 2 select an area; lParam the text
    WM_KIV_SCRIPTTITLE = WM_USER + 1007,         // 0x7EF: wParam show, lParam the title (const char*)
    WM_KIV_SCRIPTTHEME = WM_USER + 1008,         // 0x7F0: wParam show, lParam the theme (const char*)
    WM_KIV_ENDINPUTMODE = WM_USER + 1009,        // 0x7F1
    WM_KIV_SHOWPLACE = WM_USER + 30,             // 0x41E: from the search dialogs
    WM_KIV_ENDPOINTINPUT = WM_USER + 36,         // 0x424
    WM_KIV_MOVETODEGREES = WM_USER + 97,         // 0x461: lParam a CLatLong (degrees)
    WM_KIV_DICTIONARYREADY = WM_USER + 110,      // 0x46E: answers 1
};

// The frame's timer that the script runner sets to be asked again, and
// the one by which a GPS driver just started must have told something.
inline constexpr UINT_PTR kFrameTimerID = 1;
inline constexpr UINT_PTR kGpsAnswerTimerID = 2;

// The record a starting program hands over its script file with: the path
// with its terminating zero, at most kMaxHandedPath bytes (the longest path
// the system takes). A longer path is not handed over; the starting
// program opens it itself.
inline constexpr DWORD kCopyDataOpenFile = 33;
inline constexpr DWORD kMaxHandedPath = 4096;

class CKivBookShelf;
class CKivDoc;
class CMainFrame;
class CPalette;

// The application's main window when it is the main frame.
CMainFrame* GetMainFrame();
// The frame's document; null when it has none.
CKivDoc* ActiveKivDoc(const CFrameWnd* frame);
// The frame's document shows an area.
BOOL MapShown(const CFrameWnd* frame);

// The map's palette for its pictures: the shelf's palette at the map's
// palette number, the last one when the list is shorter; none (the
// default palette) with an empty list (mainframeprint.cpp).
CPalette* MapPalette(const CKivBookShelf& shelf, SHORT nPaletteID);

class CMainFrame : public CFrameWnd, public IPageBookmarkHost {
    DECLARE_DYNCREATE(CMainFrame)
    DECLARE_COMMAND_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // With the menu of the resource.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The status bar's panes for a screen of that width: all six when it is
    // wider than 640 pixels, otherwise the message pane and pane 700.
    BOOL SetStatusIndicators(int nScreenWidth);

    // The cut-out areas: each a name, its folder and its description file.
    int AddAreaEntry(const char* lpszName, const char* lpszFolder, const char* lpszFile);
    int GetAreaCount() const;
    // 0, or -1 when n is not below the count.
    int GetAreaEntry(int n, CString& name, CString& folder, CString& file) const;
    // The folder of the first entry of exactly that name.
    BOOL FindAreaByName(const char* lpszName, CString& folder) const;
    BOOL RemoveAreaEntry(const char* lpszName);
    // The user catalogue's books of the application's shelf.
    void BuildAreaList();
    void FreeAreaList();
    // The name and position (degrees) of the search result dialog's
    // selected result; FALSE without one.
    BOOL GetSelectedSearchResult(CString& name, CLatLong& pos) const;

    void RedrawControlBars(BOOL bErase);
    void MarkBarsForRepaint();
    // A string item with command 41120 + n at position n + 4.
    static void InsertAreaMenuItem(CMenu* pMenu, const char* lpszText, int n);
    // Shows or hides both scale rulers at once. A hide while the map shows
    // a layer too coarse for rulers leaves the user's choice as it was.
    void ShowScaleRulers(BOOL bShow);
    // The map shows something new: a place, a layer or an area, moved to
    // by the person, another program (D-Bus, DDE), the GPS or a script. The
    // bars that show what it shows (the rulers, the layer tabs, the status
    // panes) follow at the next idle update, which a move that came with
    // no input of the person's would otherwise not bring.
    void OnMapShown();

    // The area menu of the frame (40940-40959): the control's areas, then
    // after a separator its user areas; with bUserOnly only the user areas
    // are made again.
    void UpdateAreaMenu(BOOL bUserOnly);
    // The information channel's buttons: the internet information items
    // given (internetinfo.h), then the highway toll button, 135 by 22
    // pixels, each showing its picture at 128 by 16. The bar is hidden on a screen 640 pixels wide or less and
    // while the map shows no area (bShow clear); else it stays as it is.
    void SetInternetInfoButtons(const std::vector<int>& items, BOOL bShow = TRUE, int nScreenWidth = 0);
    // The area items "&n name" at nPos of the menu from nFirstID, at most
    // 20: with bPopup only the areas (none when fewer than two) and a
    // separator after them, otherwise the areas and after a separator the
    // user areas. The number of items made.
    int FillAreaMenu(CMenu* pMenu, int nPos, UINT nFirstID, BOOL bPopup);
    // The map colour menu (40980 on): one item a palette, "(空)" without.
    void UpdateMapColorMenu();
    // The location map's window, hidden, over the top left quarter of the
    // view, without its control until it is given an area.
    BOOL CreateSubWindow();
    // Shows (or hides) the location map. Shown the first time, a window
    // made before the view was laid out (while the program starts) is
    // placed over the view first, and waits for that until the frame is on
    // the screen; a window placed once keeps its place, which may be the
    // person's.
    void ShowSubWindow(int nCmdShow);
    // Timer 1 of the frame, which fires once: the script runner is asked
    // again after that many milliseconds.
    void SetFrameTimer(UINT nElapse);
    void KillFrameTimer();
    // Ends any selection of the map and lets the user start one with the
    // message bar's mode button.
    void StartMapSelection();

    // The print setup (mainframeprint.cpp): a fresh setup and the sheet
    // shown again end with the sheet's result (the print command it chose,
    // 1 for closed, 0 without a map), after which the chosen command is
    // posted; print and preview make the job's bands at once: 1 when they
    // are ready, else 0.
    enum { kFreshSetup = 0, kPrint = 1, kPreview = 2, kSetupAgain = 3 };
    int DoPrintSetup(int nWay);
    // The print job with the application's print settings; the modeless
    // message dialog of its errors; the block under the map's centre at
    // the last fresh setup.
    CPrintJob m_printJob;
    CInsertMediaDlg m_dlgPrintMessage;
    CKivPage* m_pLastCenterBlock = nullptr;

    // The page bookmarks (41120 + n): the named views the user registers,
    // listed in their menu and shown by the document's hierarchy items.
    CPageBookmarkList m_pageBookmarks{this};
    CPageBookmarkAddDlg m_dlgPageBookmarkAdd{&m_pageBookmarks, this};
    CPageBookmarkEditDlg m_dlgPageBookmarkEdit{&m_pageBookmarks};
    CMenu* GetMenuBar() override { return GetMenu(); }
    void InsertPageBookmarkItem(CMenu* pSubMenu, const char* lpszText, int nIndex) override
    {
        InsertAreaMenuItem(pSubMenu, lpszText, nIndex);
    }
    CPlaceView GetCurrentView() override;
    void ShowPageBookmark(const CPageBookmark& record) override;

    BOOL m_bAllowMultiInstance = FALSE;
    int m_nInputMode = 0;
    int m_nPickState = 1;
    std::unique_ptr<CPointRegisterDialog> m_pPointRegisterDlg;
    BOOL m_bScaleRulers = TRUE;
    CRulerBar m_rulerHorz;
    CRulerBar m_rulerVert;
    CFrameRulerHost m_rulerHost{*this};
    CMeasureDlg m_measureDlg;
    // The location map shows ("SubWindowState"), follows the main map
    // ("ScrollRelative") and shows the main map's outline ("DispMapFrame").
    int m_bSubWindow = 0;
    int m_bSubWindowLinked = 1;
    int m_bSubWindowFrame = 1;
    std::unique_ptr<CKivFigListDlg> m_pFigListDlg;
    // The map-server wizard (command 32848, Ctrl+W), on the active
    // document.
    CMPSWizard m_wizard;
    CStatusBar m_wndStatusBar;
    CKivIconBar m_wndIconBar;
    CInternetGenreBar m_wndInfoBar;
    CMapHierarchyBar m_wndHierarchyBar;
    CMessageDialogBar m_wndMessageBar;
    CSearchKeywordBar m_wndSearchBar;
    CFlatBarBase m_wndChannelBar;
    // The location map ("位置図"), its window made on demand, and its layer
    // scale and centre (degrees) as last seen.
    CKivSubWindow m_wndSubWindow;
    // The photo information dialog, its window made for each photo shown.
    CExifInfoDlg m_dlgExifInfo;
    LONG m_nSubWindowScale = 0;
    CLatLong m_subWindowCenter;
    BOOL m_bCentering = FALSE;
    // Icon, info, hierarchy, search, channel and message bar.
    BOOL m_bBarNeedsPaint[6] = {};
    // The result window of the last search, its object made with the first
    // search so that its options last; the address search dialog.
    std::unique_ptr<CSearchResultDlg> m_pSearchResultDlg;
    // The condition dialog, made with its first opening; command 32855.
    std::unique_ptr<CSearchConditionDlg> m_pSearchConditionDlg;
    // The result window on the document's last search, and the condition
    // dialog, at a top-left corner (screen) when one is given.
    void OpenSearchResults(BOOL bKeywordBarLinked, const CPoint* pTopLeft);
    void OpenSearchConditions(BOOL bKeywordBarLinked, const CPoint* pTopLeft);
    CAddressSearchDlg m_dlgAddressSearch;
    // The links of the place last clicked; its window made by the document.
    CUrlListDlg m_dlgUrlList;
    // The geographic dictionary, made with its first opening (32845).
    std::unique_ptr<CGeoDictionaryDlg> m_pGeoDictionaryDlg;
    // A search dialog's window is open: Enter in the keyword bar starts no
    // search then.
    BOOL IsSearchDialogOpen() const;
    // Runs the address search of the dialog for the text (0x491's work).
    AddressSearchResult* SearchAddress(const CString& address);
    // A file given to the program at its start or handed over, opened as
    // the person opens one (File > 開く): once the frame is on the screen,
    // so that what the file opens comes up above it, and no box waits for
    // its answer.
    void OpenWhenOnScreen(const CString& path);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The map-server wizard's command (mainframewizard.cpp): the running
    // script ends and the wizard starts, while it does not run; Ctrl+W.
    void OnScriptWizard();
    void OnUpdateScriptWizard(CCmdUI* pCmdUI);
    // The menu's keys, and Ctrl+F, which takes the user to the search
    // bar's keyword box (shown first when hidden).
    void InstallKeys();
    void FocusKeywordBox();
    void OnClose() override;
    // Files dropped from a file manager on the frame or the map: each
    // opened in turn, as File > 開く opens it.
    void OnDropFiles(HDROP hDropInfo) override;
    void OnDestroy() override;
    // The URL list, while open, takes the focus the frame is given.
    void OnSetFocus(CWnd* pOldWnd) override;

private:
    struct CAreaEntry {
        CString name;
        CString folder;
        CString file;
    };

    BOOL CreateBars();
    // The location map's place over the view's top left corner, a square of
    // half the view's height and at least 200 pixels, in screen
    // coordinates; none while the view is not laid out.
    std::optional<CRect> SubWindowPlace() const;
    // Whether the location map's window has had its place over the view,
    // and whether it waits for the frame to be on the screen to be shown.
    BOOL m_bSubWindowPlaced = FALSE;
    BOOL m_bSubWindowWaits = FALSE;

    // Commands (mainframecommands.cpp).
    void ToggleBar(CControlBar& bar);
    void OnViewMessageBar();
    void OnUpdateViewMessageBar(CCmdUI* pCmdUI);
    void OnAllowMultiInstance();
    void OnUpdateAllowMultiInstance(CCmdUI* pCmdUI);
    void OnViewHierarchyBar();
    void OnUpdateViewHierarchyBar(CCmdUI* pCmdUI);
    void OnViewIconBar();
    void OnUpdateViewIconBar(CCmdUI* pCmdUI);
    void OnViewSearchBar();
    void OnUpdateViewSearchBar(CCmdUI* pCmdUI);
    void OnViewInfoBar();
    void OnUpdateViewInfoBar(CCmdUI* pCmdUI);
    void OnViewChannelBar();
    void OnUpdateViewChannelBar(CCmdUI* pCmdUI);
    void OnSubWindowFrame();
    void OnUpdateSubWindowFrame(CCmdUI* pCmdUI);
    void OnSubWindowLinked();
    void OnSubWindow();
    void OnUpdateSubWindow(CCmdUI* pCmdUI);
    void OnUpdateSubWindowLinked(CCmdUI* pCmdUI);
    void OnDisplaySetting();
    void OnAreaChangeSetting();
    void OnCentering();
    void OnUpdateCentering(CCmdUI* pCmdUI);
    void OnLatLongDialog();
    // Command 32807: the program's own page (string 503), with the
    // desktop's opener.
    void OnProgramPage();
    // 32820: the clipboard program (clipboardprogram.h).
    void OnClipboardProgram();
    void OnUpdateNeedsMap(CCmdUI* pCmdUI);
    // Command 32812: the map cut-out's dialog.
    void OnCutOut();
    // Command 32850: the handheld export's dialog.
    void OnZaurusSend();
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnUpdateClipboardSearch(CCmdUI* pCmdUI);
    void OnUpdatePhoneNumbers(CCmdUI* pCmdUI);
    // The search (mainframesearch.cpp).
    void OnSearchStart();
    void OnUpdateSearchStart(CCmdUI* pCmdUI);
    void OnSearchConditions();
    void OnUpdateSearchConditions(CCmdUI* pCmdUI);
    // The keyword bar gives way to a search window: hidden, its docked
    // corner in *pTopLeft; whether it was shown.
    BOOL HideKeywordBar(CPoint* pTopLeft, BOOL* pDocked);
    void OnAddressSearch();
    void OnClipboardSearch();
    void OnPhoneNumbers();
    LRESULT OnShowPlace(LPARAM lParam);
    void OnBookmarkJump(UINT nID);
    void OnBookmarkEdit();
    void OnPageBookmarkAdd() { m_dlgPageBookmarkAdd.Open(this); }
    void OnPageBookmarkEdit() { m_dlgPageBookmarkEdit.Open(this); }
    void OnAreaCommand(UINT nID);
    void OnUpdateAreaCommand(CCmdUI* pCmdUI);

    void OnModeButton();
    void OnUpdateModeButton(CCmdUI* pCmdUI);
    void OnEndScriptDisplay();
    void OnTimer(UINT_PTR nIDEvent) override;
    // The private messages of the script runner, the dialogs and the view.
    LRESULT OnInputMode(WPARAM wParam, LPARAM lParam);
    LRESULT OnEndInputMode();
    LRESULT OnMoveToDegrees(LPARAM lParam);
    LRESULT OnDisplayChange(LPARAM lParam);
    // Without the handheld link its menu item and button go.
    void RemoveHandheldExport();
    // A second start hands its script file or a link to a place over: the
    // record must be a path with its terminating zero and nothing after it.
    // It is opened once no box is open (OpenHandedOver), and refused while
    // the program's end is under way.
    BOOL OnCopyData(const COPYDATASTRUCT* pData);
    void OpenHandedOver(const CString& path);
    // Hyperlinks (mainframehyperlink.cpp): the hyperlink texts (32825); a
    // link handed over shows its place (FALSE for any other file).
    void OnHyperlinkTexts();
    // The add-on scripts' list editor (42729) and settings (32892), in
    // mainframeaddons.cpp.
    void OnAddOnEdit();
    void OnAddOnSetting();
    BOOL NavigateHandedLink(const CString& argument);
    LRESULT OnShowMessageBar(WPARAM wParam, LPARAM lParam);
    std::vector<CControlBar*> BarsInRepaintOrder();
    // The program's end, in two phases: every question first, each only
    // asking and saving what the person said はい to (FALSE when one was
    // refused: nothing has been let go then), and only then the tear-down,
    // which asks nothing.
    BOOL QueryEnd();
    void TearDownForEnd();
    // The map position of the current area into its profile.
    void SaveAreaMapInfo();
    // The search settings stored in the profiles of the control's areas.
    void ClearAreaSearchSettings();

    // The book of the area printed, opened in the catalogue once.
    CKivBook* OpenPrintBook(const CString& areaCode);

    CMenu m_menu;
    CString m_strPrintBook;
    // The band the print sheet showed (its corners in milliseconds of arc,
    // north-west first), which the setup took off the map: the print and
    // preview the sheet chose, and the sheet shown again after the
    // preview, take it. Held until that print, or a sheet closed without
    // printing, or a fresh setup without a band.
    LONG m_printBand[4] = {};
    BOOL m_bPrintBandHeld = FALSE;
    std::unique_ptr<std::vector<CAreaEntry>> m_pAreaList;
    CWindowClassServer m_classServer;
    // The program's end is being asked or has been agreed to.
    BOOL m_bEnding = FALSE;
    // What waits for the boxes and modal dialogs open: a hand-over, a close.
    CAfterModalWindows m_afterModal;
};
