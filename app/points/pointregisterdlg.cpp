/*
 * Lists the points of the user's point file and carries each command to the file, the rows and the
 * map together. A row holds a bare pointer to a point the file owns, so the rows have to follow
 * changes in the file's list. FillList selects the first row, and the notification of that runs
 * OnItemChanged, which sets the header, buttons and genre box. A map double click arms the move
 * button and a newly selected row disarms it. Changes raise the modified flag, which makes
 * CanClose ask before new, open and close; CancelDetail then ends an edit still open.
 */
#include "pointregisterdlg.h"

#include "genredlgs.h"
#include "pointdetaildlg.h"
#include "pointhost.h"

#include "app/map/kivmap.h"
#include "app/map/programbitmap.h"
#include "platform/core/exceptions.h"
#include "platform/files/pathparts.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/icon.h"
#include "platform/text/cp932.h"
#include "platform/win/controltext.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"

using platform::text::Cp932Literal;

namespace {

constexpr UINT kRefreshViewMessage = WM_USER + 32;
constexpr int kMainIcon = 128;

// LVS_EDITLABELS is what lets EditLabel open a title for typing, and LVS_SHOWSELALWAYS keeps the
// selection visible while the focus is elsewhere, for example on the map.
QWidget* MakeList(CWnd*, QWidget* pParent)
{
    return CListCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS |
                                             LVS_EDITLABELS);
}

const CDlgItem kDisplayItems[] = {
    {CPointRegisterDialog::IDC_TEXT_MODE, CDlgItem::RadioButton, "文字", WS_GROUP, 0, 0},
    {CPointRegisterDialog::IDC_DOT_MODE, CDlgItem::RadioButton, "ﾎﾟｲﾝﾄ", 0, 0, 1},
};
const CDlgItem kItems[] = {
    {CPointRegisterDialog::IDC_FILE, CDlgItem::Static, "", 0, 0, 0, 1, 2},
    {CPointRegisterDialog::IDC_TITLE, CDlgItem::Static, "", 0, 1, 0, 1, 2},
    {CPointRegisterDialog::IDC_POSITION, CDlgItem::Static, "", 0, 2, 0, 1, 2},
    {CPointRegisterDialog::IDC_LIST, CDlgItem::Custom, "", 0, 3, 0, 10, 1, CDlgItem::Fill, {}, MakeList},
    {CPointRegisterDialog::IDC_ADD, CDlgItem::PushButton, "追加", 0, 3, 1},
    {CPointRegisterDialog::IDC_MOVE, CDlgItem::PushButton, "位置変更", 0, 4, 1},
    {CPointRegisterDialog::IDC_DELETE, CDlgItem::PushButton, "削除", 0, 5, 1},
    {CPointRegisterDialog::IDC_DETAIL, CDlgItem::PushButton, "詳細 ...", 0, 6, 1},
    {CPointRegisterDialog::IDC_JUMP, CDlgItem::PushButton, "ﾊｲﾊﾟｰﾘﾝｸへｼﾞｬﾝﾌﾟ", 0, 7, 1},
    {CPointRegisterDialog::IDC_SHOW, CDlgItem::PushButton, "地図上に表示", 0, 8, 1},
    {CPointRegisterDialog::IDC_GENRE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST, 9, 1},
    {CPointRegisterDialog::IDC_GENRE_CHANGE, CDlgItem::PushButton, "ｼﾞｬﾝﾙ変更", 0, 10, 1},
    {CPointRegisterDialog::IDC_GENRE_EDIT, CDlgItem::PushButton, "編集 ...", 0, 11, 1},
    {IDC_STATIC, CDlgItem::GroupBox, "表示形式", 0, 12, 1, 1, 1, CDlgItem::Fill, kDisplayItems},
    {IDCANCEL, CDlgItem::PushButton, "終了", WS_GROUP, 13, 1},
};
const CDlgTemplate kTemplate{CPointRegisterDialog::IDD, "ﾎﾟｲﾝﾄ(ﾊｲﾊﾟｰﾘﾝｸ)登録", kItems, {520, 360}};

CString Sjis(const char* utf8) { return CString(Cp932Literal(utf8).c_str()); }

