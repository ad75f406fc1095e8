// The dialog of CHighwayTollDlg: choosing the two interchanges from the
// lists or the map, and the interchange marks.

#include "highwaytolldlg.h"

#include "interchangemarks.h"

#include "platform/dao/daodatabase.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/dataexchange.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/winmsg.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMoveMapMode = 3;

const CDlgItem kDeparture[] = {
    {IDC_STATIC, CDlgItem::Static, "道路名称：", 0, 0, 0},
    {CHighwayTollDlg::IDC_DEPARTURE_ROAD, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "ICリスト：", 0, 1, 0},
    {CHighwayTollDlg::IDC_DEPARTURE_IC, CDlgItem::ListBox, "", WS_GROUP, 1, 1},
};
const CDlgItem kArrival[] = {
    {IDC_STATIC, CDlgItem::Static, "道路名称：", 0, 0, 0},
    {CHighwayTollDlg::IDC_ARRIVAL_ROAD, CDlgItem::ComboBox, "", CBS_DROPDOWNLIST | WS_GROUP, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "ICリスト：", 0, 1, 0},
    {CHighwayTollDlg::IDC_ARRIVAL_IC, CDlgItem::ListBox, "", WS_GROUP, 1, 1},
};
// The two empty statics are filled by DDX_Text from the chosen names whenever UpdateData(FALSE)
// runs.
const CDlgItem kChosen[] = {
    {IDC_STATIC, CDlgItem::Static, "出発IC：", 0, 0, 0},
    {CHighwayTollDlg::IDC_DEPARTURE_NAME, CDlgItem::Static, "", 0, 0, 1},
    {IDC_STATIC, CDlgItem::Static, "到着IC：", 0, 1, 0},
    {CHighwayTollDlg::IDC_ARRIVAL_NAME, CDlgItem::Static, "", 0, 1, 1},
};
// Of the two radio buttons only the first carries WS_GROUP; the second belongs to the same group,
// which ends at the WS_GROUP of the calculate button.
const CDlgItem kItems[] = {
    {IDC_STATIC, CDlgItem::GroupBox, "出発IC", 0, 0, 0, 1, 2, CDlgItem::Fill, kDeparture},
    {IDC_STATIC, CDlgItem::GroupBox, "到着IC", 0, 0, 2, 1, 2, CDlgItem::Fill, kArrival},
    {IDC_STATIC, CDlgItem::GroupBox, "対象IC", 0, 1, 0, 1, 4, CDlgItem::Fill, kChosen},
    {CHighwayTollDlg::IDC_SHOW_IC_MARKS, CDlgItem::PushButton, "ＩＣを地図表示", WS_GROUP, 2, 0},
    {CHighwayTollDlg::IDC_MARK_TEXT, CDlgItem::RadioButton, "文字", WS_GROUP, 2, 1},
    {CHighwayTollDlg::IDC_MARK_ICON, CDlgItem::RadioButton, "アイコン", 0, 2, 2},
    {IDOK, CDlgItem::DefPushButton, "料金計算", WS_GROUP, 3, 0},
    {CHighwayTollDlg::IDC_CLEAR, CDlgItem::PushButton, "クリア", WS_GROUP, 3, 1},
    {IDCANCEL, CDlgItem::PushButton, "終了", WS_GROUP, 3, 3},
};
const CDlgTemplate kTemplate{CHighwayTollDlg::IDD, "高速道路料金", kItems, {480, 360}};

// Degrees to milliseconds of arc, halves away from zero on both sides of
// the equator and the meridian.
LONG ToMsec(double degrees) { return static_cast<LONG>(std::lround(degrees * 3600000.0)); }

} // namespace

BEGIN_COMMAND_MAP(CHighwayTollDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_DEPARTURE_ROAD, OnSelchangeDepartureRoad)
    ON_CBN_SELCHANGE(IDC_ARRIVAL_ROAD, OnSelchangeArrivalRoad)
    ON_LBN_SELCHANGE(IDC_DEPARTURE_IC, OnSelchangeDepartureIc)
    ON_LBN_SELCHANGE(IDC_ARRIVAL_IC, OnSelchangeArrivalIc)
    ON_BN_CLICKED(IDC_SHOW_IC_MARKS, OnShowIcMarks)
    ON_BN_CLICKED(IDC_MARK_TEXT, OnMarkText)
    ON_BN_CLICKED(IDC_MARK_ICON, OnMarkIcon)
    ON_BN_CLICKED(IDC_CLEAR, OnClear)
END_COMMAND_MAP()

CHighwayTollDlg::CHighwayTollDlg(CTollDocument* pDocument) : CDialog(kTemplate, nullptr), m_pDocument(pDocument) {}

