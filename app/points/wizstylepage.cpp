/*
 * Edits the look of one genre on copies of its values. OnInitDialog loads the style into the
 * members and the lists. From then on colours and the icon change in the members at once, while
 * widths, types and area choices stay in the lists until OnOK reads them. OnPaint draws the
 * swatches and the icon straight from the members, so whatever changes one of these must also
 * invalidate the page. The style itself is never written here.
 */
#include "wizstylepage.h"

#include "iconsettingdlg.h"
#include "stylechoices.h"
#include "wizgenrepreview.h"

#include "foundation/genrestyle.h"
#include "platform/gdi/gdiobject.h"
#include "platform/win/colordialog.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/windowdc.h"

#include <QtWidgets/QWidget>

namespace {

// Serves both as the value the hatch entry carries and as its place in the list, since
// OnInitDialog hands it to SetCurSel. The entry must stay second in kAreaChoices.
constexpr int kHatchEntry = 1;
// Room for a 32-pixel icon.
constexpr int kIconPreviewHeight = 40;
constexpr StyleChoice kAreaChoices[] = {{"塗りつぶし", 0}, {"ハッチ", kHatchEntry}};

using Page = CWizStylePage;

const CDlgItem kTextItems[] = {
    {Page::IDC_TEXT_COLOR, CDlgItem::PushButton, "文字枠色(&F)", WS_GROUP, 0, 0},
    {Page::IDC_TEXT_SWATCH, CDlgItem::Picture, "", SS_SUNKEN, 0, 1},
    {Page::IDC_ICON, CDlgItem::PushButton, "ｱｲｺﾝの設定(&I)", WS_GROUP, 1, 0},
    {Page::IDC_ICON_PREVIEW, CDlgItem::Picture, "", SS_SUNKEN, 1, 1, 2, 1},
    {Page::IDC_CLEAR_ICON, CDlgItem::PushButton, "ｱｲｺﾝのｸﾘｱ(&L)", WS_GROUP, 2, 0},
};
const CDlgItem kLineItems[] = {
    {IDC_STATIC, CDlgItem::Static, "線幅(&W)：", 0, 0, 0},
    {Page::IDC_LINE_WIDTH, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "線種(&K)：", 0, 1, 0},
    {Page::IDC_LINE_TYPE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 1, 1},
    {Page::IDC_LINE_COLOR, CDlgItem::PushButton, "線色(&C)", WS_GROUP, 2, 0},
    {Page::IDC_LINE_SWATCH, CDlgItem::Picture, "", SS_SUNKEN, 2, 1},
};
const CDlgItem kAreaItems[] = {
    {IDC_STATIC, CDlgItem::Static, "面スタイル(&S)：", 0, 0, 0},
    {Page::IDC_AREA_STYLE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "ハッチ種別(&H)：", 0, 1, 0},
    {Page::IDC_HATCH, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 1, 1},
    {Page::IDC_AREA_COLOR, CDlgItem::PushButton, "面色/ﾊｯﾁ色(&R)", WS_GROUP, 2, 0},
    {Page::IDC_AREA_SWATCH, CDlgItem::Picture, "", SS_SUNKEN, 2, 1},
    {IDC_STATIC, CDlgItem::Static, "輪郭の線幅(&B)：", 0, 3, 0},
    {Page::IDC_BORDER_WIDTH, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 3, 1},
    {IDC_STATIC, CDlgItem::Static, "輪郭の線種(&O)：", 0, 4, 0},
    {Page::IDC_BORDER_TYPE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 4, 1},
    {Page::IDC_BORDER_COLOR, CDlgItem::PushButton, "線色(&D)", WS_GROUP, 5, 0},
    {Page::IDC_BORDER_SWATCH, CDlgItem::Picture, "", SS_SUNKEN, 5, 1},
};
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::Static, "ジャンル名：", 0, 0, 0},
    {Page::IDC_NAME, CDlgItem::Edit, "", ES_READONLY, 0, 1, 1, 2},
    {IDC_STATIC, CDlgItem::GroupBox, "文字枠・ｱｲｺﾝの図式", 0, 1, 0, 1, 3, CDlgItem::Fill, kTextItems},
    {IDC_STATIC, CDlgItem::GroupBox, "線の図式", 0, 2, 0, 1, 3, CDlgItem::Fill, kLineItems},
    {IDC_STATIC, CDlgItem::GroupBox, "面・円・矩形の図式", 0, 3, 0, 1, 3, CDlgItem::Fill, kAreaItems},
    {IDOK, CDlgItem::DefPushButton, "OK", WS_GROUP, 4, 1, 1, 1, CDlgItem::Right},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 4, 2},
};
const CDlgTemplate kTemplate{Page::IDD, "ﾏｯﾌﾟｻｰﾊﾞｳｨｻﾞｰﾄﾞ  - 図式設定", kItems, {320, 0}};

