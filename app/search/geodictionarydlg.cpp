/*
 * The window is a front for the document's place list: LoadKind has the list read one kind, and
 * FillGenres and FillList then build the genre box and the rows from it. Each row carries a
 * pointer to its entry, not a copy, so the rows have to be refilled after every Reload. The
 * handlers write the filter, the chosen entry, the display mode and the state into the place list
 * and then post a redraw, and the main window does the drawing. Create must supply the place list
 * before any of this runs. Pictures open in a window of their own that reports back when it
 * closes.
 */
#include "geodictionarydlg.h"

#include "geodictionaryhost.h"

#include "app/export/jpegfile.h"
#include "app/map/programbitmap.h"
#include "app/points/oldpointimport.h"
#include "platform/files/pathparts.h"
#include "platform/gdi/icon.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/win/cursor.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/winapp.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <array>

using platform::text::Cp932Literal;

namespace {

using Dlg = CGeoDictionaryDlg;

const char* Text(const char* utf8) { return Cp932Literal(utf8).c_str(); }

constexpr UINT kProgramIcon = 128;
// Redraws the map (the main window's user message 0x420).
constexpr UINT kRedrawMap = WM_USER + 0x20;

const std::array<const char*, Dlg::kColumnCount> kCaptions = {"タイトル", "場所", "ジャンル", "備考"};
// Pixels added to the width of each caption, in the order of kCaptions.
constexpr std::array<int, Dlg::kColumnCount> kExtraWidths = {30, 80, 50, 50};

QWidget* MakeList(CWnd*, QWidget* pParent)
{
    // LVS_SHOWSELALWAYS keeps the selected row visible while the focus is in another control, as
    // it is after a search from the word box.
    return CListCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS);
}

// The picture of a kind before its button: picture n of bitmap 205, 16
// pixels wide, its light grey left out.
template <int n>
QWidget* MakeSpot(CWnd*, QWidget* pParent)
{
    // Picture n starts at x = 16 * n, so n = 2 takes columns 32 to 47. The conversion to ARGB32
    // gives the pixels the alpha channel that the loop below writes to.
    QImage picture = LoadProgramBitmap(Dlg::IDB_SPOTS).copy(16 * n, 0, 16, 16).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(192, 192, 192))
                picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    auto* spot = new QLabel(pParent);
    spot->setPixmap(QPixmap::fromImage(picture));
    spot->setFixedSize(picture.size());
    return spot;
}

// The button ids must stay consecutive and in this order, because OnKind turns an id into the
// kind's number by subtraction.
const CDlgItem kKinds[] = {
    {Dlg::IDC_SPOT_FIRST, CDlgItem::Custom, "", 0, 0, 0, 1, 1, CDlgItem::Fill, {}, MakeSpot<0>},
    {Dlg::IDC_KIND_FIRST, CDlgItem::RadioButton, "観光情報", WS_GROUP, 0, 1},
    {Dlg::IDC_SPOT_FIRST + 1, CDlgItem::Custom, "", 0, 0, 2, 1, 1, CDlgItem::Fill, {}, MakeSpot<1>},
    {Dlg::IDC_KIND_FIRST + 1, CDlgItem::RadioButton, "統計ランキング", 0, 0, 3},
    {Dlg::IDC_SPOT_FIRST + 2, CDlgItem::Custom, "", 0, 0, 4, 1, 1, CDlgItem::Fill, {}, MakeSpot<2>},
    {Dlg::IDC_KIND_FIRST + 2, CDlgItem::RadioButton, "地理百科", 0, 0, 5},
    {Dlg::IDC_SPOT_FIRST + 3, CDlgItem::Custom, "", 0, 0, 6, 1, 1, CDlgItem::Fill, {}, MakeSpot<3>},
    {Dlg::IDC_KIND_LAST, CDlgItem::RadioButton, "世界の国々", 0, 0, 7},
};
const CDlgItem kListItems[] = {
    {Dlg::IDC_LIST, CDlgItem::Custom, "", 0, 0, 0, 1, 1, CDlgItem::Fill, {}, MakeList},
};
const CDlgItem kRanges[] = {
    {Dlg::IDC_ONE, CDlgItem::RadioButton, "１件表示", WS_GROUP, 0, 0},
    {Dlg::IDC_ALL, CDlgItem::RadioButton, "全件表示", 0, 0, 1},
};
const CDlgItem kForms[] = {
    {Dlg::IDC_TEXT, CDlgItem::RadioButton, "文字", WS_GROUP, 0, 0},
    {Dlg::IDC_POINTS, CDlgItem::RadioButton, "ﾎﾟｲﾝﾄ", 0, 0, 1},
};
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "", 0, 0, 0, 1, 6, CDlgItem::Fill, kKinds},
    {IDC_STATIC, CDlgItem::Static, "ジャンル", 0, 1, 0},
    {Dlg::IDC_GENRE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 1, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "検索ﾜｰﾄﾞ :", 0, 1, 3},
    {Dlg::IDC_WORD, CDlgItem::ComboBox, "", CBS_DROPDOWN | WS_GROUP, 1, 4},
    {Dlg::IDC_SEARCH, CDlgItem::PushButton, "検索(&S)", 0, 1, 5},
    {Dlg::IDC_LIST_FRAME, CDlgItem::GroupBox, "一覧", 0, 2, 0, 1, 6, CDlgItem::Fill, kListItems},
    {IDC_STATIC, CDlgItem::GroupBox, "", 0, 3, 0, 1, 2, CDlgItem::Fill, kRanges},
    {IDC_STATIC, CDlgItem::GroupBox, "", 0, 3, 2, 1, 1, CDlgItem::Fill, kForms},
    // Enter reaches OnOK, which chooses between "検索" and "地図表示".
    {Dlg::IDC_SHOW, CDlgItem::PushButton, "地図表示(&D)", WS_GROUP, 3, 3},
    {Dlg::IDC_OPEN, CDlgItem::PushButton, "ＵＲＬ接続(&M)", 0, 3, 4},
    {IDCANCEL, CDlgItem::PushButton, "終了", 0, 3, 5},
};
const CDlgTemplate kTemplate{Dlg::IDD, "地理情報事典", kItems, {0, 0}};

