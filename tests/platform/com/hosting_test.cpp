// The test control hosted by a program's window as the program hosts the
// map control: created by class identifier from a registry of the test's
// own as child window 1012 of a view, its window object owned by the
// document, its events sunk by the view and the document.

#include "comfakes.h"
#include "testcontrol_ids.h"
#include "testmodules.h"

#include "platform/com/cocreate.h"
#include "platform/com/eventsinkmap.h"
#include "platform/com/oleexception.h"
#include "platform/com/olevariant.h"
#include "platform/com/propertybag.h"
#include "platform/core/exceptions.h"
#include "platform/text/cp932.h"
#include "platform/win/document.h"
#include "platform/win/framewnd.h"
#include "platform/win/messagebox.h"
#include "platform/win/view.h"
#include "support/messageboxrecorder.h"
#include "support/tempfolder.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;

// The view's GetDlgItem and the entries in both sink maps use this number, so the control has to
// be created with it for its events to find their handlers.
constexpr UINT kMapID = 1012;

// One log for the view and the document, so the order of calls across the two can be compared. It
// outlives each test, which is why SetUp clears it.
std::vector<std::string>& EventLog()
{
    static std::vector<std::string> log;
    return log;
}

// Puts a space before each value, so the result joins directly to a name: {1, 2, -1} after "Moved"
// gives "Moved 1 2 -1".
std::string Numbers(std::initializer_list<LONG> values)
{
    std::string text;
    for (LONG value : values)
        text += " " + std::to_string(value);
    return text;
}

class CHostDoc : public CDocument {
public:
    // Kept in the document rather than the view, so it still holds the control after the view is
    // gone.
    CWnd m_map;  // the control's window object

protected:
    // A negative latitude makes it throw.
    void OnMoved(LONG latitude, LONG longitude, LONG stepped)
    {
        // Thrown before anything is logged, so a refused move leaves no trace in EventLog.
        if (latitude < 0)
            throw CFileException(CFileException::fileNotFound, -1, "/kiv/moved.dat");
        EventLog().push_back("document Moved" + Numbers({latitude, longitude, stepped}));
    }
    void OnCaptionChanged(LPCTSTR, LPCTSTR now) { EventLog().push_back(std::string("document CaptionChanged ") + now); }
    DECLARE_EVENTSINK_MAP()
};

// CaptionChanged is also in the view's map, Moved is only here. The pair shows both the precedence
// of the view and the passing on of what it doesn't sink.
BEGIN_EVENTSINK_MAP(CHostDoc, CDocument)
    ON_EVENT(CHostDoc, kMapID, eventidMoved, OnMoved, VTS_I4 VTS_I4 VTS_I4)
    ON_EVENT(CHostDoc, kMapID, eventidCaptionChanged, OnCaptionChanged, VTS_BSTR VTS_BSTR)
END_EVENTSINK_MAP()

class CHostView : public CView {
public:
    void OnDraw(CDC*) override {}

protected:
    // The document makes the control in the view, and goes on whether or
    // not that worked.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override
    {
        // The control needs the view's window as its parent, so nothing is made until the base
        // class has succeeded. Returning -1 makes the creation of the view fail.
        if (CView::OnCreate(lpCreateStruct) == -1)
            return -1;
        CRect client;
        GetClientRect(&client);
        // The cast relies on SetUp putting a CHostDoc into the create context. WS_VISIBLE is left
        // out of the style, so the control starts hidden.
        static_cast<CHostDoc*>(GetDocument())->m_map.CreateControl(CLSID_TestCtrlA, nullptr, WS_CHILD, client, this,
                                                                   kMapID);
        return 0;
    }
    void OnCaptionChanged(LPCTSTR old, LPCTSTR now)
    {
        EventLog().push_back(std::string("view CaptionChanged ") + old + " " + now);
    }
    void OnMapMouseDown(SHORT button, SHORT shift, LONG x, LONG y)
    {
        EventLog().push_back("view MouseDown" + Numbers({button, shift, x, y}));
    }
    DECLARE_EVENTSINK_MAP()
};