// With no entry chosen the fallback 0 is the fill's value, so an empty choice counts as a fill.
bool HatchChosen(const CComboBox& areaStyle) { return ChosenValue(areaStyle, 0) == kHatchEntry; }

} // namespace

// The type lists and the hatch list have no handler: nothing else on the page depends on them, and
// OnOK reads them at the end.
BEGIN_COMMAND_MAP(CWizStylePage, CDialog)
    ON_CBN_SELCHANGE(IDC_LINE_WIDTH, OnLineWidth)
    ON_CBN_SELCHANGE(IDC_BORDER_WIDTH, OnBorderWidth)
    ON_CBN_SELCHANGE(IDC_AREA_STYLE, OnAreaStyle)
    ON_BN_CLICKED(IDC_LINE_COLOR, OnLineColor)
    ON_BN_CLICKED(IDC_AREA_COLOR, OnAreaColor)
    ON_BN_CLICKED(IDC_TEXT_COLOR, OnTextColor)
    ON_BN_CLICKED(IDC_BORDER_COLOR, OnBorderColor)
    ON_BN_CLICKED(IDC_ICON, OnIcon)
    ON_BN_CLICKED(IDC_CLEAR_ICON, OnClearIcon)
END_COMMAND_MAP()

CWizStylePage::CWizStylePage(CIconCache* pIcons, CWnd* pParent) : CDialog(kTemplate, pParent), m_pIcons(pIcons) {}

BOOL CWizStylePage::OnInitDialog()
{
    // The base class goes first, as the items must exist before the lists can be attached to them.
    CDialog::OnInitDialog();
    m_lineWidth.SubclassDlgItem(IDC_LINE_WIDTH, this);
    m_lineType.SubclassDlgItem(IDC_LINE_TYPE, this);
    m_areaStyle.SubclassDlgItem(IDC_AREA_STYLE, this);
    m_hatch.SubclassDlgItem(IDC_HATCH, this);
    m_borderWidth.SubclassDlgItem(IDC_BORDER_WIDTH, this);
    m_borderType.SubclassDlgItem(IDC_BORDER_TYPE, this);
    GetDlgItem(IDC_ICON_PREVIEW)->GetWidget()->setMinimumHeight(kIconPreviewHeight);
    // Cleared before the style is looked at, so a page run without a style shows no icon from an
    // earlier run.
    m_nIconNumber = 0;
    m_nIconSize = 0;
    // The lists have to be filled before anything is selected, because SelectChoice looks for the
    // entry that carries the value.
    FillChoices(m_lineWidth, kWidthChoices);
    FillChoices(m_lineType, kLineTypeChoices);
    FillChoices(m_areaStyle, kAreaChoices);
    FillChoices(m_hatch, kHatchChoices);
    FillChoices(m_borderWidth, kWidthChoices);
    FillChoices(m_borderType, kLineTypeChoices);
    if (m_pStyle) {
        const CGenreStyle& style = *m_pStyle;
        // A value no entry carries leaves its list without a choice, and OK
        // then gives the style's own value back.
        m_nLineWidth = style.m_nLineWidth;
        m_nLineType = style.m_nLineStyle;
        m_nAreaStyle = style.m_nAreaStyle;
        m_nBorderWidth = style.m_nBorderWidth;
        m_nBorderType = style.m_nBorderStyle;
        SelectChoice(m_lineWidth, style.m_nLineWidth);
        // A type counts only at width 1. A style with width 3 and type 2 shows type 0 in a
        // disabled list, and choosing width 1 later starts from there.
        SelectChoice(m_lineType, style.m_nLineWidth == 1 ? style.m_nLineStyle : 0);
        // Every value other than kGenreAreaFill is taken as a hatch kind. For a fill the hatch
        // list still gets its first entry, so that switching to hatch has a kind ready.
        const bool hatch = style.m_nAreaStyle != kGenreAreaFill;
        m_areaStyle.SetCurSel(hatch ? kHatchEntry : 0);
        if (hatch)
            SelectChoice(m_hatch, style.m_nAreaStyle);
        else
            m_hatch.SetCurSel(0);
        SelectChoice(m_borderWidth, style.m_nBorderWidth);
        SelectChoice(m_borderType, style.m_nBorderWidth == 1 ? style.m_nBorderStyle : 0);
        m_crLine = style.m_crLine;
        m_crArea = style.m_crArea;
        m_crText = style.m_crText;
        m_crBorder = style.m_crBorder;
        m_nIconNumber = style.m_nMarkNumber;
        m_nIconSize = style.m_nIconSize;
    }
    // The three calls come after the selections, since they read them to decide which lists are
    // enabled.
    FollowWidth(m_lineWidth, m_lineType);
    FollowWidth(m_borderWidth, m_borderType);
    OnAreaStyle();
    SetDlgItemText(IDC_NAME, m_strName);
    Invalidate(FALSE);
    return TRUE;
}

