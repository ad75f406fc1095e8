/*
 * Fills and reads the combo boxes that choose a genre, and runs the dialogs that name one genre
 * and edit the whole list. The edit dialog works on its own copy of the file's genres: its
 * handlers change the copy and set the modified mark, OnOK writes the copy back if the mark is
 * set, and OnCancel drops it. The first record stands for "no genre" and is not offered for
 * editing. Each line of the edit list carries its record's index in the copy, so the list has to
 * be filled again whenever records are added or removed.
 */
#include "genredlgs.h"

#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/win/colordialog.h"
#include "platform/win/combobox.h"
#include "platform/win/controltext.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/edit.h"
#include "platform/win/messagebox.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/windowdc.h"

using platform::text::Cp932Literal;

namespace {

constexpr COLORREF kNewGenreColor = RGB(0, 255, 0);

const CDlgItem kNameItems[] = {
    {IDC_STATIC, CDlgItem::Static, "ジャンルの名称を入力してください", 0, 0, 0, 1, 2},
    {CGenreNameDialog::IDC_NAME, CDlgItem::Edit, "", 0, 1, 0, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 2, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 1},
};
const CDlgTemplate kNameTemplate{CGenreNameDialog::IDD, "追加", kNameItems, {240, 0}};

const CDlgItem kFrameItems[] = {
    {CGenreEditDialog::IDC_SWATCH, CDlgItem::Picture, "", SS_SUNKEN, 0, 0},
    {CGenreEditDialog::IDC_COLOR, CDlgItem::PushButton, "色の変更 ...", 0, 0, 1},
};
// LBS_EXTENDEDSEL lets several lines be selected at once, so the handlers ask SelectedLines and
// not for one current line.
const CDlgItem kEditItems[] = {
    {CGenreEditDialog::IDC_GENRES, CDlgItem::ListBox, "", LBS_EXTENDEDSEL, 0, 0, 5, 1},
    {CGenreEditDialog::IDC_ADD, CDlgItem::PushButton, "追加", 0, 0, 1},
    {CGenreEditDialog::IDC_RENAME, CDlgItem::PushButton, "名称変更", 0, 1, 1},
    {CGenreEditDialog::IDC_DELETE, CDlgItem::PushButton, "削除", 0, 2, 1},
    {IDC_STATIC, CDlgItem::GroupBox, "文字枠の色", 0, 3, 1, 1, 1, CDlgItem::Fill, kFrameItems},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 5, 0, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 5, 1},
};
const CDlgTemplate kEditTemplate{CGenreEditDialog::IDD, "ｼﾞｬﾝﾙ編集", kEditItems, {320, 260}};

int Ask(const char* utf8Text, UINT nType) { return AfxMessageBox(Cp932Literal(utf8Text).c_str(), nType); }

} // namespace

void FillGenreBox(CComboBox& box, const std::vector<PointGenre>& genres, LONG selectCode)
{
    box.ResetContent();
    int selected = 0;
    for (size_t i = 0; i < genres.size(); ++i) {
        // The first record is shown whatever its visible value, so "no genre" can be chosen from a
        // list that is not empty.
        if (i > 0 && !genres[i].visible)
            continue;
        // The line number is kept for the selection below, so the box must not sort: a later
        // insertion would shift it.
        const int line = box.AddString(i == 0 ? CString(Cp932Literal("[ ジャンル指定無し ]").c_str()) : genres[i].name);
        // The code, not the place in the list: a genre dialog opened from
        // another window may replace the list under a box not yet refilled.
        box.SetItemData(line, static_cast<DWORD_PTR>(static_cast<ULONG>(genres[i].code)));
        if (genres[i].code == selectCode && selected == 0)
            selected = line;
    }
    box.SetCurSel(box.GetCount() > 0 ? selected : -1);
}

LONG SelectedGenreCode(const CComboBox& box, const std::vector<PointGenre>& genres)
{
    const int line = box.GetCurSel();
    if (line < 0)
        return 0;
    const auto code = static_cast<LONG>(static_cast<ULONG>(box.GetItemData(line)));
    // The list may have changed since the box was filled. A code no longer in it yields 0, the
    // same answer as no selection.
    for (const PointGenre& genre : genres)
        if (genre.code == code)
            return code;
    return 0;
}

BEGIN_COMMAND_MAP(CGenreNameDialog, CDialog)
    ON_EN_CHANGE(CGenreNameDialog::IDC_NAME, OnNameChange)
END_COMMAND_MAP()

CGenreNameDialog::CGenreNameDialog(CWnd* pParent) : CDialog(kNameTemplate, pParent) {}

BOOL CGenreNameDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The text goes in before the selection is set, so the whole proposed name is selected and
    // typing replaces it.
    SetDlgItemText(IDC_NAME, m_strName);
    m_edit.SubclassDlgItem(IDC_NAME, this);
    m_edit.SetSel(0, -1);
    m_edit.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move the
    // focus to the first control.
    return FALSE;
}