// MouseDown has an entry but MouseUp has none, so a full click adds a single line to the log.
BEGIN_EVENTSINK_MAP(CHostView, CView)
    ON_EVENT(CHostView, kMapID, eventidCaptionChanged, OnCaptionChanged, VTS_BSTR VTS_BSTR)
    ON_EVENT(CHostView, kMapID, DISPID_MOUSEDOWN, OnMapMouseDown, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

class HostingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EventLog().clear();
        // Registration comes before the view is made, because the view's OnCreate already creates
        // the control by its class identifier.
        ASSERT_EQ(CallEntry(kModuleA, "DllRegisterServer"), S_OK);
        m_doc = std::make_unique<CHostDoc>();
        // The unique_ptr owns the document. Without this, a document that deletes itself when its
        // last view closes would be deleted twice.
        m_doc->m_bAutoDelete = FALSE;
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, 0, 0));
        CCreateContext context;
        context.m_pCurrentDoc = m_doc.get();
        m_view = new CHostView;
        ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_frame,
                                   AFX_IDW_PANE_FIRST, &context));
    }

    // Everything the test made is let go of: then the module unloads.
    void TearDown() override
    {
        // The order matters. The windows go first and the view with them, then the document with
        // the control's window object, then the widgets Qt has only marked for deletion. Only when
        // nothing from the module is left can CoFreeUnusedLibraries unload it.
        m_frame.DestroyWindow();
        m_doc.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(kModuleA)) << "module A still loaded";
        // Has to succeed even when the test has already unregistered the module itself.
        EXPECT_EQ(CallEntry(kModuleA, "DllUnregisterServer"), S_OK);
    }

    CWnd& Map() { return m_doc->m_map; }

    // Declared first, so it is set up before SetUp registers the module and goes away after the
    // document and the frame.
    ScopedRegistryFolder m_registry;
    std::unique_ptr<CHostDoc> m_doc;
    CWnd m_frame;
    CHostView* m_view = nullptr;  // deletes itself with its window
};

TEST_F(HostingTest, ControlIsAHiddenChildOfTheViewWithTheHostsIdentifier)
{
    ASSERT_NE(Map().GetSafeHwnd(), 0u);
    // The view's child and the document's m_map are compared by handle. The checks below change
    // the window through Map() and read it back through child, which shows that both stand for the
    // same window.
    CWnd* child = m_view->GetDlgItem(kMapID);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetSafeHwnd(), Map().GetSafeHwnd());
    EXPECT_EQ(child->GetWidget()->parentWidget(), m_view->GetWidget());
    EXPECT_EQ(child->GetParent(), m_view);
    EXPECT_FALSE(Map().GetStyle() & WS_VISIBLE);
    LONG hWnd = 0;
    Map().GetProperty(DISPID_HWND, VT_I4, &hWnd);
    EXPECT_EQ(static_cast<HWND>(hWnd), Map().GetSafeHwnd());
    // The host's ambient properties say a program runs it.
    BOOL userMode = FALSE;
    // The control passes on what its host told it, so this reads the host's answer through the
    // control.
    Map().GetProperty(dispidUserMode, VT_BOOL, &userMode);
    EXPECT_TRUE(userMode);

    // The window object places, shows and paints the control's window.
    Map().ShowWindow(SW_SHOW);
    Map().MoveWindow(10, 20, 150, 100);
    EXPECT_TRUE(child->GetStyle() & WS_VISIBLE);
    CRect client;
    Map().GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 150, 100));
    EXPECT_EQ(child->GetWidget()->geometry(), QRect(10, 20, 150, 100));
    ASSERT_NE(Map().GetBackingImage(), nullptr);
    EXPECT_EQ(Map().GetBackingImage(), child->GetBackingImage());
    // Clears what showing and moving the window left to be painted. Otherwise the update rectangle
    // could be larger than the one invalidated next.
    child->ValidateRect(nullptr);
    const CRect dirty(1, 2, 11, 12);
    Map().InvalidateRect(&dirty, FALSE);
    CRect invalid;
    EXPECT_TRUE(child->GetUpdateRect(&invalid));
    EXPECT_EQ(invalid, dirty);
    // Setting the control's property also has to change the state of its window.
    Map().SetProperty(DISPID_ENABLED, VT_BOOL, FALSE);
    EXPECT_FALSE(Map().IsWindowEnabled());
}

