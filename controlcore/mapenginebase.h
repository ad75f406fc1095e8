#pragma once
// The open area both map controls' engines keep: its upper-case code, the
// book the control's module opened for it, the current layer and page of
// that book, the block of each layer the control shows (the book is shared
// with the module's other controls), and what follows from them alone (the
// projection of the current block, the conversions between milliseconds of arc and its plane
// metres, the direction between two positions).
// Each edition derives its engine from this one and answers the few module
// calls below with its own module's book shelf. User-interface thread only.

#include "areaeditions.h"
#include "shownblocks.h"

#include "platform/com/dispatchdriver.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/core/rect.h"
#include "platform/core/wintypes.h"

#include <functional>

class CKivBook;
class CKivLayer;
class CKivLayerBlock;
class CKivMenuObject;
class CMenu;
class CKivPage;
class CKivProjection;
class IDispatch;
struct VARIANT;

namespace controlcore {

class CMapScrollerBase;

class CMapEngineBase : public CObject {
public:
    ~CMapEngineBase() override;
    CMapEngineBase(const CMapEngineBase&) = delete;
    CMapEngineBase& operator=(const CMapEngineBase&) = delete;

    // An empty code is valid; another is upper-cased in place and must be
    // one the module's shelf files.
    BOOL IsValidAreaCode(CString& code) const;
    // Opens the book of the (upper-cased) code in place of the open area.
    // FALSE for the code already open; TRUE when an area was closed or a
    // book opened, so that a code that cannot be opened still closes the
    // area before it. The caller runs the edition's area set-up next.
    BOOL SetArea(const CString& code);
    // Releases the open area's book; FALSE without an area. The current
    // layer and page belong to that book and go with it.
    BOOL CloseArea();
    // After every change of area: the edition's set-up of the area's view.
    virtual void InitAreaView() = 0;
    CKivBook* GetBook() const { return m_pBook; }
    const CString& GetAreaCode() const { return m_strAreaCode; }
    // The edition's name of an area code (any case); empty for others.
    static CString AreaCodeToName(const CString& code) { return controlcore::AreaCodeToName(code); }

    // Counts the openings and closings of areas. A host's handler of an
    // event may close or change the area, which frees the book whose layers
    // and pages the code that fired still holds: such code notes the count
    // before it fires and gives up when the count has moved.
    unsigned GetAreaSerial() const { return m_nAreaSerial; }

    CKivLayer* GetCurrentLayer() const { return m_pCurrentLayer; }
    CKivPage* GetCurrentPage() const { return m_pCurrentPage; }
    // The block of each layer this control shows, and of the current layer
    // (null without one): what it paints, scrolls over and hit-tests.
    const CShownBlocks& GetShownBlocks() const { return m_shownBlocks; }
    CShownBlocks& GetShownBlocks() { return m_shownBlocks; }
    CKivLayerBlock* ShownBlock(const CKivLayer& layer) const { return m_shownBlocks.Of(layer); }
    CKivLayerBlock* GetCurrentBlock() const;
    // The projection of the current layer's shown block; null without.
    const CKivProjection* GetProjection() const;

