// The telephony layer's own dialogs, answered as a user would.

#include "telephonyfixture.h"

#include "platform/tapi/telephonyconfig.h"
#include "platform/text/cp932.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <functional>

namespace {

using namespace platform::tapi;

// Does what the user does in the next modal dialog once it shows.
void WhenShown(std::function<void(QDialog&)> act)
{
    // The line function does not return until its dialog closes, so the action must be queued
    // beforehand. The zero timer fires once an event loop runs, which is then the dialog's own.
    // The action is captured by value because this function has returned by that time.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no dialog shows";
            return;
        }
        act(*dialog);
    });
}

template <typename W>
W* Child(QDialog& dialog, const char* name)
{
    // Both the object name and the widget type must match, so renaming a widget in a dialog breaks
    // these tests.
    W* child = dialog.findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(child) << name;
    return child;
}

void Type(QLineEdit* edit, const char* text)
{
    // With everything selected, the insertion replaces the old text instead of adding to it.
    edit->selectAll();
    edit->insert(QString::fromUtf8(text));
    // setText does not send this signal, which stands for an edit by the user; a dialog that
    // listens to it gets the final text here.
    emit edit->textEdited(edit->text());
}

using ModemDialogs = TelephonyTest;

TEST_F(ModemDialogs, DeviceSettingsAreWrittenOnOkOnly)
{
    Configure(ModemDeviceSection(0, "/dev/ttyS0", "modem", LINEMEDIAMODE_INTERACTIVEVOICE));
    WhenShown([](QDialog& dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "path")->text(), QStringLiteral("/dev/ttyS0"));
        Child<QLineEdit>(dialog, "path")->setText(QStringLiteral("/dev/ttyUSB0"));
        Child<QLineEdit>(dialog, "init")->setText(QStringLiteral("ATE0V1X4"));
        QComboBox* speed = Child<QComboBox>(dialog, "speed");
        speed->setCurrentIndex(speed->findText(QStringLiteral("57600")));
        // The fields are changed before the dialog is rejected, so a dialog that wrote while
        // editing would be caught by the path read back below.
        dialog.reject();
    });
    // The settings dialog needs no lineInitialize: it is opened here without an application.
    EXPECT_EQ(lineConfigDialog(0, 0, nullptr), 0);
    EXPECT_EQ(ReadModemDevices().at(0).path, "/dev/ttyS0");

    WhenShown([](QDialog& dialog) {
        Child<QLineEdit>(dialog, "path")->setText(QStringLiteral("/dev/ttyUSB0"));
        Child<QLineEdit>(dialog, "init")->setText(QStringLiteral("ATE0V1X4"));
        QComboBox* speed = Child<QComboBox>(dialog, "speed");
        speed->setCurrentIndex(speed->findText(QStringLiteral("57600")));
        // Clicking the button, rather than accepting the dialog directly, runs whatever the button
        // is connected to.
        Child<QPushButton>(dialog, "ok")->click();
    });
    EXPECT_EQ(lineConfigDialog(0, 0, nullptr), 0);
    const CModemDevice device = ReadModemDevices().at(0);
    EXPECT_EQ(device.path, "/dev/ttyUSB0");
    EXPECT_EQ(device.init, "ATE0V1X4");
    EXPECT_EQ(device.speed, 57600u);
    // The name was not edited and must survive the rewriting of the device's settings.
    EXPECT_EQ(device.name, "modem");
    // Only device 0 is configured. No action is queued, so the bad id has to be refused without a
    // dialog.
    EXPECT_EQ(lineConfigDialog(1, 0, nullptr), LINEERR_BADDEVICEID);
}

TEST_F(ModemDialogs, LocationsAreEditedAndTheChosenOneBecomesCurrent)
{
    Configure(ModemDeviceSection(0, "/dev/null", "modem", LINEMEDIAMODE_INTERACTIVEVOICE));
    DWORD devices = 0;
    ASSERT_EQ(lineInitialize(&m_app, 0, Callback, nullptr, &devices), 0);
    CDialingLocations two;
    two.locations.resize(2);
    // Ids start at 1 and are not positions in the list: location 2 is at index 1, both here and in
    // the combo box.
    two.locations[0].id = 1;
    two.locations[0].name = "Office";
    two.locations[1].id = 2;
    two.locations[1].name = "Home";
    two.currentId = 1;
    ASSERT_TRUE(WriteDialingLocations(two));

    WhenShown([](QDialog& dialog) {
        QComboBox* location = Child<QComboBox>(dialog, "location");
        EXPECT_EQ(location->currentText(), QStringLiteral("Office"));
        location->setCurrentIndex(1);
        // Choosing a location loads its values into the fields, so the choice comes before the
        // typing; otherwise the edits would apply to Office.
        EXPECT_EQ(Child<QLineEdit>(dialog, "name")->text(), QStringLiteral("Home"));
        Type(Child<QLineEdit>(dialog, "city"), "045");
        Type(Child<QLineEdit>(dialog, "name"), "自宅");
        Child<QPushButton>(dialog, "ok")->click();
    });
    EXPECT_EQ(lineTranslateDialog(m_app, 0, 0x00010004, 0, nullptr), 0);
    const CDialingLocations read = ReadDialingLocations();
    EXPECT_EQ(read.currentId, 2u);
    EXPECT_EQ(read.Current().cityCode, "045");
    // The name typed as UTF-8 is kept in CP932.
    EXPECT_EQ(read.Current().name, platform::text::Utf8ToCp932("自宅"));
    EXPECT_EQ(read.locations.at(0).name, "Office");
}

} // namespace
