/*
 * Edits a copy of the handheld link settings. The constructor turns the port, speed and flags into
 * list positions, the data exchange carries these to and from the lists, and on saving it turns
 * them back into m_settings, which the caller reads after IDOK. The mode list also switches the
 * speed list on and off.
 */
#include "zauruscommsettingsdlg.h"

#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"

#include <iterator>

namespace {

// Speed codes in the order of the list.
constexpr LONG kSpeedCodes[] = {0x4800, 0x4000, 0x3800, 0x3000, 0x2800};

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "使用するﾎﾟｰﾄ(&P):", 0, 0, 0},
    {CZaurusCommSettingsDlg::IDC_PORT, CDlgItem::ComboBox,
     "COM 1\nCOM 2\nCOM 3\nCOM 4\nCOM 5\nCOM 6\nCOM 7\nCOM 8\nCOM 9", CBS_DROPDOWNLIST, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "転送ｽﾋﾟｰﾄﾞ(&S):", 0, 1, 0},
    {CZaurusCommSettingsDlg::IDC_SPEED, CDlgItem::ComboBox, "115200\n57600\n38400\n19200\n9600", CBS_DROPDOWNLIST, 1,
     1},
    {IDC_STATIC, CDlgItem::Static, "通信方式(&M):", 0, 2, 0},
    {CZaurusCommSettingsDlg::IDC_MODE, CDlgItem::ComboBox, "ケーブル通信\n光通信(IrDA 115k)", CBS_DROPDOWNLIST, 2, 1},
    {IDC_STATIC, CDlgItem::Static, "送信先(&D):", 0, 3, 0},
    {CZaurusCommSettingsDlg::IDC_DESTINATION, CDlgItem::ComboBox, "本体\nカード", CBS_DROPDOWNLIST, 3, 1},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 4, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 4, 1, 1, 1, CDlgItem::Left},
};
const CDlgTemplate kTemplate{CZaurusCommSettingsDlg::IDD, "通信設定", kItems};

} // namespace

BEGIN_COMMAND_MAP(CZaurusCommSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_MODE, OnModeChange)
END_COMMAND_MAP()

CZaurusCommSettingsDlg::CZaurusCommSettingsDlg(const ZaurusLinkSettings& settings, CWnd* pParent)
    : CDialog(kTemplate, pParent), m_settings(settings)
{
    // The list begins with COM 1, so port 1 is position 0 and port 9 is position 8.
    m_nPort = settings.nPort - 1;
    // A speed code missing from the table stays at position 3, which is 0x3000 or 19200.
    m_nSpeed = 3;
    for (int i = 0; i < static_cast<int>(std::size(kSpeedCodes)); ++i)
        if (kSpeedCodes[i] == settings.nSpeedCode)
            m_nSpeed = i;
    m_nMode = settings.bInfrared ? 1 : 0;
    m_nDestination = settings.bCard ? 1 : 0;
}

BOOL CZaurusCommSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Comes after the base call because it reads the selection through m_mode, which the data
    // exchange has to bind first.
    OnModeChange();
    return TRUE;
}

void CZaurusCommSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MODE, m_mode);
    DDX_CBIndex(pDX, IDC_PORT, m_nPort);
    DDX_CBIndex(pDX, IDC_SPEED, m_nSpeed);
    DDX_CBIndex(pDX, IDC_MODE, m_nMode);
    DDX_CBIndex(pDX, IDC_DESTINATION, m_nDestination);
    if (pDX->m_bSaveAndValidate) {
        m_settings.nPort = m_nPort + 1;
        // A position outside the table, such as -1 for no selection, saves 0x3000 instead of
        // reading past the end.
        m_settings.nSpeedCode = kSpeedCodes[m_nSpeed >= 0 && m_nSpeed < 5 ? m_nSpeed : 3];
        m_settings.bInfrared = m_nMode == 1;
        m_settings.bCard = m_nDestination == 1;
    }
}

void CZaurusCommSettingsDlg::OnModeChange()
{
    // Only position 1 is infrared; no selection at all counts as cable.
    const BOOL bCable = m_mode.GetCurSel() != 1;
    if (CWnd* speed = GetDlgItem(IDC_SPEED))
        speed->EnableWindow(bCable);
}
