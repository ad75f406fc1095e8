#pragma once
// Stands in for the script writer until it lands.

#include "platform/core/cstring.h"

class CGenreObjectList;

class CMPSScriptWriter {
public:
    enum Error : int { kNoError = 0, kScriptNotWritten = 4 };
    BOOL Generate(const CString&, const CString&, const CGenreObjectList&, int& nError)
    {
        nError = kScriptNotWritten;
        return FALSE;
    }
    static CString GetErrorText(int) { return CString(); }
};
