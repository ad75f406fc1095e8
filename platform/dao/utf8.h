#pragma once
// Reading UTF-8 one code point at a time, for the database layer's name
// folding and pattern matching. A malformed sequence reads as U+FFFD and
// moves on by one byte, so no text can stop or overrun a reader.

#include <string_view>

namespace platform::dao {

inline char32_t DecodeUtf8(std::string_view text, size_t& index)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(index);
    if (lead < 0x80) {
        ++index;
        return lead;
    }
    const int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0 || index + extra >= text.size()) {
        ++index;
        return U'\uFFFD';
    }
    char32_t ch = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(index + k);
        if ((next & 0xC0) != 0x80) {
            ++index;
            return U'\uFFFD';
        }
        ch = (ch << 6) | (next & 0x3F);
    }
    index += extra + 1;
    return ch;
}

} // namespace platform::dao
