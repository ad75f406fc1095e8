#pragma once
// CPrintPreviewWnd: the miniature of the printed page beside the print
// settings sheet: the paper, its margins, the map area, and small bars
// where the title and the scale bar will print. Made by the sheet, a child
// of it; user-interface thread only.

#include "platform/core/rect.h"
#include "platform/win/wnd.h"

// The values the miniature draws, in millimetres.
struct CPrintPreviewValues {
    int nOrientation = 0;
    int nPaperWidth = 0;
    int nPaperHeight = 0;
    int nMapWidth = 0;
    int nMapHeight = 0;
    CRect margins;
    BOOL bTitle = FALSE;
    BOOL bScaleBar = FALSE;

    bool operator==(const CPrintPreviewValues&) const = default;
};

class CPrintPreviewWnd : public CWnd {
public:
    // Repaints when the values differ from those shown.
    void SetValues(const CPrintPreviewValues& values);

protected:
    void OnPaint() override;

private:
    CPrintPreviewValues m_values;
    bool m_bValid = false;
};
