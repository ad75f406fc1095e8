/*
 * Looks up a command's prompt in its frame, and passes the status tips that reach a widget on to
 * the frame's window through an event filter.
 */
#include "statustips.h"

#include "framewnd.h"

#include "platform/text/qtext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace {

class CStatusTipForwarder : public QObject {
public:
    CStatusTipForwarder(QWidget* from, QWidget* frame) : QObject(from), m_frame(frame) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Other events, and tips left over once the frame's window is gone, take their usual way.
        if (event->type() != QEvent::StatusTip || !m_frame)
            return false;
        QCoreApplication::sendEvent(m_frame, event);
        return true;
    }

private:
    // The frame's window may go before a menu it opened.
    QPointer<QWidget> m_frame;
};

} // namespace

QString PromptOf(const CFrameWnd* pFrame, UINT nID)
{
    if (!pFrame || nID == 0)
        return {};
    CString prompt;
    pFrame->GetMessageString(nID, prompt);
    return platform::text::ToQString(prompt.view());
}

void ForwardStatusTips(QWidget* from, const CFrameWnd* pFrame)
{
    // The filter is a child of the widget it watches and goes with it. A frame's window watching
    // itself would send each tip back to itself without end.
    if (from && pFrame && pFrame->GetWidget() && pFrame->GetWidget() != from)
        from->installEventFilter(new CStatusTipForwarder(from, pFrame->GetWidget()));
}
