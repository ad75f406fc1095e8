/*
 * Takes a circle from the user in three steps: centre, radius, and the place of its title. A
 * double-click on the map sets the centre and its marker; the radius is then typed or given by a
 * second double-click, and both ways end in ShowCircle, which checks the circle and puts it into
 * the previews. The title page takes its target positions from that preview circle. On the first
 * two pages the next button stays off until the page has a usable value, and the centre marker is
 * shown or hidden as the user moves between pages.
 */
#include "wizcirclepages.h"

#include "mapviewrefresh.h"
#include "mpswizard.h"
#include "wizardpreviews.h"
#include "labelpoint.h"

#include "app/map/kivmap.h"
#include "app/overlays/mapgeorect.h"
#include "foundation/arcmsec.h"
#include "platform/core/cnumbers.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/messagebox.h"
#include "platform/win/propertysheet.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

using platform::text::Cp932Literal;

namespace {

constexpr double kMetresPerKilometre = 1000.0;
// A circle whose square differs by this many pixels in width and height
// does not show as a circle.
constexpr LONG kSquareTolerance = 3;

const CDlgItem kCentreItems[] = {
    {IDC_STATIC, CDlgItem::Static, "円の中心点を、地図上でダブルクリックしてください。", 0, 0, 0, 1, 3},
    {ID_WIZBACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 1, 0},
    {CWizCircleCenterPage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 1, 1},
    {CWizCircleCenterPage::IDC_CANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 1, 2},
};
const CDlgTemplate kCentreTemplate{CWizCircleCenterPage::IDD, WIZARD_CAPTION("円の中心点入力"), kCentreItems,
                                   {360, 0}};

const CDlgItem kRadiusItems[] = {
    {IDC_STATIC, CDlgItem::Static,
     "円の半径を入力して「確定」を押すか、地図上で円周の位置をダブルクリックしてください。", 0, 0, 0, 1, 4},
    {IDC_STATIC, CDlgItem::Static, "半径：", 0, 1, 0},
    {CWizCircleRadiusPage::IDC_RADIUS, CDlgItem::Edit, "", 0, 1, 1},
    {CWizCircleRadiusPage::IDC_UNIT, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST, 1, 2},
    {CWizCircleRadiusPage::IDC_APPLY, CDlgItem::PushButton, "確定(&C)", 0, 1, 3},
    // Under the radius's wide edit, beside 次へ.
    {ID_WIZBACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 2, 1, 1, 1, CDlgItem::Right},
    {CWizCircleRadiusPage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 2, 2},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 2, 3},
};
const CDlgTemplate kRadiusTemplate{CWizCircleRadiusPage::IDD, WIZARD_CAPTION("円の半径入力"), kRadiusItems,
                                   {360, 0}};

const CDlgItem kCircleTitleItems[] = {
    {IDC_STATIC, CDlgItem::Static,
     "円のタイトルを入力して、右図の○印をクリックしてタイトルを表示する位置を指定してください。", 0, 0, 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "円のタイトル：", 0, 1, 0},
    {CWizCircleTitlePage::IDC_TITLE, CDlgItem::Edit, "", 0, 2, 0},
    {CWizCircleTitlePage::IDC_PICTURE, CDlgItem::Picture, "", 0, 1, 1, 3, 2},
    // Under the title's wide column, beside 次へ.
    {ID_WIZBACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 4, 0, 1, 1, CDlgItem::Right},
    {CWizCircleTitlePage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 4, 1},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 4, 2},
};
const CDlgTemplate kCircleTitleTemplate{CWizCircleTitlePage::IDD, WIZARD_CAPTION("円のタイトル入力"),
                                        kCircleTitleItems, {420, 200}};

// Clears the flag alone and keeps the position, so setting the flag again is enough to bring the
// marker back.
void HideCentre(CWizardPreviews& previews)
{
    previews.m_bCentreShown = 0;
    RepaintMapView();
}

