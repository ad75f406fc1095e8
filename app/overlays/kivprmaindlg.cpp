/*
 * Runs the print settings sheet: three pages that all edit the one CPrintSettings held by the mode
 * page, beside a preview. A handler stores its control's value in the settings, calls UpdateLayout
 * to work out source, scale, map size and margins from them, and then has the pages write the
 * results back into their controls. While they do so m_bShowing is set, so that the change notices
 * of those writes are ignored. The sheet ends with the number of the chosen command as its result,
 * after the values still standing in the edits have been stored.
 */
#include "kivprmaindlg.h"

#include "foundation/blrfile.h"
#include "foundation/blrlayout.h"
#include "foundation/insertmediadlg.h"
#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/kivpage.h"
#include "platform/text/cp932.h"
#include "platform/win/combobox.h"
#include "platform/win/commandids.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/winapp.h"

#include <algorithm>

namespace {

// Layers of this scale or more show the world, where no scale bar holds.
constexpr double kWorldScale = 67550055;

CString Cp932(const char* utf8) { return CString(platform::text::Cp932Literal(utf8).c_str()); }

// The auto-buddy style ties a spin to the control created just before it, so in the item tables
// each spin has to follow its edit directly.
QWidget* MakeSpin(CWnd*, QWidget* pParent)
{
    return CSpinButtonCtrl::NewWidget(pParent, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_NOTHOUSANDS |
                                                   UDS_ARROWKEYS);
}

const CDlgItem kScaleItems[] = {
    {IDC_STATIC, CDlgItem::Static, "印刷倍率", 0, 0, 0},
    {CKivPrModeDlg::IDC_SCALE, CDlgItem::Edit, "", ES_NUMBER | WS_GROUP, 0, 1},
    {CKivPrModeDlg::IDC_SCALE_SPIN, CDlgItem::Custom, "", 0, 0, 2, 1, 1, CDlgItem::Fill, {}, MakeSpin},
    {IDC_STATIC, CDlgItem::Static, "％", 0, 0, 3},
};
const CDlgItem kMapSizeItems[] = {
    {IDC_STATIC, CDlgItem::Static, "幅", 0, 0, 0},
    {CKivPrModeDlg::IDC_MAP_WIDTH, CDlgItem::Edit, "", ES_NUMBER | WS_GROUP, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "高さ", 0, 0, 2},
    {CKivPrModeDlg::IDC_MAP_HEIGHT, CDlgItem::Edit, "", ES_NUMBER, 0, 3},
};
// WS_GROUP on the first radio button and again on the fit check box bounds the radio group;
// without it the two size choices would not exclude one another.
const CDlgItem kModeItems[] = {
    {CKivPrModeDlg::IDC_DISPLAY_SIZE, CDlgItem::RadioButton, "ディスプレイに表示されているサイズで印刷(&S)", WS_GROUP,
     0, 0},
    {CKivPrModeDlg::IDC_ATLAS_SIZE, CDlgItem::RadioButton, "地図帳のマルテラＫＶ （Ｂ５判）と同じサイズで印刷(&M)", 0,
     1, 0},
    {IDC_STATIC, CDlgItem::GroupBox, "", 0, 2, 0, 1, 1, CDlgItem::Fill, kScaleItems},
    {IDC_STATIC, CDlgItem::GroupBox, "印刷する地図領域のサイズ(㎜)", 0, 3, 0, 1, 1, CDlgItem::Fill, kMapSizeItems},
    {CKivPrModeDlg::IDC_FIT, CDlgItem::CheckBox, "指定範囲に収まるように印刷倍率を設定(&J)", WS_GROUP, 4, 0},
};
const CDlgTemplate kModeTemplate{CKivPrModeDlg::IDD, "倍率の設定", kModeItems};

const CDlgItem kCenterItems[] = {
    {CKivPrAreaDlg::IDC_CENTER_VERT, CDlgItem::CheckBox, "垂直方向(&V)", WS_GROUP, 0, 0},
    {CKivPrAreaDlg::IDC_CENTER_HORZ, CDlgItem::CheckBox, "水平方向(&H)", 0, 0, 1},
};
// The spins 1008 to 1011 belong to left, top, right and bottom in this order; OnInitDialog
// attaches them by counting up from 1008 and ShowValues relies on the same order for their ranges.
const CDlgItem kMarginItems[] = {
    {IDC_STATIC, CDlgItem::Static, "左：(&L)", 0, 0, 0},
    {CKivPrAreaDlg::IDC_LEFT, CDlgItem::Edit, "", ES_NUMBER | WS_GROUP, 0, 1},
    {1008, CDlgItem::Custom, "", 0, 0, 2, 1, 1, CDlgItem::Fill, {}, MakeSpin},
    {IDC_STATIC, CDlgItem::Static, "上：(&T)", 0, 0, 3},
    {CKivPrAreaDlg::IDC_TOP, CDlgItem::Edit, "", ES_NUMBER | WS_GROUP, 0, 4},
    {1009, CDlgItem::Custom, "", 0, 0, 5, 1, 1, CDlgItem::Fill, {}, MakeSpin},
    {IDC_STATIC, CDlgItem::Static, "右：(&R)", 0, 1, 0},
    {CKivPrAreaDlg::IDC_RIGHT, CDlgItem::Edit, "", ES_NUMBER | WS_GROUP, 1, 1},
    {1010, CDlgItem::Custom, "", 0, 1, 2, 1, 1, CDlgItem::Fill, {}, MakeSpin},
    {IDC_STATIC, CDlgItem::Static, "下：(&B)", 0, 1, 3},
    {CKivPrAreaDlg::IDC_BOTTOM, CDlgItem::Edit, "", ES_NUMBER | WS_GROUP, 1, 4},
    {1011, CDlgItem::Custom, "", 0, 1, 5, 1, 1, CDlgItem::Fill, {}, MakeSpin},
};
const CDlgItem kAreaItems[] = {
    {CKivPrAreaDlg::IDC_SELECTION, CDlgItem::RadioButton, "矩形で指定した範囲を印刷(&A)", WS_GROUP, 0, 0},
    {CKivPrAreaDlg::IDC_WINDOW_OR_PAGE, CDlgItem::RadioButton,
     "現在表示されているｳｨﾝﾄﾞｳまたは該当地図ページを印刷(&P)", 0, 1, 0},
    {IDC_STATIC, CDlgItem::GroupBox, "中央に揃える", 0, 2, 0, 1, 1, CDlgItem::Fill, kCenterItems},
    {IDC_STATIC, CDlgItem::GroupBox, "余白(㎜)", 0, 3, 0, 1, 1, CDlgItem::Fill, kMarginItems},
};
const CDlgTemplate kAreaTemplate{CKivPrAreaDlg::IDD, "範囲の設定", kAreaItems};

const CDlgItem kMapAreaItems[] = {
    {CKivPrSubDlg::IDC_TITLE_FLAG, CDlgItem::CheckBox, "つける(&S)", WS_GROUP, 0, 0},
    {CKivPrSubDlg::IDC_TITLE, CDlgItem::Edit, "", WS_GROUP, 0, 1},
};
const CDlgItem kAtlasPageItems[] = {
    {CKivPrSubDlg::IDC_ATLAS_PAGES, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 0},
    {IDC_STATIC, CDlgItem::Static,
     "印刷倍率の設定が「地図帳のﾏﾙﾃﾗKV（B5判）と同じｻｲｽﾞ」かつ印刷範囲の設定が「矩形範囲指定がない」場合に有効です。", 0,
     1, 0},
};
const CDlgItem kSubItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "地図エリア", 0, 0, 0, 1, 1, CDlgItem::Fill, kMapAreaItems},
    {CKivPrSubDlg::IDC_SCALE_BAR, CDlgItem::CheckBox, "スケールバーをつける(&T)", WS_GROUP, 1, 0},
    {IDC_STATIC, CDlgItem::Static,
     "地図エリアは「範囲の設定」で指定した余白（上）に、スケールバーは地図データの右下に隣接するかたちで印刷します。", 0,
     2, 0},
    {IDC_STATIC, CDlgItem::GroupBox, "印刷可能な地図帳ページ", 0, 3, 0, 1, 1, CDlgItem::Fill, kAtlasPageItems},
};
const CDlgTemplate kSubTemplate{CKivPrSubDlg::IDD, "その他の設定", kSubItems};

