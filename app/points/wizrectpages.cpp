/*
 * Runs the two rectangle pages: one takes a range dragged on the map, the other offers nine places
 * for its title. OnStart asks the host for a range selection; OnMapRange accepts corners only
 * while one is pending, rebuilds the shared area figure and shows the lengths of the sides. The
 * title page reads points 0 and 2 of that figure, so the order of its points matters. The nine
 * targets run clockwise from the top left with the centre last, and LayoutTargets, GetTextPosition
 * and TargetPosition must agree on this.
 */
#include "wizrectpages.h"

#include "mapviewrefresh.h"
#include "mpswizard.h"
#include "wizardhost.h"
#include "wizardpreviews.h"
#include "labelpoint.h"

#include "app/map/kivmap.h"
#include "app/overlays/userfigure.h"
#include "foundation/arcmsec.h"
#include "platform/core/cnumbers.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/propertysheet.h"
#include "platform/win/sysmetrics.h"

#include <cmath>
#include <cstdio>

using platform::text::Cp932Literal;

namespace {

const CDlgItem kRangeItems[] = {
    {IDC_STATIC, CDlgItem::Static, "「指定開始」を押して、地図上で矩形の範囲をドラッグしてください。", 0, 0, 0, 1, 4},
    {CWizRectRangePage::IDC_START, CDlgItem::PushButton, "指定開始(&S)", 0, 1, 0},
    {IDC_STATIC, CDlgItem::Static, "ヨコ", SS_RIGHT, 1, 1},
    {CWizRectRangePage::IDC_WIDTH, CDlgItem::Edit, "", ES_READONLY, 1, 2, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "タテ", SS_RIGHT, 2, 1},
    {CWizRectRangePage::IDC_HEIGHT, CDlgItem::Edit, "", ES_READONLY, 2, 2, 1, 2},
    {ID_WIZBACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 3, 1},
    {CWizRectRangePage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 3, 2},
    {IDCANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 3, 3},
};
const CDlgTemplate kRangeTemplate{CWizRectRangePage::IDD, WIZARD_CAPTION("矩形の範囲入力"), kRangeItems, {360, 0}};

const CDlgItem kRectTitleItems[] = {
    {IDC_STATIC, CDlgItem::Static,
     "矩形のタイトルを入力して、右図の○印をクリックしてタイトルを表示する位置を指定してください。", 0, 0, 0, 1, 3},
    {IDC_STATIC, CDlgItem::Static, "矩形のタイトル：", 0, 1, 0},
    {CWizRectTitlePage::IDC_TITLE, CDlgItem::Edit, "", 0, 2, 0},
    {CWizRectTitlePage::IDC_PICTURE, CDlgItem::Picture, "", 0, 1, 1, 3, 2},
    // Under the title's wide column, beside 次へ.
    {CWizRectTitlePage::IDC_BACK, CDlgItem::PushButton, "< 戻る(&B)", WS_GROUP, 4, 0, 1, 1, CDlgItem::Right},
    {CWizRectTitlePage::IDC_NEXT, CDlgItem::DefPushButton, "次へ(&N) >", 0, 4, 1},
    {CWizRectTitlePage::IDC_CANCEL, CDlgItem::PushButton, "ｷｬﾝｾﾙ", 0, 4, 2},
};
const CDlgTemplate kRectTitleTemplate{CWizRectTitlePage::IDD, WIZARD_CAPTION("矩形のタイトル入力"),
                                      kRectTitleItems, {420, 200}};

constexpr double kMetresPerKilometre = 1000.0;

} // namespace

BEGIN_COMMAND_MAP(CWizRectRangePage, CWizPage)
    ON_BN_CLICKED(CWizRectRangePage::IDC_START, OnStart)
END_COMMAND_MAP()

CWizRectRangePage::CWizRectRangePage(CMPSWizard* pWizard)
    : CWizPage(kRangeTemplate, {ID_WIZBACK, IDC_NEXT, IDCANCEL}, pWizard)
{
}

