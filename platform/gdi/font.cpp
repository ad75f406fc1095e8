#include "font.h"

#include "platform/core/cstring.h"
#include "platform/text/cp932.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* kFixedGothic = "IPAGothic";
constexpr const char* kProportionalGothic = "IPAPGothic";

// The character-cell height of a font asked for with height 0.
constexpr int kDefaultCellHeight = 16;

struct Substitution {
    const char* face;  // UTF-8
    const char* family;
};

const Substitution kSubstitutions[] = {
    {"ＭＳ ゴシック", kFixedGothic},
    {"ＭＳ Ｐゴシック", kProportionalGothic},
};

QFont ToQFont(const LOGFONT& logFont)
{
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, logFont.lfFaceName, LF_FACESIZE);
    QFont font(platform::gdi::SubstituteFaceName(face));
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setWeight(QFont::Weight(std::clamp<LONG>(logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight,
                                                  100, 900)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    // Heights beyond any screen are held, so that no value asks Qt for a
    // font it cannot make.
    const int height = static_cast<int>(std::clamp<LONGLONG>(logFont.lfHeight, -4096, 4096));
    if (height < 0) {
        font.setPixelSize(-height);
    } else {
        // A cell height: the character size that gives a cell that high.
        const int cell = height == 0 ? kDefaultCellHeight : height;
        font.setPixelSize(cell);
        const int measured = QFontMetrics(font).height();
        if (measured > 0)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(cell) * cell / measured))));
    }
    // A width asks for characters that wide on average: the face is
    // stretched by the width against its own average at that height.
    if (logFont.lfWidth > 0) {
        const int average = QFontMetrics(font).averageCharWidth();
        if (average > 0)
            font.setStretch(static_cast<int>(
                std::clamp<LONGLONG>(std::llround(100.0 * std::min<LONG>(logFont.lfWidth, 4096) / average), 1, 4000)));
    }
    return font;
}

} // namespace

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont)
{
    if (m_bCreated || !logFont)
        return FALSE;
    m_bCreated = true;
    m_logFont = *logFont;
    m_font = ToQFont(m_logFont);
    return TRUE;
}

BOOL CFont::DeleteObject()
{
    const bool created = m_bCreated;
    m_bCreated = false;
    return created ? TRUE : FALSE;
}

int CFont::GetLogFont(LOGFONT* logFont) const
{
    if (!m_bCreated || !logFont)
        return 0;
    *logFont = m_logFont;
    return static_cast<int>(sizeof(LOGFONT));
}

namespace platform::gdi {

QString SubstituteFaceName(const char* faceName)
{
    const CString face(faceName);
    for (const Substitution& substitution : kSubstitutions)
        if (face.CompareNoCase(platform::text::Cp932Literal(substitution.face).c_str()) == 0)
            return QString::fromLatin1(substitution.family);
    return QString::fromLatin1(kFixedGothic);
}

const LOGFONT& SystemLogFont()
{
    static const LOGFONT system = [] {
        LOGFONT logFont{};
        logFont.lfHeight = kDefaultCellHeight;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(logFont.lfFaceName, "System");
        return logFont;
    }();
    return system;
}

} // namespace platform::gdi
