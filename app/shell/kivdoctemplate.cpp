/*
 * Chooses the document type by a path's extension and applies and saves the frame settings around
 * the standard single-document steps. The settings are restored to the frame after the base class
 * has updated it, and written out before the base class closes the documents. Without settings,
 * both steps are left to the base class alone.
 */
#include "kivdoctemplate.h"

#include "framesettings.h"
#include "kivapp.h"

#include "platform/win/framewnd.h"

CKivDocTemplate::CKivDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                                 const CRuntimeClass* pViewClass)
    : CSingleDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
    m_strDocStrings.LoadString(nIDResource);
}

void CKivDocTemplate::SetFrameSettings(CFrameSettings* pSettings)
{
    m_pFrameSettings = pSettings;
    if (pSettings)
        pSettings->SetTarget(nullptr, this);
}

int CKivDocTemplate::LoadFrameSettings() { return m_pFrameSettings ? m_pFrameSettings->Load() : 0; }

CDocTemplate::Confidence CKivDocTemplate::MatchDocType(const char* lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    CString extension;
    if (GetDocString(extension, filterExt) && !extension.IsEmpty()) {
        const CString path(lpszPathName);
        const int dot = path.ReverseFind('.');
        // Mid(dot) keeps the dot, so the extension needs one too: "C:\a\MAP.RDD" gives ".RDD",
        // which matches ".rdd".
        if (dot >= 0 && path.Mid(dot).CompareNoCase(extension) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

void CKivDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    CSingleDocTemplate::InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    if (m_pFrameSettings && m_pFrameSettings->m_bNoTarget)
        m_pFrameSettings->RestoreWindow(pFrame);
}

// SaveAll stands ahead of the tests that only decide on the notice, so the save is tried even
// without a main window.
void CKivDocTemplate::CloseAllDocuments(BOOL bEndSession)
{
    // A profile that could not take what it keeps is told; the close goes on.
    if (m_pFrameSettings && !m_pFrameSettings->SaveAll() && m_pFrameSettings->m_bEnabled && AfxGetMainWnd())
        if (CKivApp* app = GetKivApp())
            app->m_settingsNotice.TellUnsaved(m_pFrameSettings->m_strFile);
    CSingleDocTemplate::CloseAllDocuments(bEndSession);
}
