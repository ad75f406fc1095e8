/*
 * Runs the modeless dialog that edits what to search for: kind, keyword, range and genres. On
 * opening it copies the database's condition into m_condition, a working copy with one setting per
 * kind; BuildKind shows a setting in the controls and Collect reads them back, so switching kinds
 * keeps the choices of the kind left behind. Save writes the copy to the database, on closing and
 * before a search. The two tab pages are child dialogs that call back into the main dialog for
 * city lists, the radius and the range circle, and RecomputeButtons decides whether searching and
 * closing are allowed.
 */
#include "searchconditiondlg.h"

#include "kivsearchdb.h"
#include "rangefigure.h"
#include "searchresulthost.h"

#include "app/map/programbitmap.h"
#include "app/points/placehost.h"
#include "foundation/arcmsec.h"
#include "foundation/dmstext.h"
#include "platform/dao/daorecordset.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/icon.h"
#include "platform/text/cp932.h"
#include "platform/win/controlnotify.h"
#include "platform/win/controltext.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"
#include "platform/win/treectrl.h"
#include "platform/win/wndwidget.h"

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

using platform::text::Cp932Literal;

namespace {

const char* Text(const char* utf8) { return Cp932Literal(utf8).c_str(); }

using Dlg = CSearchConditionDlg;

// The place below the tabs where the chosen page shows.
constexpr const char* kPageArea = "pages";

QWidget* MakeTab(CWnd*, QWidget* pParent) { return CTabCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE); }
QWidget* MakeTree(CWnd*, QWidget* pParent)
{
    return CTreeCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                                             TVS_LINESATROOT | TVS_SHOWSELALWAYS);
}
// The pages find this area by its object name, and CreatePageWindow puts both of them into its
// layout, which has no margins so that a page fills it.
QWidget* MakePageArea(CWnd*, QWidget* pParent)
{
    auto* area = new QWidget(pParent);
    area->setObjectName(kPageArea);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    return area;
}

// These sit in the group box at the end of kItems, which ShowOptions reaches as the parent widget
// of IDC_MINIMIZE.
const CDlgItem kOptions[] = {
    {Dlg::IDC_MINIMIZE, CDlgItem::CheckBox, "地図表示ボタンを押した時、常に検索結果ダイアログを最小化する。", 0, 0, 0},
    {Dlg::IDC_KEEP, CDlgItem::CheckBox, "このダイアログを閉じても、指定した範囲・ジャンルを有効にする。", 0, 1, 0},
    {Dlg::IDC_CONFIRM, CDlgItem::CheckBox, "検索条件を設定していない場合、確認メッセージを出す。", 0, 2, 0},
};

const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "検索項目", 0, 0, 0},
    {Dlg::IDC_KIND, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST, 0, 1, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "キーワード", 0, 1, 0},
    {Dlg::IDC_KEYWORD, CDlgItem::ComboBox, "", CBS_DROPDOWN, 1, 1, 1, 3},
    {Dlg::IDC_TAB, CDlgItem::Custom, "", 0, 2, 0, 1, 2, CDlgItem::Fill, {}, MakeTab},
    {IDC_STATIC, CDlgItem::Custom, "", 0, 3, 0, 1, 2, CDlgItem::Fill, {}, MakePageArea},
    {IDC_STATIC, CDlgItem::Static, "ジャンル", 0, 2, 2, 1, 2},
    {Dlg::IDC_TREE, CDlgItem::Custom, "", 0, 3, 2, 1, 2, CDlgItem::Fill, {}, MakeTree},
    {Dlg::IDC_MORE, CDlgItem::PushButton, "その他の設定(&A)>>", 0, 4, 0},
    {Dlg::IDC_CLEAR, CDlgItem::PushButton, "クリア(&C)", 0, 4, 1},
    {Dlg::IDC_SEARCH, CDlgItem::PushButton, "検索(&S)...", 0, 4, 2},
    {Dlg::IDC_CLOSE, CDlgItem::DefPushButton, "閉じる", 0, 4, 3},
    {IDC_STATIC, CDlgItem::GroupBox, "", 0, 5, 0, 1, 4, CDlgItem::Fill, kOptions},
};
const CDlgTemplate kTemplate{Dlg::IDD, "検索条件設定", kItems, {0, 0}};

const CDlgItem kCityItems[] = {
    {IDC_STATIC, CDlgItem::Static, "都道府県", 0, 0, 0},
    {CSearchCityDlg::IDC_PREFECTURES, CDlgItem::ListBox, "", LBS_EXTENDEDSEL, 1, 0},
    {IDC_STATIC, CDlgItem::Static, "市区町村", 0, 0, 1},
    {CSearchCityDlg::IDC_CITIES, CDlgItem::ListBox, "", LBS_EXTENDEDSEL, 1, 1},
};
const CDlgTemplate kCityTemplate{CSearchCityDlg::IDD, "", kCityItems, {0, 0}};

