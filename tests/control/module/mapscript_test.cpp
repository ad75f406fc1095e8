// The map control's script controller as a host drives it, by dispatch
// identifier through the control's MPSControler property, over the sample
// atlas: scripts written by hand are opened, stepped, run, rewound and
// closed with the properties read after each step and the events the host
// receives; what each object command draws is found in the control's
// picture; double clicks and dragged rectangles become the script server's
// queries, and the links that reach the desktop are recorded by its URL
// handlers.

#include "controlcore/module/moduleprobe_ids.h"
#include "samplemaptest.h"

#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "support/iconbytes.h"
#include "support/imagecheck.h"
#include "support/messageboxrecorder.h"
#include "support/testhttpserver.h"

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QPolygon>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// Takes the URLs the desktop is handed.
class ShellOpenRecorder : public QObject {
    Q_OBJECT
public:
    QStringList m_urls;
public slots:
    void open(const QUrl& url) { m_urls << url.toString(); }
};

namespace {

using dispatchtest::Call;
using platform::text::Cp932ToUtf8;
using namespace vstrnct2;

constexpr QRgb kMagenta = 0xFF00FF;

enum MPSDispid : DISPID {
    mpsFilePath = 1,
    mpsMessage,
    mpsTheme,
    mpsBOF,
    mpsEOF,
    mpsCurrentNum,
    mpsCurrentLine,
    mpsNumOfLines,
    mpsCrossArea,
    mpsEnablePick,
    mpsEnableInput,
    mpsRun = 101,
    mpsRewind,
    mpsStep,
    mpsClose,
    mpsOpen,
    mpsExecutePick,
    mpsExecuteInput,
};

class MapScriptTest : public SampleMapTest {
protected:
    MapScriptTest()
    {
        m_script.AttachDispatch(Call<IDispatch*>(m_control, dispidMPSControler, VT_DISPATCH));
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(scheme, &m_shell, "open");
    }
    ~MapScriptTest() override
    {
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(scheme);
        m_script.ReleaseDispatch();
    }

    // The script's text as a file and FilePath set to it.
    void Write(const std::string& text)
    {
        m_machine.Write("C:\\SCRIPTS\\test.mps", text);
        m_script.SetProperty(mpsFilePath, VT_BSTR, "C:\\SCRIPTS\\test.mps");
    }
    // A place dx, dy thousandths of a degree from the window's first centre,
    // as script text.
    std::string At(int dNorth, int dEast) const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f,%.6f", m_latitude / 3600000.0 + dNorth / 1000.0,
                      m_longitude / 3600000.0 + dEast / 1000.0);
        return text;
    }
    // The window point of the place of At.
    QPoint WindowPoint(int dNorth, int dEast)
    {
        LONG x = 0;
        LONG y = 0;
        Call<LONG>(m_control, dispidGetLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4,
                   static_cast<LONG>(m_latitude + dNorth * 3600L), static_cast<LONG>(m_longitude + dEast * 3600L), &x,
                   &y);
        return QPoint(x, y);
    }
    std::string Text(DISPID dispid) { return Cp932ToUtf8(Call<CString>(m_script, dispid, VT_BSTR).str()); }
    LONG Number(DISPID dispid, VARTYPE vt = VT_BOOL)
    {
        return vt == VT_I2 ? Call<SHORT>(m_script, dispid, vt) : Call<LONG>(m_script, dispid, vt);
    }
    // BOF, EOF, CurrentNum, CurrentLine, NumOfLines.
    std::string State()
    {
        return std::to_string(Number(mpsBOF)) + " " + std::to_string(Number(mpsEOF)) + " " +
               std::to_string(Number(mpsCurrentNum, VT_I2)) + " [" + Text(mpsCurrentLine) + "] " +
               std::to_string(Number(mpsNumOfLines, VT_I2));
    }
    void Mouse(QEvent::Type type, Qt::MouseButtons held, QPoint at)
    {
        wintest::SendMouse(MapWidget(), type, Qt::LeftButton, held, at);
    }
    // Decimal degrees of a window point as the queries write them.
    std::string Degrees(QPoint at)
    {
        LONG latitude = 0;
        LONG longitude = 0;
        Call<LONG>(m_control, dispidGetLatLongPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4, at.x(), at.y(), &latitude,
                   &longitude);
        char text[64];
        std::snprintf(text, sizeof text, "%.7f,%.7f", latitude / 3600000.0, longitude / 3600000.0);
        return text;
    }
    int MagentaAround(QPoint at, int radius) { return ColourAround(kMagenta, at, radius); }
    // What the next paint shows, whenever it comes.
    int ColourAround(QRgb colour, QPoint at, int radius, bool repainted = false)
    {
        if (repainted)
            m_map.Invalidate(FALSE);
        m_map.UpdateWindow();
        const QImage shown = m_map.GetBackingImage()->copy();
        int found = 0;
        for (int y = at.y() - radius; y <= at.y() + radius; ++y)
            for (int x = at.x() - radius; x <= at.x() + radius; ++x)
                found += shown.valid(x, y) && (shown.pixel(x, y) & 0xFFFFFF) == colour;
        return found;
    }

    COleDispatchDriver m_script;
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ShellOpenRecorder m_shell;
};

