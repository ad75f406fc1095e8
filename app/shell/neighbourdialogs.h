#pragma once
// Modeless dialogs of the main frame that belong to subsystems not built
// yet, standing in with the members the frame, the document and the frame
// settings call, until those subsystems bring their own: the figure list
// dialog of the overlays. Each keeps the file it shows; its window exists while it is
// open. Members of the main frame; user-interface thread only.

#include "platform/core/cstring.h"
#include "platform/win/dialog.h"

// The list of registered figures; its sheet comes with the overlays.
class CKivFigListDlg : public CDialog {
public:
    // Opens the dialog on its figure file.
    using CDialog::Create;
    BOOL Create(CWnd* pParentWnd);
    // The figure file the list shows ("default.rds" until one is set).
    void SetFileName(const char* lpszFileName) { m_strFileName = lpszFileName; }
    const CString& GetFileName() const { return m_strFileName; }

private:
    CString m_strFileName = "default.rds";
};
