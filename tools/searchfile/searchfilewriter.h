#pragma once
// Writes the version-2 address search files of the second-edition control
// from their layout: a compound file whose storage "Data" holds the list
// streams "kindcho.lst", "fknname.lst" and "ctyname.lst" (lines "code
// name" ending in a carriage return and line feed, the byte 26 after the
// last), and whose root holds one town stream per city, named by the first
// kind code, the city code and ".dat": a 4-byte header word, then each
// town's record as a 4-byte little-endian length and the record's text
// "name reading latitude longitude" scrambled with the town-record key.
// Texts are CP932. For the sample atlas's build and for test fixtures; it
// shares nothing with the control's reader. Pure functions.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace searchfile {

// The scrambled bytes that the control's unscrambling gives back as plain.
std::string ScrambleRecord(std::string plain);
// The same with another key: the XOR chain of the older product's places.
std::string ScrambleRecord(std::string plain, std::string_view key);

// "degrees/minutes/milliseconds" of a non-negative angle.
std::string DmsText(double degrees);

// The plain text of a town's record.
std::string TownRecord(const std::string& name, const std::string& reading, double latitude, double longitude);

// A town stream of the records (plain, scrambled here) after the header word.
std::vector<std::uint8_t> TownStream(const std::vector<std::string>& records, std::uint32_t header = 0);

// The lines with carriage return and line feed each, then the byte 26.
std::string ListText(const std::vector<std::string>& lines);

struct SearchFileContents {
    std::string kinds, prefectures, cities;  // the list streams' texts
    // Stream name and bytes of each town stream.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> towns;
};

std::vector<std::uint8_t> SearchFileBytes(const SearchFileContents& contents);

} // namespace searchfile
