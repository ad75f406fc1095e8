#pragma once
// The red circle (width 2) that shows a search's range on the map, in a
// layer of its own (order 10) of the application's overlay container.
// Whoever makes the layer removes it. User-interface thread only.

#include "app/overlays/overlayinterfaces.h"

// The new layer, shown or not; its circle in *ppCircle when asked.
IOverlayLayer* CreateRangeFigure(IOverlayContainer* pContainer, const CLatLong& centre, double radius, bool bShow,
                                 IOverlayCircle** ppCircle = nullptr);
