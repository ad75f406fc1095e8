#include "docatishost.h"

#include "kivdoc.h"
#include "mapdrivers.h"

#include "foundation/contentssettings.h"

CDocAtisHost::~CDocAtisHost() { CloseTrafficWindow(); }

BOOL CDocAtisHost::OpenTrafficInfo()
{
    const CString* iniPath = m_doc.GetAreaInfo();
    if (!iniPath)
        return FALSE;
    AtisSettings settings;
    try {
        if (!CContentsSettings(*iniPath).LoadAtisSettings(settings))
            return FALSE;
    } catch (const CException&) {
        return FALSE;
    }
    if (!m_pDialog) {
        m_pDialog = std::make_unique<CAtisInfoDlg>(this);
        m_pDialog->SetSettings(settings);
        m_pDialog->SetContentsFile(*iniPath);
        m_loaded = settings;
    }
    if (!m_pDialog->GetSafeHwnd()) {
        m_pDialog->Create(nullptr);
        m_pDialog->StartUp();
    }
    return TRUE;
}

void CDocAtisHost::CloseTrafficWindow()
{
    if (!m_pDialog)
        return;
    try {
        const CContentsSettings settings(m_pDialog->GetContentsFile());
        // Settings left as they were leave the file as it is.
        const CAtisSession* session = m_pDialog->GetSession();
        if (settings.IsAtisEnabled() && session && !(session->m_settings == m_loaded))
            settings.SaveAtisSettings(session->m_settings);
    } catch (const CException&) {
        // Settings that cannot be read are not written either.
    }
    m_pDialog.reset();
}

int CDocAtisHost::RunDialer() { return m_doc.RunDialer(); }

BOOL CDocAtisHost::GetPaletteTitles(std::vector<CString>& titles)
{
    titles.clear();
    if (!m_doc.m_map.GetSafeHwnd())
        return FALSE;
    try {
        const CPaletteCollection palettes(m_doc.m_map.GetPaletteCollect());
        if (!palettes.m_lpDispatch)
            return FALSE;
        for (LONG i = 0, count = palettes.GetCount(); i < count; ++i)
            titles.push_back(CDispPalette(palettes.GetItem(i)).GetTitle());
    } catch (const COleDispatchException&) {
        return FALSE;
    }
    return TRUE;
}
