/*
 * Answers the automation calls that other programs make on the document. The dispatch map ties
 * each name and number to a method here, and the methods reach the document through Doc(), which
 * throws once Detach has cleared the pointer. Positions come in as pairs of texts, pass
 * ParsePosition, and go on as a CLatLong to the document or as whole numbers to the map control.
 * An unreadable position or a map without an area is answered by FALSE, 0 or an empty string, not
 * by an exception. Events go the other way, from FireEventMessage to the connected clients.
 */
#include "kivdocautomation.h"

#include "kivapp.h"
#include "kivdoc.h"
#include "kivview.h"
#include "mapdrivers.h"
#include "positiontext.h"

#include "app/overlays/mapshape.h"
#include "foundation/arcmsec.h"
#include "platform/win/framewnd.h"

#include <cmath>

namespace {

// The values count up from 1 in this order, so dispidSetEventWindow is 17. A client may have the
// numbers built in, so a new member belongs at the end: one put in the middle would shift those
// after it.
enum : DISPID {
    dispidNumLayer = 1,
    dispidEnableAddedText,
    dispidEnableMark,
    dispidMarkLatitude,
    dispidMarkLongitude,
    dispidhwndMain,
    dispidhwndMap,
    dispidMap,
    dispidShowWindow,
    dispidLayerName,
    dispidChangeLayer,
    dispidMoveTo,
    dispidDispText,
    dispidDispTextEx,
    dispidAddTextEx,
    dispidDeleteText,
    dispidSetEventWindow,
};
// Events belong to an interface of their own, so this 1 does not clash with dispidNumLayer.
constexpr DISPID eventidEventMessage = 1;

// A position from its two texts, the longitude folded; FALSE unless both
// read as three numbers and the place lies on the globe.
BOOL ParsePosition(LPCTSTR latitude, LPCTSTR longitude, CLatLong* position)
{
    double lat = 0.0, lng = 0.0;
    if (!ParsePositionText(latitude, &lat) || !ParsePositionText(longitude, &lng))
        return FALSE;
    // A place off the globe is no place: the map would go to the nearest
    // edge of what it holds and the caller be told it went there. A
    // longitude past 180 is folded first, as MarkLongitude writes a western
    // one east of 180; only what the fold leaves outside is refused.
    const CLatLong folded(lat, lng);
    // The latitude is tested as it was read, for only the longitude has a fold: 190 east becomes
    // -170 and passes, while a latitude of 91 is refused. The result is written after both tests,
    // so a FALSE leaves the caller's position untouched.
    if (std::fabs(lat) > 90.0 || std::fabs(folded.longitude) > 180.0)
        return FALSE;
    *position = folded;
    return TRUE;
}

} // namespace

// The VT_ and VTS_ types must agree with the declarations in the header, since the framework
// builds the call from them. SetNotSupported makes a property read-only.
BEGIN_DISPATCH_MAP(CKivDocDispatch, DIID_IKivDoc)
    DISP_PROPERTY_EX_ID(CKivDocDispatch, "NumLayer", dispidNumLayer, GetNumLayer, SetNotSupported, VT_I2)
    DISP_PROPERTY_EX_ID(CKivDocDispatch, "EnableAddedText", dispidEnableAddedText, GetEnableAddedText,
                        SetEnableAddedText, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivDocDispatch, "EnableMark", dispidEnableMark, GetEnableMark, SetEnableMark, VT_BOOL)
    DISP_PROPERTY_EX_ID(CKivDocDispatch, "MarkLatitude", dispidMarkLatitude, GetMarkLatitude, SetNotSupported,
                        VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivDocDispatch, "MarkLongitude", dispidMarkLongitude, GetMarkLongitude, SetNotSupported,
                        VT_BSTR)
    DISP_PROPERTY_EX_ID(CKivDocDispatch, "hwndMain", dispidhwndMain, GethwndMain, SetNotSupported, VT_I4)
    DISP_PROPERTY_EX_ID(CKivDocDispatch, "hwndMap", dispidhwndMap, GethwndMap, SetNotSupported, VT_I4)
    DISP_PROPERTY_EX_ID(CKivDocDispatch, "Map", dispidMap, GetMap, SetNotSupported, VT_DISPATCH)
    DISP_FUNCTION_ID(CKivDocDispatch, "ShowWindow", dispidShowWindow, ShowWindow, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CKivDocDispatch, "LayerName", dispidLayerName, LayerName, VT_BSTR, VTS_I2)
    DISP_FUNCTION_ID(CKivDocDispatch, "ChangeLayer", dispidChangeLayer, ChangeLayer, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CKivDocDispatch, "MoveTo", dispidMoveTo, MoveTo, VT_BOOL, VTS_BSTR VTS_BSTR)
    DISP_FUNCTION_ID(CKivDocDispatch, "DispText", dispidDispText, DispText, VT_BOOL, VTS_BSTR VTS_BSTR VTS_BSTR)
    DISP_FUNCTION_ID(CKivDocDispatch, "DispTextEx", dispidDispTextEx, DispTextEx, VT_BOOL,
                     VTS_BSTR VTS_BSTR VTS_BSTR VTS_I2 VTS_BOOL VTS_BSTR VTS_BSTR)
    DISP_FUNCTION_ID(CKivDocDispatch, "AddTextEx", dispidAddTextEx, AddTextEx, VT_I4,
                     VTS_BSTR VTS_BSTR VTS_BSTR VTS_I2 VTS_BOOL VTS_BSTR VTS_BSTR)
    DISP_FUNCTION_ID(CKivDocDispatch, "DeleteText", dispidDeleteText, DeleteText, VT_BOOL, VTS_I4)
    DISP_FUNCTION_ID(CKivDocDispatch, "SetEventWindow", dispidSetEventWindow, SetEventWindow, VT_BOOL,
                     VTS_I4 VTS_I2)
