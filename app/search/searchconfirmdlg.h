#pragma once
// CSearchConfirmDlg: "確認" (dialog 354), asked before a search whose kind
// has no condition: "検索開始" (IDOK) searches, "検索条件設定" (1310) opens
// the condition dialog instead, "ｷｬﾝｾﾙ" stops; check box 1309 is kept as
// the do-not-show-again flag for the caller to store. Modal; the caller's
// object. User-interface thread only.

#include "platform/win/dialog.h"

class CSearchConfirmDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 354, IDC_CONDITIONS = 1310, IDC_NO_MORE = 1309 };

    explicit CSearchConfirmDlg(CWnd* pParent = nullptr);

    BOOL m_bNoMore = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnConditions();
};