    // Between milliseconds of arc and plane metres of the current block;
    // FALSE without a book, a projection or a place for the answer.
    BOOL LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) const;
    BOOL MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) const;
    // Degrees clockwise from north at the first position, on the sphere of
    // radius 6,370,300 m; 0.0 without a book and where it cannot be told.
    double GetAngle(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const;

    // The edition's moves between layers: the layer of the scale, the map
    // kept where it is; the layer of the smallest (Zoom) or largest (Wide)
    // scale that holds the window's centre. FALSE when nothing changed.
    // The scroller of the map window; null before the window has one.
    virtual CMapScrollerBase* GetScrollerBase() const = 0;
    // Whether dragging the scroll box moves the map at once.
    void SetMouseScroll(BOOL on);

    virtual BOOL SetLayerScale(double scale) = 0;
    virtual BOOL Zoom() = 0;
    virtual BOOL Wide() = 0;

    // The methods both controls hand to their engine as the host gave them;
    // each edition answers by its own rules. Positions are milliseconds of
    // arc, window points client pixels; 0 or FALSE without a map.
    virtual BOOL MoveTo(LONG latitude, LONG longitude, LONG layerMode, LONG layerScale) = 0;
    virtual BOOL DeleteText(LONG textId) = 0;
    virtual LONG AddPolyline(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                             const VARIANT& keepStyle) = 0;
    virtual LONG AddPolygon(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                            const VARIANT& keepStyle) = 0;
    virtual BOOL GetLogPoint(LONG latitude, LONG longitude, LONG* x, LONG* y) const = 0;
    virtual BOOL GetLatLongPoint(LONG x, LONG y, LONG* latitude, LONG* longitude) const = 0;
    virtual LONG GetLogPointArray(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points, VARIANT* xs,
                                  VARIANT* ys) const = 0;
    virtual LONG GetLatLongPointArray(const VARIANT& xs, const VARIANT& ys, SHORT points, VARIANT* latitudes,
                                      VARIANT* longitudes) const = 0;
    virtual double GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const = 0;

    // The collections both editions' engines own, each with a reference
    // added for the caller; null when there is none (the area and user-area
    // collections need the module's book shelf).
    IDispatch* GetAreaCollect() const { return HandOut(m_areaCollect); }
    IDispatch* GetUserAreaCollect() const { return HandOut(m_userAreaCollect); }
    IDispatch* GetLayerCollect() const { return HandOut(m_layerCollect); }
    IDispatch* GetPaletteCollect() const { return HandOut(m_paletteCollect); }

    // The current palette's place in the shelf's palette list; -1 without
    // one. Setting makes the palette of the place current and repaints the
    // window; FALSE for a place that holds no palette or the current one.
    virtual SHORT GetPaletteID() const = 0;
    virtual BOOL SetPaletteID(SHORT id) = 0;
    // Window pixels for one sheet pixel; FALSE for a magnification the
    // edition refuses.
    virtual double GetBitmapMagnify() const = 0;
    virtual BOOL SetBitmapMagnify(double magnification, BOOL redraw) = 0;

    // The style of new figures (those without one of their own), in the
    // edition's style record.
    virtual LONG GetLineColor() const = 0;
    virtual void SetLineColor(LONG color) = 0;
    virtual SHORT GetLineWidth() const = 0;
    virtual void SetLineWidth(SHORT width) = 0;
    virtual LONG GetFillColor() const = 0;
    virtual void SetFillColor(LONG color) = 0;
    virtual SHORT GetFillStyle() const = 0;
    virtual void SetFillStyle(SHORT style) = 0;
    virtual LONG GetHatchColor() const = 0;
    virtual void SetHatchColor(LONG color) = 0;

    // The context menu's object; null when none was made.
    virtual CKivMenuObject* GetContextMenuObject() const = 0;
    // Where the context menu was opened, in client pixels (set by the
    // control).
    void SetContextMenuPoint(const POINT& point) { m_ptContextMenu = point; }
    const POINT& GetContextMenuPoint() const { return m_ptContextMenu; }
    // The layer items of the context menu (commands firstId on), by the
    // edition's rules: before the menu shows, prepared for the point where
    // it opened; chosen, the layer of the item made current at the point.
    // FALSE when the item's layer was not taken.
    virtual void OnInitMenuPopup(CMenu* menu, UINT firstId, const POINT* point) = 0;
    virtual BOOL OnMenuCommand(int index, const POINT* point) = 0;

protected:
    // The states of the layer items (commands firstId on) before the menu
    // shows: an item is enabled where holds (shown blocks, layer) answers
    // true, which shows the block that holds the menu's point of each layer
    // it finds; the current layer keeps its block and has its item checked.
    void UpdateLayerItems(CMenu& popup, UINT firstId,
                          const std::function<bool(CShownBlocks&, const CKivLayer&)>& holds);

    // The edition's degrees to the radian, which the two editions stored
    // rounded a little differently.
    explicit CMapEngineBase(double degreesPerRadian) : m_dDegreesPerRadian(degreesPerRadian) {}

    // The module's calls: whether its shelf files the (upper-case) code,
    // and the counted opening (null, nothing counted, when the book cannot
    // be opened) and release of an area's book.
    virtual bool IsAreaFiled(const CString& code) const = 0;
    virtual CKivBook* OpenAreaBook(const CString& code) = 0;
    virtual void ReleaseAreaBook(const CString& code) = 0;

    // The IDispatch of an automation object the engine owns, with a
    // reference added for the caller; null when there is none.
    static IDispatch* HandOut(const COleDispatchDriver& object);

    // Each edition makes them when its module has what they show, and
    // releases them at its own point of its destruction.
    void ReleaseCollections();
    COleDispatchDriver m_areaCollect;
    COleDispatchDriver m_userAreaCollect;
    COleDispatchDriver m_layerCollect;
    COleDispatchDriver m_paletteCollect;

    CString m_strAreaCode;
    CKivBook* m_pBook = nullptr;  // the module's, released through it
    CKivLayer* m_pCurrentLayer = nullptr;
    CKivPage* m_pCurrentPage = nullptr;
    CShownBlocks m_shownBlocks;  // of m_pBook's layers

private:
    const double m_dDegreesPerRadian;
    unsigned m_nAreaSerial = 0;
    POINT m_ptContextMenu{0, 0};
};

} // namespace controlcore
