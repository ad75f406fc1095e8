// The map control module's object as the module's controls use it: the
// shared data over the sample atlas, installed by its registry file on
// drive K: (the checkout's data folder), the list of live controls, and the
// message dialog whose closing redraws them.

#include "control98/insertmediadlg.h"
#include "control98/kivbookshelf.h"
#include "control98/kivcontrolmodule.h"

#include "platform/text/cp932.h"
#include "support/sampleatlasmachine.h"
#include "support/winsupport.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace control98;
using platform::text::Cp932Literal;
using wintest::CRecorderWnd;
using wintest::FlushDeletes;
using wintest::WholeClientInvalid;

// The registry subkey KV90-Sample of Sample.reg files the sample book under this code.
constexpr const char* kSampleArea = "KIV900";

const std::vector<wintest::Message> kReloadedOnce{{WM_KIV_RELOADAREA, 0, 0}};

CString Caption(const CWnd& window)
{
    CString caption;
    window.GetWindowText(caption);
    return caption;
}

class ControlModuleTest : public ::testing::Test {
protected:
    ControlModuleTest() { m_module.InitInstance(); }
    ~ControlModuleTest() override { m_module.ExitInstance(); }

    SampleAtlasMachine m_machine;
    CKivControlModule m_module;
};

TEST(ControlModule, ControlsFindTheModuleOnlyWhileItLives)
{
    EXPECT_EQ(GetControlModule(), nullptr);
    {
        CKivControlModule module;
        EXPECT_EQ(GetControlModule(), &module);
    }
    EXPECT_EQ(GetControlModule(), nullptr);
}

TEST_F(ControlModuleTest, SharedDataIsBuiltOnceAndFreedForGood)
{
    // Before the first control there is nothing to open.
    EXPECT_EQ(m_module.GetBookShelf(), nullptr);
    EXPECT_EQ(m_module.OpenBook(kSampleArea), nullptr);
    EXPECT_FALSE(m_module.ReleaseBook(kSampleArea));

    ASSERT_TRUE(m_module.InitSharedData());
    CKivBookShelf* shelf = m_module.GetBookShelf();
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(shelf->GetEntryData(kSampleArea), nullptr) << "the shelf read the installation";
    ASSERT_NE(m_module.GetMediaDlg(), nullptr);
    EXPECT_EQ(m_module.GetMediaDlg()->GetSafeHwnd(), 0u) << "the dialog object has no window yet";
    // A later control uses what the first built.
    EXPECT_FALSE(m_module.InitSharedData());
    EXPECT_EQ(m_module.GetBookShelf(), shelf);

    const CKivBook* book = m_module.OpenBook(kSampleArea);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(m_module.OpenBook(kSampleArea), book);
    EXPECT_EQ(m_module.OpenBook("KIV10"), nullptr);

    // Freed with the book still open: a control still alive finds nothing,
    // and the shared data is not built again.
    m_module.FreeSharedData();
    EXPECT_EQ(m_module.GetBookShelf(), nullptr);
    EXPECT_EQ(m_module.GetMediaDlg(), nullptr);
    EXPECT_EQ(m_module.OpenBook(kSampleArea), nullptr);
    EXPECT_FALSE(m_module.ReleaseBook(kSampleArea));
    EXPECT_FALSE(m_module.InitSharedData());
    EXPECT_EQ(m_module.GetBookShelf(), nullptr);
}