// Whether a picture's name stays inside the picture folder: a relative
// name (neither empty nor rooted) whose parts are never "..", without a
// drive.
bool StaysInside(const CString& target)
{
    const std::vector<std::string_view> parts = platform::files::PathParts(target.view());
    // Each part is compared as a whole, so a name like "a..b.jpg" passes while a part that is
    // exactly ".." is refused; a colon in any part refuses "c:b.jpg".
    return !parts.front().empty() && std::none_of(parts.begin(), parts.end(), [](std::string_view part) {
        return part == ".." || part.find(':') != std::string_view::npos;
    });
}

int SortFlag(int nColumn) { return Dlg::s_nSortFlags[nColumn]; }

const CString& ColumnText(const CKivOldPoint& entry, int nColumn)
{
    // The numbers follow the order of kCaptions, and FillList, the sort and the search all rely on
    // that.
    switch (nColumn) {
    case 0: return entry.GetTitle();
    case 1: return entry.m_strSecond;
    case 2: return entry.GetCategoryName();
    default: return entry.m_strThird;
    }
}

// Flag 0 compares the second row with the first (descending), 1 the first
// with the second.
int CompareEntries(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    // SortItems passes the item data of two rows, which are the entry pointers stored by FillList,
    // and the column number given by OnColumnClick.
    const auto* first = reinterpret_cast<const CKivOldPoint*>(lParam1);
    const auto* second = reinterpret_cast<const CKivOldPoint*>(lParam2);
    const int column = static_cast<int>(lParamSort);
    if (!first || !second)
        return 0;
    // Swapping the operands reverses the order, so one comparison serves both directions.
    if (SortFlag(column) == 0)
        std::swap(first, second);
    return platform::text::MbsCompareNoCase(ColumnText(*first, column).view(), ColumnText(*second, column).view());
}

} // namespace

// All start at 0, so the first click on a column sorts it descending and the next one ascending.
// Refilling the list does not reset them.
int CGeoDictionaryDlg::s_nSortFlags[kColumnCount] = {};

BEGIN_COMMAND_MAP(CGeoDictionaryDlg, CDialog)
    ON_COMMAND_RANGE(IDC_KIND_FIRST, IDC_KIND_LAST, OnKind)
    ON_COMMAND_RANGE(IDC_ONE, IDC_ALL, OnRange)
    ON_COMMAND_RANGE(IDC_TEXT, IDC_POINTS, OnForm)
    ON_CBN_SELCHANGE(IDC_GENRE, OnGenreChange)
    ON_BN_CLICKED(IDC_SHOW, OnShowOnMap)
    ON_BN_CLICKED(IDC_OPEN, OnOpenTarget)
    ON_BN_CLICKED(IDC_SEARCH, OnSearch)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, OnDblClk)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, OnColumnClick)
