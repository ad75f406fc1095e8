/*
 * Builds and runs the sheet that edits one figure of the list dialog. SetFigure copies the figure
 * aside and hands the same live pointer to both pages, whose handlers write straight into it and
 * as a rule repaint the map, so the user sees the edit as it happens. Map clicks come in through
 * AddPoint and SetLabelCandidate. CloseSheet is the common end: without the registered mark it
 * puts the copy back, then drops it, destroys the window and tells the list. SetFigure has to come
 * before the window is made, for the attribute page fills its lists only when it has a figure.
 */
#include "figmaindlg.h"

#include "custompointfile.h"
#include "figlistdlg.h"
#include "stylechoices.h"

#include "app/overlays/userfigure.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/font.h"
#include "platform/text/cp932.h"
#include "platform/win/colordialog.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/winapp.h"

#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using platform::text::Cp932Literal;

namespace {

// The sheet's buttons write in "ＭＳ ゴシック" of 10 points, normal weight.
void CreateButtonFont(CFont& font)
{
    // A negative lfHeight asks for the height of the characters without the internal leading.
    // Points become pixels by the display's resolution: at 96 pixels to the inch, 10 * 96 / 72
    // gives 13, so lfHeight is -13.
    CDC display;
    LOGFONT logFont{};
    logFont.lfHeight = -(10 * display.GetDeviceCaps(LOGPIXELSY) / 72);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    const std::string face = Cp932Literal("ＭＳ ゴシック");
    // The copy stops one byte short of LF_FACESIZE, and logFont began as zeros, so the face name
    // stays terminated even if it is cut. The name must be in code page 932 here, not in the UTF-8
    // of the source.
    std::memcpy(logFont.lfFaceName, face.data(), std::min<size_t>(face.size(), LF_FACESIZE - 1));
    font.CreateFontIndirect(&logFont);
}

constexpr UINT kStringEmptyName = 635;

// The values go unchanged into m_bFill and m_bHatch, so they must stay 1 for on and 0 for off.
constexpr StyleChoice kOnOff[] = {{"あり", 1}, {"なし", 0}};

const CDlgItem kNameItems[] = {
    {CKivFigString::IDC_NAME, CDlgItem::Edit, "", 0, 0, 0},
};
// The two coordinates are read-only because nothing reads them back from the fields. The figure's
// label position changes in OnTakePosition, and ShowPosition then writes the text anew.
const CDlgItem kPositionItems[] = {
    {CKivFigString::IDC_LATITUDE, CDlgItem::Edit, "", ES_READONLY, 0, 0},
    {CKivFigString::IDC_TAKE_POSITION, CDlgItem::PushButton, "文字位置取得(&G)", WS_GROUP, 0, 1},
    {CKivFigString::IDC_LONGITUDE, CDlgItem::Edit, "", ES_READONLY, 1, 0},
};
const CDlgItem kStringItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "図形名称", 0, 0, 0, 1, 1, CDlgItem::Fill, kNameItems},
    {CKivFigString::IDC_SHOW_NAME, CDlgItem::CheckBox, "名称を表示する(&D)", WS_GROUP, 1, 0},
    {IDC_STATIC, CDlgItem::GroupBox, "表示文字位置情報", 0, 2, 0, 1, 1, CDlgItem::Fill, kPositionItems},
    {IDC_STATIC, CDlgItem::Static, "図形描画は、「Ctrl+マウス左ボタン」で入力できます。", 0, 3, 0},
};
const CDlgTemplate kStringTemplate{CKivFigString::IDD, "表示文字列情報", kStringItems, {320, 0}};

