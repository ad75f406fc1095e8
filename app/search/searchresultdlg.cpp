/*
 * Shows the hits of a finished search page by page and puts them on the map. The host keeps the
 * recordset and the vector of hits; a list row carries only its hit's index, and paging, selection
 * and map display work from that index. The paging handlers end in FillPage and the selection
 * handlers in ShowHit, and both move the recordset to the hit's stored position before they read
 * fields. The kind is taken when the window opens and decides the columns, the connect button and
 * where a position is read from. Destroying the window deletes the recordset, so no row can be
 * read after that.
 */
#include "searchresultdlg.h"

#include "kivsearchdb.h"
#include "rangefigure.h"
#include "resultpage.h"
#include "searchresulthost.h"
#include "storedposition.h"
#include "urlresultlists.h"

#include "app/overlays/overlaystyles.h"
#include "app/points/placehost.h"
#include "app/traffic/callingdlg.h"
#include "app/traffic/kivtapiline.h"
#include "platform/core/exceptions.h"
#include "platform/dao/daoexception.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/gdi/icon.h"
#include "platform/text/cp932.h"
#include "platform/win/controltext.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/keyboard.h"
#include "platform/win/messagebox.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <cstdio>

using platform::text::Cp932Literal;

namespace {

const char* Text(const char* utf8) { return Cp932Literal(utf8).c_str(); }

// LVS_SINGLESEL matters to the logic too: the handlers take the first selected row from
// GetNextItem(-1, LVNI_SELECTED) as the whole selection.
QWidget* MakeList(CWnd*, QWidget* pParent)
{
    return CListCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL |
                                             LVS_SHOWSELALWAYS | LVS_NOSORTHEADER);
}

using Dlg = CSearchResultDlg;

constexpr UINT kProgramIcon = 128;

const CDlgItem kMapItems[] = {
    {Dlg::IDC_SHOW_ONE, CDlgItem::PushButton, "１件表示", 0, 0, 0},
    {Dlg::IDC_SHOW_ALL, CDlgItem::PushButton, "全件表示", 0, 0, 1},
    {Dlg::IDC_AS_TEXT, CDlgItem::RadioButton, "文字", WS_GROUP, 0, 2},
    {Dlg::IDC_AS_POINTS, CDlgItem::RadioButton, "ﾎﾟｲﾝﾄ", 0, 0, 3},
};

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "検索項目", 0, 0, 0},
    {Dlg::IDC_ITEM_NAME, CDlgItem::Edit, "", ES_READONLY, 0, 1, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "キーワード", 0, 0, 3},
    {Dlg::IDC_KEYWORD, CDlgItem::Edit, "", ES_READONLY, 0, 4, 1, 2},
    {Dlg::IDC_LIST, CDlgItem::Custom, "", 0, 1, 0, 1, 6, CDlgItem::Fill, {}, MakeList},
    {Dlg::IDC_FIRST, CDlgItem::PushButton, "|◀", 0, 2, 0},
    {Dlg::IDC_PAGE_UP, CDlgItem::PushButton, "◀", 0, 2, 1},
    {Dlg::IDC_PAGE_DOWN, CDlgItem::PushButton, "▶", 0, 2, 2},
    {Dlg::IDC_LAST, CDlgItem::PushButton, "▶|", 0, 2, 3},
    {Dlg::IDC_POSITION, CDlgItem::Static, "", SS_RIGHT, 2, 4, 1, 2},
    {IDC_STATIC, CDlgItem::GroupBox, "地図表示", 0, 3, 0, 1, 6, CDlgItem::Fill, kMapItems},
    {Dlg::IDC_LINK, CDlgItem::CheckBox, "検索結果の選択と地図面への表示を連動させる", 0, 4, 0, 1, 6},
    {Dlg::IDC_CONDITION, CDlgItem::PushButton, "検索条件設定(&S)...", 0, 5, 0, 1, 2},
    {Dlg::IDC_CONNECT, CDlgItem::PushButton, "接続", 0, 5, 3},
    {IDCANCEL, CDlgItem::PushButton, "閉じる(&X)", 0, 5, 5},
};
const CDlgTemplate kTemplate{Dlg::IDD, "検索結果", kItems, {0, 0}};