// The name is copied at each change, so the caller can still read it after DoModal has returned
// and the window is gone.
void CGenreNameDialog::OnNameChange() { GetDlgItemText(IDC_NAME, m_strName); }

BEGIN_COMMAND_MAP(CGenreEditDialog, CDialog)
    ON_LBN_SELCHANGE(CGenreEditDialog::IDC_GENRES, OnSelChange)
    ON_CLBN_CHKCHANGE(CGenreEditDialog::IDC_GENRES, OnSelChange)
    ON_BN_CLICKED(CGenreEditDialog::IDC_COLOR, OnColor)
    ON_BN_CLICKED(CGenreEditDialog::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CGenreEditDialog::IDC_DELETE, OnDelete)
    ON_BN_CLICKED(CGenreEditDialog::IDC_RENAME, OnRename)
END_COMMAND_MAP()

CGenreEditDialog::CGenreEditDialog(CKivCustomPointFile* pFile, CWnd* pParent)
    : CDialog(kEditTemplate, pParent), m_pFile(pFile), m_genres(pFile->m_genres)
{
}

void CGenreEditDialog::SetProtectedGenre(BOOL bProtect, LONG code)
{
    // The protected genre can be neither unticked nor deleted; OnSelChange and OnDelete enforce
    // this. Its name and colour may still be changed.
    m_bProtect = bProtect;
    m_nProtectedCode = code;
}

CString CGenreEditDialog::ProposedName(const std::vector<PointGenre>& genres)
{
    // The plain name is tried first, then "(1)", "(2)" and so on. If the plain name and "(1)" are
    // taken, the result ends in "(2)". The list is finite, so a free name is always reached.
    // Hidden genres count as taken too.
    for (int n = 0;; ++n) {
        CString name = Cp932Literal("新しいジャンル").c_str();
        if (n > 0) {
            CString numbered;
            numbered.Format(Cp932Literal("新しいジャンル(%d)").c_str(), n);
            name = numbered;
        }
        bool taken = false;
        for (const PointGenre& genre : genres)
            taken = taken || platform::text::MbsCompareNoCase(genre.name.view(), name.view()) == 0;
        if (!taken)
            return name;
    }
}

PointGenre* CGenreEditDialog::RecordOf(int nLine)
{
    // The pointer leads into m_genres and is good only until a record is added or erased. The
    // range test also catches the -1 a list box gives for a bad line, which becomes a huge index.
    const auto index = static_cast<size_t>(m_list.GetItemData(nLine));
    return index < m_genres.size() ? &m_genres[index] : nullptr;
}

std::vector<int> CGenreEditDialog::SelectedLines() const
{
    // GetSelCount gives a negative error value on failure; the maximum with 0 turns that into an
    // empty result.
    std::vector<int> lines(static_cast<size_t>(std::max(m_list.GetSelCount(), 0)));
    if (!lines.empty())
        m_list.GetSelItems(static_cast<int>(lines.size()), lines.data());
    return lines;
}

