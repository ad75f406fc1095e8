#include "kivdoc.h"

IMPLEMENT_DYNCREATE(CKivDoc, CDocument)

BOOL CKivDoc::OnOpenDocument(const char*)
{
    DeleteContents();
    return TRUE;
}

BOOL CKivDoc::OnIdle() { return FALSE; }
