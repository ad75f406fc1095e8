#pragma once
// The two hyperlink dialogs: the texts used when the map is copied to
// another program as a hyperlink (180), and the target and location of a
// point's link (189). Their callers fill the members, run them and take
// the members back on IDOK. User-interface thread only.

#include "platform/win/dialog.h"

class CHlinkTextDlg : public CDialog {
public:
    enum { IDD = 180, IDC_MAP_LABEL = 1080, IDC_PASTE_TEXT = 1087 };
    // Bytes of the map label: five double-byte characters.
    static constexpr int kMaxMapLabel = 10;
    explicit CHlinkTextDlg(CWnd* pParent = nullptr);

    // In and out: the label shown on the map when another program calls
    // the program through a hyperlink, and the text pasted there.
    CString m_strMapLabel;
    CString m_strPasteText;

protected:
    BOOL OnInitDialog() override;
    // Stays open with a message while a field is empty or the label too long.
    void OnOK() override;
};

class CHlinkContainerDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 189, IDC_TARGET = 1064, IDC_LOCATION = 1065, IDC_BROWSE = 1070 };
    explicit CHlinkContainerDlg(CWnd* pParent = nullptr);

    // In and out: the place inside the target, and the linked file or URL.
    CString m_strLocation;
    CString m_strTarget;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // A file chosen becomes the target.
    void OnBrowse();
};
