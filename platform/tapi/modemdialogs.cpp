/*
 * Shows two modal dialogs that edit a modem's settings and the dialling locations. Both build
 * their form with MakeForm and AddEdit, run on the calling thread until closed, and change the
 * caller's object only after OK; saving it is left to the caller. The modem dialog reads its
 * widgets once at the end, while the locations dialog writes each edit into a working copy as it
 * is typed.
 */
#include "modemdialogs.h"

#include "platform/text/qtext.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace platform::tapi {
namespace {

using text::FromQString;
using text::ToQString;

// The dialog with OK and Cancel under its form.
QFormLayout* MakeForm(QDialog& dialog, const char* caption)
{
    dialog.setWindowTitle(QString::fromUtf8(caption));
    // The widgets and layouts are made with new and belong to the dialog through Qt's parent tree,
    // so they go with it and nothing is deleted here.
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    // accept and reject end exec with the code that the callers test.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return form;
}

QLineEdit* AddEdit(QDialog& dialog, QFormLayout* form, const char* label, const char* name, const QString& value)
{
    auto* edit = new QLineEdit(value, &dialog);
    // The start of a long value (a device's path) shows, as in the
    // program's own edits.
    edit->setCursorPosition(0);
    edit->setObjectName(QString::fromLatin1(name));
    form->addRow(QString::fromUtf8(label), edit);
    return edit;
}

} // namespace

bool RunModemSettingsDialog(CModemDevice& device, QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("modemSettings"));
    QFormLayout* form = MakeForm(dialog, "モデムのプロパティ");
    QLineEdit* path = AddEdit(dialog, form, "ポート:", "path", QString::fromStdString(device.path));
    auto* speed = new QComboBox(&dialog);
    speed->setObjectName(QStringLiteral("speed"));
    for (int bits : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
        speed->addItem(QString::number(bits), bits);
    // findData gives -1 for a speed outside the list; 14400, for instance, then shows the first
    // entry, 1200. A speed of 9600 gives index 3.
    speed->setCurrentIndex(std::max(0, speed->findData(static_cast<int>(device.speed))));
    form->addRow(QString::fromUtf8("速度:"), speed);
    QLineEdit* init = AddEdit(dialog, form, "初期化コマンド:", "init", ToQString(device.init));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    device.path = path->text().toStdString();
    device.speed = static_cast<DWORD>(speed->currentData().toInt());
    device.init = FromQString(init->text());
    return true;
}

bool RunDialingLocationsDialog(CDialingLocations& given, QWidget* owner)
{
    CDialingLocations locations = given;
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("dialingLocations"));
    QFormLayout* form = MakeForm(dialog, "ダイヤルのプロパティ");
    auto* current = new QComboBox(&dialog);
    current->setObjectName(QStringLiteral("location"));
    for (const CDialingLocation& location : locations.locations)
        current->addItem(ToQString(location.name), static_cast<uint>(location.id));
    form->addRow(QString::fromUtf8("所在地:"), current);
    QLineEdit* name = AddEdit(dialog, form, "名前:", "name", {});
    auto* country = new QSpinBox(&dialog);
    country->setObjectName(QStringLiteral("country"));
    country->setRange(1, 9999);
    form->addRow(QString::fromUtf8("国番号:"), country);
    QLineEdit* city = AddEdit(dialog, form, "市外局番:", "city", {});
    QLineEdit* card = AddEdit(dialog, form, "カード:", "card", {});

    // The edits show the chosen location; what is typed goes to it at once.
    auto chosen = [&]() -> CDialingLocation& {
        // The combo box was filled in the order of the vector, so its index is also the
        // location's. This relies on a location being selected.
        return locations.locations[static_cast<size_t>(current->currentIndex())];
    };
    auto show = [&] {
        const CDialingLocation& location = chosen();
        name->setText(ToQString(location.name));
        country->setValue(static_cast<int>(location.countryCode));
        city->setText(ToQString(location.cityCode));
        card->setText(ToQString(location.cardName));
    };
    const DWORD currentId = locations.Current().id;
    const auto index = std::find_if(locations.locations.begin(), locations.locations.end(),
                                    [&](const CDialingLocation& location) { return location.id == currentId; });
    current->setCurrentIndex(static_cast<int>(index - locations.locations.begin()));
    // The first location was selected before the signal is connected, so the edits are filled by
    // calling show once by hand.
    show();
    QObject::connect(current, &QComboBox::currentIndexChanged, &dialog, show);
    // textEdited comes only from typing, not from the setText calls in show, so filling the edits
    // for another location writes nothing back.
    QObject::connect(name, &QLineEdit::textEdited, &dialog, [&](const QString& text) {
        chosen().name = FromQString(text);
        current->setItemText(current->currentIndex(), text);
    });
    // valueChanged also fires when show sets the number; by then the combo box has moved on, so a
    // number within the range goes back to the location it came from.
    QObject::connect(country, &QSpinBox::valueChanged, &dialog,
                     [&](int value) { chosen().countryCode = static_cast<DWORD>(value); });
    QObject::connect(city, &QLineEdit::textEdited, &dialog,
                     [&](const QString& text) { chosen().cityCode = FromQString(text); });
    QObject::connect(card, &QLineEdit::textEdited, &dialog,
                     [&](const QString& text) { chosen().cardName = FromQString(text); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The location shown when OK is pressed becomes the current one.
    locations.currentId = chosen().id;
    given = locations;
    return true;
}

} // namespace platform::tapi
