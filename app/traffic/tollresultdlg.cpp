/*
 * Presents one finished calculation of the toll dialog in a window laid out by static tables. On
 * opening, the owner's names, route, toll and distance are copied or formatted into text members,
 * and the base class's initialization then runs the data exchange that puts them into the
 * controls. Nothing is calculated here but the driving time.
 */
#include "tollresultdlg.h"

#include "highwaytolldlg.h"

#include "platform/text/cp932.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"

using platform::text::Cp932Literal;

namespace {

constexpr LONG kTenthsPerHourAt70 = 700;  // 70 km/h in 0.1 km

// Stands before kItems, whose group box takes these entries as its contents.
const CDlgItem kNames[] = {
    {IDC_STATIC, CDlgItem::Static, "出発IC：", 0, 0, 0},
    {CTollResultDlg::IDC_DEPARTURE, CDlgItem::Static, "", 0, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "到着IC：", 0, 1, 0},
    {CTollResultDlg::IDC_ARRIVAL, CDlgItem::Static, "", 0, 1, 1},
};
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "対象IC", 0, 0, 0, 1, 4, CDlgItem::Fill, kNames},
    {IDC_STATIC, CDlgItem::Static, "料金：", 0, 1, 0},
    {CTollResultDlg::IDC_TOLL, CDlgItem::Edit, "", WS_GROUP, 1, 1},
    {IDC_STATIC, CDlgItem::Static, "円", 0, 1, 2},
    {IDC_STATIC, CDlgItem::Static, "距離：", 0, 2, 0},
    {CTollResultDlg::IDC_DISTANCE, CDlgItem::Edit, "", WS_GROUP, 2, 1},
    {IDC_STATIC, CDlgItem::Static, "Km", 0, 2, 2},
    {IDC_STATIC, CDlgItem::Static, "時間：", 0, 3, 0},
    {CTollResultDlg::IDC_TIME, CDlgItem::Edit, "", WS_GROUP, 3, 1},
    {IDC_STATIC, CDlgItem::Static, "(時速：70km/h)", 0, 3, 2},
    {IDC_STATIC, CDlgItem::Static, "詳細：", 0, 4, 0},
    {CTollResultDlg::IDC_ROUTE, CDlgItem::Edit, "", ES_MULTILINE | WS_GROUP, 5, 0, 1, 4},
    {IDCANCEL, CDlgItem::DefPushButton, "閉じる", WS_GROUP, 6, 0, 1, 4, CDlgItem::Right},
};
const CDlgTemplate kTemplate{CTollResultDlg::IDD, "計算結果", kItems, {360, 300}};

} // namespace

void FormatTollDistanceAndTime(LONG distance, CString& distanceText, CString& timeText)
{
    // A database's distance may be as long as its 32 bits go: minutes of it
    // are reckoned in 64.
    const long long totalMinutes = static_cast<long long>(distance) * 60 / kTenthsPerHourAt70;
    const long long hours = totalMinutes / 60, minutes = totalMinutes % 60;
    distanceText.Format("%6.1lf", distance / 10.0);
    // A distance too short for a whole minute still shows 0 minutes: 5 gives 300 / 700 = 0. Only a
    // distance of zero reaches the dashes, which also replace the distance text formatted above.
    if (hours != 0)
        timeText.Format(Cp932Literal("約 %lld 時間 %lld 分").c_str(), hours, minutes);
    else if (minutes != 0 || distance != 0)
        timeText.Format(Cp932Literal("約 %lld 分").c_str(), minutes);
    else
        distanceText = timeText = "---";
}

// The owner is only referred to and has to outlive the dialog.
CTollResultDlg::CTollResultDlg(CHighwayTollDlg* pOwner) : CDialog(kTemplate, pOwner), m_pOwner(pOwner) {}

BOOL CTollResultDlg::OnInitDialog()
{
    m_strRoute = m_pOwner->GetRouteText();
    FormatTollDistanceAndTime(m_pOwner->m_lDistance, m_strDistance, m_strTime);
    m_strToll.Format("%ld", static_cast<long>(m_pOwner->m_lToll));
    m_strArrival = m_pOwner->GetArrivalName();
    m_strDeparture = m_pOwner->GetDepartureName();
    // Comes last because the exchange it starts copies the members as they are at that moment.
    return CDialog::OnInitDialog();
}

// One way only: the members go into the controls.
void CTollResultDlg::DoDataExchange(CDataExchange* pDX)
{
    // Forced for either direction of a call, so text typed into the edit boxes never gets back
    // into the members.
    pDX->m_bSaveAndValidate = FALSE;
    DDX_Text(pDX, IDC_ROUTE, m_strRoute);
    DDX_Text(pDX, IDC_TOLL, m_strToll);
    DDX_Text(pDX, IDC_DISTANCE, m_strDistance);
    DDX_Text(pDX, IDC_TIME, m_strTime);
    DDX_Text(pDX, IDC_DEPARTURE, m_strDeparture);
    DDX_Text(pDX, IDC_ARRIVAL, m_strArrival);
}
