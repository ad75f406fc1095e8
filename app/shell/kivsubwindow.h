#pragma once
// CKivSubWindow: the location map ("位置図"), a small frame owned by the
// main frame with a map control of its own (child kMapControlID), normally
// at a wider layer. It draws the outline of the main map's visible area on
// its map; dragging the outline moves the main map, and in linked mode
// (" [連動ﾓｰﾄﾞ] " in its title) the main map follows its scrolling while it
// is the active window, and it follows the main map. Its menu chooses its
// layer and the two modes. A member of the main frame, which makes its
// window on demand; it never deletes itself. User-interface thread only.

#include "app/map/kivmap.h"
#include "app/overlays/locatorframe.h"
#include "foundation/dblgeom.h"
#include "foundation/latlong.h"
#include "platform/com/eventsinkmap.h"
#include "platform/core/cstring.h"
#include "platform/win/framewnd.h"
#include "platform/win/menu.h"

#include <memory>

class CKivDoc;
class CMainFrame;

// Messages of the location map (0x45B, the main map's outline, and 0x45C,
// the move, are the view's WM_KIV_SUBMAP_OUTLINE and WM_KIV_SUBMAP_MOVE).
enum : UINT {
    WM_KIV_SUBWINDOW_NOTHING = WM_USER + 90,  // 0x45A: accepted, does nothing
    // Shows the area whose code wParam points to (const char*), making the
    // control first when there is none yet; returns 0.
    WM_KIV_SUBWINDOW_AREA = WM_USER + 93,  // 0x45D
    // wParam: show the main map's outline.
    WM_KIV_SUBWINDOW_SHOWOUTLINE = WM_USER + 94,  // 0x45E
    // wParam: linked mode.
    WM_KIV_SUBWINDOW_LINKED = WM_USER + 95,  // 0x45F
    // The map colours of the main map: wParam the palette identifier.
    WM_KIV_SUBWINDOW_PALETTE = WM_USER + 96,  // 0x460
};

// The location map's layer items: 40960 + the layer's index.
inline constexpr UINT kSubWindowLayerFirst = 40960;
inline constexpr UINT kSubWindowLayerLast = 40979;

class CKivSubWindow : public CFrameWnd {
    DECLARE_DYNCREATE(CKivSubWindow)
    DECLARE_EVENTSINK_MAP()
    DECLARE_COMMAND_MAP()
public:
    CKivSubWindow();
    ~CKivSubWindow() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CKivMapEx m_map;
    // Linked mode and the outline shown; the main frame keeps copies.
    BOOL m_bLinked = FALSE;
    BOOL m_bShowOutline = TRUE;
    // Whether the next change of the centre may move the main map; the
    // main frame clears it in linked mode when it shows the window, and the
    // first paint that finds a new centre sets it again.
    BOOL m_bPublish = TRUE;
    // The centre last seen (degrees); (0, 0) for none. The main frame sets
    // it to the main map's centre when it shows the window.
    CLatLong m_savedCentre;

    // The stored layer scale and the current layer's title.
    LONG GetLayerScale() const { return m_nLayerScale; }
    const CString& GetLayerTitle() const { return m_strLayerTitle; }
    const CLocatorFrame& GetOutline() const { return m_outline; }
    BOOL IsDraggingOutline() const { return m_bDragging; }
    // While its close asks the main frame to hide it (32799): the frame
    // then hides it, also when it is an icon.
    BOOL IsClosing() const { return m_bClosing; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnClose() override;
    void PostNcDestroy() override;
    // The control fills the client area below the menu bar.
    void AddChildWidget(CWnd* pChild, UINT nID) override;

private:
    // Messages.
    void OnCreateMap(const char* lpszAreaCode);
    void OnMoveMap(const CLatLong* pPosition, LPARAM lParam);
    void OnMainOutline(const CDblRect* pOutline);
    void OnPalette(SHORT nPaletteID);

    // Commands.
    void OnLinked();
    void OnUpdateLinked(CCmdUI* pCmdUI);
    void OnShowOutline();
    void OnUpdateShowOutline(CCmdUI* pCmdUI);
    void OnLayer(UINT nID);
    void OnUpdateLayer(CCmdUI* pCmdUI);

    // Events of the control.
    void OnMapPaint();
    void OnMapLayerChanged(LONG nOld, LONG nNew);
    void OnMapPreMouseDown(SHORT nButton, SHORT nShift, LONG x, LONG y);
    void OnMapMouseDown(SHORT nButton, SHORT nShift, LONG x, LONG y);
    void OnMapMouseUp(SHORT nButton, SHORT nShift, LONG x, LONG y);
    void OnMapMouseMove(SHORT nButton, SHORT nShift, LONG x, LONG y);

    BOOL HasMap() const;
    // The main frame and its active document, when there are.
    static CMainFrame* MainFrame();
    static CKivDoc* MainDocument();
    // The scale of the widest layer, at least 2; 0 for none.
    LONG DefaultLayerScale() const;
    void RebuildLayerMenu();
    void UpdateTitle();
    // The control's client centre (degrees, longitude folded).
    BOOL ClientCentre(CLatLong& centre) const;
    void PublishCentre(const CLatLong& centre);
    void CheckLayer();
    // The stored outline on this map, or none when the main map is not
    // finer than this one.
    void SetOutline();
    void EndDrag();

    // Called whenever the centre or layer changed: the main frame keeps
    // them for the next start.
    void NoteForFrame() const;
    LONG MainLayerScale() const;
    CString LayerTitle(LONG nScale) const;

    CMenu m_menu;
    CString m_strTitle;
    CString m_strLayerTitle;
    CString m_strAreaCode;
    BOOL m_bAreaSet = FALSE;
    BOOL m_bControlCreated = FALSE;
    BOOL m_bGpsMove = FALSE;
    BOOL m_bDragging = FALSE;
    BOOL m_bClosing = FALSE;
    // The main map's outline in metres and its corners (degrees).
    CDblRect m_mainOutline;
    CLatLong m_corner1;
    CLatLong m_corner2;
    double m_dragOffsetX = 0.0;
    double m_dragOffsetY = 0.0;
    LONG m_nLayerScale = 0;
    SHORT m_nPaletteID = 0;
    CLocatorFrame m_outline;
    std::unique_ptr<CLocatorDragFrame> m_pDragFrame;
};
