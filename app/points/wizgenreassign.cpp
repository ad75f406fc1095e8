/*
 * Lets the user move the wizard's objects between a chosen genre and no genre, with one list box
 * for each side and a preview of the genre's style. The chosen genre is kept as a code, which
 * decides what the left-over side is compared with, what is previewed and where objects are moved
 * to. List lines carry object pointers, so the lists are filled again whenever the objects are
 * replaced. Editing the genres works on copies of the table and the objects, which the host takes
 * over when the edit ends with OK.
 */
#include "wizgenreassign.h"

#include "genrehost.h"
#include "genreobjectlist.h"
#include "mapviewrefresh.h"
#include "wizardhost.h"
#include "wizgenreedit.h"
#include "wizgenrepreview.h"

#include "foundation/iconcache.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/windowdc.h"

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

namespace {

// Room for a 32-pixel icon and its label frame.
constexpr int kPreviewHeight = 48;

using Page = CWizGenreAssignPage;

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "ジャンル：", 0, 0, 0},
    {Page::IDC_GENRE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | CBS_SORT | WS_GROUP, 0, 1},
    {Page::IDC_EDIT, CDlgItem::PushButton, "ジャンル編集(&E)...", WS_GROUP, 0, 2},
    {IDC_STATIC, CDlgItem::Static, "図式：", 0, 1, 0},
    {Page::IDC_PREVIEW, CDlgItem::Picture, "", SS_BLACKFRAME, 1, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "ジャンル未指定のタイトル：", 0, 2, 0},
    {IDC_STATIC, CDlgItem::Static, "タイトル一覧：", 0, 2, 2},
    {Page::IDC_UNASSIGNED, CDlgItem::ListBox, "", LBS_EXTENDEDSEL | LBS_NOTIFY | WS_GROUP, 3, 0, 2, 1},
    {Page::IDC_ASSIGN, CDlgItem::PushButton, ">>>", WS_GROUP, 3, 1, 1, 1, CDlgItem::VCenter},
    {Page::IDC_UNASSIGN, CDlgItem::PushButton, "<<<", 0, 4, 1, 1, 1, CDlgItem::VCenter},
    {Page::IDC_TITLES, CDlgItem::ListBox, "", LBS_EXTENDEDSEL | LBS_NOTIFY | WS_GROUP, 3, 2, 2, 1},
    {IDC_STATIC, CDlgItem::Static, "タイトルを選択して矢印ボタンを押す。", 0, 5, 0, 1, 2},
    {IDOK, CDlgItem::DefPushButton, "終了", WS_GROUP, 5, 2, 1, 1, CDlgItem::Right},
};
const CDlgTemplate kTemplate{Page::IDD, "ﾏｯﾌﾟｻｰﾊﾞｳｨｻﾞｰﾄﾞ  - ジャンル指定", kItems, {420, 320}};

// Objects that share their graphics with others let them go first, so
// that the graphics are deleted once.
void DetachAll(const CGenreObjectList& objects)
{
    for (const auto& object : objects.GetObjects())
        object->Init(0, nullptr, nullptr);
}

} // namespace

CString GenreObjectLabel(const CGenreObject& object)
{
    return object.m_strName.IsEmpty() ? GeneratedObjectLabel(object.m_nKind, object.m_nSerial) : object.m_strName;
}

BEGIN_COMMAND_MAP(CWizGenreAssignPage, CDialog)
    ON_BN_CLICKED(IDC_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_ASSIGN, OnAssign)
    ON_BN_CLICKED(IDC_UNASSIGN, OnUnassign)
    ON_CBN_SELCHANGE(IDC_GENRE, OnGenreChange)
    ON_LBN_SELCHANGE(IDC_TITLES, UpdateArrows)
    ON_LBN_SELCHANGE(IDC_UNASSIGNED, UpdateArrows)
END_COMMAND_MAP()

CWizGenreAssignPage::CWizGenreAssignPage(IWizardHost* pHost, CWnd* pParent)
    : CDialog(kTemplate, pParent), m_pHost(pHost)
{
}

