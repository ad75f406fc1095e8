#pragma once
// CTollResultDlg: the modal dialog 306 "計算結果" that shows one toll
// calculation of its owner, the toll dialog: toll, distance, driving time
// at 70 km/h, route and the two interchange names. Built on the stack and
// discarded. User-interface thread only.

#include "platform/win/dialog.h"

class CHighwayTollDlg;

// The distance ("%6.1lf" km) and driving time texts of a distance in
// 0.1 km; both "---" for no distance. Whole minutes, so no minute is lost
// to floating point.
void FormatTollDistanceAndTime(LONG distance, CString& distanceText, CString& timeText);

class CTollResultDlg : public CDialog {
public:
    enum {
        IDD = 306,
        IDC_ROUTE = 1298,
        IDC_TOLL = 1299,
        IDC_DISTANCE = 1295,
        IDC_TIME = 1296,
        IDC_DEPARTURE = 1292,
        IDC_ARRIVAL = 1293,
    };

    explicit CTollResultDlg(CHighwayTollDlg* pOwner);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CHighwayTollDlg* m_pOwner;
    CString m_strRoute, m_strToll, m_strDistance, m_strTime, m_strDeparture, m_strArrival;
};
