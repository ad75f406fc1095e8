#pragma once
// CDatumSelectDlg: dialog 198, asked when a photo has a position but no
// datum: TOKYO or WGS84, TOKYO unless the user chooses otherwise (also on
// Cancel). Run modally; owned by its caller. User-interface thread only.

#include "platform/win/dialog.h"

class CDatumSelectDlg : public CDialog {
public:
    enum { IDD = 198, IDC_TOKYO = 1106, IDC_WGS84 = 1107 };
    enum Datum { datumTokyo, datumWgs84 };

    explicit CDatumSelectDlg(CWnd* pParent = nullptr);

    Datum m_nDatum = datumTokyo;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnTokyo();
    void OnWgs84();
    DECLARE_COMMAND_MAP()
};
