#pragma once
// CKivView: the main frame's view. It does not draw the map: it has the
// document make the map control as its child window kMapControlID, keeps
// the control the size of its client area, turns the control's mouse and
// paint events into the program's behaviour (the status-bar position, the
// marks, the map's context menu, centring) and draws the program's own
// marks over the map after every paint of the control. It keeps the
// location map in step with the main map. Made by the frame, deleted with
// its window. User-interface thread only.

#include "app/overlays/dragtracker.h"
#include "foundation/memorybitmap.h"
#include "app/overlays/printjob.h"
#include "foundation/latlong.h"
#include "platform/com/eventsinkmap.h"
#include "platform/core/cstring.h"
#include "platform/win/view.h"

class CInputHandler;
class CKivDoc;
class CKivFigMainDlg;
class CKivMap;

// Private messages of the view.
enum : UINT {
    WM_KIV_INVALIDATEALL = WM_USER + 32,  // 0x420: wParam erase
    WM_KIV_CALLWITHMAPHOST = WM_USER + 33,  // 0x421: wParam the input handler
    // From the location map: wParam the rectangle of its outline (const
    // CDblRect*, metres) or the position to move to (const CLatLong*,
    // degrees); the first keeps the place history's record flag.
    WM_KIV_SUBMAP_OUTLINE = 0x45B,
    WM_KIV_SUBMAP_MOVE = 0x45C,
    // A pick of the running script: wParam the point (const POINT*, the
    // map window's pixels), lParam the map (CKivMap*); answers the query's
    // result.
    WM_KIV_SCRIPTOBJECTQUERY = WM_USER + 1006,  // 0x7EE
};

class CKivView : public CView, public IPrintView {
    DECLARE_DYNCREATE(CKivView)
    DECLARE_EVENTSINK_MAP()
    DECLARE_COMMAND_MAP()
public:
    // The kinds of the program's objects under the mouse: none, the search
    // text, a text of the all-results search, one of the user's points, a
    // place the geographic dictionary shows.
    enum : int {
        kHitNone = 0,
        kHitSearchText = 10,
        kHitAllResultsText = 11,
        kHitCustomData = 40,
        kHitDictionaryPlace = 50,
    };

    CKivDoc* GetDocument() const;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The program's marks over the map, on a device context of the
    // control's window.
    void DrawOverlays(CDC* pDC) override;
    CView* GetPrintView() override { return this; }

    // Printing (kivviewprint.cpp).
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrintPageFailed(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo) override;
    // The off-screen pictures of the map: print bands, the clipboard copy.
    CMemoryBitmap m_memoryBitmap;
    // The view and the control repainted. The marks the view shows are
    // drawn into the control's picture, so every repaint of the view goes
    // through here (or InvalidatePosition): the view's window alone would
    // leave a mark taken away or moved standing on the map.
    void InvalidateAll(BOOL bErase);
    // The document changed (a dialog that drew on the map went, a mark
    // moved): the view and its map repainted.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // The input handler given the view and the map; nothing without one.
    void CallWithMapHost(CInputHandler* pHandler);
    // Brings the location map to the main map's centre when it shows the
    // same area and follows; TRUE when the move step ran.
    BOOL SyncSubWindow(BOOL bForce);
    // Centres the main map on a position (degrees) at its layer.
    void CenterOn(const CLatLong& pos);
    // The 10 x 10 pixel box round a position (degrees) repainted.
    void InvalidatePosition(const CLatLong& pos);
    // The user's point under the mouse: selected in the registration
    // dialog while it is open, else its hyperlink opened; FALSE when there
    // is none.
    BOOL OpenUserPointAt(class CPointRegisterDialog* pDialog);

