#pragma once
// What the view and the control ask of the engine's script controller: its
// drawing, its selection and modes, the queries a double click or an input
// rectangle makes, and the hover tips that follow the mouse. The
// controller registers itself with the engine it is made for and lets go
// when the engine tells it the engine is gone.
// User-interface thread only.

#include "platform/core/wintypes.h"

class CDC;
class CWnd;

namespace vstrnct2 {

class CKivScriptControl {
public:
    // The control window's timer that drives the hover tips.
    static constexpr UINT kHoverTimerId = 2;

    // The script's objects, drawn first of the overlays.
    virtual void DrawObjects(CDC* pDC) = 0;
    virtual void ClearSelection() = 0;
    virtual BOOL GetEnablePick() const = 0;
    // 0 off, 1 point input, 2 rectangle input.
    virtual int GetInputMode() const = 0;
    // Window pixels.
    virtual BOOL OpenObjectLink(LONG x, LONG y) = 0;
    virtual BOOL OpenObjectQuery(LONG x, LONG y) = 0;
    // Milliseconds of arc.
    virtual BOOL OpenQueryURL(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) = 0;
    // The hover tips live from the control window's creation to its
    // destruction; every mouse move over the window is told.
    virtual void StartHover(CWnd* pWnd) = 0;
    virtual void StopHover() = 0;
    virtual void OnMouseMove() = 0;
    virtual void OnHoverTimer() = 0;
    // An icon whose file was on the way has come: the script's points that
    // wait for it take it and are drawn again.
    virtual void IconArrived(DWORD iconId) = 0;
    // The engine is going: the script is closed and the engine forgotten.
    virtual void EngineDestroyed() = 0;

protected:
    ~CKivScriptControl() = default;
};

} // namespace vstrnct2