void CWizRectRangePage::Reset()
{
    EndTracking();
    EnableItem(IDC_NEXT, FALSE);
    SetDlgItemText(IDC_WIDTH, "");
    SetDlgItemText(IDC_HEIGHT, "");
}

// A band asked for and never dragged is given up.
void CWizRectRangePage::EndTracking()
{
    // Reset and OnDestroy call this whether or not a selection is pending; the flag keeps the host
    // from being told to end one this page did not ask for.
    if (m_bTracking)
        m_pWizard->GetHost()->EndRangeSelection();
    m_bTracking = 0;
}

void CWizRectRangePage::OnDestroy()
{
    // Done before the window goes, or the host would be left selecting for a page that is gone.
    EndTracking();
    CWizPage::OnDestroy();
}

void CWizRectRangePage::OnStart()
{
    m_pWizard->GetHost()->BeginRangeSelection();
    m_bTracking = 1;
}

CString CWizRectRangePage::FormatLength(double dMetres)
{
    char text[64];
    // 1000 metres is the first value shown in kilometres: 999.9 gives "999.9ｍ", 1000 gives "1.0km"
    // and 1234 gives "1.2km".
    if (dMetres < kMetresPerKilometre)
        platform::numbers::Snprintf(text, sizeof text, "%.1f%s", dMetres, Cp932Literal("ｍ").c_str());
    else
        platform::numbers::Snprintf(text, sizeof text, "%.1fkm", dMetres / kMetresPerKilometre);
    return text;
}

void CWizRectRangePage::OnMapRange(LONG nLatitude1, LONG nLongitude1, LONG nLatitude2, LONG nLongitude2)
{
    if (!m_bTracking)
        return;
    // The flag falls here, so one press of the start button takes one range.
    m_bTracking = 0;
    EnableItem(IDC_NEXT, TRUE);
    CUserFigure* figure = Previews().m_pFigure.get();
    if (!figure)
        figure = m_pWizard->MakeAreaFigure();
    // The figure may be left from an earlier range, so it is emptied before the new corners are
    // added.
    while (figure->RemoveLastPoint()) {
    }
    // A closed outline whose points 0 and 2 are opposite corners.
    const LONG corners[][2] = {{nLatitude1, nLongitude1},
                               {nLatitude1, nLongitude2},
                               {nLatitude2, nLongitude2},
                               {nLatitude2, nLongitude1},
                               {nLatitude1, nLongitude1}};
    for (const auto& corner : corners)
        figure->AddPoint(MsecToLatLong(corner[0], corner[1]));
    figure->Recalc();
    m_pWizard->GetHost()->EndRangeSelection();
    RepaintMapView();
    // Three corners are enough: x2 - x1 is the width along the first latitude and y3 - y1 the
    // height along the first longitude. The signs are dropped because they depend on which corner
    // came first. Neither length is written unless all three corners convert.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    CKivMap* map = Map();
    if (map->LatLongToMeter(nLatitude1, nLongitude1, &x1, &y1) &&
        map->LatLongToMeter(nLatitude1, nLongitude2, &x2, &y2) &&
        map->LatLongToMeter(nLatitude2, nLongitude1, &x3, &y3)) {
        SetDlgItemText(IDC_WIDTH, FormatLength(std::fabs(x2 - x1)));
        SetDlgItemText(IDC_HEIGHT, FormatLength(std::fabs(y3 - y1)));
    }
}

CWizRectTitlePage::CWizRectTitlePage(CMPSWizard* pWizard)
    : CWizTitlePlacePage(kRectTitleTemplate, {IDC_BACK, IDC_NEXT, IDC_CANCEL}, pWizard, IDC_TITLE, IDC_PICTURE)
{
}

