#pragma once
// The user picks a line of a list box or a combo box, as the controls tell
// their parents of it; and the lines a list box shows.

#include "support/widgetinput.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

namespace wintest {

inline void ChooseLine(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    // A line already selected would not change.
    list->clearSelection();
    const QPoint at = list->visualItemRect(found.front()).center();
    SendMouse(list->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    SendMouse(list->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
}

inline void ChooseLine(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

} // namespace wintest
