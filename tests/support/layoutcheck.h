#pragma once
// What a person sees of a window at the size it opens with: every visible
// control whole. A control is whole when it is no smaller than its minimum
// size hint (a label as high as its wrapped text), lies inside the control
// that holds it, overlaps no other control, shows the start of its text
// when it is an edit, and, for tabs, shows every tab's label. Where the
// window stands: inside the screen, and each of the program's windows that
// asks for a window of its own (a pop-up, or a caption as an overlapped
// window has) a window of its own, not drawn inside another. The faults
// come back as lines naming the window and the control (its identifier,
// else its class and text), for a test to print.

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QSizeGrip>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

#include "platform/win/wnd.h"
#include "platform/win/wndinternal.h"

#include <string>
#include <vector>

namespace wintest {

// Whether an edit is wide enough for its whole text.
inline bool ShowsWholeText(const QLineEdit* edit)
{
    // Inside the frame Qt keeps two pixels each side free of text.
    const int frame = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    return edit->fontMetrics().horizontalAdvance(edit->displayText()) <= edit->contentsRect().width() - 2 * (frame + 2);
}

namespace layoutdetail {

inline std::string NameOf(const QWidget* control)
{
    if (!control->objectName().isEmpty())
        return control->objectName().toStdString();
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        text = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(control))
        text = label->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(control))
        text = group->title();
    return std::string(control->metaObject()->className()) + " \"" + text.left(24).toStdString() + "\"";
}

// Widgets that show something of their own and whose children are their
// own parts (a combo box's edit, a list's scroll bars): checked whole.
inline bool IsLeafControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLabel*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget) ||
           qobject_cast<const QSlider*>(widget) || qobject_cast<const QProgressBar*>(widget) ||
           qobject_cast<const QTabBar*>(widget) || qobject_cast<const QMenuBar*>(widget) ||
           qobject_cast<const QToolBar*>(widget) || qobject_cast<const QStatusBar*>(widget) ||
           widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

struct Shown {
    QWidget* control;
    QRect place;  // in the window's coordinates
};

inline void Collect(QWidget* window, QWidget* parent, std::vector<Shown>& shown)
{
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(window) || child->isWindow() || qobject_cast<QSizeGrip*>(child))
            continue;
        if (IsLeafControl(child)) {
            shown.push_back({child, QRect(child->mapTo(window, QPoint(0, 0)), child->size())});
            continue;
        }
        // A group box and a tab widget are controls that hold controls.
        if (qobject_cast<QGroupBox*>(child) || qobject_cast<QTabWidget*>(child))
            shown.push_back({child, QRect(child->mapTo(window, QPoint(0, 0)), child->size())});
        Collect(window, child, shown);
    }
}

inline bool Holds(const QWidget* outer, const QWidget* inner)
{
    return outer != inner && outer->isAncestorOf(inner);
}

} // namespace layoutdetail

inline std::vector<std::string> LayoutFaults(QWidget* window, const std::string& name)
{
    using namespace layoutdetail;
    std::vector<Shown> shown;
    Collect(window, window, shown);
    std::vector<std::string> faults;
    const auto fault = [&](const QWidget* control, const std::string& what) {
        faults.push_back(name + ": " + NameOf(control) + " " + what);
    };
    const auto sizeText = [](QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); };
    for (const Shown& item : shown) {
        QWidget* control = item.control;
        QSize least = control->minimumSizeHint().expandedTo(control->minimumSize());
        const QSizePolicy policy = control->sizePolicy();
        if (policy.horizontalPolicy() == QSizePolicy::Ignored)
            least.setWidth(0);
        if (policy.verticalPolicy() == QSizePolicy::Ignored)
            least.setHeight(0);
        if (const auto* label = qobject_cast<const QLabel*>(control); label && label->wordWrap())
            least.setHeight(label->heightForWidth(label->width()));
        // Scrolled views show the rest by scrolling; they need room for a line.
        if (qobject_cast<const QAbstractScrollArea*>(control) && !qobject_cast<const QComboBox*>(control))
            least = least.boundedTo(QSize(24, 24));
        // A tab bar is whole when each of its tabs is (below), whatever
        // room its scroll buttons would ask for.
        if (qobject_cast<const QTabBar*>(control))
            least = QSize(0, 0);
        if (least.isValid() && (control->width() < least.width() || control->height() < least.height()))
            fault(control, "is " + sizeText(control->size()) + ", needs " + sizeText(least));
        const QWidget* holder = control->parentWidget();
        if (holder && holder != window && !holder->rect().contains(control->geometry()))
            fault(control, "reaches outside " + NameOf(holder));
        if (holder == window && !window->rect().contains(control->geometry()))
            fault(control, "reaches outside the window");
        // An edit too narrow for its text shows its start, as it opens with
        // the caret at the start; the end alone (a URL's last bytes) tells
        // nothing.
        if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            if (edit->cursorPosition() != 0 && !ShowsWholeText(edit))
                fault(control, "shows the end of its text \"" + edit->text().right(24).toStdString() + "\"");
        if (auto* tabs = qobject_cast<QTabBar*>(control))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) ||
                    tabs->tabRect(i).height() < tabs->fontMetrics().height() ||
                    !tabs->rect().contains(tabs->tabRect(i)))
                    fault(control, "cuts tab \"" + tabs->tabText(i).toStdString() + "\"");
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown& a = shown[i];
            const Shown& b = shown[j];
            if (Holds(a.control, b.control) || Holds(b.control, a.control))
                continue;
            if (a.place.intersects(b.place))
                fault(a.control, "overlaps " + NameOf(b.control));
        }
    return faults;
}

// The window (its frame included) inside the screen's area, in global
// coordinates.
inline std::vector<std::string> PlaceFaults(const QWidget* window, const QRect& screen, const std::string& name)
{
    const QRect frame = window->frameGeometry();
    if (screen.contains(frame))
        return {};
    const auto text = [](const QRect& rect) {
        return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
               std::to_string(rect.height());
    };
    return {name + ": lies at " + text(frame) + ", outside the screen " + text(screen)};
}

// Each of the program's windows in the window (the window too) whose style
// asks for a window of its own is one.
inline std::vector<std::string> OwnWindowFaults(QWidget* window, const std::string& name)
{
    std::vector<std::string> faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        const CWnd* wnd = WindowOfWidget(widget);
        if (!wnd || wnd->GetWidget() != widget || widget->isWindow())
            continue;
        const DWORD style = wnd->GetStyle();
        if ((style & WS_POPUP) || (style & WS_CAPTION) == WS_CAPTION)
            faults.push_back(name + ": " + layoutdetail::NameOf(widget) + " \"" + widget->windowTitle().toStdString() +
                             "\" has a window's style but is drawn inside " + layoutdetail::NameOf(widget->parentWidget()));
    }
    return faults;
}

} // namespace wintest