TEST_F(MapScriptTest, OpenStepRunRewindClose)
{
    EXPECT_EQ(State(), "0 0 0 [] 0") << "nothing open";
    EXPECT_EQ(Number(mpsCrossArea), 1);
    EXPECT_EQ(Number(mpsEnableInput), 0);
    EXPECT_EQ(Number(mpsOpen), 0) << "no file path";

    Write("theme str=\"Shops\";\r\n// the shops of the day\r\nmessage str=\"a;b\";pick str=\"Which one?\"\r\n");
    ASSERT_EQ(Number(mpsOpen), 1);
    EXPECT_EQ(m_host.m_events, std::vector<std::string>{"12 BSTR:theme"});
    EXPECT_EQ(State(), "0 1 1 [theme str=\"Shops\"] 3");
    EXPECT_EQ(Text(mpsTheme), "");

    m_host.Clear();
    EXPECT_EQ(Number(mpsStep, VT_I2), 2);
    EXPECT_EQ(m_host.m_events, (std::vector<std::string>{"13 BSTR:theme", "12 BSTR:message"}));
    EXPECT_EQ(Text(mpsTheme), "Shops");
    EXPECT_EQ(Number(mpsStep, VT_I2), 3);
    EXPECT_EQ(Text(mpsMessage), "a;b");
    m_host.Clear();
    EXPECT_EQ(Number(mpsStep, VT_I2), 0);
    EXPECT_EQ(m_host.m_events, (std::vector<std::string>{"13 BSTR:pick", "12 BSTR:"}));
    EXPECT_EQ(State(), "1 0 0 [End of File] 3");
    m_host.Clear();
    EXPECT_EQ(Number(mpsStep, VT_I2), 0);
    EXPECT_TRUE(m_host.m_events.empty()) << "nothing runs past the end";

    m_script.InvokeHelper(mpsRewind, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    EXPECT_EQ(m_host.m_events, std::vector<std::string>{"12 BSTR:theme"});
    EXPECT_EQ(State(), "0 1 1 [theme str=\"Shops\"] 3");
    EXPECT_EQ(Text(mpsTheme), "") << "the script starts over";

    m_host.Clear();
    EXPECT_EQ(Number(mpsRun), 1);
    EXPECT_EQ(m_host.m_events.size(), 6u);
    EXPECT_EQ(Text(mpsMessage), "Which one?") << "Run went over a pick";
    EXPECT_EQ(Number(mpsRun), 1) << "at the end already";

    m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    EXPECT_EQ(State(), "0 0 0 [] 0");
    EXPECT_EQ(Text(mpsMessage), "");
    EXPECT_EQ(Number(mpsStep, VT_I2), 0);
    ASSERT_EQ(Number(mpsOpen), 1);
    Number(mpsStep, VT_I2);
    Number(mpsStep, VT_I2);
    EXPECT_EQ(Text(mpsMessage), "") << "the flag of Run outlives its script: the new pick message, not a;b";

    EXPECT_TRUE(m_boxes.empty());
    m_script.SetProperty(mpsFilePath, VT_BSTR, "C:\\SCRIPTS\\none.mps");
    EXPECT_EQ(Number(mpsOpen), 0);
    EXPECT_EQ(State(), "0 0 0 [] 0") << "the script before is closed";
    EXPECT_EQ(m_boxes, std::vector<std::string>{m_machine.Native("C:\\SCRIPTS\\none.mps") + "が見つかりません。"});
}

// A script of more statements than the 16 bits of the counts hold: the
// counts stop at the largest they can tell, so that a host stepping while
// Step answers more than 0 steps through to the end.
TEST_F(MapScriptTest, CountsOfALongScriptStopAtTheLargestAShortHolds)
{
    constexpr int kStatements = 32770;
    std::string text;
    for (int i = 0; i < kStatements; ++i)
        text += "x;";
    Write(text);
    ASSERT_EQ(Number(mpsOpen), 1);
    EXPECT_EQ(Number(mpsNumOfLines, VT_I2), 32767);
    int steps = 0;
    SHORT next = 0;
    do {
        next = static_cast<SHORT>(Number(mpsStep, VT_I2));
        ++steps;
        if (steps == 32766)
            EXPECT_EQ(next, 32767);
    } while (next > 0);
    EXPECT_EQ(steps, kStatements);
    EXPECT_EQ(State(), "1 0 0 [End of File] 32767");
}

// A host that closes the script from inside the events of Step and Run
// frees what the call still steps through: the call ends with its failure,
// reads nothing freed (AddressSanitizer watches) and fires nothing more.
TEST_F(MapScriptTest, AHostThatClosesTheScriptInsideItsEvents)
{
    Write("theme str=\"Shops\";\r\nmessage str=\"a\";\r\nmessage str=\"b\";\r\n");
    const struct {
        const char* what;
        DISPID method;
        DISPID closesOn;
        std::vector<std::string> events;
    } cases[] = {
        {"Step, closed in MPSCommandExecuted", mpsStep, eventidMPSCommandExecuted, {"13 BSTR:theme"}},
        {"Step, closed in MPSCommandReady", mpsStep, eventidMPSCommandReady, {"13 BSTR:theme", "12 BSTR:message"}},
        {"Run, closed in MPSCommandExecuted", mpsRun, eventidMPSCommandExecuted, {"13 BSTR:theme"}},
        {"Run, closed in MPSCommandReady", mpsRun, eventidMPSCommandReady, {"13 BSTR:theme", "12 BSTR:message"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Number(mpsOpen), 1);
        m_host.Clear();
        m_host.m_onEvent = [&](DISPID dispid) {
            if (dispid != c.closesOn)
                return;
            m_host.m_onEvent = nullptr;
            m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
        };
        EXPECT_EQ(c.method == mpsStep ? Number(mpsStep, VT_I2) : Number(mpsRun), 0);
        m_host.m_onEvent = nullptr;
        EXPECT_EQ(m_host.m_events, c.events);
        EXPECT_EQ(State(), "0 0 0 [] 0");
    }
}

// A host that closes the script from inside the PageChanged of a figure
// command, which set up the script's area for a control without a map: the
// statement runs on what it had (AddressSanitizer watches), and Step and
// Run end with their failure, firing nothing more.
TEST_F(MapScriptTest, AHostThatClosesTheScriptInsideAFiguresPageChanged)
{
    for (const DISPID method : {mpsStep, mpsRun}) {
        SCOPED_TRACE(method == mpsStep ? "Step" : "Run");
        m_map.SetProperty(dispidAreaCode, VT_BSTR, "");
        Write("line pos=\"" + At(-5, -5) + "&" + At(5, 5) + "\";\nmessage str=\"a\";\n");
        ASSERT_EQ(Number(mpsOpen), 1);
        m_host.Clear();
        m_host.m_onEvent = [&](DISPID dispid) {
            if (dispid != eventidPageChanged)
                return;
            m_host.m_onEvent = nullptr;
            m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
        };
        EXPECT_EQ(method == mpsStep ? Number(mpsStep, VT_I2) : Number(mpsRun), 0);
        m_host.m_onEvent = nullptr;
        EXPECT_EQ(m_host.Of(eventidPageChanged).size(), 1u);
        EXPECT_TRUE(m_host.Of(eventidMPSCommandExecuted).empty());
        EXPECT_TRUE(m_host.Of(eventidMPSCommandReady).empty());
        EXPECT_EQ(State(), "0 0 0 [] 0");
        m_map.UpdateWindow();
    }
}

// A host that closes the area from inside the PageChanged or AreaChanged
// that a step fires while it shows the script's places (across the areas
// from a user area to the installed one that shows them, from no area, or
// in the script's area set up for a figure): the step ends with its
// failure, reads nothing of the freed book (AddressSanitizer watches),
// tells no change of layer, and the control answers as one without an area.
TEST_F(MapScriptTest, AHostThatClosesTheAreaInsideAStepsEvents)
{
    m_machine.Write("C:\\USERAREA\\User.ini", ReadSampleFile("Sample.ini"));
    ASSERT_EQ(Call<LONG>(*Object(m_map, dispidUserAreaCollect), 101, VT_BOOL, VTS_BSTR VTS_BSTR, "user1",
                         "C:\\USERAREA\\User.ini"),
              1);
    const std::string point = "point pos=\"" + At(0, 0) + "\" str=\"Here\";\nmessage str=\"a\";\n";
    const std::string line = "line pos=\"" + At(-5, -5) + "&" + At(5, 5) + "\";\nmessage str=\"a\";\n";
    const std::vector<std::string> closed{"2 BSTR:KIV900 BSTR:"};
    const std::vector<std::string> closedAfterShown{"2 BSTR:USER1 BSTR:KIV900", "2 BSTR:KIV900 BSTR:"};
    const struct {
        const char* what;
        const char* shown;  // the area before the step
        const std::string& script;
        DISPID method;
        DISPID closesIn;
        size_t pageEvents;
        const std::vector<std::string>& areaEvents;
    } cases[] = {
        {"Step across the areas, closed in PageChanged", "user1", point, mpsStep, eventidPageChanged, 1, closed},
        {"Step across the areas, closed in AreaChanged", "user1", point, mpsStep, eventidAreaChanged, 1,
         closedAfterShown},
        {"Run across the areas, closed in PageChanged", "user1", point, mpsRun, eventidPageChanged, 1, closed},
        {"Run across the areas, closed in AreaChanged", "user1", point, mpsRun, eventidAreaChanged, 1,
         closedAfterShown},
        {"Step from no area, closed in PageChanged", "", point, mpsStep, eventidPageChanged, 1, closed},
        {"Step setting up the script's area, closed in PageChanged", "", line, mpsStep, eventidPageChanged, 1,
         closed},
        {"Run setting up the script's area, closed in PageChanged", "", line, mpsRun, eventidPageChanged, 1, closed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_map.SetProperty(dispidAreaCode, VT_BSTR, c.shown);
        Write(c.script);
        ASSERT_EQ(Number(mpsOpen), 1);
        m_host.Clear();
        m_host.m_onEvent = [&](DISPID dispid) {
            if (dispid != c.closesIn)
                return;
            m_host.m_onEvent = nullptr;
            m_map.SetProperty(dispidAreaCode, VT_BSTR, "");
        };
        EXPECT_EQ(c.method == mpsStep ? Number(mpsStep, VT_I2) : Number(mpsRun), 0);
        m_host.m_onEvent = nullptr;
        EXPECT_EQ(m_host.Of(eventidPageChanged).size(), c.pageEvents);
        EXPECT_EQ(m_host.Of(eventidAreaChanged), c.areaEvents);
        EXPECT_TRUE(m_host.Of(eventidLayerChanged).empty());
        LONG scale = -1;
        m_map.GetProperty(dispidLayerScale, VT_I4, &scale);
        EXPECT_EQ(scale, 0);
        CString title("-");
        CString area("-");
        m_map.GetProperty(dispidPageTitle, VT_BSTR, &title);
        m_map.GetProperty(dispidAreaCode, VT_BSTR, &area);
        EXPECT_EQ(title, "");
        EXPECT_EQ(area, "");
        m_map.UpdateWindow();
        m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    }
}

// What the control answers for the area it shows: its code, LayerScale and
// PageTitle.
struct ShownArea {
    std::string area;
    LONG scale = -1;
    std::string title;
    bool operator==(const ShownArea&) const = default;
};

void PrintTo(const ShownArea& shown, std::ostream* out)
{
    *out << shown.area << " 1:" << shown.scale << " [" << shown.title << "]";
}

ShownArea ShownBy(CWnd& map)
{
    ShownArea shown;
    CString area;
    CString title;
    map.GetProperty(dispidAreaCode, VT_BSTR, &area);
    map.GetProperty(dispidLayerScale, VT_I4, &shown.scale);
    map.GetProperty(dispidPageTitle, VT_BSTR, &title);
    shown.area = area.str();
    shown.title = Cp932ToUtf8(title.str());
    return shown;
}

// A host that builds the shared data afresh, setting SpecUse to the other
// edition or back, from inside an event of a step that shows the script's
// places across the areas (MoveToRect from a user area to the installed
// one, or from no area) or sets up the script's area for a figure: the
// reload frees every book the step opened and reopens the control's area
// on the new shelf. The step ends with its failure and lets go of nothing
// of the new shelf (AddressSanitizer watches the reads after), and the
// control answers for the area it then shows as when that area is opened.
TEST_F(MapScriptTest, AHostThatChangesTheSpecialUseInsideAStepsEvents)
{
    m_machine.Write("C:\\USERAREA\\User.ini", ReadSampleFile("Sample.ini"));
    m_map.SetProperty(dispidAreaCode, VT_BSTR, "");
    m_map.SetProperty(dispidAreaCode, VT_BSTR, "KIV900");
    const ShownArea opened = ShownBy(m_map);
    ASSERT_GT(opened.scale, 0);
    const std::string point = "point pos=\"" + At(0, 0) + "\" str=\"Here\";\nmessage str=\"a\";\n";
    const std::string line = "line pos=\"" + At(-5, -5) + "&" + At(5, 5) + "\";\nmessage str=\"a\";\n";
    const struct {
        const char* what;
        const char* shown;  // the area before the step
        const std::string& script;
        DISPID changesIn;
    } cases[] = {
        {"across the areas, in PageChanged", "user1", point, eventidPageChanged},
        {"across the areas, in AreaChanged", "user1", point, eventidAreaChanged},
        {"across the areas, in LayerChanged", "user1", point, eventidLayerChanged},
        {"from no area, in PageChanged", "", point, eventidPageChanged},
        {"from no area, in AreaChanged", "", point, eventidAreaChanged},
        {"from no area, in LayerChanged", "", point, eventidLayerChanged},
        {"setting up the script's area, in PageChanged", "", line, eventidPageChanged},
    };
    const struct {
        const char* from;
        const char* to;
    } changes[] = {{"", "WGZM23"}, {"WGZM23", ""}};
    for (const auto& change : changes) {
        for (const DISPID method : {mpsStep, mpsRun}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(method == mpsStep ? "Step " : "Run ") + c.what + ", SpecUse \"" +
                             change.from + "\" to \"" + change.to + "\"");
                m_map.SetProperty(dispidSpecUse, VT_BSTR, change.from);
                // The user's areas are read again with the shared data.
                ASSERT_EQ(Call<LONG>(*Object(m_map, dispidUserAreaCollect), 101, VT_BOOL, VTS_BSTR VTS_BSTR, "user1",
                                     "C:\\USERAREA\\User.ini"),
                          1);
                m_map.SetProperty(dispidAreaCode, VT_BSTR, c.shown);
                Write(c.script);
                ASSERT_EQ(Number(mpsOpen), 1);
                bool changed = false;
                m_host.m_onEvent = [&](DISPID dispid) {
                    if (dispid != c.changesIn)
                        return;
                    m_host.m_onEvent = nullptr;
                    changed = true;
                    m_map.SetProperty(dispidSpecUse, VT_BSTR, change.to);
                };
                EXPECT_EQ(method == mpsStep ? Number(mpsStep, VT_I2) : Number(mpsRun), 0);
                m_host.m_onEvent = nullptr;
                EXPECT_TRUE(changed) << "the event was fired";
                EXPECT_EQ(ShownBy(m_map), opened);
                CString specUse;
                m_map.GetProperty(dispidSpecUse, VT_BSTR, &specUse);
                EXPECT_EQ(specUse, change.to);
                m_map.UpdateWindow();
                m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
            }
        }
    }
}

// A host that builds the shared data afresh between a script's Open and
// its Step, the control showing no map: the figure shows the script's area
// from the new shelf, as it does without the reload. When the reload found
// no installation the area has gone: the step fails as a failed one does,
// and the control shows no area.
TEST_F(MapScriptTest, AHostThatChangesTheSpecialUseBetweenOpenAndStep)
{
    const std::string line = "line pos=\"" + At(-5, -5) + "&" + At(5, 5) + "\";\nmessage str=\"a\";\n";
    const struct {
        const char* what;
        const char* from;
        const char* to;  // null: SpecUse is left alone
        bool installed;  // the installations are there at the reload
    } cases[] = {
        {"SpecUse left alone", "", nullptr, true},
        {"SpecUse to WGZM23", "", "WGZM23", true},
        {"SpecUse back to empty", "WGZM23", "", true},
        {"SpecUse to WGZM23 without installations", "", "WGZM23", false},
    };
    SHORT stepped = -1;
    ShownArea drawn;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_map.SetProperty(dispidSpecUse, VT_BSTR, c.from);
        m_map.SetProperty(dispidAreaCode, VT_BSTR, "");
        Write(line);
        ASSERT_EQ(Number(mpsOpen), 1);
        SetInstallations(c.installed);
        if (c.to)
            m_map.SetProperty(dispidSpecUse, VT_BSTR, c.to);
        const SHORT step = Call<SHORT>(m_script, mpsStep, VT_I2);
        const ShownArea shown = ShownBy(m_map);
        if (!c.to) {
            stepped = step;
            drawn = shown;
            EXPECT_NE(step, 0);
            EXPECT_EQ(shown.area, "KIV900");
        } else if (c.installed) {
            EXPECT_EQ(step, stepped);
            EXPECT_EQ(shown, drawn);
        } else {
            EXPECT_EQ(step, 0);
            EXPECT_EQ(shown, (ShownArea{"", 0, ""}));
        }
        m_map.UpdateWindow();
        m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
        SetInstallations(true);
    }
    m_map.SetProperty(dispidSpecUse, VT_BSTR, "");
}

