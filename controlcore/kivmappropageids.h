#pragma once
// The identifiers of the controls on the map controls' "General" and "Shape"
// property pages: each control is found by its identifier (its objectName),
// by the pages themselves and by a host that drives them. Both controls
// number alike; the visibility switches differ by control.

// The "General" page.
enum : int {
    IDC_SCROLLBAR = 201,
    IDC_MOUSESCROLL = 202,
    IDC_APPEARANCE = 204,
    IDC_BORDERSTYLE = 205,
    IDC_ENABLED = 206,
    IDC_AREACODE = 211,
    IDC_LAYERSCALE = 212,
    IDC_DETAILEDAREA = 216, // the second edition's only
};

// The "Shape" page.
enum : int {
    IDC_VISIBLETEXT = 203,
    IDC_VISIBLEFIGURE = 207,   // the second edition's
    IDC_VISIBLEPOLYLINE = 208, // the 98 edition's two
    IDC_VISIBLEPOLYGON = 209,
    IDC_LINEWIDTH = 213,
    IDC_FILLSTYLE = 215,
};
