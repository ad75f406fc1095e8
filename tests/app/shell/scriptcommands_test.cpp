// The map-server script menu in the program with the fake control: a
// script opened, closed, and saved under another name as a whole copy,
// while its own file under any spelling is left as it is.

#include "mapprogram.h"

#include "app/menuuser.h"
#include "app/points/mpsmessagebar.h"
#include "app/shell/resourceids.h"
#include "platform/win/filedialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

class ScriptCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 100 statements of 50 bytes, each its own: a copy in pieces of
        // 2,046 characters would show a seam.
        for (int i = 0; i < 100; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "point pos=\"35.5,139.5\" str=\"Station%012d\"\r\n", i);
            m_script += line;
        }
        ASSERT_EQ(m_script.size(), 5000u);
        m_machine.Write("C:\\MPS\\route.mps", m_script);
        ASSERT_TRUE(m_program.Ready());
    }
    void TearDown() override { SetFileDialogAnswerer(nullptr); }

    void Answer(int answer, const std::string& path)
    {
        SetFileDialogAnswerer([=](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return answer;
        });
    }
    void Command(UINT nID) const { m_program.m_frame->SendMessage(WM_COMMAND, nID); }
    CKivDoc& Doc() const { return *m_program.m_doc; }

    MapMachine m_machine;
    MapProgram m_program;
    std::string m_script;
};

TEST_F(ScriptCommandsTest, OpenedThenClosed)
{
    Answer(IDCANCEL, "C:\\MPS\\route.mps");
    Command(ID_SCRIPT_OPEN);
    EXPECT_EQ(Doc().m_pScript, nullptr) << "cancelled";

    Answer(IDOK, "C:\\MPS\\route.mps");
    Command(ID_SCRIPT_OPEN);
    ASSERT_NE(Doc().m_pScript, nullptr);
    EXPECT_EQ(Doc().m_strScriptPath, CString("C:\\MPS\\route.mps"));

    Command(ID_SCRIPT_CLOSE);
    EXPECT_EQ(Doc().m_pScript, nullptr);
    EXPECT_TRUE(Doc().m_strScriptPath.IsEmpty());
}

TEST_F(ScriptCommandsTest, SavedAsAnotherNameIsAWholeCopy)
{
    Answer(IDOK, "C:\\MPS\\route.mps");
    Command(ID_SCRIPT_OPEN);
    Answer(IDOK, "C:\\MPS\\copy.mps");
    Command(ID_SCRIPT_SAVE_AS);
    EXPECT_EQ(m_machine.Read("C:\\MPS\\copy.mps"), m_script);
    EXPECT_EQ(m_machine.Read("C:\\MPS\\route.mps"), m_script);
    EXPECT_EQ(Doc().m_strScriptPath, CString("C:\\MPS\\copy.mps")) << "the copy is the script's path now";
}

// The map-server bar names the script's file: after a save under another
// name, the copy, which the commands of the menu now read and write.
TEST_F(ScriptCommandsTest, TheBarNamesTheCopyOnceSavedAsAnotherName)
{
    const auto barTitle = [this] {
        CString title;
        m_program.m_frame->m_wndMessageBar.GetDlgItemText(CMessageDialogBar::IDC_TITLE, title);
        return title;
    };
    Answer(IDOK, "C:\\MPS\\route.mps");
    ASSERT_TRUE(programtest::ChooseMenuRow(m_program.m_frame, ID_SCRIPT_OPEN));
    EXPECT_EQ(barTitle(), CString("C:\\MPS\\route.mps"));
    Answer(IDOK, "C:\\MPS\\copy.mps");
    ASSERT_TRUE(programtest::ChooseMenuRow(m_program.m_frame, ID_SCRIPT_SAVE_AS));
    EXPECT_EQ(barTitle(), CString("C:\\MPS\\copy.mps"));
}

// Its own name, exactly or through a symbolic link: nothing is copied and
// the link stays a link.
TEST_F(ScriptCommandsTest, SavedUnderItsOwnNameChangesNothing)
{
    std::filesystem::create_symlink(m_machine.Native("C:\\MPS\\route.mps"), m_machine.Native("C:\\MPS\\link.mps"));
    Answer(IDOK, "C:\\MPS\\route.mps");
    Command(ID_SCRIPT_OPEN);
    for (const char* name : {"C:\\MPS\\route.mps", "C:\\MPS\\link.mps"}) {
        Answer(IDOK, name);
        Command(ID_SCRIPT_SAVE_AS);
        EXPECT_EQ(m_machine.Read("C:\\MPS\\route.mps"), m_script) << name;
        EXPECT_TRUE(std::filesystem::is_symlink(m_machine.Native("C:\\MPS\\link.mps"))) << name;
        EXPECT_EQ(Doc().m_strScriptPath, CString("C:\\MPS\\route.mps")) << name;
    }
}

} // namespace