// The path with its extension replaced by ".rdc".
CString WithRdcExtension(const CString& path)
{
    // "trip.txt" gives "trip.rdc". A dot that belongs to a folder name is not taken for an
    // extension, so "a.b\list" gives "a.b\list.rdc".
    const int dot = path.ReverseFind('.');
    return (dot >= static_cast<int>(platform::files::NameStart(path.view())) ? path.Left(dot) : path) + ".rdc";
}

int Tell(const char* utf8Text, UINT nType) { return AfxMessageBox(Cp932Literal(utf8Text).c_str(), nType); }

} // namespace

CString ResolveLinkTarget(const CString& target, const CString& pointFilePath)
{
    // A scheme with "://", a leading slash or backslash, or a drive letter makes a target
    // absolute, and it is returned unchanged. Otherwise "memo.htm" in the point file
    // "C:\maps\a.rdc" becomes "C:\maps\memo.htm". The length test guards the look at the second
    // character.
    const bool absolute = target.Find("://") >= 0 || target.Left(1) == "\\" || target.Left(1) == "/" ||
                          (target.GetLength() > 1 && target[1] == ':');
    const CString folder = platform::files::FolderOf(pointFilePath);
    if (absolute || target.IsEmpty() || folder.IsEmpty())
        return target;
    return folder + target;
}

BEGIN_COMMAND_MAP(CPointRegisterDialog, CDialog)
    ON_BN_CLICKED(CPointRegisterDialog::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CPointRegisterDialog::IDC_MOVE, OnMove)
    ON_BN_CLICKED(CPointRegisterDialog::IDC_DELETE, OnDelete)
    ON_BN_CLICKED(CPointRegisterDialog::IDC_DETAIL, OnDetail)
    ON_BN_CLICKED(CPointRegisterDialog::IDC_SHOW, OnShowOnMap)
    ON_BN_CLICKED(CPointRegisterDialog::IDC_JUMP, OnJump)
    ON_BN_CLICKED(CPointRegisterDialog::IDC_GENRE_CHANGE, OnGenreChange)
    ON_BN_CLICKED(CPointRegisterDialog::IDC_GENRE_EDIT, OnGenreEdit)
    ON_BN_CLICKED(CPointRegisterDialog::IDC_TEXT_MODE, OnTextMode)
    ON_BN_CLICKED(CPointRegisterDialog::IDC_DOT_MODE, OnDotMode)
    ON_COMMAND(CPointRegisterDialog::ID_FILE_NEW, OnFileNew)
    ON_COMMAND(CPointRegisterDialog::ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(CPointRegisterDialog::ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(CPointRegisterDialog::ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(CPointRegisterDialog::ID_FILE_CLOSE, OnCancel)
    ON_NOTIFY(LVN_ITEMCHANGED, CPointRegisterDialog::IDC_LIST, OnItemChanged)
    ON_NOTIFY(LVN_BEGINLABELEDIT, CPointRegisterDialog::IDC_LIST, OnBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, CPointRegisterDialog::IDC_LIST, OnEndLabelEdit)
    ON_NOTIFY(NM_DBLCLK, CPointRegisterDialog::IDC_LIST, OnListDblClk)
END_COMMAND_MAP()

CPointRegisterDialog::CPointRegisterDialog() : CDialog(kTemplate)
{
    CMenu file;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, ID_FILE_NEW, Cp932Literal("新規作成(&N)...").c_str());
    file.AppendMenu(MF_STRING, ID_FILE_OPEN, Cp932Literal("開く(&O)").c_str());
    file.AppendMenu(MF_STRING, ID_FILE_SAVE, Cp932Literal("上書き保存(&S)...").c_str());
    file.AppendMenu(MF_STRING, ID_FILE_SAVE_AS, Cp932Literal("名前を付けて保存(&A)...").c_str());
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, ID_FILE_CLOSE, Cp932Literal("閉じる(&X)").c_str());
    m_menu.CreateMenu();
    // Detach hands the popup over to the menu bar. Without it the local CMenu would destroy the
    // popup when the constructor ends.
    m_menu.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(file.Detach()), Cp932Literal("ﾌｧｲﾙ(&F)").c_str());
}

