/*
 * Lays out and runs two dialogs that edit texts held in their public members. The caller fills the
 * members before the dialog runs; the text dialog copies them to its fields itself and stores them
 * back only after its checks, while the container dialog moves them through DoDataExchange in both
 * directions.
 */
#include "hlinkdlgs.h"

#include "platform/text/cp932.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"

namespace {

using platform::text::Cp932Literal;

// The edit fields' ids are those OnInitDialog and OnOK use to reach them, so table and methods
// have to change together.
const CDlgItem kHlinkTextItems[] = {
    {IDC_STATIC, CDlgItem::Static,
     "ｺﾋﾟｰ操作によって、他のｱﾌﾟﾘｹｰｼｮﾝに地図ﾃﾞｰﾀをﾊｲﾊﾟｰﾘﾝｸ貼付けすることができます。(ﾊｲﾊﾟｰﾘﾝｸﾀｰｹﾞｯﾄ機能)その際の、"
     "文字の設定を行います。",
     0, 0, 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "相手のｱﾌﾟﾘｹｰｼｮﾝから呼ばれた場合に地図上に表示する文字（5文字以内）", 0, 1, 0, 1, 3},
    {CHlinkTextDlg::IDC_MAP_LABEL, CDlgItem::Edit, "", WS_GROUP, 2, 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static,
     "相手のｱﾌﾟﾘｹｰｼｮﾝに貼付ける文字(地図上の文字をｺﾋﾟｰした場合はその文字が貼付きます)", 0, 3, 0, 1, 3},
    {CHlinkTextDlg::IDC_PASTE_TEXT, CDlgItem::Edit, "", WS_GROUP, 4, 0, 1, 3},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 5, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 5, 2},
};
const CDlgTemplate kHlinkTextTemplate{CHlinkTextDlg::IDD, "ﾊｲﾊﾟｰﾘﾝｸ(ﾀｰｹﾞｯﾄ)文字の設定", kHlinkTextItems, {420, 0}};

const CDlgItem kHlinkContainerItems[] = {
    {IDC_STATIC, CDlgItem::Static, "ﾘﾝｸ先のﾌｧｲﾙ/URL :", 0, 0, 0},
    {CHlinkContainerDlg::IDC_TARGET, CDlgItem::Edit, "", WS_GROUP, 0, 1},
    {CHlinkContainerDlg::IDC_BROWSE, CDlgItem::PushButton, "参照...", 0, 0, 2},
    {IDC_STATIC, CDlgItem::Static, "ﾌｧｲﾙ内の位置(省略可) :", 0, 1, 0},
    {CHlinkContainerDlg::IDC_LOCATION, CDlgItem::Edit, "", WS_GROUP, 1, 1},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 2, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 2},
};
const CDlgTemplate kHlinkContainerTemplate{CHlinkContainerDlg::IDD, "ﾊｲﾊﾟｰﾘﾝｸｺﾝﾃﾅ編集", kHlinkContainerItems,
                                           {420, 0}};

} // namespace

CHlinkTextDlg::CHlinkTextDlg(CWnd* pParent) : CDialog(kHlinkTextTemplate, pParent) {}

BOOL CHlinkTextDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MAP_LABEL, m_strMapLabel);
    SetDlgItemText(IDC_PASTE_TEXT, m_strPasteText);
    return TRUE;
}

void CHlinkTextDlg::OnOK()
{
    // Read into locals first, so a refused input leaves the members as the caller set them.
    CString label, paste;
    GetDlgItemText(IDC_MAP_LABEL, label);
    GetDlgItemText(IDC_PASTE_TEXT, paste);
    // Only an empty field is refused; a single blank counts as text.
    if (label.IsEmpty() || paste.IsEmpty()) {
        AfxMessageBox(Cp932Literal("何か文字を入力してください。").c_str());
        return;
    }
    // The length is in bytes: five double-byte characters make 10 and pass, six make 12 and are
    // refused.
    if (label.GetLength() > kMaxMapLabel) {
        AfxMessageBox(Cp932Literal("地図上に表示する文字列は5文字以内にしてください。").c_str());
        return;
    }
    m_strMapLabel = label;
    m_strPasteText = paste;
    CDialog::OnOK();
}

BEGIN_COMMAND_MAP(CHlinkContainerDlg, CDialog)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
END_COMMAND_MAP()

CHlinkContainerDlg::CHlinkContainerDlg(CWnd* pParent) : CDialog(kHlinkContainerTemplate, pParent) {}

// One list serves both directions: UpdateData(TRUE) reads the fields into the members,
// UpdateData(FALSE) writes them back.
void CHlinkContainerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOCATION, m_strLocation);
    DDX_Text(pDX, IDC_TARGET, m_strTarget);
}

void CHlinkContainerDlg::OnBrowse()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Takes in what the user has typed first; without it, the UpdateData(FALSE) below would put
    // the old location back over a newly typed one. The members change here even if the dialog is
    // cancelled later, so callers should use them only after IDOK.
    UpdateData(TRUE);
    m_strTarget = dialog.GetPathName();
    UpdateData(FALSE);
}
