/*
 * Keeps the mark layers and turns their figures into window boxes, both to paint them and to find
 * the one under a point. Drawing and picking share one box calculation and one layer order, which
 * picking walks backwards, so that the figure found is the one painted last there. Positions stay
 * in degrees and go through the caller's projection at each call; a figure it rejects is neither
 * drawn nor found.
 */
#include "tollmarklayers.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdiobject.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kIconSize = 8;  // the square that stands for an interchange icon
constexpr int kMargin = 2;    // between the text and its frame

// The figure's box in window coordinates, the text centred on its point; a
// byte of CP932 text is half the text size wide, as in a fixed-pitch font.
CRect FigureBox(const CTollMarkFigure& figure, const CTollMarkLayer& layer, POINT point)
{
    if (layer.displayMode == 1)
        return CRect(point.x - kIconSize / 2, point.y - kIconSize / 2, point.x + kIconSize / 2,
                     point.y + kIconSize / 2);
    // Eight bytes at size 16 are 64 pixels wide, so the box reaches 34 to either side of the point
    // and 10 up and down, margins included. Subtracting the half from the whole keeps the odd
    // pixel of an odd width.
    const int width = figure.label.GetLength() * figure.textSize / 2;
    return CRect(point.x - width / 2 - kMargin, point.y - figure.textSize / 2 - kMargin,
                 point.x + width - width / 2 + kMargin, point.y + figure.textSize - figure.textSize / 2 + kMargin);
}

void SelectFont(CDC& dc, CFont& font, int size)
{
    LOGFONT logFont{};
    // A negative height asks for the character height, without the internal leading of the cell.
    logFont.lfHeight = -size;
    logFont.lfCharSet = SHIFTJIS_CHARSET;
    std::strncpy(logFont.lfFaceName, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e", LF_FACESIZE - 1);
    font.CreateFontIndirect(&logFont);
    dc.SelectObject(&font);
}

} // namespace

CTollMarkLayer* CTollMarkLayers::CreateLayer(CTollMarkOwner* owner)
{
    auto layer = std::make_unique<CTollMarkLayer>();
    layer->owner = owner;
    m_layers.push_back(std::move(layer));
    // Each layer is allocated on its own, so this pointer stays valid while other layers come and
    // go, until RemoveLayer destroys the layer.
    return m_layers.back().get();
}

void CTollMarkLayers::RemoveLayer(CTollMarkLayer* layer)
{
    m_layers.remove_if([layer](const auto& held) { return held.get() == layer; });
}

std::vector<const CTollMarkLayer*> CTollMarkLayers::InDrawingOrder() const
{
    std::vector<const CTollMarkLayer*> layers;
    for (const auto& layer : m_layers)
        layers.push_back(layer.get());
    // The stable sort keeps layers of equal order as they were created, the later one on top.
    std::stable_sort(layers.begin(), layers.end(), [](auto a, auto b) { return a->order > b->order; });
    return layers;
}

void CTollMarkLayers::Draw(CDC& dc, const Projection& project) const
{
    dc.SetBkMode(TRANSPARENT);
    for (const CTollMarkLayer* layer : InDrawingOrder()) {
        for (const CTollMarkFigure& figure : layer->figures) {
            POINT point{};
            if (!project(figure.latitude, figure.longitude, point))
                continue;
            CFont font;
            SelectFont(dc, font, figure.textSize);
            CPen pen(PS_SOLID, 1, figure.color);
            CBrush fill(layer->displayMode == 1 ? figure.color : RGB(255, 255, 255));
            dc.SelectObject(&pen);
            dc.SelectObject(&fill);
            const CRect box = FigureBox(figure, *layer, point);
            dc.Rectangle(&box);
            if (layer->displayMode != 1) {
                dc.SetTextColor(figure.color);
                dc.TextOut(box.left + kMargin, box.top + kMargin, figure.label);
            }
            // Stock objects replace the font, pen and brush before these go out of scope at the
            // end of the pass, as a GDI object must not be deleted while it is selected.
            dc.SelectStockObject(SYSTEM_FONT);
            dc.SelectStockObject(BLACK_PEN);
            dc.SelectStockObject(WHITE_BRUSH);
        }
    }
}

const CTollMarkFigure* CTollMarkLayers::FigureAt(POINT point, const Projection& project, CTollMarkLayer** found) const
{
    const std::vector<const CTollMarkLayer*> layers = InDrawingOrder();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (auto figure = (*layer)->figures.rbegin(); figure != (*layer)->figures.rend(); ++figure) {
            POINT at{};
            if (project(figure->latitude, figure->longitude, at) &&
                FigureBox(*figure, **layer, at).PtInRect(point)) {
                if (found)
                    *found = const_cast<CTollMarkLayer*>(*layer);
                return &*figure;
            }
        }
    }
    return nullptr;
}