// Asked of the host on each call, because OnEdit replaces both the list and the table; a reference
// kept from before that would point at the old pair.
CGenreObjectList& CWizGenreAssignPage::Objects() const { return *m_pHost->GetWizardObjects(); }

CGenreTable& CWizGenreAssignPage::Table() const { return *Objects().GetGenreTable(); }

IGenreHost* CWizGenreAssignPage::GenreHost() const { return m_pHost->GetWizardGenreHost(); }

BOOL CWizGenreAssignPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_genres.SubclassDlgItem(IDC_GENRE, this);
    m_titles.SubclassDlgItem(IDC_TITLES, this);
    m_unassigned.SubclassDlgItem(IDC_UNASSIGNED, this);
    GetDlgItem(IDC_PREVIEW)->GetWidget()->setMinimumHeight(kPreviewHeight);
    // The genre combo never holds code 0, so FillGenres finds no match and settles on the first
    // entry. It has to run before FillCurrentTitles, which lists the objects of the code it chose.
    m_llCurrentCode = 0;
    FillGenres();
    FillCurrentTitles();
    FillTitles(m_unassigned, 0);
    UpdateArrows();
    return TRUE;
}

void CWizGenreAssignPage::FillGenres()
{
    m_genres.ResetContent();
    for (const auto& [code, style] : Table().GetStyles()) {
        if (code == 0)
            continue;
        // The whole code is the entry's data: codes of more than four bytes
        // are genres too.
        m_genres.SetItemData(m_genres.AddString(style->m_strName), static_cast<DWORD_PTR>(code));
    }
    // The combo sorts its entries by name, so the current genre is looked for by its code once all
    // of them are in.
    for (int i = 0; i < m_genres.GetCount(); ++i)
        if (static_cast<LONGLONG>(m_genres.GetItemData(i)) == m_llCurrentCode) {
            m_genres.SetCurSel(i);
            return;
        }
    // The current genre is gone or none was chosen yet: the first entry takes its place, and the
    // code follows so that combo, title list and preview agree. An empty combo gets no selection.
    m_genres.SetCurSel(m_genres.GetCount() > 0 ? 0 : -1);
    if (m_genres.GetCount() > 0)
        m_llCurrentCode = static_cast<LONGLONG>(m_genres.GetItemData(0));
}

void CWizGenreAssignPage::FillTitles(CListBox& list, LONGLONG code, bool bShow)
{
    list.ResetContent();
    if (!bShow)
        return;
    for (const auto& object : Objects().GetObjects())
        if (object->m_llGenre == code)
            list.SetItemData(list.AddString(GenreObjectLabel(*object)), reinterpret_cast<DWORD_PTR>(object.get()));
}

// Without any genre there is no genre to list: the objects without one
// are only on the right.
void CWizGenreAssignPage::FillCurrentTitles() { FillTitles(m_titles, m_llCurrentCode, m_genres.GetCount() > 0); }

void CWizGenreAssignPage::UpdateArrows()
{
    // Assigning needs a genre to assign to as well as a selected object; taking a genre away needs
    // only the selection.
    GetDlgItem(IDC_ASSIGN)->EnableWindow(m_unassigned.GetSelCount() > 0 && m_genres.GetCount() > 0);
    GetDlgItem(IDC_UNASSIGN)->EnableWindow(m_titles.GetSelCount() > 0);
}

