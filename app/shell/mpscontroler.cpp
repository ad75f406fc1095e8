#include "mpscontroler.h"

#include "kivdoc.h"
#include "kivview.h"

#include "app/points/mpsscript.h"
#include "platform/win/winapp.h"

CMPSControler::CMPSControler(const char* lpszPath, CKivMapEx*, CKivDoc* pDoc)
    : m_pDoc(pDoc),
      m_strPath(lpszPath),
      m_pScript(std::make_unique<CMPSScript>(pDoc->m_pGenreObjects.get(), &pDoc->m_genreHost, FALSE))
{
    m_bOpened = m_pScript->LoadFile(lpszPath);
    if (!m_bOpened)
        return;
    m_pScript->ResetRun();
    m_pScript->RunAll();
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_KIV_INVALIDATEALL);
}

CMPSControler::~CMPSControler()
{
    m_pDoc->m_pGenreObjects->RemoveAll();
    m_pDoc->m_pGenreTable->ResetToDefault();
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_KIV_INVALIDATEALL);
}
