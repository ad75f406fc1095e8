/*
 * Turns an area code into the name of its edition and builds the text of a refusal from it.
 */
#include "areaeditions.h"

#include "platform/text/cp932.h"

namespace controlcore {

namespace {

const struct AreaName {
    const char* code;
    const char* name;  // UTF-8
} kAreaNames[] = {
    {"KIV10", "首都圏"},
    {"KIV20", "東海"},
    {"KIV30", "近畿"},
    {"KIV1010", "日本広域"},
};

} // namespace

CString AreaCodeToName(const CString& code)
{
    // The search ignores case, so "kiv20" finds 東海 as well.
    for (const AreaName& area : kAreaNames)
        if (code.CompareNoCase(area.code) == 0)
            return CString(platform::text::Cp932Literal(area.name));
    return CString();
}

CString AreaRefusalText(const CString& code)
{
    // An empty name marks an unknown code: KIV20 gets the text naming the required edition, KIV99
    // the one quoting the code.
    const CString edition = AreaCodeToName(code);
    CString text;
    if (!edition.IsEmpty())
        text.Format(platform::text::Cp932Literal("この地域をご覧になるためにはヴィストラーノ%s版が必要です。").c_str(),
                    edition.GetString());
    else
        text.Format(platform::text::Cp932Literal("この地域 [ %s ] はこの環境では使用できません。").c_str(),
                    code.GetString());
    return text;
}

} // namespace controlcore
