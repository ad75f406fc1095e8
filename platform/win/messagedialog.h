#pragma once
// CMessageDialog: a small dialog that shows a message, an information
// picture beside the text and an OK button below, its template built in
// code with each control's identifier as its objectName. Shown modal
// (DoModal) it ends as any dialog; shown modeless (Create) it destroys its
// own window when closed with OK or Cancel, and then calls
// OnModelessClosed. The object belongs to its caller.
// User-interface thread only.

#include "dialog.h"

class CMessageDialog : public CDialog {
public:
    using CDialog::Create;
    // Opens the dialog modeless.
    BOOL Create(CWnd* pParent);

protected:
    // Template nIDTemplate: the caption and the text (UTF-8, literals), the
    // text as control nIDText and the picture as nIDPicture (0: a static
    // without an identifier).
    CMessageDialog(UINT nIDTemplate, CWnd* pParent, const char* lpszCaption, const char* lpszText, int nIDText,
                   int nIDPicture = 0);

    void OnOK() override;
    void OnCancel() override;
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
    // The modeless dialog's window is gone.
    virtual void OnModelessClosed() = 0;

private:
    const char* const m_lpszCaption;
    const char* const m_lpszText;
    const int m_nIDText;
    const int m_nIDPicture;
};