// Covers a dialog deleted without passing through OnCancel; after OnCancel this is a second,
// permitted call.
CHighwayTollDlg::~CHighwayTollDlg() { CloseDatabase(); }

// One way only: the members go into the controls.
void CHighwayTollDlg::DoDataExchange(CDataExchange* pDX)
{
    // Forced even when a caller asks for UpdateData(TRUE), so the static texts cannot overwrite
    // the chosen names.
    pDX->m_bSaveAndValidate = FALSE;
    DDX_Text(pDX, IDC_DEPARTURE_NAME, m_strDepartureName);
    DDX_Text(pDX, IDC_ARRIVAL_NAME, m_strArrivalName);
    DDX_Control(pDX, IDC_DEPARTURE_ROAD, m_departureRoads);
    DDX_Control(pDX, IDC_ARRIVAL_ROAD, m_arrivalRoads);
    DDX_Control(pDX, IDC_DEPARTURE_IC, m_departureIcs);
    DDX_Control(pDX, IDC_ARRIVAL_IC, m_arrivalIcs);
}

BOOL CHighwayTollDlg::OnInitDialog()
{
    // The base call comes first because FillRoadLists below needs the list and combo members that
    // DoDataExchange binds to their controls.
    CDialog::OnInitDialog();
    // Calculating and clearing stay disabled until both ends are chosen; SetEnabledAfterChoice
    // enables them and OnClear disables them again.
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    GetDlgItem(IDC_CLEAR)->EnableWindow(FALSE);
    GetTollDbPath();
    if (!OpenTollDatabase()) {
        CloseDatabase();
        // Posted rather than sent, so the dialog closes from the message loop after OnInitDialog
        // has returned, not in the middle of its own creation.
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    // A table that cannot be opened leaves nothing to work with: the
    // dialog goes as for a missing database.
    if (!OpenTableDefs() || !OpenRecordsets()) {
        CloseDatabase();
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    FillRoadLists();
    // The checked button has to agree with m_nMarkStyle, set to 1 (text) below. Both buttons are
    // disabled because no interchange marks are shown yet; OnShowIcMarks enables them.
    CheckRadioButton(IDC_MARK_TEXT, IDC_MARK_ICON, IDC_MARK_TEXT);
    GetDlgItem(IDC_MARK_TEXT)->EnableWindow(FALSE);
    GetDlgItem(IDC_MARK_ICON)->EnableWindow(FALSE);
    m_nMarkStyle = 1;
    // Made only once the tables are open. On the early returns above the pointer stays null, which
    // is why PlaceMark and OnClear test it.
    m_pEndpointMarks = std::make_unique<CTollEndpointMarks>(m_pDocument);
    return TRUE;
}

void CHighwayTollDlg::OnCancel()
{
    CDialog::OnCancel();
    CloseDatabase();
    m_pDocument->UpdateAllViews();
    // Stays the last statement: the document owns this dialog and may delete it here, so no member
    // may be touched afterwards.
    m_pDocument->CloseTollDialog();
}

// Fills both road combos with the same rows, those whose Flag is "1", and gives both sides the
// number of the first such road. That number matches row 0, selected below, only because the
// combos are created without CBS_SORT; sorted, row 0 could be another road.
void CHighwayTollDlg::FillRoadLists()
{
    CDaoRecordset& roads = Recordset(tableRosen);
    bool first = true;
    // DAO raises an error for MoveFirst on an empty recordset, hence the count is tested first.
    if (roads.GetRecordCount() > 0) {
        for (roads.MoveFirst(); !roads.IsEOF(); roads.MoveNext()) {
            if (FieldText(roads.GetFieldValue("Flag")) != "1")
                continue;
            const CString name = FieldText(roads.GetFieldValue("RoName"));
            m_departureRoads.AddString(name);
            m_arrivalRoads.AddString(name);
            if (first)
                m_departure.roadNo = m_arrival.roadNo = FieldText(roads.GetFieldValue("RoNo"));
            first = false;
        }
        // The loop ends at EOF, where there is no current record to read, so the shared recordset
        // is put back on its first row.
        roads.MoveFirst();
    }
    m_departureRoads.SetCurSel(0);
    m_arrivalRoads.SetCurSel(0);
    FillIcList(m_departure);
    FillIcList(m_arrival);
}

// Every interchange of the side's road that has a position, in
// interchange-number order: a full scan, so that the list does not hang on
// where an index change leaves the recordset.
void CHighwayTollDlg::FillIcList(Side& side)
{
    CListBox* list = &Ics(side);
    list->ResetContent();
    CDaoRecordset& set = Recordset(tableInter);
    set.SetCurrentIndex("IdxIcNo");
    if (set.GetRecordCount() > 0) {
        for (set.MoveFirst(); !set.IsEOF(); set.MoveNext()) {
            // Interchanges without a latitude or longitude are left out, since a choice needs a
            // position for the map and the mark.
            if (FieldText(set.GetFieldValue("RoNo")) == side.roadNo && set.GetFieldValue("IcLat").vt != VT_NULL &&
                set.GetFieldValue("IcLong").vt != VT_NULL)
                list->AddString(FieldText(set.GetFieldValue("IcName")));
        }
        set.MoveFirst();
    }
    // FindStringExact gives -1 when the chosen interchange lies on another road, and SetCurSel(-1)
    // clears the selection. After browsing to a different road the choice therefore still stands
    // in the name field, with no row selected.
    list->SetCurSel(side.name.IsEmpty() ? -1 : list->FindStringExact(-1, side.name));
    UpdateData(FALSE);
}

// The handlers and the map's picks exist in pairs only to name the side; the shared methods below
// do the work through Side, Other, Roads and Ics.
void CHighwayTollDlg::OnSelchangeDepartureRoad() { OnSelchangeRoad(m_departure); }
void CHighwayTollDlg::OnSelchangeArrivalRoad() { OnSelchangeRoad(m_arrival); }
void CHighwayTollDlg::OnSelchangeDepartureIc() { OnSelchangeIc(m_departure); }
void CHighwayTollDlg::OnSelchangeArrivalIc() { OnSelchangeIc(m_arrival); }
void CHighwayTollDlg::SetDepartureIC(const CString& name) { SetPickedIC(m_departure, name); }
void CHighwayTollDlg::SetArrivalIC(const CString& name) { SetPickedIC(m_arrival, name); }

// Changes only the road number and the list of that side. The interchange already chosen, its
// position and its mark stay until a row is clicked.
void CHighwayTollDlg::OnSelchangeRoad(Side& side)
{
    CComboBox* roads = &Roads(side);
    CString name;
    if (roads->GetCurSel() >= 0)
        roads->GetLBText(roads->GetCurSel(), name);
    side.roadNo = GetRoadNo(name);
    FillIcList(side);
}

// Call once per choice, before anything else clears side.unset. Choosing a departure first finds
// the arrival unset and enables nothing; the arrival then finds itself unset and the departure
// set, and enables both buttons. Later choices change nothing until OnClear sets both flags again.
void CHighwayTollDlg::SetEnabledAfterChoice(Side& side)
{
    if (side.unset && !Other(side).unset) {
        GetDlgItem(IDOK)->EnableWindow(TRUE);
        GetDlgItem(IDC_CLEAR)->EnableWindow(TRUE);
    }
    side.unset = FALSE;
}

void CHighwayTollDlg::OnSelchangeIc(Side& side)
{
    const CListBox* list = &Ics(side);
    if (list->GetCurSel() < 0)
        return;
    // side.name is a reference to m_strDepartureName or m_strArrivalName, so this already changes
    // the member that UpdateData(FALSE) then displays.
    list->GetText(list->GetCurSel(), side.name);
    UpdateData(FALSE);
    GetIcPosition(side.name, side.latitude, side.longitude);
    SetEnabledAfterChoice(side);
    // With one end known the map moves to it; with both known it shows the region that holds the
    // two.
    if (Other(side).unset)
        m_pDocument->MoveMapTo(side.latitude, side.longitude, kMoveMapMode);
    else
        ShowEnds(side);
    PlaceMark(side);
    m_pDocument->UpdateAllViews();
}

// Takes an interchange picked on the map and brings the lists into line with it. Unlike a choice
// from the list, a first pick does not move the map.
void CHighwayTollDlg::SetPickedIC(Side& side, const CString& name)
{
    // Recordset dereferences its pointer without a test, so a pick that arrives while the database
    // is closed must stop here.
    if (!IsDatabaseOpen())
        return;
    SetEnabledAfterChoice(side);
    side.name = name;
    CString key;
    bool half = false;
    FindIcKey(name, key, half);
    // The first four characters of an interchange key are its road number.
    side.roadNo = key.Left(4);
    CComboBox* roads = &Roads(side);
    // A road whose Flag is not "1" is missing from the combo, so the search gives -1 and no road
    // is selected; the interchange list still follows side.roadNo.
    roads->SetCurSel(roads->FindStringExact(-1, GetRoadName(side.roadNo)));
    // Needs roadNo and name set beforehand: it lists by the first, selects by the second and also
    // refreshes the name shown.
    FillIcList(side);
    GetIcPosition(side.name, side.latitude, side.longitude);
    if (!Other(side).unset)
        ShowEnds(side);
    PlaceMark(side);
    m_pDocument->UpdateAllViews();
}

// Passes the smaller latitude and longitude, then the larger ones, whichever end was chosen last.
// Ends at 35.0, 139.0 and 34.5, 135.5 give 34.5, 135.5 to 35.0, 139.0.
void CHighwayTollDlg::ShowEnds(const Side& chosen)
{
    const Side& other = chosen.departure ? m_arrival : m_departure;
    m_pDocument->ShowPointInRegion(std::min(chosen.latitude, other.latitude),
                                   std::min(chosen.longitude, other.longitude),
                                   std::max(chosen.latitude, other.latitude),
                                   std::max(chosen.longitude, other.longitude));
}

void CHighwayTollDlg::PlaceMark(const Side& side)
{
    if (!m_pEndpointMarks)
        return;
    // A side keeps degrees, the marks take milliseconds of arc: 35.5 degrees become 127800000.
    // Even 180 degrees, 648000000, fits a LONG.
    const LONG latitude = ToMsec(side.latitude), longitude = ToMsec(side.longitude);
    if (side.departure)
        m_pEndpointMarks->SetDepartureMark(side.name, latitude, longitude, m_bMarksShown);
    else
        m_pEndpointMarks->SetArrivalMark(side.name, latitude, longitude, m_bMarksShown);
}

void CHighwayTollDlg::OnShowIcMarks()
{
    if (!IsDatabaseOpen())
        return;
    if (!m_bMarksShown) {
        GetDlgItem(IDC_MARK_TEXT)->EnableWindow(TRUE);
        GetDlgItem(IDC_MARK_ICON)->EnableWindow(TRUE);
        GetDlgItem(IDC_SHOW_IC_MARKS)->SetWindowText(platform::text::Cp932Literal("ＩＣを非表示").c_str());
        m_bMarksShown = TRUE;
        // The marks are built anew at each showing, by a scan of the whole table, and take over
        // the style chosen at an earlier showing.
        if (!m_pIcMarks) {
            CWaitCursor wait;
            m_pIcMarks = std::make_unique<CIcMarkList>(m_pDocument, Recordset(tableInter));
            m_pIcMarks->SetMarkStyle(m_nMarkStyle);
        }
    } else {
        GetDlgItem(IDC_MARK_TEXT)->EnableWindow(FALSE);
        GetDlgItem(IDC_MARK_ICON)->EnableWindow(FALSE);
        GetDlgItem(IDC_SHOW_IC_MARKS)->SetWindowText(platform::text::Cp932Literal("ＩＣを地図表示").c_str());
        m_bMarksShown = FALSE;
        // Destroying the list removes its layer from the map.
        m_pIcMarks.reset();
    }
    // The end marks are placed again because they keep their own copy of m_bMarksShown, which
    // decides whether they offer the menu. An empty name means that side has no choice.
    if (!m_strDepartureName.IsEmpty())
        PlaceMark(m_departure);
    if (!m_strArrivalName.IsEmpty())
        PlaceMark(m_arrival);
    m_pDocument->UpdateAllViews();
}

void CHighwayTollDlg::OnMarkText()
{
    // A click on the button already checked also arrives here and needs no redraw.
    if (m_nMarkStyle == 1)
        return;
    m_nMarkStyle = 1;
    if (m_pIcMarks)
        m_pIcMarks->SetMarkStyle(m_nMarkStyle);
    m_pDocument->UpdateAllViews();
}

void CHighwayTollDlg::OnMarkIcon()
{
    if (m_nMarkStyle == 0)
        return;
    m_nMarkStyle = 0;
    if (m_pIcMarks)
        m_pIcMarks->SetMarkStyle(m_nMarkStyle);
    m_pDocument->UpdateAllViews();
}

// Forgets both choices but keeps the roads selected and their lists filled. The sides refer to the
// two name members, so emptying those empties the sides' names too.
void CHighwayTollDlg::OnClear()
{
    m_strDepartureName.Empty();
    m_strArrivalName.Empty();
    m_departure.unset = m_arrival.unset = TRUE;
    // Neither list shows a choice that a click on it would not take again.
    m_departureIcs.SetCurSel(-1);
    m_arrivalIcs.SetCurSel(-1);
    if (m_pEndpointMarks)
        m_pEndpointMarks->ClearMarks();
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    GetDlgItem(IDC_CLEAR)->EnableWindow(FALSE);
    m_pDocument->UpdateAllViews();
    UpdateData(FALSE);
}
