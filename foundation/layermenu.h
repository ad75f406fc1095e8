#pragma once
// The layer items of a map control's context menu (both controls): one
// item per layer of the open book, from its last layer to its first, with
// the commands firstId + i and the texts "&<i + 1> <layer name>"; a
// placeholder "dummy" of command firstId while no book is open. Before
// the menu shows the items are greyed where their layer has no map at the
// clicked point and the current layer's is checked.
// A control routes only kKivLayerCommands commands to its engine, so the
// items of layers past that many are always grey: they would do nothing.
// User-interface thread only.

#include "platform/core/wintypes.h"

#include <functional>

class CKivBook;
class CKivLayer;
class CMenu;

// Rebuilds the items at the first item of the popup whose command is
// firstId; a popup without one (or null) gets none.
void RefreshLayerMenu(CMenu* popup, UINT firstId, const CKivBook* book);

// Deletes the run of items at the position whose commands are firstId,
// firstId + 1, ... and puts the layer items (or the placeholder) there;
// the number of layer items.
int BuildLayerMenu(CMenu& popup, UINT position, UINT firstId, const CKivBook* book);

// Enables the item of each layer that holds (as holds answers) the point, greys
// the others, checks the current layer's and unchecks the others.
void UpdateLayerMenu(CMenu& popup, UINT firstId, const CKivBook& book, const CKivLayer* current,
                     const std::function<bool(const CKivLayer&)>& holds);

// The layer of the item at the index (from the book's last layer); null
// for an index outside the layers.
CKivLayer* LayerOfMenuIndex(const CKivBook& book, int index);
