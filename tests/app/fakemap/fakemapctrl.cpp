// The fake map control module (what it answers: fakemap.h): the members of the 98-edition
// map control that the program calls, answering from a script and recording
// every call with its arguments as they arrived, before any conversion. It
// paints its window white.

#include "fakemapids.h"

#include "foundation/geodesic.h"
#include "platform/com/automationobject.h"
#include "platform/com/bstr.h"
#include "platform/com/objectfactory.h"
#include "platform/com/olecontrol.h"
#include "platform/com/oleexception.h"
#include "platform/com/registration.h"
#include "platform/com/selfregistration.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/text/cp932.h"
#include "resources/vstrn98ocx/controlguids.h"
#include "support/dispatcharguments.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The resource string that registration takes as the control's type name.
constexpr UINT IDS_FAKEMAP = 1;
// The OLE status bits written to the registry with the control's class.
constexpr DWORD kMiscStatus = 0x20191;
// Shared by the dispatch maps of all the objects handed out; their members are told apart by the
// object's class, not by this identifier.
constexpr IID IID_DFakeItem{0x5E1D2C30, 0x7A41, 0x4F0B, {0x9C, 0x33, 0x1B, 0x62, 0x84, 0xD0, 0x5A, 0x11}};

// The script and the calls, shared by the control and every object it hands out.
struct CFakeState {
    // Raw answer text by member name. Property puts write to the same map, so a put replaces what
    // was scripted and a later script line replaces the put.
    std::map<std::string, std::string> answers;
    // Grows by one line, ended by a newline, with each recorded call until FakeReset.
    std::string calls;

    std::string Answer(const std::string& member) const
    {
        // A lookup that adds nothing to the map; a missing member reads as empty text, from which
        // the readers below get 0 or an empty list.
        const auto found = answers.find(member);
        return found == answers.end() ? std::string() : found->second;
    }
    // The n-th blank-separated word of the member's answer, 0 when missing.
    double Number(const std::string& member, int n = 0) const
    {
        std::istringstream in(Answer(member));
        std::string word;
        // Reads n + 1 words, so that the last one read is word n: for "1 120 80", n = 0 gives 1
        // and n = 2 gives 80. Running out of words on the way gives 0.
        for (int i = 0; i <= n; ++i)
            if (!(in >> word))
                return 0;
        // Text that does not start with a number also gives 0.
        return std::strtod(word.c_str(), nullptr);
    }
    // Goes through double, which holds any 32-bit value exactly; a fraction is cut towards zero,
    // so "2.9" gives 2.
    LONG Long(const std::string& member, int n = 0) const { return static_cast<LONG>(Number(member, n)); }
    // The fields of item n of a list answer ("a|b;c|d").
    std::vector<std::string> Item(const std::string& list, LONG n) const
    {
        std::istringstream items(Answer(list));
        std::string item;
        // Walks the list from its start, counting items from 0: in "a|b;c|d" item 1 has the fields
        // "c" and "d".
        for (LONG i = 0; std::getline(items, item, ';'); ++i)
            if (i == n) {
                std::vector<std::string> fields;
                std::istringstream parts(item);
                // An empty field between two bars is kept, but one after a last bar is not, so
                // "a|" has a single field. Readers of the fields must allow for a short list.
                for (std::string field; std::getline(parts, field, '|');)
                    fields.push_back(field);
                return fields;
            }
        return {};
    }
    LONG Count(const std::string& list) const
    {
        const std::string all = Answer(list);
        // Needed because the count below starts at one item: an empty answer has no ';' either,
        // yet holds no item.
        if (all.empty())
            return 0;
        LONG count = 1;
        // Each separator adds an item, so a trailing ';' counts as one more, for which Item
        // returns no fields.
        for (char ch : all)
            count += ch == ';';
        return count;
    }
    // Adds to the answers already there and overwrites members named again; it does not clear the
    // rest. Lines without '=' are passed over.
    void Script(const std::string& lines)
    {
        std::istringstream in(lines);
        // Splits at the first '=', so the answer itself may contain more of them. Nothing is
        // trimmed: a blank beside the '=' becomes part of the name or the answer.
        for (std::string line; std::getline(in, line);)
            if (const size_t equals = line.find('='); equals != std::string::npos)
                answers[line.substr(0, equals)] = line.substr(equals + 1);
    }
};
using StatePtr = std::shared_ptr<CFakeState>;

