#pragma once
// The link text of a link mark, the location of a place in a hyperlink:
// five fields joined by ",", the title, the area code, the layer scale, the
// latitude and the longitude. A title or an area code holding "," (or
// beginning with '"') is written in double quotes, a quote inside doubled
// ("\"Cafe, Tokyo\""), so that its commas do not shift the fields after
// it; a field in any other form, as every link written before holds, is
// read up to its comma (platform/text/quotedfield.h). Texts are CP932.
// Pure functions.

#include <array>
#include <string>
#include <string_view>

// The five fields; the last is all the text after the fourth field's
// comma, whatever it holds.
std::array<std::string, 5> SplitLinkText(std::string_view text);
