#pragma once
// The layers the interchange marks put their figures in, and the view's
// way to draw and pick them: a stand-in with the overlay container's
// shape (a layer per owner, an order value, batch-free additions, a
// display mode, the owner's hit and menu operations) until the
// application's overlay container carries text figures. Layers draw from
// the highest order value down, so that lower values lie on top.
// The document owns it; user-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/rect.h"
#include "platform/core/wintypes.h"

#include <functional>
#include <list>
#include <memory>
#include <vector>

class CDC;
class CMenu;

// A framed text figure at a position in degrees.
struct CTollMarkFigure {
    CString label;  // CP932
    double latitude = 0, longitude = 0;
    int kind = 0;
    COLORREF color = 0;  // text and frame
    int textSize = 16;   // pixels
};

// The layer owner's event sink: a click, and a right click's popup (none
// for no menu).
class CTollMarkOwner {
public:
    virtual ~CTollMarkOwner() = default;
    virtual bool OnFigureHit(const CTollMarkFigure& figure) = 0;
    virtual CMenu* GetFigureMenu(const CTollMarkFigure& figure) = 0;
};

struct CTollMarkLayer {
    CTollMarkOwner* owner = nullptr;
    int order = 0;
    int displayMode = 0;  // 1: icons, 0: text
    std::vector<CTollMarkFigure> figures;
};

class CTollMarkLayers {
public:
    // A window point of a position in degrees; false when it has none.
    using Projection = std::function<bool(double latitude, double longitude, POINT& point)>;

    CTollMarkLayer* CreateLayer(CTollMarkOwner* owner);
    void RemoveLayer(CTollMarkLayer* layer);
    bool IsEmpty() const { return m_layers.empty(); }

    void Draw(CDC& dc, const Projection& project) const;
    // The topmost figure under the point, with its layer; null for none.
    const CTollMarkFigure* FigureAt(POINT point, const Projection& project, CTollMarkLayer** layer = nullptr) const;

private:
    std::vector<const CTollMarkLayer*> InDrawingOrder() const;

    std::list<std::unique_ptr<CTollMarkLayer>> m_layers;
};