CPointRegisterDialog::~CPointRegisterDialog()
{
    // Taking the window down here still runs this class's OnDestroy, which saves the window
    // rectangle through m_pHost, so the host has to be alive at this point.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CPointRegisterDialog::Create(BOOL bOpen, CKivCustomPointFile* pFile, IPointHost* pHost, CWnd* pParent)
{
    // File and host are set before the window is made, since OnInitDialog uses both. When the file
    // choice is cancelled or the file is not read, no window is made and the caller gets FALSE.
    m_pFile = pFile;
    m_pHost = pHost;
    if (bOpen) {
        try {
            if (!m_pFile->ImportDialog("*.rdc"))
                return FALSE;
        } catch (const CException&) {
            return FALSE;
        }
    } else {
        m_pFile->StartNew();
    }
    return MakeWindow(pParent);
}

BOOL CPointRegisterDialog::CreateForFile(const CString& path, CKivCustomPointFile* pFile, IPointHost* pHost,
                                         CWnd* pParent)
{
    m_pFile = pFile;
    m_pHost = pHost;
    try {
        // A path without "*" is read directly; one with "*" would open the file dialog, as in
        // Create.
        if (!m_pFile->ImportDialog(path))
            return FALSE;
    } catch (const CException&) {
        return FALSE;
    }
    return MakeWindow(pParent);
}

BOOL CPointRegisterDialog::MakeWindow(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

BOOL CPointRegisterDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetMenu(&m_menu);
    SetSizeGrip(TRUE);
    if (const HICON icon = LoadIcon(kMainIcon)) {
        SetIcon(icon, TRUE);
        DestroyIcon(icon);
    }
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_genreBox.SubclassDlgItem(IDC_GENRE, this);
    struct Column {
        const char* title;
        int extra;
    };
    const Column columns[] = {{"タイトル", 100}, {"緯度経度", 50}, {"ジャンル", 50}, {"詳細", 300}};
    for (int i = 0; i < 4; ++i) {
        const CString title = Sjis(columns[i].title);
        // The column is as wide as its title in the list's font plus a fixed number of pixels as
        // room for the contents.
        m_list.InsertColumn(i, title, LVCFMT_LEFT, m_list.GetStringWidth(title) + columns[i].extra);
    }
    // Row images: a point, and a point with a hyperlink. Made with the
    // first window, not with the frame that holds the dialog at start-up.
    if (m_images.GetImageCount() == 0) {
        m_images.Create(16, 16, ILC_MASK, 2, 2);
        CBitmap rows;
        *rows.GetImage() = LoadProgramBitmap(IDB_ROWS);
        m_images.Add(&rows, RGB(255, 0, 255));
    }
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    // The rows come first, because FillGenres and ShowFileInfo both read the point of row 0.
    FillList();
    FillGenres();
    CheckRadioButton(IDC_TEXT_MODE, IDC_DOT_MODE, m_nDisplay == 0 ? IDC_TEXT_MODE : IDC_DOT_MODE);
    SetModified(FALSE);
    // The size from the template becomes the smallest size allowed. It is measured before the kept
    // rectangle is applied; measured after, the minimum would be whatever size the user last left.
    CRect initial;
    GetWindowRect(&initial);
    SetMinTrackSize(initial.Size());
    ShowFileInfo();
    GetDlgItem(IDC_MOVE)->EnableWindow(FALSE);
    const CRect saved = m_pHost->ReadDialogRect();
    // Placed as GetWindowRect measured it when the window was destroyed,
    // neither raised nor activated.
    if (saved.left || saved.top || saved.right || saved.bottom)
        MoveWindow(&saved, TRUE);
    return TRUE;
}

void CPointRegisterDialog::OnDestroy()
{
    // The rectangle has to be read before the base class finishes with the window.
    CRect rect;
    GetWindowRect(&rect);
    m_pHost->WriteDialogRect(rect);
    CDialog::OnDestroy();
}

CString CPointRegisterDialog::GetFilePath() const
{
    // Empty while the dialog is closed, even though m_pFile still points to the file object.
    return GetSafeHwnd() && m_pFile ? m_pFile->GetFileName() : CString();
}

// The row must exist. AppendRow stores the pointer as CSortListRecord, so it is turned back into
// that type first and then into CPointRecord; a direct cast from the number could give a wrong
// address where the base does not lie at the start of the object.
CPointRecord* CPointRegisterDialog::PointOfRow(int nRow) const
{
    auto* record = reinterpret_cast<CSortListRecord*>(m_list.GetItemData(nRow));
    return static_cast<CPointRecord*>(record);
}

// Gives -1 for null and for a point that has no row, such as one FillList left out because its
// genre is hidden.
int CPointRegisterDialog::RowOf(const CPointRecord* pPoint) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (PointOfRow(row) == pPoint)
            return row;
    return -1;
}

