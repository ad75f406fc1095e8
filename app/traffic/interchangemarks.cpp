/*
 * Draws interchanges as text marks on map layers and offers a menu to take one as departure or
 * arrival. A common base makes the layer and the menu and removes the layer when destroyed; one
 * derived class marks the whole interchange table, the other at most one departure and one
 * arrival. A click on a mark stores its name in the document before the menu is returned, so the
 * command that follows can find it. Without an overlay container the layer pointer stays null, and
 * the methods that use it test for that.
 */
#include "interchangemarks.h"

#include "tolldocument.h"

#include "app/overlays/overlaystyles.h"
#include "foundation/arcmsec.h"
#include "foundation/dblatlong.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/text/cp932.h"

using platform::text::Cp932Literal;

namespace {

constexpr int kAllOrder = 21, kEndpointOrder = 20;
constexpr COLORREF kAllColor = 0x007F00;        // dark green
// COLORREF is laid out as 0x00BBGGRR, so the high byte here is blue and the low byte below is red.
constexpr COLORREF kDepartureColor = 0xFF0000;  // blue
constexpr COLORREF kArrivalColor = 0x0000FF;    // red

// Degrees with the longitude in -180..180.
CLatLong ToDegrees(LONG latitude, LONG longitude)
{
    // Corrects by one full turn: 190 degrees become -170, and -190 become 170.
    double east = MsecToDegrees(longitude);
    if (east > 180.0)
        east -= 360.0;
    else if (east < -180.0)
        east += 360.0;
    return CLatLong(MsecToDegrees(latitude), east);
}

// Gives an empty string for an object that is not a text, which lets the caller fall back on
// another name.
CString LabelOf(IOverlayObject* object)
{
    const IOverlayText* text = OverlayQuery<IOverlayText>(object);
    return text ? text->GetLabel() : CString();
}

} // namespace

CTollMarkPopup::CTollMarkPopup(CTollDocument* pDocument, int order)
    : m_pDocument(pDocument), m_pLayer(nullptr)
{
    m_menu.CreatePopupMenu();
    m_menu.AppendMenu(MF_STRING, ID_TOLL_DEPARTURE_IC, Cp932Literal("出発(&S)").c_str());
    m_menu.AppendMenu(MF_STRING, ID_TOLL_ARRIVAL_IC, Cp932Literal("到着(&E)").c_str());
    if (IOverlayContainer* container = pDocument->GetOverlayContainer()) {
        m_pLayer = container->CreateLayer(this, true);
        container->SetOrder(m_pLayer, order);
    }
}

// A container that went before the marks took their layer with it.
CTollMarkPopup::~CTollMarkPopup()
{
    if (IOverlayContainer* container = m_pDocument->GetOverlayContainer(); container && m_pLayer)
        container->RemoveLayer(m_pLayer);
}

bool CTollMarkPopup::CanSelect(IOverlayObject*) { return true; }

// The menu commands carry only an ID, so the name must be in the document before the menu opens.
// The menu remains a member of this object.
CMenu* CTollMarkPopup::PickFigure(const CString& name)
{
    m_pDocument->SetPickedIcName(name);
    return &m_menu;
}

