/*
 * Lays out the wizard's last two dialogs and ties their buttons and edits to the wizard. The theme
 * page only hands its two texts in and out and switches the dialog's default button as the focus
 * enters and leaves the message. The finish page ends the work through the wizard and then moves
 * it on or back.
 */
#include "wizthemepages.h"

#include "mpswizard.h"

#include "platform/win/dlgtemplate.h"

namespace {

// The numbers after the style are row, column, row span and column span: the theme edit's 0, 1, 1,
// 2 puts it in row 0, column 1, one row high and two columns wide.
const CDlgItem kThemeItems[] = {
    {IDC_STATIC, CDlgItem::Static, "テーマ(&T)：", 0, 0, 0},
    {CWizThemePage::IDC_THEME, CDlgItem::Edit, "", 0, 0, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "ツールバーに表示されます", 0, 1, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "メッセージ(&M)：", 0, 2, 0},
    {CWizThemePage::IDC_MESSAGE, CDlgItem::Edit, "", ES_MULTILINE, 2, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "メッセージボックスに表示されます", 0, 3, 1, 1, 2},
    {CWizThemePage::IDC_BACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 4, 0},
    {CWizThemePage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 4, 1},
    {CWizThemePage::IDC_CANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 4, 2},
};
const CDlgTemplate kThemeTemplate{CWizThemePage::IDD, WIZARD_CAPTION("テーマ・メッセージの入力"), kThemeItems,
                                  {400, 0}};

const CDlgItem kFinishItems[] = {
    {IDC_STATIC, CDlgItem::Static, "スクリプトの新規作成・編集が完了しました。", 0, 0, 0, 1, 2},
    {CWizFinishPage::IDC_MORE, CDlgItem::PushButton, "追加作成(&M)", WS_GROUP, 1, 0},
    {CWizFinishPage::IDC_FINISH, CDlgItem::DefPushButton, "完了(&E)", 0, 1, 1},
};
const CDlgTemplate kFinishTemplate{CWizFinishPage::IDD, WIZARD_CAPTION("完了"), kFinishItems, {360, 0}};

} // namespace

BEGIN_COMMAND_MAP(CWizThemePage, CWizPage)
    ON_EN_SETFOCUS(CWizThemePage::IDC_MESSAGE, OnMessageFocus)
    ON_EN_KILLFOCUS(CWizThemePage::IDC_MESSAGE, OnMessageBlur)
END_COMMAND_MAP()

CWizThemePage::CWizThemePage(CMPSWizard* pWizard)
    : CWizPage(kThemeTemplate, {IDC_BACK, IDC_NEXT, IDC_CANCEL}, pWizard)
{
}

void CWizThemePage::GetTexts(CString& theme, CString& message) const
{
    theme = ItemText(IDC_THEME);
    message = ItemText(IDC_MESSAGE);
}

void CWizThemePage::SetTexts(const CString& theme, const CString& message)
{
    SetDlgItemText(IDC_THEME, theme);
    SetDlgItemText(IDC_MESSAGE, message);
}

void CWizThemePage::OnMessageFocus() { SetDefID(0); }

// Undoes OnMessageFocus: without it Enter would no longer press the next button, the template's
// default, once the message had been visited.
void CWizThemePage::OnMessageBlur() { SetDefID(IDC_NEXT); }

// The base class gets 0 for all three of its buttons, so this page's two buttons reach their
// handlers through this map.
BEGIN_COMMAND_MAP(CWizFinishPage, CWizPage)
    ON_BN_CLICKED(CWizFinishPage::IDC_FINISH, OnFinish)
    ON_BN_CLICKED(CWizFinishPage::IDC_MORE, OnMore)
END_COMMAND_MAP()

CWizFinishPage::CWizFinishPage(CMPSWizard* pWizard) : CWizPage(kFinishTemplate, {0, 0, 0}, pWizard) {}

void CWizFinishPage::OnFinish()
{
    // End comes before the move, here as in OnMore.
    m_pWizard->End();
    m_pWizard->Next();
}

void CWizFinishPage::OnMore()
{
    m_pWizard->End();
    m_pWizard->Back();
}