TEST_F(HostingTest, WindowObjectCallsTheControlByDispatchIdentifier)
{
    // The text is in code page 932 on the host's side and travels as a BSTR, so this checks the
    // conversion in both directions.
    Map().SetProperty(dispidCaption, VT_BSTR, Cp932Literal("地図").c_str());
    CString caption;
    Map().GetProperty(dispidCaption, VT_BSTR, &caption);
    EXPECT_EQ(caption, CString(Cp932Literal("地図")));

    Map().SetProperty(dispidLevel, VT_I4, 3);
    LONG x = 0;
    LONG y = 0;
    BOOL found = FALSE;
    // VTS_PI4 arguments are passed by address and filled in by the control, apart from the return
    // value in found. Both start at 0, so 3 and -3 must come from the call.
    Map().InvokeHelper(dispidGetPoint, DISPATCH_METHOD, VT_BOOL, &found, VTS_PI4 VTS_PI4, &x, &y);
    EXPECT_TRUE(found);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -3);

    const COleVariant values = LongArray({10, 20, 30});
    LONG sum = 0;
    double average = 0;
    // The third argument is the number of elements and is passed by value, the average comes back
    // through the pointer and the sum as the return value: 10 + 20 + 30 = 60, and 60 / 3 = 20.
    Map().InvokeHelper(dispidSum, DISPATCH_METHOD, VT_I4, &sum, VTS_VARIANT VTS_I2 VTS_PR8, values, SHORT{3},
                       &average);
    EXPECT_EQ(sum, 60);
    EXPECT_EQ(average, 20.0);

    // The control's refusal reaches the caller as an exception with the control's own code and
    // text. The level read afterwards is still 3, so a refused value changes nothing.
    const COleDispatchException refusal = RefusalOf([&] { Map().SetProperty(dispidLevel, VT_I4, -5); });
    EXPECT_EQ(refusal.m_scError, MakeHresult(0x800A0141));
    EXPECT_EQ(refusal.m_strDescription, CString(Cp932Literal("この値 [ -5 ] は使用できません。")));
    LONG level = 0;
    Map().GetProperty(dispidLevel, VT_I4, &level);
    EXPECT_EQ(level, 3);
}

TEST_F(HostingTest, EventsGoToTheViewThenItsDocumentAndTheFirstHandlerWins)
{
    // Both sink CaptionChanged: the view takes it.
    Map().SetProperty(dispidCaption, VT_BSTR, "Map");
    // Only the document sinks Moved, which arrives with the three
    // arguments it was fired with though the type information lists two.
    Map().InvokeHelper(dispidMove, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, 1, 2);
    // The stock mouse events of the control's window; nobody sinks MouseUp.
    Map().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7));
    // No map has an entry for this event, so it must pass without adding to the log.
    Map().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 7));
    const std::vector<std::string> expected = {
        "view CaptionChanged  Map",
        "document Moved 1 2 -1",
        "view MouseDown 1 0 5 7",
    };
    EXPECT_EQ(EventLog(), expected);
}