int CPointRegisterDialog::FirstSelectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

void CPointRegisterDialog::WriteRow(int nRow, CPointRecord* pPoint)
{
    // A genre the file does not know and the first entry of the genre list both show as "no
    // genre". The null test comes first, so the list's first entry is looked at just when a genre
    // was found.
    const PointGenre* genre = m_pFile->GenreOf(*pPoint);
    m_list.SetItem(nRow, 0, LVIF_TEXT | LVIF_IMAGE, pPoint->GetTitle(), pPoint->GetLinkTitle().IsEmpty() ? 0 : 1, 0,
                   0, 0);
    m_list.SetItemText(nRow, 1, FormatLatLongDms(pPoint->GetPosition()));
    m_list.SetItemText(nRow, 2,
                       !genre || genre == &m_pFile->m_genres.front() ? Sjis("[ ジャンル指定無し ]") : genre->name);
    m_list.SetItemText(nRow, 3, pPoint->GetMemo());
}

int CPointRegisterDialog::AppendRow(CPointRecord* pPoint)
{
    const int row = m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_list.GetItemCount(), pPoint->GetTitle(),
                                      0, 0, 0, reinterpret_cast<LPARAM>(static_cast<CSortListRecord*>(pPoint)));
    if (row >= 0)
        WriteRow(row, pPoint);
    return row;
}

void CPointRegisterDialog::FillList()
{
    // While m_bBusy is set, OnItemChanged ignores notifications from rows being removed and added.
    // It is lowered again before row 0 is selected, because that selection is meant to be heard.
    m_bBusy = TRUE;
    m_list.DeleteAllItems();
    for (const auto& [column, title] : {std::pair{0, "タイトル"}, std::pair{2, "ジャンル"}}) {
        const CString text = Sjis(title);
        LVCOLUMN header{};
        header.mask = LVCF_TEXT;
        header.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(text));
        m_list.SetColumn(column, &header);
    }
    if (!m_pFile) {
        m_bBusy = FALSE;
        return;
    }
    for (int i = 0; i < m_pFile->GetCount(); ++i) {
        CPointRecord* point = m_pFile->PointAt(i);
        // Points without a genre are listed, and so are those whose genre the file does not know;
        // a point is left out when its genre is found and set invisible. It stays in the file all
        // the same.
        if (point->m_nGenre != 0) {
            const PointGenre* genre = m_pFile->GenreOf(*point);
            if (genre && !genre->visible)
                continue;
        }
        AppendRow(point);
    }
    m_bBusy = FALSE;
    if (m_list.GetItemCount() > 0) {
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnablePointButtons(TRUE, PointOfRow(0));
    } else {
        EnablePointButtons(FALSE, nullptr);
    }
}

void CPointRegisterDialog::FillGenres()
{
    const LONG first = m_list.GetItemCount() > 0 ? PointOfRow(0)->m_nGenre : 0;
    FillGenreBox(m_genreBox, m_pFile->m_genres, first);
}

// A null point means the one in the first selected row. Jumping also needs the point's link flag.
// The move button is not handled here, as it depends on a double click on the map.
void CPointRegisterDialog::EnablePointButtons(BOOL bEnable, const CPointRecord* pPoint)
{
    for (const int id : {IDC_SHOW, IDC_DETAIL, IDC_DELETE, IDC_GENRE_CHANGE})
        GetDlgItem(id)->EnableWindow(bEnable);
    if (!pPoint) {
        const int row = FirstSelectedRow();
        pPoint = row >= 0 ? PointOfRow(row) : nullptr;
    }
    GetDlgItem(IDC_JUMP)->EnableWindow(bEnable && pPoint && pPoint->GetLinkFlag());
}

void CPointRegisterDialog::ShowFileInfo()
{
    // Shows row 0, which is the row FillList has just selected, so this belongs after FillList.
    const bool rows = m_list.GetItemCount() > 0;
    SetDlgItemText(IDC_TITLE, rows ? PointOfRow(0)->GetTitle() : CString());
    SetDlgItemText(IDC_POSITION, rows ? FormatLatLongDms(PointOfRow(0)->GetPosition()) : CString());
    SetDlgItemText(IDC_FILE, platform::files::FileNameOf(m_pFile->GetFileName()));
    InvalidateAllPoints();
}