// The confirm button starts disabled; BuildKind and SetCenterPoint enable it once there is a
// centre.
const CDlgItem kCircleItems[] = {
    {IDC_STATIC, CDlgItem::Static, "中心", 0, 0, 0},
    {CSearchCircleDlg::IDC_CENTRE, CDlgItem::Edit, "", ES_READONLY, 0, 1, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "半径", 0, 1, 0},
    {CSearchCircleDlg::IDC_RADIUS, CDlgItem::Edit, "", 0, 1, 1},
    {CSearchCircleDlg::IDC_UNIT, CDlgItem::ComboBox, "ｍ\nｋｍ", CBS_DROPDOWNLIST, 1, 2},
    {CSearchCircleDlg::IDC_CONFIRM, CDlgItem::PushButton, "確定", WS_DISABLED, 1, 3},
    {CSearchCircleDlg::IDC_SHOW, CDlgItem::CheckBox, "検索範囲を地図上に表示", 0, 2, 0, 1, 4},
    {IDC_STATIC, CDlgItem::Static, "中心となる地図上の点をダブルクリックで指定し、半径を入力して確定ボタンを押してください", 0,
     3, 0, 1, 4},
};
const CDlgTemplate kCircleTemplate{CSearchCircleDlg::IDD, "", kCircleItems, {0, 0}};

// The constants are positions in the tab control. The circle tab comes last, so deleting it for
// the postal kind leaves the city tab at 0.
constexpr int kCityTab = 0;
constexpr int kCircleTab = 1;
// The unit code a setting keeps for kilometres; Collect stores 0 for metres. The radius itself is
// kept in metres either way.
constexpr LONG kKilometres = 1;

// The two boxes of the genre tree: unchecked and checked.
void MakeStateImages(CImageList& images)
{
    images.Create(13, 13, ILC_MASK, 2, 0);
    // The order fixes the indices: the empty box becomes image 0 and the ticked one image 1.
    for (const bool checked : {false, true}) {
        QImage box(13, 13, QImage::Format_ARGB32);
        box.fill(Qt::transparent);
        QPainter painter(&box);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        painter.drawRect(1, 1, 10, 10);
        if (checked) {
            painter.drawLine(3, 6, 5, 9);
            painter.drawLine(5, 9, 9, 3);
        }
        // Painting has to be finished before the image is turned into an icon.
        painter.end();
        const HICON icon = CreateIconFromImage(box);
        images.Add(icon);
        DestroyIcon(icon);
    }
}

// A page is a plain child of the dialog's page area.
BOOL CreatePageWindow(CDialog& page, CWnd* pParent, QWidget* area, const std::function<BOOL()>& build)
{
    // CreateEx makes an empty child of zero size, build then fills it from the page's template,
    // and the area's layout gives it its place. A failed build destroys the window again, so that
    // no half-made page remains.
    if (!page.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, pParent->GetSafeHwnd(), 0))
        return FALSE;
    if (!build()) {
        page.DestroyWindow();
        return FALSE;
    }
    ConnectControlNotifications(page.GetWidget(), page.GetSafeHwnd());
    if (area && area->layout())
        area->layout()->addWidget(page.GetWidget());
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------------------
// The pages

BEGIN_COMMAND_MAP(CSearchCityDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_PREFECTURES, OnPrefectureChanged)
END_COMMAND_MAP()

CSearchCityDlg::CSearchCityDlg(CSearchConditionDlg& owner) : CDialog(kCityTemplate, nullptr), m_owner(owner) {}

QWidget* CSearchCityDlg::CreateWidget(const CREATESTRUCT&, QWidget* pParent)
{
    return new CWndWidget<QWidget>(this, false, pParent);
}

BOOL CSearchCityDlg::CreatePage(CWnd* pParent)
{
    QWidget* area = pParent->GetWidget()->findChild<QWidget*>(kPageArea);
    if (!CreatePageWindow(*this, pParent, area, [this] { return BuildTemplate(IDD, GetWidget()); }))
        return FALSE;
    // Attaching needs the list boxes that BuildTemplate has just made.
    m_prefectures.SubclassDlgItem(IDC_PREFECTURES, this);
    m_cities.SubclassDlgItem(IDC_CITIES, this);
    return TRUE;
}

void CSearchCityDlg::OnPrefectureChanged() { m_owner.FillCities(); }

BEGIN_COMMAND_MAP(CSearchCircleDlg, CDialog)
    ON_BN_CLICKED(IDC_CONFIRM, OnConfirm)
    ON_BN_CLICKED(IDC_SHOW, OnShowClicked)
END_COMMAND_MAP()

CSearchCircleDlg::CSearchCircleDlg(CSearchConditionDlg& owner) : CDialog(kCircleTemplate, nullptr), m_owner(owner) {}

namespace {

// Enter anywhere in the circle page confirms the radius; it must not go on
// to the dialog, whose default button would close it.
class CCirclePageWidget : public CWndWidget<QWidget> {
public:
    using CWndWidget::CWndWidget;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter on the number pad carries KeypadModifier, which is masked out here; with Shift,
        // Ctrl or Alt held the key is passed on as usual.
        const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!enter || !m_pWnd)
            return CWndWidget::keyPressEvent(event);
        event->accept();
        // Nothing here asks whether the button is enabled; ConfirmRadius itself returns when there
        // is no centre yet.
        m_pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(CSearchCircleDlg::IDC_CONFIRM, BN_CLICKED), 0);
    }
};

} // namespace