// Each object command draws in its genre's colour where its object lies,
// after Run has moved the map to show what the script placed.
TEST_F(MapScriptTest, EachCommandDrawsItsObject)
{
    const std::string group = "group gid=\"9\" textrgb=\"255,0,255\" linergb=\"255,0,255\" linewidth=\"5\" "
                              "areargb=\"255,0,255\" bodrrgb=\"255,0,255\" areastyle=\"fill\";\n";
    struct Case {
        const char* what;
        std::string statement;
        int dNorth;  // where to look, thousandths of a degree from the centre
        int dEast;
    };
    const Case cases[] = {
        {"point", "point gid=\"9\" pos=\"" + At(0, 0) + "\" str=\"Here\" strformat=\"left\"", 0, 0},
        {"line", "line gid=\"9\" pos=\"" + At(-5, -5) + "&" + At(5, 5) + ">\"", 0, 0},
        {"area", "area gid=\"9\" pos=\"" + At(-5, -5) + "," + At(5, -5) + "," + At(0, 5) + "\"", 0, -1},
        {"circle", "circle gid=\"9\" pos=\"" + At(0, 0) + "\" r=\"500\"", 0, 0},
        {"rect", "rect gid=\"9\" pos=\"" + At(0, 0) + "\" width=\"1km\"", 0, 0},
    };
    for (const Case& c : cases) {
        Write(group + c.statement + ";\n");
        ASSERT_EQ(Number(mpsOpen), 1) << c.what;
        EXPECT_EQ(MagentaAround(WindowPoint(c.dNorth, c.dEast), 16), 0) << c.what << " before it runs";
        EXPECT_EQ(Number(mpsRun), 1);
        EXPECT_GT(MagentaAround(WindowPoint(c.dNorth, c.dEast), 16), 0) << c.what;
        m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
        EXPECT_EQ(MagentaAround(WindowPoint(c.dNorth, c.dEast), 16), 0) << c.what << " after Close";
    }
}

