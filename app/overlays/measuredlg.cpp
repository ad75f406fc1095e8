/*
 * Measures distance, area or direction from clicked points and shows the result as text. AddPoint
 * passes a click to the line or the arrow according to m_nMode, and NotifyParent then asks for a
 * repaint and, if told to, has UpdateResult compute the text for that mode. The line is shared by
 * the distance and area modes and emptied on leaving either, whereas the arrow keeps its points
 * across mode changes. AreaResult raises m_bRestart when an outline closes, and the next AddPoint
 * acts on it.
 */
#include "measuredlg.h"

#include "measurefigures.h"
#include "measuretext.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "foundation/dblgeom.h"
#include "foundation/geodesic.h"
#include "foundation/planegeometry.h"
#include "platform/text/cp932.h"
#include "platform/win/dlgtemplate.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The message that has the main window repaint the view and the map.
constexpr UINT kRedrawMessage = WM_USER + 32;

// WS_GROUP on the first button and on the next control after the last one bounds the radio group.
// OnInitDialog also relies on the area button's number lying between the other two.
const CDlgItem kModes[] = {
    {CMeasureDlg::IDC_DISTANCE, CDlgItem::RadioButton, "距離(&K)", WS_GROUP, 0, 0},
    {CMeasureDlg::IDC_AREA, CDlgItem::RadioButton, "面積(&M)", 0, 0, 1},
    {CMeasureDlg::IDC_DIRECTION, CDlgItem::RadioButton, "方位(&H)", 0, 0, 2},
};
const CDlgItem kResult[] = {
    // Room for the longest result, six lines of the direction's.
    {CMeasureDlg::IDC_RESULT, CDlgItem::Static, "", 0, 0, 0, 1, 1, CDlgItem::Left | CDlgItem::Top, {}, nullptr, {180, 52}},
};
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "測定項目", 0, 0, 0, 1, 2, CDlgItem::Fill, kModes},
    {IDCANCEL, CDlgItem::PushButton, "終了(&Q)", WS_GROUP, 0, 2, 1, 1, CDlgItem::Right | CDlgItem::Top},
    {IDC_STATIC, CDlgItem::GroupBox, "測定結果", 0, 1, 0, 1, 3, CDlgItem::Fill, kResult},
    {CMeasureDlg::IDC_EXPLANATION, CDlgItem::Static, "", 0, 2, 0, 1, 3},
    {CMeasureDlg::IDC_INPUT_LABEL, CDlgItem::Static, "", 0, 3, 0},
    {CMeasureDlg::IDC_CLEAR, CDlgItem::PushButton, "ｸﾘｱ(&C)", WS_GROUP, 3, 1},
    {CMeasureDlg::IDC_BACK, CDlgItem::PushButton, "一つ戻る(&B)", 0, 3, 2},
    {IDC_STATIC, CDlgItem::Static, "点入力は「Shift」+「ﾏｳｽ左ﾎﾞﾀﾝ」で指定", 0, 4, 0, 1, 3},
};
const CDlgTemplate kTemplate{CMeasureDlg::IDD, "距離･面積・方位の測定", kItems, {300, 0}};

// A position in radians for the geodesic routine; west of -30 degrees it
// lies east of 180, so that a line across the 180th meridian is measured
// the short way.
void ToRadians(const CLatLong& position, double& latitude, double& longitude)
{
    // From 175 to -175 degrees, the second becomes 185 and the difference 10 instead of 350.
    const double east = position.longitude < -30.0 ? position.longitude + 360.0 : position.longitude;
    latitude = position.latitude * M_PI / 180.0;
    longitude = east * M_PI / 180.0;
}

// The routine's result, or -1 with the distance 0 when it fails (two
// equal points have no section plane).
int Geodesic(const CLatLong& from, const CLatLong& to, double& distance, double& forward, double& backward)
{
    double latitude1 = 0, longitude1 = 0, latitude2 = 0, longitude2 = 0;
    ToRadians(from, latitude1, longitude1);
    ToRadians(to, latitude2, longitude2);
    const int status = GeodesicDistance(latitude1, longitude1, latitude2, longitude2, &distance, &forward, &backward, 0);
    // A failed or non-finite leg counts as 0 metres, so that one bad leg cannot spoil the sum in
    // DistanceResult.
    if (status != 0 || !std::isfinite(distance))
        distance = 0.0;
    return status;
}

// An azimuth in radians as degrees in -180..180.
double AzimuthDegrees(double radians)
{
    const double degrees = radians * 180.0 / M_PI;
    // Takes off one full turn at most: 270 becomes -90, and 180 stays.
    return degrees > 180.0 ? degrees - 360.0 : degrees;
}

} // namespace

