#pragma once
// A small decoder of block image tiles written here from the format's
// description, so that the generator's encoders are never checked against
// their own idea of the format.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <vector>

// Method 3; none when the data is damaged (a code cut short, a copy from
// before the start).
inline std::optional<std::vector<std::uint8_t>> DecodeMethod3(const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> out;
    size_t at = 0;
    while (at < data.size()) {
        const unsigned control = data[at++];
        if (control < 8) {
            if (at + control + 1 > data.size())
                return std::nullopt;
            out.insert(out.end(), data.begin() + at, data.begin() + at + control + 1);
            at += control + 1;
            continue;
        }
        if (at >= data.size())
            return std::nullopt;
        const size_t length = (control >> 3) + 2;
        const size_t distance = (((control & 7u) << 8) | data[at++]) + 1;
        if (distance > out.size())
            return std::nullopt;
        for (size_t i = 0; i < length; ++i)
            out.push_back(out[out.size() - distance]);
    }
    return out;
}

inline std::optional<std::vector<std::uint8_t>> DecodeMethod4(const std::vector<std::uint8_t>& data, size_t size)
{
    std::vector<std::uint8_t> out(size + 1);
    uLongf length = out.size();
    if (uncompress(out.data(), &length, data.data(), data.size()) != Z_OK)
        return std::nullopt;
    out.resize(length);
    return out;
}
