#pragma once
// CModemSettingsDialog: dialog 313 "モデムの設定", in which the user chooses
// the modem of voice calls among the line devices that carry voice and
// whether it works as a speakerphone, opens the modem's own settings and
// the dialling locations. There is no cancel: the caller reads the device
// index and the flag back however the dialog ended. It makes its telephone
// line when it opens and deletes it with itself.
// User-interface thread only.

#include "kivtapiline.h"

#include "platform/win/dialog.h"

#include <memory>

class CModemSettingsDialog : public CDialog {
public:
    enum {
        IDD = 313,
        IDC_MODEM = 1024,
        IDC_LOCATION = 1025,
        IDC_MODEM_PROPERTIES = 1026,
        IDC_DIALING_PROPERTIES = 1014,
        IDC_SPEAKERPHONE = 1048,
    };

    explicit CModemSettingsDialog(CWnd* pParent = nullptr);
    ~CModemSettingsDialog() override;

    // An index into the listed line devices.
    int m_nDeviceIndex = 0;
    BOOL m_bSpeakerPhone = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnSelChangeModem();
    void OnModemProperties();
    void OnDialingProperties();
    void OnSpeakerPhone();
    DECLARE_COMMAND_MAP()

private:
    std::unique_ptr<CKivTapiLine> m_pLine;
};