END_DISPATCH_MAP()

// Other programs cannot receive a window message of this one: the event
// window's message also goes out as this event.
BEGIN_EVENT_MAP(CKivDocDispatch, DIID_IKivDocEvents)
    EVENT_CUSTOM_ID("EventMessage", eventidEventMessage, VTS_I4 VTS_I2)
END_EVENT_MAP()

CKivDocDispatch::CKivDocDispatch(CKivDoc* pDoc) : m_pDoc(pDoc) {}

BOOL CKivDocDispatch::GetClassID(CLSID* clsid) const
{
    *clsid = CLSID_VstrnMapDocument;
    return TRUE;
}

void CKivDocDispatch::FireEventMessage(LONG hwnd, SHORT nMsg)
{
    // The arguments are passed by the types of the VTS_ list, which must stay the same as the list
    // in the event map.
    FireEvent(eventidEventMessage, VTS_I4 VTS_I2, hwnd, nMsg);
}

CKivDoc& CKivDocDispatch::Doc() const
{
    // The document may go while a client still holds a reference to this object, so the pointer is
    // tested at each call.
    if (!m_pDoc)
        ThrowError(E_UNEXPECTED);
    return *m_pDoc;
}

// An empty area code means that no area is shown. The test goes through Doc(), so a method that
// begins with it also refuses a call after the document went.
BOOL CKivDocDispatch::HasArea() const { return !Doc().m_map.GetAreaCode().IsEmpty(); }

SHORT CKivDocDispatch::GetNumLayer()
{
    if (!HasArea())
        return 0;
    const CLayerCollect layers(Doc().m_map.GetLayerCollect());
    // Narrowed because the property is declared VT_I2.
    return static_cast<SHORT>(layers.GetCount());
}

LONG CKivDocDispatch::GetEnableAddedText() { return Doc().m_map.GetVisibleText(); }

void CKivDocDispatch::SetEnableAddedText(LONG bEnable) { Doc().m_map.SetVisibleText(bEnable); }

LONG CKivDocDispatch::GetEnableMark() { return Doc().m_bAutoMark; }

void CKivDocDispatch::SetEnableMark(LONG bEnable)
{
    CKivDoc& doc = Doc();
    // Any nonzero value is stored as TRUE, so a client that passes -1 reads back 1.
    doc.m_bAutoMark = bEnable ? TRUE : FALSE;
    if (CKivView* view = doc.GetKivView())
        view->InvalidateAll(FALSE);
}

CString CKivDocDispatch::GetMarkLatitude()
{
    // With the mark off or no area shown the answer is an empty text, which a client can tell from
    // a real position at 0 degrees.
    if (!Doc().m_bAutoMark || !HasArea())
        return CString();
    return FormatPositionText(Doc().m_autoMark.latitude);
}

CString CKivDocDispatch::GetMarkLongitude()
{
    if (!Doc().m_bAutoMark || !HasArea())
        return CString();
    const double longitude = Doc().m_autoMark.longitude;
    // Longitudes west of -30 are written east of 180: -170 becomes 190, while -20 stays as it is.
    // ParsePosition folds such a value back, so the text can be handed to MoveTo unchanged.
    return FormatPositionText(longitude < -30.0 ? longitude + 360.0 : longitude);
}

LONG CKivDocDispatch::GethwndMain()
{
    // Called only for its refusal: the main window does not depend on the document, but the call
    // must still fail once the document has gone.
    Doc();
    const CWnd* main = AfxGetMainWnd();
    return main ? static_cast<LONG>(main->GetSafeHwnd()) : 0;
}

LONG CKivDocDispatch::GethwndMap() { return static_cast<LONG>(Doc().m_map.GetSafeHwnd()); }

IDispatch* CKivDocDispatch::GetMap()
{
    IUnknown* control = Doc().m_map.GetControlUnknown();
    IDispatch* dispatch = nullptr;
    // QueryInterface adds a reference, which passes to the caller with the returned pointer. If
    // the control is missing or lacks the interface, the answer stays null.
    if (control)
        control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    return dispatch;
}

void CKivDocDispatch::ShowWindow() { ShowDocumentWindow(Doc()); }

