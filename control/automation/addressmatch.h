#pragma once
// The steps of the address search that the search file and the search
// database share, over normalised text (NormalizeAddress): the prefecture
// and the city found in the working text, which is cut after each, and the
// towns matched whole or, failing that, by the longest start of their names.
// Pure functions.

#include "foundation/dblgeom.h"

#include "platform/core/cstring.h"

#include <optional>
#include <string>
#include <vector>

namespace vstrnct2 {

// The address normalised, with "－" after it so that a trailing block
// number meets the "－" that "丁目" becomes.
std::string WorkingText(const char* address);

// The first name, in list order, whose normalised form stands in text: its
// index, the text cut to what follows it.
std::optional<size_t> FindPrefecture(std::string& text, const std::vector<CString>& names);

// A city whose normalised name stands in the working text.
struct CCityCandidate {
    size_t index = 0;  // in the city list
    size_t position = 0;
    size_t length = 0;
};

// The city nearest the start of the text, the first in list order among
// equals; without a prefecture two candidates at the place chosen make the
// choice ambiguous.
enum class CityChoice { none, chosen, ambiguous };
CityChoice ChooseCity(const std::vector<CCityCandidate>& candidates, bool prefectureFound, CCityCandidate& chosen);

// Where the normalised name stands in text; nowhere for an empty name.
std::optional<size_t> FindName(const std::string& text, const CString& name, size_t& normalizedLength);

// The towns (names as listed) that match: the one that matches whole with
// the longest normalised name (the nearest among equals), or, when none
// does, every town whose name without "町" has the longest start (of its
// whole length or one, two or three characters less, at least one
// character) in the text without "町", or, when none does either, the town
// that stands for the whole of the city. Indexes in list order; whole tells
// which kind of match it was.
std::vector<size_t> MatchTowns(const std::string& text, const std::vector<CString>& towns, const CString& city,
                               bool& whole);

// The title of a town found: the place (prefecture and city) and the town's
// name, which a town standing for the whole city leaves out.
CString TownTitle(const CString& place, const CString& city, const CString& town, size_t townCount);

} // namespace vstrnct2
