#pragma once
// The style the control draws its figures with when they have none of
// their own; the control's five style properties read and write the fields.
// Owned by the engine; user-interface thread only.

#include "platform/core/wintypes.h"

namespace vstrnct2 {

class CDrawStyle {
public:
    LONG m_nLineColor = 0;
    SHORT m_nLineWidth = 1;
    LONG m_nFillColor = 0xFFFFFF;
    SHORT m_nFillStyle = 0;  // FillStyleConstants
    LONG m_nHatchColor = 0;
};

} // namespace vstrnct2