// An area's label is drawn inside the area wherever the script begins its
// ring: an L begun at its inner corner turns the other way only where its
// ring closes, and its label goes to an arm, not to the notch; the label
// ray of the other ring runs exactly through a corner, and its label is
// still drawn, inside.
TEST_F(MapScriptTest, AnAreasLabelLiesInsideIt)
{
    // Corners north and east of 35.68, 139.76 in thousandths of a degree,
    // as the script writes them, and the window point each shows at.
    const LONG baseLatitude = 128448000, baseLongitude = 503136000;
    const auto place = [&](QPoint corner) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f,%.6f", (baseLatitude + 3600.0 * corner.x()) / 3600000.0,
                      (baseLongitude + 3600.0 * corner.y()) / 3600000.0);
        return std::string(text);
    };
    const auto shownAt = [&](QPoint corner) {
        LONG x = 0;
        LONG y = 0;
        Call<LONG>(m_control, dispidGetLogPoint, VT_BOOL, VTS_I4 VTS_I4 VTS_PI4 VTS_PI4,
                   static_cast<LONG>(baseLatitude + 3600 * corner.x()),
                   static_cast<LONG>(baseLongitude + 3600 * corner.y()), &x, &y);
        return QPoint(x, y);
    };
    const struct {
        const char* what;
        std::vector<QPoint> corners;
        QRect notch;  // north and east; none: empty
    } kAreas[] = {
        {"L of 40 by 40 without its north-east 25 by 25", {{15, 15}, {40, 15}, {40, 0}, {0, 0}, {0, 40}, {15, 40}},
         QRect(QPoint(15, 15), QPoint(40, 40))},
        {"quadrilateral", {{7, -1}, {4, 2}, {12, 11}, {-3, 9}}, QRect()},
    };
    for (const auto& a : kAreas) {
        SCOPED_TRACE(a.what);
        std::string ring;
        for (const QPoint& corner : a.corners)
            ring += (ring.empty() ? "" : ",") + place(corner);
        Write("group gid=\"9\" textrgb=\"255,0,255\" areargb=\"0,255,255\" bodrrgb=\"0,0,255\" areastyle=\"fill\";\n"
              "area gid=\"9\" pos=\"" + ring + "\" str=\"A\";\n");
        ASSERT_EQ(Number(mpsOpen), 1);
        ASSERT_EQ(Number(mpsRun), 1);
        m_map.UpdateWindow();
        const QImage shown = m_map.GetBackingImage()->copy();
        QPolygon area;
        for (const QPoint& corner : a.corners)
            area << shownAt(corner);
        const QRect notch =
            a.notch.isNull() ? QRect() : QRect(shownAt(a.notch.topLeft()), shownAt(a.notch.bottomRight())).normalized();
        int inArea = 0;
        int inNotch = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if ((shown.pixel(x, y) & 0xFFFFFF) != kMagenta)
                    continue;
                inArea += area.containsPoint(QPoint(x, y), Qt::OddEvenFill);
                inNotch += notch.contains(QPoint(x, y));
            }
        }
        EXPECT_GT(inArea, 0);
        EXPECT_EQ(inNotch, 0);
        m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    }
}

