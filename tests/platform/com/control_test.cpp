// Controls in the calling module, driven as a host drives them: stock
// properties, the modified flag and bound properties, ambient properties,
// the window and its stock mouse events, and property exchange.

#include "comfakes.h"

#include "platform/com/dispatchdriver.h"
#include "platform/com/iconnectionpoint.h"
#include "platform/com/olecontrol.h"
#include "platform/com/propertybag.h"
#include "platform/win/keyboard.h"

#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each test gets a fresh gauge and a parent window, hands the gauge counted fake host objects and
// compares what reaches them with a table or a fixed list. Property sets go in through IDispatch
// and come out as the modified flag and bound-property notices; mouse messages go to the control's
// window and come out as events. Loading and saving share one exchange method, with a property bag
// as the store. The fakes live on the stack and are never deleted by their counts, so the control
// must drop them before a test's scope ends.
constexpr IID IID_DGauge{0x5C0A47E2, 0x4F8E, 0x4B5D, {0x9C, 0x6E, 0x3B, 0x1F, 0x57, 0x20, 0x8D, 0x11}};
constexpr IID IID_DGaugeEvents{0x5C0A47E2, 0x4F8E, 0x4B5D, {0x9C, 0x6E, 0x3B, 0x1F, 0x57, 0x20, 0x8D, 0x12}};
constexpr DISPID dispidValue = 1;
// MAKELONG takes the low word first, so this is major 2, minor 0: 2 * 65536 = 131072, the
// "_Version" value the save tests expect.
constexpr DWORD kVersion2 = MAKELONG(0, 2);

// A control with every stock property and event and one property of each
// kind that persists.
class CGauge : public COleControl {
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
public:
    // The starting values here differ from the defaults in DoPropExchange (0 against 7, for
    // instance), so a test can tell a default that was loaded from a field that was left alone.
    LONG m_nValue = 0;
    CString m_strLabel;
    double m_dScale = 0;
    OLE_COLOR m_color = 0;
    SHORT m_nStep = 0;
    BOOL m_bShown = FALSE;
    BOOL m_bConvert = TRUE;  // whether data of another version loads
    DWORD m_dwVersion = 0;   // of the data last exchanged

    using COleControl::AmbientUserMode;
    using COleControl::GetAppearance;
    using COleControl::GetEnabled;

private:
    // Runs for loading and for saving. On a load, the last argument of each PX_ call is the value
    // taken when the name is missing or its data can't be converted.
    void DoPropExchange(CPropExchange* pPX) override
    {
        // False for loaded data of a version other than kVersion2 while m_bConvert is FALSE. The
        // return below then leaves the fields as they were, without even their defaults, although
        // Load itself still answers S_OK.
        const BOOL known = ExchangeVersion(pPX, kVersion2, m_bConvert);
        // Noted before the early return, so that a test can also see the version of data that was
        // turned away.
        m_dwVersion = pPX->GetVersion();
        if (!known)
            return;
        // The base class exchanges the stock properties, among them Appearance and Enabled, so a
        // gauge's bag holds those beside the names below.
        COleControl::DoPropExchange(pPX);
        PX_Long(pPX, "Value", m_nValue, 7);
        PX_String(pPX, "Label", m_strLabel, "none");
        PX_Double(pPX, "Scale", m_dScale, 1.5);
        PX_Color(pPX, "Color", m_color, RGB(1, 2, 3));
        PX_Short(pPX, "Step", m_nStep, 2);
        PX_Bool(pPX, "Shown", m_bShown, TRUE);
    }
    LONG GetValue() const { return m_nValue; }
    // Doesn't compare with the old value, so setting the same number again still marks the control
    // modified and notifies. The value is stored first, so a sink that reads it back during the
    // notice gets the new one.
    void SetValue(LONG value)
    {
        m_nValue = value;
        SetModifiedFlag();
        BoundPropertyChanged(dispidValue);
    }
};

