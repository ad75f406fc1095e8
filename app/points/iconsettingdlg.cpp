/*
 * Lets the user choose an icon and its size from a tabbed catalogue held in string resources.
 * OnInitDialog loads the catalogue, makes a large and a small image list that run on across the
 * tabs, and fills the icon list for the first tab; a click on a tab refills it. The running index
 * ties the parts together: image n and the id string at IDS_ICON_ID_FIRST + n stand for the same
 * icon. OnOK takes the id from the selected item's data.
 */
#include "iconsettingdlg.h"

#include "placehost.h"

#include "foundation/iconcache.h"
#include "platform/text/cp932.h"
#include "platform/win/controlnotify.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/document.h"
#include "platform/win/framewnd.h"
#include "platform/win/winapp.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>

using platform::text::Cp932Literal;

namespace {

enum : UINT {
    IDS_TAB_COUNT = 5000,         // "3"
    IDS_TAB_ICON_COUNT = 6000,    // + t: the icons on tab t
    IDS_TAB_TITLE = 7000,         // + t: the title of tab t
    IDS_IMAGE_COUNT = 302,        // the images the lists are made for
    IDS_ICON_ID_FIRST = 11310,    // + n: the icon id of catalogue icon n
};

constexpr int kListMargin = 10;
constexpr int kLargeSide = 32;
constexpr int kSmallSide = 16;
// A catalogue beyond this is taken as damaged, not as that many tabs.
constexpr int kMostTabs = 64;

// A text that does not begin with a number counts as 0 and a negative number is raised to 0, so
// the result can serve as a count.
int NumberOf(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return std::max(std::atoi(text.GetString()), 0);
}

QWidget* MakeTab(CWnd*, QWidget* pParent)
{
    QWidget* tab = CTabCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE);
    tab->setMinimumSize(380, 240);
    return tab;
}

const CDlgItem kItems[] = {
    {CIconSettingDlg::IDC_TAB, CDlgItem::Custom, "", 0, 0, 0, 1, 3, CDlgItem::Fill, {}, MakeTab},
    {CIconSettingDlg::IDC_SIZE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 1, 0},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 1, 1},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 1, 2},
};
const CDlgTemplate kTemplate{CIconSettingDlg::IDD, "アイコンの設定", kItems, {0, 0}};

// Null when the main window is no frame, or when its active document is missing or no IPlaceHost.
// The dialog still opens then, with blank images.
CIconCache* ActiveDocumentIcons()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    auto* host = frame ? dynamic_cast<IPlaceHost*>(frame->GetActiveDocument()) : nullptr;
    return host ? host->GetIconCache() : nullptr;
}

// The cache's icon of the id nearest the size; a blank where it has none,
// so that every later image keeps the index of its icon.
int AddIcon(CImageList& images, CIconCache* cache, DWORD nIconId, int side, HICON blank)
{
    const CIconRecord* record = cache ? cache->GetBestIcon(nIconId, side, side) : nullptr;
    // An icon the image list refuses gives -1 and is treated like a missing one.
    const int added = record && record->m_hIcon ? images.Add(record->m_hIcon) : -1;
    return added >= 0 ? added : images.Add(blank);
}

// The caller owns the icon and must destroy it. The fill is needed because a new QImage's pixels
// are uninitialized.
HICON BlankIcon(int side)
{
    QImage blank(side, side, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return CreateIconFromImage(blank);
}

} // namespace

// ---------------------------------------------------------------------------
// The catalogue

void CIconCatalogue::Load()
{
    m_tabIconCounts.assign(static_cast<size_t>(std::min(NumberOf(IDS_TAB_COUNT), kMostTabs)), 0);
    for (size_t t = 0; t < m_tabIconCounts.size(); ++t)
        m_tabIconCounts[t] = NumberOf(IDS_TAB_ICON_COUNT + static_cast<UINT>(t));
    m_nImageCount = NumberOf(IDS_IMAGE_COUNT);
}

int CIconCatalogue::GetTabIconCount(int nTab) const
{
    // An index outside the tabs, such as the -1 of a tab control without a selection, gives 0, so
    // the icon list is left empty.
    return nTab >= 0 && nTab < GetTabCount() ? m_tabIconCounts[static_cast<size_t>(nTab)] : 0;
}

// With 40, 25 and 30 icons on the tabs, tab 2 begins at 40 + 25 = 65.
int CIconCatalogue::FirstIconOf(int nTab) const
{
    int first = 0;
    for (int t = 0; t < std::min(nTab, GetTabCount()); ++t)
        first += m_tabIconCounts[static_cast<size_t>(t)];
    return first;
}

CString CIconCatalogue::GetTabTitle(int nTab)
{
    CString title;
    title.LoadString(IDS_TAB_TITLE + static_cast<UINT>(nTab));
    return title;
}

DWORD CIconCatalogue::GetIconId(int nIcon)
{
    CString id;
    id.LoadString(IDS_ICON_ID_FIRST + static_cast<UINT>(nIcon));
    return static_cast<DWORD>(std::atoi(id.GetString()));
}

// ---------------------------------------------------------------------------
// The dialog

