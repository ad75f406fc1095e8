// The document's automation interface over the fake map control: what each
// member asks of the control, the members that answer nothing without an
// area, the layer found by its name without regard to case (and FALSE for
// none), and positions that do not read changing nothing.

#include "mapprogram.h"

#include "platform/com/dispatchdriver.h"
#include "resources/vstrn98ocx/controldispids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Members are called by number, not by name, so each value here must equal the id the document's
// dispatch map gives that member.
enum : DISPID { dispidNumLayer = 1, dispidMarkLatitude = 4, dispidMarkLongitude = 5, dispidLayerName = 10,
                dispidChangeLayer = 11, dispidMoveTo = 12, dispidDispText = 13, dispidAddTextEx = 15 };

// True when some recorded call begins with the prefix: rfind from position 0 can match only at the
// start. A number ending the prefix is left open, so "I4:30000" would also fit "I4:300000"; a
// space after it, as in the MoveTo cases, closes it.
bool Has(const Calls& calls, const std::string& prefix)
{
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
}

class DocAutomation : public ::testing::Test {
protected:
    // Runs after m_program is built, because members are initialised in the order they are
    // declared. Without a document the driver holds null, so each test asserts Ready() before it
    // calls a member.
    DocAutomation() : m_doc(m_program.m_doc ? m_program.m_doc->GetIDispatch(TRUE) : nullptr) {}

    // The arguments go on untyped, and paramInfo alone says how they are read. Its VTS_ marks must
    // match them in number, order and type, which is why callers pass GetString() and SHORT{1}
    // rather than a CString and a plain 1.
    LONG Boolean(DISPID dispid, const char* paramInfo, auto... arguments)
    {
        // Neither TRUE nor FALSE, so a call that leaves the result unwritten fails either
        // expectation.
        LONG result = -7;
        m_doc.InvokeHelper(dispid, DISPATCH_METHOD, VT_BOOL, &result, paramInfo, arguments...);
        return result;
    }
    CString Text(DISPID dispid) const
    {
        CString text;
        m_doc.GetProperty(dispid, VT_BSTR, &text);
        return text;
    }

    // The order matters: the program is built on the machine and the driver on the program's
    // document. Destruction runs backwards, so the driver goes while the document's program still
    // stands.
    MapMachine m_machine;
    MapProgram m_program;
    COleDispatchDriver m_doc;
};

TEST_F(DocAutomation, ChangeLayerFindsTheLayerByNameWithoutRegardToCase)
{
    ASSERT_TRUE(m_program.Ready());
    struct Case {
        const char* name;
        LONG changed;
        bool put;
    };
    const Case cases[] = {
        {"TOWN", TRUE, true},
        {"town", TRUE, true},
        {"Nowhere", FALSE, false},  // nothing matched: nothing changed, and said so
        {"", FALSE, false},
    };
    for (const Case& c : cases) {
        LONG changed = -7;
        // The text sets what the fake control answers while the action runs. The scale starts at
        // Wide's 3000000, so a put of 30000 can come only from finding Town.
        const Calls calls = m_program.MainCallsOf("AreaCode=KIV900\nLayerScale=3000000\nLayers=Wide|3000000|1;Town|30000|0\n",
                                                  [&] { changed = Boolean(dispidChangeLayer, VTS_BSTR, c.name); });
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(Has(calls, "map 4 put I4:30000"), c.put) << c.name;
    }
}