// The centre's mark goes while the wizard asks whether to end (ask); kept
// on, the wizard still holds the centre, so its mark comes back as it was.
template <typename Ask>
void AskToEndWithoutCentre(CWizardPreviews& previews, const CMPSWizard& wizard, Ask ask)
{
    // Remembered so that a marker that was already hidden is not switched on afterwards.
    const BOOL bShown = previews.m_bCentreShown;
    HideCentre(previews);
    ask();
    // The wizard and the previews are read after the question, so both must still exist then, even
    // if the user chose to end.
    if (bShown && wizard.IsRunning()) {
        previews.m_bCentreShown = 1;
        RepaintMapView();
    }
}

} // namespace

CWizCircleCenterPage::CWizCircleCenterPage(CMPSWizard* pWizard)
    : CWizPage(kCentreTemplate, {ID_WIZBACK, IDC_NEXT, IDC_CANCEL}, pWizard)
{
}

void CWizCircleCenterPage::Reset()
{
    EnableItem(IDC_NEXT, FALSE);
    m_centre = CLatLong();
}

// A further double-click simply replaces the centre. The previews hold it for drawing, the page
// keeps its own copy.
void CWizCircleCenterPage::OnMapPosition(const CLatLong& position)
{
    CWizardPreviews& previews = Previews();
    previews.m_centre = position;
    previews.m_bCentreShown = 1;
    RepaintMapView();
    EnableItem(IDC_NEXT, TRUE);
    m_centre = position;
}

// Going back takes the marker away. Going on leaves it for the radius page, whose OnNext hides it.
void CWizCircleCenterPage::OnBack()
{
    HideCentre(Previews());
    CWizPage::OnBack();
}

void CWizCircleCenterPage::OnCancel()
{
    // The base handler is named in full; a plain OnCancel here would call this method again
    // without end.
    AskToEndWithoutCentre(Previews(), *m_pWizard, [this] { CWizPage::OnCancel(); });
}

BEGIN_COMMAND_MAP(CWizCircleRadiusPage, CWizPage)
    ON_BN_CLICKED(CWizCircleRadiusPage::IDC_APPLY, OnApply)
    ON_EN_SETFOCUS(CWizCircleRadiusPage::IDC_RADIUS, OnRadiusFocus)
    ON_EN_KILLFOCUS(CWizCircleRadiusPage::IDC_RADIUS, OnRadiusBlur)
END_COMMAND_MAP()

CWizCircleRadiusPage::CWizCircleRadiusPage(CMPSWizard* pWizard)
    : CWizPage(kRadiusTemplate, {ID_WIZBACK, IDC_NEXT, IDCANCEL}, pWizard)
{
}

BOOL CWizCircleRadiusPage::OnInitDialog()
{
    // Reset works through m_unit, so the controls have to be attached before it can run.
    m_radius.SubclassDlgItem(IDC_RADIUS, this);
    m_unit.SubclassDlgItem(IDC_UNIT, this);
    return CWizPage::OnInitDialog();
}

// Forgets the centre as well, so the page must be given its centre after this call, not before.
void CWizCircleRadiusPage::Reset()
{
    m_centre = CLatLong();
    m_unit.ResetContent();
    // The order of the two entries has to match kMetres and kKilometres, which serve as list
    // indices.
    m_unit.AddString(Cp932Literal("ｍ").c_str());
    m_unit.AddString("km");
    m_unit.SetCurSel(kMetres);
    EnableItem(IDC_NEXT, FALSE);
}

// While the radius is being edited Enter presses the apply button; on leaving the field it goes
// back to the next button.
void CWizCircleRadiusPage::OnRadiusFocus() { SetDefID(IDC_APPLY); }

void CWizCircleRadiusPage::OnRadiusBlur() { SetDefID(IDC_NEXT); }