// The page's paper size in millimetres.
CSize PaperMillimetres(const CKivPage* pBlock)
{
    // Without a page or its image the size is 0 by 0, which passes the size test in UpdateLayout.
    if (!pBlock || !pBlock->m_pImage)
        return CSize(0, 0);
    // The fields hold thousandths of a millimetre and the fraction is dropped: 182500 gives 182.
    return CSize(static_cast<int>(pBlock->m_pImage->GetInfoField(CBlrLayout::kPaperWidthOffset) / 1000),
                 static_cast<int>(pBlock->m_pImage->GetInfoField(CBlrLayout::kPaperHeightOffset) / 1000));
}

BOOL BookHasPages(const CPrintSettings& settings) { return settings.m_pBook && settings.m_pBook->m_nPaperBook; }

} // namespace

// The mode page.

BEGIN_COMMAND_MAP(CKivPrModeDlg, CPropertyPage)
    ON_BN_CLICKED(IDC_DISPLAY_SIZE, OnSizeMode)
    ON_BN_CLICKED(IDC_ATLAS_SIZE, OnSizeMode)
    ON_BN_CLICKED(IDC_FIT, OnFit)
    ON_EN_CHANGE(IDC_SCALE, OnScaleChange)
END_COMMAND_MAP()

CKivPrModeDlg::CKivPrModeDlg() : CPropertyPage(kModeTemplate) {}

void CKivPrModeDlg::ShowMessage(const char* lpszText) { ShowCp932Message(Cp932(lpszText), Cp932("印刷エラー")); }

// The message dialog comes from the settings and is shared by all messages. While it still has a
// window a further message is dropped, so of two raised in a row the first one stays; without a
// dialog nothing is shown.
void CKivPrModeDlg::ShowCp932Message(const CString& text, const CString& caption)
{
    CInsertMediaDlg* dialog = m_settings.m_pMessageDlg;
    if (!dialog || dialog->GetSafeHwnd())
        return;
    dialog->m_strCaption = caption;
    dialog->m_strMessage = text;
    dialog->Create(m_pSheet);
}

