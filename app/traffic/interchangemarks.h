#pragma once
// The interchange marks of the toll dialog: CIcMarkList puts every
// interchange of the toll database with a position on the map (layer order
// 21), CTollEndpointMarks the chosen departure and arrival (layer order
// 20). A right click on a mark hands its name to the document as the
// picked interchange and opens the popup "高速道路料金ICﾎﾟｯﾌﾟｱｯﾌﾟ", whose
// commands make it the departure (32876) or the arrival (32877). Both are
// owned by the toll dialog; user-interface thread only.

#include "tollmarklayers.h"

#include "platform/win/menu.h"

class CDaoRecordset;
class CTollDocument;

enum : UINT { ID_TOLL_DEPARTURE_IC = 32876, ID_TOLL_ARRIVAL_IC = 32877 };

// The popup of menu 308 and the hit rule both kinds of mark share.
class CTollMarkPopup : public CTollMarkOwner {
public:
    explicit CTollMarkPopup(CTollDocument* pDocument);
    bool OnFigureHit(const CTollMarkFigure& figure) override;

protected:
    CMenu* PickFigure(const CString& name);
    CTollDocument* m_pDocument;
    CMenu m_menu;  // the popup itself
};

class CIcMarkList : public CTollMarkPopup {
public:
    // Reads every row of the "Inter" recordset (and leaves it on its first
    // record).
    CIcMarkList(CTollDocument* pDocument, CDaoRecordset& interchanges);
    ~CIcMarkList() override;
    CIcMarkList(const CIcMarkList&) = delete;
    CIcMarkList& operator=(const CIcMarkList&) = delete;

    // 1 text, 0 icons.
    void SetMarkStyle(int style);
    CMenu* GetFigureMenu(const CTollMarkFigure& figure) override;
    int GetCount() const { return static_cast<int>(m_pLayer->figures.size()); }

private:
    CTollMarkLayer* m_pLayer;
};

class CTollEndpointMarks : public CTollMarkPopup {
public:
    explicit CTollEndpointMarks(CTollDocument* pDocument);
    ~CTollEndpointMarks() override;
    CTollEndpointMarks(const CTollEndpointMarks&) = delete;
    CTollEndpointMarks& operator=(const CTollEndpointMarks&) = delete;

    // Positions in milliseconds of arc; shown is the dialog's marks-shown
    // flag. Placing a side again replaces its mark.
    void SetDepartureMark(const CString& name, LONG latitude, LONG longitude, BOOL shown);
    void SetArrivalMark(const CString& name, LONG latitude, LONG longitude, BOOL shown);
    void ClearMarks();
    // Only while the marks of all interchanges are shown.
    CMenu* GetFigureMenu(const CTollMarkFigure& figure) override;

private:
    void SetMark(int kind, COLORREF color, const CString& name, LONG latitude, LONG longitude, BOOL shown);

    CTollMarkLayer* m_pLayer;
    BOOL m_bShown = FALSE;
};
