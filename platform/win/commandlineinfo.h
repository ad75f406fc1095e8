#pragma once
// CCommandLineInfo: what a program was started for, from its command line
// (CWinApp::ParseCommandLine). A parameter that begins with '-', or with '/'
// and a plain word, is a flag: "Embedding" and "Automation" (any case) say
// that another program
// started this one to use its objects, and then no splash shows and no
// document opens. The first other parameter is the file to open.
// One thread at a time.

#include "platform/core/cstring.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FileNothing = -1 } m_nShellCommand = FileNew;

    virtual ~CCommandLineInfo() = default;

    // One parameter (CP932): bFlag with the '-' or '/' taken off; bLast for
    // the last parameter.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
};