END_COMMAND_MAP()

CGeoDictionaryDlg::CGeoDictionaryDlg(CGeoDictionaryHost* pHost) : CDialog(kTemplate, nullptr), m_pHost(pHost) {}

CGeoDictionaryDlg::~CGeoDictionaryDlg()
{
    // Released while the dialog still exists, because the picture window was made with this dialog
    // as its parent and as the owner it reports to.
    m_pBirdView.reset();
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CGeoDictionaryDlg::Create(const CString& title, const CString& pictureFolder, CKivOldPointImport* pPointFile,
                               CWnd* pParent)
{
    // These members are set before CDialog::Create because OnInitDialog runs during that call and
    // already loads the first kind with them. pPointFile must not be null: it is used there
    // without a test.
    m_strTitle = title;
    m_strPictureFolder = pictureFolder;
    // PicturePath joins folder and name by plain concatenation, so the separator has to be there.
    if (!platform::files::EndsInSeparator(m_strPictureFolder.view()))
        m_strPictureFolder += "\\";
    m_pPoints = pPointFile;
    return CDialog::Create(IDD, pParent);
}

CString CGeoDictionaryDlg::PicturePath(const CString& folder, const CString& target)
{
    return StaysInside(target) ? folder + target : CString();
}

BOOL CGeoDictionaryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWaitCursor wait;
    if (const HICON icon = LoadIcon(kProgramIcon)) {
        SetIcon(icon, TRUE);
        DestroyIcon(icon);
    }
    // The members must be attached to their controls before the columns are added and the lists
    // filled below.
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_genres.SubclassDlgItem(IDC_GENRE, this);
    m_words.SubclassDlgItem(IDC_WORD, this);
    for (int column = 0; column < kColumnCount; ++column) {
        const char* caption = Text(kCaptions[static_cast<size_t>(column)]);
        m_list.InsertColumn(column, caption, LVCFMT_LEFT,
                            m_list.GetStringWidth(caption) + kExtraWidths[static_cast<size_t>(column)]);
    }
    // The list and its frame follow the window's edges; the window never
    // gets smaller than it opened.
    SettleSizeAsMinimum();
    CheckRadioButton(IDC_KIND_FIRST, IDC_KIND_LAST, IDC_KIND_FIRST);
    CheckRadioButton(IDC_ONE, IDC_ALL, IDC_ONE);
    CheckRadioButton(IDC_TEXT, IDC_POINTS, IDC_TEXT);
    // The handlers compare a click with these numbers to see whether anything changed, so they
    // must agree with the buttons checked above and with the place list's settings below.
    m_nKind = m_nRange = m_nForm = 0;
    m_pPoints->m_bSingle = 1;
    m_pPoints->m_nDisplayMode = CKivOldPointImport::kModeMarks;
    // Comes last, since it fills the columns and the genre box prepared above.
    LoadKind(0);
    return TRUE;
}

void CGeoDictionaryDlg::LoadKind(int nKind)
{
    m_pPoints->SetState(0);
    m_pPoints->Reload(m_strTitle, nKind);
    // Needs the categories that Reload has just read.
    FillGenres();
    // Set before FillList, which reads the filter; a genre code left from the previous kind would
    // hide entries of the new one.
    m_pPoints->m_nCategoryFilter = 0;
    // The chosen entry may belong to the previous kind.
    m_pPoints->m_pSelected = nullptr;
    FillList();
}

void CGeoDictionaryDlg::FillGenres()
{
    m_genres.ResetContent();
    const auto& categories = m_pPoints->m_aCategories;
    for (size_t i = 0; i < categories.size(); ++i) {
        // The first record stands for every genre.
        const int row = m_genres.AddString(i == 0 ? CString(Text("[ 全ジャンル ]")) : categories[i].name);
        // The record's index travels with the row, so OnGenreChange need not assume that rows and
        // records have the same order.
        m_genres.SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    m_genres.SetCurSel(0);
}

void CGeoDictionaryDlg::SetHeaders(int nMarked, bool bAscending)
{
    // Every caption is rebuilt from kCaptions, which also takes the mark off the column sorted
    // before. An nMarked of -1 matches no column and leaves them all plain.
    for (int column = 0; column < kColumnCount; ++column) {
        CString caption = Text(kCaptions[static_cast<size_t>(column)]);
        if (column == nMarked)
            caption += Text(bAscending ? " ▲" : " ▼");
        LVCOLUMN header{};
        header.mask = LVCF_TEXT;
        // The structure wants a non-const pointer even when the text is only being set; caption
        // outlives the call that uses it.
        header.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(caption));
        m_list.SetColumn(column, &header);
    }
}

