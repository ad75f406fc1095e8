#include "interchangemarks.h"

#include "tolldocument.h"

#include "foundation/arcmsec.h"
#include "foundation/dblatlong.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/text/cp932.h"

#include <algorithm>

using platform::text::Cp932Literal;

namespace {

enum : int { kAllKind = 15300, kDepartureKind = 15301, kArrivalKind = 15302 };
constexpr int kAllOrder = 21, kEndpointOrder = 20;
constexpr COLORREF kAllColor = 0x007F00;        // dark green
constexpr COLORREF kDepartureColor = 0xFF0000;  // blue
constexpr COLORREF kArrivalColor = 0x0000FF;    // red
constexpr int kAllTextSize = 16, kEndpointTextSize = 20;

// Degrees with the longitude in -180..180.
void ToDegrees(LONG latitude, LONG longitude, CTollMarkFigure& figure)
{
    figure.latitude = MsecToDegrees(latitude);
    figure.longitude = MsecToDegrees(longitude);
    if (figure.longitude > 180.0)
        figure.longitude -= 360.0;
    else if (figure.longitude < -180.0)
        figure.longitude += 360.0;
}

} // namespace

CTollMarkPopup::CTollMarkPopup(CTollDocument* pDocument) : m_pDocument(pDocument)
{
    m_menu.CreatePopupMenu();
    m_menu.AppendMenu(MF_STRING, ID_TOLL_DEPARTURE_IC, Cp932Literal("出発(&S)").c_str());
    m_menu.AppendMenu(MF_STRING, ID_TOLL_ARRIVAL_IC, Cp932Literal("到着(&E)").c_str());
}

bool CTollMarkPopup::OnFigureHit(const CTollMarkFigure&) { return true; }

CMenu* CTollMarkPopup::PickFigure(const CString& name)
{
    m_pDocument->SetPickedIcName(name);
    return &m_menu;
}

CIcMarkList::CIcMarkList(CTollDocument* pDocument, CDaoRecordset& interchanges)
    : CTollMarkPopup(pDocument), m_pLayer(pDocument->GetTollMarkLayers().CreateLayer(this))
{
    m_pLayer->order = kAllOrder;
    if (interchanges.GetRecordCount() == 0)
        return;
    for (interchanges.MoveFirst(); !interchanges.IsEOF(); interchanges.MoveNext()) {
        const COleVariant a = interchanges.GetFieldValue("IcLat"), b = interchanges.GetFieldValue("IcLong");
        ULONGLONG decoded = 0;
        if (a.vt == VT_NULL || b.vt == VT_NULL ||
            !DecodeDbLatLong(static_cast<DWORD>(FieldLong(a)), static_cast<DWORD>(FieldLong(b)), decoded))
            continue;
        CTollMarkFigure figure;
        figure.label = FieldText(interchanges.GetFieldValue("IcName"));
        ToDegrees(static_cast<LONG>(decoded & 0xFFFFFFFF), static_cast<LONG>(decoded >> 32), figure);
        figure.kind = kAllKind;
        figure.color = kAllColor;
        figure.textSize = kAllTextSize;
        m_pLayer->figures.push_back(figure);
    }
    interchanges.MoveFirst();
}

CIcMarkList::~CIcMarkList() { m_pDocument->GetTollMarkLayers().RemoveLayer(m_pLayer); }

void CIcMarkList::SetMarkStyle(int style) { m_pLayer->displayMode = style == 1 ? 0 : 1; }

CMenu* CIcMarkList::GetFigureMenu(const CTollMarkFigure& figure) { return PickFigure(figure.label); }

CTollEndpointMarks::CTollEndpointMarks(CTollDocument* pDocument)
    : CTollMarkPopup(pDocument), m_pLayer(pDocument->GetTollMarkLayers().CreateLayer(this))
{
    m_pLayer->order = kEndpointOrder;
}

CTollEndpointMarks::~CTollEndpointMarks() { m_pDocument->GetTollMarkLayers().RemoveLayer(m_pLayer); }

void CTollEndpointMarks::SetMark(int kind, COLORREF color, const CString& name, LONG latitude, LONG longitude,
                                 BOOL shown)
{
    std::erase_if(m_pLayer->figures, [kind](const CTollMarkFigure& figure) { return figure.kind == kind; });
    CTollMarkFigure figure;
    figure.label = name;
    ToDegrees(latitude, longitude, figure);
    figure.kind = kind;
    figure.color = color;
    figure.textSize = kEndpointTextSize;
    m_bShown = shown;
    m_pLayer->figures.push_back(figure);
}

void CTollEndpointMarks::SetDepartureMark(const CString& name, LONG latitude, LONG longitude, BOOL shown)
{
    SetMark(kDepartureKind, kDepartureColor, name, latitude, longitude, shown);
}

void CTollEndpointMarks::SetArrivalMark(const CString& name, LONG latitude, LONG longitude, BOOL shown)
{
    SetMark(kArrivalKind, kArrivalColor, name, latitude, longitude, shown);
}

void CTollEndpointMarks::ClearMarks() { m_pLayer->figures.clear(); }

CMenu* CTollEndpointMarks::GetFigureMenu(const CTollMarkFigure& figure)
{
    return m_bShown ? PickFigure(figure.label) : nullptr;
}