// GetValue and SetValue are private and are reached by a host through this map. The identifier
// given here must stay the one SetValue passes to BoundPropertyChanged, or sinks would be told of
// a different property.
BEGIN_DISPATCH_MAP(CGauge, IID_DGauge)
    DISP_PROPERTY_EX_ID(CGauge, "Value", dispidValue, GetValue, SetValue, VT_I4)
    DISP_STOCKPROP_APPEARANCE()
    DISP_STOCKPROP_BORDERSTYLE()
    DISP_STOCKPROP_ENABLED()
    DISP_STOCKPROP_HWND()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CGauge, IID_DGaugeEvents)
    EVENT_STOCK_MOUSEDOWN()
    EVENT_STOCK_MOUSEUP()
    EVENT_STOCK_MOUSEMOVE()
    EVENT_STOCK_DBLCLICK()
END_EVENT_MAP()

// A control whose event map lists no stock event.
class CQuiet : public COleControl {
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()
};

// The interface identifiers are the gauge's own, so the same kind of sink can be advised on either
// control and only the event maps make the difference.
BEGIN_DISPATCH_MAP(CQuiet, IID_DGauge)
    DISP_STOCKPROP_ENABLED()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CQuiet, IID_DGaugeEvents)
    EVENT_CUSTOM_ID("Changed", 1, VTS_NONE)
END_EVENT_MAP()

// A host's client site that notes what the control tells it and answers
// the ambient UserMode as it is told to (or not at all).
class CFakeSite : public IOleClientSite, public CCountedObject {
public:
    enum class UserMode { True, False, Unknown };
    explicit CFakeSite(UserMode userMode = UserMode::True) : m_userMode(userMode) {}

    // The two bases are separate subobjects, so a caller asking for the client site must get the
    // pointer of that base. IUnknown and IDispatch are left to CCountedObject, and through that
    // IDispatch the control can ask for ambient properties.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IOleClientSite) {
            *object = static_cast<IOleClientSite*>(this);
            AddRef();
            return S_OK;
        }
        return CCountedObject::QueryInterface(iid, object);
    }
    // Both bases declare AddRef and Release. Forwarding them to one counter makes m_nRefs the
    // total of references held through either interface.
    ULONG AddRef() override { return CCountedObject::AddRef(); }
    ULONG Release() override { return CCountedObject::Release(); }
    HRESULT OnInPlaceActivate(HWND window) override
    {
        m_windows.push_back(window);
        return S_OK;
    }
    HRESULT OnInPlaceDeactivate() override
    {
        m_windows.push_back(0);
        return S_OK;
    }
    HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        // Unknown refuses the property like a host that doesn't have it, and the result stays
        // untouched.
        if (dispid != DISPID_AMBIENT_USERMODE || m_userMode == UserMode::Unknown)
            return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_BOOL;
        result->boolVal = m_userMode == UserMode::True ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

    // The windows the control said it made, 0 where it said one went.
    std::vector<HWND> m_windows;

private:
    const UserMode m_userMode;
};

// A host's sink of bound-property changes.
class CNotifySink : public IPropertyNotifySink {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return QuerySingleInterface(this, IID_IPropertyNotifySink, iid, object);
    }
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override { return --m_nRefs; }
    HRESULT OnChanged(DISPID dispid) override
    {
        m_changed.push_back(dispid);
        return S_OK;
    }

    ULONG m_nRefs = 0;
    std::vector<DISPID> m_changed;
};