// The columns of each kind (UTF-8).
struct CKindColumns {
    const char* captions[3];
    int count;
};
// The order of the captions must match the texts AddRow puts together for the same kind.
// CanConnect and OnConnect read column 2 back as the telephone number or the link's address, so
// moving that column breaks them.
CKindColumns ColumnsOf(LONG kind)
{
    switch (kind) {
    case kSearchTown:
        return {{"名称", "所在地"}, 2};
    case kSearchPostal:
        return {{"郵便番号", "町大字名・事業所名", "所在地"}, 3};
    case kSearchPhoneFacility:
        return {{"名称", "ジャンル", "ＴＥＬ"}, 3};
    case kSearchFacility:
        return {{"名称", "ジャンル"}, 2};
    default:
        return {{"名称", "ジャンル", "ＵＲＬ"}, 3};
    }
}

// The facility kinds' statements select the genre's title first and the
// facility's second: two fields of one name, read by their place.
constexpr int kGenreTitle = 0;
constexpr int kFacilityTitle = 1;

} // namespace

// The two page buttons have no entry here: their presses arrive as UM_REPEAT_BUTTON, which
// WindowProc hands to OnRepeat.
BEGIN_COMMAND_MAP(CSearchResultDlg, CDialog)
    ON_BN_CLICKED(IDC_FIRST, OnFirst)
    ON_BN_CLICKED(IDC_LAST, OnLast)
    ON_BN_CLICKED(IDC_SHOW_ONE, OnShowOne)
    ON_BN_CLICKED(IDC_SHOW_ALL, OnShowAll)
    ON_BN_CLICKED(IDC_AS_TEXT, OnAsText)
    ON_BN_CLICKED(IDC_AS_POINTS, OnAsPoints)
    ON_BN_CLICKED(IDC_CONNECT, OnConnect)
    ON_BN_CLICKED(IDC_CONDITION, OnConditions)
    ON_BN_CLICKED(IDC_LINK, OnLinkClicked)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST, OnDblClk)
END_COMMAND_MAP()

CSearchResultDlg::CSearchResultDlg(CSearchResultHost* pHost) : CDialog(kTemplate, nullptr), m_pHost(pHost) {}

// The window has to go while this class is still whole: during the base class's destructor virtual
// calls no longer reach OnDestroy here, and the recordset and the range figure would stay behind.
CSearchResultDlg::~CSearchResultDlg()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CSearchResultDlg::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

