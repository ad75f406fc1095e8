#pragma once
// The view and the map control repaint whole at the main window's word
// (message 0x420, which the main frame hands to the active view): what a
// figure edit or a GPS fix changed shows at once. User-interface thread.

// Posts the message that has the main window repaint the view and the map.
void RepaintMapView();