QWidget* CSearchCircleDlg::CreateWidget(const CREATESTRUCT&, QWidget* pParent)
{
    return new CCirclePageWidget(this, false, pParent);
}

BOOL CSearchCircleDlg::CreatePage(CWnd* pParent)
{
    QWidget* area = pParent->GetWidget()->findChild<QWidget*>(kPageArea);
    if (!CreatePageWindow(*this, pParent, area, [this] { return BuildTemplate(IDD, GetWidget()); }))
        return FALSE;
    m_unit.SubclassDlgItem(IDC_UNIT, this);
    m_radius.SubclassDlgItem(IDC_RADIUS, this);
    return TRUE;
}

void CSearchCircleDlg::OnConfirm() { m_owner.ConfirmRadius(); }

void CSearchCircleDlg::OnShowClicked()
{
    // The tick alone does not show the circle: while CircleSet says no, the box keeps its tick and
    // the figure stays hidden.
    m_owner.ShowRangeFigure(IsDlgButtonChecked(IDC_SHOW) == BST_CHECKED && m_owner.CircleSet());
}

// ---------------------------------------------------------------------------
// CSearchConditionDlg

BEGIN_COMMAND_MAP(CSearchConditionDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_KIND, OnKindChanged)
    ON_CBN_CLOSEUP(IDC_KIND, OnKindListClosed)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, OnTabChanged)
    ON_BN_CLICKED(IDC_MORE, OnMore)
    ON_BN_CLICKED(IDC_CLEAR, OnClear)
    ON_BN_CLICKED(IDC_SEARCH, OnSearch)
    ON_BN_CLICKED(IDC_MINIMIZE, OnOption)
    ON_BN_CLICKED(IDC_KEEP, OnOption)
    ON_BN_CLICKED(IDC_CONFIRM, OnOption)
END_COMMAND_MAP()

CSearchConditionDlg::CSearchConditionDlg(CSearchResultHost* pHost) : CDialog(kTemplate, nullptr), m_pHost(pHost) {}

CSearchConditionDlg::~CSearchConditionDlg()
{
    // Destroying the window here, while the object is still whole, lets OnDestroy take the range
    // layer off the map; from the base class's destructor the call would no longer reach this
    // class.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CSearchConditionDlg::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

CString CSearchConditionDlg::CentreText(const CLatLong& position)
{
    const auto part = [](double degrees, const char* positive, const char* negative) {
        LONG milliseconds = DegreesToMsec(degrees);
        // Longitudes may run past 180 degrees: 190 less 360 becomes -170 and reads as 170 degrees
        // west. The sign then only picks the word, and the figures come from the absolute value.
        if (milliseconds > 180 * 3600000L)
            milliseconds -= 360 * 3600000L;
        CDms dms = MsecToDms(std::abs(milliseconds));
        const double seconds = CarryTenthSeconds(dms);
        CString text;
        text.Format(Text("%s%2d度%02d分%04.1f秒"), Text(milliseconds < 0 ? negative : positive),
                    static_cast<int>(dms.degrees), static_cast<int>(dms.minutes), seconds);
        return text;
    };
    CString text;
    text.Format("%s %s", part(position.latitude, "北緯", "南緯").GetString(),
                part(position.longitude, "東経", "西経").GetString());
    return text;
}

BOOL CSearchConditionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_kind.SubclassDlgItem(IDC_KIND, this);
    m_keyword.SubclassDlgItem(IDC_KEYWORD, this);
    m_tab.SubclassDlgItem(IDC_TAB, this);
    m_tree.SubclassDlgItem(IDC_TREE, this);
    m_tree.SetOwner(this);

    CLatLong centre;
    m_pHost->GetMapCentre(centre);
    // The circle starts hidden at the map's centre with 1000 metres; BuildKind gives it the
    // setting's own centre and radius where there are any. Without a container there is no figure,
    // which the later uses test for.
    if (IOverlayContainer* container = m_pHost->GetPlaceHost()->GetOverlayContainer())
        m_pRangeLayer = CreateRangeFigure(container, centre, 1000, false, &m_pRangeCircle);

    // The tabs' pictures: an area cut into districts, and a circle.
    m_tabImages.Create(16, 16, ILC_MASK, 2, 0);
    CBitmap tabPictures;
    *tabPictures.GetImage() = LoadProgramBitmap(IDB_TABS);
    m_tabImages.Add(&tabPictures, RGB(192, 192, 192));
    m_tab.SetImageList(&m_tabImages);
    m_tab.InsertItem(kCityTab, Text("行政区で範囲指定"), 0);
    m_tab.InsertItem(kCircleTab, Text("円で範囲指定"), 1);
    // Both pages are made now and last as long as the window; ShowPage, called at the end of
    // BuildKind, hides the one not chosen. They have to stand before BuildKind fills their
    // controls.
    m_pCityPage = std::make_unique<CSearchCityDlg>(*this);
    m_pCirclePage = std::make_unique<CSearchCircleDlg>(*this);
    m_pCityPage->CreatePage(this);
    m_pCirclePage->CreatePage(this);

    // The lower part (the options) opens folded away: the window is as
    // high as the rest asks, and "その他の設定" adds what the options asked.
    QWidget* dialog = GetWidget();
    // The height is measured in both states, folded last so that the options end up hidden. With
    // 520 unfolded and 400 folded, OnMore later adds or takes 120.
    const int unfolded = ShowOptions(true);
    const int folded = ShowOptions(false);
    m_nCollapseHeight = unfolded - folded;
    dialog->resize(QSize(dialog->width(), folded).expandedTo(dialog->minimumSize()));

    CKivSearchDB* db = m_pHost->GetSearchDB();
    // From here on the dialog edits its own copy; the database's condition changes only when Save
    // copies it back.
    db->m_condition.CopyTo(m_condition);
    for (const SearchCodeItem& category : m_condition.m_categories) {
        const int index = m_kind.AddString(category.name);
        // The code travels as item data, so the order of the list need not follow the codes.
        m_kind.SetItemData(index, static_cast<DWORD_PTR>(category.code));
        if (category.code == m_condition.m_nKind)
            m_kind.SetCurSel(index);
    }
    m_nKind = m_condition.m_nKind;
    // The postal kind has no range by circle, so its tab goes before BuildKind selects one.
    if (m_nKind == kSearchPostal)
        m_tab.DeleteItem(kCircleTab);

    MakeStateImages(m_stateImages);
    m_tree.SetImageList(&m_stateImages, TVSIL_STATE);

    for (const CString& keyword : m_condition.m_keywordHistory)
        m_keyword.AddString(keyword);
    m_keyword.SetWindowText(m_condition.m_strKeyword);

    CheckDlgButton(IDC_MINIMIZE, db->m_bMinimizeResult ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_KEEP, db->m_bKeepCondition ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CONFIRM, db->m_bSearchNotice ? BST_CHECKED : BST_UNCHECKED);

    BuildKind();
    // The focus is set by hand, and the FALSE returned below keeps the dialog code from moving it
    // to the first control.
    GetDlgItem(IDC_CLOSE)->SetFocus();
    return FALSE;
}