// However the modeless dialog closes, every listed control that has a
// window is invalidated without erasing and gets the reload message posted;
// a control taken off the list gets nothing. The dialog can show again.
TEST_F(ControlModuleTest, ClosingTheMediaDialogRedrawsEveryListedControl)
{
    ASSERT_TRUE(m_module.InitSharedData());
    CInsertMediaDlg& dialog = *m_module.GetMediaDlg();
    const struct {
        const char* way;
        const char* title;  // UTF-8
        std::function<void(CInsertMediaDlg&)> close;
    } kWays[] = {
        {"OK", "", [](CInsertMediaDlg& d) { d.GetWidget()->findChild<QPushButton*>(QString::number(IDOK))->click(); }},
        {"Escape", "地図", [](CInsertMediaDlg& d) { static_cast<QDialog*>(d.GetWidget())->reject(); }},
        {"WM_CLOSE from a map window", "", [](CInsertMediaDlg& d) { d.PostMessage(WM_CLOSE); }},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.way);
        CRecorderWnd first({WM_KIV_RELOADAREA});
        CRecorderWnd second({WM_KIV_RELOADAREA});
        CRecorderWnd removed({WM_KIV_RELOADAREA});
        CRecorderWnd windowless({WM_KIV_RELOADAREA});
        // Hidden, so that what is invalid stays so while events are handled.
        for (CRecorderWnd* window : {&first, &second, &removed}) {
            ASSERT_TRUE(window->CreateEx(0, nullptr, "map", WS_POPUP, 0, 0, 120, 90, 0, 0));
            window->ValidateRect(nullptr);
        }
        for (CRecorderWnd* window : {&first, &removed, &windowless, &second})
            m_module.AddControlWindow(window);
        m_module.RemoveControlWindow(&removed);

        dialog.m_strTitle = Cp932Literal(way.title).c_str();
        dialog.m_strMessage = Cp932Literal("関東の CD-ROM を挿入してください。").c_str();
        ASSERT_TRUE(dialog.Create(nullptr));
        CString message;
        dialog.GetDlgItemText(CInsertMediaDlg::IDC_MESSAGE, message);
        EXPECT_EQ(message, dialog.m_strMessage);
        EXPECT_EQ(Caption(dialog), *way.title ? dialog.m_strTitle : CString(Cp932Literal("ﾒｯｾｰｼﾞ").c_str()));
        EXPECT_FALSE(first.GetUpdateRect(nullptr));

        way.close(dialog);
        ASSERT_TRUE(wintest::PumpUntil([&] { return dialog.GetSafeHwnd() == 0; }));
        EXPECT_TRUE(WholeClientInvalid(first));
        EXPECT_TRUE(WholeClientInvalid(second));
        EXPECT_FALSE(removed.GetUpdateRect(nullptr));
        ASSERT_TRUE(wintest::PumpUntil([&] { return !second.m_messages.empty(); }));
        QCoreApplication::processEvents();
        for (const CRecorderWnd* window : {&first, &second})
            EXPECT_EQ(window->m_messages, kReloadedOnce);
        EXPECT_TRUE(removed.m_messages.empty());

        for (CRecorderWnd* window : {&first, &windowless, &second})
            m_module.RemoveControlWindow(window);
        for (CRecorderWnd* window : {&first, &second, &removed})
            window->DestroyWindow();
        FlushDeletes();
    }
}

TEST_F(ControlModuleTest, TheModalMediaDialogEndsWithoutARedraw)
{
    ASSERT_TRUE(m_module.InitSharedData());
    CRecorderWnd control({WM_KIV_RELOADAREA});
    ASSERT_TRUE(control.CreateEx(0, nullptr, "map", WS_POPUP, 0, 0, 120, 90, 0, 0));
    control.ValidateRect(nullptr);
    m_module.AddControlWindow(&control);
    for (const int button : {IDOK, IDCANCEL}) {
        QTimer::singleShot(0, [button] {
            auto* dialog = static_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (button == IDOK)
                dialog->findChild<QPushButton*>(QString::number(IDOK))->click();
            else
                dialog->reject();
        });
        EXPECT_EQ(m_module.GetMediaDlg()->DoModal(), button);
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(control.GetUpdateRect(nullptr));
    EXPECT_TRUE(control.m_messages.empty());
    m_module.RemoveControlWindow(&control);
    control.DestroyWindow();
    FlushDeletes();
}

} // namespace