int CWizRectTitlePage::GetTextPosition() const
{
    // Indexed by target, with entry 0 for no choice. The sides have codes 1 to 4 clockwise from
    // the top and the corners 5 to 8 clockwise from the top right: target 1, the top left, gives
    // 8, and target 9, the centre, gives 0.
    static constexpr int kCodes[] = {0, 8, 1, 5, 2, 6, 3, 7, 4, 0};
    const int chosen = GetChosen();
    return chosen >= 0 && chosen < static_cast<int>(std::size(kCodes)) ? kCodes[chosen] : 0;
}

std::vector<CPoint> CWizRectTitlePage::LayoutTargets(const CRect& square) const
{
    const CPoint centre = square.CenterPoint();
    return {CPoint(square.left, square.top),     CPoint(centre.x, square.top),   CPoint(square.right, square.top),
            CPoint(square.right, centre.y),      CPoint(square.right, square.bottom), CPoint(centre.x, square.bottom),
            CPoint(square.left, square.bottom),  CPoint(square.left, centre.y),  centre};
}

void CWizRectTitlePage::DrawFigure(CDC* pDC, const CRect& picture, const CRect& square)
{
    CPen shadow(PS_SOLID, 2, GetSysColor(COLOR_3DDKSHADOW));
    CPen highlight(PS_SOLID, 2, GetSysColor(COLOR_3DHIGHLIGHT));
    // Kept to be put back at the end: the pens made here must not be selected when they are
    // destroyed.
    CPen* oldPen = pDC->SelectObject(&shadow);
    // One unbroken path: each LineTo goes on from where the last ended. The pen change at the top
    // right splits it into dark left and top edges and light right and bottom ones, which makes
    // the picture look sunken.
    pDC->MoveTo(picture.left, picture.bottom);
    pDC->LineTo(picture.left, picture.top);
    pDC->LineTo(picture.right, picture.top);
    pDC->SelectObject(&highlight);
    pDC->LineTo(picture.right, picture.bottom);
    pDC->LineTo(picture.left, picture.bottom);
    CPen blue(PS_SOLID, 4, RGB(0, 0, 255));
    pDC->SelectObject(&blue);
    // The hollow brush keeps Rectangle from painting over what lies inside the square.
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    pDC->Rectangle(&square);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CWizRectTitlePage::DrawChosen(CDC* pDC, CPoint target)
{
    CPen green(PS_SOLID, 2, RGB(0, 255, 0));
    CPen* oldPen = pDC->SelectObject(&green);
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    const int reach = kTargetHalfSide + 3;
    pDC->Ellipse(target.x - reach, target.y - reach, target.x + reach, target.y + reach);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

BOOL CWizRectTitlePage::TargetPosition(int nTarget, CLatLong& position)
{
    const CUserFigure* figure = Previews().m_pFigure.get();
    if (!figure || figure->GetPointCount() < 3)
        return FALSE;
    CLatLong first, third, centre;
    figure->GetPoint(0, first);
    figure->GetPoint(2, third);
    // The centre is taken in the metre plane and converted back, not averaged in degrees: a at (0,
    // 0) and b at (200, 100) give (100, 50).
    CDblPoint a, b;
    if (!PositionToMetres(Map(), first, a) || !PositionToMetres(Map(), third, b) ||
        !MetresToPosition(Map(), CDblPoint((a.x + b.x) / 2, (a.y + b.y) / 2), centre))
        return FALSE;
    // Both tables run in target order: target 4, the middle of the right side, pairs the centre's
    // latitude with the third point's longitude.
    const double latitudes[] = {first.latitude, first.latitude, first.latitude, centre.latitude, third.latitude,
                                third.latitude, third.latitude, centre.latitude, centre.latitude};
    const double longitudes[] = {first.longitude, centre.longitude, third.longitude, third.longitude,
                                 third.longitude, centre.longitude, first.longitude, first.longitude,
                                 centre.longitude};
    if (nTarget < 1 || nTarget > 9)
        return FALSE;
    position = CLatLong(latitudes[nTarget - 1], longitudes[nTarget - 1]);
    return TRUE;
}
