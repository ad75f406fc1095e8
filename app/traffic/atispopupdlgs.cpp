/*
 * Builds six dialogs from tables: each constructor hands the base class a template that joins a
 * dialog number, a caption and a list of controls. The confirmations hold fixed text and two
 * buttons. The record pop-ups add read-only fields that DoDataExchange ties to string members, so
 * a caller fills the members first and then creates the window or updates it. A field's control
 * number has to agree in the enum, the item table and the exchange.
 */
#include "atispopupdlgs.h"

#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"

namespace {

// Both confirmations show this sentence. It quotes the caption of their OK button, so the two
// texts have to change together.
constexpr const char* kPressConnect = "情報を受信する場合は  「接続」  ボタンを押してください。";

// The numbers after the style are row, column, rows spanned and columns spanned. The texts span
// both columns; the buttons share row 3, one aligned right in column 0 and the other left in
// column 1, so they meet in the middle.
const CDlgItem kDialQ2Items[] = {
    {IDC_STATIC, CDlgItem::Static, "ＡＴＩＳセンターに接続します。", 0, 0, 0, 1, 2},
    {IDC_STATIC, CDlgItem::Static,
     "このサービスは、交通情報サービス株式会社が提供する「ＡＴＩＳ交通情報」です。通話料の他に１接続５０円の情報料がかかります。",
     0, 1, 0, 1, 2},
    {IDC_STATIC, CDlgItem::Static, kPressConnect, 0, 2, 0, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "接続", WS_GROUP, 3, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 3, 1, 1, 1, CDlgItem::Left},
};
const CDlgTemplate kDialQ2Template{CAtisDialQ2Dlg::IDD, "ダイアルＱ２接続", kDialQ2Items, {420, 0}};

const CDlgItem kNiftyItems[] = {
    {IDC_STATIC, CDlgItem::Static, "ニフティサーブ経由で「AＴＩＳ交通情報」を取得します。", 0, 0, 0, 1, 2},
    {IDC_STATIC, CDlgItem::Static,
     "この情報は、ニフティサーブを経由して、交通情報サービス株式会社が提供しています。情報の料金は通信料の他に１接続５０円の情報料がかかります。",
     0, 1, 0, 1, 2},
    {IDC_STATIC, CDlgItem::Static, kPressConnect, 0, 2, 0, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "接続", WS_GROUP, 3, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 3, 1, 1, 1, CDlgItem::Left},
};
const CDlgTemplate kNiftyTemplate{CAtisNiftyDlg::IDD, "ニフティサーブ経由での接続", kNiftyItems, {420, 0}};

// IDCANCEL is the only button and also the default one, so Enter and Esc both close the pop-up.
const CDlgItem kJamItems[] = {
    {IDC_STATIC, CDlgItem::Static, "長さ:", 0, 0, 0},
    {CAtisJamDlg::IDC_LENGTH, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "状況:", 0, 1, 0},
    {CAtisJamDlg::IDC_LEVEL, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 1, 1},
    {IDCANCEL, CDlgItem::DefPushButton, "閉じる(&C)", WS_GROUP, 2, 0, 1, 2, CDlgItem::Right},
};
const CDlgTemplate kJamTemplate{CAtisJamDlg::IDD, "渋滞情報 ", kJamItems};

// Numbers such as 1029 and 1030 also occur in the congestion table; they need to be unique only
// within one dialog.
const CDlgItem kRegulationItems[] = {
    {IDC_STATIC, CDlgItem::Static, "規制:", 0, 0, 0},
    {CAtisRegulationDlg::IDC_REGULATION, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "終了予定:", 0, 1, 0},
    {CAtisRegulationDlg::IDC_END_TIME, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 1, 1},
    {IDC_STATIC, CDlgItem::Static, "原因:", 0, 2, 0},
    {CAtisRegulationDlg::IDC_CAUSE, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 2, 1},
    {IDCANCEL, CDlgItem::DefPushButton, "閉じる(&C)", WS_GROUP, 3, 0, 1, 2, CDlgItem::Right},
};
const CDlgTemplate kRegulationTemplate{CAtisRegulationDlg::IDD, "規制情報 ", kRegulationItems};

const CDlgItem kParkingItems[] = {
    {IDC_STATIC, CDlgItem::Static, "名称:", 0, 0, 0},
    {CAtisParkingDlg::IDC_NAME, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "状況:", 0, 1, 0},
    {CAtisParkingDlg::IDC_STATUS, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 1, 1},
    {IDCANCEL, CDlgItem::DefPushButton, "閉じる(&C)", WS_GROUP, 2, 0, 1, 2, CDlgItem::Right},
};
const CDlgTemplate kParkingTemplate{CAtisParkingDlg::IDD, "駐車場情報", kParkingItems};

// Four columns instead of two, so that row 5 can hold two pairs of label and field side by side.
// The first three fields span columns 1 to 3, the description and the place the whole width.
const CDlgItem kRegulation2Items[] = {
    {IDC_STATIC, CDlgItem::Static, "規制:", 0, 0, 0},
    {CAtisRegulation2Dlg::IDC_REGULATION, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 0, 1, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "終了予定:", 0, 1, 0},
    {CAtisRegulation2Dlg::IDC_END_TIME, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 1, 1, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "原因:", 0, 2, 0},
    {CAtisRegulation2Dlg::IDC_CAUSE, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 2, 1, 1, 3},
    {CAtisRegulation2Dlg::IDC_DESCRIPTION, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 3, 0, 1, 4},
    {CAtisRegulation2Dlg::IDC_PLACE, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 4, 0, 1, 4},
    {IDC_STATIC, CDlgItem::Static, "上流", 0, 5, 0},
    {CAtisRegulation2Dlg::IDC_UPSTREAM, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 5, 1},
    {IDC_STATIC, CDlgItem::Static, "下流", 0, 5, 2},
    {CAtisRegulation2Dlg::IDC_DOWNSTREAM, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 5, 3},
    {IDCANCEL, CDlgItem::DefPushButton, "閉じる(&C)", WS_GROUP, 6, 0, 1, 4, CDlgItem::Right},
};
const CDlgTemplate kRegulation2Template{CAtisRegulation2Dlg::IDD, "規制情報", kRegulation2Items};

} // namespace