void CGenreEditDialog::FillList()
{
    m_list.ResetContent();
    for (size_t i = 1; i < m_genres.size(); ++i) {
        const int line = m_list.AddString(m_genres[i].name);
        m_list.SetItemData(line, i);
        // Files written elsewhere may hold any non-zero value for a shown
        // genre; the map shows such a genre, and so does the tick.
        m_list.SetCheck(line, m_genres[i].visible != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CGenreEditDialog::ShowSwatch(BOOL bOn, COLORREF color)
{
    m_bSwatch = bOn;
    m_crCurrent = color;
    GetDlgItem(IDC_COLOR)->EnableWindow(bOn);
    // Renaming is enabled together with the colour, since both act on a single genre.
    GetDlgItem(IDC_RENAME)->EnableWindow(bOn);
    // The colour itself is drawn in OnPaint, from the two members set above.
    Invalidate(FALSE);
}

void CGenreEditDialog::SelectFirst()
{
    if (m_genres.size() > 1) {
        // In a multiple-selection list, -1 addresses every line, so this clears the selection
        // before the first line is chosen. SetSel sends no selection notice, so the swatch is set
        // directly.
        m_list.SetSel(-1, FALSE);
        m_list.SetSel(0, TRUE);
        ShowSwatch(TRUE, m_genres[1].color);
    } else {
        ShowSwatch(FALSE, 0);
    }
}

BOOL CGenreEditDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_GENRES, this);
    FillList();
    SelectFirst();
    m_bModified = FALSE;
    return TRUE;
}

void CGenreEditDialog::OnPaint()
{
    CPaintDC dc(this);
    CRect swatch;
    GetDlgItem(IDC_SWATCH)->GetWindowRect(&swatch);
    ScreenToClient(&swatch);
    // With no single genre selected, the swatch takes the button face colour and blends into the
    // dialog.
    CBrush brush(m_bSwatch ? m_crCurrent : GetSysColor(COLOR_BTNFACE));
    dc.FillRect(&swatch, &brush);
}

void CGenreEditDialog::OnSelChange()
{
    // This runs for ticks and for selection changes alike. The protected tick is put back before
    // the loop below compares ticks, so its removal never reaches the record or the modified mark.
    if (m_bProtect) {
        for (int line = 0; line < m_list.GetCount(); ++line) {
            const PointGenre* genre = RecordOf(line);
            if (genre && genre->code == m_nProtectedCode && m_list.GetCheck(line) != BST_CHECKED) {
                Ask("選択中のジャンルを変更することは出来ません。", MB_OK);
                m_list.SetCheck(line, BST_CHECKED);
                break;
            }
        }
    }
    // Only a tick the person changed is written: a shown genre keeps the
    // value its file gave it.
    for (int line = 0; line < m_list.GetCount(); ++line) {
        PointGenre* genre = RecordOf(line);
        const bool ticked = m_list.GetCheck(line) == BST_CHECKED;
        // A file value of 5 with the tick set counts as equal and stays 5. Unticking writes 0, and
        // ticking again writes 1.
        if (genre && ticked != (genre->visible != 0)) {
            genre->visible = ticked ? 1 : 0;
            m_bModified = TRUE;
        }
    }
    const std::vector<int> selected = SelectedLines();
    if (selected.size() == 1)
        ShowSwatch(TRUE, RecordOf(selected.front())->color);
    else
        ShowSwatch(FALSE, m_crCurrent);
}

void CGenreEditDialog::OnColor()
{
    const std::vector<int> selected = SelectedLines();
    // The button can still be enabled with nothing selected, because FillList empties the
    // selection after an addition or a renaming without touching the swatch.
    if (selected.empty())
        return;
    CColorDialog dialog(m_crCurrent, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    RecordOf(selected.front())->color = dialog.GetColor();
    m_bModified = TRUE;
    ShowSwatch(TRUE, dialog.GetColor());
}

void CGenreEditDialog::OnAdd()
{
    CGenreNameDialog name(this);
    name.SetName(ProposedName(m_genres));
    if (name.DoModal() != IDOK)
        return;
    // The code is taken at once: a cancelled dialog leaves it used.
    const std::optional<LONG> code = m_pFile->TakeGenreCode(m_genres);
    if (!code) {
        Ask("これ以上ジャンルを追加することは出来ません。", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The new record goes to the end, so the indexes of the others hold. Pointers into m_genres do
    // not survive this.
    m_genres.push_back(PointGenre{*code, name.GetName(), kNewGenreColor, 1});
    FillList();
    m_list.SetFocus();
    m_bModified = TRUE;
}

void CGenreEditDialog::OnDelete()
{
    const std::vector<int> selected = SelectedLines();
    if (selected.empty())
        return;
    if (m_bProtect) {
        // One protected genre among the selected lines stops the whole deletion, before the
        // question is asked.
        for (const int line : selected) {
            if (RecordOf(line)->code == m_nProtectedCode) {
                Ask("選択中のジャンルが含まれています。\nこのジャンルを削除することは出来ません。", MB_OK);
                return;
            }
        }
    }
    const CString question = CString(Cp932Literal(selected.size() == 1 ? "この" : "これらの").c_str()) +
                             Cp932Literal("ジャンルのデータはジャンル指定無しに変更されます。よろしいですか？").c_str();
    if (AfxMessageBox(question, MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
        return;
    for (auto line = selected.rbegin(); line != selected.rend(); ++line)
        m_genres.erase(m_genres.begin() + static_cast<std::ptrdiff_t>(m_list.GetItemData(*line)));
    FillList();
    SelectFirst();
    m_bModified = TRUE;
}

void CGenreEditDialog::OnRename()
{
    const std::vector<int> selected = SelectedLines();
    if (selected.size() != 1)
        return;
    PointGenre* genre = RecordOf(selected.front());
    CGenreNameDialog name(this);
    name.SetName(genre->name);
    if (name.DoModal() != IDOK)
        return;
    // The record pointer is still good after the modal dialog, because nothing there changes
    // m_genres. Only the name changes; the code stays, so whatever refers to the genre by code
    // still finds it.
    genre->name = name.GetName();
    FillList();
    m_list.SetFocus();
    m_bModified = TRUE;
}

void CGenreEditDialog::OnCancel()
{
    // The second button is the default, so Enter keeps the dialog open and the changes in it.
    if (m_bModified &&
        Ask("ジャンル情報が変更されています。\nこのまま破棄してもいいですか？", MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
        return;
    CDialog::OnCancel();
}

void CGenreEditDialog::OnOK()
{
    if (m_bModified)
        m_pFile->m_genres = m_genres;
    CDialog::OnOK();
}