// The linear map of a "Projection" script line: window (0, 0) shows the
// origin, each pixel is msPerPixel milliseconds of arc, x east and y south;
// the plane is metres east and north of the origin on the sphere of radius
// 6,370,300 m, east-west distances shrunk by the cosine of the origin's
// latitude.
class CFakeProjection {
public:
    // Takes a snapshot of the script line, so a projection is built anew for each call that needs
    // one and a changed script takes effect at the next call.
    explicit CFakeProjection(const CFakeState& state)
        : m_originLatitude(state.Number("Projection", 0)),
          m_originLongitude(state.Number("Projection", 1)),
          m_msPerPixel(state.Number("Projection", 2)),
          m_metresPerMsNorth(kEarthRadius * kRadiansPerMs),
          m_metresPerMsEast(m_metresPerMsNorth * std::cos(m_originLatitude * kRadiansPerMs))
    {
    }
    // An unscripted projection reads as 0 per pixel and is inactive. Callers test this before
    // converting, since the pixel conversions divide by that number.
    bool Active() const { return m_msPerPixel > 0; }

    // Latitude is subtracted from the origin, the other way round from longitude, because y grows
    // southwards. With 100 ms per pixel, a point 300 ms south of the origin lies at y = 3.
    void LatLongToLog(LONG latitude, LONG longitude, LONG* x, LONG* y) const
    {
        *x = Round((longitude - m_originLongitude) / m_msPerPixel);
        *y = Round((m_originLatitude - latitude) / m_msPerPixel);
    }
    // The way back from a pixel to the position, rounded to whole milliseconds.
    void LogToLatLong(LONG x, LONG y, LONG* latitude, LONG* longitude) const
    {
        *latitude = Round(m_originLatitude - y * m_msPerPixel);
        *longitude = Round(m_originLongitude + x * m_msPerPixel);
    }
    // Metres stay unrounded, and y grows northwards here, opposite to the window's y.
    void LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) const
    {
        *x = (longitude - m_originLongitude) * m_metresPerMsEast;
        *y = (latitude - m_originLatitude) * m_metresPerMsNorth;
    }
    // One millisecond north is about 0.031 m, so metres that are taken to a position and back can
    // differ by about half of that.
    void MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) const
    {
        *latitude = Round(m_originLatitude + y / m_metresPerMsNorth);
        *longitude = Round(m_originLongitude + x / m_metresPerMsEast);
    }
    // The distance in metres and the azimuth at the first point in degrees.
    static double Geodesic(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2, double* azimuth)
    {
        // GeodesicDistance fills three outputs; the azimuth at the second point is dropped.
        double distance = 0, azimuth1 = 0, azimuth2 = 0;
        GeodesicDistance(latitude1 * kRadiansPerMs, longitude1 * kRadiansPerMs, latitude2 * kRadiansPerMs,
                         longitude2 * kRadiansPerMs, &distance, &azimuth1, &azimuth2, 0);
        *azimuth = azimuth1 * 180.0 / M_PI;
        return distance;
    }

private:
    static constexpr double kEarthRadius = 6370300.0;
    // A half circle is 180 * 3,600,000 = 648,000,000 milliseconds of arc.
    static constexpr double kRadiansPerMs = M_PI / (180.0 * 3600000.0);
    static LONG Round(double value) { return static_cast<LONG>(std::lround(value)); }

    const double m_originLatitude;
    const double m_originLongitude;
    const double m_msPerPixel;
    // Must stay declared after the origin's latitude and before the eastward factor: members are
    // initialised in the order of declaration, and the eastward factor is computed from both.
    const double m_metresPerMsNorth;
    const double m_metresPerMsEast;
};

