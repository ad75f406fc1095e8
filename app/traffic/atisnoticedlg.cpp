/*
 * Fills the notices dialog from pointers the caller has put in m_notices before the dialog opens.
 * A static table lays out the controls, the data exchange binds the time field and the list, and
 * the initialisation then turns each notice into rows. The notices are only read, and must stay
 * alive until the rows are built.
 */
#include "atisnoticedlg.h"

#include "platform/text/cp932.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"

using platform::text::Cp932Literal;

namespace {

QWidget* MakeList(CWnd*, QWidget* pParent)
{
    return CListCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT);
}

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "更新日時:", 0, 0, 0},
    {CAtisNoticeDlg::IDC_UPDATE_TIME, CDlgItem::Edit, "", ES_READONLY | WS_GROUP, 0, 1},
    {CAtisNoticeDlg::IDC_NOTICES, CDlgItem::Custom, "", WS_GROUP, 1, 0, 1, 2, CDlgItem::Fill, {}, MakeList},
    {IDCANCEL, CDlgItem::DefPushButton, "閉じる(&C)", WS_GROUP, 2, 0, 1, 2, CDlgItem::Right},
};
const CDlgTemplate kTemplate{CAtisNoticeDlg::IDD, "お知らせ", kItems, {480, 300}};

constexpr char kBlank[] = " ";

} // namespace

CAtisNoticeDlg::CAtisNoticeDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}

void CAtisNoticeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_UPDATE_TIME, m_strUpdateTime);
    DDX_Control(pDX, IDC_NOTICES, m_list);
}

BOOL CAtisNoticeDlg::OnInitDialog()
{
    // The base call comes first, since m_list is bound to its control only in DoDataExchange and
    // the columns need that control.
    CDialog::OnInitDialog();
    m_list.InsertColumn(0, Cp932Literal("情報源").c_str(), LVCFMT_LEFT,
                        m_list.GetStringWidth(Cp932Literal("交通情報サービス株式会社  ").c_str()));
    m_list.InsertColumn(1, Cp932Literal("内容").c_str(), LVCFMT_LEFT,
                        m_list.GetStringWidth(Cp932Literal("交通情報サービス株式会社自治体   ").c_str()));
    // Each line of the text gets its own row, and only the first names the issuer: "A\nB" gives
    // issuer/A, blank/B, then the spacer row. An empty text still gives one row with the issuer.
    for (const CAtisNotice* notice : m_notices) {
        std::string_view content = notice->m_strText.view();
        bool first = true;
        for (;;) {
            const size_t end = content.find('\n');
            const int row = m_list.InsertItem(m_list.GetItemCount(), first ? notice->m_strIssuer.GetString() : kBlank);
            m_list.SetItemText(row, 1, std::string(content.substr(0, end)).c_str());
            first = false;
            if (end == std::string_view::npos)
                break;
            content.remove_prefix(end + 1);
        }
        const int spacer = m_list.InsertItem(m_list.GetItemCount(), kBlank);
        m_list.SetItemText(spacer, 1, "");
    }
    return TRUE;
}