void CPointRegisterDialog::InvalidatePoint(CPointRecord* pPoint)
{
    if (CKivMap* map = m_pHost->GetPointMap(); map && map->GetSafeHwnd())
        pPoint->Invalidate(map, map);
}

void CPointRegisterDialog::InvalidateAllPoints()
{
    if (CKivMap* map = m_pHost->GetPointMap(); map && map->GetSafeHwnd())
        m_pFile->ForEachPoint(map);
}

BOOL CPointRegisterDialog::GetMark(CLatLong& position)
{
    // The caller gets the mark or, after the message, FALSE, and then has to leave everything as
    // it is.
    if (m_pHost->GetMarkPosition(&position))
        return TRUE;
    Tell("先に地図上での場所を指定してください", MB_OK);
    return FALSE;
}

void CPointRegisterDialog::MarkPoint(CPointRecord* pPoint)
{
    m_pFile->SetMarkedPoint(pPoint);
}

void CPointRegisterDialog::OpenLink(CPointRecord* pPoint)
{
    // Relative targets were always meant from the point file's folder.
    m_pHost->OpenHyperlink(ResolveLinkTarget(pPoint->GetLinkTarget(), m_pFile->GetFileName()),
                           pPoint->GetLinkLocation());
}

void CPointRegisterDialog::OnAdd()
{
    CLatLong mark;
    if (!GetMark(mark))
        return;
    // The new point belongs to the unique_ptr until the file accepts it, so a refusal deletes it
    // on return. It is released after AssignId succeeds, when the file's list holds it; releasing
    // earlier would lose it on a refusal.
    auto made = std::make_unique<CPointRecord>(mark, Sjis("新しいテキスト"), 1, 0, CString(), CString(), CString());
    if (!AssignId(made.get()))
        return;
    CPointRecord* point = made.release();  // the file's now
    const int row = AppendRow(point);
    InvalidatePoint(point);
    m_list.SetFocus();
    // Opens the provisional title for typing at once; what is entered arrives in OnEndLabelEdit.
    m_list.EditLabel(row);
    SetModified(TRUE);
}