// Also decides whether the page counts as an atlas page: it does when BuildPageTitle can make a
// title for it. The title is filled in only when titles are on and none is kept, so one the user
// typed survives each new layout; OnAtlasPage empties it to get the new page's title here.
void CKivPrModeDlg::UpdateTitle()
{
    CKivPage* block = m_settings.m_pBlock;
    if (!block) {
        m_bNotAtlasPage = TRUE;
        return;
    }
    CString title;
    m_bNotAtlasPage = !BuildPageTitle(block->m_strName, block->m_strTitle, BookHasPages(m_settings),
                                      BookHasPages(m_settings), title);
    if (m_settings.m_strTitle.IsEmpty() && m_settings.m_bTitle)
        m_settings.m_strTitle = title;
}

BOOL CKivPrModeDlg::ReadPrinterPaper()
{
    CPrinterDefaults defaults;
    CWinApp* app = AfxGetApp();
    if (!app || !app->GetPrinterDeviceDefaults(&defaults)) {
        ShowMessage("通常使うプリンタが指定されていません。\nデスクトップのプリンタの設定か、CUPS (http://localhost:631/) で通常使うプリンタを指定してください。");
        return FALSE;
    }
    // The paper laid out is the printer's own where the kept one is gone:
    // the user learns it here, before printing on it.
    const CString notice = app->TakePrintSetupNotice();
    if (!notice.IsEmpty())
        ShowCp932Message(notice, Cp932("印刷設定"));
    CPrinterPaperSize paper;
    // The values are taken over even when the paper is not known; the FALSE result then makes
    // UpdateLayout stop before it computes with them.
    const BOOL known = PaperOfPrinter(defaults, paper);
    m_settings.m_nOrientation = defaults.dmOrientation;
    m_settings.m_nPaperSize = defaults.dmPaperSize;
    m_settings.m_nPaperWidth = paper.nWidth;
    m_settings.m_nPaperHeight = paper.nHeight;
    m_nDotsX = paper.nDotsX;
    m_nDotsY = paper.nDotsY;
    return known;
}

// Recomputes everything that depends on the settings, in an order that matters: paper, source
// size, scale, map size, margins, preview, each built on the ones before. On FALSE the last map
// size and the preview stay as they were, though the paper or the scale may already have changed.
BOOL CKivPrModeDlg::UpdateLayout()
{
    CPrintSettings& s = m_settings;
    UpdateTitle();
    if (s.m_bRefreshPaper) {
        // Cleared before the printer is asked, so that a failure is reported once and not again at
        // every change; OnPrintSetup sets it anew.
        s.m_bRefreshPaper = 0;
        if (!ReadPrinterPaper())
            return FALSE;
    }
    if (s.m_nPaperWidth <= 0 || s.m_nPaperHeight <= 0)
        return FALSE;
    // Both modes 0 mean the whole page at the atlas's size. Only there is the scale held to 120 at
    // this point: 120 stays, 121 goes back to 100.
    const BOOL atlasPage = s.m_nSizeMode == 0 && s.m_nRangeMode == 0;
    if (atlasPage && s.m_nScale >= 121)
        s.m_nScale = 100;

    CRect source;
    double groundWidth = 0, groundHeight = 0;
    // A result above 0 is handed on to MapSizeOnPaper together with the source size; 0 or less
    // means that there is no usable size.
    const int r = GetSourceSize(s, source, groundWidth, groundHeight);
    if (r <= 0) {
        ShowMessage("プリンタの情報が正しく取得できません。");
        return FALSE;
    }
    s.m_rcSheetSource = source;
    s.m_dGroundWidth = groundWidth;
    s.m_dGroundHeight = groundHeight;
    m_bPageTooLarge = FALSE;
    if (atlasPage) {
        const CSize paper = PaperMillimetres(s.m_pBlock);
        // Compares the shorter and the longer side, so the page may lie either way. 210 by 297 mm
        // passes; 297 by 420 mm does not, since its longer side reaches 360 although the shorter
        // stays below 300.
        m_bPageTooLarge = std::min(paper.cx, paper.cy) >= 300 || std::max(paper.cx, paper.cy) >= 360;
    }

    const BOOL displaySize = s.m_nSizeMode == 1;
    // The size at 100 % is the base for both ways of fitting below, whatever the scale is at the
    // moment.
    const CSize at100 = MapSizeOnPaper(100, displaySize, source.Size(), r);
    if (s.m_bFit) {
        // A negative scale is an error and ends the layout; a fitted 0 is raised to 1, so that the
        // scale stays positive.
        const int fitted = FitScale(s.m_nScale, at100, s.m_nPaperWidth, s.m_nPaperHeight, s.m_rcMargins, s.m_bScaleBar);
        if (fitted < 0) {
            ShowMessage("スケールの計算結果が不正です。");
            return FALSE;
        }
        s.m_nScale = std::max(fitted, 1);
    }
    // An atlas scale of 0 marks a page not fitted yet. The first layout after ResetMode finds 100
    // and replaces it by the fitted scale, while a scale below 100, such as 80, is kept. Either
    // way the mark is then set, so that later layouts leave alone what the user enters.
    if (atlasPage && s.m_nAtlasScale == 0) {
        if (s.m_nScale >= 100)
            s.m_nScale = AtlasFitScale(at100);
        s.m_nAtlasScale = s.m_nScale;
    }
    // Computed again because the scale may have changed since the size at 100 % was taken.
    const CSize map = MapSizeOnPaper(s.m_nScale, displaySize, source.Size(), r);
    s.m_nMapWidth = map.cx;
    s.m_nMapHeight = map.cy;
    // Printer dots each source pixel is stretched over.
    m_bStretchTooLarge = source.Width() > 0 && source.Height() > 0 &&
                         (map.cx / 25.4 * m_nDotsX / source.Width() > 7 ||
                          map.cy / 25.4 * m_nDotsY / source.Height() > 7);
    // Comes after the map size is stored and before the preview gets its copy, so that the preview
    // shows the margins belonging to this map size.
    CenterMargins(s);
    if (m_pPreview)
        m_pPreview->SetValues(CPrintPreviewValues{s.m_nOrientation, s.m_nPaperWidth, s.m_nPaperHeight, s.m_nMapWidth,
                                                  s.m_nMapHeight, s.m_rcMargins, s.m_bTitle, s.m_bScaleBar});
    return TRUE;
}