    // The rubber band: armed (the map does not scroll by the mouse while
    // it is) or not; ended, its rectangle repainted away; and the pixel
    // rectangle of the area it selected (empty without one).
    void SetTrackingMode(BOOL bOn);
    void EndTracking();
    void GetSelectionRect(CRect& rect) const;
    // The selected area on the clipboard: its picture with the marks and
    // the caption (kivviewcopy.cpp), and the text of its corners and size
    // on the open clipboard. Nothing without an area or a selection.
    void CopyMapToClipboard();
    // The corners (milliseconds of arc, north-west first) and their
    // distances, as text on the open clipboard.
    void CopyAreaText(LONG nLatitude1, LONG nLongitude1, LONG nLatitude2, LONG nLongitude2);
    // While the rubber band is armed: disarmed and ended, the map repainted.
    void EndSelectionTracking();
    // The cut-out dialog's side of the selection (kivviewcutout.cpp): the
    // corners (milliseconds of arc, all zero without an area), a new band
    // armed, the area dropped.
    void GetSelectedCorners(LONG corners[4]) const;
    void StartAreaSelection();
    void ClearSelection();
    // While a band is being dragged: ended, disarmed and its area dropped;
    // whether one was.
    BOOL CancelTrackedSelection();

    // The status-bar text of a position (milliseconds of arc).
    static CString FormatLatLong(LONG nLatitude, LONG nLongitude);
    // The two lines of a position (milliseconds of arc) for the clipboard.
    static CString FormatLatLongLines(LONG nLatitude, LONG nLongitude);
    // The north-south and east-west distances between two corners
    // (milliseconds of arc), in kilometres once the first passes 1000 m.
    static CString FormatDistanceXY(const CKivMap& map, LONG nLatitude1, LONG nLongitude1, LONG nLatitude2,
                                    LONG nLongitude2);

    // The control's events.
    void OnMapMouseDown(short nButton, short nShift, LONG x, LONG y);
    void OnMapMouseMove(short nButton, short nShift, LONG x, LONG y);
    void OnMapMouseUp(short nButton, short nShift, LONG x, LONG y);
    void OnMapDblClick();
    void OnMapPaint();
    void OnMapPageChanged(const char* lpszOldPage, const char* lpszOldTitle, const char* lpszNewPage,
                          const char* lpszNewTitle);

    // The dot of the last left click, in pixels of the control's window.
    BOOL m_bClickDot = FALSE;
    CPoint m_ptClickDot;
    // The place picked for the photo by a double click (milliseconds of
    // arc), drawn as the application's pick icon while the flag is set.
    BOOL m_bPickedPoint = FALSE;
    LONG m_nPickedLatitude = 0;
    LONG m_nPickedLongitude = 0;
    // The view's mark (milliseconds of arc), drawn while the flag is set.
    BOOL m_bViewMark = FALSE;
    LONG m_nMarkLatitude = 0;
    LONG m_nMarkLongitude = 0;
    // Where the map's context menu was opened (degrees).
    CLatLong m_contextPos;
    // A script waits for the user to pick a point on the map.
    BOOL m_bPickPoint = FALSE;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnDestroy() override;

private:
    // Hidden so that no caller repaints the view without its map.
    using CView::Invalidate;
    using CView::InvalidateRect;
    using CView::InvalidateRgn;

