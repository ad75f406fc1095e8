#pragma once
// CHighwayTollDlg: the modeless dialog 305 "高速道路料金" and the toll
// calculator behind it. The user picks a departure and an arrival
// interchange from road and interchange lists or from the interchange
// marks on the map; "料金計算" looks the pair up in the area's toll
// database and shows the toll, distance, time and route in the result
// dialog. The database (read-only, exclusive) is open from the dialog's
// opening to CloseDatabase. The document creates the dialog, at most one,
// and owns it; the dialog owns its marks. User-interface thread only.

#include "tolldocument.h"

#include "platform/win/combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/listbox.h"

#include <array>
#include <memory>

class CDaoDatabase;
class CDaoRecordset;
class CDaoTableDef;
class CIcMarkList;
class CTollEndpointMarks;

class CHighwayTollDlg : public CDialog {
public:
    enum {
        IDD = 305,
        IDC_DEPARTURE_ROAD = 1286,
        IDC_DEPARTURE_IC = 1020,
        IDC_ARRIVAL_ROAD = 1287,
        IDC_ARRIVAL_IC = 1294,
        IDC_DEPARTURE_NAME = 1292,
        IDC_ARRIVAL_NAME = 1293,
        IDC_SHOW_IC_MARKS = 1300,
        IDC_MARK_TEXT = 1289,
        IDC_MARK_ICON = 1290,
        IDC_CLEAR = 1298,
    };
    // The tables in the order they are opened and closed.
    enum Table { tableInter, tableJct, tableRosen, tableRyokin, tableCount };

    explicit CHighwayTollDlg(CTollDocument* pDocument);
    ~CHighwayTollDlg() override;

    // The map's picks, through the document's commands.
    void SetDepartureIC(const CString& name);
    void SetArrivalIC(const CString& name);

    const CString& GetRouteText() const { return m_strRouteText; }
    const CString& GetDepartureName() const { return m_strDepartureName; }
    const CString& GetArrivalName() const { return m_strArrivalName; }
    LONG m_lToll = 0;      // yen
    LONG m_lDistance = 0;  // 0.1 km

    // Safe on a partly opened state; also removes the marks.
    void CloseDatabase();
    BOOL IsDatabaseOpen() const;

    // The calculator, on the open recordsets.
    void GetTollDbPath();
    BOOL OpenTollDatabase();
    BOOL OpenTableDefs();
    BOOL OpenRecordsets();
    CString GetRoadNo(const CString& roadName);
    CString GetRoadName(const CString& roadNo);
    CString GetIcName(const CString& roadNo, const CString& icNo);
    // Degrees; false when the interchange has no position.
    bool GetIcPosition(const CString& name, double& latitude, double& longitude);
    CString GetIcKey(const CString& name);
    BOOL LookupToll(const CString& pairKey);
    void BuildRouteText(const CString& pairKey);
    // The route text from the junction chain, stored from the departure or
    // from the arrival.
    void BuildRoute(const CString& chain, bool bFromArrival);
    void OnOK() override;

    // Test access to the state a calculation leaves behind.
    int GetDirection() const { return m_nDirection; }
    void SetDepartureName(const CString& name) { m_strDepartureName = name; }
    void SetArrivalName(const CString& name) { m_strArrivalName = name; }
    void SetDbPath(const CString& path) { m_strDbPath = path; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSelchangeDepartureRoad();
    void OnSelchangeArrivalRoad();
    void OnSelchangeDepartureIc();
    void OnSelchangeArrivalIc();
    void OnShowIcMarks();
    void OnMarkText();
    void OnMarkIcon();
    void OnClear();
    DECLARE_COMMAND_MAP()

private:
    struct Side;
    bool FindIcKey(const CString& name, CString& key, bool& half);
    CString NameForRoute(const CString& roadNo);
    void ShowResult();
    void FillRoadLists();
    // The side's road's interchanges; the side's chosen one, when listed,
    // is the row selected, and no row is before a choice: a row shown
    // selected that no click could take would look chosen and not be.
    void FillIcList(Side& side);
    void OnSelchangeRoad(Side& side);
    void OnSelchangeIc(Side& side);
    void SetPickedIC(Side& side, const CString& name);
    void ShowEnds(const Side& chosen);
    void PlaceMark(const Side& side);
    void SetEnabledAfterChoice(Side& side);
    CDaoRecordset& Recordset(Table table) const { return *m_recordsets[table]; }

    CTollDocument* m_pDocument;
    CString m_strDbPath;
    std::unique_ptr<CDaoDatabase> m_pDatabase;
    std::array<std::unique_ptr<CDaoTableDef>, tableCount> m_tableDefs;
    std::array<std::unique_ptr<CDaoRecordset>, tableCount> m_recordsets;

    CString m_strRouteText;
    int m_nDirection = 0;
    BOOL m_bHalfIc = FALSE;

    CString m_strDepartureName, m_strArrivalName;
    struct Side {
        CString& name;
        CString roadNo;
        double latitude = 0, longitude = 0;
        BOOL unset = TRUE;
        bool departure;
    };
    Side m_departure{m_strDepartureName, {}, 0, 0, TRUE, true};
    Side m_arrival{m_strArrivalName, {}, 0, 0, TRUE, false};
    Side& Other(const Side& side) { return side.departure ? m_arrival : m_departure; }

    CComboBox m_departureRoads, m_arrivalRoads;
    CListBox m_departureIcs, m_arrivalIcs;
    CComboBox& Roads(const Side& side) { return side.departure ? m_departureRoads : m_arrivalRoads; }
    CListBox& Ics(const Side& side) { return side.departure ? m_departureIcs : m_arrivalIcs; }

    int m_nMarkStyle = 1;  // 1 text, 0 icons
    BOOL m_bMarksShown = FALSE;
    std::unique_ptr<CIcMarkList> m_pIcMarks;
    std::unique_ptr<CTollEndpointMarks> m_pEndpointMarks;
};