BEGIN_COMMAND_MAP(CMeasureDlg, CDialog)
    ON_BN_CLICKED(IDC_DISTANCE, OnDistance)
    ON_BN_CLICKED(IDC_DIRECTION, OnDirection)
    ON_BN_CLICKED(IDC_AREA, OnArea)
    ON_BN_CLICKED(IDC_CLEAR, OnClear)
    ON_BN_CLICKED(IDC_BACK, OnBack)
END_COMMAND_MAP()

CMeasureDlg::CMeasureDlg() : CDialog(kTemplate) {}

BOOL CMeasureDlg::Create(CWnd* pParent, CKivMap* pMap, CMeasureLine* pLine, CMeasureArrow* pArrow)
{
    // The pointers must be set before CDialog::Create, because OnInitDialog runs during that call
    // and already uses the line and the arrow.
    m_pParent = pParent;
    m_pMap = pMap;
    m_pLine = pLine;
    m_pArrow = pArrow;
    m_nMode = modeDistance;
    m_bRestart = FALSE;
    m_pLine->SetVisible(1);
    m_pArrow->SetVisible(1);
    return CDialog::Create(IDD, pParent);
}

BOOL CMeasureDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Enters the mode through SetMode, which empties the line, hides the arrow and fills the
    // texts. The base class call comes first because the controls must exist by then.
    OnDistance();
    CheckRadioButton(IDC_DISTANCE, IDC_DIRECTION, IDC_DISTANCE);
    return TRUE;
}

void CMeasureDlg::OnOK() { OnCancel(); }

void CMeasureDlg::OnCancel()
{
    ClearLine();
    m_pArrow->RemoveAllPoints();
    // The repaint message is posted, so it is handled after the figures have been hidden below.
    // The result is not rebuilt, as its window is about to go.
    NotifyParent(FALSE);
    m_pLine->SetVisible(0);
    m_pArrow->SetVisible(0);
    // A modeless dialog ends with DestroyWindow, not EndDialog.
    DestroyWindow();
}

// In direction mode the first click sets the reference point and later clicks replace the measured
// point. In the other modes each click extends the line.
int CMeasureDlg::AddPoint(double dLatitude, double dLongitude)
{
    const CLatLong position(dLatitude, dLongitude);
    if (m_nMode == modeDirection) {
        if (!m_pArrow->IsSet()) {
            m_pArrow->SetStartPoint(position);
            EnableButtons(TRUE);
        } else {
            m_pArrow->SetEndPoint(position);
        }
    } else {
        // The previous click closed an area, so its points go before the new one is added.
        // ClearLine also lowers the flag, and the following clicks extend the new line.
        if (m_bRestart)
            ClearLine();
        m_pLine->AddPoint(position);
        EnableButtons(TRUE);
    }
    NotifyParent(TRUE);
    return 1;
}

void CMeasureDlg::OnClear()
{
    if (m_nMode == modeDirection)
        m_pArrow->RemoveAllPoints();
    else
        ClearLine();
    EnableButtons(FALSE);
    // Leaves the result alone, since its field gets the message below instead.
    NotifyParent(FALSE);
    SetText(IDC_RESULT, "測定点をクリアしました。");
}

void CMeasureDlg::OnBack()
{
    BOOL remaining = FALSE;
    if (m_nMode == modeDirection) {
        remaining = m_pArrow->RemoveLastPoint();
    } else {
        // Taking back the closing point reopens the outline, so the next click must extend it. If
        // the remaining points still close, AreaResult raises the flag again through NotifyParent.
        m_bRestart = FALSE;
        remaining = m_pLine->RemoveLastPoint();
    }
    // In direction mode the first step back removes the measured point and keeps the buttons on;
    // the second removes the reference point and turns them off.
    if (!remaining)
        EnableButtons(FALSE);
    NotifyParent(TRUE);
}

void CMeasureDlg::SetMode(int nMode)
{
    // Tests the old mode, so it must come before the assignment. Leaving direction mode clears
    // nothing: the line was already emptied on entering it.
    if (m_nMode != modeDirection)
        ClearLine();
    m_nMode = nMode;
    if (nMode == modeDirection) {
        m_pLine->SetVisible(0);
        m_pArrow->SetVisible(1);
    } else {
        m_pLine->SetVisible(1);
        m_pArrow->SetVisible(0);
        m_pLine->SetMode(nMode);
        SetText(IDC_INPUT_LABEL, "測定点入力");
        SetText(IDC_EXPLANATION, nMode == modeDistance ? "測定点間の距離を測定し合計します。"
                                                       : "３点以上の測定点で囲まれた面積を測定します。");
    }
    NotifyParent(TRUE);
    // The line is empty at this point, but the arrow may still hold points from an earlier visit
    // to direction mode. m_nMode must be current, because EnableButtons picks its prompts by it.
    EnableButtons(nMode == modeDirection ? m_pArrow->IsSet() : FALSE);
}

void CMeasureDlg::ClearLine()
{
    m_bRestart = FALSE;
    m_pLine->RemoveAllPoints();
}

