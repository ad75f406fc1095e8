// What every test program whose tests make windows holds its tests to: a
// message box that a test does not answer fails the test instead of waiting
// for a user who never comes, and after the last test no window is left
// (every window the tests made was destroyed). Installed by the programs'
// mains.
#pragma once

#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "platform/win/wndinternal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

#include <gtest/gtest.h>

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

inline void HoldWidgetTestsToTheirWindows()
{
    ::testing::AddGlobalTestEnvironment(new CNoWindowsLeft);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CUnansweredBoxesFail);
}