TEST_F(HostingTest, AnEventHandlerThatThrowsIsReportedAndTheControlGoesOn)
{
    // Has to exist before the event is fired, so that the report is recorded instead of being
    // shown.
    const wintest::MessageBoxRecorder reports;
    // Latitude -1 makes the document's handler throw. The exception must not come out of
    // InvokeHelper, or the test would end here.
    Map().InvokeHelper(dispidMove, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, -1, 2);
    // A second move shows that the control still fires and the document still listens after the
    // failure.
    Map().InvokeHelper(dispidMove, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, 3, 4);
    EXPECT_EQ(reports.Texts(), std::vector<std::string>{"/kiv/moved.dat: ファイルが見つかりません"});
    EXPECT_EQ(EventLog(), std::vector<std::string>{"document Moved 3 4 -1"});
}

TEST_F(HostingTest, TwoPropertiesPersistThroughAPropertyBag)
{
    Map().SetProperty(dispidCaption, VT_BSTR, "Saved");
    Map().SetProperty(dispidLevel, VT_I4, 4);
    void* answer = nullptr;
    // Success hands over a reference that this test has to release. One left behind would keep the
    // control alive, and TearDown would find the module still loaded.
    ASSERT_EQ(Map().GetControlUnknown()->QueryInterface(IID_IPersistPropertyBag, &answer), S_OK);
    auto* saving = static_cast<IPersistPropertyBag*>(answer);
    EXPECT_EQ(saving->IsDirty(), S_OK);
    CPropertyBag bag;
    // TRUE clears the dirty flag once the properties are saved, so IsDirty goes from S_OK to
    // S_FALSE. FALSE leaves the control free to omit properties that still have their default
    // values.
    EXPECT_EQ(saving->Save(&bag, TRUE, FALSE), S_OK);
    EXPECT_EQ(saving->IsDirty(), S_FALSE);
    saving->Release();
    // A row with a text is compared as a string. The others use number, where VARIANT_TRUE is -1.
    const struct {
        const char* name;
        VARTYPE vt;
        LONG number;
        const char* text;
    } kSaved[] = {
        {"_Version", VT_I4, 0x10000, nullptr},
        {"Enabled", VT_BOOL, VARIANT_TRUE, nullptr},
        {"Caption", VT_BSTR, 0, "Saved"},
        {"level", VT_I4, 4, nullptr},  // names without regard to case
    };
    for (const auto& saved : kSaved) {
        // Checked with ASSERT because the value is read through the pointer right after.
        const VARIANT* value = bag.Find(saved.name);
        ASSERT_NE(value, nullptr) << saved.name;
        EXPECT_EQ(value->vt, saved.vt) << saved.name;
        if (saved.text)
            EXPECT_EQ(platform::com::CStringFromBstr(value->bstrVal), CString(saved.text));
        else
            EXPECT_EQ(saved.vt == VT_BOOL ? value->boolVal : value->lVal, saved.number) << saved.name;
    }

    // A second control loads them.
    CWnd other;
    // The number 1013 keeps it apart from the first control in the same view and matches no entry
    // in the sink maps, so its events are not logged.
    ASSERT_TRUE(other.CreateControl(CLSID_TestCtrlA, nullptr, WS_CHILD, CRect(0, 0, 10, 10), m_view, 1013));
    ASSERT_EQ(other.GetControlUnknown()->QueryInterface(IID_IPersistPropertyBag, &answer), S_OK);
    auto* loading = static_cast<IPersistPropertyBag*>(answer);
    EXPECT_EQ(loading->Load(&bag), S_OK);
    CString caption;
    other.GetProperty(dispidCaption, VT_BSTR, &caption);
    LONG level = 0;
    other.GetProperty(dispidLevel, VT_I4, &level);
    EXPECT_EQ(caption, CString("Saved"));
    EXPECT_EQ(level, 4);
    // Loading sets both properties but doesn't count as a change that needs saving.
    EXPECT_EQ(loading->IsDirty(), S_FALSE);

    // A stored value the control refuses stops the load with its error.
    COleVariant refused(LONG{-1});
    // Replaces the 4 saved before, as names are compared without regard to case. The load then
    // fails on -1, and the control keeps the level 4 from the first load.
    bag.Write(u"Level", &refused);
    EXPECT_EQ(loading->Load(&bag), MakeHresult(0x800A0141));
    other.GetProperty(dispidLevel, VT_I4, &level);
    EXPECT_EQ(level, 4);
    loading->Release();
}

