/*
 * Fills a combo box from a table of labels and values and finds or reads entries by the value kept
 * as their data, so callers need not know an entry's index.
 */
#include "stylechoices.h"

#include "platform/text/cp932.h"
#include "platform/win/combobox.h"

void FillChoices(CComboBox& box, std::span<const StyleChoice> choices)
{
    box.ResetContent();
    // The data goes to the index AddString returns, which keeps it with its label in a sorted box
    // too.
    for (const StyleChoice& choice : choices)
        box.SetItemData(box.AddString(platform::text::Cp932Literal(choice.text).c_str()),
                        static_cast<DWORD_PTR>(choice.value));
}

void SelectChoice(CComboBox& box, int value)
{
    for (int i = 0; i < box.GetCount(); ++i)
        if (static_cast<int>(box.GetItemData(i)) == value) {
            box.SetCurSel(i);
            return;
        }
    box.SetCurSel(-1);
}

int ChosenValue(const CComboBox& box, int current)
{
    const int index = box.GetCurSel();
    return index < 0 ? current : static_cast<int>(box.GetItemData(index));
}