// Advises a sink on one of the control's connection points while it lives.
class CAdvised {
public:
    // The sink must be declared before this object in a test, so that it is destroyed after the
    // destructor here has unadvised it.
    CAdvised(COleControl& control, REFIID iid, IUnknown* sink)
    {
        void* answer = nullptr;
        EXPECT_EQ(control.QueryInterface(IID_IConnectionPointContainer, &answer), S_OK);
        // The cast from void* is valid only to the very interface that was asked for.
        auto* container = static_cast<IConnectionPointContainer*>(answer);
        EXPECT_EQ(container->FindConnectionPoint(iid, &m_point), S_OK);
        // Gives back the reference QueryInterface added; the connection point holds its own until
        // the destructor.
        container->Release();
        EXPECT_EQ(m_point->Advise(sink, &m_cookie), S_OK);
    }
    ~CAdvised()
    {
        // The cookie from Advise names the connection to end, and the point must still be held for
        // this call, so its release comes last.
        m_point->Unadvise(m_cookie);
        m_point->Release();
    }

private:
    IConnectionPoint* m_point = nullptr;
    DWORD m_cookie = 0;
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0));
    }
    void TearDown() override
    {
        // Drops the reference the gauge was created with. It is the last one only if the test has
        // let go of its own, such as those of a COleDispatchDriver.
        m_gauge->Release();
        m_parent.DestroyWindow();
    }

    IOleObject& Ole() { return *m_gauge; }
    IPersistPropertyBag& Persist() { return *m_gauge; }

    // GoogleTest builds a new fixture for each test, so no property or window state carries over
    // from one test to the next.
    CGauge* m_gauge = new CGauge;
    CWnd m_parent;
};

TEST_F(ControlTest, StockPropertiesRefuseWhatTheyCannotTakeAndTellTheirChanges)
{
    CNotifySink notify;
    const CAdvised advised(*m_gauge, IID_IPropertyNotifySink, &notify);
    const COleDispatchDriver control(m_gauge->GetIDispatch(TRUE));
    // The rows run in order on one control and build on each other: Enabled set to FALSE is a
    // change the first time and none the second.
    const struct {
        DISPID dispid;
        LONG value;
        SCODE expect;
        bool changes;
    } kSets[] = {
        {DISPID_APPEARANCE, 1, S_OK, false},  // already 1 (3D)
        {DISPID_APPEARANCE, 0, S_OK, true},
        {DISPID_APPEARANCE, 2, CTL_E_INVALIDPROPERTYVALUE, false},
        {DISPID_BORDERSTYLE, 1, S_OK, true},
        {DISPID_BORDERSTYLE, -1, CTL_E_INVALIDPROPERTYVALUE, false},
        {DISPID_ENABLED, FALSE, S_OK, true},
        {DISPID_ENABLED, FALSE, S_OK, false},
        {DISPID_HWND, 5, CTL_E_SETNOTSUPPORTED, false},
        {dispidValue, 9, S_OK, true},
    };
    for (const auto& set : kSets) {
        // Cleared before each row, so the flag and the list show the effect of this one set alone.
        m_gauge->SetModifiedFlag(FALSE);
        notify.m_changed.clear();
        // RefusalOf gives code 0, which equals S_OK, when nothing is thrown, so accepted and
        // refused sets are compared alike.
        const SCODE result = RefusalOf([&] { control.SetProperty(set.dispid, VT_I4, set.value); }).m_scError;
        EXPECT_EQ(result, set.expect) << set.dispid << " = " << set.value;
        EXPECT_EQ(m_gauge->IsModified(), set.changes) << set.dispid << " = " << set.value;
        EXPECT_EQ(notify.m_changed, set.changes ? std::vector<DISPID>{set.dispid} : std::vector<DISPID>{})
            << set.dispid << " = " << set.value;
    }
    // Appearance went from 1 to 0, and the refused 2 left it there.
    EXPECT_EQ(m_gauge->GetAppearance(), 0);
}

TEST_F(ControlTest, AmbientUserModeComesFromTheHost)
{
    EXPECT_TRUE(m_gauge->AmbientUserMode());  // no host yet
    const struct {
        CFakeSite::UserMode answer;
        BOOL expect;
    } kHosts[] = {
        {CFakeSite::UserMode::True, TRUE},
        {CFakeSite::UserMode::False, FALSE},
        {CFakeSite::UserMode::Unknown, TRUE},
    };
    for (const auto& host : kHosts) {
        CFakeSite site(host.answer);
        Ole().SetClientSite(&site);
        EXPECT_EQ(m_gauge->AmbientUserMode(), host.expect);
        Ole().SetClientSite(nullptr);
        // Taking the site away must release every reference the control took, since the site is
        // destroyed at the end of this pass.
        EXPECT_EQ(site.m_nRefs, 0u);
    }
}

