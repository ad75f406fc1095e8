#pragma once
// CKivDocTemplate: the program's one document template, which ties the
// document, the main frame and the view together and hands every file to
// the one document, whatever its kind. It holds the frame settings (not
// owned) so that the first frame gets its area back and the settings are
// saved before the document closes. Owned by the application;
// user-interface thread only.

#include "platform/win/doctemplate.h"

class CFrameSettings;

class CKivDocTemplate : public CSingleDocTemplate {
public:
    // The template's texts are string nIDResource.
    CKivDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                    const CRuntimeClass* pViewClass);

    // Attaches the settings to the template (no window: template mode).
    void SetFrameSettings(CFrameSettings* pSettings);
    // What loading the settings gave; 0 without settings.
    int LoadFrameSettings();

    // A file with the template's extension (".rdd") is the program's own,
    // any other may be tried; never "already open", so opening the open
    // document's file again reloads it.
    Confidence MatchDocType(const char* lpszPathName, CDocument*& rpDocMatch) override;
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE) override;
    void CloseAllDocuments(BOOL bEndSession) override;

private:
    CFrameSettings* m_pFrameSettings = nullptr;
};
