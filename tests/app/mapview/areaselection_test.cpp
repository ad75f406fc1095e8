// Area selection (ｺﾋﾟｰ/印刷のための領域指定開始) in the program on the sample
// atlas, after each way the cursor of another moment could be left behind:
// the command tells on from off by the current cursor, so a selection cross
// left current would show the row checked with the mode off, and turn the
// mode off at every choice.

#include "sampleprogramtest.h"

#include "app/menuuser.h"

#include "app/export/cutoutdlg.h"
#include "app/export/exifinfodlg.h"
#include "app/points/custompointfile.h"
#include "app/shell/doccutouthost.h"
#include "app/shell/kivapp.h"
#include "app/shell/mainframe.h"
#include "foundation/arcmsec.h"
#include "platform/profile/profile.h"
#include "platform/gdi/dc.h"
#include "platform/win/commandids.h"
#include "platform/win/cursor.h"
#include "platform/win/filedialog.h"
#include "platform/win/hyperlinkclipboard.h"
#include "platform/text/cp932.h"
#include "support/dialogdriver.h"
#include "support/imagecheck.h"
#include "support/messageboxrecorder.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr UINT kAreaCommand = 32791;

class AreaSelectionTest : public SampleProgramTest {
protected:
    // Closing the cut-out dialog writes its index.
    void SetUp() override { WritePrivateProfileString("environ", "cutfile", "C:\\KIV\\cut.lst", "C:\\KIV\\Kiv.ini"); }
    void TearDown() override { SetFileDialogAnswerer(nullptr); }

    CKivView* View() const { return dynamic_cast<CKivView*>(m_frame->GetActiveView()); }
    // The hand goes over the menu bar, where the menus open.
    void HandOverMenuBar() const
    {
        QWidget* bar = MenuBarOf(m_frame);
        wintest::SendMouse(bar, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(5, bar->height() / 2));
    }
    bool RowChecked() const
    {
        HandOverMenuBar();
        const QAction* row = MenuRow(m_frame, kAreaCommand);
        return row && row->isChecked();
    }
    bool ChooseAreaRow() const
    {
        HandOverMenuBar();
        return ChooseMenuRow(m_frame, kAreaCommand);
    }
    bool SelectionModeOn() const { return !Map().GetMouseScroll(); }
    // A drag with the left button over the map, the pointer coming to it.
    void Drag(QPoint from, QPoint to) const
    {
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, from);
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, (from + to) / 2);
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    }
    // Through the menu row: the mode goes on, a band is drawn and held,
    // and the mode goes off again; the row's mark follows the mode.
    void SelectAnArea()
    {
        EXPECT_EQ(RowChecked(), SelectionModeOn()) << "the row shows the mode";
        if (SelectionModeOn()) {
            ASSERT_TRUE(ChooseAreaRow());
            EXPECT_FALSE(SelectionModeOn());
        }
        ASSERT_TRUE(ChooseAreaRow());
        EXPECT_TRUE(SelectionModeOn()) << "on";
        EXPECT_TRUE(RowChecked());
        Drag(QPoint(100, 80), QPoint(300, 240));
        CRect held;
        View()->GetSelectionRect(held);
        EXPECT_LE(std::abs(held.left - 100), 1);
        EXPECT_LE(std::abs(held.top - 80), 1);
        EXPECT_LE(std::abs(held.right - 300), 1);
        EXPECT_LE(std::abs(held.bottom - 240), 1);
        EXPECT_TRUE(RowChecked()) << "still on while the band is held";
        ASSERT_TRUE(ChooseAreaRow());
        EXPECT_FALSE(SelectionModeOn()) << "off";
        EXPECT_FALSE(RowChecked());
    }
};