// The sample atlas's style file gives genre 1 ("駅") its colour, which a
// finer genre of it borrows; genre 7 is not in the file.
TEST_F(MapScriptTest, StylesOfTheStockFile)
{
    const auto colourAround = [&](QPoint at, QRgb colour) {
        m_map.UpdateWindow();
        const QImage shown = m_map.GetBackingImage()->copy();
        int found = 0;
        for (int y = at.y() - 16; y <= at.y() + 16; ++y)
            for (int x = at.x() - 4; x <= at.x() + 60; ++x)
                found += shown.valid(x, y) && (shown.pixel(x, y) & 0xFFFFFF) == colour;
        return found;
    };
    Write("point gid=\"1.3\" pos=\"" + At(0, 0) + "\" str=\"Station\";\n"
          "point gid=\"7\" pos=\"" + At(-6, 0) + "\" str=\"Other\";\n");
    ASSERT_EQ(Number(mpsOpen), 1);
    ASSERT_EQ(Number(mpsRun), 1);
    EXPECT_GT(colourAround(WindowPoint(0, 0), 0xC80064), 0) << "RGB(200, 0, 100) of the stock file";
    EXPECT_EQ(colourAround(WindowPoint(-6, 0), 0xC80064), 0);
}

// The icon of a point by its genre: a genre that names no mark gives the
// small built-in mark 13000, one that names a mark without a number none,
// one with a number that icon.
TEST_F(MapScriptTest, TheIconOfAPointByItsGenre)
{
    const auto colourNear = [&](QRgb colour) {
        m_map.UpdateWindow();
        const QImage shown = m_map.GetBackingImage()->copy();
        const QPoint at = WindowPoint(0, 0);
        int found = 0;
        for (int y = at.y() - 16; y <= at.y() + 16; ++y)
            for (int x = at.x() - 16; x <= at.x() + 16; ++x)
                found += shown.valid(x, y) && (shown.pixel(x, y) & 0xFFFFFF) == colour;
        return found;
    };
    constexpr QRgb kDefaultMarkBlue = 0x2050E0;  // resources/vstrnct2ocx/icons/1385.txt
    constexpr QRgb kRedCircle = 0xE02020;        // icon 10010
    const struct {
        const char* pointStyle;  // null: no group statement
        int blue;                // of the default mark: none, or some
        int red;
    } cases[] = {
        {nullptr, 1, 0},
        {"circle", 0, 0},
        {"mark#10010", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointStyle ? c.pointStyle : "no group");
        const std::string group =
            c.pointStyle ? std::string("group gid=\"9\" pointstyle=\"") + c.pointStyle + "\";\n" : std::string();
        Write(group + "point gid=\"9\" pos=\"" + At(0, 0) + "\" str=\"\";\n");
        ASSERT_EQ(Number(mpsOpen), 1);
        ASSERT_EQ(Number(mpsRun), 1);
        EXPECT_EQ(colourNear(kDefaultMarkBlue) > 0, c.blue > 0);
        EXPECT_EQ(colourNear(kRedCircle) > 0, c.red > 0);
        m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    }
}

