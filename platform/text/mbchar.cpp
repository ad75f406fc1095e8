#include "mbchar.h"

namespace platform::text {
namespace {

template <typename Map>
void MapSingleBytes(std::string& text, Map map)
{
    for (size_t i = 0; i < text.size(); i += CharBytesAt(text, i))
        text[i] = map(text[i]);
}

} // namespace

void MbsMakeUpper(std::string& text)
{
    MapSingleBytes(text, [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
}

void MbsMakeLower(std::string& text)
{
    MapSingleBytes(text, [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
}

} // namespace platform::text