// Finds the kind's setting or appends a fresh one, so a kind chosen for the first time starts with
// the defaults. The reference points into a vector: a later call that appends may move the
// settings, so it must not be held across one.
SearchSettingInfo& CSearchConditionDlg::SettingOf(LONG nKind)
{
    for (SearchSettingInfo& setting : m_condition.m_settings)
        if (setting.kind == nKind)
            return setting;
    SearchSettingInfo setting;
    setting.kind = nKind;
    m_condition.m_settings.push_back(setting);
    return m_condition.m_settings.back();
}

// Shows the setting of m_nKind in the pages, the tree and the range figure, so m_nKind has to be
// set before. The order counts: the prefectures are selected first, FillCities reads that
// selection, and only then are there cities to select.
void CSearchConditionDlg::BuildKind()
{
    const SearchSettingInfo& setting = SettingOf(m_nKind);
    CListBox& prefectures = m_pCityPage->m_prefectures;
    prefectures.ResetContent();
    int firstChosen = -1;
    for (const SearchCodeItem& prefecture : m_condition.m_prefectures) {
        // A prefecture without the flag is left out, except for the postal kind, which lists them
        // all.
        if (!prefecture.flag && m_nKind != kSearchPostal)
            continue;
        const int index = prefectures.AddString(prefecture.name);
        prefectures.SetItemData(index, static_cast<DWORD_PTR>(prefecture.code));
        const auto& chosen = setting.prefectures;
        if (std::find(chosen.begin(), chosen.end(), static_cast<DWORD>(prefecture.code)) != chosen.end()) {
            prefectures.SetSel(index, TRUE);
            if (firstChosen < 0)
                firstChosen = index;
        }
    }
    if (firstChosen >= 0)
        prefectures.SetTopIndex(firstChosen);
    FillCities();
    // FillCities lists cities for a single prefecture only; with two chosen the list is empty and
    // there is nothing to select.
    if (setting.prefectures.size() == 1) {
        CListBox& cities = m_pCityPage->m_cities;
        for (int i = 0; i < cities.GetCount(); ++i) {
            const auto code = static_cast<DWORD>(cities.GetItemData(i));
            if (std::find(setting.cities.begin(), setting.cities.end(), code) != setting.cities.end())
                cities.SetSel(i, TRUE);
        }
    }
    FillTree(&setting);

    m_centre = setting.centre;
    m_nRadius = setting.radius;
    CComboBox& unit = m_pCirclePage->m_unit;
    // A radius of 0 means that none is confirmed. The box then offers 1 kilometre, but m_nRadius
    // stays 0 until ConfirmRadius takes the number over.
    if (m_nRadius != 0) {
        SetRadiusText(m_nRadius, setting.radiusUnit);
        unit.SetCurSel(setting.radiusUnit == kKilometres ? 1 : 0);
        if (m_pRangeCircle)
            m_pRangeCircle->SetRadius(m_nRadius);
    } else {
        m_pCirclePage->SetDlgItemText(CSearchCircleDlg::IDC_RADIUS, "1");
        unit.SetCurSel(1);
    }
    // Latitude 0 together with longitude 0 stands for no centre; a point on the equator at 135
    // degrees east still counts as one.
    const bool centreSet = m_centre.latitude != 0.0 || m_centre.longitude != 0.0;
    m_pCirclePage->SetDlgItemText(CSearchCircleDlg::IDC_CENTRE, centreSet ? CentreText(m_centre) : CString());
    if (centreSet && m_pRangeCircle)
        m_pRangeCircle->SetCentre(m_centre);
    m_pCirclePage->GetDlgItem(CSearchCircleDlg::IDC_CONFIRM)->EnableWindow(centreSet);
    m_pCirclePage->CheckDlgButton(CSearchCircleDlg::IDC_SHOW, setting.showRange ? BST_CHECKED : BST_UNCHECKED);
    // An old profile may keep a circle for the postal kind, which has none.
    const int tab = setting.rangeMode == kRangeByCircle && m_nKind != kSearchPostal ? kCircleTab : kCityTab;
    // Selecting a tab from code sends no TCN_SELCHANGE, so the page is switched by hand. This
    // comes last because ShowPage reads the box and the circle set above.
    m_tab.SetCurSel(tab);
    ShowPage(tab);
}