void ShowDocumentWindow(CKivDoc& doc)
{
    doc.OnNewDocument();
    if (CKivApp* app = GetKivApp())
        app->SetupFromEnvironment();
    CKivView* view = doc.GetKivView();
    // Without a view the document has still been made new and the settings read; only the showing
    // is left out.
    if (!view)
        return;
    view->OnInitialUpdate();
    CFrameWnd* frame = view->GetParentFrame();
    if (frame)
        frame->ActivateFrame(SW_SHOW);
    // The view's frame may itself sit inside another frame, which has to be shown as well for the
    // view to be seen.
    if (CFrameWnd* parent = frame ? frame->GetParentFrame() : nullptr)
        parent->ActivateFrame(SW_SHOW);
}

CString CKivDocDispatch::LayerName(SHORT n)
{
    if (!HasArea())
        return CString();
    const CLayerCollect layers(Doc().m_map.GetLayerCollect());
    // Layers are counted from 0, so with 5 layers 0 to 4 are valid; any other number gets the same
    // empty text as a map without an area.
    if (n < 0 || n >= layers.GetCount())
        return CString();
    return CDispLayer(layers.GetItem(n)).GetTitle();
}

LONG CKivDocDispatch::ChangeLayer(LPCTSTR name)
{
    if (!HasArea() || !name || !*name)
        return FALSE;
    CKivDoc& doc = Doc();
    const CLayerCollect layers(doc.m_map.GetLayerCollect());
    const LONG count = layers.GetCount();
    for (LONG i = 0; i < count; ++i) {
        const CDispLayer layer(layers.GetItem(i));
        // The title only finds the layer; the change itself is made by its scale. Case is ignored,
        // and of two layers whose titles match, the first in the collection is taken.
        if (layer.GetTitle().CompareNoCase(name) == 0) {
            doc.SetLayerScale(static_cast<double>(layer.GetLayerScale()));
            return TRUE;
        }
    }
    // No layer of that name: nothing changed, and the caller is told so.
    return FALSE;
}

LONG CKivDocDispatch::MoveTo(LPCTSTR latitude, LPCTSTR longitude)
{
    CLatLong position;
    if (!HasArea() || !ParsePosition(latitude, longitude, &position))
        return FALSE;
    CKivDoc& doc = Doc();
    // The place is recorded only after the move has succeeded, so a refused move leaves no entry.
    if (!doc.MoveMapTo(position, lmMostNarrow, 0))
        return FALSE;
    doc.RecordShownPlace();
    return TRUE;
}

LONG CKivDocDispatch::DispText(LPCTSTR latitude, LPCTSTR longitude, LPCTSTR text)
{
    // The text's own position is the point itself, with no pullout.
    return DispTextEx(latitude, longitude, text, 1, FALSE, latitude, longitude);
}

LONG CKivDocDispatch::DispTextEx(LPCTSTR latitude, LPCTSTR longitude, LPCTSTR text, SHORT position, LONG pullout,
                                 LPCTSTR textLatitude, LPCTSTR textLongitude)
{
    // Both positions are read before anything changes, so that a text that
    // does not read moves nothing.
    CLatLong point, label;
    if (!HasArea() || !ParsePosition(latitude, longitude, &point) ||
        !ParsePosition(textLatitude, textLongitude, &label))
        return FALSE;
    CKivDoc& doc = Doc();
    // A move that fails is not recorded, but the text is still set.
    if (doc.MoveMapTo(point, lmMostNarrow, 0))
        doc.RecordShownPlace();
    auto shape = std::make_unique<CMapShape>(point, CString(text ? text : ""), 1);
    shape->m_nPlacement = position;
    shape->SetLabelPosition(pullout, label);
    doc.SetDispShape(shape.get());
    return TRUE;
}

LONG CKivDocDispatch::AddTextEx(LPCTSTR latitude, LPCTSTR longitude, LPCTSTR text, SHORT position, LONG pullout,
                                LPCTSTR textLatitude, LPCTSTR textLongitude)
{
    CLatLong point, label;
    // Unlike DispTextEx this neither moves the map nor asks for a shown area; it answers 0 when
    // either position does not read.
    if (!ParsePosition(latitude, longitude, &point) || !ParsePosition(textLatitude, textLongitude, &label))
        return 0;
    LONG pointLatitude = 0, pointLongitude = 0, labelLatitude = 0, labelLongitude = 0;
    // The control takes positions as whole milliseconds of arc, in which one degree is 3,600,000.
    LatLongToMsec(point, &pointLatitude, &pointLongitude);
    LatLongToMsec(label, &labelLatitude, &labelLongitude);
    return Doc().m_map.AddTextEx(pointLatitude, pointLongitude, text ? text : "", position, pullout, labelLatitude,
                                 labelLongitude);
}

LONG CKivDocDispatch::DeleteText(LONG id) { return Doc().m_map.DeleteText(id); }

LONG CKivDocDispatch::SetEventWindow(LONG hwnd, SHORT nMsg)
{
    CKivDoc& doc = Doc();
    doc.m_hwndEvent = static_cast<HWND>(hwnd);
    // Message numbers from 0x8000 up arrive as negative SHORTs. Going through USHORT keeps their
    // value: -32768 becomes 0x8000, where a direct cast to UINT would give 0xFFFF8000.
    doc.m_nEventMsg = static_cast<UINT>(static_cast<USHORT>(nMsg));
    return TRUE;
}