// Selects the whole text so that typing replaces it. The next button goes off even if an earlier
// circle is still shown.
void CWizCircleRadiusPage::RefuseRadius(const char* utf8Message)
{
    AfxMessageBox(Cp932Literal(utf8Message).c_str(), MB_OK);
    m_radius.SetSel(0, -1);
    m_radius.SetFocus();
    EnableItem(IDC_NEXT, FALSE);
}

void CWizCircleRadiusPage::OnApply()
{
    const CString text = ItemText(IDC_RADIUS);
    char* end = nullptr;
    double radius = platform::numbers::Strtod(text.GetString(), &end);
    // Refuses text without a leading number, zero, and infinite or NaN results. What follows the
    // number is not looked at, so "12.5abc" counts as 12.5. A finite negative value passes here
    // and gets its own message below.
    if (end == text.GetString() || radius == 0.0 || !std::isfinite(radius)) {
        RefuseRadius("整数値を入力してください。");
        return;
    }
    if (radius < 0.0) {
        RefuseRadius("０以上の整数値を入力してください。");
        return;
    }
    // From here on the radius is in metres: 1.5 with km chosen becomes 1500.
    if (m_unit.GetCurSel() == kKilometres)
        radius *= kMetresPerKilometre;
    // ShowCircle has switched the button on by now; a disabled one could not take the focus.
    if (ShowCircle(radius))
        GetDlgItem(IDC_NEXT)->SetFocus();
}

// Measures the radius on the map's metre plane: a point 300 m east and 400 m north of the centre
// gives 500 m. A position that cannot be converted is ignored, and a circle that is refused leaves
// the text and the unit as they were.
void CWizCircleRadiusPage::OnMapPosition(const CLatLong& position)
{
    CDblPoint centre, edge;
    if (!PositionToMetres(Map(), m_centre, centre) || !PositionToMetres(Map(), position, edge))
        return;
    const double radius = std::hypot(edge.x - centre.x, edge.y - centre.y);
    if (!ShowCircle(radius))
        return;
    int unit = m_unit.GetCurSel();
    const CString text = RadiusText(radius, unit);
    m_unit.SetCurSel(unit);
    SetDlgItemText(IDC_RADIUS, text);
}

// The unit goes in as the one selected and comes out as the one used. Either way the border is
// 1000 m: 800 becomes "800.0" in metres and 1500 becomes "1.5" in km. Rounding comes after the
// choice, so 999.96 reads "1000.0" in metres. The text can be coarser than the radius: 1234 m
// reads "1.2" in km.
CString CWizCircleRadiusPage::RadiusText(double dMetres, int& nUnit)
{
    const bool metres = nUnit == kMetres ? dMetres < kMetresPerKilometre : dMetres / kMetresPerKilometre < 1.0;
    nUnit = metres ? kMetres : kKilometres;
    char text[64];
    platform::numbers::Snprintf(text, sizeof text, "%.1f", metres ? dMetres : dMetres / kMetresPerKilometre);
    return text;
}

BOOL CWizCircleRadiusPage::ShowCircle(double dRadius)
{
    CLatLong corner1, corner2;
    // Checked before the preview is touched, so a refused radius leaves the earlier circle and the
    // next button unchanged.
    if (!DisplayableCorners(Map(), m_centre, dRadius, corner1, corner2)) {
        AfxMessageBox(Cp932Literal("表示可能範囲を超えています。").c_str(), MB_OK);
        return FALSE;
    }
    CMapGeoRect* circle = Previews().m_pCircle.get();
    if (!circle)
        circle = m_pWizard->MakeCircleFigure();
    else
        circle->Clear();
    circle->SetCircle(m_centre, dRadius);
    circle->SetCorners(corner1, corner2);
    RepaintMapView();
    EnableItem(IDC_NEXT, TRUE);
    return TRUE;
}