// A point styled with the icon the script's own "icon" statement brings,
// from a server that keeps its answer back and from a local file: the
// first run draws the point before the file has come, and the point shows
// the icon once it has, without being run again.
TEST_F(MapScriptTest, APointShowsTheIconItsScriptBringsOnTheFirstRun)
{
    const icontest::Bytes file = icontest::IconFile({icontest::Image16().AsEntry()});
    m_machine.Write("C:\\ICONS\\pin.ico", std::string(file.begin(), file.end()));
    nettest::CTestHttpServer server;
    bool answer = false;
    server.Answer(nettest::WholeWhen([&] { return answer; }, 200, icontest::Served(file)));
    COleDispatchDriver icons(Call<IDispatch*>(m_control, dispidIconCollect, VT_DISPATCH));
    // The id the next "icon" statement gets: the lowest one no icon has.
    const auto nextIconId = [&] {
        std::set<LONG> taken;
        for (LONG i = 0, count = Call<LONG>(icons, 1, VT_I4); i < count; ++i)
            taken.insert(Call<LONG>(icons, 103, VT_I4, VTS_I4, i));
        LONG id = 1;
        while (taken.contains(id))
            ++id;
        return id;
    };
    const auto iconPixels = [&] {
        m_map.UpdateWindow();
        return icontest::PaletteColoursNear(*m_map.GetBackingImage(), WindowPoint(0, 0), 24, icontest::Image16());
    };
    const struct {
        const char* name;
        std::string file;
        bool held;  // the server keeps its answer back until the point is drawn
    } cases[] = {
        {"a URL", server.Url("/pin.ico"), true},
        {"a local file", "C:\\ICONS\\pin.ico", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("icon name=\"pin\" file=\"" + c.file + "\";\n" + "group gid=\"9\" pointstyle=\"mark#" +
              std::to_string(nextIconId()) + "\" iconsize=\"16\";\n" + "point gid=\"9\" pos=\"" + At(0, 0) +
              "\" str=\"\";\n");
        ASSERT_EQ(Number(mpsOpen), 1);
        ASSERT_EQ(Number(mpsRun), 1);
        if (c.held) {
            EXPECT_LT(iconPixels(), 20) << "the default icon while the server keeps it back";
            answer = true;
        }
        EXPECT_TRUE(wintest::PumpUntil([&] { return iconPixels() > 200; })) << iconPixels();
        m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    }
    EXPECT_TRUE(m_boxes.empty());
}

// A control that shows no map takes on the first installed area at the
// script's first figure, and holds that area's book once, however many
// figures follow.
TEST_F(MapScriptTest, ScriptAreaHeldOnce)
{
    IClassFactory* factory = nullptr;
    IDispatch* probeDispatch = nullptr;
    LoadModuleProbe(CLSID_VstrnMap2, &factory, &probeDispatch);
    COleDispatchDriver probe(probeDispatch);
    const auto openings = [&] {
        LONG count = 0;
        probe.InvokeHelper(dispidBookOpenings, DISPATCH_METHOD, VT_I4, &count, VTS_BSTR, "KIV900");
        return count;
    };
    m_map.SetProperty(dispidAreaCode, VT_BSTR, "");
    ASSERT_EQ(openings(), 0);

    Write("line pos=\"" + At(-5, -5) + "&" + At(5, 5) + "\";\n"
          "area pos=\"" + At(-5, -5) + "," + At(5, -5) + "," + At(0, 5) + "\";\n"
          "circle pos=\"" + At(0, 0) + "\" r=\"1km\";\n"
          "rect pos=\"" + At(0, 0) + "\" width=\"500\";\n");
    ASSERT_EQ(Number(mpsOpen), 1);
    ASSERT_EQ(Number(mpsRun), 1);
    CString area;
    m_map.GetProperty(dispidAreaCode, VT_BSTR, &area);
    EXPECT_EQ(area, "KIV900");
    EXPECT_EQ(openings(), 1) << "the map's own opening only";

    m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    m_map.SetProperty(dispidAreaCode, VT_BSTR, "");
    EXPECT_EQ(openings(), 0);
    probe.ReleaseDispatch();
    factory->Release();
}

// A control that shows no map looks for the script's places across every
// installed area, measuring them in the first one it opens: where an area
// shows them the host hears of the area; where none does the control goes
// back to showing no map, and the host hears nothing.
TEST_F(MapScriptTest, PointsOfAControlWithoutAMapAcrossTheAreas)
{
    const struct {
        const char* what;
        std::string place;
        const char* area;
        std::vector<std::string> areaEvents;
    } cases[] = {
        {"in the sample atlas", At(0, 0), "KIV900", {"2 BSTR: BSTR:KIV900"}},
        {"in Bangkok, on no map", "13.75,100.5", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_map.SetProperty(dispidAreaCode, VT_BSTR, "");
        Write("point pos=\"" + c.place + "\" str=\"Here\";\n");
        ASSERT_EQ(Number(mpsOpen), 1);
        m_host.Clear();
        Number(mpsRun);
        CString area;
        m_map.GetProperty(dispidAreaCode, VT_BSTR, &area);
        EXPECT_EQ(area, c.area);
        EXPECT_EQ(m_host.Of(eventidAreaChanged), c.areaEvents);
        m_script.InvokeHelper(mpsClose, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
        m_map.UpdateWindow();
    }
}

// The tip of the real control: the mouse rests on an object of a script
// in the active window, or with a window the host owns in front, the tip
// shows its information and link, and the control goes while it shows.
TEST_F(MapScriptTest, HoverTipOverTheControl)
{
    Write("point pos=\"" + At(0, 0) + "\" str=\"Shop\" info=\"Open till nine\" url=\"http://example.org/shop\";\n");
    ASSERT_EQ(Number(mpsOpen), 1);
    ASSERT_EQ(Number(mpsRun), 1);
    m_map.UpdateWindow();
    m_host.SetForegroundWindow();
    ASSERT_TRUE(wintest::PumpUntil([] { return QApplication::activeWindow() != nullptr; }, 1000));
    QCursor::setPos(MapWidget()->mapToGlobal(WindowPoint(0, 0) + QPoint(24, 0)));
    const auto tip = []() -> QWidget* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && !widget->isEnabled())  // the tip never takes input
                return widget;
        return nullptr;
    };
    EXPECT_EQ(tip(), nullptr);
    ASSERT_TRUE(wintest::PumpUntil([&] { return tip() != nullptr; }, 3000)) << "after about half a second";

    // With a window the host owns in front, as a host's dialog is, the tip
    // shows again once the mouse has left the object and come back.
    QCursor::setPos(MapWidget()->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(wintest::PumpUntil([&] { return tip() == nullptr; }, 3000));
    CWnd owned;
    ASSERT_TRUE(owned.CreateEx(0, nullptr, "owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 200, 100,
                               m_host.GetSafeHwnd(), 0));
    owned.SetForegroundWindow();
    ASSERT_TRUE(wintest::PumpUntil([&] { return QApplication::activeWindow() == owned.GetWidget(); }, 1000));
    QCursor::setPos(MapWidget()->mapToGlobal(WindowPoint(0, 0) + QPoint(24, 0)));
    EXPECT_TRUE(wintest::PumpUntil([&] { return tip() != nullptr; }, 3000)) << "no tip over the host's own window";
    owned.DestroyWindow();
    m_script.ReleaseDispatch();
    m_map.DestroyWindow();
    wintest::FlushDeletes();
    EXPECT_EQ(tip(), nullptr);
}

TEST_F(MapScriptTest, LinksAndQueries)
{
    // Icon 10010 stands on each point, where the double clicks go.
    Write("pick str=\"Pick\" cgi=\"http://example.org/pick\" param=\"k=v\";\n"
          "input type=\"rect\" format=\"1\" cgi=\"https://example.org/in\";\n"
          "group gid=\"1\" pointstyle=\"mark#10010\";\n"
          "point gid=\"1\" pos=\"" + At(0, 0) + "\" oid=\"7\" str=\"Seven\" url=\"http://example.org/seven\";\n"
          "point gid=\"1\" pos=\"" + At(-8, -8) + "\" str=\"File\" url=\"file:///etc/passwd\";\n"
          "point gid=\"1\" pos=\"" + At(8, 8) + "\" str=\"Path\" url=\"/usr/bin/xterm\";\n");
    ASSERT_EQ(Number(mpsOpen), 1);
    ASSERT_EQ(Number(mpsRun), 1);
    m_map.UpdateWindow();

    DoubleClick(WindowPoint(0, 0));
    DoubleClick(WindowPoint(-8, -8));
    DoubleClick(WindowPoint(8, 8));
    EXPECT_EQ(m_shell.m_urls, QStringList{"http://example.org/seven"}) << "only the web link opens";

    m_shell.m_urls.clear();
    m_host.Clear();
    m_script.SetProperty(mpsEnablePick, VT_BOOL, 1L);
    DoubleClick(WindowPoint(0, 0));
    EXPECT_EQ(m_host.Of(14), std::vector<std::string>{"14 BSTR:http://example.org/pick?k=v&oid=7"});
    EXPECT_TRUE(m_shell.m_urls.isEmpty()) << "nothing opens before the host says so";
    EXPECT_EQ(Call<LONG>(m_script, mpsExecutePick, VT_BOOL, VTS_BOOL, TRUE), 1);
    EXPECT_EQ(m_shell.m_urls, QStringList{"http://example.org/pick?k=v&oid=7"});
    EXPECT_EQ(Number(mpsEnablePick), 0);
    EXPECT_EQ(Call<LONG>(m_script, mpsExecutePick, VT_BOOL, VTS_BOOL, TRUE), 0) << "no query left";

    m_host.Clear();
    m_script.SetProperty(mpsEnableInput, VT_BOOL, 1L);
    EXPECT_EQ(Number(mpsEnableInput), 1);
    const QPoint from(100, 100);
    const QPoint to(300, 250);
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, from);
    Mouse(QEvent::MouseMove, Qt::LeftButton, QPoint(200, 200));
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, to);
    const std::string a = Degrees(from);
    const std::string b = Degrees(to);
    const auto comma = [](const std::string& pair) { return pair.find(','); };
    EXPECT_EQ(m_host.Of(15), std::vector<std::string>{"15 BSTR:https://example.org/in?num=2&lat=" +
                                                      a.substr(0, comma(a)) + "&long=" + a.substr(comma(a) + 1) +
                                                      "&lat=" + b.substr(0, comma(b)) + "&long=" +
                                                      b.substr(comma(b) + 1)});
    EXPECT_EQ(Call<LONG>(m_script, mpsExecuteInput, VT_BOOL, VTS_BOOL, FALSE), 0);
    EXPECT_EQ(Number(mpsEnableInput), 0);
    EXPECT_TRUE(m_shell.m_urls.size() == 1) << "a dropped query opens nothing";
}

