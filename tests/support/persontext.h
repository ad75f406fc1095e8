#pragma once
// Whether a message shown to a person is in the person's words: it names
// no file by a drive letter of the system's stored paths ("C:\KIV\...")
// and holds no sentence of English (two ASCII words in a row), once the
// paths and names it quotes are taken out (a path may well be ASCII).

#include <gtest/gtest.h>

#include <initializer_list>
#include <regex>
#include <string>

namespace wintest {

inline ::testing::AssertionResult IsPersonText(const std::string& text, std::initializer_list<std::string> quoted = {})
{
    if (std::regex_search(text, std::regex(R"([A-Za-z]:\\)")))
        return ::testing::AssertionFailure() << "a drive letter in: " << text;
    std::string rest = text;
    for (const std::string& name : quoted)
        for (size_t at = rest.find(name); !name.empty() && at != std::string::npos; at = rest.find(name))
            rest.erase(at, name.size());
    std::smatch english;
    if (std::regex_search(rest, english, std::regex(R"([A-Za-z]{2,}[ ,.:;'-]+[A-Za-z]{2,})")))
        return ::testing::AssertionFailure() << "English (\"" << english.str() << "\") in: " << text;
    return ::testing::AssertionSuccess();
}

} // namespace wintest