void CWizGenreAssignPage::MoveSelected(CListBox& from, CListBox& to, LONGLONG code)
{
    // GetSelCount can give a negative error value, which must not become a huge vector size.
    std::vector<int> lines(static_cast<size_t>(std::max(from.GetSelCount(), 0)));
    if (lines.empty())
        return;
    from.GetSelItems(static_cast<int>(lines.size()), lines.data());
    // Clears the target's old selection, so that just the lines moved now end up selected there.
    to.SetSel(-1, FALSE);
    // The objects are collected before any line is deleted, since the line numbers are good only
    // for the untouched list.
    std::vector<CGenreObject*> moved;
    for (const int line : lines)
        moved.push_back(reinterpret_cast<CGenreObject*>(from.GetItemData(line)));
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        from.DeleteString(static_cast<UINT>(*line));
    for (CGenreObject* object : moved) {
        // The genre is set before the style is applied, as ApplyGenreStyle learns of it only
        // through the object.
        object->m_llGenre = code;
        ApplyGenreStyle(*object, Table(), GenreHost());
        const int line = to.AddString(GenreObjectLabel(*object));
        to.SetItemData(line, reinterpret_cast<DWORD_PTR>(object));
        to.SetSel(line, TRUE);
    }
    from.SetSel(-1, FALSE);
    if (from.GetCount() > 0)
        from.SetSel(0, TRUE);
    // A list box sends no selection message for changes made by the program, so the arrows are
    // updated by hand.
    UpdateArrows();
    RepaintMapView();
}

void CWizGenreAssignPage::OnAssign()
{
    if (m_genres.GetCount() > 0)
        MoveSelected(m_unassigned, m_titles, m_llCurrentCode);
}

void CWizGenreAssignPage::OnUnassign() { MoveSelected(m_titles, m_unassigned, 0); }

void CWizGenreAssignPage::OnGenreChange()
{
    const int index = m_genres.GetCurSel();
    if (index >= 0)
        m_llCurrentCode = static_cast<LONGLONG>(m_genres.GetItemData(index));
    FillCurrentTitles();
    UpdateArrows();
    // Brings on OnPaint, which draws the preview for the new code.
    Invalidate(FALSE);
}

void CWizGenreAssignPage::OnEdit()
{
    CGenreObjectList& original = Objects();
    // The dialog gets a copy of the table and a list of copied objects bound to that table, so a
    // cancelled edit leaves the wizard's pair untouched.
    std::unique_ptr<CGenreTable> table = Table().Copy();
    auto objects = std::make_unique<CGenreObjectList>(table.get(), GenreHost());
    for (const auto& object : original.GetObjects())
        objects->AddTail(new CGenreObject(*object));
    // The theme and the message travel with the objects.
    objects->m_strTheme = original.m_strTheme;
    objects->m_strMessage = original.m_strMessage;
    objects->m_bDisplay = original.m_bDisplay;

    CWizGenreEditPage dialog(GenreHost() ? GenreHost()->GetGenreIcons() : nullptr, this);
    dialog.SetTables(table.get(), objects.get());
    dialog.SetSelectedCode(m_llCurrentCode);
    if (dialog.DoModal() != IDOK) {
        // The copies are about to be destroyed while the originals stay in use, so the copies are
        // the ones to let go of the shared graphics.
        DetachAll(*objects);
        return;
    }
    // On OK it is the other way round: the originals let go, and the copies live on with the
    // graphics. This has to come before the replacement, after which the reference to the original
    // list is not used.
    DetachAll(original);
    m_pHost->ReplaceWizardGenres(std::move(table), std::move(objects));
    // Objects() and Table() now give the new pair. Styles may have been changed and genres deleted
    // in the dialog, so each object has its style applied again.
    for (const auto& object : Objects().GetObjects())
        ApplyGenreStyle(*object, Table(), GenreHost());
    Objects().RefreshVisible(nullptr);
    // Keeps the current genre if it still exists, otherwise takes the first; the lists are then
    // filled from the new objects, as their old pointers are no longer good.
    FillGenres();
    FillCurrentTitles();
    FillTitles(m_unassigned, 0);
    UpdateArrows();
    Invalidate(FALSE);
}

CRect CWizGenreAssignPage::PreviewRect()
{
    CRect rect;
    GetDlgItem(IDC_PREVIEW)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

void CWizGenreAssignPage::OnPaint()
{
    CPaintDC dc(this);
    CRect rect = PreviewRect();
    // Keeps the drawing inside the one-pixel black frame.
    rect.DeflateRect(1, 1);
    DrawGenrePreview(&dc, rect, Table().Lookup(m_llCurrentCode), GenreHost() ? GenreHost()->GetGenreIcons() : nullptr);
}