// WS_GROUP stands on the first button alone, which makes the two one group for the arrow keys. The
// group ends at the next control that carries WS_GROUP.
const CDlgItem kKindItems[] = {
    {CKivFigAttr::IDC_LINE, CDlgItem::RadioButton, "線(&L)", WS_GROUP, 0, 0},
    {CKivFigAttr::IDC_AREA, CDlgItem::RadioButton, "面(&A)", 0, 0, 1},
};
const CDlgItem kAttrItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "図形種別", 0, 0, 0, 1, 4, CDlgItem::Fill, kKindItems},
    {IDC_STATIC, CDlgItem::Static, "線幅(&W)", 0, 1, 0},
    {CKivFigAttr::IDC_WIDTH, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 1, 1},
    {IDC_STATIC, CDlgItem::Static, "線種(&K)", 0, 1, 2},
    {CKivFigAttr::IDC_STYLE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 1, 3},
    {CKivFigAttr::IDC_LINE_COLOR, CDlgItem::PushButton, "線色(&C)", WS_GROUP, 2, 3},
    {IDC_STATIC, CDlgItem::Static, "塗りつぶし(&N)", 0, 3, 0},
    {CKivFigAttr::IDC_FILL, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 3, 1},
    {CKivFigAttr::IDC_FILL_COLOR, CDlgItem::PushButton, "面色(&R)", WS_GROUP, 3, 3},
    {IDC_STATIC, CDlgItem::Static, "ハッチ(&H)", 0, 4, 0},
    {CKivFigAttr::IDC_HATCH, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 4, 1},
    {IDC_STATIC, CDlgItem::Static, "種類(&S)", 0, 4, 2},
    {CKivFigAttr::IDC_HATCH_STYLE, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 4, 3},
    {CKivFigAttr::IDC_HATCH_COLOR, CDlgItem::PushButton, "ハッチ色(&M)", WS_GROUP, 5, 3},
};
const CDlgTemplate kAttrTemplate{CKivFigAttr::IDD, "図形属性設定", kAttrItems, {320, 0}};

} // namespace

// ---------------------------------------------------------------------------

BEGIN_COMMAND_MAP(CKivFigString, CPropertyPage)
    ON_EN_CHANGE(IDC_NAME, OnNameChange)
    ON_BN_CLICKED(IDC_SHOW_NAME, OnShowName)
    ON_BN_CLICKED(IDC_TAKE_POSITION, OnTakePosition)
END_COMMAND_MAP()

CKivFigString::CKivFigString() : CPropertyPage(kStringTemplate) {}

BOOL CKivFigString::OnInitDialog()
{
    // The page may be made after the figure was set, so it shows the figure itself instead of
    // waiting for SetFigure.
    CPropertyPage::OnInitDialog();
    ShowFigure();
    return TRUE;
}

BOOL CKivFigString::OnSetActive()
{
    // SetFigure relies on this: it switches pages to make each one read the figure again.
    const BOOL active = CPropertyPage::OnSetActive();
    ShowFigure();
    return active;
}

void CKivFigString::ShowFigure()
{
    // SetFigure may set the pointer before the page has a window; then there is nothing to fill,
    // and OnInitDialog does it later.
    if (!m_pFigure || !GetSafeHwnd())
        return;
    SetDlgItemText(IDC_NAME, m_pFigure->m_strName);
    CheckDlgButton(IDC_SHOW_NAME, m_pFigure->m_bLabel ? 1 : 0);
    ShowPosition();
}

void CKivFigString::ShowPosition()
{
    // ShowPosition does not test the figure itself; both callers have done so before they come
    // here.
    SetDlgItemText(IDC_LATITUDE, FormatLatitudeDms(m_pFigure->m_nLabelLatitude));
    SetDlgItemText(IDC_LONGITUDE, FormatLongitudeDms(m_pFigure->m_nLabelLongitude));
}

void CKivFigString::OnNameChange()
{
    // The name is stored at each change of the text, so OnRegister can test the figure's own name
    // and needs no read from the page, which may not be the active one.
    if (m_pFigure)
        GetDlgItemText(IDC_NAME, m_pFigure->m_strName);
}

void CKivFigString::OnShowName()
{
    if (!m_pFigure)
        return;
    m_pFigure->m_bLabel = IsDlgButtonChecked(IDC_SHOW_NAME) ? 1 : 0;
    RepaintMapView();
}

void CKivFigString::OnTakePosition()
{
    if (!m_pFigure || !m_pCandidate)
        return;
    // The candidate is the sheet's own array, latitude first and longitude second, as
    // SetLabelCandidate fills it. A click on the map moves nothing by itself; the label moves when
    // this button takes the position.
    m_pFigure->m_nLabelLatitude = m_pCandidate[0];
    m_pFigure->m_nLabelLongitude = m_pCandidate[1];
    ShowPosition();
    RepaintMapView();
}

// ---------------------------------------------------------------------------