TEST_F(DocAutomation, WithoutAnAreaTheMapMembersAnswerNothingAndDoNothing)
{
    ASSERT_TRUE(m_program.Ready());
    // With the mark on, an empty MarkLatitude below comes from the missing area and not from a
    // mark that is off.
    m_program.m_doc->m_bAutoMark = TRUE;
    const Calls calls = m_program.MainCallsOf("AreaCode=\nLayers=Wide|3000000|1\n", [&] {
        SHORT layers = -1;
        m_doc.GetProperty(dispidNumLayer, VT_I2, &layers);
        EXPECT_EQ(layers, 0);
        // Starts filled, so that the empty name expected must have been written by the call.
        CString name = "x";
        m_doc.InvokeHelper(dispidLayerName, DISPATCH_METHOD, VT_BSTR, &name, VTS_I2, SHORT{0});
        EXPECT_EQ(name, CString());
        EXPECT_EQ(Text(dispidMarkLatitude), CString());
        // Wide is among the control's layers, so FALSE here is owed to the empty area code, not to
        // an unknown name.
        EXPECT_EQ(Boolean(dispidChangeLayer, VTS_BSTR, "Wide"), FALSE);
        EXPECT_EQ(Boolean(dispidMoveTo, VTS_BSTR VTS_BSTR, "35/40/00000", "139/45/00000"), FALSE);
        EXPECT_EQ(Boolean(dispidDispText, VTS_BSTR VTS_BSTR VTS_BSTR, "35/40/00000", "139/45/00000", "x"), FALSE);
    });
    EXPECT_FALSE(Has(calls, "layers")) << "the layers were asked";
    EXPECT_FALSE(Has(calls, "map 23")) << "the map moved";
    EXPECT_EQ(m_program.m_doc->m_pDispText, nullptr);
}

TEST_F(DocAutomation, PositionsThatDoNotReadMoveNothing)
{
    ASSERT_TRUE(m_program.Ready());
    // MoveTo=1 has the control ready to report success, so a FALSE must come from the document.
    // Each call has one position that does not read, a part missing or no number at all, beside
    // one that does.
    const Calls calls = m_program.MainCallsOf("AreaCode=KIV900\nMoveTo=1\n", [&] {
        EXPECT_EQ(Boolean(dispidMoveTo, VTS_BSTR VTS_BSTR, "35/40", "139/45/00000"), FALSE);
        EXPECT_EQ(Boolean(dispidDispText, VTS_BSTR VTS_BSTR VTS_BSTR, "35/40/00000", "139/45", "x"), FALSE);
        LONG id = -1;
        m_doc.InvokeHelper(dispidAddTextEx, DISPATCH_METHOD, VT_I4, &id,
                           VTS_BSTR VTS_BSTR VTS_BSTR VTS_I2 VTS_BOOL VTS_BSTR VTS_BSTR, "35/30/00000", "x", "t",
                           SHORT{1}, FALSE, "35/30/00000", "139/45/00000");
        EXPECT_EQ(id, 0);
    });
    EXPECT_FALSE(Has(calls, "map 23")) << "the map moved";
    EXPECT_FALSE(Has(calls, "map 44")) << "a text was added";
    EXPECT_EQ(m_program.m_doc->m_pDispText, nullptr);
}