// Appends a line for one call. Both Invoke overrides come through here, so calls on the map and on
// the objects it hands out stand in one list in the order they arrived.
void Record(CFakeState& state, const std::string& object, DISPID dispid, WORD flags, const DISPPARAMS* params)
{
    // Keeps the test's own script, calls and reset members out of the list. This needs their
    // identifiers to lie from dispidFakeScript upwards and those of the map's real members below
    // it.
    if (dispid >= dispidFakeScript)
        return;
    std::string line = object + " " + std::to_string(dispid);
    // The order of the tests matters, because a caller may set the method and the property-get
    // flag together; such a call is recorded as "call".
    line += flags & DISPATCH_PROPERTYPUT ? " put" : flags & DISPATCH_METHOD ? " call" : " get";
    line += dispatchtest::DescribeArguments(params);
    state.calls += line + "\n";
}

// An object the control hands out, recording its calls under its name.
class CFakeObject : public CAutomationObject {
public:
    // Holds a share of the state, so an object that a caller still keeps goes on answering after
    // the control is gone.
    CFakeObject(StatePtr state, std::string name) : m_state(std::move(state)), m_name(std::move(name)) {}

    HRESULT Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exceptionInfo, UINT* argumentError) override
    {
        // Recorded before the base class looks up the member and converts the arguments, so a call
        // that then fails is in the list too.
        Record(*m_state, m_name, dispid, flags, params);
        return CAutomationObject::Invoke(dispid, iid, lcid, flags, params, result, exceptionInfo, argumentError);
    }

protected:
    const StatePtr m_state;
    const std::string m_name;
};

// Items of the collections; fields come from the collection's list.
class CFakeItem : public CFakeObject {
public:
    // The fields are copied in when the item is made: a later script changes what new items hold,
    // not this one.
    CFakeItem(StatePtr state, std::string name, std::vector<std::string> fields)
        : CFakeObject(std::move(state), std::move(name)), m_fields(std::move(fields))
    {
    }

protected:
    // A field missing from the script reads as empty text, and so as 0 through Number.
    CString Field(size_t n) const { return CString(n < m_fields.size() ? m_fields[n] : std::string()); }
    LONG Number(size_t n) const { return std::atol(Field(n)); }

private:
    const std::vector<std::string> m_fields;
};

// Serves both the plain and the user areas; the name given at creation tells them apart in the
// recorded calls.
class CFakeArea : public CFakeItem {
    DECLARE_DISPATCH_MAP()
public:
    using CFakeItem::CFakeItem;

private:
    CString GetTitle() const { return Field(0); }
    CString GetAreaCode() const { return Field(1); }
    // The answer is the same for all areas and layers; which one was asked shows in the recorded
    // calls.
    LONG IntersectLayer(LONG, LONG, LONG, LONG, LONG) { return m_state->Long("IntersectLayer"); }
};