BEGIN_COMMAND_MAP(CKivFigAttr, CPropertyPage)
    ON_BN_CLICKED(IDC_LINE, OnLine)
    ON_BN_CLICKED(IDC_AREA, OnArea)
    ON_CBN_SELCHANGE(IDC_WIDTH, OnWidth)
    ON_CBN_SELCHANGE(IDC_STYLE, OnStyle)
    ON_CBN_SELCHANGE(IDC_FILL, OnFill)
    ON_CBN_SELCHANGE(IDC_HATCH, OnHatch)
    ON_CBN_SELCHANGE(IDC_HATCH_STYLE, OnHatchStyle)
    ON_BN_CLICKED(IDC_LINE_COLOR, OnLineColor)
    ON_BN_CLICKED(IDC_FILL_COLOR, OnFillColor)
    ON_BN_CLICKED(IDC_HATCH_COLOR, OnHatchColor)
END_COMMAND_MAP()

CKivFigAttr::CKivFigAttr() : CPropertyPage(kAttrTemplate) {}

void CKivFigAttr::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // The list members are bound to their controls here, which has to happen before FillChoices or
    // SelectChoice uses them.
    DDX_Control(pDX, IDC_WIDTH, m_width);
    DDX_Control(pDX, IDC_STYLE, m_style);
    DDX_Control(pDX, IDC_FILL, m_fill);
    DDX_Control(pDX, IDC_HATCH, m_hatch);
    DDX_Control(pDX, IDC_HATCH_STYLE, m_hatchStyle);
}

BOOL CKivFigAttr::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Without a figure the lists stay empty, and the count test in ShowFigure then keeps this page
    // from selecting in them. They are not filled later, so the figure must be known before the
    // page is made.
    if (!m_pFigure)
        return TRUE;
    FillChoices(m_width, kWidthChoices);
    FillChoices(m_style, kLineTypeChoices);
    FillChoices(m_fill, kOnOff);
    FillChoices(m_hatch, kOnOff);
    FillChoices(m_hatchStyle, kHatchChoices);
    ShowFigure();
    return TRUE;
}

BOOL CKivFigAttr::OnSetActive()
{
    const BOOL active = CPropertyPage::OnSetActive();
    ShowFigure();
    return active;
}

void CKivFigAttr::ShowFigure()
{
    // The count of the width list tells whether OnInitDialog has filled the lists. The page can be
    // activated earlier, and selecting in empty lists would show nothing.
    if (!m_pFigure || !GetSafeHwnd() || m_width.GetCount() == 0)
        return;
    // A kind other than kLine shows as an area. The call clears the buttons whose ids lie from
    // IDC_LINE to IDC_AREA, so no other control of the page may take an id between them.
    CheckRadioButton(IDC_LINE, IDC_AREA, m_pFigure->m_nKind == CUserFigure::kLine ? IDC_LINE : IDC_AREA);
    SelectChoice(m_width, m_pFigure->m_nLineWidth);
    SelectChoice(m_style, m_pFigure->m_nPenStyle);
    SelectChoice(m_fill, m_pFigure->m_bFill);
    SelectChoice(m_hatchStyle, m_pFigure->m_nHatchStyle);
    SelectChoice(m_hatch, m_pFigure->m_bHatch);
    // This comes last because it may override the style selected above. It also writes to the
    // figure: one of width 3 with pen style 2 gets style 0 merely by being shown. The sheet's copy
    // was taken before that and still holds 2.
    FollowWidth();
}

void CKivFigAttr::FollowWidth()
{
    const bool solidOnly = m_pFigure->m_nLineWidth != 1;
    if (solidOnly) {
        m_pFigure->m_nPenStyle = 0;
        m_style.SetCurSel(0);
    }
    m_style.EnableWindow(!solidOnly);
}

void CKivFigAttr::OnLine()
{
    m_pFigure->m_nKind = CUserFigure::kLine;
    RepaintMapView();
}

void CKivFigAttr::OnArea()
{
    m_pFigure->m_nKind = CUserFigure::kArea;
    RepaintMapView();
}

void CKivFigAttr::OnWidth()
{
    // The new width must be in the figure before FollowWidth runs, for that reads it from there.
    // Going from 1 to 2 makes the style solid and locks it; going back to 1 unlocks the list but
    // does not bring the former style back.
    m_pFigure->m_nLineWidth = ChosenValue(m_width, m_pFigure->m_nLineWidth);
    FollowWidth();
    RepaintMapView();
}

void CKivFigAttr::OnStyle()
{
    m_pFigure->m_nPenStyle = ChosenValue(m_style, m_pFigure->m_nPenStyle);
    RepaintMapView();
}

