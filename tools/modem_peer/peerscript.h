#pragma once
// The script of the scripted modem: one step a line, "#" lines and blank
// lines left out.
//   expect <line>   the next line from the host (ended by CR or LF) must be
//                   this one, or begin with what comes before a closing "*";
//                   "+++" counts as a line of its own
//   reply <text>    answers as a modem does: CR LF, the text, CR LF
//   send <text>     writes the text as it is; \r, \n, \\ and \xHH escape
//   pause <ms>      waits, taking in what the host sends meanwhile
//   pieces <n> <ms> from here on writes go out in pieces of n bytes, ms
//                   apart (0: whole), as a line may deliver them
// Pure functions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace modempeer {

struct CStep {
    enum class Kind { expect, write, pause, pieces } kind;
    std::string text;  // the line expected, or the bytes to write
    int milliseconds = 0;
    int bytes = 0;  // the size of the pieces
};

// The steps, or none with the number of the first bad line in badLine.
std::optional<std::vector<CStep>> ParseScript(std::string_view script, int& badLine);

// Whether the host's line is the one an expect step waits for.
bool LineMatches(std::string_view expected, std::string_view line);

// The lines in the bytes the host sent, each ended by CR or LF, blank ones
// left out, "+++" taken apart from what follows it; what remains unended
// stays in bytes.
std::vector<std::string> TakeLines(std::string& bytes);

} // namespace modempeer
