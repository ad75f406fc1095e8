/*
 * Builds texts for the result rows: an Osaka number is split at its dashes and regrouped, and a
 * hit index becomes a position.
 */
#include "resultpage.h"

#include <string>
#include <vector>

CString OsakaDisplayNumber(const CString& number, int nUpdate)
{
    if (nUpdate != 1)
        return number;
    std::vector<std::string> groups;
    const std::string& text = number.str();
    for (size_t start = 0;;) {
        const size_t dash = text.find('-', start);
        groups.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos)
            break;
        start = dash + 1;
    }
    // "06-123-4567" splits into 06, 123 and 4567 and passes; "06-6123-4567" has four digits in the
    // middle and stays, so no number gets a second 6.
    if (groups.size() != 3 || groups[0] != "06" || groups[1].size() != 3)
        return number;
    CString form;
    form.Format("%s-6%s-%s", groups[0].c_str(), groups[1].c_str(), groups[2].c_str());
    return form;
}

CString PositionText(int nSelectedHit, int nTotal)
{
    if (nSelectedHit < 0)
        return CString();
    CString text;
    text.Format("%d/%d", nSelectedHit + 1, nTotal);
    return text;
}
