#include "jis0208.h"

namespace platform::text {

unsigned JisToShiftJis(unsigned jis)
{
    const unsigned first = (jis >> 8) & 0xFF, second = jis & 0xFF;
    if (jis > 0xFFFF || first < 0x21 || first > 0x7E || second < 0x21 || second > 0x7E)
        return 0;
    const unsigned lead = ((first + 1) >> 1) + (first <= 0x5E ? 0x70 : 0xB0);
    unsigned trail;
    if (first & 1)
        trail = second + (second >= 0x60 ? 0x20 : 0x1F);
    else
        trail = second + 0x7E;
    return (lead << 8) | trail;
}

std::size_t JisFieldToCp932(const unsigned char* field, std::size_t length, char* out)
{
    std::size_t written = 0;
    for (std::size_t i = 0; i + 1 < length && field[i] != 0; i += 2) {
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