// Takes the opposite corners of the square around the circle, the radius away from the centre on
// both axes, and converts them to degrees and then to view points. Any conversion that fails
// refuses the circle. The corners may have been written even when the result is FALSE, so use them
// only after TRUE.
BOOL CWizCircleRadiusPage::DisplayableCorners(CKivMap* pMap, const CLatLong& centre, double dRadius,
                                              CLatLong& corner1, CLatLong& corner2)
{
    CDblPoint middle;
    if (!PositionToMetres(pMap, centre, middle) ||
        !MetresToPosition(pMap, CDblPoint(middle.x - dRadius, middle.y - dRadius), corner1) ||
        !MetresToPosition(pMap, CDblPoint(middle.x + dRadius, middle.y + dRadius), corner2))
        return FALSE;
    LONG latitude1 = 0, longitude1 = 0, latitude2 = 0, longitude2 = 0;
    LatLongToMsec(corner1, &latitude1, &longitude1);
    LatLongToMsec(corner2, &latitude2, &longitude2);
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!pMap->GetLogPoint(latitude1, longitude1, &x1, &y1) || !pMap->GetLogPoint(latitude2, longitude2, &x2, &y2))
        return FALSE;
    // A square of 200 by 202 pixels passes, one of 200 by 203 does not.
    return std::abs(std::abs(x2 - x1) - std::abs(y2 - y1)) < kSquareTolerance;
}

void CWizCircleRadiusPage::OnNext()
{
    HideCentre(Previews());
    CWizPage::OnNext();
}

void CWizCircleRadiusPage::OnCancel()
{
    AskToEndWithoutCentre(Previews(), *m_pWizard, [this] { CWizPage::OnCancel(); });
}

CWizCircleTitlePage::CWizCircleTitlePage(CMPSWizard* pWizard)
    : CWizTitlePlacePage(kCircleTitleTemplate, {ID_WIZBACK, IDC_NEXT, IDCANCEL}, pWizard, IDC_TITLE, IDC_PICTURE)
{
}

// Passes 1 to 4 through; any other choice gives 0.
int CWizCircleTitlePage::GetTextPosition() const
{
    const int chosen = GetChosen();
    return chosen >= 1 && chosen <= 4 ? chosen : 0;
}

// Clockwise from the top: top, right, bottom, left, and the centre last. DrawFigure puts the
// diamond's corners on the first four, so the two have to change together.
std::vector<CPoint> CWizCircleTitlePage::LayoutTargets(const CRect& square) const
{
    const CPoint centre = square.CenterPoint();
    return {CPoint(centre.x, square.top), CPoint(square.right, centre.y), CPoint(centre.x, square.bottom),
            CPoint(square.left, centre.y), centre};
}

// The empty brush leaves the shapes unfilled, so the circle does not cover the diamond inside it.
// The first pen replaced is selected back at the end, because the two local pens must not be in
// the DC when they are destroyed.
void CWizCircleTitlePage::DrawFigure(CDC* pDC, const CRect& picture, const CRect& square)
{
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    CPen frame(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&frame);
    pDC->Rectangle(&picture);
    const CPoint centre = square.CenterPoint();
    const POINT diamond[] = {{centre.x, square.top}, {square.right, centre.y}, {centre.x, square.bottom},
                             {square.left, centre.y}};
    pDC->Polygon(diamond, 4);
    CPen circle(PS_SOLID, 4, RGB(0, 0, 255));
    pDC->SelectObject(&circle);
    pDC->Ellipse(&square);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

BOOL CWizCircleTitlePage::TargetPosition(int nTarget, CLatLong& position)
{
    // Without a preview circle there are no anchors, and the position is left untouched.
    const CMapGeoRect* circle = Previews().m_pCircle.get();
    if (!circle)
        return FALSE;
    circle->GetAnchorPosition(nTarget, position, Map());
    return TRUE;
}

void CWizCircleTitlePage::OnBack()
{
    // The radius page hid the marker on its way here; going back to it needs the marker again.
    Previews().m_bCentreShown = 1;
    RepaintMapView();
    CWizTitlePlacePage::OnBack();
}