BOOL CSearchResultDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The window keeps its own copy of the program's picture.
    if (const HICON icon = LoadIcon(kProgramIcon)) {
        SetIcon(icon, TRUE);
        DestroyIcon(icon);
    }
    // The same object may open its window again, so what the last opening left is reset. -1 equals
    // no hit's index, so the first selection counts as a change.
    m_bToldError = false;
    m_nLastIndex = -1;
    m_list.SubclassDlgItem(IDC_LIST, this);
    m_pageUp.SubclassDlgItem(IDC_PAGE_UP, this);
    m_pageDown.SubclassDlgItem(IDC_PAGE_DOWN, this);
    m_list.SetDisplayMode(1);
    // Laid out at its own size now, so that a page holds what the list shows
    // and the window never gets smaller than it opened.
    SettleSizeAsMinimum();
    CheckRadioButton(IDC_AS_TEXT, IDC_AS_POINTS, IDC_AS_TEXT);

    CKivSearchDB* db = m_pHost->GetSearchDB();
    const CKivSearchCondition& condition = db->m_condition;
    // Kept as a copy: the rows go on being read by the kind they were searched with, even if the
    // condition is changed while this window is open.
    m_nKind = condition.m_nKind;
    for (const SearchCodeItem& category : condition.m_categories)
        if (category.code == m_nKind)
            SetDlgItemText(IDC_ITEM_NAME, category.name);
    SetDlgItemText(IDC_KEYWORD, condition.m_strKeyword);
    // The columns share the room inside the list's frame: wider, they
    // would bring a scroll bar over the page's last row.
    const CKindColumns columns = ColumnsOf(m_nKind);
    CRect client;
    m_list.GetClientRect(&client);
    const auto* view = qobject_cast<const QTreeView*>(m_list.GetWidget());
    const int room = view ? view->contentsRect().width() : client.Width();
    // The integer division can leave a few pixels over but never exceeds the room: 500 pixels for
    // three columns give 166 each, 498 in all.
    for (int i = 0; i < columns.count; ++i)
        m_list.InsertColumn(i, Text(columns.captions[i]), LVCFMT_LEFT, room / columns.count);
    CheckDlgButton(IDC_LINK, m_bLink);
    GetDlgItem(IDC_SHOW_ONE)->EnableWindow(!m_bLink);

    // The total and the result list must be in place before FillPage. Selecting the first row
    // there can bring OnItemChanged, and with the link on ShowHit checks the index against the
    // total and draws through the list.
    m_nTotal = static_cast<int>(m_pHost->GetResults().size());
    m_pResultList = CreateSearchResultList(m_nKind, m_pHost);
    CWnd* connect = GetDlgItem(IDC_CONNECT);
    if (m_nKind == kSearchPhoneFacility) {
        connect->SetWindowText(Text("ＴＥＬ"));
    } else if (m_nKind == kSearchUrl) {
        connect->SetWindowText(Text("接続"));
    } else {
        connect->ShowWindow(SW_HIDE);
    }
    connect->EnableWindow(FALSE);
    if (m_pResultList)
        m_pResultList->AttachMarks();
    FillPage(0, 1);
    MakeRangeFigure();
    // Opened minimized, the window shows no rows, so the hits go straight to the map. OnShowAll
    // still refuses when there are kMaxShownHits or more.
    if (db->m_bMinimizeResult) {
        ShowWindow(SW_MINIMIZE);
        OnShowAll();
    }
    return TRUE;
}

void CSearchResultDlg::TellReadError(const CException& e)
{
    if (m_bToldError)
        return;
    // Set before the message box, whose own message loop could bring another read error in. Once
    // it is set, further errors of this opening are neither shown nor logged.
    m_bToldError = true;
    // The database engine's own words are English: they go to the log.
    const auto* dao = dynamic_cast<const CDaoException*>(&e);
    std::fprintf(stderr, "search results: %s\n", dao ? dao->m_pErrorInfo->m_strDescription.GetString() : e.what());
    AfxMessageBox(Text("検索結果を読み込めません"), MB_ICONEXCLAMATION);
}

// nHit must be a valid index and the recordset must exist; FillPage sees to both. The fields are
// read before the row is inserted, so an exception leaves no half-filled row: the page simply ends
// with the hit before it.
void CSearchResultDlg::AddRow(int nHit)
{
    CDaoRecordset* set = m_pHost->GetResultSet();
    const SearchResultItem& hit = m_pHost->GetResults()[static_cast<size_t>(nHit)];
    set->SetAbsolutePosition(hit.position);
    auto field = [set](const char* name) { return FieldText(set->GetFieldValue(Text(name))); };
    auto column = [set](int index) { return FieldText(set->GetFieldValue(index)); };
    CString texts[3];
    switch (m_nKind) {
    case kSearchTown:
        texts[0] = field("町大字名");
        texts[1] = hit.address;
        break;
    case kSearchPostal:
        texts[0] = field("郵便番号");
        texts[1] = field("町大字名");
        texts[2] = hit.address;
        break;
    case kSearchPhoneFacility:
        texts[0] = column(kFacilityTitle);
        texts[1] = column(kGenreTitle);
        texts[2] = OsakaDisplayNumber(field("電話番号"), m_pHost->GetPhoneNumberUpdate());
        break;
    case kSearchFacility:
        texts[0] = column(kFacilityTitle);
        texts[1] = column(kGenreTitle);
        break;
    default:
        texts[0] = column(0);
        texts[1] = column(1);
        texts[2] = field("URLアドレス");
        break;
    }
    // The hit's index is stored as the row's item data. On a page that starts at hit 20, row 0
    // holds 20 and row 3 holds 23, which is how FirstHit, LastHit and SelectedHit get from rows to
    // hits.
    const int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, m_list.GetItemCount(), texts[0], 0, 0, 0, nHit);
    for (int column = 1; column < 3; ++column)
        if (!texts[column].IsEmpty())
            m_list.SetItemText(row, column, texts[column]);
}

