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
#include "neighbourbars.h"
#include "neighbourdialogs.h"

#include "framerulerhost.h"

#include "app/overlays/measuredlg.h"
#include "app/overlays/rulerbar.h"

#include "foundation/latlong.h"

#include "platform/win/framewnd.h"
#include "platform/win/menu.h"
#include "platform/win/remotewindow.h"
#include "platform/win/statusbar.h"

#include <memory>
#include <vector>

// Private messages of the main frame.
enum : UINT {
    WM_KIV_ALLOWMULTIINSTANCE = WM_USER + 1001,  // 0x7E9: answers whether another instance may start
    WM_KIV_SHOWMESSAGEBAR = WM_USER + 1003,      // 0x7EB: wParam show, lParam the text (const char*)
    WM_KIV_SCRIPTTITLE = WM_USER + 1007,         // 0x7EF: wParam show, lParam the title (const char*)
};

// The record a starting program hands over its script file with: the path
// with its terminating zero, at most kMaxHandedPath bytes (the longest path
// the system takes). A longer path is not handed over; the starting
// program opens it itself.
inline constexpr DWORD kCopyDataOpenFile = 33;
inline constexpr DWORD kMaxHandedPath = 4096;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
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

    void RedrawControlBars(BOOL bErase);
    void MarkBarsForRepaint();
    // A string item with command 41120 + n at position n + 4.
    static void InsertAreaMenuItem(CMenu* pMenu, const char* lpszText, int n);
    // Shows or hides both scale rulers at once. A hide while the map shows
    // a layer too coarse for rulers leaves the user's choice as it was.
    void ShowScaleRulers(BOOL bShow);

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
    LONG m_nSubWindowScale = 0;
    CLatLong m_subWindowCenter;
    BOOL m_bCentering = FALSE;
    // Icon, info, hierarchy, search, channel and message bar.
    BOOL m_bBarNeedsPaint[6] = {};

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnClose() override;
    void OnDestroy() override;

private:
    struct CAreaEntry {
        CString name;
        CString folder;
        CString file;
    };

    BOOL CreateBars();
    // Without the handheld link its menu item and button go.
    void RemoveHandheldExport();
    // A second start hands its script file over: the record must be a path
    // with its terminating zero and nothing after it.
    BOOL OnCopyData(const COPYDATASTRUCT* pData);
    LRESULT OnShowMessageBar(WPARAM wParam, LPARAM lParam);
    std::vector<CControlBar*> BarsInRepaintOrder();
    // The map position of the current area into its profile.
    void SaveAreaMapInfo();
    // The search settings stored in the profiles of the control's areas.
    void ClearAreaSearchSettings();

    CMenu m_menu;
    std::unique_ptr<std::vector<CAreaEntry>> m_pAreaList;
    CWindowClassServer m_classServer;
};
