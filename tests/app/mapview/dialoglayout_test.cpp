// What a person sees of each dialog of the program on the sample atlas:
// every dialog opened the way its user opens it (its menu row, a button of
// the dialog before it), looked at at the size it opens with (each tab of
// a sheet in turn), photographed, and closed. A control that is cut,
// crushed or lies over another is named with its dialog.

#include "databaseatlasmachine.h"

#include "app/menuuser.h"
#include "app/programrun.h"

#include "app/shell/kivdoc.h"
#include "app/shell/mainframe.h"
#include "app/shell/resourceids.h"
#include "platform/com/propertyframe.h"
#include "platform/gdi/printerdefaults.h"
#include "platform/profile/profile.h"
#include "platform/win/commandids.h"
#include "resources/vstrn98ocx/controlguids.h"
#include "resources/vstrnct2ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/dialogdriver.h"
#include "support/layoutcheck.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Where the pictures of the dialogs go, for a person to look at.
const QString kPictures = QStringLiteral(KIV_SCREENSHOT_DIR "/dialogs");

std::set<QWidget*> ShownWindows()
{
    std::set<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.insert(widget);
    return shown;
}

class DialogLayoutTest : public wintest::BoxAnsweringTest {
protected:
    void SetUp() override
    {
        BoxAnsweringTest::SetUp();
        // A printer, so that the print sheet shows its figures.
        UsePdfPrinter(QDir::temp().filePath(QStringLiteral("kiv-layout.pdf")), 9, DMORIENT_PORTRAIT, 300);
        QDir().mkpath(kPictures);
        // The settings scripts/run adds: the cut-outs' index and the
        // handheld link's, which keeps the handheld export's menu row.
        ASSERT_TRUE(WritePrivateProfileString("environ", "cutfile", "C:\\KIV\\cut.lst", "C:\\KIV\\Kiv.ini"));
        ASSERT_TRUE(WritePrivateProfileString("environ", "zaurusconnect", "4206593", "C:\\KIV\\Kiv.ini"));
        ASSERT_TRUE(WritePrivateProfileString("environ", "bookmarkfile", "C:\\KIV\\Bookmark.txt", "C:\\KIV\\Kiv.ini"));
        ASSERT_TRUE(m_run.Start());
        m_frame = m_run.Frame();
        m_doc = dynamic_cast<CKivDoc*>(m_frame->GetActiveDocument());
        ASSERT_NE(m_doc, nullptr);
    }
    void TearDown() override
    {
        m_run.Close();
        UseSystemDefaultPrinter();
        BoxAnsweringTest::TearDown();
    }

    // Looks at the window and each page of its tabs; the faults found.
    std::vector<std::string> Look(QWidget* window, const std::string& name)
    {
        QCoreApplication::sendPostedEvents();
        std::vector<std::string> faults;
        // Qt's own dialogs (files, colours) are Qt's to lay out.
        const bool ours = !window->inherits("QFileDialog") && !window->inherits("QColorDialog");
        const auto lookNow = [&](const std::string& page) {
            const std::vector<std::string> found =
                ours ? wintest::LayoutFaults(window, page) : std::vector<std::string>{};
            faults.insert(faults.end(), found.begin(), found.end());
            window->grab().save(kPictures + "/" + QString::fromStdString(page) + ".png");
        };
        lookNow(name);
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            if (!tabs->isVisibleTo(window))
                continue;
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == first)
                    continue;
                tabs->setCurrentIndex(i);
                QCoreApplication::sendPostedEvents();
                lookNow(name + "-" + std::to_string(i));
            }
            tabs->setCurrentIndex(first);
        }
        m_looked.push_back(name);
        return faults;
    }

    static void CloseWindow(QWidget* window)
    {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        QCoreApplication::sendPostedEvents();
        if (window && window->isVisible())
            window->close();
        QCoreApplication::sendPostedEvents();
    }

    // Runs open(), which should bring up one window (modal or not), looks
    // at it and closes it. The faults, or that nothing opened.
    std::vector<std::string> OpenLookClose(const std::string& name, const std::function<bool()>& open,
                                           const std::function<void(QWidget*)>& before = {})
    {
        const std::set<QWidget*> earlier = ShownWindows();
        std::cerr << "opening " << name << std::endl;
        std::vector<std::string> faults;
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        std::set<QWidget*> closing;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || earlier.count(modal) || closing.count(modal))
                return;
            closing.insert(modal);
            // A window the first one opened in turn is closed unlooked at.
            if (!seen) {
                seen = true;
                if (before)
                    before(modal);
                faults = Look(modal, name);
            }
            CloseWindow(modal);
        });
        poll.start();
        if (!open())
            return {name + ": its row or button is disabled or missing"};
        wintest::PumpUntil(
            [&] {
                if (seen)
                    return true;
                for (QWidget* window : ShownWindows())
                    if (!earlier.count(window))
                        return true;
                return false;
            },
            2000);
        if (seen)
            return faults;
        for (QWidget* window : ShownWindows()) {
            if (earlier.count(window))
                continue;
            if (before)
                before(window);
            faults = Look(window, name);
            CloseWindow(window);
            return faults;
        }
        return {name + ": nothing opened"};
    }

    std::vector<std::string> ByMenu(const std::string& name, UINT nID, const std::function<void(QWidget*)>& before = {})
    {
        return OpenLookClose(name, [&] { return programtest::ChooseMenuRow(m_frame, nID); }, before);
    }

    std::vector<std::string> ByToolButton(const std::string& name, CToolBar& bar, UINT nID)
    {
        return OpenLookClose(name, [&] {
            auto* tool = qobject_cast<QToolBar*>(bar.GetWidget());
            const int index = bar.CommandToIndex(nID);
            if (!tool || index < 0 || index >= tool->actions().size() || !tool->actions()[index]->isEnabled())
                return false;
            tool->actions()[index]->trigger();
            return true;
        });
    }

    DatabaseAtlasMachine m_machine;
    ProgramRun m_run;
    CMainFrame* m_frame = nullptr;
    CKivDoc* m_doc = nullptr;
    std::vector<std::string> m_looked;
};