void CSearchConditionDlg::SetRadiusText(LONG nRadius, LONG nUnit)
{
    CString text;
    // A radius of 5000 shows as 5 with the kilometre unit and as 5000 with metres.
    text.Format("%d", static_cast<int>(nUnit == kKilometres ? nRadius / 1000 : nRadius));
    m_pCirclePage->SetDlgItemText(CSearchCircleDlg::IDC_RADIUS, text);
}

// Loads the genres of m_nKind afresh and ticks them from the setting; a null setting ticks
// everything. The two maps from id to tree item are rebuilt as well, since the old items are gone
// and Collect walks the maps.
void CSearchConditionDlg::FillTree(const SearchSettingInfo* setting)
{
    CKivSearchDB* db = m_pHost->GetSearchDB();
    m_tree.DeleteAllItems();
    m_majorItems.clear();
    m_genreItems.clear();
    const HTREEITEM root = m_tree.InsertItem(Text("全ジャンル"));
    std::vector<SearchCodeItem> majors;
    db->LoadMajorGenres(m_nKind, majors);
    for (const SearchCodeItem& major : majors)
        m_majorItems[static_cast<DWORD>(major.code)] = m_tree.InsertItem(major.name, root);
    std::vector<SearchGenreItem> genres;
    db->LoadGenres(m_nKind, genres);
    for (const SearchGenreItem& genre : genres) {
        const auto major = m_majorItems.find(static_cast<DWORD>(genre.majorGenreId));
        // A genre whose major genre was not loaded hangs directly under the root, so that it can
        // still be chosen.
        m_genreItems[static_cast<DWORD>(genre.genreId)] =
            m_tree.InsertItem(genre.title, major != m_majorItems.end() ? major->second : root);
    }
    // Two empty lists stand for all genres, the form Collect writes when nothing is left unticked.
    const bool all = !setting || (setting->majorGenres.empty() && setting->genres.empty());
    m_tree.CheckAll(all);
    if (!all) {
        // Ids that the tree does not hold, such as those of a genre gone from the database, are
        // passed over.
        for (const DWORD id : setting->majorGenres)
            if (auto it = m_majorItems.find(id); it != m_majorItems.end())
                m_tree.SetCheck(it->second, TRUE);
        for (const DWORD id : setting->genres)
            if (auto it = m_genreItems.find(id); it != m_genreItems.end())
                m_tree.SetCheck(it->second, TRUE);
    }
    m_tree.Expand(root, TVE_EXPAND);
    RecomputeButtons();
}

void CSearchConditionDlg::FillCities()
{
    CListBox& prefectures = m_pCityPage->m_prefectures;
    CListBox& cities = m_pCityPage->m_cities;
    cities.ResetContent();
    // Cities are offered for exactly one selected prefecture; with none or several the list stays
    // empty, as it does for code 0.
    if (prefectures.GetSelCount() != 1)
        return;
    int selected = -1;
    prefectures.GetSelItems(1, &selected);
    const auto code = static_cast<LONG>(prefectures.GetItemData(selected));
    std::vector<SearchCodeItem> list;
    if (code == 0 || !m_pHost->GetSearchDB()->LoadCities(code, list))
        return;
    for (const SearchCodeItem& city : list) {
        if (!city.flag && m_nKind != kSearchPostal)
            continue;
        cities.SetItemData(cities.AddString(city.name), static_cast<DWORD_PTR>(city.code));
    }
}