TEST_F(ControlTest, WindowIsMadeWhenTheHostAsksAndGoesWhenItCloses)
{
    CFakeSite site;
    Ole().SetClientSite(&site);
    const CRect position(5, 6, 85, 46);
    // Verb -1 isn't one the control carries out. The next call has the right verb but a parent
    // handle that names no window.
    EXPECT_EQ(Ole().DoVerb(-1, m_parent.GetSafeHwnd(), 77, &position), E_NOTIMPL);
    EXPECT_EQ(Ole().DoVerb(OLEIVERB_INPLACEACTIVATE, 0x7FFFFFF0, 77, &position), E_INVALIDARG);
    const COleDispatchDriver control(m_gauge->GetIDispatch(TRUE));
    // Set while there is no window yet; the style check below shows that the window is then
    // created disabled.
    control.SetProperty(DISPID_ENABLED, VT_BOOL, FALSE);
    ASSERT_EQ(Ole().DoVerb(OLEIVERB_INPLACEACTIVATE, m_parent.GetSafeHwnd(), 77, &position), S_OK);
    const HWND hWnd = m_gauge->GetSafeHwnd();
    ASSERT_NE(hWnd, 0u);
    // Activating again succeeds without a second window, as the site's list with its single entry
    // shows.
    EXPECT_EQ(Ole().DoVerb(OLEIVERB_INPLACEACTIVATE, m_parent.GetSafeHwnd(), 77, &position), S_OK);
    EXPECT_EQ(site.m_windows, std::vector<HWND>{hWnd});
    EXPECT_EQ(m_parent.GetDlgItem(77), m_gauge);
    // CRect holds edges and QRect a size: 85 - 5 = 80 wide and 46 - 6 = 40 high.
    EXPECT_EQ(m_gauge->GetWidget()->geometry(), QRect(5, 6, 80, 40));
    // WS_VISIBLE is in the mask but not in the expected value, so the window must not carry that
    // style.
    EXPECT_EQ(m_gauge->GetStyle() & (WS_CHILD | WS_VISIBLE | WS_DISABLED), DWORD{WS_CHILD | WS_DISABLED});
    LONG handle = 0;
    control.GetProperty(DISPID_HWND, VT_I4, &handle);
    EXPECT_EQ(static_cast<HWND>(handle), hWnd);

    EXPECT_EQ(Ole().Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(CWnd::FromHandle(hWnd), nullptr);
    EXPECT_EQ(m_parent.GetDlgItem(77), nullptr);
    EXPECT_EQ(site.m_windows, (std::vector<HWND>{hWnd, 0}));
    // Close alone makes the control let go of its site; no SetClientSite(nullptr) is needed first.
    EXPECT_EQ(site.m_nRefs, 0u);
}

TEST_F(ControlTest, WindowGoingWithItsParentLeavesTheControl)
{
    CFakeSite site;
    Ole().SetClientSite(&site);
    const CRect position(0, 0, 10, 10);
    ASSERT_EQ(Ole().DoVerb(OLEIVERB_INPLACEACTIVATE, m_parent.GetSafeHwnd(), 77, &position), S_OK);
    // The parent takes the child window with it, while the gauge object stays alive through its
    // reference.
    m_parent.DestroyWindow();
    EXPECT_EQ(m_gauge->GetSafeHwnd(), 0u);
    EXPECT_EQ(site.m_windows.back(), 0u);
    const COleDispatchDriver control(m_gauge->GetIDispatch(TRUE));
    // Starts at -1 so that the 0 below can only have been written by the property.
    LONG handle = -1;
    control.GetProperty(DISPID_HWND, VT_I4, &handle);
    EXPECT_EQ(handle, 0);
    // Releases the site, which is a local here and would otherwise be gone before the gauge is
    // released in TearDown.
    Ole().Close(OLECLOSE_NOSAVE);
}

TEST_F(ControlTest, MouseMessagesFireTheStockEventsTheEventMapLists)
{
    const CRect position(0, 0, 50, 50);
    ASSERT_EQ(Ole().DoVerb(OLEIVERB_INPLACEACTIVATE, m_parent.GetSafeHwnd(), 1, &position), S_OK);
    CEventSink events(IID_DGaugeEvents);
    {
        const CAdvised advised(*m_gauge, IID_DGaugeEvents, &events);
        m_gauge->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
        EXPECT_EQ(CWnd::GetCapture(), m_gauge);
        // The shift state of an event is taken from the keyboard state, as none of the messages
        // carries MK_SHIFT.
        SetKeyDown(VK_SHIFT, true);
        m_gauge->SendMessage(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(3, 4));
        m_gauge->SendMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(5, 6));
        SetKeyDown(VK_SHIFT, false);
        m_gauge->SendMessage(WM_LBUTTONUP, MK_RBUTTON, MAKELPARAM(5, 6));
        m_gauge->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 6));
        // Checked only once both buttons are up.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        m_gauge->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 6));
        m_gauge->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 6));
    }
    // Down and up events give button, shift, x and y. The move gives the buttons held as a sum, 1
    // for left and 2 for right, hence 3. The double click comes without arguments and without a
    // MOUSEDOWN of its own, but its release still fires MOUSEUP.
    const std::vector<CEventSink::Event> expected = {
        {DISPID_MOUSEDOWN, {"I2:1", "I2:0", "I4:3", "I4:4"}},
        {DISPID_MOUSEDOWN, {"I2:2", "I2:1", "I4:3", "I4:4"}},
        {DISPID_MOUSEMOVE, {"I2:3", "I2:1", "I4:5", "I4:6"}},
        {DISPID_MOUSEUP, {"I2:1", "I2:0", "I4:5", "I4:6"}},
        {DISPID_MOUSEUP, {"I2:2", "I2:0", "I4:5", "I4:6"}},
        {DISPID_DBLCLICK, {}},
        {DISPID_MOUSEUP, {"I2:1", "I2:0", "I4:5", "I4:6"}},
    };
    EXPECT_EQ(events.m_received, expected);
    Ole().Close(OLECLOSE_NOSAVE);

    auto* quiet = new CQuiet;
    ASSERT_EQ(static_cast<IOleObject*>(quiet)->DoVerb(OLEIVERB_INPLACEACTIVATE, m_parent.GetSafeHwnd(), 2, &position),
              S_OK);
    CEventSink none(IID_DGaugeEvents);
    {
        const CAdvised advised(*quiet, IID_DGaugeEvents, &none);
        // The sink is connected just as before, so an empty list means that the control fired
        // nothing, not that nobody listened.
        quiet->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        quiet->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, 0);
        quiet->SendMessage(WM_LBUTTONUP, 0, 0);
        quiet->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    }
    EXPECT_TRUE(none.m_received.empty());
    quiet->Release();  // the last reference: its window goes with it
    EXPECT_EQ(m_parent.GetDlgItem(2), nullptr);
}

