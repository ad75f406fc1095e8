/*
 * Builds one labelled form row per call: the three public functions pass their control type to
 * AddRow, which makes, names and returns the control.
 */
#include "kivpagecontrols.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>

namespace {

template <class Control>
Control* AddRow(QFormLayout* form, int id, const char* label)
{
    auto* control = new Control(form->parentWidget());
    // The identifier becomes decimal text, so 216 is found again only under the name "216".
    control->setObjectName(QString::number(id));
    form->addRow(QString::fromUtf8(label), control);
    return control;
}

} // namespace

QCheckBox* AddPageCheck(QFormLayout* form, int id, const char* label)
{
    return AddRow<QCheckBox>(form, id, label);
}

QComboBox* AddPageCombo(QFormLayout* form, int id, const char* label, std::span<const char* const> items)
{
    auto* combo = AddRow<QComboBox>(form, id, label);
    // Items keep the span's order, so items[0] gets combo index 0.
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    return combo;
}

QLineEdit* AddPageEdit(QFormLayout* form, int id, const char* label)
{
    return AddRow<QLineEdit>(form, id, label);
}
