#pragma once
// The add-on script list file: one line a script, its title, a comma and
// its file name (in the add-on folder); a field holding a comma is written
// in double quotes (its own quotes doubled) so that it reads back whole. Lines with fewer than two fields
// are passed over, a title named twice keeps its first line, and a last
// line without its end counts. The list is written back in the order of
// the titles compared as the old system compared multibyte text (half-width
// katakana before every double-byte character), each line ending in CR LF
// as the old system wrote text. The parsing is safe from any thread; the
// file functions tell the user of failures and run on the user-interface
// thread.

#include "platform/core/cstring.h"
#include "platform/text/mbchar.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct CAddOnTitleLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return platform::text::MbsCompare(a, b) < 0;
    }
};

// Title to file name, both CP932, in title order.
using AddOnList = std::map<std::string, std::string, CAddOnTitleLess>;

// One line of the list as it stands in the file.
struct CAddOnScriptEntry {
    std::string title;
    std::string file;
    bool operator==(const CAddOnScriptEntry&) const = default;
};

// Every line with two fields or more, in the file's order, a repeated title
// too.
std::vector<CAddOnScriptEntry> ParseAddOnEntries(std::string_view bytes);
AddOnList ParseAddOnList(std::string_view bytes);
// "title,file\r\n" a script.
std::string FormatAddOnList(const AddOnList& list);

// "addondirectory" of the settings; empty when they name none or cannot be
// read.
CString AddOnFolder();
// The add-on folder and the list file's path ("addondirectory" +
// "\" + "addonlistfile"); false when the settings name no folder or no list
// (a list at the root of a drive is no add-on list).
bool AddOnListPaths(CString& folder, CString& listPath);
// The list file's bytes, empty when it is missing; false, told with
// "%sがオープンできませんでした。", when it exists but cannot be read.
bool ReadAddOnListFile(const CString& listPath, std::string& bytes);
// The list written whole through a temporary file; false, told with
// "%sに書き込めませんでした。", when it cannot be (the old list stays).
bool WriteAddOnListFile(const CString& listPath, const AddOnList& list);
