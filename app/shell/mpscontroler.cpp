#include "mpscontroler.h"

#include "platform/core/file.h"

CMPSControler::CMPSControler(const char* lpszPath, CKivMapEx*, CKivDoc*) : m_strPath(lpszPath)
{
    CFile file;
    m_bOpened = file.Open(lpszPath, CFile::modeRead | CFile::shareDenyNone);
}
