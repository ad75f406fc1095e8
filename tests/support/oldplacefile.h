#pragma once
// The older product's place containers, written from their layout: each
// place record a 32-bit little-endian length and the record's text run
// through the product's XOR chain with the record key (each key byte from
// the first, every byte chained to the scrambled byte before it, '@' before
// the first).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline std::string ScrambledPlace(std::string bytes, std::string_view key)
{
    for (const char keyByte : key) {
        char chain = '@';
        for (char& b : bytes)
            chain = b = static_cast<char>(b ^ chain ^ keyByte);
    }
    return bytes;
}

inline void AppendPlaceLength(std::vector<std::uint8_t>& data, std::int32_t length)
{
    for (int i = 0; i < 4; ++i)
        data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> (8 * i)));
}

// A set's "data.txt" stream of the plain records.
inline std::vector<std::uint8_t> PlaceRecords(const std::vector<std::string>& plain, std::string_view key)
{
    std::vector<std::uint8_t> data;
    for (const std::string& record : plain) {
        AppendPlaceLength(data, static_cast<std::int32_t>(record.size()));
        const std::string scrambled = ScrambledPlace(record, key);
        data.insert(data.end(), scrambled.begin(), scrambled.end());
    }
    return data;
}