// Reports what the last UpdateLayout found too large. Without bForce the answer is FALSE and the
// sheet stays open for the user to correct it; with bForce the offending setting is replaced, by
// the display size or by 100 %, and the answer is TRUE.
BOOL CKivPrModeDlg::CheckValues(BOOL bForce)
{
    if (m_bPageTooLarge) {
        ShowMessage("指定されている地図はこの設定で印刷できません。");
        if (!bForce)
            return FALSE;
        m_settings.m_nSizeMode = 1;
        m_bPageTooLarge = FALSE;
    }
    // The limit is 7 printer dots a source pixel. A map 200 mm wide at 600 dots an inch takes
    // about 4724 dots: over 600 pixels that is 7.9 each and too much, over 700 pixels 6.7 and
    // allowed.
    if (m_bStretchTooLarge) {
        ShowMessage("この倍率では正しく印刷されません。\n倍率を小さくしてください。");
        if (!bForce) {
            if (CWnd* scale = GetSafeHwnd() ? GetDlgItem(IDC_SCALE) : nullptr)
                scale->SetFocus();
            return FALSE;
        }
        m_settings.m_nScale = 100;
        m_bStretchTooLarge = FALSE;
    }
    return TRUE;
}

// Starting values for another size mode or page. The atlas scale of 0 makes the next UpdateLayout
// fit the page anew, and the emptied saved margins keep OnCenter from bringing back margins of the
// earlier choice. The caller has to lay out afterwards.
void CKivPrModeDlg::ResetMode()
{
    m_settings.m_nScale = 100;
    m_settings.m_bFit = 0;
    m_settings.m_nAtlasScale = 0;
    m_settings.m_rcMargins.SetRect(5, 10, 5, 5);
    m_settings.m_rcSavedMargins.SetRectEmpty();
}

BOOL CKivPrModeDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_spin.SubclassDlgItem(IDC_SCALE_SPIN, this);
    m_spin.SetRange(10, 300);
    ShowValues();
    return TRUE;
}

// Does nothing while the page has no window, as before its tab is first opened, so that the other
// pages can call it at any time.
void CKivPrModeDlg::ShowValues()
{
    if (!GetSafeHwnd())
        return;
    // Writing to the edits raises their change notices; without this flag OnScaleChange would take
    // the program's own text for the user's.
    m_bShowing = TRUE;
    const CPrintSettings& s = m_settings;
    CheckRadioButton(IDC_DISPLAY_SIZE, IDC_ATLAS_SIZE, s.m_nSizeMode == 1 ? IDC_DISPLAY_SIZE : IDC_ATLAS_SIZE);
    // Copies, so that nothing CanChooseArea does to these arguments reaches the settings.
    int sizeMode = s.m_nSizeMode, rangeMode = s.m_nRangeMode;
    GetDlgItem(IDC_ATLAS_SIZE)->EnableWindow(CanChooseArea(!m_bNotAtlasPage, s.m_bSelection, sizeMode, rangeMode, 1));
    SetDlgItemInt(IDC_SCALE, static_cast<UINT>(s.m_nScale));
    SetDlgItemInt(IDC_MAP_WIDTH, static_cast<UINT>(s.m_nMapWidth));
    SetDlgItemInt(IDC_MAP_HEIGHT, static_cast<UINT>(s.m_nMapHeight));
    CheckDlgButton(IDC_FIT, s.m_bFit ? 1 : 0);
    m_bShowing = FALSE;
}

void CKivPrModeDlg::ShowAllValues()
{
    ShowValues();
    if (m_pSheet) {
        m_pSheet->m_areaPage.ShowValues();
        m_pSheet->m_subPage.ShowValues();
    }
}