bool CSearchConditionDlg::CircleTabShown() const
{
    // The count is tested because the postal kind has only the city tab.
    return m_tab.GetItemCount() > kCircleTab && m_tab.GetCurSel() == kCircleTab;
}

void CSearchConditionDlg::ShowPage(int nTab)
{
    m_pCityPage->ShowWindow(nTab == kCityTab ? SW_SHOW : SW_HIDE);
    m_pCirclePage->ShowWindow(nTab == kCircleTab ? SW_SHOW : SW_HIDE);
    // The city page hides the circle whatever its box says. The box keeps its tick, so returning
    // to the circle tab shows the figure again if the circle is set.
    if (nTab == kCityTab) {
        ShowRangeFigure(false);
    } else {
        m_pHost->ClearTargetMark();
        ShowRangeFigure(m_pCirclePage->IsDlgButtonChecked(CSearchCircleDlg::IDC_SHOW) == BST_CHECKED && CircleSet());
    }
    RecomputeButtons();
}

void CSearchConditionDlg::ShowRangeFigure(bool bShow)
{
    if (m_pRangeLayer)
        m_pRangeLayer->SetVisible(bShow);
}

void CSearchConditionDlg::OnTabChanged(NMHDR*, LRESULT*) { ShowPage(m_tab.GetCurSel()); }

void CSearchConditionDlg::RecomputeButtons()
{
    // There is no circle page before OnInitDialog makes it or after OnDestroy has dropped it, and
    // then there is nothing to judge.
    if (!m_pCirclePage)
        return;
    // A tree not yet filled has no root and does not count as lacking a genre; a filled one
    // without a single tick does.
    const bool noGenre = m_tree.GetRootItem() && !m_tree.GetFirstChecked();
    const bool noCircle = CircleTabShown() && !CircleSet();
    // Both buttons lead to saving the condition, so a missing genre, or a circle tab without its
    // circle, blocks the two alike.
    const BOOL enable = !noGenre && !noCircle;
    GetDlgItem(IDC_SEARCH)->EnableWindow(enable);
    GetDlgItem(IDC_CLOSE)->EnableWindow(enable);
}

void CSearchConditionDlg::SetCenterPoint(const CLatLong& position)
{
    // A point is dropped while the window does not exist or the circle tab is not in front.
    if (!GetSafeHwnd() || !CircleTabShown())
        return;
    m_pCirclePage->GetDlgItem(CSearchCircleDlg::IDC_CONFIRM)->EnableWindow(TRUE);
    m_centre = CLatLong(position.latitude, position.longitude);
    m_pCirclePage->SetDlgItemText(CSearchCircleDlg::IDC_CENTRE, CentreText(m_centre));
    if (m_pRangeCircle) {
        m_pRangeCircle->SetCentre(m_centre);
        // Moving the centre does not change whether the circle shows: the layer is given the
        // visibility it already has.
        m_pRangeLayer->SetVisible(m_pRangeLayer->IsVisible());
    }
    RecomputeButtons();
}

void CSearchConditionDlg::ConfirmRadius()
{
    if (m_centre.latitude == 0.0 && m_centre.longitude == 0.0)
        return;
    CString text;
    m_pCirclePage->GetDlgItemText(CSearchCircleDlg::IDC_RADIUS, text);
    char* end = nullptr;
    // The end pointer tells how far the number reached: "12a" and "1.5" leave characters over and
    // are refused below. A number too large for long long comes back as the largest value, which
    // the bound refuses.
    const long long value = std::strtoll(text.GetString(), &end, 10);
    const long long factor = m_pCirclePage->m_unit.GetCurSel() == 1 ? 1000 : 1;
    // A radius must be a whole number above 0 whose metres fit 32 bits; the
    // bound is taken before the multiplication, which a number of twenty
    // digits would carry round to a negative radius.
    if (text.IsEmpty() || end == text.GetString() || *end != '\0' || value <= 0 ||
        value > std::numeric_limits<LONG>::max() / factor) {
        AfxMessageBox(Text("半径には０以上の整数を入力してください"));
        m_pCirclePage->m_radius.SetFocus();
        m_pCirclePage->m_radius.SetSel(0, -1);
        // A refused entry also drops the radius confirmed before, and the figure is hidden with
        // it. The text was selected above, so that typing replaces it.
        m_nRadius = 0;
        ShowRangeFigure(false);
        RecomputeButtons();
        return;
    }
    // With kilometres the largest number that gets here is 2147483, which makes 2147483000 metres;
    // 2147484 is refused above.
    m_nRadius = static_cast<LONG>(value * factor);
    if (m_pRangeCircle)
        m_pRangeCircle->SetRadius(m_nRadius);
    // The centre and the radius have both been checked by now, so the box alone decides.
    ShowRangeFigure(m_pCirclePage->IsDlgButtonChecked(CSearchCircleDlg::IDC_SHOW) == BST_CHECKED);
    RecomputeButtons();
}

