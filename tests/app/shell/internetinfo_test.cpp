// The region's internet information items in the program with the fake
// control: the launcher list's items in the menu and on the information
// channel in the list's order, the pages they open on the configured
// servers (through a URL handler of the test), and the channel hidden on
// a narrow screen or without an area; each button shows its item's picture.

#include "mapprogram.h"

#include "app/menuholding.h"

#include "app/map/programbitmap.h"
#include "app/shell/internetinfo.h"
#include "app/shell/resourceids.h"
#include "platform/win/cmdui.h"
#include "platform/text/cp932.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the URLs the desktop hands it.
class PageCatcher : public QObject {
    Q_OBJECT
public:
    PageCatcher() { QDesktopServices::setUrlHandler("http", this, "open"); }
    ~PageCatcher() override { QDesktopServices::unsetUrlHandler("http"); }
    QStringList m_pages;
public slots:
    void open(const QUrl& url) { m_pages << url.toString(); }
};

std::vector<UINT> ChannelCommands(CMainFrame* frame)
{
    std::vector<UINT> commands;
    for (int i = 0; i < frame->m_wndChannelBar.GetCount(); ++i)
        if (const UINT nID = frame->m_wndChannelBar.GetItemID(i); nID != 0)
            commands.push_back(nID);
    return commands;
}

class InternetInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list names two pages and the traffic information, a line of
        // nothing between them; its last line has no end.
        m_machine.Write("C:\\BOOK90\\Kiv.ini", m_machine.Read("C:\\BOOK90\\Kiv.ini") +
                                                   "launcherlist=C:\\BOOK90\\Launch.lst\r\n");
        m_machine.Write("C:\\BOOK90\\Launch.lst", platform::text::Cp932Literal(
                                                      "ｱﾒﾀﾞｽ気象情報\r\n駅前探険倶楽部\r\nunknown\r\nATIS交通情報"));
        ASSERT_TRUE(m_program.Ready());
        FakeScript(m_program.m_doc->m_map, "AreaCode=KIV900");
        m_program.m_doc->BuildInternetInfo();
    }
    void Command(UINT nID) const { m_program.m_frame->SendMessage(WM_COMMAND, nID); }

    MapMachine m_machine;
    MapProgram m_program;
};

TEST_F(InternetInfoTest, TheListsItemsInItsOrderOpenTheirPages)
{
    std::vector<std::string> menu = MenuHolding(m_program.m_frame, ID_INTERNET_INFO_FIRST + 1);
    menu.resize(std::min<size_t>(menu.size(), 3));
    EXPECT_EQ(menu, (std::vector<std::string>{"41562 ｱﾒﾀﾞｽ気象情報", "41567 駅前探険倶楽部", "41561 ATIS交通情報"}));
    EXPECT_EQ(ChannelCommands(m_program.m_frame), (std::vector<UINT>{41302, 41307, 41301, 41310}));
    EXPECT_EQ(m_program.m_frame->m_wndChannelBar.GetButtonSize(), CSize(135, 22));

    PageCatcher catcher;
    Command(41562);
    Command(41302);
    Command(41567);
    EXPECT_EQ(catcher.m_pages, (QStringList{"http://info.kiv.example/info/weather/index.html",
                                            "http://info.kiv.example/info/weather/index.html",
                                            "http://ekimae.kiv.example/"}));
}

// A line longer than the list's lines may be names no item, nor does its
// rest, which reads as an item's name.
TEST_F(InternetInfoTest, TheRestOfATooLongLineOffersNoItem)
{
    m_machine.Write("C:\\BOOK90\\Launch.lst", platform::text::Cp932Literal("駅前探険倶楽部\r\n" + std::string(255, '#') +
                                                                           "地価情報\r\nATIS交通情報\r\n"));
    m_program.m_doc->BuildInternetInfo();
    EXPECT_EQ(ChannelCommands(m_program.m_frame), (std::vector<UINT>{41307, 41301, 41310}));
}