CAtisDialQ2Dlg::CAtisDialQ2Dlg(CWnd* pParent) : CDialog(kDialQ2Template, pParent) {}

CAtisNiftyDlg::CAtisNiftyDlg(CWnd* pParent) : CDialog(kNiftyTemplate, pParent) {}

BOOL CAtisTitledDlg::OnInitDialog()
{
    // The base call runs the first data exchange, which puts the member strings into the controls.
    CDialog::OnInitDialog();
    // This happens once, when the window is created. A window reused for a later record needs
    // SetWindowText from its caller; a new m_strTitle alone leaves the caption as it was.
    SetWindowText(m_strTitle);
    return TRUE;
}

// Not a CAtisTitledDlg: the template's caption serves for each congestion record.
CAtisJamDlg::CAtisJamDlg(CWnd* pParent) : CDialog(kJamTemplate, pParent) {}

// UpdateData(FALSE) comes through here to copy members into fields; UpdateData(TRUE) would copy
// the other way.
void CAtisJamDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LENGTH, m_strLength);
    DDX_Text(pDX, IDC_LEVEL, m_strLevel);
}

CAtisRegulationDlg::CAtisRegulationDlg(CWnd* pParent) : CAtisTitledDlg(kRegulationTemplate, pParent) {}

void CAtisRegulationDlg::DoDataExchange(CDataExchange* pDX)
{
    CAtisTitledDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REGULATION, m_strRegulation);
    DDX_Text(pDX, IDC_END_TIME, m_strEndTime);
    DDX_Text(pDX, IDC_CAUSE, m_strCause);
}

CAtisParkingDlg::CAtisParkingDlg(CWnd* pParent) : CAtisTitledDlg(kParkingTemplate, pParent) {}

void CAtisParkingDlg::DoDataExchange(CDataExchange* pDX)
{
    CAtisTitledDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
}

CAtisRegulation2Dlg::CAtisRegulation2Dlg(CWnd* pParent) : CAtisTitledDlg(kRegulation2Template, pParent) {}

// The dialog object is reused from record to record, so a caller has to set all seven strings: one
// left out would still show the text of the record before.
void CAtisRegulation2Dlg::DoDataExchange(CDataExchange* pDX)
{
    CAtisTitledDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_REGULATION, m_strRegulation);
    DDX_Text(pDX, IDC_END_TIME, m_strEndTime);
    DDX_Text(pDX, IDC_CAUSE, m_strCause);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_PLACE, m_strPlace);
    DDX_Text(pDX, IDC_UPSTREAM, m_strUpstream);
    DDX_Text(pDX, IDC_DOWNSTREAM, m_strDownstream);
}