void CSearchConditionDlg::OnKindChanged()
{
    const int index = m_kind.GetCurSel();
    if (index < 0)
        return;
    const auto kind = static_cast<LONG>(m_kind.GetItemData(index));
    // Rebuilding from the stored setting would undo edits not collected yet, so choosing the same
    // kind again does nothing.
    if (kind == m_nKind)
        return;
    // This has to run before m_nKind changes and before the tabs do: the controls still show the
    // old kind, whose setting is looked up by m_nKind, and Collect asks which tab is in front.
    Collect(SettingOf(m_nKind));
    m_nKind = kind;
    // The count tells whether the circle tab is there now, so it is neither inserted twice nor
    // deleted when missing.
    if (kind == kSearchPostal && m_tab.GetItemCount() > kCircleTab)
        m_tab.DeleteItem(kCircleTab);
    else if (kind != kSearchPostal && m_tab.GetItemCount() <= kCircleTab)
        m_tab.InsertItem(kCircleTab, Text("円で範囲指定"), 1);
    BuildKind();
}

void CSearchConditionDlg::OnKindListClosed() { GetDlgItem(IDC_CLOSE)->SetFocus(); }

// Reads the pages and the tree into the setting, the reverse of BuildKind. The codes come from the
// item data and the genre ids from the maps that FillTree built, so the controls must still hold
// the kind the setting belongs to.
void CSearchConditionDlg::Collect(SearchSettingInfo& setting)
{
    const auto selected = [](const CListBox& list) {
        std::vector<DWORD> codes;
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetSel(i) > 0)
                codes.push_back(static_cast<DWORD>(list.GetItemData(i)));
        return codes;
    };
    setting.prefectures = selected(m_pCityPage->m_prefectures);
    setting.cities = selected(m_pCityPage->m_cities);
    setting.centre = CLatLong(m_centre.latitude, m_centre.longitude);
    // This is the radius last confirmed, not the text in the box: a number typed but not confirmed
    // is not stored.
    setting.radius = m_nRadius;
    setting.radiusUnit = m_pCirclePage->m_unit.GetCurSel() == 1 ? kKilometres : 0;
    setting.showRange = m_pCirclePage->IsDlgButtonChecked(CSearchCircleDlg::IDC_SHOW) == BST_CHECKED;
    // The circle is the range only when it is set and its tab is in front. One left behind the
    // city tab is still stored, but the search range falls to the lists.
    setting.rangeMode = CircleSet() && CircleTabShown() ? kRangeByCircle : kRangeByLists;
    setting.majorGenres.clear();
    setting.genres.clear();
    bool all = true;
    for (const auto& [id, item] : m_majorItems) {
        if (m_tree.IsChecked(item))
            setting.majorGenres.push_back(id);
        else
            all = false;
    }
    for (const auto& [id, item] : m_genreItems) {
        if (m_tree.IsChecked(item))
            setting.genres.push_back(id);
        else
            all = false;
    }
    // With everything ticked, both lists are stored empty, which FillTree reads back as all
    // genres; a genre that the database gains later is then ticked too.
    if (all) {
        setting.majorGenres.clear();
        setting.genres.clear();
    }
}

// With bCollect false the current kind's pages and tree are left unread, but the kind, the keyword
// and its history are saved all the same, and so are the settings of kinds left earlier, which
// OnKindChanged collected.
void CSearchConditionDlg::Save(bool bCollect)
{
    if (bCollect)
        Collect(SettingOf(m_nKind));
    m_condition.m_nKind = m_nKind;
    // The history is taken anew from the combo box in its order, so a keyword that OnSearch has
    // put on top stays first.
    m_condition.m_keywordHistory.clear();
    for (int i = 0; i < m_keyword.GetCount(); ++i) {
        CString keyword;
        m_keyword.GetLBText(i, keyword);
        m_condition.m_keywordHistory.push_back(keyword);
    }
    m_keyword.GetWindowText(m_condition.m_strKeyword);
    m_condition.CopyTo(m_pHost->GetSearchDB()->m_condition);
}

void CSearchConditionDlg::Close(bool bCollect)
{
    // When the condition is not to be kept, the copy is reset and the controls must not be read
    // again, or they would put back what was just wiped. Save still runs, so that the reset
    // reaches the database.
    if (!m_pHost->GetSearchDB()->m_bKeepCondition) {
        m_condition.Reset(false);
        bCollect = false;
    }
    Save(bCollect);
    if (m_bKeywordBarLinked)
        m_pHost->RestoreKeywordBar();
    // The window goes last because Save reads the keyword and its history from the controls.
    DestroyWindow();
}

void CSearchConditionDlg::OnOK() { Close(true); }

void CSearchConditionDlg::OnCancel() { Close(false); }

