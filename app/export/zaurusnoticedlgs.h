#pragma once
// The two notices of the handheld export: 282 "接続の確認", how to connect
// the handheld before a send ("送信開始" goes on, IDOK), and 283
// "送信の中止", a send stopped for want of disk space.
// User-interface thread only.

#include "platform/win/dialog.h"

class CZaurusConnectDlg : public CDialog {
public:
    enum { IDD = 282 };
    explicit CZaurusConnectDlg(CWnd* pParent);
};

class CZaurusNoSpaceDlg : public CDialog {
public:
    enum { IDD = 283 };
    explicit CZaurusNoSpaceDlg(CWnd* pParent);
};