void CKivFigAttr::OnFill()
{
    m_pFigure->m_bFill = ChosenValue(m_fill, m_pFigure->m_bFill);
    RepaintMapView();
}

void CKivFigAttr::OnHatch()
{
    m_pFigure->m_bHatch = ChosenValue(m_hatch, m_pFigure->m_bHatch);
    RepaintMapView();
}

void CKivFigAttr::OnHatchStyle()
{
    m_pFigure->m_nHatchStyle = ChosenValue(m_hatchStyle, m_pFigure->m_nHatchStyle);
    RepaintMapView();
}

void CKivFigAttr::OnLineColor() { ChooseColor(m_pFigure->m_crLine); }

void CKivFigAttr::OnFillColor() { ChooseColor(m_pFigure->m_crFill); }

void CKivFigAttr::OnHatchColor() { ChooseColor(m_pFigure->m_crHatch); }

// The reference leads to a colour field of the figure itself, so the choice takes effect on
// assignment. Cancelling leaves the field and the map as they were.
void CKivFigAttr::ChooseColor(COLORREF& color)
{
    CColorDialog dialog(color, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    color = dialog.GetColor();
    RepaintMapView();
}

// ---------------------------------------------------------------------------

BEGIN_COMMAND_MAP(CKivFigMainDlg, CPropertySheet)
    ON_BN_CLICKED(IDC_CLEAR, OnClear)
    ON_BN_CLICKED(IDC_BACK, OnBack)
    ON_BN_CLICKED(IDC_REGISTER, OnRegister)
END_COMMAND_MAP()

CKivFigMainDlg::CKivFigMainDlg(const char* pszCaption, CKivFigListDlg* pParent, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParent, iSelectPage), m_pList(pParent)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    // The order of these calls fixes the page numbers: 0 is the name page and 1 the attribute
    // page, as SetActivePage in SetFigure expects.
    AddPage(&m_stringPage);
    AddPage(&m_attrPage);
    // The page keeps a pointer to the sheet's array, so a later SetLabelCandidate reaches it
    // without a further call. Both are members of one sheet and end together.
    m_stringPage.m_pCandidate = m_candidate;
}

CKivFigMainDlg::~CKivFigMainDlg()
{
    // This covers a sheet destroyed in the middle of an edit. After CloseSheet the copy is gone,
    // so the figure, which the list may have deleted by then, is not touched. During an edit the
    // figure must outlive the sheet.
    if (m_pBackup && !m_bRegistered)
        RestoreFigure();
}

void CKivFigMainDlg::SetFigure(CUserFigure* pFigure)
{
    // The copy must be taken before the pages see the figure, because showing it can already
    // change its pen style.
    m_pBackup = std::make_unique<CUserFigure>(*pFigure);
    m_pFigure = pFigure;
    m_stringPage.m_pFigure = pFigure;
    m_attrPage.m_pFigure = pFigure;
    m_bRegistered = 0;
    if (GetSafeHwnd()) {
        // Going to page 1 and back to page 0 activates both, so each shows the new figure
        // whichever page was in front, and the name page ends on top. Without a window the pages
        // fill themselves when they are made.
        SetActivePage(1);
        SetActivePage(0);
        UpdateButtons();
    }
}

void CKivFigMainDlg::AddPoint(const CLatLong& position, CKivMap* pMap)
{
    // The point goes in first, since SnapShut works on the figure with the click already in it.
    // SetFigure must have been called; the pointer is not tested here.
    m_pFigure->AddPoint(position);
    m_pFigure->SnapShut(pMap);
    UpdateButtons();
    RepaintMapView();
}

void CKivFigMainDlg::SetLabelCandidate(LONG nLatitude, LONG nLongitude)
{
    m_candidate[0] = nLatitude;
    m_candidate[1] = nLongitude;
}

