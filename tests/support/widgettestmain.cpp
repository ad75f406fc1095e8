// The main of a test program whose tests make windows: one Qt application
// for the whole program; Qt's offscreen platform (set by CTest) needs no
// display. After the last test no window may be left: every window the
// tests made was destroyed.

#include "platform/win/wndinternal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

class CNoWindowsLeft : public ::testing::Environment {
public:
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(WindowTable().GetCount(), 0u) << "windows left undestroyed";
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    ::testing::AddGlobalTestEnvironment(new CNoWindowsLeft);
    return RUN_ALL_TESTS();
}
