/*
 * Runs an in-place label edit: a line edit turns Return, Enter, Escape or the loss of focus into a
 * single callback, while CLabelEditor shows, hides and disposes of it and attaches a CEdit to its
 * window. The line is held by a QPointer, which turns null if Qt deletes it with its parent.
 */
#include "labeleditor.h"

#include "controltext.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

#include <utility>

class CLabelLineEdit : public QLineEdit {
public:
    CLabelLineEdit(QWidget* parent, std::function<void(bool)> onEnd) : QLineEdit(parent), m_onEnd(std::move(onEnd)) {}

    // Nothing ends any more (the editor is going).
    void Disarm() { m_onEnd = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Taken here, so that the dialog around does not end as well.
            event->accept();
            End(false);
            return;
        case Qt::Key_Escape:
            event->accept();
            End(true);
            return;
        default:
            QLineEdit::keyPressEvent(event);
        }
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (isVisible())
            End(false);
    }

private:
    void End(bool cancelled)
    {
        // The callback is taken out before it runs, so a focus loss it causes finds nothing left
        // to call, and a Disarm meanwhile cannot destroy the running function.
        if (auto onEnd = std::exchange(m_onEnd, nullptr))
            onEnd(cancelled);
    }

    std::function<void(bool)> m_onEnd;
};

CLabelEditor::CLabelEditor(QWidget* pViewport, const QRect& rect, const CString& text, std::function<void(bool)> onEnd)
    : m_pLine(new CLabelLineEdit(pViewport, std::move(onEnd)))
{
    m_pLine->hide();
    m_pLine->setGeometry(rect);
    SetControlText(m_pLine, text);
    if (CWnd* wrapper = CWnd::FromWidget(m_pLine))
        m_edit.SubclassWindow(wrapper->GetSafeHwnd());
}

CLabelEditor::~CLabelEditor()
{
    // Disarmed first, because taking the line down can cost it the focus, which would otherwise
    // report an end to an owner already discarding the editor.
    if (m_pLine)
        m_pLine->Disarm();
    // An edit whose window already went with its list's is Qt's to delete.
    if (!m_edit.DestroyWindow() && m_pLine)
        m_pLine->deleteLater();
}

CString CLabelEditor::GetText() const { return GetControlText(m_pLine); }

void CLabelEditor::Show()
{
    if (!m_pLine)
        return;
    m_pLine->show();
    m_pLine->raise();
    m_pLine->selectAll();
    m_pLine->setFocus(Qt::OtherFocusReason);
}

void CLabelEditor::Hide()
{
    if (m_pLine) {
        m_pLine->Disarm();
        m_pLine->hide();
    }
}