// A script that gives a point the largest id there is: the points after it
// without an id of their own are picked by ids no other point holds.
TEST_F(MapScriptTest, PointsAfterTheLargestIdPickedByIdsOfTheirOwn)
{
    Write("pick str=\"Pick\" cgi=\"http://example.org/pick\" param=\"k=v\";\n"
          "group gid=\"1\" pointstyle=\"mark#10010\";\n"
          "point gid=\"1\" pos=\"" + At(0, 0) + "\" oid=\"2147483647\" str=\"Last\";\n"
          "point gid=\"1\" pos=\"" + At(8, 8) + "\" oid=\"1\" str=\"One\";\n"
          "point gid=\"1\" pos=\"" + At(-8, -8) + "\" str=\"Two\";\n"
          "point gid=\"1\" pos=\"" + At(-8, 8) + "\" str=\"Three\";\n");
    ASSERT_EQ(Number(mpsOpen), 1);
    ASSERT_EQ(Number(mpsRun), 1);
    m_map.UpdateWindow();
    for (const QPoint at : {WindowPoint(0, 0), WindowPoint(8, 8), WindowPoint(-8, -8), WindowPoint(-8, 8)}) {
        m_script.SetProperty(mpsEnablePick, VT_BOOL, 1L);
        DoubleClick(at);
    }
    const std::string pick = "14 BSTR:http://example.org/pick?k=v&oid=";
    EXPECT_EQ(m_host.Of(14),
              (std::vector<std::string>{pick + "2147483647", pick + "1", pick + "2", pick + "3"}));
}