struct MenuDialog {
    const char* name;          // the picture's name
    UINT row;                  // the menu row that opens it
    const char* told = nullptr;  // what it says instead on this machine
};

// Every dialog a menu row of the sample atlas opens at once.
const MenuDialog kMenuDialogs[] = {
    {"print-settings", 32792},
    {"display-scale", 32783},
    {"latitude-longitude", 32872},
    {"area-change", 32849},
    {"display-size", 32844},
    {"page-bookmark-add", 41118},
    {"page-bookmark-edit", 41119},
    {"bookmark-edit", 42199},
    {"script-wizard", ID_SCRIPT_WIZARD},
    {"measure", 41113},
    {"point-register", ID_POINTS_NEW},
    {"figure-list", ID_FIGURES_NEW},
    {"cut-out", 32812},
    {"handheld-send", 32850},
    {"modem-settings", 32882, "モデムがインストールされていません。"},
    {"gps-driver", 32841},
    {"gps-display", 32890},
    {"about", ID_APP_ABOUT},
};

TEST_F(DialogLayoutTest, EveryDialogShowsEachControlWholeAtItsOpeningSize)
{
    std::vector<std::string> faults;
    for (const MenuDialog& dialog : kMenuDialogs) {
        m_boxes.clear();
        std::vector<std::string> found = ByMenu(dialog.name, dialog.row);
        if (dialog.told && m_boxes == std::vector<std::string>{dialog.told} &&
            found == std::vector<std::string>{std::string(dialog.name) + ": nothing opened"})
            continue;
        faults.insert(faults.end(), found.begin(), found.end());
    }
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    std::cout << "dialogs looked at: " << m_looked.size() << "\n";
    for (const std::string& name : m_looked)
        std::cout << "  " << name << "\n";
}

// The property pages of both map controls, in the property frame a host
// shows them in: the program's own map control for the first edition, a
// second-edition control made in a window of its own.
TEST_F(DialogLayoutTest, BothControlsPropertyPagesShowEachControlWhole)
{
    std::vector<std::string> faults;
    const auto showPages = [&](const std::string& name, IUnknown* control, std::vector<CLSID> pages) {
        ASSERT_NE(control, nullptr) << name;
        const std::vector<std::string> found = OpenLookClose(name, [&] {
            OleCreatePropertyFrame(m_frame->GetSafeHwnd(), "地図", 1, &control, static_cast<ULONG>(pages.size()),
                                   pages.data());
            return true;
        });
        faults.insert(faults.end(), found.begin(), found.end());
    };
    showPages("vstrn98-properties", m_doc->m_map.GetControlUnknown(),
              {CLSID_VstrnMapPropPage, CLSID_VstrnMapPropPageShape});

    ASSERT_EQ(CallEntry(KIV_VSTRNCT2_OCX, "DllRegisterServer"), S_OK);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0));
    CWnd map;
    ASSERT_TRUE(map.CreateControl(CLSID_VstrnMap2, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1012));
    showPages("vstrnct2-properties", map.GetControlUnknown(),
              {CLSID_VstrnMap2PropPage, CLSID_VstrnMap2PropPageShape});
    map.DestroyWindow();
    host.DestroyWindow();
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// The cut-out and the handheld dialogs from their tool buttons too, on a
// program just started: they open (or say why not) at once.
TEST_F(DialogLayoutTest, TheCutOutAndHandheldButtonsOpenTheirDialogsOnAFreshStart)
{
    EXPECT_EQ(ByToolButton("cut-out-button", m_frame->m_wndIconBar, 32812), std::vector<std::string>{});
    EXPECT_EQ(ByToolButton("handheld-send-button", m_frame->m_wndIconBar, 32850), std::vector<std::string>{});
}

} // namespace
