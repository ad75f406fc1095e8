#pragma once
// The constants of the enumerations both map controls' type libraries
// declare alike (each library gives them its own help strings, or none).

#include "platform/com/typelib.h"

namespace controlcore {

inline constexpr CTypeLibConstant kFillStyleConstants[] = {
    {"fsSolid", 0},           {"fsNull", 1},           {"fsHorizontal", 2},     {"fsVertical", 3},
    {"fsBDiagonal", 4},       {"fsFDiagonal", 5},      {"fsCross", 6},          {"fsDiagCross", 7},
    {"fsNullHorizontal", 8},  {"fsNullVertical", 9},   {"fsNullBDiagonal", 10}, {"fsNullFDiagonal", 11},
    {"fsNullCross", 12},      {"fsNullDiagCross", 13},
};

inline constexpr CTypeLibConstant kLayerModeConstants[] = {
    {"lmMostWide", 0}, {"lmWideWhenNomatch", 1}, {"lmNarrowWhenNomatch", 2}, {"lmMostNarrow", 3}, {"lmNoChange", 4},
};

inline constexpr CTypeLibConstant kIntersectResults[] = {
    {"irNolap", 0},
    {"irPartially", 1},
    {"irCompletely", 2},
};

} // namespace controlcore
