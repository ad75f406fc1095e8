/*
 * Finds prefecture, city and town names inside a free-form address by searching for each
 * normalised name in equally normalised text. A caller starts from WorkingText, lets
 * FindPrefecture cut the text, gathers city candidates for ChooseCity, and passes the text to
 * MatchTowns. No state is kept between calls, so the text and the lists carry everything.
 * Positions and lengths count bytes, not characters.
 */
#include "addressmatch.h"

#include "foundation/addresstext.h"

#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

namespace vstrnct2 {

namespace {

using platform::text::Cp932Literal;
using platform::text::MbsFind;

std::string Normalized(const CString& name)
{
    CString out;
    NormalizeAddress(out, name);
    return out.str();
}

std::string WithoutTownMark(const std::string& text)
{
    CString out;
    StripTownMark(out, text.c_str());
    return out.str();
}

// The bytes of text without its last character.
size_t WithoutLastChar(const std::string& text, size_t length)
{
    // Walks from the front because a CP932 trail byte can't be told from a single-byte character
    // when read backwards. With three two-byte characters, i takes 0, 2 and 4, and 4 is returned.
    size_t last = 0;
    for (size_t i = 0; i < length; i += platform::text::CharBytesAt(text, i))
        last = i;
    return last;
}

// The longest start of the town's name, dropping up to three characters,
// that stands in text; 0 for none.
size_t LongestStart(const std::string& text, const std::string& name)
{
    size_t length = name.size();
    // Tries the whole name first, so the first hit is the longest. A name of four two-byte
    // characters is tried at 8, 6, 4 and 2 bytes.
    for (int dropped = 0; dropped < 4 && length >= 2; ++dropped) {
        if (MbsFind(text, std::string_view(name).substr(0, length)) != std::string::npos)
            return length;
        length = WithoutLastChar(name, length);
    }
    return 0;
}

} // namespace

std::string WorkingText(const char* address)
{
    return Normalized(address) + Cp932Literal("－");
}

std::optional<size_t> FindName(const std::string& text, const CString& name, size_t& normalizedLength)
{
    const std::string normalized = Normalized(name);
    // A name that normalises to nothing is no match; normalizedLength is written only on success.
    if (normalized.empty())
        return std::nullopt;
    const size_t at = MbsFind(text, normalized);
    if (at == std::string::npos)
        return std::nullopt;
    normalizedLength = normalized.size();
    return at;
}

std::optional<size_t> FindPrefecture(std::string& text, const std::vector<CString>& names)
{
    for (size_t i = 0; i < names.size(); ++i) {
        size_t length = 0;
        if (const std::optional<size_t> at = FindName(text, names[i], length)) {
            // Cuts whatever stood before the name as well: a name of 6 bytes found at 4 removes
            // 10. Without a match the text stays whole.
            text.erase(0, *at + length);
            return i;
        }
    }
    return std::nullopt;
}

CityChoice ChooseCity(const std::vector<CCityCandidate>& candidates, bool prefectureFound, CCityCandidate& chosen)
{
    if (candidates.empty())
        return CityChoice::none;
    chosen = candidates.front();
    for (size_t i = 1; i < candidates.size(); ++i) {
        // The strict comparison keeps the earlier candidate on a tie: with a prefecture found,
        // positions 6, 2, 2 choose the second.
        if (candidates[i].position < chosen.position)
            chosen = candidates[i];
        else if (candidates[i].position == chosen.position && !prefectureFound)
            return CityChoice::ambiguous;
    }
    return CityChoice::chosen;
}

std::vector<size_t> MatchTowns(const std::string& text, const std::vector<CString>& towns, const CString& city,
                               bool& whole)
{
    std::optional<size_t> best;
    size_t bestLength = 0, bestPosition = 0;
    for (size_t i = 0; i < towns.size(); ++i) {
        size_t length = 0;
        const std::optional<size_t> at = FindName(text, towns[i], length);
        // Length counts before position, so an 8-byte name beats a 4-byte one standing nearer the
        // start. A full tie keeps the earlier town.
        if (at && (!best || length > bestLength || (length == bestLength && *at < bestPosition))) {
            best = i;
            bestLength = length;
            bestPosition = *at;
        }
    }
    whole = best.has_value();
    if (best)
        return {*best};

    // The mark is stripped from both sides, so an address and a list that differ only in it still
    // meet.
    const std::string stripped = WithoutTownMark(text);
    std::vector<size_t> starts(towns.size(), 0);
    size_t longest = 0;
    for (size_t i = 0; i < towns.size(); ++i) {
        starts[i] = LongestStart(stripped, WithoutTownMark(Normalized(towns[i])));
        longest = std::max(longest, starts[i]);
    }
    std::vector<size_t> matched;
    // Without the test of longest, towns that matched nothing would all equal 0 and be returned.
    for (size_t i = 0; longest > 0 && i < towns.size(); ++i)
        if (starts[i] == longest)
            matched.push_back(i);
    if (!matched.empty())
        return matched;
    for (size_t i = 0; i < towns.size(); ++i)
        if (IsWholeMunicipality(towns[i], city, towns.size())) {
            // Set back to true, since the failed first pass left it false.
            whole = true;
            return {i};
        }
    return {};
}

CString TownTitle(const CString& place, const CString& city, const CString& town, size_t townCount)
{
    // Needs the same town count as MatchTowns was given, or the two may disagree on whether the
    // town stands for the city.
    return IsWholeMunicipality(town, city, townCount) ? place : place + town;
}

} // namespace vstrnct2
