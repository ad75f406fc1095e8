#pragma once
// CZaurusCommSettingsDlg (285 "通信設定"): the port, speed, transfer mode
// and destination of the handheld link. The settings change only when the
// dialog ends with OK. User-interface thread only.

#include "zaurusconnect.h"

#include "platform/win/combobox.h"
#include "platform/win/dialog.h"

class CZaurusCommSettingsDlg : public CDialog {
public:
    enum { IDD = 285, IDC_PORT = 1248, IDC_SPEED = 1249, IDC_MODE = 1262, IDC_DESTINATION = 1264 };

    CZaurusCommSettingsDlg(const ZaurusLinkSettings& settings, CWnd* pParent);

    ZaurusLinkSettings m_settings;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_COMMAND_MAP()
    // The speed means something only for the cable.
    void OnModeChange();

private:
    int m_nPort = 0;
    int m_nSpeed = 0;
    int m_nMode = 0;
    int m_nDestination = 0;
    CComboBox m_mode;
};
