// System colours and metrics from Qt's palette and screen, and the wait
// cursor.

#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"
#include "platform/win/sysmetrics.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

// The colour parts run from 10 to 22, 100 to 112 and 200 to 212 over the thirteen cases. The
// ranges never meet, so swapped red and blue, or one element taking another's role, gives a wrong
// value.
TEST(SysColors, EachElementTakesItsRoleOfThePaletteAsRedGreenBlue)
{
    struct Case {
        int element;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    };
    // COLOR_GRAYTEXT and COLOR_WINDOWTEXT share the role Text and differ only in the group. Entry
    // 1 expects (11, 101, 201) and entry 6 expects (16, 106, 206), so a lookup that ignores the
    // group fails.
    const Case cases[] = {
        {COLOR_WINDOW, QPalette::Active, QPalette::Base},
        {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text},
        {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
        {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
        {COLOR_3DFACE, QPalette::Active, QPalette::Button},
        {COLOR_3DSHADOW, QPalette::Active, QPalette::Dark},
        {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text},
        {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
        {COLOR_3DHILIGHT, QPalette::Active, QPalette::Light},
        {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
        {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
        {COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText},
        {COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase},
    };
    // The palette belongs to the whole application, so it is kept here and put back at the end;
    // later tests would otherwise see these colours.
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    // A colour of its own for each element, its three parts all different.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        palette.setColor(cases[i].group, cases[i].role, QColor(10 + i, 100 + i, 200 + i));
    QApplication::setPalette(palette);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(GetSysColor(cases[i].element), RGB(10 + i, 100 + i, 200 + i)) << cases[i].element;
    // An element outside the table gives 0, which is also the value of black, so a caller cannot
    // tell the two apart.
    EXPECT_EQ(GetSysColor(1), 0u) << "the desktop is no element of ours";
    // Reached even when a colour was wrong, because EXPECT_EQ goes on after a failure where
    // ASSERT_EQ would leave the test.
    QApplication::setPalette(saved);
}

TEST(SystemMetrics, AFullScreenWindowsClientAreaIsTheScreenWithoutPanelsAndCaption)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), available.width());
    // Only the height loses the caption: with 1040 pixels available and a caption of 20, the
    // client area is 1020 high.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), available.height() - GetSystemMetrics(SM_CYCAPTION));
    EXPECT_LE(GetSystemMetrics(SM_CYFULLSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// BitmapCursor stands for "no override cursor". That works because no test here sets a bitmap
// cursor as the override.
Qt::CursorShape Shown()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BitmapCursor;  // none: each window's own
}

TEST(WaitCursor, NestsAndGivesWayToTheArrowWhileABoxAsks)
{
    Qt::CursorShape whileAsked = Qt::BitmapCursor;
    // The answerer runs inside AfxMessageBox, so it sees the cursor as it is while the box is up;
    // IDOK then ends the box.
    SetMessageBoxAnswerer([&](const CMessageBoxRequest&) {
        whileAsked = Shown();
        return IDOK;
    });
    {
        CWaitCursor outer;
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        {
            const CWaitCursor inner;
            AfxMessageBox("?");
            EXPECT_EQ(whileAsked, Qt::ArrowCursor);
            EXPECT_EQ(Shown(), Qt::WaitCursor) << "back after the box";
        }
        EXPECT_EQ(Shown(), Qt::WaitCursor) << "the outer one is still on";
        // Something else took the application's cursor; Restore brings the wait cursor back.
        QGuiApplication::changeOverrideCursor(QCursor(Qt::CrossCursor));
        // changeOverrideCursor replaced the top cursor without adding one, so the nesting is as
        // deep as before and the end of outer still leaves no override cursor.
        outer.Restore();
        EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(Shown(), Qt::BitmapCursor);
    // Both wait cursors have ended by now, so this call has nothing to undo and must not upset the
    // count.
    EndWaitCursor();
    EXPECT_EQ(Shown(), Qt::BitmapCursor) << "an end without a beginning does nothing";
    // whileAsked still holds ArrowCursor from the first box, so finding BitmapCursor afterwards
    // proves that the answerer ran again.
    AfxMessageBox("?");
    EXPECT_EQ(whileAsked, Qt::BitmapCursor) << "without a wait cursor the box leaves the cursors alone";
}

} // namespace