// The values of a gauge's persistent properties, as text.
std::vector<std::string> Properties(const CGauge& gauge)
{
    // Six hex digits with red in the lowest byte, so RGB(1, 2, 3) reads "030201".
    char color[16];
    std::snprintf(color, sizeof color, "%06X", static_cast<unsigned>(gauge.m_color));
    // The order matters: the cases of the loading test name a property by its index in this list.
    return {std::to_string(gauge.m_nValue), gauge.m_strLabel.str(), std::to_string(gauge.m_dScale), color,
            std::to_string(gauge.m_nStep),  std::to_string(gauge.m_bShown), std::to_string(gauge.GetAppearance()),
            std::to_string(gauge.GetEnabled())};
}

TEST_F(ControlTest, PropertiesMissingOrUnreadableLoadAsTheirDefaults)
{
    const std::vector<std::string> defaults = {"7", "none", "1.500000", "030201", "2", "1", "1", "1"};
    ASSERT_EQ(Persist().InitNew(), S_OK);
    EXPECT_EQ(Properties(*m_gauge), defaults);

    const struct {
        const char16_t* name;
        COleVariant value;
        size_t changed;  // index in Properties, or past the end
        const char* expect;
    } kCases[] = {
        {u"Other", COleVariant(LONG{3}), 99, nullptr},
        {u"VALUE", COleVariant("12"), 0, "12"},       // names without case, text read as a number
        {u"Value", COleVariant("twelve"), 99, nullptr}, // unreadable: the default
        {u"Label", COleVariant(LONG{3}), 1, "3"},
        {u"Scale", COleVariant(0.25), 2, "0.250000"},
        {u"Color", COleVariant(LONG{0xFF}), 3, "0000FF"},
        {u"Step", COleVariant(LONG{70000}), 99, nullptr}, // too large for a short
        {u"Shown", COleVariant(SHORT{0}, VT_BOOL), 5, "0"},
        {u"Appearance", COleVariant(SHORT{0}), 6, "0"},
        {u"Appearance", COleVariant(SHORT{5}), 99, nullptr}, // a stock value it refuses
        {u"Enabled", COleVariant(LONG{0}), 7, "0"},
    };
    // Each bag holds a single value, so the other properties fall back to their defaults, which
    // also undoes what the case before had changed.
    for (const auto& test : kCases) {
        CPropertyBag bag;
        COleVariant value = test.value;
        bag.Write(test.name, &value);
        // Set so that the S_FALSE below proves that loading clears the flag.
        m_gauge->SetModifiedFlag();
        EXPECT_EQ(Persist().Load(&bag), S_OK);
        EXPECT_EQ(Persist().IsDirty(), S_FALSE);
        std::vector<std::string> expect = defaults;
        if (test.changed < expect.size())
            expect[test.changed] = test.expect;
        EXPECT_EQ(Properties(*m_gauge), expect) << DescribeVariant(test.value);
        // No bag here has a "_Version", and such data counts as the control's own version.
        EXPECT_EQ(m_gauge->m_dwVersion, kVersion2);
    }
}

