// The main window's bars as a person finds them on a fresh start, at the
// size the window opens with: every control of every bar shown, none kept
// behind a bar's overflow button, the keyword box reached by Ctrl+F and a
// search run from it.

#include "databaseatlasmachine.h"
#include "app/programrun.h"

#include "app/menuuser.h"

#include "app/search/searchresultdlg.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"
#include "support/dialogdriver.h"
#include "support/messageboxrecorder.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// The atlas with its own copy of the search database.
class FrameBarsTest : public ::testing::Test {
protected:
    void TearDown() override { SetFileDialogAnswerer(nullptr); }
    bool Start(ProgramRun& run)
    {
        if (!run.Start())
            return false;
        m_frame = run.Frame();
        return m_frame != nullptr;
    }

    QMainWindow* Window() const { return static_cast<QMainWindow*>(m_frame->GetWidget()); }

    // The controls of the shown bars that do not show whole inside their
    // bar, or whose bar is not inside the window.
    std::vector<std::string> HiddenControls() const
    {
        std::vector<std::string> hidden;
        for (QToolBar* bar : Window()->findChildren<QToolBar*>()) {
            if (!bar->isVisible())
                continue;
            const std::string name = bar->windowTitle().toStdString();
            if (!Window()->rect().contains(bar->geometry()))
                hidden.push_back(name + " reaches outside the window");
            for (QAction* action : bar->actions()) {
                const QWidget* control = bar->widgetForAction(action);
                if (action->isVisible() && !(control && control->isVisible() && bar->rect().contains(control->geometry())))
                    hidden.push_back(name + ": " + (action->isSeparator() ? "a separator" : action->text().toStdString()));
            }
        }
        return hidden;
    }

    DatabaseAtlasMachine m_machine;
    CMainFrame* m_frame = nullptr;
    wintest::MessageBoxRecorder m_recorder;
};

TEST_F(FrameBarsTest, EveryBarShowsWholeAtTheFirstSizeAndCtrlFSearchesFromTheKeywordBox)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    QCoreApplication::processEvents();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(Window()->size(), screen.size() * 3 / 4) << "the window's first size";
    for (CControlBar* bar : {static_cast<CControlBar*>(&m_frame->m_wndIconBar),
                             static_cast<CControlBar*>(&m_frame->m_wndSearchBar),
                             static_cast<CControlBar*>(&m_frame->m_wndHierarchyBar)})
        EXPECT_TRUE(bar->GetWidget()->isVisible()) << bar->GetWidget()->windowTitle().toStdString();
    for (const std::string& control : HiddenControls())
        ADD_FAILURE() << control;
    // The icon bar's buttons show their pictures.
    auto* icons = qobject_cast<QToolBar*>(m_frame->m_wndIconBar.GetWidget());
    for (QAction* action : icons->actions())
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << action->text().toStdString();

    // Ctrl+F: what is typed lands in the keyword box, and Enter searches.
    PressKey(m_frame, Qt::Key_F, Qt::ControlModifier);
    QWidget* box = m_frame->m_wndSearchBar.m_keywordCombo.GetWidget();
    wintest::PumpUntil([box] { return box->isAncestorOf(QApplication::focusWidget()); }, 30000);
    QWidget* typedInto = QApplication::focusWidget();
    ASSERT_TRUE(box->isVisible() && box->isAncestorOf(typedInto)) << "the keyword box has the keys";
    for (const QChar ch : QString::fromUtf8("みなとみらい")) {
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(typedInto, &typed);
    }
    EXPECT_EQ(m_frame->m_wndSearchBar.GetKeyword(), platform::text::Cp932Literal("みなとみらい").c_str());
    // Without a condition the search may ask first: 検索開始 goes on.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (QWidget* confirm = QApplication::activeModalWidget())
            wintest::Click(confirm, IDOK);
    });
    answer.start();
    QTest::keyClick(typedInto, Qt::Key_Return);
    wintest::PumpUntil([this] { return m_frame->m_pSearchResultDlg && m_frame->m_pSearchResultDlg->GetSafeHwnd(); },
                       30000);
    answer.stop();
    ASSERT_TRUE(m_frame->m_pSearchResultDlg && m_frame->m_pSearchResultDlg->GetSafeHwnd()) << "no search ran";
    CString keyword;
    m_frame->m_pSearchResultDlg->GetDlgItemText(CSearchResultDlg::IDC_KEYWORD, keyword);
    EXPECT_EQ(keyword, platform::text::Cp932Literal("みなとみらい").c_str());
    m_frame->m_pSearchResultDlg->DestroyWindow();
}

// A window too narrow for the keyword bar keeps the box behind the bar's
// overflow button: Ctrl+F shows it there, and the keys go to it.
TEST_F(FrameBarsTest, CtrlFShowsTheKeywordBoxFromBehindTheOverflowButton)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    Window()->resize(160, Window()->height());
    QCoreApplication::processEvents();
    QWidget* box = m_frame->m_wndSearchBar.m_keywordCombo.GetWidget();
    ASSERT_FALSE(box->isVisible()) << "the box fits: the window is not narrow enough";
    PressKey(m_frame, Qt::Key_F, Qt::ControlModifier);
    wintest::PumpUntil([box] { return box->isAncestorOf(QApplication::focusWidget()); }, 30000);
    EXPECT_TRUE(box->isVisible());
    ASSERT_TRUE(box->isAncestorOf(QApplication::focusWidget())) << "the keys go elsewhere";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Tokyo"));
    EXPECT_EQ(m_frame->m_wndSearchBar.GetKeyword(), "Tokyo");
}

} // namespace
