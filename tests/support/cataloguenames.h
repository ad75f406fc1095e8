#pragma once
// The codes of a book catalogue, in its order, for comparing in tests; the
// catalogue is any that appends its codes with CopyNames.

#include "platform/core/arrays.h"

#include <string>
#include <vector>

template <class Catalogue>
std::vector<std::string> CatalogueNames(const Catalogue& catalogue)
{
    CStringArray names;
    catalogue.CopyNames(names);
    std::vector<std::string> codes;
    for (const CString& name : names)
        codes.push_back(name.str());
    return codes;
}