void CSearchConditionDlg::OnDestroy()
{
    // The dialog had the layer made, so it also removes it. Both pointers are cleared because the
    // circle lies in that layer and must not be used after it.
    if (m_pRangeLayer) {
        if (IOverlayContainer* container = m_pHost->GetPlaceHost()->GetOverlayContainer())
            container->RemoveLayer(m_pRangeLayer);
        m_pRangeLayer = nullptr;
        m_pRangeCircle = nullptr;
    }
    // The pages and tree items belong to this window and go with it. With the circle page gone, a
    // late call of RecomputeButtons returns at once.
    m_pCityPage.reset();
    m_pCirclePage.reset();
    m_majorItems.clear();
    m_genreItems.clear();
    CDialog::OnDestroy();
}

void CSearchConditionDlg::OnMore()
{
    // The window grows downwards by the options and, folded, goes back by
    // as much, to the height the person had, not to what the lists filled
    // since would ask; it keeps its width unless the options need more.
    QWidget* dialog = GetWidget();
    m_bExpanded = !m_bExpanded;
    // The height is read before ShowOptions, whose new least size may already stretch the window.
    // With 120 for the options, a window 450 high unfolds to 570 and folds back to 450.
    const int height = dialog->height() + (m_bExpanded ? m_nCollapseHeight : -m_nCollapseHeight);
    ShowOptions(m_bExpanded);
    SetDlgItemText(IDC_MORE, Text(m_bExpanded ? "その他の設定(&A)<<" : "その他の設定(&A)>>"));
    dialog->resize(QSize(dialog->width(), height).expandedTo(dialog->minimumSize()));
}

// Shows or hides the options' group box and returns the height the layout would like in that
// state; OnInitDialog takes the difference of two calls as the height of the options.
int CSearchConditionDlg::ShowOptions(bool bShow)
{
    QWidget* options = GetDlgItem(IDC_MINIMIZE)->GetWidget()->parentWidget();
    options->setVisible(bShow);
    // The least size is what the controls need now, not what the options'
    // long texts needed.
    QWidget* dialog = GetWidget();
    QLayout* layout = dialog->layout();
    if (!layout)
        return dialog->height();
    // Without this the layout could answer with sizes worked out before the box was shown or
    // hidden.
    layout->invalidate();
    layout->activate();
    dialog->setMinimumSize(layout->totalMinimumSize());
    return layout->totalSizeHint().height();
}

void CSearchConditionDlg::OnClear()
{
    // An index of -1 addresses every row. The cities are emptied by hand, which matches what
    // FillCities does when no prefecture is selected.
    m_pCityPage->m_prefectures.SetSel(-1, FALSE);
    m_pCityPage->m_cities.ResetContent();
    m_pCirclePage->SetDlgItemText(CSearchCircleDlg::IDC_CENTRE, "");
    // A centre of 0, 0 and a radius of 0 are the values that BuildKind reads as no circle, so the
    // cleared state survives being stored and shown again.
    m_centre = CLatLong(0.0, 0.0);
    m_nRadius = 0;
    m_pCirclePage->SetDlgItemText(CSearchCircleDlg::IDC_RADIUS, "1");
    m_pCirclePage->m_unit.SetCurSel(1);
    ShowRangeFigure(false);
    m_pCirclePage->CheckDlgButton(CSearchCircleDlg::IDC_SHOW, BST_UNCHECKED);
    // With no genre ticked, RecomputeButtons turns off searching and closing until one is chosen.
    m_tree.CheckAll(FALSE);
    RecomputeButtons();
}

// Writes all three options straight to the database, whichever box was clicked. They are not part
// of the working copy, so cancelling does not take them back, and Close already goes by the new
// m_bKeepCondition.
void CSearchConditionDlg::OnOption()
{
    CKivSearchDB* db = m_pHost->GetSearchDB();
    db->m_bMinimizeResult = IsDlgButtonChecked(IDC_MINIMIZE) == BST_CHECKED;
    db->m_bKeepCondition = IsDlgButtonChecked(IDC_KEEP) == BST_CHECKED;
    db->m_bSearchNotice = IsDlgButtonChecked(IDC_CONFIRM) == BST_CHECKED;
}

void CSearchConditionDlg::OnSearch()
{
    CString keyword;
    m_keyword.GetWindowText(keyword);
    // The keyword enters the list before Save, which takes the history from there. It goes on top,
    // and only when it is neither empty nor listed already.
    if (!keyword.IsEmpty() && m_keyword.FindStringExact(-1, keyword) < 0)
        m_keyword.InsertString(0, keyword);
    // Search is handed no condition, so the edits have to be in the database before it runs.
    Save(true);
    std::vector<SearchResultItem> results;
    CDaoRecordset* set = m_pHost->GetSearchDB()->Search(results);
    // Without a recordset there is nothing to show, and the dialog stays open with its input.
    if (!set)
        return;
    // The position can be read only while the window stands. Unlike Close, this way out does not
    // restore the keyword bar itself but passes the link on to the host with the results.
    CRect rect;
    GetWindowRect(&rect);
    const BOOL linked = m_bKeywordBarLinked;
    DestroyWindow();
    m_pHost->ShowResults(set, std::move(results), linked, rect.TopLeft());
}
