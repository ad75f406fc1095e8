/*
 * Forwards window creation to CDialog::Create, passing 0 as the template.
 */
#include "neighbourdialogs.h"

BOOL CKivFigListDlg::Create(CWnd* pParentWnd) { return CDialog::Create(0, pParentWnd); }
