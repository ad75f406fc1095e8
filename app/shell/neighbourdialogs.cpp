#include "neighbourdialogs.h"

BOOL CPointRegisterDialog::CreateForFile(const char* lpszFilePath, CWnd* pParentWnd)
{
    m_strFilePath = lpszFilePath;
    return CDialog::Create(IDD, pParentWnd);
}

BOOL CKivFigListDlg::Create(CWnd* pParentWnd) { return CDialog::Create(0, pParentWnd); }
