/*
 * Takes one drag picture through its whole life over a list that has no backing image: refused
 * starts, begin, enter, move, hide, show, leave and end. The picture is found among Qt's top-level
 * widgets by object name, so position, visibility and pixels are read from the real label. The
 * order matters, since the static CImageList calls share one drag.
 */
#include "controlhost.h"

#include "platform/gdi/imagelist.h"
#include "platform/win/listctrl.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

namespace {

// Null means that no top-level widget has the name, or that the one that has it is not a QLabel.
QLabel* DragWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "kivDragImage")
            return qobject_cast<QLabel*>(widget);
    return nullptr;
}

TEST(DragImage, OverAWindowWithoutItsOwnPictureItShowsInAWindowOfItsOwn)
{
    wintest::CControlHost host;
    ASSERT_TRUE(host.CreateHost());
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 200, 200), &host, 1019));
    ASSERT_EQ(list.GetBackingImage(), nullptr) << "Qt paints the list";

    CImageList images;
    ASSERT_TRUE(images.Create(4, 4, ILC_MASK, 1, 0));
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The mask check on pixel (0, 0) below needs this one transparent corner.
    red.setPixel(0, 0, qRgba(0, 0, 0, 0));
    const HICON icon = CreateIconFromImage(red);
    images.Add(icon);
    DestroyIcon(icon);

    EXPECT_FALSE(CImageList::DragEnter(&list, CPoint(20, 30))) << "no drag yet";
    EXPECT_FALSE(images.BeginDrag(1, CPoint(0, 0))) << "no such image";
    ASSERT_TRUE(images.BeginDrag(0, CPoint(1, 2)));
    EXPECT_FALSE(images.BeginDrag(0, CPoint(1, 2))) << "one drag at a time";
    ASSERT_TRUE(CImageList::DragEnter(&list, CPoint(20, 30)));
    QLabel* shown = DragWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    // The corner is the drag point less the hot spot: (20, 30) - (1, 2) = (19, 28), mapped to the
    // screen.
    EXPECT_EQ(shown->pos(), list.GetWidget()->mapToGlobal(QPoint(19, 28))) << "the hot spot at the point";
    const QImage picture = shown->pixmap().toImage();
    EXPECT_EQ(picture.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << "the mask leaves the corner out";

    ASSERT_TRUE(CImageList::DragMove(CPoint(40, 50)));
    EXPECT_EQ(shown->pos(), list.GetWidget()->mapToGlobal(QPoint(39, 48)));
    CImageList::DragShowNolock(FALSE);
    EXPECT_FALSE(shown->isVisible());
    CImageList::DragShowNolock(TRUE);
    EXPECT_TRUE(shown->isVisible());
    ASSERT_TRUE(CImageList::DragLeave(&list));
    EXPECT_FALSE(shown->isVisible());
    CImageList::EndDrag();
    EXPECT_EQ(DragWindow(), nullptr);
    EXPECT_FALSE(CImageList::DragMove(CPoint(1, 1)));

    host.DestroyWindow();
    wintest::FlushDeletes();
}

} // namespace