// A width list without a choice gives 0 and so disables the type list. The type's selection is
// kept while disabled: going from width 1 to 3 and back to 1 brings the earlier type back.
void CWizStylePage::FollowWidth(const CComboBox& width, CComboBox& type)
{
    type.EnableWindow(ChosenValue(width, 0) == 1);
}

void CWizStylePage::OnLineWidth() { FollowWidth(m_lineWidth, m_lineType); }

void CWizStylePage::OnBorderWidth() { FollowWidth(m_borderWidth, m_borderType); }

void CWizStylePage::OnAreaStyle() { m_hatch.EnableWindow(HatchChosen(m_areaStyle)); }

// The colour is a reference to one of the page's members, and it changes only when the colour
// dialog ends with OK. The repaint is what brings the new colour to its swatch; no erase is asked
// for, as OnPaint fills each swatch completely.
void CWizStylePage::ChooseColor(COLORREF& color)
{
    CColorDialog dialog(color, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    color = dialog.GetColor();
    Invalidate(FALSE);
}

void CWizStylePage::OnLineColor() { ChooseColor(m_crLine); }

void CWizStylePage::OnAreaColor() { ChooseColor(m_crArea); }

void CWizStylePage::OnTextColor() { ChooseColor(m_crText); }

void CWizStylePage::OnBorderColor() { ChooseColor(m_crBorder); }

void CWizStylePage::OnIcon()
{
    CIconSettingDlg dialog(this);
    dialog.m_pIconCache = m_pIcons;
    // The chooser opens with no icon selected, so OK without a pick gives
    // icon 0: that is no choice, and the style keeps its icon; taking an
    // icon away is the clear button's work.
    if (dialog.DoModal() != IDOK || dialog.m_nIconId == 0)
        return;
    // Number and size go together: they are loaded, cleared and drawn as a pair, so one must not
    // be set without the other.
    m_nIconNumber = static_cast<int>(dialog.m_nIconId);
    m_nIconSize = dialog.m_nIconSize;
    Invalidate(FALSE);
}

// Number 0 stands for no icon. The caller sees it after OK; until then the style's own icon is
// untouched.
void CWizStylePage::OnClearIcon()
{
    m_nIconNumber = 0;
    m_nIconSize = 0;
    Invalidate(FALSE);
}

// GetWindowRect answers in screen coordinates, while OnPaint draws in the page's client
// coordinates, so the rectangle is converted. nID must be an item of this dialog.
CRect CWizStylePage::ItemRect(int nID)
{
    CRect rect;
    GetDlgItem(nID)->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

void CWizStylePage::OnPaint()
{
    CPaintDC dc(this);
    const struct {
        int nID;
        COLORREF color;
    } swatches[] = {{IDC_LINE_SWATCH, m_crLine},
                    {IDC_AREA_SWATCH, m_crArea},
                    {IDC_TEXT_SWATCH, m_crText},
                    {IDC_BORDER_SWATCH, m_crBorder}};
    // The rectangles are asked for at each paint, so the swatches stay on their items when the
    // layout moves them.
    for (const auto& swatch : swatches) {
        const CRect rect = ItemRect(swatch.nID);
        CBrush brush(swatch.color);
        dc.FillRect(&rect, &brush);
    }
    const CRect preview = ItemRect(IDC_ICON_PREVIEW);
    CBrush face(GetSysColor(COLOR_BTNFACE));
    // The background is filled before the icon because the page is invalidated without erasing:
    // after a clear, or a change to a smaller icon, the old one would still show.
    dc.FillRect(&preview, &face);
    DrawGenreIcon(&dc, preview, m_pIcons, m_nIconNumber, m_nIconSize);
}

void CWizStylePage::OnOK()
{
    // Widths are read before their types, which depend on the new width. With width 3 chosen the
    // type becomes 0 whatever its list shows; with width 1 and no type chosen the old type stays.
    // If the width list has no choice, the loaded width is kept and decides in the same way.
    m_nLineWidth = ChosenValue(m_lineWidth, m_nLineWidth);
    m_nLineType = m_nLineWidth == 1 ? ChosenValue(m_lineType, m_nLineType) : 0;
    // The hatch list counts only while hatch is chosen. Its fallback is the loaded area style,
    // which keeps a hatch kind that has no entry in the list.
    m_nAreaStyle = HatchChosen(m_areaStyle) ? ChosenValue(m_hatch, m_nAreaStyle) : kGenreAreaFill;
    m_nBorderWidth = ChosenValue(m_borderWidth, m_nBorderWidth);
    m_nBorderType = m_nBorderWidth == 1 ? ChosenValue(m_borderType, m_nBorderType) : 0;
    // Closes the dialog, so it comes after the last list has been read.
    CDialog::OnOK();
}
