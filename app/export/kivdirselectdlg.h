#pragma once
// CKivDirSelectDlg: the choice of the folder a cut-out is saved under: a
// folder chooser of Qt's own (not the desktop's) with the buttons "確定"
// and "ｷｬﾝｾﾙ", titled "切り出しﾃﾞｨﾚｸﾄﾘ", which refuses a folder that
// already holds a cut-out of the same name. The cut-out dialog makes one
// for each use. The folder-tree chooser of the oldest systems is not
// needed: every system here has this one. User-interface thread only.

#include "platform/core/cstring.h"

#include <functional>

class CWnd;

// What a path names: 0 an existing directory, 1 nothing, 2 something else.
int GetPathKind(const char* path);

class CKivDirSelectDlg {
public:
    // How a refusal is shown: the main frame's message dialog.
    using Refusal = std::function<void(const char* caption, const char* text)>;

    CKivDirSelectDlg(const char* startDirectory, const char* cutOutName, Refusal refuse, CWnd* pParent = nullptr);

    // IDOK with m_strDirectory chosen, else IDCANCEL with it empty.
    int DoModal();
    // Where the cut-out dialog saves until the person chooses: the folder
    // last chosen here in this run (the system's file dialog made it the
    // process's current directory) while it is there, else the process's
    // current directory.
    static CString CurrentFolder();
    // Whether the folder can take the cut-out: no "<folder>\<name>\Layer.Lst"
    // there yet, else the refusal is shown.
    BOOL CheckTarget(const CString& folder) const;

    CString m_strDirectory;

private:
    CString m_strStart;
    CString m_strCutOutName;
    Refusal m_refuse;
    CWnd* m_pParentWnd;
};
