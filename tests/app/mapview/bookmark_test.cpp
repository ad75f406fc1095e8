// Bookmarks and the place history in the program on the sample atlas with
// the real map control: the bookmark menu lists the file's folders, a
// location moves the map, a point shows its label on the map's pixels and
// its tip, the hide command takes it down, Back and Forward return, and
// the file written on close reads back as it was.

#include "sampleprogramtest.h"

#include "app/overlays/overlaycontainer.h"
#include "app/overlays/overlayhoverwatcher.h"
#include "app/points/bookmarklist.h"
#include "platform/text/cp932.h"
#include "platform/win/menu.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

using namespace programtest;
using platform::text::Cp932Literal;

constexpr const char* kBookmarks = "C:\\KIV\\Bookmark.txt";
constexpr QRgb kLabelBorder = 0xFF2050E0;  // RGB(32, 80, 224)

// Written as the list writes it, so that the file reads back equal.
std::string BookmarkFile()
{
    return "Vistrano98 Bookmark File\n\n{\n\tFOLDERNAME:" + Cp932Literal("ﾒｲﾝ ﾌﾞｯｸﾏｰｸ") + "\n" +
           "\tLOCATION:" + Cp932Literal("皇居") + "," + std::to_string(Msec(kPalaceGardens.latitude)) + "," +
           std::to_string(Msec(kPalaceGardens.longitude)) + ",0,\n" +
           "\tPOINT:" + Cp932Literal("東京駅") + "," + std::to_string(Msec(kTokyoStation.latitude)) + "," +
           std::to_string(Msec(kTokyoStation.longitude)) + ",0\n" +
           "\t{\n\t\tFOLDERNAME:Trips\n\t\tMPS:walk,C:\\KIV\\walk.mps\n\t}\n}\n";
}

class BookmarkProgramTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        std::string ini = ReadSampleFile("Kiv.ini");
        ini.insert(ini.find("[environ]") + 9, std::string("\r\nbookmarkfile=") + kBookmarks);
        m_machine->Write("C:\\KIV\\Kiv.ini", ini);
        m_machine->Write(kBookmarks, BookmarkFile());
        ASSERT_TRUE(Start(m_run));
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
        Map().UpdateWindow();
    }
    void Command(UINT id) const
    {
        m_frame->SendMessage(WM_COMMAND, id);
        QCoreApplication::sendPostedEvents();
        Map().UpdateWindow();
    }
    POINT Centre() const
    {
        CRect client;
        Map().GetClientRect(&client);
        return GroundAt(POINT{client.Width() / 2, client.Height() / 2});
    }
    // The user drags the map by (100, 80) pixels.
    POINT Drag() const
    {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(200, 150));
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(260, 190));
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(300, 230));
        Map().UpdateWindow();
        return Centre();
    }
    // How many pixels of the label's border lie right of the pixel.
    int BorderPixelsRightOf(POINT pixel) const
    {
        const QImage& image = *Map().GetBackingImage();
        int count = 0;
        for (int y = pixel.y - 20; y <= pixel.y + 20; ++y)
            for (int x = pixel.x; x <= pixel.x + 150; ++x)
                count += image.valid(x, y) && image.pixel(x, y) == kLabelBorder;
        return count;
    }

    ProgramRun m_run;
};

TEST_F(BookmarkProgramTest, BookmarksShowOnTheMapAndTheHistoryReturns)
{
    CMenu* popup = FindSubMenuByCommand(m_frame->GetMenu(), ID_BOOKMARK_EDIT);
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        CString text;
        popup->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        items.push_back(text.GetString());
    }
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[4], "Trips");
    EXPECT_EQ(items[5], Cp932Literal("皇居"));

    // The location moves the map.
    Command(42201);
    EXPECT_NEAR(Centre().x, Msec(kPalaceGardens.latitude), 2000);
    EXPECT_NEAR(Centre().y, Msec(kPalaceGardens.longitude), 2000);

    // The point shows its label right of it, and its tip.
    const POINT station{Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude)};
    EXPECT_EQ(BorderPixelsRightOf(PixelOf(station)), 0);
    Command(42202);
    const POINT anchor = PixelOf(station);
    EXPECT_GT(BorderPixelsRightOf(anchor), 50);
    IOverlayLayer* layer = m_doc->GetBookmarks()->GetLayer();
    ASSERT_EQ(layer->GetCount(), 1);
    layer->MoveFirst();
    layer->GetNext()->SetTipText("Tokyo");
    COverlayContainer* overlays = GetAppOverlayContainer();
    QApplication::setActiveWindow(m_frame->GetWidget());
    overlays->SetCursorPoint(CPoint(anchor.x + 40, anchor.y), overlays->GetAdapter());
    COverlayHoverWatcher* watcher = overlays->GetHoverWatcher();
    for (int i = 0; i < 6 && !watcher->IsTipShown(); ++i)
        watcher->Step();
    EXPECT_TRUE(watcher->IsTipShown());

    // The hide command takes the label down.
    Command(ID_BOOKMARK_HIDE);
    EXPECT_EQ(layer->GetCount(), 0);
    EXPECT_EQ(BorderPixelsRightOf(anchor), 0);

    // The user's own moves are places of the history; the program's (the
    // bookmarks shown above) are not. The area's first place leads it.
    ASSERT_EQ(m_doc->GetHistory()->GetCount(), 1);
    const POINT first = Drag();
    const POINT second = Drag();
    ASSERT_EQ(m_doc->GetHistory()->GetCount(), 3);
    Command(32874);
    EXPECT_NEAR(Centre().x, first.x, 100);
    EXPECT_NEAR(Centre().y, first.y, 100);
    Command(32875);
    EXPECT_NEAR(Centre().x, second.x, 100);
    EXPECT_NEAR(Centre().y, second.y, 100);
    EXPECT_EQ(m_doc->GetHistory()->GetCount(), 3);

    m_run.Close();
    EXPECT_EQ(m_machine->Read(kBookmarks), BookmarkFile());
}

// The bookmark menu of the main menu offers the map view, not the point of
// an earlier right click that the user left unused.
TEST_F(BookmarkProgramTest, TheMainMenusBookmarkMenuDropsARightClicksOffer)
{
    CBookmarkList* bookmarks = m_doc->GetBookmarks();
    bookmarks->SetCandidateClickPoint(kTokyoStation.latitude, kTokyoStation.longitude);
    bookmarks->SetCandidateKind(1);
    CCmdUI item;
    item.m_nID = ID_BOOKMARK_EDIT;
    m_frame->OnCmdMsg(ID_BOOKMARK_EDIT, CN_UPDATE_COMMAND_UI, &item, nullptr);
    EXPECT_EQ(bookmarks->GetCandidate().offer, 4);
}

}  // namespace
