#pragma once
// The last pages of the map-server wizard: the script's theme and
// message, and the end, from which the user finishes or makes another
// script. Owned by the wizard; user-interface thread only.

#include "wizpage.h"

// Page 13, dialog 236.
class CWizThemePage : public CWizPage {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 236, IDC_THEME = 1008, IDC_MESSAGE = 1011, IDC_BACK = 1080, IDC_NEXT = 1081, IDC_CANCEL = 1082 };
    explicit CWizThemePage(CMPSWizard* pWizard);

    void GetTexts(CString& theme, CString& message) const override;
    void SetTexts(const CString& theme, const CString& message) override;

private:
    // While the message has the focus Enter makes a new line: no default
    // button.
    void OnMessageFocus();
    void OnMessageBlur();
};

// Page 14, dialog 244.
class CWizFinishPage : public CWizPage {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 244, IDC_FINISH = 1086, IDC_MORE = 1168 };
    explicit CWizFinishPage(CMPSWizard* pWizard);

private:
    void OnFinish();
    void OnMore();
};
