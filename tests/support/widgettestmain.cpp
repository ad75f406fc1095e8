// The main of a test program whose tests make windows: one Qt application
// for the whole program; Qt's offscreen platform (set by CTest) needs no
// display.

#include "support/widgettestguards.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    HoldWidgetTestsToTheirWindows();
    return RUN_ALL_TESTS();
}