// nSelect chooses the row to select: 1 the first, 2 the last, 0 the same row as before. With 0 the
// last row is taken if nothing was selected or that row no longer exists: row 7 selected before
// and only five rows now gives row 4.
void CSearchResultDlg::FillPage(int nStart, int nSelect)
{
    // Must be read before DeleteAllItems, which drops the selection.
    const int previous = m_list.GetNextItem(-1, LVNI_SELECTED);
    const int rows = RowsPerPage();
    nStart = PageStart(nStart, rows, m_nTotal);
    m_list.DeleteAllItems();
    if (m_pHost->GetResultSet()) {
        try {
            for (int row = 0; row < rows && nStart + row < m_nTotal; ++row)
                AddRow(nStart + row);
        } catch (const CException& e) {
            TellReadError(e);
        }
    }
    const int count = m_list.GetItemCount();
    if (count > 0) {
        const int select = nSelect == 1 ? 0 : (nSelect == 2 || previous < 0 || previous >= count ? count - 1 : previous);
        m_list.SetItemState(select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(select, FALSE);
    }
    // Worked out from the rows really added. If reading fails in the middle of a page, LastHit is
    // the last row read and the forward buttons stay on. With 45 hits and a page holding 40 to 44,
    // LastHit equals 44 and they go off. An empty list turns all four off.
    const bool before = count > 0 && FirstHit() > 0;
    const bool after = count > 0 && LastHit() != m_nTotal - 1;
    GetDlgItem(IDC_FIRST)->EnableWindow(before);
    GetDlgItem(IDC_PAGE_UP)->EnableWindow(before);
    GetDlgItem(IDC_PAGE_DOWN)->EnableWindow(after);
    GetDlgItem(IDC_LAST)->EnableWindow(after);
    // Called directly as well as from OnItemChanged, so that the position text and the buttons are
    // also right when the page is empty and no row was selected.
    EnableForSelection();
}

int CSearchResultDlg::RowsPerPage()
{
    auto* view = qobject_cast<QTreeView*>(m_list.GetWidget());
    if (!view)
        return 1;
    // Measured on the list's own geometry, which it has before the window
    // shows, and on a row it holds (a blank one while it has none).
    const bool empty = m_list.GetItemCount() == 0;
    if (empty)
        m_list.InsertItem(0, "");
    // Qt gives no usable height for a row that does not exist, hence the blank row above. With a
    // content height of 300, a header of 24 and rows of 20 the result is 276 / 20 = 13; a row that
    // fits only in part is not counted.
    const int rowHeight = view->sizeHintForRow(0);
    if (empty)
        m_list.DeleteItem(0);
    const int header = view->isHeaderHidden() ? 0 : view->header()->sizeHint().height();
    // A page holds at least one row, however small the list.
    return rowHeight > 0 ? std::max(1, (view->contentsRect().height() - header) / rowHeight) : 1;
}

// An empty list gives 0, the same as a page that starts at the first hit, so FillPage looks at the
// row count as well.
int CSearchResultDlg::FirstHit() const
{
    return m_list.GetItemCount() > 0 ? static_cast<int>(m_list.GetItemData(0)) : 0;
}

// An empty list gives -1. With no hits at all that equals m_nTotal - 1, so OnPageEdge sees no
// further page.
int CSearchResultDlg::LastHit() const
{
    const int count = m_list.GetItemCount();
    return count > 0 ? static_cast<int>(m_list.GetItemData(count - 1)) : -1;
}

int CSearchResultDlg::SelectedHit() const
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    return row < 0 ? -1 : static_cast<int>(m_list.GetItemData(row));
}