TEST_F(InternetInfoTest, TheChannelIsHiddenOnANarrowScreenOrWithoutAnArea)
{
    CMainFrame* frame = m_program.m_frame;
    struct Case {
        BOOL area;
        int screen;
        bool shown;
    };
    for (const Case c : {Case{TRUE, 641, true}, Case{TRUE, 640, false}, Case{TRUE, 320, false}, Case{FALSE, 1024, false}}) {
        frame->ShowControlBar(&frame->m_wndChannelBar, TRUE, FALSE);
        frame->SetInternetInfoButtons({1}, c.area, c.screen);
        EXPECT_EQ(frame->m_wndChannelBar.IsWindowVisible() != FALSE, c.shown) << c.screen << " " << c.area;
    }
}

// Each button of the channel shows its item's picture at 128 x 16, the
// light grey of the picture letting the button's face show; a new region
// takes the same pictures again.
TEST_F(InternetInfoTest, EachChannelButtonShowsItsItemsPicture)
{
    CMainFrame* frame = m_program.m_frame;
    auto* tool = static_cast<QToolBar*>(frame->m_wndChannelBar.GetWidget());
    const std::pair<UINT, UINT> buttons[] = {{41302, 342}, {41307, 336}, {41301, 343}, {41310, 340}};
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(tool->iconSize(), QSize(128, 16));
        for (const auto& [nID, bitmap] : buttons) {
            const int index = frame->m_wndChannelBar.CommandToIndex(nID);
            ASSERT_GE(index, 0) << nID;
            const QImage shown =
                tool->actions().at(index)->icon().pixmap(QSize(128, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage own = LoadProgramBitmap(bitmap);
            ASSERT_EQ(shown.size(), QSize(128, 16)) << nID;
            int differing = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 128; ++x) {
                    const QRgb mine = own.pixel(x, y);
                    const bool face = mine == qRgb(192, 192, 192);
                    if (face ? qAlpha(shown.pixel(x, y)) != 0 : shown.pixel(x, y) != mine)
                        ++differing;
                }
            EXPECT_EQ(differing, 0) << nID << " shows bitmap " << bitmap;
        }
        m_program.m_doc->BuildInternetInfo();
    }
    EXPECT_EQ(frame->m_wndChannelBar.GetImageCount(), kInternetInfoItemCount + 1) << "each picture once";
}

// What an update handler made of an item: -1 where it said nothing.
struct CSeenCmdUI : CCmdUI {
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn;
    }
    void SetCheck(int nCheck) override { checked = nCheck; }
};

CSeenCmdUI UpdateOf(CMainFrame* frame, UINT nID)
{
    CSeenCmdUI state;
    state.m_nID = nID;
    state.DoUpdate(frame, TRUE);
    return state;
}

// A region whose settings enable the traffic information shows its items
// unchecked; another leaves them as they are.
TEST_F(InternetInfoTest, ARegionWithTrafficInformationUnchecksTheItems)
{
    const std::string settings = m_machine.Read("C:\\BOOK90\\Kiv.ini");
    for (const char* atis : {"", "[atis]\r\natismode=0\r\n", "[atis]\r\natismode=1\r\n"}) {
        m_machine.Write("C:\\BOOK90\\Kiv.ini", settings + atis);
        const bool enabled = std::string(atis).find("=1") != std::string::npos;
        for (const UINT nID : {UINT{ID_TRAFFIC_INFO}, ID_INTERNET_INFO_FIRST + 1u, ID_INTERNET_INFO_FIRST + 8u}) {
            const CSeenCmdUI state = UpdateOf(m_program.m_frame, nID);
            EXPECT_EQ(state.checked, enabled ? 0 : -1) << nID << " " << atis;
            EXPECT_EQ(state.enabled, TRUE) << nID << " " << atis;
        }
    }
}

// The internet search dialog's command stands enabled and does nothing.
TEST_F(InternetInfoTest, TheInternetSearchCommandIsEnabledAndDoesNothing)
{
    EXPECT_EQ(UpdateOf(m_program.m_frame, ID_INTERNET_SEARCH).enabled, TRUE);
    const size_t windows = QApplication::topLevelWidgets().size();
    Command(ID_INTERNET_SEARCH);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

} // namespace

#include "internetinfo_test.moc"
