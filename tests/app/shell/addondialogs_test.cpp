// The add-on dialogs in the program: what the download confirmation (349)
// and the settings (350) keep in "autopullenable", and the list editor
// (353) opened with 42729: every line shown, deleting, the list written
// back in title order, a list that cannot be read or written.

#include "mapprogram.h"

#include "app/menuholding.h"

#include "app/shell/addondialogs.h"
#include "app/shell/resourceids.h"
#include "platform/files/atomicfile.h"
#include "support/dialogdriver.h"
#include "support/widgetinput.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace wintest;
using platform::text::Cp932Literal;

constexpr char kIni[] = "C:\\KIV\\Kiv.ini";
constexpr char kList[] = "C:\\ADDON\\addon.lst";
constexpr char kAddOnEnviron[] = "addondirectory=C:\\ADDON\r\naddonlistfile=addon.lst\r\n";

// "autopullenable" as the environment file holds it; "-" when missing.
std::string AutoPull(const MapMachine& machine)
{
    const std::string ini = machine.Read(kIni);
    const std::string key = "autopullenable=";
    const size_t at = ini.find(key);
    if (at == std::string::npos)
        return "-";
    const size_t start = at + key.size();
    return ini.substr(start, ini.find_first_of("\r\n", start) - start);
}

std::string Environ(const char* autoPull)
{
    return *autoPull ? std::string("autopullenable=") + autoPull + "\r\n" : std::string();
}

bool Checked(QWidget* window, int nID) { return Find<QAbstractButton>(window, nID)->isChecked(); }

TEST(AddonDownloadDlg, TheAnswerIsKeptOnlyWhenTheBoxAsksNotToBeAskedAgain)
{
    struct Case {
        const char* setting;  // "" for none
        bool boxShown;        // the box as the dialog opens
        bool clickBox;
        int button;
        const char* stored;
    };
    const Case cases[] = {
        {"ASK", false, false, IDOK, "ASK"},
        {"ASK", false, false, IDCANCEL, "ASK"},  // not "FALSE": it asks again next time
        {"", false, true, IDOK, "TRUE"},
        {"ask", false, true, IDCANCEL, "FALSE"},
        {"TRUE", true, true, IDOK, "ASK"},
        {"FALSE", true, false, IDOK, "TRUE"},
    };
    const MapMachine machine;
    const MapProgram program;
    ASSERT_TRUE(program.Ready());
    for (const Case& c : cases) {
        const std::string what = std::string(c.setting) + " " + std::to_string(c.button);
        machine.WriteEnvironment(Environ(c.setting));
        CAddonDownloadDlg dialog(CString("http://s.test/a.mps"), nullptr);
        WhileModal({[&](QWidget* window) {
            EXPECT_EQ(window->windowTitle(), QString::fromUtf8("ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄ ： ﾀﾞｳﾝﾛｰﾄﾞの確認"));
            EXPECT_EQ(Find<QLineEdit>(window, CAddonDownloadDlg::IDC_URL)->text(), "http://s.test/a.mps");
            EXPECT_EQ(Checked(window, CAddonDownloadDlg::IDC_DONT_SHOW), c.boxShown) << what;
            if (c.clickBox)
                Find<QAbstractButton>(window, CAddonDownloadDlg::IDC_DONT_SHOW)->click();
            Click(window, c.button);
        }});
        EXPECT_EQ(dialog.DoModal(), c.button == IDOK ? 1 : 2) << what;
        EXPECT_EQ(AutoPull(machine), c.stored) << what;
    }
}

TEST(AddonSettingDlg, TheChoiceShowsAndStoresTheSetting)
{
    struct Case {
        const char* setting;
        int shown;
        int chosen;  // 0 for Cancel
        const char* stored;
    };
    const Case cases[] = {
        {"TRUE", CAddonSettingDlg::IDC_LOAD, CAddonSettingDlg::IDC_DONT_LOAD, "FALSE"},
        {"false", CAddonSettingDlg::IDC_DONT_LOAD, CAddonSettingDlg::IDC_ASK, "ASK"},
        {"", CAddonSettingDlg::IDC_ASK, CAddonSettingDlg::IDC_LOAD, "TRUE"},
        {"ASK", CAddonSettingDlg::IDC_ASK, 0, "ASK"},
        {"TRUE", CAddonSettingDlg::IDC_LOAD, 0, "TRUE"},
    };
    const MapMachine machine;
    const MapProgram program;
    ASSERT_TRUE(program.Ready());
    for (const Case& c : cases) {
        machine.WriteEnvironment(Environ(c.setting));
        CAddonSettingDlg dialog(nullptr);
        WhileModal({[&](QWidget* window) {
            for (const int radio : {CAddonSettingDlg::IDC_LOAD, CAddonSettingDlg::IDC_DONT_LOAD, CAddonSettingDlg::IDC_ASK})
                EXPECT_EQ(Checked(window, radio), radio == c.shown) << c.setting << " " << radio;
            if (c.chosen)
                Find<QAbstractButton>(window, c.chosen)->click();
            Click(window, c.chosen ? IDOK : IDCANCEL);
        }});
        dialog.DoModal();
        EXPECT_EQ(AutoPull(machine), c.stored) << c.setting << " " << c.chosen;
    }
}

