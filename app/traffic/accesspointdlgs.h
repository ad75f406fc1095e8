#pragma once
// The two dialogs with which the traffic settings' communication page edits
// its access points: 382 adds one (a number and a comment), 383 deletes
// the lines chosen in a list of all of them.
// User-interface thread only.

#include "platform/win/dialog.h"
#include "platform/win/listbox.h"

#include <vector>

// Dialog 382 "ｱｸｾｽﾎﾟｲﾝﾄの追加".
class CAccessPointAddDlg : public CDialog {
public:
    enum { IDD = 382, IDC_NUMBER = 1041, IDC_COMMENT = 1047 };
    explicit CAccessPointAddDlg(CWnd* pParent = nullptr);

    CString m_strNumber;
    CString m_strComment;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Dialog 383 "ｱｸｾｽﾎﾟｲﾝﾄの削除": on OK m_lines holds the lines kept.
class CAccessPointDeleteDlg : public CDialog {
public:
    enum { IDD = 383, IDC_LINES = 1044, IDC_DELETE = 1045 };
    explicit CAccessPointDeleteDlg(std::vector<CString>& lines, CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnDelete();
    DECLARE_COMMAND_MAP()

private:
    std::vector<CString>& m_lines;
    CListBox m_list;
};