// Accepts -1 for no selection. Only postal hits are checked for a recorded position; for the other
// kinds true means no more than a valid index, and decoding in ShowHit can still fail.
bool CSearchResultDlg::HasPosition(int nHit) const
{
    if (nHit < 0 || nHit >= m_nTotal)
        return false;
    return m_nKind != kSearchPostal || m_pHost->GetResults()[static_cast<size_t>(nHit)].hasPosition;
}

bool CSearchResultDlg::CanConnect(int nRow)
{
    if (nRow < 0)
        return false;
    if (m_nKind == kSearchUrl)
        return true;
    if (m_nKind != kSearchPhoneFacility || m_list.GetItemText(nRow, 2).IsEmpty())
        return false;
    // The dialer is tried only when a row with a telephone number is first selected, and the
    // answer is kept in m_bTelephony for later rows. The flag is cleared before the call, so a
    // selection change during it does not start the dialer twice.
    if (m_bFirstTest) {
        m_bFirstTest = false;
        m_bTelephony = m_pHost->RunDialer() > 0;
    }
    return m_bTelephony;
}

void CSearchResultDlg::EnableForSelection()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    const int hit = SelectedHit();
    SetDlgItemText(IDC_POSITION, PositionText(hit, m_nTotal));
    // With the link on, selecting a row already shows it, so the button stays off. OnDblClk and
    // OnOK go by this button's state and then do nothing either.
    GetDlgItem(IDC_SHOW_ONE)->EnableWindow(!m_bLink && HasPosition(hit));
    GetDlgItem(IDC_CONNECT)->EnableWindow(CanConnect(row));
}

// One move of the selection can bring several notifications, for the row left and the row entered.
// Comparing with m_nLastIndex shows the hit once. A notification with nothing selected stores -1,
// so choosing the same hit again after that shows it again.
void CSearchResultDlg::OnItemChanged(NMHDR*, LRESULT*)
{
    EnableForSelection();
    const int hit = SelectedHit();
    if (hit >= 0 && hit != m_nLastIndex && m_bLink && HasPosition(hit))
        ShowHit(hit);
    m_nLastIndex = hit;
}

void CSearchResultDlg::OnDblClk(NMHDR*, LRESULT*)
{
    if (GetDlgItem(IDC_SHOW_ONE)->IsWindowEnabled())
        OnShowOne();
}

void CSearchResultDlg::OnLinkClicked()
{
    m_bLink = IsDlgButtonChecked(IDC_LINK) == BST_CHECKED;
    const int hit = SelectedHit();
    // No selection change follows the tick, so the hit already selected is shown here.
    if (m_bLink && HasPosition(hit))
        ShowHit(hit);
    GetDlgItem(IDC_SHOW_ONE)->EnableWindow(!m_bLink && HasPosition(hit));
}

void CSearchResultDlg::RefillPage() { FillPage(FirstHit(), 0); }

void CSearchResultDlg::OnFirst() { FillPage(0, 1); }

// Hands over the last hit as the start and leaves it to PageStart, within FillPage, to settle
// where the page begins.
void CSearchResultDlg::OnLast() { FillPage(m_nTotal - 1, 2); }

void CSearchResultDlg::OnRepeat(UINT nID)
{
    const int rows = RowsPerPage();
    if (nID == IDC_PAGE_UP)
        FillPage(PageUpStart(FirstHit(), rows), 1);
    else if (nID == IDC_PAGE_DOWN)
        FillPage(PageDownStart(FirstHit(), rows, m_nTotal), 1);
}

// An arrow key pressed at the list's edge carries on into the neighbouring page. Up selects the
// last row of the page before, so the selection goes on from where it was, whereas the page-up
// button selects the first row.
void CSearchResultDlg::OnPageEdge(UINT nKey)
{
    const int rows = RowsPerPage();
    if (nKey == VK_UP && FirstHit() > 0)
        FillPage(PageUpStart(FirstHit(), rows), 2);
    else if (nKey == VK_DOWN && LastHit() != m_nTotal - 1)
        FillPage(PageDownStart(FirstHit(), rows, m_nTotal), 1);
}

