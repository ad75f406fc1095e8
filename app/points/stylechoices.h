#pragma once
// The drop lists in which the user chooses how a figure or a genre draws:
// each entry a label and the value it stands for, kept as the entry's data.
// The widths are pen widths, the line types the pen styles (solid, dash,
// dot, dash-dot, dash-dot-dot) and the hatch kinds the hatch styles 0 to 5,
// listed in the order the user reads them. User-interface thread only.

#include <span>

class CComboBox;

struct StyleChoice {
    const char* text;  // UTF-8
    int value;
};

inline constexpr StyleChoice kWidthChoices[] = {{"極太", 5}, {"太", 3}, {"中", 2}, {"細", 1}};
inline constexpr StyleChoice kLineTypeChoices[] = {
    {"実線", 0}, {"破線", 1}, {"点線", 2}, {"一点鎖線", 3}, {"二点鎖線", 4}};
inline constexpr StyleChoice kHatchChoices[] = {{"右上がり斜線", 3}, {"左上がり斜線", 2},     {"水平線", 0},
                                                {"垂直線", 1},       {"左・右上がり斜線", 5}, {"水平・垂直線", 4}};

void FillChoices(CComboBox& box, std::span<const StyleChoice> choices);
// Selects the entry of the value; none when no entry has it.
void SelectChoice(CComboBox& box, int value);
// The chosen entry's value, or the given one when none is chosen.
int ChosenValue(const CComboBox& box, int current);