BOOL CKivFigMainDlg::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    // The three buttons stand in a strip added below the pages, in the
    // last three of five columns; the sheet widens when a column is
    // narrower than the widest button needs.
    CRect sheet;
    GetWindowRect(&sheet);
    const int height = sheet.Height();
    // Both casts cut off fractions. A sheet 300 high gives 300 / 6 = 50, then 47, then a button
    // height of 28.
    const int buttonHeight = static_cast<int>(static_cast<int>(height / 6 * 0.95) * 0.6);
    const CDlgItem buttons[] = {
        {IDC_CLEAR, CDlgItem::PushButton, "ｸﾘｱ(&C)", WS_GROUP, 0, 0},
        {IDC_BACK, CDlgItem::PushButton, "1つ戻る(&B)", 0, 0, 0},
        {IDC_REGISTER, CDlgItem::PushButton, "登録(&R)", 0, 0, 0},
    };
    if (!m_buttonFont.IsCreated())
        CreateButtonFont(m_buttonFont);
    // Each column takes unit + 3 pixels. A sheet 400 wide gives a unit of 77, and 5 * 80 is 400
    // again, so the width changes only when a button needs more than that.
    int unit = sheet.Width() / 5 - 3;
    std::vector<CWnd*> made;
    for (const CDlgItem& button : buttons) {
        // The buttons are made with empty rectangles because their place depends on the widest of
        // them, which is known only once all have been measured.
        CWnd* pButton = CreateDlgItem(button, this, CRect(0, 0, 0, 0));
        if (!pButton)
            continue;
        pButton->SetFont(&m_buttonFont);
        unit = std::max(unit, pButton->GetWidget()->minimumSizeHint().width() + 8);
        made.push_back(pButton);
    }
    SetWindowPos(nullptr, 0, 0, std::max(sheet.Width(), 5 * (unit + 3)), height + buttonHeight + 8, SWP_NOZORDER);
    int column = 2;
    for (CWnd* pButton : made) {
        // The first button is inset by 8 and the others by 4, which leaves gaps of 4. With a unit
        // of 77 they run from 162 to 231, 235 to 308 and 312 to 385.
        pButton->MoveWindow(column * unit + (column == 2 ? 8 : 4), height - buttonHeight, unit - (column == 2 ? 8 : 4),
                            buttonHeight);
        ++column;
    }
    m_bRegistered = 0;
    // SetFigure skips the buttons while there is no window, so their first state is set here.
    UpdateButtons();
    return TRUE;
}

void CKivFigMainDlg::UpdateButtons()
{
    const BOOL hasPoints = m_pFigure && m_pFigure->GetPointCount() > 0;
    for (const int nID : {IDC_CLEAR, IDC_BACK})
        if (CWnd* button = GetDlgItem(nID))
            button->EnableWindow(hasPoints);
}

void CKivFigMainDlg::OnClear()
{
    // The loop ends only because RemoveLastPoint lowers the count each time. The copy is
    // untouched, so closing without registering still brings the points back.
    while (m_pFigure->GetPointCount() > 0)
        m_pFigure->RemoveLastPoint();
    m_pFigure->Recalc();
    m_bRegistered = 0;
    UpdateButtons();
    RepaintMapView();
}

void CKivFigMainDlg::OnBack()
{
    m_pFigure->RemoveLastPoint();
    UpdateButtons();
    RepaintMapView();
}

void CKivFigMainDlg::OnRegister()
{
    // Only this copy is trimmed. A name of blanks alone is refused, while "  A" passes and is
    // stored with its leading blanks.
    CString name = m_pFigure->m_strName;
    name.TrimLeft();
    if (name.IsEmpty()) {
        m_pList->ShowTip(kStringEmptyName, "図形名称がありません。または図形名称がブランク文字です。\n"
                                           "ブランク文字以外で図形名称を入力してください。");
        return;
    }
    // The mark must be set before CloseSheet, which would otherwise put the old figure back.
    m_bRegistered = 1;
    CloseSheet();
}

void CKivFigMainDlg::OnOK() { OnRegister(); }

void CKivFigMainDlg::OnCancel() { CloseSheet(); }

void CKivFigMainDlg::RestoreFigure()
{
    m_pFigure->Assign(*m_pBackup);
    // Assign replaces the data the figure's derived values rest on, so they are worked out again
    // at once.
    m_pFigure->Recalc();
}

void CKivFigMainDlg::CloseSheet()
{
    if (!m_bRegistered && m_pBackup)
        RestoreFigure();
    // The frame goes before the list may drop a new figure without points.
    m_pFigure->m_bFrame = 0;
    // The copy goes only after the restore above has used it. With it gone, neither the destructor
    // nor GetFigureAsItWas treats the figure as under edit. The window is destroyed before
    // AfterEdit, so the list finds the edit already ended.
    m_pBackup.reset();
    DestroyWindow();
    m_pList->AfterEdit();
    RepaintMapView();
}