// False means that the stored position did not decode or that the link could not be shown. A
// missing list, recordset or position gives true, and so does a read error, because TellReadError
// has dealt with it and OnShowOne must not add a second message.
bool CSearchResultDlg::ShowHit(int nHit)
{
    CDaoRecordset* set = m_pHost->GetResultSet();
    if (!m_pResultList || !set || !HasPosition(nHit))
        return true;
    const SearchResultItem& hit = m_pHost->GetResults()[static_cast<size_t>(nHit)];
    try {
        // The recordset has one current row, which AddRow moves too, so it is set again before
        // these reads.
        set->SetAbsolutePosition(hit.position);
        // Links are shown by their two identifiers instead of by name and position, so this branch
        // returns before any decoding.
        if (auto* links = dynamic_cast<CUrlResultList*>(m_pResultList.get())) {
            return links->ShowMasterUrl(FieldLong(set->GetFieldValue(Text("マスタURLID"))),
                                        FieldLong(set->GetFieldValue(Text("ジャンルＩＤ")))) != FALSE;
        }
        const bool town = m_nKind == kSearchTown || m_nKind == kSearchPostal;
        const CString name =
            FieldText(town ? set->GetFieldValue(Text("町大字名")) : set->GetFieldValue(kFacilityTitle));
        CLatLong position;
        // A postal hit carries its position in the result item, the one HasPosition vouches for;
        // the other kinds read theirs from the current row.
        const bool decoded =
            m_nKind == kSearchPostal
                ? DecodeStoredPosition(static_cast<DWORD>(hit.latitude), static_cast<DWORD>(hit.longitude), position)
                : DecodeStoredPosition(set->GetFieldValue(Text("緯度")), set->GetFieldValue(Text("経度")), position);
        if (!decoded)
            return false;
        m_pResultList->ShowOne(name, position);
    } catch (const CException& e) {
        TellReadError(e);
    }
    return true;
}

void CSearchResultDlg::OnShowOne()
{
    // A stored position that does not decode is told when the person asks
    // for the hit, not at each selection that follows the map.
    if (!ShowHit(SelectedHit()))
        TellNothingToShow();
}

void CSearchResultDlg::OnShowAll()
{
    // Exactly kMaxShownHits is refused too. The number in the message is plain text and has to be
    // changed together with the constant.
    if (m_nTotal >= kMaxShownHits) {
        AfxMessageBox(Text("3000件以上は表示できません"), MB_OK);
        return;
    }
    if (!m_pResultList || !m_pHost->GetResultSet())
        return;
    try {
        m_pResultList->Fill(m_pHost->GetResultSet(), m_pHost->GetResults());
    } catch (const CException& e) {
        TellReadError(e);
    }
}

void CSearchResultDlg::OnAsText()
{
    if (m_pResultList)
        m_pResultList->SetShowMode(1);
}

void CSearchResultDlg::OnAsPoints()
{
    if (m_pResultList)
        m_pResultList->SetShowMode(0);
}

// Leaves without the steps of OnCancel: the keyword bar is not restored but its flag is passed on,
// and the condition is not reset, so it is still there to be edited. The corner has to be read
// before the window is destroyed.
void CSearchResultDlg::OnConditions()
{
    CRect rect;
    GetWindowRect(&rect);
    m_pHost->OpenConditions(m_bKeywordBarLinked, rect.TopLeft());
    DestroyWindow();
}

