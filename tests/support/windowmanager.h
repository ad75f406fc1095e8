#pragma once
// Tests on a virtual X display (windowmanagermain.cpp), with openbox
// managing its windows or with no window manager at all: whether it runs,
// which one a test has, and what the X server says of the windows, read as
// a person's desktop has them: the stacking order of the program's
// top-level windows, bottom first, the window a window is transient for,
// and the window that has the keyboard.

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtGui/QCursor>

#include <vector>

namespace wmtest {

enum class WindowManager { None, Openbox };

// Whether Xvfb, openbox, xprop and xwininfo are installed; whether the
// display runs.
bool DisplayPresent();
bool DisplayRunning();

// Ends openbox or starts it, so that the display has the window manager
// asked for; false when openbox does not come up. Switched only between
// tests: the windows of a test keep the desktop they were made on.
bool UseWindowManager(WindowManager wanted);
WindowManager CurrentWindowManager();

// The X server has done all that this program asked of it so far (a
// window raised, mapped): it answers a question of the program's (where
// the pointer is) only after the requests sent before it.
inline void CatchUpWithTheServer() { QCursor::pos(); }

inline const char* NameOf(WindowManager manager) { return manager == WindowManager::None ? "bare" : "openbox"; }

inline QString Run(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

inline QString Xprop(const QStringList& arguments) { return Run(QStringLiteral("xprop"), arguments); }

inline std::vector<unsigned long> WindowIds(const QString& text)
{
    std::vector<unsigned long> ids;
    const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto match = hex.globalMatch(text); match.hasNext();)
        ids.push_back(match.next().captured().toULong(nullptr, 16));
    return ids;
}

// Bottom first. A window manager keeps the order of the windows it
// manages (their frames are the root's children); without one the root's
// children are the windows themselves, which xwininfo lists top first.
inline std::vector<unsigned long> Stacking()
{
    CatchUpWithTheServer();
    if (CurrentWindowManager() == WindowManager::Openbox)
        return WindowIds(Xprop({"-root", "-notype", "_NET_CLIENT_LIST_STACKING"}));
    std::vector<unsigned long> order;
    const QString listing = Run(QStringLiteral("xwininfo"), {"-root", "-children"});
    const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-fA-F]+) "), QRegularExpression::MultilineOption);
    for (auto match = child.globalMatch(listing.section(QStringLiteral("children:"), 1)); match.hasNext();)
        order.insert(order.begin(), match.next().captured(1).toULong(nullptr, 16));
    return order;
}

inline unsigned long ActiveWindow()
{
    const auto ids = WindowIds(Xprop({"-root", "-notype", "_NET_ACTIVE_WINDOW"}));
    return ids.empty() ? 0 : ids.front();
}

// The window the X server sends the keys to; 0 for none, or for the root
// window's pointer rule. xdpyinfo comes with xprop and xwininfo.
inline unsigned long InputFocus()
{
    CatchUpWithTheServer();
    const QRegularExpression focus(QStringLiteral("^focus:\\s+window (0x[0-9a-fA-F]+)"),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = focus.match(Run(QStringLiteral("xdpyinfo"), {}));
    return match.hasMatch() ? match.captured(1).toULong(nullptr, 16) : 0;
}

inline unsigned long TransientFor(unsigned long window)
{
    const auto ids =
        WindowIds(Xprop({"-id", QString::number(window), "-notype", "WM_TRANSIENT_FOR"}).section(':', 1));
    return ids.empty() ? 0 : ids.front();
}

// Whether upper is stacked above lower (both on the screen's stack).
inline bool Above(unsigned long upper, unsigned long lower)
{
    const auto order = Stacking();
    long up = -1, low = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i] == upper)
            up = static_cast<long>(i);
        if (order[i] == lower)
            low = static_cast<long>(i);
    }
    return up >= 0 && low >= 0 && up > low;
}

} // namespace wmtest