TEST_F(ControlTest, SavedPropertiesLoadIntoAnotherControl)
{
    m_gauge->m_nValue = -4;
    m_gauge->m_strLabel = "gauge";
    m_gauge->m_dScale = 0.125;
    m_gauge->m_color = RGB(0xAB, 0xCD, 0xEF);
    m_gauge->m_nStep = -3;
    m_gauge->m_bShown = FALSE;
    m_gauge->SetModifiedFlag();
    CPropertyBag bag;
    // FALSE keeps the modified flag, TRUE asks for all properties to be written.
    ASSERT_EQ(Persist().Save(&bag, FALSE, TRUE), S_OK);
    EXPECT_EQ(Persist().IsDirty(), S_OK);  // saved as a copy
    EXPECT_EQ(DescribeVariant(*bag.Find("_Version")), "I4:131072");

    auto* copy = new CGauge;
    EXPECT_EQ(static_cast<IPersistPropertyBag*>(copy)->Load(&bag), S_OK);
    // A new gauge starts with 0 and empty fields, so the match has to come from the bag.
    EXPECT_EQ(Properties(*copy), Properties(*m_gauge));
    copy->Release();
}

TEST_F(ControlTest, DataOfAnotherVersionLoadsOnlyWhenItMayBeConverted)
{
    CPropertyBag bag;
    COleVariant version(static_cast<LONG>(MAKELONG(0, 1)));
    COleVariant value(LONG{40});
    bag.Write(u"_Version", &version);
    bag.Write(u"Value", &value);
    for (const BOOL convert : {FALSE, TRUE}) {
        m_gauge->m_bConvert = convert;
        m_gauge->m_nValue = 0;
        EXPECT_EQ(Persist().Load(&bag), S_OK);
        EXPECT_EQ(m_gauge->m_dwVersion, MAKELONG(0, 1));
        // Without conversion the 0 set above remains; it is neither the stored 40 nor the default
        // 7, so the properties weren't exchanged at all.
        EXPECT_EQ(m_gauge->m_nValue, convert ? 40 : 0);
        // Saved again: in its own version when it converts, else in the one it read.
        CPropertyBag saved;
        EXPECT_EQ(Persist().Save(&saved, TRUE, FALSE), S_OK);
        EXPECT_EQ(DescribeVariant(*saved.Find("_Version")), convert ? "I4:131072" : "I4:65536");
    }
}

} // namespace