BEGIN_COMMAND_MAP(CIconSettingDlg, CDialog)
    ON_NOTIFY(NM_CLICK, IDC_TAB, OnClickTab)
    ON_CBN_SELCHANGE(IDC_SIZE, OnSizeChange)
    ON_NOTIFY(NM_DBLCLK, IDC_ICONS, OnDoubleClickIcon)
END_COMMAND_MAP()

CIconSettingDlg::CIconSettingDlg(CWnd* pParent) : CDialog(kTemplate, pParent) {}

BOOL CIconSettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tab.SubclassDlgItem(IDC_TAB, this);
    m_sizeCombo.SubclassDlgItem(IDC_SIZE, this);
    // A cache set beforehand is kept. This must be settled before MakeImageLists, which draws on
    // it.
    if (!m_pIconCache)
        m_pIconCache = ActiveDocumentIcons();

    m_catalogue.Load();
    for (int t = 0; t < m_catalogue.GetTabCount(); ++t)
        m_tab.InsertItem(t, CIconCatalogue::GetTabTitle(t));

    // Created after the tabs are inserted, because IconListRect asks the tab control for the area
    // its titles leave free.
    m_iconList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                          LVS_AUTOARRANGE,
                      IconListRect(), this, IDC_ICONS);
    MakeImageLists();
    m_iconList.SetImageList(&m_largeImages, LVSIL_NORMAL);
    m_iconList.SetImageList(&m_smallImages, LVSIL_SMALL);

    m_sizeCombo.AddString(Cp932Literal("大きいアイコン").c_str());
    m_sizeCombo.AddString(Cp932Literal("小さいアイコン").c_str());
    // Selecting by code sends no change notification; the list already starts in the large view
    // through LVS_ICON, so the two agree.
    m_sizeCombo.SetCurSel(0);
    FillIconList(0);
    return TRUE;
}

// The list is a child of the dialog, not of the tab control, so the tab's screen rectangle is
// turned into dialog coordinates before its display area is taken.
CRect CIconSettingDlg::IconListRect() const
{
    CRect area;
    m_tab.GetWindowRect(&area);
    ScreenToClient(&area);
    m_tab.AdjustRect(FALSE, &area);
    area.DeflateRect(kListMargin, kListMargin);
    return area;
}

void CIconSettingDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has made the controls.
    if (m_iconList.GetSafeHwnd() && m_tab.GetSafeHwnd()) {
        const CRect area = IconListRect();
        m_iconList.MoveWindow(&area);
    }
}

void CIconSettingDlg::MakeImageLists()
{
    // This count has a string of its own and is not the sum of the tab counts. If it is smaller
    // than that sum, the last icons have no image.
    const int count = m_catalogue.GetImageCount();
    m_largeImages.Create(kLargeSide, kLargeSide, ILC_COLOR32 | ILC_MASK, count, 0);
    m_smallImages.Create(kSmallSide, kSmallSide, ILC_COLOR32 | ILC_MASK, count, 0);
    const HICON largeBlank = BlankIcon(kLargeSide);
    const HICON smallBlank = BlankIcon(kSmallSide);
    for (int n = 0; n < count; ++n) {
        const DWORD id = CIconCatalogue::GetIconId(n);
        AddIcon(m_largeImages, m_pIconCache, id, kLargeSide, largeBlank);
        AddIcon(m_smallImages, m_pIconCache, id, kSmallSide, smallBlank);
    }
    // The image lists hold their own copies, so the blanks can go once both are filled.
    DestroyIcon(largeBlank);
    DestroyIcon(smallBlank);
}

// On a tab that begins at 65, item 3 shows image 68 and takes its id from string 11310 + 68 =
// 11378. The id is stored with the item, so OnOK need not know the tab.
void CIconSettingDlg::FillIconList(int nTab)
{
    m_iconList.DeleteAllItems();
    const int start = m_catalogue.FirstIconOf(nTab);
    for (int i = 0; i < m_catalogue.GetTabIconCount(nTab); ++i) {
        m_iconList.InsertItem(i, "", start + i);
        m_iconList.SetItemData(i, CIconCatalogue::GetIconId(start + i));
    }
}

void CIconSettingDlg::OnClickTab(NMHDR*, LRESULT* pResult)
{
    FillIconList(m_tab.GetCurSel());
    *pResult = 0;
}

void CIconSettingDlg::OnSizeChange()
{
    m_iconList.SetView(m_sizeCombo.GetCurSel() == 0 ? LV_VIEW_ICON : LV_VIEW_SMALLICON);
}

void CIconSettingDlg::OnDoubleClickIcon(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // A double click beside the icons gives -1 and leaves the dialog open.
    if (reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem >= 0)
        OnOK();
}

void CIconSettingDlg::OnOK()
{
    // With no icon selected the dialog still closes as accepted, and the id and size keep their
    // earlier values.
    if (const int chosen = m_iconList.GetNextItem(-1, LVNI_SELECTED); chosen >= 0) {
        m_nIconId = static_cast<DWORD>(m_iconList.GetItemData(chosen));
        m_nIconSize = m_sizeCombo.GetCurSel() == 1 ? kSmallSide : kLargeSide;
    }
    CDialog::OnOK();
}
