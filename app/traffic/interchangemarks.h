#pragma once
// The interchange marks of the toll dialog: CIcMarkList puts every
// interchange of the toll database with a position on the map (layer order
// 21), CTollEndpointMarks the chosen departure and arrival (layer order
// 20), each in a layer of the document's overlay container. A right click
// on a mark hands its name to the document as the picked interchange and
// opens the popup "高速道路料金ICﾎﾟｯﾌﾟｱｯﾌﾟ", whose commands make it the
// departure (32876) or the arrival (32877). Both are owned by the toll
// dialog; user-interface thread only.

#include "app/overlays/overlayinterfaces.h"
#include "platform/win/menu.h"

class CDaoRecordset;
class CTollDocument;

enum : UINT { ID_TOLL_DEPARTURE_IC = 32876, ID_TOLL_ARRIVAL_IC = 32877 };
// The user data of the marks.
enum : DWORD { kAllIcMark = 15300, kDepartureMark = 15301, kArrivalMark = 15302 };

// The popup of menu 308, the layer and the hit rule both kinds of mark
// share.
class CTollMarkPopup : public IOverlayEventSink {
public:
    // The layer goes into the document's container at the order; there is
    // none while the map has no container.
    CTollMarkPopup(CTollDocument* pDocument, int order);
    virtual ~CTollMarkPopup();
    CTollMarkPopup(const CTollMarkPopup&) = delete;
    CTollMarkPopup& operator=(const CTollMarkPopup&) = delete;

    // Every mark may be selected.
    bool CanSelect(IOverlayObject* object) override;

protected:
    CMenu* PickFigure(const CString& name);

    CTollDocument* m_pDocument;
    CMenu m_menu;  // the popup itself
    IOverlayLayer* m_pLayer;
};

class CIcMarkList : public CTollMarkPopup {
public:
    // Reads every row of the "Inter" recordset (and leaves it on its first
    // record).
    CIcMarkList(CTollDocument* pDocument, CDaoRecordset& interchanges);

    // 1 text, 0 icons.
    void SetMarkStyle(int style);
    // Picks the mark's label, or its tip text when it has no label.
    CMenu* GetContextMenu(IOverlayObject* object) override;
};

class CTollEndpointMarks : public CTollMarkPopup {
public:
    explicit CTollEndpointMarks(CTollDocument* pDocument);

    // Positions in milliseconds of arc; shown is the dialog's marks-shown
    // flag. Placing a side again replaces its mark.
    void SetDepartureMark(const CString& name, LONG latitude, LONG longitude, BOOL shown);
    void SetArrivalMark(const CString& name, LONG latitude, LONG longitude, BOOL shown);
    void ClearMarks();
    // Only while the marks of all interchanges are shown.
    CMenu* GetContextMenu(IOverlayObject* object) override;

private:
    void SetMark(IOverlayObject*& mark, DWORD kind, COLORREF color, const CString& name, LONG latitude,
                 LONG longitude, BOOL shown);
    void RemoveMark(IOverlayObject*& mark);

    IOverlayObject* m_pDeparture = nullptr;
    IOverlayObject* m_pArrival = nullptr;
    BOOL m_bShown = FALSE;
};