CIcMarkList::CIcMarkList(CTollDocument* pDocument, CDaoRecordset& interchanges)
    : CTollMarkPopup(pDocument, kAllOrder)
{
    if (!m_pLayer || interchanges.GetRecordCount() == 0)
        return;
    IOverlayFactory* factory = m_pLayer->GetFactory();
    m_pLayer->BeginUpdate();
    for (interchanges.MoveFirst(); !interchanges.IsEOF(); interchanges.MoveNext()) {
        const COleVariant a = interchanges.GetFieldValue("IcLat"), b = interchanges.GetFieldValue("IcLong");
        ULONGLONG decoded = 0;
        if (a.vt == VT_NULL || b.vt == VT_NULL ||
            !DecodeDbLatLong(static_cast<DWORD>(FieldLong(a)), static_cast<DWORD>(FieldLong(b)), decoded))
            continue;
        // The low 32 bits hold the latitude and the high 32 bits the longitude. The casts to LONG
        // bring back the sign: a half of 0xFFFFFFFF is -1.
        const CLatLong position =
            ToDegrees(static_cast<LONG>(decoded & 0xFFFFFFFF), static_cast<LONG>(decoded >> 32));
        IOverlayText* mark =
            factory->CreateText(position, 0, FieldText(interchanges.GetFieldValue("IcName")), nullptr, nullptr);
        mark->SetData(kAllIcMark);
        m_pLayer->Add(mark);
    }
    // The recordset is the caller's own, so it is not left at EOF.
    interchanges.MoveFirst();
    m_pLayer->EndUpdate();
    // The marks above were created with a null style of their own; their look is set once here, on
    // the layer's text style.
    CTextStyle* style = m_pLayer->GetStyleSet()->GetTextStyle();
    style->BeginBatch();
    style->SetIconSize(CSize(16, 16));
    style->SetTextColor(kAllColor);
    style->SetFont(9, true, false, false);
    style->SetFrame(2, true, kAllColor, true, kAllColor);
    style->NotifyListener();
}

// Style 1 draws everything, any other value the icons alone.
void CIcMarkList::SetMarkStyle(int style)
{
    if (m_pLayer)
        m_pLayer->SetDrawMode(style == 1 ? kDrawAll : kDrawIconsOnly);
}

CMenu* CIcMarkList::GetContextMenu(IOverlayObject* object)
{
    const CString label = LabelOf(object);
    return PickFigure(label.IsEmpty() ? object->GetTipText() : label);
}

CTollEndpointMarks::CTollEndpointMarks(CTollDocument* pDocument) : CTollMarkPopup(pDocument, kEndpointOrder)
{
    if (!m_pLayer)
        return;
    // SetMark clones this style, so the icon size and font set here reach both end marks.
    CTextStyle* style = m_pLayer->GetStyleSet()->GetTextStyle();
    style->BeginBatch();
    style->SetIconSize(CSize(20, 20));
    style->SetFont(12, true, false, false);
    style->NotifyListener();
}

// Takes the pointer by reference so that the member itself becomes null and cannot be removed from
// the layer twice.
void CTollEndpointMarks::RemoveMark(IOverlayObject*& mark)
{
    if (mark && m_pLayer)
        m_pLayer->Remove(mark);
    mark = nullptr;
}

// Each side's mark has a style of its own: the layer's in the side's
// colour, in a grey box with a border and a shadow of that colour.
void CTollEndpointMarks::SetMark(IOverlayObject*& mark, DWORD kind, COLORREF color, const CString& name,
                                 LONG latitude, LONG longitude, BOOL shown)
{
    // The old mark goes first, so a side has at most one.
    RemoveMark(mark);
    // One flag serves both sides, and the latest call decides it.
    m_bShown = shown;
    if (!m_pLayer)
        return;
    // Cloned, because colouring the layer's own style would carry over into the other side's mark.
    CTextStyle* style = m_pLayer->GetStyleSet()->GetTextStyle()->Clone();
    style->SetTextColor(color);
    style->SetFrame(1, true, color, true, color);
    IOverlayText* text =
        m_pLayer->GetFactory()->CreateText(ToDegrees(latitude, longitude), 0, name, nullptr, style);
    text->SetData(kind);
    m_pLayer->Add(text);
    mark = text;
}

void CTollEndpointMarks::SetDepartureMark(const CString& name, LONG latitude, LONG longitude, BOOL shown)
{
    SetMark(m_pDeparture, kDepartureMark, kDepartureColor, name, latitude, longitude, shown);
}

void CTollEndpointMarks::SetArrivalMark(const CString& name, LONG latitude, LONG longitude, BOOL shown)
{
    SetMark(m_pArrival, kArrivalMark, kArrivalColor, name, latitude, longitude, shown);
}

void CTollEndpointMarks::ClearMarks()
{
    RemoveMark(m_pDeparture);
    RemoveMark(m_pArrival);
}

CMenu* CTollEndpointMarks::GetContextMenu(IOverlayObject* object)
{
    // While the full set of marks is hidden, the end marks stay visible but offer no menu.
    return m_bShown ? PickFigure(LabelOf(object)) : nullptr;
}
