/*
 * Puts one circle into a fresh layer and returns the layer; a caller that will move or resize the
 * circle asks for it through ppCircle. The radius is in metres, as the condition dialog passes it.
 */
#include "rangefigure.h"

#include "app/overlays/overlaystyles.h"

IOverlayLayer* CreateRangeFigure(IOverlayContainer* pContainer, const CLatLong& centre, double radius, bool bShow,
                                 IOverlayCircle** ppCircle)
{
    IOverlayLayer* layer = pContainer->CreateLayer(nullptr, false);
    pContainer->SetOrder(layer, 10);
    auto* style = new CLineStyle;
    style->SetLineColor(RGB(255, 0, 0));
    style->SetWidth(2);
    IOverlayCircle* circle = layer->GetFactory()->CreateCircle(false, centre, radius, style);
    layer->Add(circle);
    layer->SetVisible(bShow);
    if (ppCircle)
        *ppCircle = circle;
    return layer;
}
