// Event-sink maps: which entry takes a control's event, and what its
// handler gets.

#include "platform/com/eventsinkmap.h"
#include "platform/com/olevariant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Base of the sink under test, with a map of its own so that the lookup from a derived class's map
// into its base's can be checked. Handlers append to m_calls, so a case sees which handler ran and
// what it was given.
class CBaseSink : public CCmdTarget {
public:
    std::vector<std::string> m_calls;

protected:
    void OnBase() { m_calls.push_back("base"); }
    DECLARE_EVENTSINK_MAP()
};

// Event 3 is listed here and again in CSink's map, event 1 only here. A CSink therefore has to
// prefer its own entry for 3 and fall back to this map for 1.
BEGIN_EVENTSINK_MAP(CBaseSink, CCmdTarget)
    ON_EVENT(CBaseSink, 1012, 1, OnBase, VTS_NONE)
    ON_EVENT(CBaseSink, 1012, 3, OnBase, VTS_NONE)
END_EVENTSINK_MAP()

class CSink : public CBaseSink {
protected:
    // The third parameter is declared VTS_I4, so a VT_BOOL argument is converted on the way. True
    // is stored as VARIANT_TRUE and arrives as -1, hence "moved 1 2 -1".
    void OnMoved(LONG latitude, LONG longitude, LONG stepped)
    {
        m_calls.push_back("moved " + std::to_string(latitude) + " " + std::to_string(longitude) + " " +
                          std::to_string(stepped));
    }
    void OnText(LPCTSTR text, double value) { m_calls.push_back(std::string("text ") + text + " " + std::to_string(value)); }
    void OnOther() { m_calls.push_back("other"); }
    DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CSink, CBaseSink)
    ON_EVENT(CSink, 1012, 2, OnMoved, VTS_I4 VTS_I4 VTS_I4)
    ON_EVENT(CSink, 1012, 3, OnText, VTS_BSTR VTS_R8)
    ON_EVENT(CSink, 1013, 2, OnOther, VTS_NONE)
END_EVENTSINK_MAP()

struct EventCase {
    const char* name;
    UINT control;
    DISPID dispid;
    std::vector<COleVariant> args;  // first to last
    BOOL taken;
    HRESULT result;
    // Index into the reversed argument array, not into args. With three arguments an unreadable
    // first one is reported as 2 and an unreadable last one would be 0.
    UINT argumentError;
    std::vector<std::string> calls;
};

TEST(EventSinkMapTest, TheFirstMatchingEntryTakesTheEventWithItsArguments)
{
    const EventCase kCases[] = {
        {"own entry", 1012, 2, {COleVariant(LONG{1}), COleVariant(LONG{2}), COleVariant(SHORT{1}, VT_BOOL)}, TRUE,
         S_OK, 0, {"moved 1 2 -1"}},
        {"converted", 1012, 3, {COleVariant("12"), COleVariant(LONG{3})}, TRUE, S_OK, 0, {"text 12 3.000000"}},
        {"the derived class's entry first", 1012, 3, {COleVariant("a"), COleVariant(0.5)}, TRUE, S_OK, 0,
         {"text a 0.500000"}},
        {"base class", 1012, 1, {}, TRUE, S_OK, 0, {"base"}},
        {"another control", 1013, 2, {}, TRUE, S_OK, 0, {"other"}},
        {"nobody's", 1014, 2, {}, FALSE, S_OK, 0, {}},
        {"unknown event", 1012, 9, {}, FALSE, S_OK, 0, {}},
        {"too few", 1012, 2, {COleVariant(LONG{1}), COleVariant(LONG{2})}, TRUE, DISP_E_BADPARAMCOUNT, 0, {}},
        {"unreadable", 1012, 3, {COleVariant("a"), COleVariant("b")}, TRUE, DISP_E_TYPEMISMATCH, 0, {}},
        {"unreadable first", 1012, 2, {COleVariant("x"), COleVariant(LONG{2}), COleVariant(LONG{3})}, TRUE,
         DISP_E_TYPEMISMATCH, 2, {}},
    };
    for (const EventCase& test : kCases) {
        // DISPPARAMS holds its arguments last to first, so the list is turned round here. The
        // copies are plain VARIANTs that share their strings with test.args, which keeps ownership
        // and has to outlive the call.
        std::vector<VARIANT> args(test.args.rbegin(), test.args.rend());
        DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
        UINT argumentError = 0;
        AFX_EVENT event{test.dispid, &params, &argumentError, S_OK};
        // A new sink for each case, so m_calls holds nothing from the case before.
        CSink sink;
        // TRUE means that an entry matched, not that its handler ran. With too few or unreadable
        // arguments the event still counts as taken, the error goes to m_hResult and m_calls stays
        // empty.
        EXPECT_EQ(sink.OnCmdMsg(test.control, CN_EVENT, &event, nullptr), test.taken) << test.name;
        EXPECT_EQ(event.m_hResult, test.result) << test.name;
        EXPECT_EQ(argumentError, test.argumentError) << test.name;
        EXPECT_EQ(sink.m_calls, test.calls) << test.name;
    }
}

TEST(EventSinkMapTest, AskingForAHandlerCallsNothing)
{
    CSink sink;
    // The event carries no arguments at all, which is enough here because passing an
    // AFX_CMDHANDLERINFO only asks who would handle it. The entry for event 1 is the base class's,
    // yet pTarget is the CSink object.
    AFX_EVENT event{1, nullptr, nullptr, S_OK};
    AFX_CMDHANDLERINFO info;
    EXPECT_TRUE(sink.OnCmdMsg(1012, CN_EVENT, &event, &info));
    EXPECT_EQ(info.pTarget, &sink);
    EXPECT_TRUE(sink.m_calls.empty());
    // Commands of the same number are no events.
    EXPECT_FALSE(sink.OnCmdMsg(1012, CN_COMMAND, nullptr, nullptr));
}

} // namespace
