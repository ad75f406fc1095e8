#pragma once
// What the traffic-information dialog asks of the document that opens it,
// as a small interface the application shell implements.
// User-interface thread only.

#include "platform/core/cstring.h"

#include <vector>

class CAtisDocument {
public:
    virtual ~CAtisDocument() = default;

    // Above 0 when a modem is installed (the count of voice-capable lines).
    virtual int RunDialer() = 0;
    // The titles of the map control's palettes, in the control's order;
    // FALSE when there is no map control to ask.
    virtual BOOL GetPaletteTitles(std::vector<CString>& titles) = 0;
};
