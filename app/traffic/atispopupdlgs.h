#pragma once
// The small dialogs of the traffic information: the two confirmations that
// guard the paid connections (run modal; only OK starts the call), and the
// four record pop-ups that show one congestion, regulation or car-park
// record when its mark is clicked (modeless; each list keeps its pop-ups
// and refreshes them for each record). The pop-ups show their strings by
// data exchange; the regulation and car-park pop-ups take their title
// string as caption.
// User-interface thread only.

#include "platform/win/dialog.h"

// Dialog 373 "ダイアルＱ２接続".
class CAtisDialQ2Dlg : public CDialog {
public:
    enum { IDD = 373 };
    explicit CAtisDialQ2Dlg(CWnd* pParent = nullptr);
};

// Dialog 381 "ニフティサーブ経由での接続".
class CAtisNiftyDlg : public CDialog {
public:
    enum { IDD = 381 };
    explicit CAtisNiftyDlg(CWnd* pParent = nullptr);
};

// Dialog 377 "渋滞情報 ".
class CAtisJamDlg : public CDialog {
public:
    enum { IDD = 377, IDC_LENGTH = 1029, IDC_LEVEL = 1030 };
    explicit CAtisJamDlg(CWnd* pParent = nullptr);

    CString m_strLength;
    CString m_strLevel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// A record pop-up that takes its title string as caption.
class CAtisTitledDlg : public CDialog {
public:
    using CDialog::CDialog;

    CString m_strTitle;

protected:
    BOOL OnInitDialog() override;
};

// Dialog 378, captioned with its title.
class CAtisRegulationDlg : public CAtisTitledDlg {
public:
    enum { IDD = 378, IDC_REGULATION = 1029, IDC_END_TIME = 1030, IDC_CAUSE = 1031 };
    explicit CAtisRegulationDlg(CWnd* pParent = nullptr);

    CString m_strRegulation;
    CString m_strEndTime;
    CString m_strCause;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Dialog 379, captioned with its title.
class CAtisParkingDlg : public CAtisTitledDlg {
public:
    enum { IDD = 379, IDC_NAME = 1033, IDC_STATUS = 1034 };
    explicit CAtisParkingDlg(CWnd* pParent = nullptr);

    CString m_strName;
    CString m_strStatus;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Dialog 380: a regulation with its description and place names, captioned
// with its title.
class CAtisRegulation2Dlg : public CAtisTitledDlg {
public:
    enum {
        IDD = 380,
        IDC_REGULATION = 1029,
        IDC_END_TIME = 1030,
        IDC_CAUSE = 1031,
        IDC_DESCRIPTION = 1036,
        IDC_PLACE = 1037,
        IDC_UPSTREAM = 1034,
        IDC_DOWNSTREAM = 1035,
    };
    explicit CAtisRegulation2Dlg(CWnd* pParent = nullptr);

    CString m_strRegulation;
    CString m_strEndTime;
    CString m_strCause;
    CString m_strDescription;
    CString m_strPlace;       // 3 characters
    CString m_strUpstream;    // 6 characters
    CString m_strDownstream;  // 6 characters

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
