// The modem settings command of the started program, over a line device on
// a pseudo-terminal named in the program's registry.

#include "startedprogram.h"

#include "app/shell/kivdoc.h"
#include "app/traffic/modemsettingsdlg.h"
#include "support/dialogdriver.h"
#include "support/modemdevice.h"

#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "platform/win/document.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(ModemSettingsCommand, OpensTheDialogOnTheConfiguredModemAndKeepsTheChoice)
{
    StartedProgram program;
    const CPseudoTerminal terminal;
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegFile(
                  HKEY_LOCAL_MACHINE, "REGEDIT4\r\n\r\n" + ModemDeviceSection(0, terminal.Path(), "Fax Modem", 0x14), error),
              ERROR_SUCCESS)
        << error;
    ASSERT_TRUE(program.Start());
    auto* doc = dynamic_cast<CKivDoc*>(program.Frame()->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->RunDialer(), 1);

    wintest::WhileModal({[](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("モデムの設定"));
        auto* modems = Find<QComboBox>(dialog, CModemSettingsDialog::IDC_MODEM);
        ASSERT_EQ(modems->count(), 1);
        EXPECT_EQ(modems->itemText(0), QStringLiteral("Fax Modem"));
        Find<QCheckBox>(dialog, CModemSettingsDialog::IDC_SPEAKERPHONE)->click();
        wintest::Click(dialog, IDOK);
    }});
    program.Frame()->SendMessage(WM_COMMAND, 32882);
    EXPECT_EQ(doc->m_nModemId, 0);
    EXPECT_EQ(doc->m_bHandsFree, TRUE);
    program.Close();
    EXPECT_NE(program.m_machine.Read("C:\\KIV\\Kiv.ini").find("handsfree=1"), std::string::npos);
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
    program.Frame()->SendMessage(WM_COMMAND, 32882);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.str(), platform::text::Utf8ToCp932("モデムがインストールされていません。"));
    EXPECT_EQ(boxes[0].caption.str(), platform::text::Utf8ToCp932("モデム設定"));
}

} // namespace
