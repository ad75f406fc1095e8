#pragma once
// Tests under a real window manager (windowmanagermain.cpp): whether it
// runs, and what the X server says of the windows, read as a person's
// desktop has them: the stacking order of the managed windows, bottom
// first, and the window a window is transient for.

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include <vector>

// Whether Xvfb, openbox and xprop are installed; whether the display and
// its window manager run.
bool VirtualDesktopPresent();
bool VirtualDesktopRunning();

namespace wmtest {

inline QString Xprop(const QStringList& arguments)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), arguments);
    xprop.waitForFinished(10000);
    return QString::fromUtf8(xprop.readAllStandardOutput());
}

inline std::vector<unsigned long> WindowIds(const QString& text)
{
    std::vector<unsigned long> ids;
    const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto match = hex.globalMatch(text); match.hasNext();)
        ids.push_back(match.next().captured().toULong(nullptr, 16));
    return ids;
}

inline std::vector<unsigned long> Stacking()
{
    return WindowIds(Xprop({"-root", "-notype", "_NET_CLIENT_LIST_STACKING"}));
}

inline unsigned long ActiveWindow()
{
    const auto ids = WindowIds(Xprop({"-root", "-notype", "_NET_ACTIVE_WINDOW"}));
    return ids.empty() ? 0 : ids.front();
}

inline unsigned long TransientFor(unsigned long window)
{
    const auto ids =
        WindowIds(Xprop({"-id", QString::number(window), "-notype", "WM_TRANSIENT_FOR"}).section(':', 1));
    return ids.empty() ? 0 : ids.front();
}

// Whether upper is stacked above lower (both managed).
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