// Takes over what stands in the edits. The scale is replaced only by a number above 0; the map
// size is taken as it reads, with 0 for a text that is no number, and lasts until the next full
// layout computes it again.
BOOL CKivPrModeDlg::OnKillActive()
{
    BOOL translated = FALSE;
    const UINT scale = GetDlgItemInt(IDC_SCALE, &translated, FALSE);
    if (translated && scale > 0)
        m_settings.m_nScale = static_cast<int>(scale);
    m_settings.m_nMapWidth = static_cast<int>(GetDlgItemInt(IDC_MAP_WIDTH, nullptr, FALSE));
    m_settings.m_nMapHeight = static_cast<int>(GetDlgItemInt(IDC_MAP_HEIGHT, nullptr, FALSE));
    return TRUE;
}

void CKivPrModeDlg::OnSizeMode()
{
    if (m_bShowing)
        return;
    const int mode = IsDlgButtonChecked(IDC_DISPLAY_SIZE) ? 1 : 0;
    // A click on the button already chosen must not go on, since ResetMode would throw away the
    // user's scale and margins.
    if (mode == m_settings.m_nSizeMode)
        return;
    m_settings.m_nSizeMode = mode;
    ResetMode();
    UpdateLayout();
    ShowAllValues();
}

void CKivPrModeDlg::OnFit()
{
    if (m_bShowing)
        return;
    m_settings.m_bFit = IsDlgButtonChecked(IDC_FIT) ? 1 : 0;
    // Fitting has overwritten the scale, so there is no earlier one to return to and 100 takes its
    // place.
    if (!m_settings.m_bFit)
        m_settings.m_nScale = 100;
    UpdateLayout();
    ShowAllValues();
}

// Runs at every keystroke: typing 150 lays out for 1, for 15 and for 150. An empty edit, a 0 or an
// unchanged value is passed over and leaves the last layout standing.
void CKivPrModeDlg::OnScaleChange()
{
    if (m_bShowing)
        return;
    BOOL translated = FALSE;
    const UINT scale = GetDlgItemInt(IDC_SCALE, &translated, FALSE);
    if (!translated || scale == 0 || static_cast<int>(scale) == m_settings.m_nScale)
        return;
    m_settings.m_nScale = static_cast<int>(scale);
    UpdateLayout();
    // Only the map size is written back. ShowValues would also rewrite the scale's edit, in which
    // the user is still typing.
    m_bShowing = TRUE;
    SetDlgItemInt(IDC_MAP_WIDTH, static_cast<UINT>(m_settings.m_nMapWidth));
    SetDlgItemInt(IDC_MAP_HEIGHT, static_cast<UINT>(m_settings.m_nMapHeight));
    m_bShowing = FALSE;
}

// The range page.

BEGIN_COMMAND_MAP(CKivPrAreaDlg, CPropertyPage)
    ON_BN_CLICKED(IDC_SELECTION, OnRange)
    ON_BN_CLICKED(IDC_WINDOW_OR_PAGE, OnRange)
    ON_BN_CLICKED(IDC_CENTER_VERT, OnCenter)
    ON_BN_CLICKED(IDC_CENTER_HORZ, OnCenter)
    ON_EN_CHANGE(IDC_LEFT, OnMarginChange)
    ON_EN_CHANGE(IDC_TOP, OnMarginChange)
    ON_EN_CHANGE(IDC_RIGHT, OnMarginChange)
    ON_EN_CHANGE(IDC_BOTTOM, OnMarginChange)
END_COMMAND_MAP()

CKivPrAreaDlg::CKivPrAreaDlg(CKivPrModeDlg* pModePage) : CPropertyPage(kAreaTemplate), m_pModePage(pModePage) {}

BOOL CKivPrAreaDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < 4; ++i)
        m_spins[static_cast<size_t>(i)].SubclassDlgItem(1008 + i, this);
    ShowValues();
    return TRUE;
}

void CKivPrAreaDlg::ShowValues()
{
    if (!GetSafeHwnd())
        return;
    m_bShowing = TRUE;
    CPrintSettings& s = m_pModePage->m_settings;
    // A range mode of 1 cannot outlast the selection it prints: without one the whole window or
    // page is chosen before the buttons are set.
    if (!s.m_bSelection)
        s.m_nRangeMode = 0;
    CheckRadioButton(IDC_SELECTION, IDC_WINDOW_OR_PAGE, s.m_nRangeMode == 1 ? IDC_SELECTION : IDC_WINDOW_OR_PAGE);
    GetDlgItem(IDC_SELECTION)->EnableWindow(s.m_bSelection);
    int sizeMode = s.m_nSizeMode, rangeMode = s.m_nRangeMode;
    GetDlgItem(IDC_WINDOW_OR_PAGE)
        ->EnableWindow(CanChooseArea(!m_pModePage->m_bNotAtlasPage, s.m_bSelection, sizeMode, rangeMode, 0));
    CheckDlgButton(IDC_CENTER_VERT, s.m_bCenterVert ? 1 : 0);
    CheckDlgButton(IDC_CENTER_HORZ, s.m_bCenterHorz ? 1 : 0);
    const int ids[] = {IDC_LEFT, IDC_TOP, IDC_RIGHT, IDC_BOTTOM};
    const int values[] = {static_cast<int>(s.m_rcMargins.left), static_cast<int>(s.m_rcMargins.top),
                          static_cast<int>(s.m_rcMargins.right), static_cast<int>(s.m_rcMargins.bottom)};
    for (int i = 0; i < 4; ++i) {
        // Even places are left and right, measured against the paper's width; odd ones are top and
        // bottom, against its height.
        const bool horizontal = i % 2 == 0;
        // A margin's spin goes up to three quarters of the paper, rounded down: 157 on a width of
        // 210.
        m_spins[static_cast<size_t>(i)].SetRange(0, (horizontal ? s.m_nPaperWidth : s.m_nPaperHeight) * 3 / 4);
        SetDlgItemInt(ids[i], static_cast<UINT>(values[i]));
        // A centred direction locks its two edits, as the layout sets those margins itself.
        GetDlgItem(ids[i])->EnableWindow(horizontal ? !s.m_bCenterHorz : !s.m_bCenterVert);
    }
    m_bShowing = FALSE;
}

