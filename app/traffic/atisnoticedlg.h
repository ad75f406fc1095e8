#pragma once
// CAtisNoticeDlg: dialog 372 "お知らせ", the notices received with the
// traffic information, each a source and a content of one or more lines,
// in a list of two columns under the time of the update.
// User-interface thread only.

#include "atisrecords.h"

#include "platform/win/dialog.h"
#include "platform/win/listctrl.h"

#include <vector>

class CAtisNoticeDlg : public CDialog {
public:
    enum { IDD = 372, IDC_UPDATE_TIME = 1002, IDC_NOTICES = 1016 };

    explicit CAtisNoticeDlg(CWnd* pParent = nullptr);

    CString m_strUpdateTime;
    std::vector<const CAtisNotice*> m_notices;  // the caller's

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CListCtrl m_list;
};