// Identifiers 3 and 4 have no entry, so a call to them fails, though it is recorded. A put to a
// property with SetNotSupported raises an error as well.
BEGIN_DISPATCH_MAP(CFakeArea, IID_DFakeItem)
    DISP_PROPERTY_EX_ID(CFakeArea, "Title", 1, GetTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CFakeArea, "AreaCode", 2, GetAreaCode, SetNotSupported, VT_BSTR)
    DISP_FUNCTION_ID(CFakeArea, "IntersectLayer", 5, IntersectLayer, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
END_DISPATCH_MAP()

class CFakeLayer : public CFakeItem {
    DECLARE_DISPATCH_MAP()
public:
    using CFakeItem::CFakeItem;

private:
    CString GetTitle() const { return Field(0); }
    LONG GetLayerScale() const { return Number(1); }
    // Turns any nonzero number into 1.
    LONG GetEnabled() const { return Number(2) != 0; }
    LONG Include(LONG, LONG) { return m_state->Long("Include"); }
};

BEGIN_DISPATCH_MAP(CFakeLayer, IID_DFakeItem)
    DISP_PROPERTY_EX_ID(CFakeLayer, "Title", 1, GetTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CFakeLayer, "LayerScale", 2, GetLayerScale, SetNotSupported, VT_I4)
    DISP_PROPERTY_EX_ID(CFakeLayer, "Enabled", 3, GetEnabled, SetNotSupported, VT_BOOL)
    DISP_FUNCTION_ID(CFakeLayer, "Include", 4, Include, VT_BOOL, VTS_I4 VTS_I4)
END_DISPATCH_MAP()

class CFakePalette : public CFakeItem {
    DECLARE_DISPATCH_MAP()
public:
    using CFakeItem::CFakeItem;

private:
    CString GetTitle() const { return Field(0); }
    SHORT GetPaletteID() const { return static_cast<SHORT>(Number(1)); }
};

BEGIN_DISPATCH_MAP(CFakePalette, IID_DFakeItem)
    DISP_PROPERTY_EX_ID(CFakePalette, "Title", 1, GetTitle, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CFakePalette, "PaletteID", 2, GetPaletteID, SetNotSupported, VT_I2)
END_DISPATCH_MAP()

class CFakeContextMenu : public CFakeObject {
    DECLARE_DISPATCH_MAP()
public:
    using CFakeObject::CFakeObject;

private:
    // Kept in the shared state and not in the object, because each get of the map's ContextMenu
    // makes a new one; a put through one is seen through the next.
    LONG GetEnabled() const { return m_state->Long("ContextMenu.Enabled"); }
    void SetEnabled(LONG enabled) { m_state->answers["ContextMenu.Enabled"] = std::to_string(enabled); }
};

BEGIN_DISPATCH_MAP(CFakeContextMenu, IID_DFakeItem)
    DISP_PROPERTY_EX_ID(CFakeContextMenu, "Enabled", 1, GetEnabled, SetEnabled, VT_BOOL)
END_DISPATCH_MAP()

// A collection of the items its list answer names; each item is recorded
// under the item name with its index ("area1").
template <class Item>
IDispatch* MakeItem(const StatePtr& state, const std::string& list, const std::string& name, LONG index)
{
    // Indexes run from 0 to Count - 1; anything outside gives a null object and no error.
    if (index < 0 || index >= state->Count(list))
        return nullptr;
    // A new object starts with one reference, and FALSE adds none, so that reference passes to the
    // caller, whose Release ends the object. The index becomes part of the recorded name, as in
    // "layer2".
    return (new Item(state, name + std::to_string(index), state->Item(list, index)))->GetIDispatch(FALSE);
}

// One class for areas, layers and palettes: they differ in the list they read, the name of their
// items and the function that makes one, all given at construction.
class CFakeCollection : public CFakeObject {
    DECLARE_DISPATCH_MAP()
public:
    using MakeItemFn = IDispatch* (*)(const StatePtr&, const std::string&, const std::string&, LONG);

    CFakeCollection(StatePtr state, std::string name, std::string list, std::string itemName, MakeItemFn make)
        : CFakeObject(std::move(state), std::move(name)),
          m_list(std::move(list)),
          m_itemName(std::move(itemName)),
          m_make(make)
    {
    }

protected:
    LONG GetCount() const { return m_state->Count(m_list); }
    // Makes a new object at each call, so two calls with the same index give two objects with the
    // same name.
    IDispatch* GetItem(LONG index) { return m_make(m_state, m_list, m_itemName, index); }

private:
    const std::string m_list;
    const std::string m_itemName;
    const MakeItemFn m_make;
};

BEGIN_DISPATCH_MAP(CFakeCollection, IID_DFakeItem)
    DISP_PROPERTY_EX_ID(CFakeCollection, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CFakeCollection, "Item", 2, GetItem, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

// The user areas answer Item at 4 and can be added to and taken from.
class CFakeUserAreas : public CFakeCollection {
    DECLARE_DISPATCH_MAP()
public:
    explicit CFakeUserAreas(const StatePtr& state)
        : CFakeCollection(state, "userareas", "UserAreas", "userarea", &MakeItem<CFakeArea>)
    {
    }

private:
    // Adds nothing to the "UserAreas" list: Count and Item stay as they were until the test
    // scripts the list again.
    LONG Append(LPCTSTR areaCode, LPCTSTR)
    {
        // The exception reaches the caller as a failed automation call, not as a result of 0; the
        // call has been recorded by then.
        if (m_state->Answer("AppendRefuses") == areaCode)
            AfxThrowOleDispatchException(1, "refused");
        return m_state->Long("Append");
    }
    LONG Delete(LPCTSTR) { return m_state->Long("Delete"); }
};

// Count and Item are listed again because Item moves to 4 here, while 2, which is Item in the
// other collections, means Append.
BEGIN_DISPATCH_MAP(CFakeUserAreas, IID_DFakeItem)
    DISP_PROPERTY_EX_ID(CFakeUserAreas, "Count", 1, GetCount, SetNotSupported, VT_I4)
    DISP_FUNCTION_ID(CFakeUserAreas, "Append", 2, Append, VT_BOOL, VTS_BSTR VTS_BSTR)
    DISP_FUNCTION_ID(CFakeUserAreas, "Delete", 3, Delete, VT_BOOL, VTS_BSTR)
    DISP_FUNCTION_ID(CFakeUserAreas, "Item", 4, GetItem, VT_DISPATCH, VTS_I4)
END_DISPATCH_MAP()

class CFakeMapCtrl : public COleControl {
    // Also declares the nested CFakeMapCtrlFactory, whose UpdateRegistry is defined below.
    DECLARE_OLECREATE_EX(CFakeMapCtrl)
    DECLARE_DISPATCH_MAP()

public:
    HRESULT Invoke(DISPID dispid, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exceptionInfo, UINT* argumentError) override
    {
        Record(*m_state, "map", dispid, flags, params);
        return COleControl::Invoke(dispid, iid, lcid, flags, params, result, exceptionInfo, argumentError);
    }

protected:
    // A map paints all of its window: white here, so that what was drawn
    // over it outside a paint goes at the next one.
    void OnDraw(CDC* pDC, const CRect&, const CRect& rcInvalid) override
    {
        // Fills just the invalid part; what lies outside it keeps its pixels.
        CBrush white(RGB(255, 255, 255));
        pDC->FillRect(&rcInvalid, &white);
    }

private:
    // Set once and then shared by pointer with each object handed out. FakeReset empties it in
    // place, so objects made earlier see the reset too.
    const StatePtr m_state = std::make_shared<CFakeState>();

    // A property's answer, and its put stored as the answer.
    CString Text(const char* member) const { return CString(m_state->Answer(member)); }
    void Store(const char* member, const std::string& value) { m_state->answers[member] = value; }
    LONG Long(const char* member) const { return m_state->Long(member); }
    // Writes the answer's out values (after the result) to the outputs.
    template <class... Out>
    LONG Answer(const char* member, Out*... outputs)
    {
        // Word 0 is the result, so the outputs start at word 1. The comma fold runs from left to
        // right: "1 120 80" sets the first output to 120, the second to 80 and returns 1. Missing
        // words set an output to 0.
        int n = 1;
        ((*outputs = static_cast<Out>(m_state->Number(member, n++))), ...);
        return m_state->Long(member);
    }

    CString GetAreaCode() const { return Text("AreaCode"); }
    void SetAreaCode(LPCTSTR code) { Store("AreaCode", code); }
    // A new collection at each get, given over with its one reference like the items in MakeItem.
    // It keeps no list of its own but reads the script when asked.
    IDispatch* GetAreaCollect()
    {
        return (new CFakeCollection(m_state, "areas", "Areas", "area", &MakeItem<CFakeArea>))->GetIDispatch(FALSE);
    }
    IDispatch* GetLayerCollect()
    {
        return (new CFakeCollection(m_state, "layers", "Layers", "layer", &MakeItem<CFakeLayer>))->GetIDispatch(FALSE);
    }
    IDispatch* GetPaletteCollect()
    {
        return (new CFakeCollection(m_state, "palettes", "Palettes", "palette", &MakeItem<CFakePalette>))
            ->GetIDispatch(FALSE);
    }
    // Has its own class for Append and Delete and the different identifier of Item.
    IDispatch* GetUserAreaCollect() { return (new CFakeUserAreas(m_state))->GetIDispatch(FALSE); }
    IDispatch* GetContextMenu() { return (new CFakeContextMenu(m_state, "menu"))->GetIDispatch(FALSE); }
    LONG GetLayerScale() const { return Long("LayerScale"); }
    void SetLayerScale(LONG scale) { Store("LayerScale", std::to_string(scale)); }
    LONG GetScrollBar() const { return Long("ScrollBar"); }
    void SetScrollBar(LONG on) { Store("ScrollBar", std::to_string(on)); }
    LONG GetMouseScroll() const { return Long("MouseScroll"); }
    void SetMouseScroll(LONG on) { Store("MouseScroll", std::to_string(on)); }
    LONG GetIsScrolling() const { return Long("IsScrolling"); }
    LONG GetVisibleText() const { return Long("VisibleText"); }
    void SetVisibleText(LONG on) { Store("VisibleText", std::to_string(on)); }
    SHORT GetPaletteID() const { return static_cast<SHORT>(Long("PaletteID")); }
    void SetPaletteID(SHORT id) { Store("PaletteID", std::to_string(id)); }
    double GetBitmapMagnify() const { return m_state->Number("BitmapMagnify"); }
    // std::to_string writes six decimals: 1.5 is stored as "1.500000", and anything finer is lost
    // when the value is read back.
    void SetBitmapMagnify(double magnify) { Store("BitmapMagnify", std::to_string(magnify)); }
    LONG GetDetailedArea() const { return Long("DetailedArea"); }
    void SetDetailedArea(LONG on) { Store("DetailedArea", std::to_string(on)); }

    // Moves nothing: the position that other members report stays as scripted.
    LONG MoveTo(LONG, LONG, LONG, LONG) { return Long("MoveTo"); }
    LONG DeleteText(LONG) { return Long("DeleteText"); }
    // Follows the script even when a projection is set, as do GetMousePoint and GetMouseMeter, so
    // a test must script mouse positions that fit its projection.
    LONG GetMouseLatLong(LONG* latitude, LONG* longitude) { return Answer("GetMouseLatLong", latitude, longitude); }
    LONG GetMousePoint(LONG* x, LONG* y) { return Answer("GetMousePoint", x, y); }
    // With a projection scripted, the conversions, distances and angles
    // follow it; otherwise they answer from the script like every member.
    LONG GetLogPoint(LONG latitude, LONG longitude, LONG* x, LONG* y)
    {
        // An active projection takes precedence over a scripted "GetLogPoint" and succeeds for any
        // position, also one outside the window.
        if (const CFakeProjection projection(*m_state); projection.Active()) {
            projection.LatLongToLog(latitude, longitude, x, y);
            return TRUE;
        }
        return Answer("GetLogPoint", x, y);
    }
    LONG GetLatLongPoint(LONG x, LONG y, LONG* latitude, LONG* longitude)
    {
        if (const CFakeProjection projection(*m_state); projection.Active()) {
            projection.LogToLatLong(x, y, latitude, longitude);
            return TRUE;
        }
        return Answer("GetLatLongPoint", latitude, longitude);
    }
    LONG LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y)
    {
        if (const CFakeProjection projection(*m_state); projection.Active()) {
            projection.LatLongToMeter(latitude, longitude, x, y);
            return TRUE;
        }
        return Answer("LatLongToMeter", x, y);
    }
    LONG MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude)
    {
        if (const CFakeProjection projection(*m_state); projection.Active()) {
            projection.MeterToLatLong(x, y, latitude, longitude);
            return TRUE;
        }
        return Answer("MeterToLatLong", latitude, longitude);
    }
    double GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2)
    {
        if (CFakeProjection(*m_state).Active())
        {
            double azimuth = 0;
            // Both results come from one computation; the azimuth is needed for the call and then
            // dropped.
            return CFakeProjection::Geodesic(latitude1, longitude1, latitude2, longitude2, &azimuth);
        }
        return m_state->Number("GetDistance");
    }
    double GetAngle(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2)
    {
        if (CFakeProjection(*m_state).Active())
        {
            double azimuth = 0;
            CFakeProjection::Geodesic(latitude1, longitude1, latitude2, longitude2, &azimuth);
            return azimuth;
        }
        return m_state->Number("GetAngle");
    }
    LONG GetMapImage(LONG, LONG, LONG, LONG, LONG, LONG, LONG) { return Long("GetMapImage"); }
    LONG AddTextEx(LONG, LONG, LPCTSTR, SHORT, BOOL, LONG, LONG) { return Long("AddTextEx"); }
    LONG MeterToLog(double xMeter, double yMeter, LONG* x, LONG* y)
    {
        if (const CFakeProjection projection(*m_state); projection.Active()) {
            LONG latitude = 0, longitude = 0;
            // Goes by way of the position, so the metres are first rounded to whole milliseconds
            // and then to whole pixels.
            projection.MeterToLatLong(xMeter, yMeter, &latitude, &longitude);
            projection.LatLongToLog(latitude, longitude, x, y);
            return TRUE;
        }
        return Answer("MeterToLog", x, y);
    }
    LONG LogToMeter(LONG x, LONG y, double* xMeter, double* yMeter)
    {
        if (const CFakeProjection projection(*m_state); projection.Active()) {
            LONG latitude = 0, longitude = 0;
            // The same detour the other way. With 100 ms per pixel and a whole-millisecond origin,
            // y = 1 is 100 ms south, which comes out as about -3.09 m.
            projection.LogToLatLong(x, y, &latitude, &longitude);
            projection.LatLongToMeter(latitude, longitude, xMeter, yMeter);
            return TRUE;
        }
        return Answer("LogToMeter", xMeter, yMeter);
    }
    LONG GetMouseMeter(double* x, double* y) { return Answer("GetMouseMeter", x, y); }
    LONG IncludeMeterPoint(double, double) { return Long("IncludeMeterPoint"); }
    LONG GetLayerBlockScale() { return Long("GetLayerBlockScale"); }
    LONG GetMapImageWithLatLong(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG)
    {
        return Long("GetMapImageWithLatLong");
    }

    // Reads as empty: the script goes in through the put and is not handed back.
    CString GetFakeScript() const { return CString(); }
    void SetFakeScript(LPCTSTR lines) { m_state->Script(lines); }
    CString GetFakeCalls() const { return CString(m_state->calls); }
    void FakeReset()
    {
        // Drops the projection and all stored property values along with the scripted answers, so
        // the conversions answer 0 until the next script.
        m_state->answers.clear();
        m_state->calls.clear();
    }
};