// Each way from a fresh start, where no cursor was set yet.
TEST_F(AreaSelectionTest, TheRowSelectsAnAreaAfterEveryWayTheCursorCouldBeLeft)
{
    const TempFolder folder;
    folder.Write("photo.jpg", photofixtures::ExifJpeg(320, 240, photofixtures::ExifFields{}));
    const std::string photo = folder / "photo.jpg";
    const std::string points = folder / "links.rdc";
    SetFileDialogAnswerer([&](const CFileDialogRequest& request, CString& chosen) {
        chosen = request.filter.find("jpg") != std::string::npos ? photo.c_str() : points.c_str();
        return IDOK;
    });
    const struct {
        const char* path;
        std::function<void()> walk;
        std::vector<std::string> boxes = {};
    } paths[] = {
        {"a band",
         [&] {
             ASSERT_TRUE(ChooseAreaRow());
             Drag(QPoint(50, 50), QPoint(150, 120));
         }},
        // Without the window system's grab, the release finds another window.
        {"a band let go over the status bar",
         [&] {
             ASSERT_TRUE(ChooseAreaRow());
             Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(50, 50));
             Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(150, 120));
             QWidget* bar = m_frame->m_wndStatusBar.GetWidget();
             wintest::SendMouse(bar, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(5, 5));
         }},
        {"a drag of the map", [&] { Drag(QPoint(200, 150), QPoint(220, 170)); }},
        {"a band across a point with a link",
         [&] {
             const POINT centre{Widget()->width() / 2, Widget()->height() / 2};
             const CLatLong place = MsecToLatLong(GroundAt(centre).x, GroundAt(centre).y);
             m_doc->SetMarkPosition(TRUE, &place);
             SetHyperlinkClipboard({"/srv/pages/index.html", "", platform::text::Cp932Literal("案内").c_str()});
             ASSERT_TRUE(ChooseMenuRow(m_frame, 32790));
             CKivCustomPointFile* const points = m_doc->GetUserPoints();
             ASSERT_EQ(points->GetCount(), 1);
             Shown();
             const POINT label =
                 PixelWhere(centre, [&](CPoint at) { return points->HitTest(at, &Map()) != nullptr; });
             ASSERT_GE(label.x, 0) << "the point is drawn at its place";
             ASSERT_TRUE(ChooseAreaRow());
             const QPoint over(label.x, label.y);
             Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, over - QPoint(60, 0));
             Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, over);
             EXPECT_EQ(GetCursor(), GetKivApp()->m_hMoveCursor) << "the link's cursor over the point";
             Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, over + QPoint(60, 40));
             Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, over + QPoint(60, 40));
         },
         {"このポイントを保存するポイント登録ファイルを指定してください"}},
        {"the photo windows",
         [&] {
             ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FILE_OPEN));
             CExifInfoDlg& dialog = m_frame->m_dlgExifInfo;
             ASSERT_NE(dialog.GetSafeHwnd(), 0u);
             wintest::Click(dialog.GetWidget(), CExifInfoDlg::IDC_SHOW_POSITION);
             wintest::Click(dialog.GetWidget(), CExifInfoDlg::IDC_SHOW_PICTURE);
             ASSERT_NE(dialog.GetPictureWindow().GetSafeHwnd(), 0u);
             QWidget* picture = dialog.GetPictureWindow().GetWidget();
             wintest::SendMouse(picture, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(20, 20));
             picture->close();
             dialog.GetWidget()->close();
             ASSERT_EQ(dialog.GetSafeHwnd(), 0u);
         }},
        {"a band for the cut-out dialog",
         [&] {
             ASSERT_TRUE(ChooseMenuRow(m_frame, 32812));
             CCutOutDialog* dialog = m_doc->m_pCutOutHost->GetDialog();
             ASSERT_NE(dialog, nullptr);
             wintest::Click(dialog->GetWidget(), CCutOutDialog::IDC_AREA);
             Drag(QPoint(50, 50), QPoint(150, 120));
             wintest::Click(dialog->GetWidget(), IDCANCEL);
         }},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        wintest::MessageBoxRecorder boxes;
        ProgramRun run;
        ASSERT_TRUE(Start(run));
        boxes.Clear();
        p.walk();
        SelectAnArea();
        EXPECT_EQ(boxes.Texts(), p.boxes);
    }
}

// The copied picture of a selected area carries the caption whole, right
// aligned at its foot, however narrow the area: none of its characters
// falls off the left edge.
TEST_F(AreaSelectionTest, TheCopiedAreaCarriesTheWholeCaption)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    CRect client;
    Map().GetClientRect(&client);
    for (const int width : {static_cast<int>(client.Width()) - 60, 240, 140}) {
        SCOPED_TRACE(width);
        const CRect area(30, 40, 30 + width, client.bottom - 30);
        ASSERT_TRUE(ChooseAreaRow());
        Drag(QPoint(area.left, area.top), QPoint(area.right, area.bottom));
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_EDIT_COPY));
        const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(ChooseAreaRow()) << "the mode goes off";
        ASSERT_EQ(copied.size(), QSize(area.Width(), area.Height()));

        // What the copy has beyond the map's own picture, in its lower half:
        // the caption.
        QImage map(area.Width(), area.Height(), QImage::Format_RGB32);
        {
            CDC dc(&map);
            Map().GetMapImage(static_cast<LONG>(dc.GetSafeHdc()), 0, 0, area.Width(), area.Height(), area.left,
                              area.top);
        }
        QRect caption;
        for (int y = area.Height() / 2; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x)
                if (copied.pixel(x, y) != map.pixel(x, y))
                    caption |= QRect(x, y, 1, 1);
        ASSERT_FALSE(caption.isNull()) << SavedAs(copied, "copied-area");
        EXPECT_GT(caption.left(), 0) << "the first character is whole" << SavedAs(copied, "copied-area");
        EXPECT_LT(caption.right(), area.Width() - 1);
        EXPECT_GT(caption.width(), area.Width() / 3) << "the caption is there to be read";
    }
}

} // namespace

namespace {

// A band held while the map scrolls under it (the arrow keys) stands on
// the ground it selected, which copy and print take, not on the pixels
// where it was drawn.
TEST_F(AreaSelectionTest, ABandHeldFollowsItsGroundWhenTheMapScrolls)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_TRUE(ChooseAreaRow());
    Drag(QPoint(100, 80), QPoint(300, 240));
    ASSERT_EQ(Shown().pixel(100, 160), qRgb(0, 0, 255)) << "the band's left edge";

    Key(Qt::Key_Right);
    ASSERT_TRUE(wintest::PumpUntil([this] { return !Map().GetIsScrolling(); }));
    CRect held;
    View()->GetSelectionRect(held);
    ASSERT_LT(held.left, 100) << "the ground went left";
    Map().Invalidate();
    const QImage& shown = Shown();
    EXPECT_EQ(shown.pixel(held.left, 160), qRgb(0, 0, 255)) << "the band's left edge on its ground";
    EXPECT_NE(shown.pixel(100, 160), qRgb(0, 0, 255)) << "none left where it was drawn";
    run.Close();
}

} // namespace
