/*
 * Reads and writes the text and check state of Qt widgets, choosing the accessor by the widget's
 * class at run time. Text is converted on the way in and out, so callers deal in CP932 while the
 * widgets hold QString. Typing limits sit in a validator attached to the edit, which Qt consults
 * as the user types.
 */
#include "controltext.h"

#include "platform/text/qtext.h"

#include <QtGui/QValidator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <algorithm>

namespace {

// A null pointer becomes empty text before the conversion sees it.
QString ToQString(const char* text) { return platform::text::ToQString(text ? text : ""); }

CString FromQString(const QString& text) { return CString(platform::text::FromQString(text)); }

// An edit's limits, counted as the system counts its text.
class CEditInputValidator : public QValidator {
public:
    using QValidator::QValidator;

    int m_nBytes = 0;
    bool m_bDigitsOnly = false;

    // Answers Invalid or Acceptable, never Intermediate, so a keystroke that breaks a limit is
    // refused at once. Empty input passes both tests.
    State validate(QString& input, int&) const override
    {
        if (m_bDigitsOnly && std::any_of(input.begin(), input.end(), [](QChar ch) { return !ch.isDigit(); }))
            return Invalid;
        // Counts converted bytes, not characters: with a limit of 4, two kanji of two bytes each
        // fit and a third, making 6, is refused.
        if (m_nBytes > 0 && platform::text::FromQString(input).size() > static_cast<size_t>(m_nBytes))
            return Invalid;
        return Acceptable;
    }
};

// Finds the edit's validator or attaches one, so the byte limit and the digits rule share one
// object and may be set in either order. Null for anything but a QLineEdit.
CEditInputValidator* InputValidatorOf(QWidget* widget)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit)
        return nullptr;
    // The class declares no Q_OBJECT, so qobject_cast could not tell it from other validators.
    if (auto* existing = dynamic_cast<CEditInputValidator*>(const_cast<QValidator*>(edit->validator())))
        return existing;
    // setValidator takes no ownership; the edit deletes the validator as its parent.
    auto* validator = new CEditInputValidator(edit);
    edit->setValidator(validator);
    return validator;
}

} // namespace

CString GetControlText(const QWidget* widget)
{
    if (!widget)
        return {};
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return FromQString(edit->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return FromQString(button->text());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return FromQString(label->text());
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return FromQString(combo->currentText());
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return FromQString(group->title());
    // A multi-line edit's lines end in CR LF, as they did.
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return FromQString(plain->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")));
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return FromQString(rich->toPlainText());
    return FromQString(widget->windowTitle());
}

void SetControlText(QWidget* widget, const char* text)
{
    if (!widget)
        return;
    const QString value = ToQString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // An edit given its text shows it from the start, caret first, as
        // the old edit did; Qt's would show the end of a long text.
        edit->setText(value);
        edit->setCursorPosition(0);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An editable box takes any text; otherwise the selection changes only if an item has this
        // text.
        combo->setCurrentText(value);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(value);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        // Undoes the line ending change of GetControlText, so text written with CR LF reads back
        // the same. The copy is needed because replace works in place.
        plain->setPlainText(QString(value).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        rich->setPlainText(value);
    } else {
        widget->setWindowTitle(value);
    }
}

int CheckFromQt(int qtCheckState)
{
    // Qt numbers partially checked 1 and checked 2, the reverse of the BST_ values, so a plain
    // cast would swap them.
    switch (qtCheckState) {
    case Qt::Checked:
        return BST_CHECKED;
    case Qt::PartiallyChecked:
        return BST_INDETERMINATE;
    default:
        return BST_UNCHECKED;
    }
}

int QtCheckFrom(int check)
{
    // Any other nonzero value counts as checked: 5 gives Qt::Checked.
    return check == BST_INDETERMINATE ? Qt::PartiallyChecked : check != BST_UNCHECKED ? Qt::Checked : Qt::Unchecked;
}

int GetControlCheck(const QWidget* widget)
{
    // Tested before QAbstractButton, its base class, whose isChecked cannot express the third
    // state.
    if (const auto* box = qobject_cast<const QCheckBox*>(widget))
        return CheckFromQt(box->checkState());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    return BST_UNCHECKED;
}

void SetControlCheck(QWidget* widget, int check)
{
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        if (check == BST_INDETERMINATE)
            box->setTristate(true);
        box->setCheckState(static_cast<Qt::CheckState>(QtCheckFrom(check)));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable()) {
        if (check != BST_UNCHECKED) {
            button->setChecked(true);
            return;
        }
        // An exclusive group refuses to lose its last checked button.
        QButtonGroup* group = button->group();
        // Both kinds of exclusivity, the group's and the one among siblings, are noted and lifted
        // while the button is cleared, then put back as they were.
        const bool groupExclusive = group && group->exclusive();
        const bool autoExclusive = button->autoExclusive();
        if (group)
            group->setExclusive(false);
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(autoExclusive);
        if (group)
            group->setExclusive(groupExclusive);
    }
}

void LimitControlText(QWidget* widget, int nBytes)
{
    // Text already in the edit is not checked again here.
    if (CEditInputValidator* validator = InputValidatorOf(widget))
        validator->m_nBytes = nBytes;
}

void SetControlDigitsOnly(QWidget* widget)
{
    if (CEditInputValidator* validator = InputValidatorOf(widget))
        validator->m_bDigitsOnly = true;
}
