#include "atisinfodlg.h"

#include "atisdocument.h"
#include "atisinfosheet.h"
#include "atispopupdlgs.h"

#include "platform/text/cp932.h"
#include "platform/win/dlgtemplate.h"

#include <ctime>

using platform::text::Cp932Literal;

namespace {

const CDlgItem kItems[] = {
    {CAtisInfoDlg::IDC_STATUS, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 0, 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "更新日時:", 0, 1, 0},
    {CAtisInfoDlg::IDC_UPDATE_TIME, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 1, 1, 1, 2},
    {CAtisInfoDlg::IDC_UPDATE, CDlgItem::DefPushButton, "情報更新(&U)", WS_GROUP, 2, 0},
    {CAtisInfoDlg::IDC_NOTICE, CDlgItem::PushButton, "お知らせ(&I)...", WS_GROUP, 2, 1},
    {CAtisInfoDlg::IDC_SETTINGS, CDlgItem::PushButton, "設定(&S)...", WS_GROUP, 2, 2},
    {IDCANCEL, CDlgItem::PushButton, "閉じる(&C)", WS_GROUP, 3, 2},
};
const CDlgTemplate kTemplate{CAtisInfoDlg::IDD, "ＡＴＩＳ交通情報", kItems, {360, 0}};

} // namespace

BEGIN_COMMAND_MAP(CAtisInfoDlg, CDialog)
    ON_BN_CLICKED(IDC_NOTICE, OnNotice)
    ON_BN_CLICKED(IDC_SETTINGS, OnSettings)
END_COMMAND_MAP()

CAtisInfoDlg::CAtisInfoDlg(CAtisDocument* pDoc, CWnd* pParent) : CDialog(kTemplate, pParent), m_pDoc(pDoc) {}

CAtisInfoDlg::~CAtisInfoDlg()
{
    m_pLink.reset();
    DestroyWindow();
}

BOOL CAtisInfoDlg::Create(CWnd* pParent)
{
    m_bModal = FALSE;
    return CDialog::Create(IDD, pParent);
}

void CAtisInfoDlg::SetSettings(const AtisSettings& settings)
{
    if (!m_pSession)
        m_pSession = std::make_unique<CAtisSession>();
    m_pSession->m_settings = settings;
}

void CAtisInfoDlg::StartUp()
{
    if (m_pDoc && m_pDoc->RunDialer() > 0)
        return;
    for (int nID : {int{IDC_UPDATE}, int{IDC_SETTINGS}, int{IDC_NOTICE}})
        if (CWnd* button = GetDlgItem(nID))
            button->EnableWindow(FALSE);
    SetStatus(Cp932Literal("モデムがインストールされていません。").c_str());
}

BOOL CAtisInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pLink.reset();
    m_bBusy = FALSE;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    CString time;
    time.Format(Cp932Literal("%d年%02d月%02d日 %02d時%02d分").c_str(), local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min);
    SetDlgItemText(IDC_UPDATE_TIME, time);
    m_trafficBlock.clear();
    m_congestionBlock.clear();
    SetStatus(Cp932Literal("ＡＴＩＳ交通情報を表示します。").c_str());
    return TRUE;
}

LRESULT CAtisInfoDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_ATIS_DONE:
        OnAtisDone();
        return 0;
    case UM_ATIS_ERROR:
        OnAtisError(wParam, lParam);
        return 0;
    case UM_ATIS_PROGRESS:
        OnAtisProgress(wParam, lParam);
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CAtisInfoDlg::SetStatus(const char* text) { SetDlgItemText(IDC_STATUS, text); }

void CAtisInfoDlg::EnableControls(BOOL bEnable)
{
    for (int nID : {int{IDC_SETTINGS}, int{IDC_NOTICE}, int{IDCANCEL}})
        if (CWnd* button = GetDlgItem(nID))
            button->EnableWindow(bEnable);
}

void CAtisInfoDlg::OnOK() { OnUpdate(); }

