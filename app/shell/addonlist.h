#pragma once
// The add-on script list file: one line a script, its title, a comma and
// its file name (in the add-on folder). Lines with fewer than two fields
// are passed over, a title named twice keeps its first line, and a last
// line without its end counts. The program writes the list back in the
// byte order of the titles. Safe from any thread.

#include <map>
#include <string>
#include <string_view>

// Title to file name, both CP932, in the byte order of the titles.
using AddOnList = std::map<std::string, std::string>;

AddOnList ParseAddOnList(std::string_view bytes);
// "title,file\n" a script.
std::string FormatAddOnList(const AddOnList& list);
