#pragma once
// CAtisNoticeDlg: dialog 372 "お知らせ", the notices received with the
// traffic information, each a source and a content of one or more lines,
// in a list of two columns under the time of the update.
// User-interface thread only.

#include "platform/win/dialog.h"
#include "platform/win/listctrl.h"

#include <vector>

// One notice: who issued it and what it says (lines separated by line
// feeds). CP932.
struct CAtisNotice {
    CString m_strSource;
    CString m_strContent;
};

class CAtisNoticeDlg : public CDialog {
public:
    enum { IDD = 372, IDC_UPDATE_TIME = 1002, IDC_NOTICES = 1016 };

    explicit CAtisNoticeDlg(CWnd* pParent = nullptr);

    CString m_strUpdateTime;
    const std::vector<CAtisNotice>* m_pNotices = nullptr;  // the caller's

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CListCtrl m_list;
};
