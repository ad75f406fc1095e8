#pragma once
// The dialogs of the add-on scripts: the confirmation before a script is
// downloaded (349), the setting of what a download does (350), both kept in
// "autopullenable" of the environment settings, and the editor of the
// add-on list (353). Modal, user-interface thread only.

#include "addonlist.h"

#include "platform/win/dialog.h"
#include "platform/win/listctrl.h"

class CKivDoc;

class CAddonDownloadDlg : public CDialog {
public:
    enum { IDD = 349, IDC_URL = 1087, IDC_DONT_SHOW = 1275 };
    enum { kLoad = IDOK, kDontLoad = IDCANCEL };
    CAddonDownloadDlg(const CString& url, CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // "読み込む" and "読み込まない": the answer is kept unless the box
    // asks to be asked again.
    void OnOK() override { Answer(TRUE); }
    void OnCancel() override { Answer(FALSE); }

private:
    void Answer(BOOL bLoad);

    CString m_strUrl;
    int m_nDontShow = 0;
};

class CAddonSettingDlg : public CDialog {
public:
    enum { IDD = 350, IDC_LOAD = 1303, IDC_DONT_LOAD = 1304, IDC_ASK = 1305 };
    explicit CAddonSettingDlg(CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    // 0 load, 1 do not load, 2 ask.
    int m_nChoice = -1;
};

class CAddonEditDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 353, IDC_LIST = 1020, IDC_DELETE = 1272 };
    CAddonEditDlg(CKivDoc* pDoc, CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    // Writes the list and rebuilds the add-on menu; a list that cannot be
    // written keeps the dialog open, one that could not be read is not
    // written over.
    void OnOK() override;
    void OnSelectionChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDelete();

private:
    CKivDoc* const m_pDoc;
    AddOnList m_scripts;
    CString m_strListPath;
    BOOL m_bListRead = FALSE;
    CListCtrl m_list;
};