void CAtisInfoDlg::OnUpdate()
{
    if (!m_pSession)
        return;
    const int type = m_pSession->GetConnectionType();
    if (!m_bBusy) {
        if (type == CAtisSession::kDialQ2 && CAtisDialQ2Dlg(this).DoModal() != IDOK)
            return;
        if (type == CAtisSession::kGateway && CAtisNiftyDlg(this).DoModal() != IDOK)
            return;
    }
    EnableControls(FALSE);
    m_pLink.reset();  // hangs up
    m_trafficBlock.clear();
    m_congestionBlock.clear();
    if (!m_bBusy) {
        SetDlgItemText(IDC_UPDATE, Cp932Literal("通信中断").c_str());
        SetStatus(Cp932Literal(type == CAtisSession::kGateway ? "ニフティサーブに接続中です。"
                                                               : "ＡＴＩＳセンターに接続中です。")
                      .c_str());
        m_pLink = std::make_unique<CAtisLinkWnd>(m_pSession.get());
        m_pLink->Connect(this);
    } else {
        SetStatus(Cp932Literal("中断しました。").c_str());
        SetDlgItemText(IDC_UPDATE, Cp932Literal("情報更新").c_str());
        EnableControls(TRUE);
    }
    m_bBusy = !m_bBusy;
}

void CAtisInfoDlg::EndUpdate()
{
    m_bBusy = FALSE;
    SetDlgItemText(IDC_UPDATE, Cp932Literal("情報更新").c_str());
}

// A link deleted by a cancel may have told something before it went: what
// arrives without a link is dropped.
void CAtisInfoDlg::OnAtisProgress(WPARAM state, LPARAM dropped)
{
    if (!m_pLink)
        return;
    if (dropped == 1) {
        if (!m_bBusy)
            return;
        EndUpdate();
        SetStatus("");
        EnableControls(TRUE);
        return;
    }
    const CString text = CAtisLinkWnd::GetStepMessage(static_cast<int>(state));
    if (!text.IsEmpty())
        SetStatus(text);
}

void CAtisInfoDlg::OnAtisError(WPARAM kind, LPARAM code)
{
    if (!m_pLink)
        return;
    EndUpdate();
    SetStatus(CAtisLinkWnd::GetErrorText(kind, code));
    EnableControls(TRUE);
}

void CAtisInfoDlg::OnAtisDone()
{
    EndUpdate();
    if (!m_pLink)
        return;
    // The blocks are decoded and drawn elsewhere; here they are kept.
    m_trafficBlock = m_pLink->GetTrafficBlock();
    m_congestionBlock = m_pLink->GetCongestionBlock();
    SetStatus(Cp932Literal("受信終了しました。").c_str());
    EnableControls(TRUE);
}

void CAtisInfoDlg::OnNotice()
{
    // The notices come with the decoded data.
    SetStatus(Cp932Literal("データがありません。").c_str());
}

void CAtisInfoDlg::OnSettings()
{
    if (!m_pSession)
        return;
    AtisSettings settings = m_pSession->m_settings;
    std::vector<CString> palettes;
    const BOOL hasMap = m_pDoc && m_pDoc->GetPaletteTitles(palettes);
    CAtisInfoSheet sheet(this);
    sheet.m_pSettings = &settings;
    sheet.m_pPaletteTitles = hasMap ? &palettes : nullptr;
    sheet.LoadFromSettings();
    if (sheet.DoModal() != IDOK)
        return;
    sheet.SaveToSettings();
    m_pSession->m_settings = settings;
}

void CAtisInfoDlg::OnCancel()
{
    if (m_bModal)
        CDialog::OnCancel();
    else
        DestroyWindow();
}

void CAtisInfoDlg::OnDestroy()
{
    // The window goes before the object: the call goes with the window.
    m_pLink.reset();
    m_bBusy = FALSE;
    CDialog::OnDestroy();
}