    // The mouse position on the status bar.
    void ShowMousePosition();
    void OnLeftButtonDown();
    void OnRightButtonDown(LONG x, LONG y);
    // The position under the mouse, and at the centre of the map (degrees,
    // longitude folded).
    BOOL GetMouseDegrees(CLatLong& pos) const;
    BOOL GetMapCentre(CLatLong& pos) const;
    void OnCenterHere();
    void OnMoveSubWindowHere();
    void OnUpdateMoveSubWindowHere(CCmdUI* pCmdUI);
    void OnSelectArea();
    void OnUpdateSelectArea(CCmdUI* pCmdUI);
    // The measurement dialog, made or restored; while a map shows.
    void OnMeasure();
    void OnUpdateMeasure(CCmdUI* pCmdUI);
    // "図形登録": the figure under edit registered; while one is.
    CKivFigMainDlg* FigureUnderEdit() const;
    void OnRegisterFigure();
    void OnUpdateRegisterFigure(CCmdUI* pCmdUI);
    // The scale rulers shown or hidden; not for layers too coarse for them.
    void OnScaleRulers();
    void OnUpdateScaleRulers(CCmdUI* pCmdUI);
    // The bookmark shown taken down.
    void OnBookmarkHide();
    void OnUpdateBookmarkHide(CCmdUI* pCmdUI);
    // The control's mouse point into m_mousePoint; FALSE without one.
    BOOL HasMousePoint();
    // The program's objects under the mouse (kivviewobjects.cpp): the kind
    // of the one hit, with its title, place (degrees) and itself; the object
    // chosen as the document's input handler, or none chosen when the
    // click met none; its menu shown at a pixel of the control (FALSE when
    // no object with a menu lies there).
    int HitTestObject(CString& title, CLatLong& pos, class CMapObject** ppObject);
    int ChooseObjectAtMouse();
    BOOL ShowObjectMenu(LONG x, LONG y);
    // The link cursor while the mouse is over one of the user's points
    // that carries a link; the cursor before it back when it leaves.
    void UpdateLinkCursor();
    // The running script's share of the mouse (kivviewscripts.cpp): a press
    // clears its highlight and draws the label of the object under it over
    // the others; a left double click opens its object's link, or in pick
    // mode sends the object to the script's pick page.
    void OnScriptMouseDown();
    void OnScriptDoubleClick();
    LRESULT OnScriptObjectQuery(WPARAM wParam, LPARAM lParam);
    // The rubber band begun at, and finished at, a pixel of the control.
    void BeginSelection(LONG x, LONG y);
    void FinishSelection(LONG x, LONG y);
    // No area selected: the frame's selection ends and the corners go.
    void DropSelection();
    LRESULT OnSubWindowMove(WPARAM wParam, BOOL bKeepRecord);
    // The print settings (32792: a fresh setup, 32840: shown again), print
    // and preview (kivviewprint.cpp).
    void OnPrintSettings();
    void OnPrintSettingsAgain();
    void OnUpdatePrintSettings(CCmdUI* pCmdUI);
    void OnFilePrint();
    void OnFilePrintPreview();
    // After a print or preview that the settings started, they come back.
    void ReopenPrintSettings();

    BOOL m_bInitialUpdate = FALSE;
    // The mouse point in the control's window, as the overlays take it.
    CPoint m_mousePoint;
    // Selection mode, and whether its command switched it on.
    BOOL m_bSelectionMode = FALSE;
    BOOL m_bSelectionCommand = FALSE;
    // The corners of the selected area (milliseconds of arc), north-west
    // first; all zero without one. The first corner's pixel.
    LONG m_nSelLatitude1 = 0;
    LONG m_nSelLongitude1 = 0;
    LONG m_nSelLatitude2 = 0;
    LONG m_nSelLongitude2 = 0;
    CPoint m_ptSelFirst;
    CDragTracker m_tracker{2, 0xFF0000, CRect()};
    // The cursor shown before the selection cursor.
    HCURSOR m_hSavedCursor = 0;
    LONG m_nLastButton = 0;
    LONG m_nLastShift = 0;
    // The last left click (milliseconds of arc).
    LONG m_nClickLatitude = 0;
    LONG m_nClickLongitude = 0;

public:
    // What the user entered for the running script, latitude and longitude
    // in milliseconds of arc: the last click (kind 1), or the selected
    // area's two corners (kind 2). FALSE when there is none.
    BOOL GetScriptInput(int nKind, long* pCoords) const;
    // The print settings come back after printing, or after the preview;
    // the scale rulers' visibility before a preview hid them.
    BOOL m_bReopenPrintSettings = FALSE;
    BOOL m_bReopenAfterPreview = FALSE;
    BOOL m_bSavedScaleRulers = FALSE;
};
