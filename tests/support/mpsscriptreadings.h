#pragma once
// Scripts whose bytes are not all Shift-JIS, or not all text, as both
// script readers (the program's and the control's) must read them: quotes
// toggle and ";" cuts on their own bytes, whatever byte stands before them;
// a NUL in a statement makes the file unreadable at its line, a value never
// closed at the end of the file at the line where its statement begins. None ends in ";", so that both
// readers give the same statements.

#include <string>
#include <vector>

namespace mpsreadings {

using namespace std::string_literals;

struct ScriptReading {
    const char* what;
    std::string text;
    std::vector<std::string> statements;
    // What the "message" statements leave, for a file that reads.
    std::string message;
    // The line named as unreadable; 0 when the file reads.
    int unreadableLine = 0;
};

inline std::vector<ScriptReading> ScriptReadings()
{
    return {
        {"UTF-8 text: its last byte before a quote is of the lead range",
         "// 東京駅 and 新宿駅, saved as UTF-8\r\n"
         "message str=\"駅\";\r\n"
         "point pos=\"35.681236,139.767125\" str=\"東京駅\" gid=\"1\";\r\n"
         "point pos=\"35.690921,139.700258\" str=\"新宿駅\" gid=\"1\"\r\n",
         {"message str=\"駅\"", " point pos=\"35.681236,139.767125\" str=\"東京駅\" gid=\"1\"",
          " point pos=\"35.690921,139.700258\" str=\"新宿駅\" gid=\"1\""},
         "駅"},
        {"a lead-range byte before ';'", "theme str=\"t\" \x81;message str=\"m\"",
         {"theme str=\"t\" \x81", "message str=\"m\""}, "m"},
        {"a lead-range byte before '='", "message str=\"a\"\x81=\"b\"", {"message str=\"a\"\x81=\"b\""}, "a\x81"},
        {"a lead-range byte before '//'", "message str=\"m\" \x81// gone\nmessage str=\"n\"",
         {"message str=\"m\" \x81 message str=\"n\""}, "n"},
        {"Shift-JIS with second bytes 0x5C reads as it always has",
         "message str=\"\x95\x5C\x8E\xA6\x83\x5C\"", {"message str=\"\x95\x5C\x8E\xA6\x83\x5C\""},
         "\x95\x5C\x8E\xA6\x83\x5C"},
        {"a value over two lines", "message str=\"one\ntwo\"", {"message str=\"one two\""}, "one two"},
        {"a NUL inside a value",
         "message str=\"m\";\n"
         "point pos=\"35.68,139.76\" str=\"Tokyo\0 station\" gid=\"1\" url=\"http://a/\";\n"
         "theme str=\"t\""s,
         {"message str=\"m\"", " point pos=\"35.68,139.76\" str=\"Tokyo\0 station\" gid=\"1\" url=\"http://a/\""s,
          " theme str=\"t\""},
         "", 2},
        {"a statement cut at the end",
         "message str=\"m\";\r\n"
         "// the rest of the download was lost\r\n"
         "point pos=\"35.68,139.76\" str=\"Tok",
         {"message str=\"m\"", " point pos=\"35.68,139.76\" str=\"Tok"}, "", 3},
        {"a quote never closed further up swallows the rest: its statement is named",
         "message str=\"m;\ntheme str=\"t\";\nmessage str=\"n\"",
         {"message str=\"m; theme str=\"t\"; message str=\"n\""}, "", 1},
    };
}

} // namespace mpsreadings
