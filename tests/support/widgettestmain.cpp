// The main of a test program whose tests make windows: one Qt application
// for the whole program; Qt's offscreen platform (set by CTest) needs no
// display. A message box that a test does not answer fails the test
// instead of waiting for a user who never comes. After the last test no
// window may be left: every window the tests made was destroyed.

#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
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

// Before each test, boxes are answered by failing it.
class CUnansweredBoxesFail : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        SetMessageBoxAnswerer([](const CMessageBoxRequest& request) {
            ADD_FAILURE() << "unanswered message box: " << platform::text::Cp932ToUtf8(request.text.str());
            return IDCANCEL;
        });
    }
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    ::testing::AddGlobalTestEnvironment(new CNoWindowsLeft);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CUnansweredBoxesFail);
    return RUN_ALL_TESTS();
}