void CGeoDictionaryDlg::FillList()
{
    CWaitCursor wait;
    // Keeps OnItemChanged quiet while rows come and go; the button is brought up to date once, at
    // the end.
    m_bFilling = true;
    // Refilling puts the rows back in the place list's order, so a sort mark would no longer be
    // true.
    SetHeaders(-1, false);
    m_list.DeleteAllItems();
    const int filter = m_pPoints->m_nCategoryFilter;
    for (int i = 0; i < m_pPoints->GetCount(); ++i) {
        auto* entry = dynamic_cast<CKivOldPoint*>(m_pPoints->GetAt(i));
        // A filter of 0 lets every genre through. Points of another type are passed over.
        if (!entry || (filter != 0 && entry->m_nCategory != filter))
            continue;
        // Inserting at the current count appends, so the rows have no gaps where entries were
        // skipped: if entries 0 and 3 pass the filter, they become rows 0 and 1.
        const int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), entry->GetTitle(), 0, 0, 0,
                                          reinterpret_cast<LPARAM>(entry));
        // Column 0 was already set by InsertItem.
        for (int column = 1; column < kColumnCount; ++column)
            m_list.SetItemText(row, column, ColumnText(*entry, column));
    }
    if (m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_bFilling = false;
    // The selection of row 0 above was ignored because of m_bFilling, so the button is set here;
    // an empty list passes -1, which disables it.
    UpdateOpenButton(m_list.GetItemCount() > 0 ? 0 : -1);
}

CKivOldPoint* CGeoDictionaryDlg::EntryAt(int nRow) const
{
    // Accepts -1, so callers can pass "no row" straight through and get null.
    if (nRow < 0 || nRow >= m_list.GetItemCount())
        return nullptr;
    return reinterpret_cast<CKivOldPoint*>(m_list.GetItemData(nRow));
}

void CGeoDictionaryDlg::UpdateOpenButton(int nRow)
{
    CWnd* button = GetDlgItem(IDC_OPEN);
    const CKivOldPoint* entry = EntryAt(nRow);
    // A missing entry counts as one without a target, which disables the button. The caption then
    // stays as it last was.
    const int type = entry ? entry->m_nSecondNumber : kNoTarget;
    button->EnableWindow(type == kPicture || type == kPage);
    if (type == kPicture)
        button->SetWindowText(Text("鳥瞰図表示(&M)"));
    else if (type == kPage)
        button->SetWindowText(Text("ＵＲＬ接続(&M)"));
}

void CGeoDictionaryDlg::PostRedraw()
{
    // Posted rather than sent, so the map is redrawn after the running handler has finished
    // changing the settings.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(kRedrawMap, 0, 0);
}

void CGeoDictionaryDlg::OnKind(UINT nID)
{
    // For example, 1138 - 1136 = 2 is "地理百科".
    const int kind = static_cast<int>(nID - IDC_KIND_FIRST);
    // A click on the button already checked would otherwise read the file again and lose the
    // genre, the sorting and the selection.
    if (kind == m_nKind)
        return;
    m_nKind = kind;
    m_pHost->EndInputMode();
    UpdateOpenButton(-1);
    LoadKind(kind);
    PostRedraw();
}

void CGeoDictionaryDlg::SetRange(int nRange)
{
    m_nRange = nRange;
    // Takes back the state 1 that ShowSelectedOnMap sets, so after a change of range the user has
    // to ask for the map display again.
    m_pPoints->SetState(0);
    m_pPoints->m_bSingle = nRange == 0 ? 1 : 0;
    // Needed when the range changes without a click on these buttons, as from OnDblClk.
    CheckRadioButton(IDC_ONE, IDC_ALL, IDC_ONE + static_cast<UINT>(nRange));
}

void CGeoDictionaryDlg::OnRange(UINT nID)
{
    const int range = static_cast<int>(nID - IDC_ONE);
    if (range == m_nRange)
        return;
    m_pHost->EndInputMode();
    SetRange(range);
    PostRedraw();
}