// Another range means another source, so the scale goes back to 100 and the atlas scale to 0,
// which lets a whole atlas page be fitted again.
void CKivPrAreaDlg::OnRange()
{
    if (m_bShowing)
        return;
    CPrintSettings& s = m_pModePage->m_settings;
    s.m_nRangeMode = IsDlgButtonChecked(IDC_SELECTION) ? 1 : 0;
    s.m_nScale = 100;
    s.m_nAtlasScale = 0;
    m_pModePage->UpdateLayout();
    // The second pass is not idle: UpdateLayout fits the scale before it reaches CenterMargins, so
    // only now is the fit made with the margins the first pass left behind.
    m_pModePage->UpdateLayout();
    m_pModePage->ShowAllValues();
}

// Serves both boxes and acts on the direction whose box differs from the settings. Switching on
// saves its two margins before the layout replaces them; switching off puts them back. With 10 and
// 5 saved for top and bottom, these return whatever centring made of them.
void CKivPrAreaDlg::OnCenter()
{
    if (m_bShowing)
        return;
    CPrintSettings& s = m_pModePage->m_settings;
    const BOOL vertical = IsDlgButtonChecked(IDC_CENTER_VERT) ? 1 : 0;
    const BOOL horizontal = IsDlgButtonChecked(IDC_CENTER_HORZ) ? 1 : 0;
    if (vertical != s.m_bCenterVert) {
        if (vertical) {
            s.m_rcSavedMargins.top = s.m_rcMargins.top;
            // Both saved values at 0 count as nothing saved, as after ResetMode; the centred
            // margins then stay.
            s.m_rcSavedMargins.bottom = s.m_rcMargins.bottom;
        } else if (s.m_rcSavedMargins.top || s.m_rcSavedMargins.bottom) {
            s.m_rcMargins.top = s.m_rcSavedMargins.top;
            s.m_rcMargins.bottom = s.m_rcSavedMargins.bottom;
        }
        s.m_bCenterVert = vertical;
    }
    if (horizontal != s.m_bCenterHorz) {
        if (horizontal) {
            s.m_rcSavedMargins.left = s.m_rcMargins.left;
            s.m_rcSavedMargins.right = s.m_rcMargins.right;
        } else if (s.m_rcSavedMargins.left || s.m_rcSavedMargins.right) {
            s.m_rcMargins.left = s.m_rcSavedMargins.left;
            s.m_rcMargins.right = s.m_rcSavedMargins.right;
        }
        s.m_bCenterHorz = horizontal;
    }
    m_pModePage->UpdateLayout();
    m_pModePage->ShowAllValues();
}

// Reads all four edits whichever one changed; an edit without a number keeps its margin. Each
// margin is limited against the one opposite, and left and top go first, so right and bottom are
// limited against values already renewed.
void CKivPrAreaDlg::OnMarginChange()
{
    if (m_bShowing)
        return;
    CPrintSettings& s = m_pModePage->m_settings;
    CRect& m = s.m_rcMargins;
    const auto read = [this](int nID, LONG current) {
        BOOL translated = FALSE;
        const UINT value = GetDlgItemInt(nID, &translated, FALSE);
        return translated ? static_cast<LONG>(value) : current;
    };
    m.left = LimitMargin(read(IDC_LEFT, m.left), m.right, s.m_nPaperWidth);
    m.right = LimitMargin(read(IDC_RIGHT, m.right), m.left, s.m_nPaperWidth);
    m.top = LimitMargin(read(IDC_TOP, m.top), m.bottom, s.m_nPaperHeight);
    m.bottom = LimitMargin(read(IDC_BOTTOM, m.bottom), m.top, s.m_nPaperHeight);
    m_pModePage->UpdateLayout();
    // Puts the limited values back into the edits; m_bShowing keeps this from calling the handler
    // again.
    ShowValues();
}

// The other page.

BEGIN_COMMAND_MAP(CKivPrSubDlg, CPropertyPage)
    ON_BN_CLICKED(IDC_TITLE_FLAG, OnFlags)
    ON_BN_CLICKED(IDC_SCALE_BAR, OnFlags)
    ON_CBN_SELCHANGE(IDC_ATLAS_PAGES, OnAtlasPage)
