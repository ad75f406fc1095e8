#pragma once
// The genre style stock file (settings key "mpsstockfile"): a text file of
// style lines read line by line, at most 255 bytes at a time (the rest of a
// longer line comes back as a line of its own). A line beginning with a
// double quote holds the genre name up to the next double quote and then
// fifteen whole numbers, each after one separator character, blanks
// allowed around both: text colour r, g, b; line colour r, g, b; area
// colour r, g, b; text style; line style; area style; mark number; text
// size; line width. Other lines, and a name without its closing quote, are
// passed over. Pure reader; any thread.

#include "foundation/genrestyle.h"

#include <vector>

// Whether a style line's area-style number is taken. The program draws a
// stock genre's areas in it; the second-edition control reads the number
// and keeps the default hatch.
enum class StockAreaStyle { fromFile, ignored };

// The styles of the style lines in file order; each starts from the
// default style. The line colour also becomes the border colour, the line
// style the border style and the line width the border width; a colour
// takes the low byte of each of its numbers. Where a number cannot be read
// the reading of that line stops: that field and the ones after it keep
// their defaults, and a colour whose three numbers were not all read keeps
// its default. Codes are left at 0 for the table to give.
// A file that cannot be opened or read raises the file exception naming it.
std::vector<CGenreStyle> ReadGenreStockFile(const char* path, StockAreaStyle areaStyle);