void CGeoDictionaryDlg::OnForm(UINT nID)
{
    const int form = static_cast<int>(nID - IDC_TEXT);
    if (form == m_nForm)
        return;
    m_nForm = form;
    m_pHost->EndInputMode();
    // The state is left alone here, unlike on a change of kind, range or genre, so what is being
    // shown is merely drawn in the other form.
    m_pPoints->m_nDisplayMode = form == 0 ? CKivOldPointImport::kModeMarks : CKivOldPointImport::kModeDots;
    PostRedraw();
}

void CGeoDictionaryDlg::OnGenreChange()
{
    const int row = m_genres.GetCurSel();
    const auto& categories = m_pPoints->m_aCategories;
    // Without a selection the index becomes the record count, which the range test below turns
    // away.
    const auto index = row < 0 ? categories.size() : static_cast<size_t>(m_genres.GetItemData(row));
    // Choosing the current genre again returns early and so keeps the list's sorting and
    // selection.
    if (index >= categories.size() || categories[index].code == m_pPoints->m_nCategoryFilter)
        return;
    m_pPoints->m_nCategoryFilter = categories[index].code;
    FillList();
    m_pPoints->m_pSelected = nullptr;
    m_pPoints->SetState(0);
    m_pHost->EndInputMode();
    PostRedraw();
}

void CGeoDictionaryDlg::ShowSelectedOnMap()
{
    if (m_nRange == 0) {
        // With several rows selected, each becomes the chosen entry in turn and the map follows,
        // so the last one is what stays.
        for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
            if (CKivOldPoint* entry = EntryAt(row)) {
                m_pPoints->m_pSelected = entry;
                m_pHost->MoveMapTo(entry->GetPosition());
            }
    } else {
        // With "全件表示" no single entry is chosen, so an earlier choice is dropped.
        m_pPoints->m_pSelected = nullptr;
    }
    m_pPoints->SetState(1);
    PostRedraw();
}

void CGeoDictionaryDlg::OnShowOnMap() { ShowSelectedOnMap(); }

void CGeoDictionaryDlg::OnDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // A double click asks for one entry, so "全件表示" is switched back to "１件表示" first; otherwise the
    // branch for a single entry would not be taken.
    if (m_nRange != 0)
        SetRange(0);
    ShowSelectedOnMap();
}

void CGeoDictionaryDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Acts only when a row goes from unselected to selected. Changes of focus alone, and the row
    // losing the selection, leave the button as it is.
    if (!m_bFilling && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
        UpdateOpenButton(change->iItem);
}

void CGeoDictionaryDlg::OnOpenTarget()
{
    // Goes through every selected row. Of several pictures only the first that opens is shown,
    // since OpenPicture returns while a picture window is up.
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED)) {
        const CKivOldPoint* entry = EntryAt(row);
        if (!entry)
            continue;
        if (entry->m_nSecondNumber == kPicture) {
            OpenPicture(*entry);
        } else if (entry->m_nSecondNumber == kPage) {
            // A refusal ends the whole run, so the user is not asked again for the remaining rows.
            if (!m_pHost->ConfirmConnect(entry->GetTitle(), entry->m_strLinkText))
                return;
            m_pHost->OpenHyperlink(entry->m_strLinkText);
        }
    }
}

void CGeoDictionaryDlg::OpenPicture(const CKivOldPoint& entry)
{
    // One picture window at a time: the dialog is disabled while it is open.
    if (GetBirdView())
        return;
    const CString path = PicturePath(m_strPictureFolder, entry.m_strLinkText);
    if (path.IsEmpty())
        return;
    int width = 0, height = 0;
    // A file whose size cannot be read still gets a window, at the default size.
    if (!GetJpegImageSize(path, width, height) || width <= 0 || height <= 0) {
        width = kDefaultPictureWidth;
        height = kDefaultPictureHeight;
    }
    // Each side is limited on its own, so the proportions may change: 4000 x 3000 on a 1920 x 1080
    // screen opens at 1920 x 1080.
    width = std::min(width, GetSystemMetrics(SM_CXSCREEN));
    height = std::min(height, GetSystemMetrics(SM_CYSCREEN));
    // Held locally until its window exists; if Create fails, the object is freed on return and
    // m_pBirdView is unchanged.
    auto window = std::make_unique<CExifWindow>(path, this);
    if (!window->Create(window->GetWndClassName(), Text("鳥瞰図"), WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        CRect(0, 0, width, height), this, 0))
        return;
    // The previously closed window can be freed at this point, as its close handler has long
    // returned.
    m_pClosedBirdView.reset();
    m_pBirdView = std::move(window);
    // Disabled only once the window is there, so that a window that could
    // not be made leaves the dialog usable.
    EnableWindow(FALSE);
}