// The object picked is drawn selected; the host leaving pick mode, or
// dropping or opening the query, takes the selection away from what the
// person sees at once, not at the map's next repaint.
TEST_F(MapScriptTest, LeavingPickModeRepaintsThePickedObjectUnselected)
{
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"ExecutePick(FALSE)", [&] { Call<LONG>(m_script, mpsExecutePick, VT_BOOL, VTS_BOOL, FALSE); }},
        {"ExecutePick(TRUE)", [&] { Call<LONG>(m_script, mpsExecutePick, VT_BOOL, VTS_BOOL, TRUE); }},
        {"EnablePick = FALSE", [&] { m_script.SetProperty(mpsEnablePick, VT_BOOL, 0L); }},
    };
    Write("pick str=\"Pick\" cgi=\"http://example.org/pick\";\n"
          "group gid=\"1\" pointstyle=\"mark#10010\";\n"
          "point gid=\"1\" pos=\"" + At(0, 0) + "\" oid=\"7\" str=\"Seven\";\n");
    ASSERT_EQ(Number(mpsOpen), 1);
    ASSERT_EQ(Number(mpsRun), 1);
    m_map.UpdateWindow();
    const QImage unselected = m_map.GetBackingImage()->copy();
    for (const Case& c : cases) {
        m_script.SetProperty(mpsEnablePick, VT_BOOL, 1L);
        DoubleClick(WindowPoint(0, 0));
        m_map.UpdateWindow();
        const QImage selected = m_map.GetBackingImage()->copy();
        ASSERT_GT(DifferingPixels(selected, unselected), 100) << c.how << ": the pick shows";
        c.leave();
        EXPECT_EQ(Number(mpsEnablePick), 0) << c.how;
        m_map.UpdateWindow();
        const QImage shown = m_map.GetBackingImage()->copy();
        EXPECT_EQ(DifferingPixels(shown, unselected), 0) << c.how << ", " << SavedAs(shown, "pick-left");
    }
}

// Point input without a format sends the "pnt" form; a server that is no
// web address is refused at ExecuteInput, and the query is gone after it.
TEST_F(MapScriptTest, PointInputQuery)
{
    Write("input type=\"point\" cgi=\"ftp://example.org/in\" param=\"a=1\";\n");
    ASSERT_EQ(Number(mpsOpen), 1);
    ASSERT_EQ(Number(mpsRun), 1);
    m_script.SetProperty(mpsEnableInput, VT_BOOL, 1L);
    const QPoint at(320, 240);
    DoubleClick(at);
    EXPECT_EQ(m_host.Of(15), std::vector<std::string>{"15 BSTR:ftp://example.org/in?a=1&num=1&pnt=" + Degrees(at)});
    EXPECT_EQ(Call<LONG>(m_script, mpsExecuteInput, VT_BOOL, VTS_BOOL, TRUE), 0);
    EXPECT_TRUE(m_shell.m_urls.isEmpty());
    EXPECT_EQ(Number(mpsEnableInput), 0);
}

// The red square of a point given stands while that input lasts: an input
// begun afresh shows none until the person gives its point, also after a
// host that ended the input from inside the query's event.
TEST_F(MapScriptTest, AnInputBegunAfreshShowsNoPointBeforeOneIsGiven)
{
    constexpr QRgb kRed = 0xFF0000;
    Write("input type=\"point\" cgi=\"http://example.org/in\";\n");
    ASSERT_EQ(Number(mpsOpen), 1);
    ASSERT_EQ(Number(mpsRun), 1);
    const QPoint at(200, 150);
    const int before = ColourAround(kRed, at, 4, true);
    for (const bool insideTheEvent : {false, true}) {
        SCOPED_TRACE(insideTheEvent ? "ended inside the event" : "ended after it");
        m_script.SetProperty(mpsEnableInput, VT_BOOL, 1L);
        EXPECT_EQ(ColourAround(kRed, at, 4, true), before) << "no point given yet";
        if (insideTheEvent)
            m_host.m_onEvent = [&](DISPID dispid) {
                if (dispid == 15)
                    Call<LONG>(m_script, mpsExecuteInput, VT_BOOL, VTS_BOOL, FALSE);
            };
        DoubleClick(at);
        m_host.m_onEvent = nullptr;
        if (!insideTheEvent) {
            EXPECT_GT(ColourAround(kRed, at, 4, true), before + 40) << "the point given";
            EXPECT_EQ(Call<LONG>(m_script, mpsExecuteInput, VT_BOOL, VTS_BOOL, FALSE), 0);
        }
        EXPECT_EQ(Number(mpsEnableInput), 0);
        EXPECT_EQ(ColourAround(kRed, at, 4, true), before);
    }
    m_script.SetProperty(mpsEnableInput, VT_BOOL, 1L);
    EXPECT_EQ(ColourAround(kRed, at, 4, true), before) << "the input begun afresh";
}

} // namespace

#include "mapscript_test.moc"