TEST_F(HostingTest, ClosingTheControlTakesItsWindowFromTheView)
{
    // Saved beforehand, because the window object gives 0 once its window is destroyed and the
    // lookup by handle below needs the old value.
    const HWND hWnd = Map().GetSafeHwnd();
    EXPECT_TRUE(Map().DestroyWindow());
    EXPECT_EQ(m_view->GetDlgItem(kMapID), nullptr);
    EXPECT_EQ(CWnd::FromHandle(hWnd), nullptr);
    EXPECT_EQ(Map().GetSafeHwnd(), 0u);
    EXPECT_EQ(Map().GetControlUnknown(), nullptr);
    // The control was the last object from the module, so it can be unloaded here, while the view
    // and the document still exist.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(kModuleA));
}

TEST_F(HostingTest, ControlOutlivesAViewThatGoesFirst)
{
    Map().SetProperty(dispidCaption, VT_BSTR, "Kept");
    // Destroys the view and the control's window with it. The view deletes itself, so m_view must
    // not be used after this line.
    m_frame.DestroyWindow();
    EXPECT_EQ(Map().GetSafeHwnd(), 0u);
    EXPECT_EQ(Map().GetBackingImage(), nullptr);
    // Starts as a rectangle that isn't empty, so the comparison proves that the call wrote to it.
    CRect client(1, 1, 1, 1);
    Map().GetClientRect(&client);
    EXPECT_EQ(client, CRect());
    // The control itself answers until its window object lets go of it.
    CString caption;
    Map().GetProperty(dispidCaption, VT_BSTR, &caption);
    EXPECT_EQ(caption, CString("Kept"));
    CoFreeUnusedLibraries();
    // The document's m_map still holds the control, which keeps the module in use. TearDown
    // releases it by deleting the document.
    EXPECT_TRUE(IsLoaded(kModuleA));
}

TEST_F(HostingTest, AfterUnregisteringCreationFailsCleanly)
{
    // Empties the window object and frees the child number, so the same object can be used for the
    // failed creation below.
    Map().DestroyWindow();
    ASSERT_EQ(CallEntry(kModuleA, "DllUnregisterServer"), S_OK);
    CLSID clsid{};
    // The name can't be resolved any more, since unregistering has removed it from the registry.
    EXPECT_EQ(CLSIDFromProgID(u"KIVTEST.TestCtrl.1", &clsid), CO_E_CLASSSTRING);

    EXPECT_FALSE(Map().CreateControl(CLSID_TestCtrlA, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), m_view,
                                     kMapID));
    EXPECT_EQ(Map().GetSafeHwnd(), 0u);
    EXPECT_EQ(m_view->GetDlgItem(kMapID), nullptr);
    // A host that goes on without its control gets nothing from it.
    Map().SetProperty(dispidCaption, VT_BSTR, "lost");
    // The results below start with values other than the expected ones, so each check proves that
    // the call reset its result even though no control answered.
    CString caption = "old";
    Map().GetProperty(dispidCaption, VT_BSTR, &caption);
    EXPECT_EQ(caption, CString());
    BOOL found = TRUE;
    LONG x = 0;
    LONG y = 0;
    Map().InvokeHelper(dispidGetPoint, DISPATCH_METHOD, VT_BOOL, &found, VTS_PI4 VTS_PI4, &x, &y);
    EXPECT_FALSE(found);
    // Only a pointer that isn't null, to show that it gets cleared. It is never followed.
    IDispatch* item = reinterpret_cast<IDispatch*>(&found);
    Map().GetProperty(dispidItem, VT_DISPATCH, &item);
    EXPECT_EQ(item, nullptr);
}

} // namespace
