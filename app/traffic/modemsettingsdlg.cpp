#include "modemsettingsdlg.h"

#include "platform/text/qtext.h"
#include "platform/win/dlgtemplate.h"

#include <QtWidgets/QComboBox>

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
    if (!m_pLine)
        m_pLine = std::make_unique<CKivTapiLine>(GetSafeHwnd(), m_nDeviceIndex, TRUE);
    ShowLocation();
    // Until the list controls of the platform come, the combo box is Qt's own.
    auto* modems = qobject_cast<QComboBox*>(GetDlgItem(IDC_MODEM)->GetWidget());
    CString name;
    for (int index = 0; m_pLine->GetDeviceName(index, name); ++index)
        if (!name.IsEmpty())
            modems->addItem(platform::text::ToQString(name.str()), index);
    // A stored device no longer listed gives way to the first one, which
    // the buttons then serve as the combo box shows.
    if (modems->findData(m_nDeviceIndex) < 0 && modems->count() > 0)
        m_nDeviceIndex = modems->itemData(0).toInt();
    modems->setCurrentIndex(modems->findData(m_nDeviceIndex));
    CheckDlgButton(IDC_SPEAKERPHONE, m_bSpeakerPhone ? 1 : 0);
    return TRUE;
}

void CModemSettingsDialog::ShowLocation()
{
    const char* location = m_pLine->GetTranslateCaps(FALSE);
    SetDlgItemText(IDC_LOCATION, location ? location : "");
}

void CModemSettingsDialog::OnSelChangeModem()
{
    const auto* modems = qobject_cast<QComboBox*>(GetDlgItem(IDC_MODEM)->GetWidget());
    if (modems->currentIndex() >= 0)
        m_nDeviceIndex = modems->currentData().toInt();
}

void CModemSettingsDialog::OnModemProperties() { m_pLine->ConfigDialog(m_nDeviceIndex); }

void CModemSettingsDialog::OnDialingProperties()
{
    m_pLine->TranslateDialog(m_nDeviceIndex);
    ShowLocation();
}

void CModemSettingsDialog::OnSpeakerPhone()
{
    m_bSpeakerPhone = !m_bSpeakerPhone;
    CheckDlgButton(IDC_SPEAKERPHONE, m_bSpeakerPhone ? 1 : 0);
}