CExifWindow* CGeoDictionaryDlg::GetBirdView() const
{
    // The object alone is not enough: it counts as open only while it has a window.
    return m_pBirdView && m_pBirdView->GetSafeHwnd() ? m_pBirdView.get() : nullptr;
}

void CGeoDictionaryDlg::OnBirdViewClosed()
{
    m_pClosedBirdView = std::move(m_pBirdView);
    // The dialog's own window may already be gone, and then there is nothing to enable or focus.
    if (!GetSafeHwnd())
        return;
    // Enabled before SetFocus, because a disabled window cannot take the focus.
    EnableWindow(TRUE);
    SetFocus();
}

bool CGeoDictionaryDlg::RowMatches(int nRow, const CString& word) const
{
    const CKivOldPoint* entry = EntryAt(nRow);
    if (!entry)
        return false;
    // The genre column is not searched.
    for (const int column : {0, 1, 3})
        if (platform::text::MbsFind(ColumnText(*entry, column).view(), word.view()) != std::string_view::npos)
            return true;
    return false;
}

void CGeoDictionaryDlg::OnSearch()
{
    CString word;
    m_words.GetWindowText(word);
    if (word.IsEmpty())
        return;
    CWaitCursor wait;
    const int count = m_list.GetItemCount();
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    int found = -1;
    // From the row after the selected one round to it; every row once when
    // none is selected.
    for (int step = 1; step <= count && found < 0; ++step) {
        // With 5 rows and row 3 selected, steps 1 to 4 visit rows 4, 0, 1 and 2, and step 5 comes
        // back to row 3 and stops. With none selected, steps 1 to 5 visit rows 0 to 4.
        const int row = selected < 0 ? step - 1 : (selected + step) % count;
        if (row == selected)
            break;
        if (RowMatches(row, word))
            found = row;
    }
    if (found < 0) {
        // The loop leaves out the selected row, so it is tested here: if it is the only match, it
        // stays selected and no message appears.
        if (selected < 0 || !RowMatches(selected, word))
            AfxMessageBox(Text("該当する文字列は見つかりませんでした。"), MB_OK);
        return;
    }
    // Row -1 addresses all rows. Clearing them first leaves the found row as the only selected
    // one, which the next search starts from.
    m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(found, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(found, FALSE);
    // New words go to the top of the box, and a word already listed is not added twice.
    if (m_words.FindStringExact(-1, word) < 0)
        m_words.InsertString(0, word);
}

void CGeoDictionaryDlg::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const int column = reinterpret_cast<const NMLISTVIEW*>(pNMHDR)->iSubItem;
    // The number is used as an index into the flags and captions.
    if (column < 0 || column >= kColumnCount)
        return;
    // CompareEntries reads the column's flag during this call, so the flag may be flipped only
    // afterwards. With flag 0 the rows are sorted descending, the header gets the "▼" mark and the
    // flag becomes 1 for the next click.
    m_list.SortItems(CompareEntries, static_cast<DWORD_PTR>(column));
    const bool ascending = s_nSortFlags[column] != 0;
    s_nSortFlags[column] = ascending ? 0 : 1;
    SetHeaders(column, ascending);
}

void CGeoDictionaryDlg::OnOK()
{
    QWidget* words = m_words.GetWidget();
    QWidget* focus = QApplication::focusWidget();
    // The text field of an editable combo box is a widget inside it, so the focus may be on a
    // descendant rather than on the box itself.
    if (words && focus && (focus == words || words->isAncestorOf(focus)))
        OnSearch();
    else
        OnShowOnMap();
}

void CGeoDictionaryDlg::OnCancel()
{
    m_pHost->EndInputMode();
    // The place list outlives this window, so its entries, choice and state are cleared here;
    // otherwise they would remain for the map to draw.
    m_pPoints->RemoveAll();
    m_pPoints->m_pSelected = nullptr;
    m_pPoints->SetState(0);
    // The message goes to the main window, so it still arrives after this one is destroyed.
    PostRedraw();
    DestroyWindow();
}