void CSearchResultDlg::OnConnect()
{
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0 && m_nKind == kSearchUrl)
        m_pHost->ConnectLink(m_list.GetItemText(row, 0), m_list.GetItemText(row, 2));
    if (row < 0 || m_nKind != kSearchPhoneFacility)
        return;
    const CString number = m_list.GetItemText(row, 2);
    if (number.IsEmpty())
        return;
    // Gives up the old line first. The assignment alone would build the new object before deleting
    // the old one, and two lines would exist at once.
    m_pDialer.reset();
    m_pDialer = std::make_unique<CKivTapiLine>(GetSafeHwnd(), m_pHost->GetModemId(), FALSE);
    m_pDialer->m_strNumber = number;
    m_pDialer->m_bInternational = TRUE;
    m_pDialer->MakeCall();
    // With the calling window the line ends when that window closes. Without it the line object
    // lives on after this method, until the next call or until this window closes.
    if (m_pHost->ShowsCallingDialog()) {
        CCallingDlg calling(this);
        calling.DoModal();
        m_pDialer.reset();
    }
}

void CSearchResultDlg::OnLineError(LPARAM lParam)
{
    // An error that arrives after the line was given up is dropped.
    if (m_pDialer)
        AfxMessageBox(CKivTapiLine::GetTapiErrorText(static_cast<LONG>(lParam)), MB_ICONERROR);
}

LRESULT CSearchResultDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_REPEAT_BUTTON:
        OnRepeat(static_cast<UINT>(wParam));
        return 0;
    case WM_KIV_LISTEDGE:
        OnPageEdge(static_cast<UINT>(wParam));
        return 0;
    case UM_LINE_ERROR:
        OnLineError(lParam);
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

// The figure is drawn only for a search by circle whose setting asks for it and only while the map
// has an overlay container. In other cases m_pRangeLayer stays as it is and RemoveRangeFigure has
// nothing to do.
void CSearchResultDlg::MakeRangeFigure()
{
    const SearchSettingInfo* setting = m_pHost->GetSearchDB()->m_condition.FindSetting(m_nKind);
    IOverlayContainer* container = m_pHost->GetPlaceHost()->GetOverlayContainer();
    if (!setting || setting->rangeMode != kRangeByCircle || !setting->showRange || !container)
        return;
    m_pRangeLayer = CreateRangeFigure(container, setting->centre, setting->radius, true);
}

void CSearchResultDlg::RemoveRangeFigure()
{
    if (!m_pRangeLayer)
        return;
    if (IOverlayContainer* container = m_pHost->GetPlaceHost()->GetOverlayContainer())
        container->RemoveLayer(m_pRangeLayer);
    // Cleared even when there is no container any more, so that a second call does nothing.
    m_pRangeLayer = nullptr;
}

// Takes the marks off the map; the rows in the window and the recordset stay.
void CSearchResultDlg::ClearResults()
{
    if (m_pResultList)
        m_pResultList->RemoveAllMarks();
}

// Counts the marks, not the hits found: before anything has been shown it can differ from
// m_nTotal.
int CSearchResultDlg::GetResultCount() const { return m_pResultList ? m_pResultList->GetMarkCount() : 0; }

// Enter acts as a double click on the selected row. The base class is not called, so the window
// stays open.
void CSearchResultDlg::OnOK() { OnDblClk(nullptr, nullptr); }

// RestoreKeywordBar runs before Reset, while the condition still holds what was searched for. The
// condition is emptied only if the database is not set to keep it.
void CSearchResultDlg::OnCancel()
{
    if (m_bKeywordBarLinked)
        m_pHost->RestoreKeywordBar();
    m_pDialer.reset();
    CKivSearchDB* db = m_pHost->GetSearchDB();
    if (!db->m_bKeepCondition)
        db->m_condition.Reset(false);
    DestroyWindow();
}

// Reached from OnCancel, from OnConditions and from the destructor, so what must be released
// whichever way the window goes belongs here. TakeResultSet hands the recordset over to be
// deleted; resetting a dialer that OnCancel already dropped does no harm.
void CSearchResultDlg::OnDestroy()
{
    m_pDialer.reset();
    // The recordset goes with the window, and the document keeps none.
    delete m_pHost->TakeResultSet();
    m_pResultList.reset();
    RemoveRangeFigure();
    CDialog::OnDestroy();
}

// Deletes nothing: the object outlives its window and belongs to whoever created it.
void CSearchResultDlg::PostNcDestroy() {}
