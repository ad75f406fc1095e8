#pragma once
// A font a device context writes and measures text with, made from the
// logical font the system asks for. The face names the system uses are
// those of the old platform's Japanese fonts; one substitution table turns
// each into an installed family (IPA Gothic), so that text looks and
// measures the same on every machine with that font.
//
// Text is drawn without smoothing, as the old platform's bitmap-hinted
// fonts were: every pixel of a glyph is the text colour or untouched, which
// keeps drawings over the map crisp and lets tests read text pixels.
// One thread at a time per object.

#include "gdiobject.h"

#include <QFont>
#include <QString>

class CFont : public CGdiObject {
public:
    CFont() = default;

    BOOL CreateFontIndirect(const LOGFONT* logFont);
    BOOL DeleteObject() override;

    bool IsCreated() const { return m_bCreated; }
    // Copies the logical font it was made from; 0 when it was never made,
    // else the size of the record.
    int GetLogFont(LOGFONT* logFont) const;

    const QFont& GetQFont() const { return m_font; }

private:
    bool m_bCreated = false;
    LOGFONT m_logFont{};
    QFont m_font;
};

namespace platform::gdi {

// The installed family drawn for a face name (CP932, compared without
// regard to case): the old platform's Gothic faces become the IPA Gothic
// families, and any other name, the empty one included, the fixed-pitch
// IPA Gothic.
QString SubstituteFaceName(const char* faceName);

// The logical font a device context starts with: the system font, 16
// pixels a character cell, normal weight.
const LOGFONT& SystemLogFont();

} // namespace platform::gdi
