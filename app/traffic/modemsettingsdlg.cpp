/*
 * Runs the modem settings on one CKivTapiLine that the combo box and both property buttons share.
 * Opening the dialog creates the line, reads the dialling location and then fills the device list.
 * Choices go straight into the public device index and speakerphone flag, so these are current
 * however the dialog ends.
 */
#include "modemsettingsdlg.h"

#include "modemchoice.h"

#include "platform/win/dlgtemplate.h"

namespace {

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "モデム:", 0, 0, 0},
    {CModemSettingsDialog::IDC_MODEM, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 1},
    {CModemSettingsDialog::IDC_MODEM_PROPERTIES, CDlgItem::PushButton, "ﾓﾃﾞﾑのﾌﾟﾛﾊﾟﾃｨ(&M)...", WS_GROUP, 1, 1, 1, 1,
     CDlgItem::Right},
    {IDC_STATIC, CDlgItem::Static, "所在地:", 0, 2, 0},
    {CModemSettingsDialog::IDC_LOCATION, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 2, 1},
    {CModemSettingsDialog::IDC_DIALING_PROPERTIES, CDlgItem::PushButton, "ﾀﾞｲｱﾙのﾌﾟﾛﾊﾟﾃｨ(&D)...", WS_GROUP, 3, 1, 1,
     1, CDlgItem::Right},
    {CModemSettingsDialog::IDC_SPEAKERPHONE, CDlgItem::CheckBox, "ｽﾋﾟｰｶﾎﾝ（ﾊﾝｽﾞﾌﾘｰ）機能を使う", WS_GROUP, 4, 0, 1,
     2},
    {IDOK, CDlgItem::DefPushButton, "閉じる", WS_GROUP, 5, 0, 1, 2, CDlgItem::Right},
};
const CDlgTemplate kTemplate{CModemSettingsDialog::IDD, "モデムの設定", kItems};

} // namespace

BEGIN_COMMAND_MAP(CModemSettingsDialog, CDialog)
    ON_CBN_SELCHANGE(IDC_MODEM, OnSelChangeModem)
    ON_BN_CLICKED(IDC_MODEM_PROPERTIES, OnModemProperties)
    ON_BN_CLICKED(IDC_DIALING_PROPERTIES, OnDialingProperties)
    ON_BN_CLICKED(IDC_SPEAKERPHONE, OnSpeakerPhone)
END_COMMAND_MAP()

CModemSettingsDialog::CModemSettingsDialog(CWnd* pParent) : CDialog(kTemplate, pParent) {}

CModemSettingsDialog::~CModemSettingsDialog() = default;

BOOL CModemSettingsDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Not made in the constructor, because the line posts its messages to the dialog's window,
    // which exists only now.
    if (!m_pLine)
        m_pLine = std::make_unique<CKivTapiLine>(GetSafeHwnd(), m_nDeviceIndex, TRUE);
    // Must come before FillModemChoice: it initialises the line, without which no device is listed
    // and the combo box stays empty.
    ShowDialingLocation(GetDlgItem(IDC_LOCATION), *m_pLine);
    // A stored device no longer listed gives way to the first one, which
    // the buttons then serve as the combo box shows.
    m_nDeviceIndex = FillModemChoice(GetDlgItem(IDC_MODEM), *m_pLine, m_nDeviceIndex);
    CheckDlgButton(IDC_SPEAKERPHONE, m_bSpeakerPhone ? 1 : 0);
    return TRUE;
}

void CModemSettingsDialog::OnSelChangeModem() { m_nDeviceIndex = ChosenModem(GetDlgItem(IDC_MODEM), m_nDeviceIndex); }

void CModemSettingsDialog::OnModemProperties() { m_pLine->ConfigDialog(m_nDeviceIndex); }

void CModemSettingsDialog::OnDialingProperties()
{
    m_pLine->TranslateDialog(m_nDeviceIndex);
    // The user may have switched location in the dialog, so its name is read again.
    ShowDialingLocation(GetDlgItem(IDC_LOCATION), *m_pLine);
}

void CModemSettingsDialog::OnSpeakerPhone()
{
    // The flag leads and the box follows, so both agree whether or not the click itself changed
    // the box.
    m_bSpeakerPhone = !m_bSpeakerPhone;
    CheckDlgButton(IDC_SPEAKERPHONE, m_bSpeakerPhone ? 1 : 0);
}