END_COMMAND_MAP()

CKivPrSubDlg::CKivPrSubDlg(CKivPrModeDlg* pModePage) : CPropertyPage(kSubTemplate), m_pModePage(pModePage) {}

// The order counts: the list needs its control attached, and ShowValues looks for the current page
// in the list just filled.
BOOL CKivPrSubDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_combo.SubclassDlgItem(IDC_ATLAS_PAGES, this);
    FillAtlasPages();
    ShowValues();
    return TRUE;
}

// Collects the pages of all layers and blocks for which a title can be made. An entry's place in
// the combo box is its index in m_pages, which the other methods use to get from the choice to the
// page, so the two must be filled together and in the same order. The pages stay the book's; only
// pointers are kept.
void CKivPrSubDlg::FillAtlasPages()
{
    const CPrintSettings& s = m_pModePage->m_settings;
    m_pages.clear();
    if (s.m_pBook) {
        for (POSITION pos = s.m_pBook->m_layers.GetHeadPosition(); pos;) {
            const CKivLayer* layer = s.m_pBook->m_layers.GetNext(pos);
            for (POSITION blockPos = layer->m_blocks.GetHeadPosition(); blockPos;) {
                const CKivLayerBlock* block = layer->m_blocks.GetNext(blockPos);
                for (POSITION pagePos = block->m_pages.GetHeadPosition(); pagePos;) {
                    CKivPage* page = block->m_pages.GetNext(pagePos);
                    CString title;
                    if (BuildPageTitle(page->m_strName, page->m_strTitle, BookHasPages(s), BookHasPages(s), title))
                        m_pages.push_back(page);
                }
            }
        }
    }
    // By page number, and within a number the page without the right flag first: 12, 12 right, 13.
    // Pages equal in both keep the book's order.
    std::stable_sort(m_pages.begin(), m_pages.end(), [](const CKivPage* a, const CKivPage* b) {
        BOOL rightA = FALSE, rightB = FALSE;
        const int numberA = PageNumberOf(a->m_strName, rightA);
        const int numberB = PageNumberOf(b->m_strName, rightB);
        return numberA != numberB ? numberA < numberB : rightA < rightB;
    });
    m_combo.ResetContent();
    for (const CKivPage* page : m_pages) {
        CString title;
        BuildPageTitle(page->m_strName, page->m_strTitle, BookHasPages(s), BookHasPages(s), title);
        m_combo.AddString(title.GetString());
    }
}

void CKivPrSubDlg::ShowValues()
{
    if (!GetSafeHwnd())
        return;
    m_bShowing = TRUE;
    CPrintSettings& s = m_pModePage->m_settings;
    CheckDlgButton(IDC_TITLE_FLAG, s.m_bTitle ? 1 : 0);
    SetDlgItemText(IDC_TITLE, s.m_strTitle.GetString());
    // A world layer also clears the setting, not just the box, so that no scale bar chosen for an
    // earlier layer is left in the settings.
    const BOOL world = s.m_pLayer && s.m_pLayer->m_dScale >= kWorldScale;
    if (world)
        s.m_bScaleBar = 0;
    CheckDlgButton(IDC_SCALE_BAR, s.m_bScaleBar ? 1 : 0);
    GetDlgItem(IDC_SCALE_BAR)->EnableWindow(!world);
    GetDlgItem(IDC_ATLAS_PAGES)->EnableWindow(s.m_nSizeMode == 0 && s.m_nRangeMode == 0);
    const auto chosen = std::find(m_pages.begin(), m_pages.end(), s.m_pBlock);
    // A page that is not in the list leaves the combo box without a choice.
    m_combo.SetCurSel(chosen == m_pages.end() ? -1 : static_cast<int>(chosen - m_pages.begin()));
    m_bShowing = FALSE;
}

// Both flags matter to the layout: the scale bar goes into the fitted scale, and switching titles
// on lets UpdateTitle fill an empty one.
void CKivPrSubDlg::OnFlags()
{
    if (m_bShowing)
        return;
    CPrintSettings& s = m_pModePage->m_settings;
    s.m_bTitle = IsDlgButtonChecked(IDC_TITLE_FLAG) ? 1 : 0;
    s.m_bScaleBar = IsDlgButtonChecked(IDC_SCALE_BAR) ? 1 : 0;
    m_pModePage->UpdateLayout();
}

void CKivPrSubDlg::OnAtlasPage()
{
    if (m_bShowing)
        return;
    const int chosen = m_combo.GetCurSel();
    if (chosen < 0 || chosen >= static_cast<int>(m_pages.size()))
        return;
    CPrintSettings& s = m_pModePage->m_settings;
    // The reset comes before the layout so that the new page is fitted from 100 %, and the title
    // is emptied so that the old page's does not stay. Two passes are made as in OnRange.
    m_pModePage->ResetMode();
    s.m_pBlock = m_pages[static_cast<size_t>(chosen)];
    s.m_strTitle.Empty();
    m_pModePage->UpdateLayout();
    m_pModePage->UpdateLayout();
    m_pModePage->ShowAllValues();
}