class AddonEditDlgTest : public BoxAnsweringTest {
protected:
    // The program, and then the list with its scripts (the program keeps
    // the list it finds at its start in order).
    bool Start(const std::string& list)
    {
        m_program = std::make_unique<MapProgram>();
        m_machine.Write(kList, list);
        for (const char* file : {"a.mps", "b.mps", "c.mps", "k.mps"})
            m_machine.Write(std::string("C:\\ADDON\\") + file, "theme str=\"x\"");
        return m_program->Ready();
    }
    void Edit(std::vector<std::function<void(QWidget*)>> steps)
    {
        WhileModal(std::move(steps));
        m_program->m_frame->SendMessage(WM_COMMAND, ID_ADDON_EDIT);
    }
    static QTreeWidget* List(QWidget* window) { return Find<QTreeWidget>(window, CAddonEditDlg::IDC_LIST); }
    static std::vector<std::string> Rows(QWidget* window)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < List(window)->topLevelItemCount(); ++i)
            rows.push_back(List(window)->topLevelItem(i)->text(0).toStdString());
        return rows;
    }
    // The user clicks the row, with Ctrl to add it to the selection.
    static void Select(QWidget* window, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTreeWidget* list = List(window);
        const QPoint at = list->visualItemRect(list->topLevelItem(row)).center();
        SendMouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at, modifiers);
        SendMouse(list->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at, modifiers);
        QApplication::processEvents();
    }
    static bool DeleteEnabled(QWidget* window) { return Find<QAbstractButton>(window, CAddonEditDlg::IDC_DELETE)->isEnabled(); }

    MapMachine m_machine{kAddOnEnviron};
    std::unique_ptr<MapProgram> m_program;
};

// A repeated title shows twice; deleting one removes the title, so neither
// line is written back; the rest is written in title order without the
// fields past the second, and the menu follows.
TEST_F(AddonEditDlgTest, DeletedTitlesLeaveTheListAndTheMenu)
{
    const std::string katakana = Cp932Literal("ｶ");
    ASSERT_TRUE(Start("c,c.mps,extra\r\na,a.mps\r\n" + katakana + ",k.mps\r\nshort\r\na,b.mps\r\nb,b.mps\r\n"));
    Edit({[&](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8("ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集"));
        EXPECT_EQ(Rows(window), (std::vector<std::string>{"c", "a", "ｶ", "a", "b"}));
        EXPECT_FALSE(DeleteEnabled(window));
        Select(window, 3);
        EXPECT_TRUE(DeleteEnabled(window));
        Click(window, CAddonEditDlg::IDC_DELETE);
        EXPECT_EQ(Rows(window), (std::vector<std::string>{"c", "a", "ｶ", "b"}));
        Click(window, IDOK);
    }});
    EXPECT_EQ(m_machine.Read(kList), "b,b.mps\r\nc,c.mps\r\n" + katakana + ",k.mps\r\n");
    EXPECT_EQ(MenuHolding(m_program->m_frame, ID_ADDON_EDIT),
              (std::vector<std::string>{"42729 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ...", "-", "42713 b", "42714 c", "42715 ｶ"}));

    // Everything deleted: the button goes grey, the list is empty and so is
    // the menu.
    Edit({[&](QWidget* window) {
        Select(window, 0);
        for (int row = 1; row < 3; ++row)
            Select(window, row, Qt::ControlModifier);
        Click(window, CAddonEditDlg::IDC_DELETE);
        EXPECT_TRUE(Rows(window).empty());
        EXPECT_FALSE(DeleteEnabled(window));
        Click(window, IDOK);
    }});
    EXPECT_EQ(m_machine.Read(kList), "");
    EXPECT_EQ(MenuHolding(m_program->m_frame, ID_ADDON_NONE), (std::vector<std::string>{"42712 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...", "32892 ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ..."}));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(AddonEditDlgTest, CancelWritesNothing)
{
    ASSERT_TRUE(Start("b,b.mps\na,a.mps\n"));
    const std::string before = m_machine.Read(kList);
    Edit({[&](QWidget* window) {
        Select(window, 0);
        Click(window, CAddonEditDlg::IDC_DELETE);
        Click(window, IDCANCEL);
    }});
    EXPECT_EQ(m_machine.Read(kList), before);
}

// A list that cannot be written is told and the dialog stays, the old list
// whole; one that cannot be read is told and never written over.
TEST_F(AddonEditDlgTest, AListThatCannotBeWrittenOrReadStaysAsItWas)
{
    ASSERT_TRUE(Start("b,b.mps\r\na,a.mps\r\n"));
    bool stayed = false;
    Edit({[&](QWidget* window) {
        Select(window, 0);
        Click(window, CAddonEditDlg::IDC_DELETE);
        platform::files::testing::FailTemporaryFilesAfter(3);
        Click(window, IDOK);
        platform::files::testing::FailTemporaryFilesAfter(-1);
        stayed = window->isVisible();
        EXPECT_EQ(m_machine.Read(kList), "b,b.mps\r\na,a.mps\r\n");
        Click(window, IDCANCEL);
    }});
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_boxes, std::vector<std::string>{m_machine.Native(kList) + "に書き込めませんでした。"});

    m_recorder.Clear();
    m_machine.Remove(kList);
    m_machine.Write(std::string(kList) + "\\inside", "a folder where the list should be");
    Edit({[&](QWidget* window) {
        EXPECT_TRUE(Rows(window).empty());
        Click(window, IDOK);
    }});
    EXPECT_EQ(m_boxes, std::vector<std::string>{m_machine.Native(kList) + "がオープンできませんでした。"});
    EXPECT_EQ(m_machine.Read(std::string(kList) + "\\inside"), "a folder where the list should be");
}

} // namespace