void CMeasureDlg::EnableButtons(BOOL bEnable)
{
    for (const int nID : {IDC_BACK, IDC_CLEAR})
        if (CWnd* button = GetDlgItem(nID))
            button->EnableWindow(bEnable);
    // The button just pressed may be the one disabled, and a disabled control holding the focus
    // would leave the dialog without keyboard input.
    if (!bEnable)
        if (CWnd* close = GetDlgItem(IDCANCEL))
            close->SetFocus();
    if (m_nMode != modeDirection)
        return;
    // In direction mode the flag also tells whether a reference point exists, and so which point
    // the prompts ask for.
    SetText(IDC_INPUT_LABEL, bEnable ? "測定点入力" : "基準点入力");
    SetText(IDC_EXPLANATION, bEnable ? "次の入力点から測定点となります。"
                                     : "方位を測定します。１点目が基準点，２点目以降が測定点です。");
}

void CMeasureDlg::NotifyParent(BOOL bRebuild)
{
    if (m_pParent && m_pParent->GetSafeHwnd())
        m_pParent->PostMessage(kRedrawMessage, 0, 0);
    if (bRebuild)
        UpdateResult();
}

void CMeasureDlg::UpdateResult()
{
    SetDlgItemText(IDC_RESULT, "");
    switch (m_nMode) {
    case modeDistance: SetDlgItemText(IDC_RESULT, DistanceResult()); break;
    case modeArea: SetDlgItemText(IDC_RESULT, AreaResult()); break;
    default: SetDlgItemText(IDC_RESULT, DirectionResult()); break;
    }
}

CString CMeasureDlg::DistanceResult() const
{
    const int count = m_pLine->GetPointCount();
    if (count < 2)
        return CString();
    double metres = 0.0;
    // Adds up the legs between neighbouring points: four points give three legs.
    for (int i = 1; i < count; ++i) {
        double distance = 0, forward = 0, backward = 0;
        Geodesic(m_pLine->GetPoint(i - 1), m_pLine->GetPoint(i), distance, forward, backward);
        metres += distance;
    }
    return DistanceText(metres);
}

CString CMeasureDlg::AreaResult()
{
    const int count = m_pLine->GetPointCount();
    if (count < 2)
        return CString();
    LONG latitude = 0, longitude = 0, firstX = 0, firstY = 0, lastX = 0, lastY = 0;
    const CLatLong first = m_pLine->GetPoint(0);
    m_pMap->GetLogPoint(DegreesToMsec(first.latitude), DegreesToMsec(first.longitude), &firstX, &firstY);
    const CLatLong last = m_pLine->GetPoint(count - 1);
    m_pMap->GetLogPoint(DegreesToMsec(last.latitude), DegreesToMsec(last.longitude), &lastX, &lastY);
    // Like the drawn line, a shape closes only from its third point on.
    const BOOL closed = count >= 3 && std::labs(lastX - firstX) < 10 && std::labs(lastY - firstY) < 10;
    double area = 0.0;
    BOOL simple = FALSE;
    if (closed) {
        // Set before the outline is checked, so a closed outline that is not simple is also
        // replaced by the next click.
        m_bRestart = TRUE;
        // The ring on the plane of the map's projection, its last point
        // replaced by the first.
        std::vector<CDblPoint> ring;
        // Clicks A, B, C and a last one near A give the ring A, B, C, A, so the small miss of the
        // closing click does not enter the area.
        for (int i = 0; i < count; ++i) {
            CDblPoint point;
            LatLongToMsec(m_pLine->GetPoint(i == count - 1 ? 0 : i), &latitude, &longitude);
            m_pMap->LatLongToMeter(latitude, longitude, &point.x, &point.y);
            ring.push_back(point);
        }
        simple = IsSimplePolygon(ring.data(), count, area);
    }
    // Also taken while the outline is open, since simple then stays FALSE.
    if (!simple) {
        SetText(IDC_EXPLANATION, "３点以上の測定点で囲まれた面積を測定します。");
        return NoAreaText();
    }
    SetText(IDC_EXPLANATION, "測定点入力で、面積を測定します。");
    return AreaText(area);
}

CString CMeasureDlg::DirectionResult() const
{
    const CLatLong& end = m_pArrow->GetEndPoint();
    // An end at 0,0 stands for no measured point yet.
    if (!m_pArrow->IsSet() || (end.latitude == 0.0 && end.longitude == 0.0))
        return CString();
    double distance = 0, forward = 0, backward = 0;
    // Equal points have no direction.
    if (Geodesic(m_pArrow->GetStartPoint(), end, distance, forward, backward) != 0)
        return CString();
    return DirectionText(AzimuthDegrees(forward), AzimuthDegrees(backward));
}

// For the UTF-8 literals of this source. The computed results are CStrings and go to
// SetDlgItemText directly.
void CMeasureDlg::SetText(int nID, const char* utf8) { SetDlgItemText(nID, platform::text::Cp932Literal(utf8).c_str()); }