BOOL CPointRegisterDialog::AssignId(CPointRecord* pPoint)
{
    // A new point gets the genre the box shows at the moment, which is that of the last selected
    // row unless the user picked another.
    pPoint->m_nGenre = SelectedGenreCode(m_genreBox, m_pFile->m_genres);
    if (m_pFile->AssignIdAndAdd(pPoint))
        return TRUE;
    Tell("これ以上ポイントを登録することは出来ません。", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// Takes the point over in either case: the file holds it on success, and it is deleted here when
// the file refuses it. The caller must not use the pointer after a refusal.
void CPointRegisterDialog::AddListItem(CPointRecord* pPoint)
{
    if (!AssignId(pPoint)) {
        delete pPoint;
        return;
    }
    const int row = AppendRow(pPoint);
    m_list.SetItem(row, 0, LVIF_IMAGE, nullptr, pPoint->GetLinkFlag() ? 1 : 0, 0, 0, 0);
    m_list.EditLabel(row);
    // The mark has served its purpose, so it is taken off the map and moving waits for the next
    // double click.
    m_pHost->EraseMark();
    GetDlgItem(IDC_MOVE)->EnableWindow(FALSE);
    SetModified(TRUE);
}

void CPointRegisterDialog::OnMove()
{
    CLatLong mark;
    if (!GetMark(mark))
        return;
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    CPointRecord* point = PointOfRow(row);
    // Invalidated at the old position and, after SetPosition, at the new one, so the map clears
    // the first and draws the second.
    InvalidatePoint(point);
    point->SetPosition(mark);
    m_list.SetItemText(row, 1, FormatLatLongDms(mark));
    InvalidatePoint(point);
    SetModified(TRUE);
}

void CPointRegisterDialog::OnDelete()
{
    if (Tell("このデータを削除してよろしいですか？", MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
        return;
    // Deleting a row shifts those below it up, so the search for a selected row starts again from
    // the top each time round.
    for (int row = FirstSelectedRow(); row >= 0; row = FirstSelectedRow()) {
        CPointRecord* point = PointOfRow(row);
        // The row goes first because it holds the pointer. Ending the input mode and invalidating
        // both need the point alive, and Remove deletes it, so Remove comes last. The marker is
        // dropped since it may be a copy of this very point.
        m_list.DeleteItem(row);
        m_pHost->EndInputMode(point);
        InvalidatePoint(point);
        if (m_pFile->GetMarkedPoint())
            m_pFile->SetMarkedPoint(nullptr);
        m_pFile->Remove(point);
    }
    // A deleted row tells of no change of selection: the header and the
    // buttons would go on showing the point that went.
    SetDlgItemText(IDC_TITLE, CString());
    SetDlgItemText(IDC_POSITION, CString());
    EnablePointButtons(FALSE, nullptr);
    SetModified(TRUE);
}

void CPointRegisterDialog::OnDetail()
{
    const int row = FirstSelectedRow();
    // One detail dialog at a time: with its window open, or with no row selected, nothing happens.
    // The object itself is kept and used again for the next point.
    if ((m_pDetail && m_pDetail->GetSafeHwnd()) || row < 0)
        return;
    if (!m_pDetail)
        m_pDetail = std::make_unique<CPointDetailDialog>(this, m_pHost);
    // The detail dialog stands beside this one, which it disables until it
    // reports back.
    if (m_pDetail->Create(m_pFile, PointOfRow(row), GetParent()))
        EnableWindow(FALSE);
}

void CPointRegisterDialog::OnDetailClosed(BOOL bChanged)
{
    EnableWindow(TRUE);
    const int row = FirstSelectedRow();
    // Stays null when no row is selected; RowOf then gives -1 below and the selection FillList
    // made stands.
    CPointRecord* point = row >= 0 ? PointOfRow(row) : nullptr;
    // A genre dialog of the detail's refilled the rows with the edit under
    // way, which Cancel has taken back.
    if (point)
        WriteRow(row, point);
    if (!bChanged)
        return;
    if (point)
        EnablePointButtons(TRUE, point);
    FillGenres();
    FillList();
    // FillList has selected row 0, so the selection is moved back to the edited point. If its new
    // genre is hidden it has no row any more, and row 0 stays selected.
    if (const int again = RowOf(point); again >= 0) {
        m_list.SetItemState(-1, 0, LVIS_SELECTED);
        m_list.SetItemState(again, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(again, FALSE);
    }
    SetModified(TRUE);
}

void CPointRegisterDialog::OnShowOnMap()
{
    // With several rows selected the points are taken in turn. There is one marker, so both it and
    // the map end up at the last of them.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        CPointRecord* point = PointOfRow(row);
        MarkPoint(point);
        m_pHost->ShowPosition(point->GetPosition());
    }
}

void CPointRegisterDialog::OnJump()
{
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        CPointRecord* point = PointOfRow(row);
        MarkPoint(point);
        OpenLink(point);
    }
}

void CPointRegisterDialog::OnGenreChange()
{
    // Works on the first selected row. The modified flag is raised just when the genre differs, so
    // choosing the same one again does not lead to a question on closing.
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    CPointRecord* point = PointOfRow(row);
    const LONG code = SelectedGenreCode(m_genreBox, m_pFile->m_genres);
    if (code != point->m_nGenre)
        SetModified(TRUE);
    point->m_nGenre = code;
    WriteRow(row, point);
    InvalidatePoint(point);
}

void CPointRegisterDialog::DropLostGenres()
{
    for (int i = 0; i < m_pFile->GetCount(); ++i)
        if (!m_pFile->FindGenre(m_pFile->PointAt(i)->m_nGenre))
            m_pFile->PointAt(i)->m_nGenre = 0;
}

void CPointRegisterDialog::OnGenreEdit()
{
    CGenreEditDialog dialog(m_pFile, this);
    if (dialog.DoModal() != IDOK)
        return;
    OnGenresEdited(nullptr);
}

// Also called by the detail dialog, which passes its point so that its row stays selected; null
// leaves the selection on row 0.
void CPointRegisterDialog::OnGenresEdited(CPointRecord* pKeepSelected)
{
    // Comes before FillList, because the rows show genre names and are filtered by genre.
    DropLostGenres();
    FillList();
    if (const int row = pKeepSelected ? RowOf(pKeepSelected) : -1; row >= 0) {
        m_list.SetItemState(-1, 0, LVIS_SELECTED);
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(row, FALSE);
    }
    const int row = FirstSelectedRow();
    FillGenreBox(m_genreBox, m_pFile->m_genres, row >= 0 ? PointOfRow(row)->m_nGenre : 0);
    SetModified(TRUE);
    InvalidateAllPoints();
}

void CPointRegisterDialog::OnTextMode() { SetDisplay(0); }

void CPointRegisterDialog::OnDotMode() { SetDisplay(1); }

void CPointRegisterDialog::SetDisplay(int nDisplay)
{
    // Labels and dots cover different areas, so the points are invalidated once in the old form
    // and once in the new.
    InvalidateAllPoints();
    m_nDisplay = nDisplay;
    m_pFile->SetState(1);
    // Dots are not picked by the mouse.
    m_pFile->m_bHitTest = nDisplay == 0 ? 1 : 0;
    m_pFile->m_nDisplayMode = nDisplay == 0 ? CKivCustomPointFile::kModeText : CKivCustomPointFile::kModeDots;
    InvalidateAllPoints();
}

void CPointRegisterDialog::OnFileNew()
{
    if (!CanClose(TRUE))
        return;
    // From here on the order matters: the detail dialog points into the old list and has to end
    // first, and the old points must still exist to be invalidated. StartNew comes after both.
    CancelDetail();
    InvalidateAllPoints();
    m_pHost->EndInputMode(nullptr);
    m_pFile->SetMarkedPoint(nullptr);
    m_pFile->StartNew();
    SetModified(FALSE);
    FillList();
    FillGenres();
    ShowFileInfo();
}

void CPointRegisterDialog::OnFileOpen()
{
    if (!CanClose(TRUE))
        return;
    CancelDetail();
    InvalidateAllPoints();
    m_pHost->EndInputMode(nullptr);
    m_pFile->SetMarkedPoint(nullptr);
    // An exception from reading counts as a file not opened. The rows are refilled whatever the
    // outcome, as they hold pointers to the file's points and must match the list it has now.
    BOOL opened = FALSE;
    try {
        opened = m_pFile->ImportDialog("*.rdc");
    } catch (const CException&) {
    }
    FillList();
    FillGenres();
    ShowFileInfo();
    // A file not read leaves the list it had, changes included.
    if (opened)
        SetModified(FALSE);
}

void CPointRegisterDialog::OnFileSave()
{
    // Without changes nothing is written. A list that has its own file is saved there without a
    // question, and another one asks for a name.
    if (m_bModified && m_pFile->ExportDialog(FALSE, m_pFile->GetFileName()))
        SetModified(FALSE);
}

void CPointRegisterDialog::OnFileSaveAs()
{
    if (m_pFile->ExportDialog(TRUE, "*.rdc")) {
        SetModified(FALSE);
        SetDlgItemText(IDC_FILE, platform::files::FileNameOf(m_pFile->GetFileName()));
    }
}

// TRUE means the caller may go on: nothing was changed, the answer was No, or the save succeeded.
// Cancel stops the caller, and so does a save that failed or was called off, since going on would
// lose the changes.
BOOL CPointRegisterDialog::CanClose(BOOL bWithCancel)
{
    // The detail's edit is no change yet, so the question does not count
    // it; cancelled, the person goes back to the detail as he left it.
    if (!m_bModified)
        return TRUE;
    CString question;
    question.Format(Cp932Literal("ﾌｧｲﾙ:%sには変更があります保存しますか").c_str(),
                    m_pFile->GetFileName().GetString());
    const int answer = AfxMessageBox(question, bWithCancel ? MB_YESNOCANCEL : MB_YESNO);
    if (answer == IDCANCEL)
        return FALSE;
    if (answer != IDYES)
        return TRUE;
    // Only the detail dialog's OK keeps its edit: the file gets the point
    // as it was, and the edit stays under way.
    const auto save = [&] { return m_pFile->ExportDialog(TRUE, WithRdcExtension(m_pFile->GetFileName())); };
    const BOOL saved = m_pDetail && m_pDetail->GetSafeHwnd() ? m_pDetail->WithPointAsItWas(save) : save();
    if (!saved)
        return FALSE;
    SetModified(FALSE);
    return TRUE;
}

void CPointRegisterDialog::CancelDetail()
{
    // SendMessage returns after the detail dialog has handled the cancel, so the point is restored
    // and OnDetailClosed has run before the caller touches the list.
    if (m_pDetail && m_pDetail->GetSafeHwnd())
        m_pDetail->SendMessage(WM_COMMAND, IDCANCEL);
}

void CPointRegisterDialog::OnCancel()
{
    if (!CanClose(TRUE))
        return;
    CloseDialog();
}

// Closes without asking; OnCancel puts the question first. The detail edit ends, the input mode
// stops and the points are invalidated while they still exist, and after that RemoveAll deletes
// them.
void CPointRegisterDialog::CloseDialog()
{
    CancelDetail();
    SetModified(FALSE);
    m_pHost->EndInputMode(nullptr);
    InvalidateAllPoints();
    m_pFile->SetMarkedPoint(nullptr);
    m_pFile->RemoveAll();
    m_pFile->ResetGenres();
    m_pDetail.reset();
    // The message is posted, not sent, so the parent handles it after this window is gone. The
    // parent has to be fetched before DestroyWindow.
    if (CWnd* parent = GetParent())
        parent->PostMessage(kRefreshViewMessage, 0, 0);
    DestroyWindow();
}

void CPointRegisterDialog::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    if (m_bBusy || !(change->uChanged & LVIF_STATE) || change->iItem < 0)
        return;
    // Exclusive or leaves the bits that changed. A row that goes from no state to selected and
    // focused passes; one that merely gains the focus has no change in the selected bit and is
    // ignored.
    if (!((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
        return;
    const BOOL selected = (change->uNewState & LVIS_SELECTED) != 0;
    CPointRecord* point = PointOfRow(change->iItem);
    EnablePointButtons(selected, point);
    if (!selected)
        return;
    SetDlgItemText(IDC_TITLE, point->GetTitle());
    SetDlgItemText(IDC_POSITION, FormatLatLongDms(point->GetPosition()));
    // The mark was set with the earlier row in view, so it goes, and moving the newly selected
    // point needs a fresh double click on the map.
    m_pHost->EraseMark();
    FillGenreBox(m_genreBox, m_pFile->m_genres, point->m_nGenre);
    GetDlgItem(IDC_MOVE)->EnableWindow(FALSE);
}

void CPointRegisterDialog::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    EnablePointButtons(FALSE, nullptr);
    *pResult = 0;
}

void CPointRegisterDialog::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    // A null text means the editing was cancelled, and the point keeps its title.
    if (!info->item.pszText || info->item.iItem < 0)
        return;
    CPointRecord* point = PointOfRow(info->item.iItem);
    InvalidatePoint(point);
    const CString title = info->item.pszText;
    point->SetTitle(title);
    // The link title follows the new title while the link is on, by the same rule as in the detail
    // dialog's Apply.
    point->SetLink(point->GetLinkFlag(), point->GetLinkTarget(), point->GetLinkLocation(),
                   point->GetLinkFlag() ? title : CString());
    m_list.SetItemText(info->item.iItem, 0, title);
    InvalidatePoint(point);
    SetModified(TRUE);
    EnablePointButtons(TRUE, point);
    *pResult = TRUE;
}

void CPointRegisterDialog::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    OnShowOnMap();
    *pResult = 0;
}

// Ignored while the detail dialog is open, so the selection does not move away under an edit. A
// point without a row is ignored too. If its link flag is set, the point is also marked and its
// link opened.
void CPointRegisterDialog::SelectPoint(CPointRecord* pPoint)
{
    if (m_pDetail && m_pDetail->GetSafeHwnd())
        return;
    const int row = RowOf(pPoint);
    if (row < 0)
        return;
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
    if (pPoint->GetLinkFlag()) {
        MarkPoint(pPoint);
        OpenLink(pPoint);
    }
}

void CPointRegisterDialog::OnMapDoubleClick(UINT nFlags, const CLatLong& position)
{
    if (m_pDetail && m_pDetail->GetSafeHwnd())
        m_pDetail->OnMapDoubleClick(nFlags, position);
    // Arms the move button, which a newly selected row switches off. The position is not kept
    // here: OnMove asks the host for the mark when the button is pressed.
    GetDlgItem(IDC_MOVE)->EnableWindow(TRUE);
}