// A longitude past 180 either way is folded once, so a western longitude as
// MarkLongitude writes it (east of 180) moves the map and places a text
// there; a latitude past a pole, or a longitude the fold leaves off the
// globe, moves nothing.
TEST_F(DocAutomation, LongitudesPast180FoldAndOnlyPlacesOffTheGlobeAreRefused)
{
    ASSERT_TRUE(m_program.Ready());
    struct Case {
        const char* latitude;
        const char* longitude;
        const char* move;  // the map's MoveTo call; null for none
    };
    // Positions are degrees/minutes/milliseconds, and a leading minus covers all the parts:
    // -220/15 is -220.25 degrees, folded by 360 to 139.75, or 503100000 ms. 540 folds to exactly
    // 180 and is taken; one millisecond more is refused, as is -541, which folds only to -181. The
    // last two rows hold the lowest 64-bit number, which must be refused and not wrap round into a
    // valid place.
    const Case cases[] = {
        {"35/40/00000", "-220/15/00000", "map 23 call I4:128400000 I4:503100000 "},
        {"35/30/00000", "189/45/00000", "map 23 call I4:127800000 I4:-612899999 "},
        {"-90/00/00000", "180/00/00000", "map 23 call I4:-323999999 I4:648000000 "},
        {"35/40/00000", "540/00/00000", "map 23 call I4:128400000 I4:648000000 "},
        {"35/40/00000", "540/00/00001", nullptr},
        {"35/40/00000", "-541/00/00000", nullptr},
        {"90/00/00001", "139/45/00000", nullptr},
        {"-91/00/00000", "139/45/00000", nullptr},
        {"35/40/00000", "-1/-9223372036854775808/00000", nullptr},
        {"-9223372036854775808/00/-9223372036854775808", "139/45/00000", nullptr},
    };
    for (const Case& c : cases) {
        LONG moved = -7;
        const Calls calls = m_program.MainCallsOf(
            "AreaCode=KIV900\nMoveTo=1\n", [&] { moved = Boolean(dispidMoveTo, VTS_BSTR VTS_BSTR, c.latitude, c.longitude); });
        EXPECT_EQ(moved, c.move ? TRUE : FALSE) << c.latitude << " " << c.longitude;
        // A refused place must cause no MoveTo at all, so any call beginning "map 23" fails the
        // row.
        EXPECT_EQ(Has(calls, c.move ? c.move : "map 23"), c.move != nullptr)
            << c.latitude << " " << c.longitude << ::testing::PrintToString(calls);
    }

    // The mark's own texts lead back to it, and place a text there.
    m_program.m_doc->m_bAutoMark = TRUE;
    m_program.m_doc->m_autoMark = CLatLong(35.5, -170.25);
    LONG id = -1;
    const Calls calls = m_program.MainCallsOf("AreaCode=KIV900\nMoveTo=1\nAddTextEx=77\n", [&] {
        // Read inside the action, while the control answers with an area; without one the mark's
        // texts are empty.
        const CString latitude = Text(dispidMarkLatitude), longitude = Text(dispidMarkLongitude);
        EXPECT_EQ(Boolean(dispidMoveTo, VTS_BSTR VTS_BSTR, latitude.GetString(), longitude.GetString()), TRUE);
        m_doc.InvokeHelper(dispidAddTextEx, DISPATCH_METHOD, VT_I4, &id,
                           VTS_BSTR VTS_BSTR VTS_BSTR VTS_I2 VTS_BOOL VTS_BSTR VTS_BSTR, latitude.GetString(),
                           longitude.GetString(), "t", SHORT{1}, FALSE, latitude.GetString(), longitude.GetString());
    });
    // The same -170.25 degrees crosses in two forms: MoveTo takes it as a negative longitude,
    // while the text below is placed at 189.75 degrees, 683100000 ms.
    EXPECT_TRUE(Has(calls, "map 23 call I4:127800000 I4:-612899999 ")) << ::testing::PrintToString(calls);
    EXPECT_EQ(id, 77);
    EXPECT_TRUE(Has(calls, "map 44 call I4:127800000 I4:683100000 BSTR:t")) << ::testing::PrintToString(calls);
}

TEST_F(DocAutomation, TextsAndTheMarkCrossInMillisecondsWithWesternLongitudesEastOf180)
{
    ASSERT_TRUE(m_program.Ready());
    LONG id = -1;
    const Calls calls = m_program.MainCallsOf("AreaCode=KIV900\nAddTextEx=77\n", [&] {
        m_doc.InvokeHelper(dispidAddTextEx, DISPATCH_METHOD, VT_I4, &id,
                           VTS_BSTR VTS_BSTR VTS_BSTR VTS_I2 VTS_BOOL VTS_BSTR VTS_BSTR, "35/30/00000", "-170/00/00000",
                           "t", SHORT{2}, TRUE, "35/31/00000", "139/45/00000");
    });
    EXPECT_EQ(id, 77);
    // -170 degrees becomes 190, times 3600000 is 684000000. TRUE crosses as -1, the automation
    // form of true.
    EXPECT_TRUE(Has(calls, "map 44 call I4:127800000 I4:684000000 BSTR:t I2:2 BOOL:-1 I4:127860000 I4:503100000"))
        << ::testing::PrintToString(calls);
    // The calls are not looked at; the action is run this way only to give the document an area.
    m_program.MainCallsOf("AreaCode=KIV900\n", [&] {
        m_program.m_doc->m_bAutoMark = TRUE;
        m_program.m_doc->m_autoMark = CLatLong(35.5, -170.25);
        EXPECT_EQ(Text(dispidMarkLatitude), CString("35/30/00000"));
        EXPECT_EQ(Text(dispidMarkLongitude), CString("189/45/00000"));
        // The position is still stored and the area still there, so the flag alone empties the
        // text.
        m_program.m_doc->m_bAutoMark = FALSE;
        EXPECT_EQ(Text(dispidMarkLatitude), CString());
    });
}

} // namespace