// Saves the page and the typed title, which no change handler stores. If the tab was never opened
// there is no window and the settings stay; no choice in the list likewise keeps the current page.
void CKivPrSubDlg::StoreChoice()
{
    if (!GetSafeHwnd())
        return;
    CPrintSettings& s = m_pModePage->m_settings;
    const int chosen = m_combo.GetCurSel();
    if (chosen >= 0 && chosen < static_cast<int>(m_pages.size()))
        s.m_pBlock = m_pages[static_cast<size_t>(chosen)];
    GetDlgItemText(IDC_TITLE, s.m_strTitle);
}

BOOL CKivPrSubDlg::OnKillActive()
{
    StoreChoice();
    return TRUE;
}

// The sheet.

BEGIN_COMMAND_MAP(CKivPrMainDlg, CPropertySheet)
    ON_COMMAND(ID_FILE_PRINT, OnPrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPrintPreview)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnPrintSetup)
END_COMMAND_MAP()

CKivPrMainDlg::CKivPrMainDlg(const char* pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The order of adding gives the tab numbers that iSelectPage refers to: 0 mode, 1 range, 2
    // other settings.
    AddPage(&m_modePage);
    AddPage(&m_areaPage);
    AddPage(&m_subPage);
}

CKivPrMainDlg::~CKivPrMainDlg() = default;

void CKivPrMainDlg::LinkPages()
{
    m_modePage.m_pSheet = this;
    m_modePage.m_pPreview = &m_preview;
}

BOOL CKivPrMainDlg::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    CRect before;
    GetWindowRect(&before);
    // The sheet grows by 200 to the right; the preview takes 180 of that, with 10 free on either
    // side.
    SetWindowPos(nullptr, 0, 0, before.Width() + 200, before.Height(), SWP_NOMOVE | SWP_NOZORDER);
    m_preview.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                     CRect(before.Width() + 10, 25, before.Width() + 190, before.Height() - 50), this, IDC_PREVIEW);
    CRect ok;
    // The old button's place is read before the new row is made, because the new close button
    // bears IDOK too.
    GetDlgItem(IDOK)->GetWindowRect(&ok);
    ScreenToClient(&ok);
    GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
    GetDlgItem(IDCANCEL)->ShowWindow(SW_HIDE);
    // Four buttons with gaps of 5 fill the widened sheet. A sheet 400 wide becomes 600, which
    // gives a width of 145 and left edges at 5, 155, 305 and 455.
    const int width = (before.Width() + 200) / 4 - 5;
    const CDlgItem buttons[] = {
        {ID_FILE_PRINT, CDlgItem::PushButton, "印刷(&P)", WS_GROUP, 0, 0},
        {ID_FILE_PRINT_PREVIEW, CDlgItem::PushButton, "ﾌﾟﾚﾋﾞｭｰ(&V)", 0, 0, 0},
        {ID_FILE_PRINT_SETUP, CDlgItem::PushButton, "ﾌﾟﾘﾝﾀの設定(&R)...", 0, 0, 0},
        {IDOK, CDlgItem::PushButton, "閉じる", 0, 0, 0},
    };
    int left = 5;
    for (const CDlgItem& button : buttons) {
        CreateDlgItem(button, this, CRect(left, ok.top, left + width, ok.bottom));
        left += width + 5;
    }
    // The links come before the first layout, which sends its result to the preview and its
    // messages to the sheet.
    LinkPages();
    m_modePage.UpdateLayout();
    m_modePage.ShowAllValues();
    CenterWindow();
    return TRUE;
}

void CKivPrMainDlg::OnPrint()
{
    // Pressing a button of the sheet does not leave the page, so its edits are taken over by a
    // direct call.
    m_modePage.OnKillActive();
    if (!m_modePage.CheckValues(FALSE))
        return;
    // The title is read from its edit only when its page is left: one typed
    // just before 印刷 is printed, as the preview and the close box keep it.
    m_subPage.StoreChoice();
    EndDialog(ID_FILE_PRINT);
}

void CKivPrMainDlg::OnPrintPreview()
{
    m_modePage.OnKillActive();
    if (!m_modePage.CheckValues(FALSE))
        return;
    m_subPage.StoreChoice();
    EndDialog(ID_FILE_PRINT_PREVIEW);
}

// SendMessage returns only when the main window has handled the command, so the paper is read
// after the user's choice. Without the refresh flag UpdateLayout would go on with the old paper;
// the range page is shown again because its spin ranges follow the paper's size.
void CKivPrMainDlg::OnPrintSetup()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP);
    m_modePage.m_settings.m_bRefreshPaper = 1;
    m_modePage.UpdateLayout();
    m_areaPage.ShowValues();
}

// Closing is not refused: values that cannot be printed are reported and replaced, and the
// settings are kept for the caller under the result IDOK.
void CKivPrMainDlg::OnOK()
{
    m_subPage.StoreChoice();
    m_modePage.CheckValues(TRUE);
    EndDialog(IDOK);
}

// The handlers have changed the settings all along, so there is nothing to take back and
// cancelling closes the sheet in the same way.
void CKivPrMainDlg::OnCancel() { OnOK(); }
