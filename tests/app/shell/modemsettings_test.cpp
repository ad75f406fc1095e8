// The modem settings command of the started program, over a line device on
// a pseudo-terminal named in the program's registry.

#include "startedprogram.h"

#include "app/menuuser.h"

#include "app/shell/kivdoc.h"
#include "app/traffic/modemsettingsdlg.h"
#include "support/dialogdriver.h"
#include "support/listchoice.h"
#include "support/modemdevice.h"

#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "platform/win/document.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

using wintest::Find;

// A pseudo-terminal, open while the object lives: a serial device the
// registry can name.
class CPseudoTerminal {
public:
    CPseudoTerminal() : m_master(::posix_openpt(O_RDWR | O_NOCTTY))
    {
        EXPECT_GE(m_master, 0);
        EXPECT_EQ(::grantpt(m_master), 0);
        EXPECT_EQ(::unlockpt(m_master), 0);
    }
    ~CPseudoTerminal() { ::close(m_master); }
    CPseudoTerminal(const CPseudoTerminal&) = delete;
    CPseudoTerminal& operator=(const CPseudoTerminal&) = delete;

    std::string Path() const { return ::ptsname(m_master); }

private:
    int m_master;
};

// The tools menu's row chosen as a click chooses it; the command looks at
// the line devices before its dialog shows.
void ChooseModemSettings(CWnd* frame, std::function<void(QWidget*)> step)
{
    wintest::WhenModal(std::move(step));
    ASSERT_TRUE(programtest::ChooseMenuRow(frame, 32882));
}

// The tools menu's row, with two voice modems; the choice and the
// speakerphone box are there again after a restart.
TEST(ModemSettingsCommand, OpensTheDialogOnTheConfiguredModemAndKeepsTheChoiceThroughARestart)
{
    StartedProgram program;
    const CPseudoTerminal fax, voice;
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE,
                                                "REGEDIT4\r\n\r\n" +
                                                    ModemDeviceSection(0, fax.Path(), "Fax Modem", 0x14) +
                                                    ModemDeviceSection(1, voice.Path(), "Voice Modem", 0x14),
                                                error),
              ERROR_SUCCESS)
        << error;
    ASSERT_TRUE(program.Start());
    auto* doc = dynamic_cast<CKivDoc*>(program.Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->RunDialer(), 2);

    ChooseModemSettings(program.Frame(), [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("モデムの設定"));
        auto* modems = Find<QComboBox>(dialog, CModemSettingsDialog::IDC_MODEM);
        ASSERT_EQ(modems->count(), 2);
        EXPECT_EQ(modems->itemText(0), QStringLiteral("Fax Modem"));
        wintest::ChooseLine(modems, QStringLiteral("Voice Modem"));
        Find<QCheckBox>(dialog, CModemSettingsDialog::IDC_SPEAKERPHONE)->click();
        wintest::Click(dialog, IDOK);
    });
    EXPECT_EQ(doc->m_nModemId, 1);
    EXPECT_EQ(doc->m_bHandsFree, TRUE);
    program.Close();
    EXPECT_NE(program.m_machine.Read("C:\\KIV\\Kiv.ini").find("handsfree=1"), std::string::npos);

    ProgramRun again;
    ASSERT_TRUE(again.Start());
    bool shown = false;
    ChooseModemSettings(again.Frame(), [&](QWidget* dialog) {
        shown = true;
        EXPECT_EQ(Find<QComboBox>(dialog, CModemSettingsDialog::IDC_MODEM)->currentText(), QStringLiteral("Voice Modem"));
        EXPECT_TRUE(Find<QCheckBox>(dialog, CModemSettingsDialog::IDC_SPEAKERPHONE)->isChecked());
        wintest::Click(dialog, IDOK);
    });
    EXPECT_TRUE(shown);
}

TEST(ModemSettingsCommand, WithoutAModemOnlyTellsSo)
{
    StartedProgram program;
    ASSERT_TRUE(program.Start());
    std::vector<CMessageBoxRequest> boxes;
    SetMessageBoxAnswerer([&](const CMessageBoxRequest& request) {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog opens";
        boxes.push_back(request);
        return IDOK;
    });
    ASSERT_TRUE(programtest::ChooseMenuRow(program.Frame(), 32882));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.str(), platform::text::Utf8ToCp932("モデムがインストールされていません。"));
    EXPECT_EQ(boxes[0].caption.str(), platform::text::Utf8ToCp932("モデム設定"));
}

} // namespace
