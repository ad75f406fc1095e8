#include "edit.h"

#include "platform/text/qtext.h"

#include <QtCore/QPointer>
#include <QtGui/QValidator>
#include <QtWidgets/QLineEdit>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace {

int Cp932Length(const QString& text) { return static_cast<int>(platform::text::FromQString(text).size()); }

// Counts what was typed in CP932 bytes: a kanji takes two of the limit, a
// half-width katakana one.
class CByteLimitValidator : public QValidator {
public:
    CByteLimitValidator(int limit, const QValidator* previous, QObject* parent)
        : QValidator(parent), m_nLimit(limit), m_pPrevious(const_cast<QValidator*>(previous))
    {
    }

    void SetLimit(int limit) { m_nLimit = limit; }
    // The edit's text as it stands, before what is being validated.
    void SetShown(const QString& text) { m_shown = text; }

    State validate(QString& input, int& pos) const override
    {
        const State previous = m_pPrevious ? m_pPrevious->validate(input, pos) : Acceptable;
        if (previous == Invalid || m_nLimit <= 0)
            return previous;
        if (Cp932Length(input) <= m_nLimit)
            return previous;
        // What was just typed or pasted ends at the cursor: its end goes
        // first, as the old platform took of a paste only what fitted.
        while (pos > 0 && Cp932Length(input) > m_nLimit) {
            const int width = pos > 1 && input[pos - 1].isLowSurrogate() ? 2 : 1;
            input.remove(pos - width, width);
            pos -= width;
        }
        // Nothing of it fitted: the key is refused and nothing changes.
        if (input == m_shown || Cp932Length(input) > m_nLimit)
            return Invalid;
        return previous;
    }

private:
    int m_nLimit;
    QString m_shown;
    QPointer<QValidator> m_pPrevious;  // a validator the edit had before, not owned
};

} // namespace

void LimitEditText(QLineEdit* edit, int nChars)
{
    if (!edit)
        return;
    const QValidator* current = edit->validator();
    if (auto* limit = const_cast<CByteLimitValidator*>(dynamic_cast<const CByteLimitValidator*>(current))) {
        limit->SetLimit(nChars);
        return;
    }
    auto* limit = new CByteLimitValidator(nChars, current, edit);
    limit->SetShown(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, limit, &CByteLimitValidator::SetShown);
    edit->setValidator(limit);
}

void CEdit::LimitText(int nChars) { LimitEditText(qobject_cast<QLineEdit*>(GetWidget()), nChars); }

void CEdit::SetSel(int nStartChar, int nEndChar)
{
    auto* edit = qobject_cast<QLineEdit*>(GetWidget());
    if (!edit)
        return;
    if (nStartChar < 0) {
        edit->deselect();
        return;
    }
    const int length = static_cast<int>(edit->text().size());
    const int end = nEndChar < 0 || nEndChar > length ? length : nEndChar;
    const int start = nStartChar > end ? end : nStartChar;
    edit->setSelection(start, end - start);
}
