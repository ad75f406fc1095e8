/*
 * Converts fixed JIS fields pair by pair; the string overload sizes its buffer for the worst case,
 * lets the pointer overload fill it, then trims.
 */
#include "jis0208.h"

namespace platform::text {

std::size_t JisFieldToCp932(const unsigned char* field, std::size_t length, char* out)
{
    std::size_t written = 0;
    for (std::size_t i = 0; i + 1 < length && field[i] != 0; i += 2) {
        // For example 0x2422 has an even first byte: lead 0x12 + 0x70 = 0x82, trail 0x22 + 0x7E =
        // 0xA0, giving 0x82A0.
        const unsigned code = JisToShiftJis((unsigned{field[i]} << 8) | field[i + 1]);
        if (code == 0)
            break;
        out[written++] = static_cast<char>(code >> 8);
        out[written++] = static_cast<char>(code & 0xFF);
    }
    return written;
}

std::string JisFieldToCp932(const unsigned char* field, std::size_t length)
{
    std::string text(length, '\0');
    text.resize(JisFieldToCp932(field, length, text.data()));
    return text;
}

} // namespace platform::text
