// The scroller's window and the drawing tests need one Qt application for
// the whole program; Qt's offscreen platform (set by CTest) needs no display.

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