// The types listed for a member must match its handler's parameters in number and order, because
// the arguments are converted and passed by this list and not by the C++ signature.
BEGIN_DISPATCH_MAP(CFakeMapCtrl, DIID__DVstrnMap)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "AreaCode", 1, GetAreaCode, SetAreaCode, VT_BSTR)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "AreaCollect", 2, GetAreaCollect, SetNotSupported, VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "LayerCollect", 3, GetLayerCollect, SetNotSupported, VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "LayerScale", 4, GetLayerScale, SetLayerScale, VT_I4)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "ScrollBar", 5, GetScrollBar, SetScrollBar, VT_BOOL)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "MouseScroll", 6, GetMouseScroll, SetMouseScroll, VT_BOOL)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "ContextMenu", 7, GetContextMenu, SetNotSupported, VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "IsScrolling", 8, GetIsScrolling, SetNotSupported, VT_BOOL)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "VisibleText", 9, GetVisibleText, SetVisibleText, VT_BOOL)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "PaletteCollect", 17, GetPaletteCollect, SetNotSupported, VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "PaletteID", 18, GetPaletteID, SetPaletteID, VT_I2)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "BitmapMagnify", 19, GetBitmapMagnify, SetBitmapMagnify, VT_R8)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "UserAreaCollect", 20, GetUserAreaCollect, SetNotSupported, VT_DISPATCH)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "DetailedArea", 22, GetDetailedArea, SetDetailedArea, VT_BOOL)
    DISP_FUNCTION_ID(CFakeMapCtrl, "MoveTo", 23, MoveTo, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "DeleteText", 25, DeleteText, VT_BOOL, VTS_I4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "GetMouseLatLong", 26, GetMouseLatLong, VT_BOOL, VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "GetMousePoint", 29, GetMousePoint, VT_BOOL, VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "GetLogPoint", 30, GetLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "GetLatLongPoint", 31, GetLatLongPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "LatLongToMeter", 39, LatLongToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CFakeMapCtrl, "MeterToLatLong", 40, MeterToLatLong, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "GetDistance", 41, GetDistance, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "GetAngle", 42, GetAngle, VT_R8, VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "GetMapImage", 43, GetMapImage, VT_I4,
                     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "AddTextEx", 44, AddTextEx, VT_I4,
                     VTS_I4 VTS_I4 VTS_BSTR VTS_I2 VTS_BOOL VTS_I4 VTS_I4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "MeterToLog", 45, MeterToLog, VT_BOOL, VTS_R8 VTS_R8 VTS_PI4 VTS_PI4)
    DISP_FUNCTION_ID(CFakeMapCtrl, "LogToMeter", 46, LogToMeter, VT_BOOL, VTS_I4 VTS_I4 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CFakeMapCtrl, "GetMouseMeter", 47, GetMouseMeter, VT_BOOL, VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CFakeMapCtrl, "IncludeMeterPoint", 48, IncludeMeterPoint, VT_BOOL, VTS_R8 VTS_R8)
    DISP_FUNCTION_ID(CFakeMapCtrl, "GetLayerBlockScale", 49, GetLayerBlockScale, VT_I4, VTS_NONE)
    DISP_FUNCTION_ID(CFakeMapCtrl, "GetMapImageWithLatLong", 50, GetMapImageWithLatLong, VT_I4,
                     VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "FakeScript", dispidFakeScript, GetFakeScript, SetFakeScript, VT_BSTR)
    DISP_PROPERTY_EX_ID(CFakeMapCtrl, "FakeCalls", dispidFakeCalls, GetFakeCalls, SetNotSupported, VT_BSTR)
    DISP_FUNCTION_ID(CFakeMapCtrl, "FakeReset", dispidFakeReset, FakeReset, VT_EMPTY, VTS_NONE)
    DISP_STOCKPROP_HWND()
END_DISPATCH_MAP()

} // namespace

// COM finds a control through these identifiers in the registry, so registering this module
// replaces whichever control was entered under them.
IMPLEMENT_OLECREATE_EX(CFakeMapCtrl, "VSTRNMAP.VstrnMap.1", CLSID_VstrnMap)

BOOL CFakeMapCtrl::CFakeMapCtrlFactory::UpdateRegistry(BOOL bRegister)
{
    // Called for registering as well as unregistering; the two ways must name the same class and
    // ProgID, or entries would stay behind.
    if (bRegister)
        return AfxOleRegisterControlClass(m_clsid, m_strProgID, IDS_FAKEMAP, 1, afxRegApartmentThreading, kMiscStatus,
                                          LIBID_Vistrano98ControlLib, 1, 0);
    return AfxOleUnregisterClass(m_clsid, m_strProgID);
}

// The library identifier and version 1.0 are repeated in DllUnregisterServer, which has to name
// the same library to remove it.
STDAPI DllRegisterServer() { return AfxRegisterServer(LIBID_Vistrano98ControlLib, "Fake Vistrano98 Control", 1, 0); }

STDAPI DllUnregisterServer() { return AfxUnregisterServer(LIBID_Vistrano98ControlLib, 1, 0); }
