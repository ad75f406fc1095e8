/*
 * Lists a property's named values and turns a listed choice back into its value or text. The index
 * in names is at once value, shown number and cookie, so reordering names changes what each value
 * means.
 */
#include "propertychoices.h"

#include "platform/text/cp932.h"

namespace {

CString ChoiceText(size_t value, const char* name)
{
    CString text;
    text.Format("%d - %s", static_cast<int>(value), platform::text::Cp932Literal(name).c_str());
    return text;
}

} // namespace

BOOL ListPropertyChoices(std::span<const char* const> names, CStringArray* strings, CDWordArray* cookies)
{
    if (names.empty())
        return FALSE;
    // Both arrays are appended to, not emptied; text and cookie share an index only if the arrays
    // came in equally long.
    for (size_t value = 0; value < names.size(); ++value) {
        strings->Add(ChoiceText(value, names[value]));
        cookies->Add(static_cast<DWORD>(value));
    }
    return TRUE;
}

BOOL PropertyChoiceValue(std::span<const char* const> names, DWORD cookie, VARIANT* value)
{
    if (cookie >= names.size())
        return FALSE;
    // Releases what the variant held, so it must be initialised on entry.
    VariantClear(value);
    value->vt = VT_I2;
    value->iVal = static_cast<SHORT>(cookie);
    return TRUE;
}

BOOL PropertyChoiceText(std::span<const char* const> names, int value, CString& text)
{
    if (value < 0 || static_cast<size_t>(value) >= names.size())
        return FALSE;
    text = ChoiceText(static_cast<size_t>(value), names[static_cast<size_t>(value)]);
    return TRUE;
}
