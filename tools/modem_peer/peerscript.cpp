/*
 * Turns the script text into steps, and the host's raw bytes into lines to hold against the expect
 * steps. ParseScript checks the whole script before any step is returned, with Unescape and Count
 * reading the arguments. TakeLines is meant to be called again and again on the same buffer: it
 * takes out what is complete and leaves the unended rest for the next call.
 */
#include "peerscript.h"

#include "platform/text/mbchar.h"

#include <charconv>

namespace modempeer {
namespace {

// Gives none for a backslash at the end, for an unknown escape and for \x without two hex digits
// after it. "\x41" becomes the one byte 4 * 16 + 1 = 65.
std::optional<std::string> Unescape(std::string_view text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes.push_back(text[i]);
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case 'r':
            bytes.push_back('\r');
            break;
        case 'n':
            bytes.push_back('\n');
            break;
        case '\\':
            bytes.push_back('\\');
            break;
        case 'x': {
            const int high = i + 1 < text.size() ? platform::text::HexDigitValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? platform::text::HexDigitValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes.push_back(static_cast<char>(high * 16 + low));
            // Here i stands on the x; this moves it to the second digit, and the loop's own step
            // goes past it.
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return bytes;
}

// A number of bytes or milliseconds: digits only.
std::optional<int> Count(std::string_view text)
{
    int value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12ms" is refused because rest
    // is not at the end. It would accept "-5", hence the test of the sign; a number too large for
    // int comes back as an error.
    if (text.empty() || error != std::errc() || rest != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::vector<CStep>> ParseScript(std::string_view script, int& badLine)
{
    std::vector<CStep> steps;
    int number = 0;
    while (!script.empty()) {
        const size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        // The last line may lack its line feed; then everything left is the line, and the script
        // becomes empty, which ends the loop.
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const size_t blank = line.find(' ');
        const std::string_view word = line.substr(0, blank);
        // Only the first blank divides the line, so the argument keeps its further blanks, as in a
        // text to be sent.
        const std::string_view argument = blank == std::string_view::npos ? "" : line.substr(blank + 1);
        // Set before the step is read, so that each failing return below already carries the right
        // number; a good script sets it back to 0 at the end.
        badLine = number;
        if (word == "expect" && !argument.empty()) {
            steps.push_back({CStep::Kind::expect, std::string(argument)});
        } else if (word == "reply") {
            // The text is not unescaped here, unlike that of send: a backslash goes out as it
            // stands.
            steps.push_back({CStep::Kind::write, "\r\n" + std::string(argument) + "\r\n"});
        } else if (word == "send") {
            const std::optional<std::string> bytes = Unescape(argument);
            if (!bytes)
                return std::nullopt;
            steps.push_back({CStep::Kind::write, *bytes});
        } else if (word == "pause") {
            const std::optional<int> milliseconds = Count(argument);
            if (!milliseconds)
                return std::nullopt;
            steps.push_back({CStep::Kind::pause, {}, *milliseconds});
        } else if (word == "pieces") {
            const size_t gap = argument.find(' ');
            const std::optional<int> bytes = Count(argument.substr(0, gap));
            const std::optional<int> milliseconds =
                gap == std::string_view::npos ? std::nullopt : Count(argument.substr(gap + 1));
            if (!bytes || !milliseconds)
                return std::nullopt;
            // The script names the bytes first, but CStep holds milliseconds before bytes.
            steps.push_back({CStep::Kind::pieces, {}, *milliseconds, *bytes});
        } else {
            return std::nullopt;
        }
    }
    badLine = 0;
    return steps;
}

bool LineMatches(std::string_view expected, std::string_view line)
{
    // The star is special only at the end: "ATD*" accepts "ATDT123", and "*" alone accepts every
    // line.
    if (expected.ends_with('*'))
        return line.starts_with(expected.substr(0, expected.size() - 1));
    return line == expected;
}

std::vector<std::string> TakeLines(std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        // Tested only where a line starts, and without waiting for a line end: "+++ATH\r" gives
        // "+++" and "ATH", while "AT+++\r" stays one line. A lone "++" does not match and stays in
        // the buffer until more bytes come.
        if (bytes.compare(start, 3, "+++") == 0) {
            lines.emplace_back("+++");
            start += 3;
            continue;
        }
        const size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos)
            break;
        // Between the CR and the LF of a pair lies an empty stretch, which must not count as a
        // line.
        if (end > start)
            lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    bytes.erase(0, start);
    return lines;
}

} // namespace modempeer
