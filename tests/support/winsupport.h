#pragma once
// Helpers of the window tests: waiting for the event loop, a window that
// records its messages, what waits to be painted, and a profile kept in
// memory.

#include "platform/win/profilestore.h"
#include "platform/win/wnd.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEvent>
#include <QtCore/QThread>
#include <QtWidgets/QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace wintest {

// How long a test waits for what it waits for at most: long enough that a
// loaded two-core machine never reaches it, so that only a broken test ends
// there.
inline constexpr int kWaitBoundMs = 60000;

// Runs the event loop until done() holds; false if it never does. The
// bound only keeps a broken test from hanging. Between rounds the thread
// sleeps a little, so that the peers and threads the test waits for get
// the processor on a busy machine.
inline bool PumpUntil(const std::function<bool()>& done, int boundMs = kWaitBoundMs)
{
    const QDeadlineTimer deadline(boundMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Lets Qt delete the widgets whose deletion waited for the event loop.
inline void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;

    bool operator==(const Message&) const = default;
};

// A child or top-level window that notes the messages it is asked to note.
class CRecorderWnd : public CWnd {
public:
    explicit CRecorderWnd(std::vector<UINT> watched) : m_watched(std::move(watched)) {}

    std::vector<Message> m_messages;

    std::vector<Message> Of(UINT message) const
    {
        std::vector<Message> found;
        for (const Message& m : m_messages)
            if (m.message == message)
                found.push_back(m);
        return found;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        for (UINT watched : m_watched)
            if (watched == message)
                m_messages.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::vector<UINT> m_watched;
};

// Runs the event loop until a timer set now for that long has ticked:
// timers that fell due tick in the order they fell due, so every timer of
// the program due no later has ticked too, however long a busy machine
// takes. False if the probe never ticks.
inline bool PumpPastATimerDueIn(UINT milliseconds)
{
    CRecorderWnd probe({WM_TIMER});
    if (!probe.CreateEx(0, nullptr, "timer probe", WS_POPUP, 0, 0, 10, 10, 0, 0))
        return false;
    probe.SetTimer(1, milliseconds);
    const bool ticked = PumpUntil([&] { return !probe.m_messages.empty(); });
    probe.DestroyWindow();
    return ticked;
}

// Whether the window's whole client area waits to be painted.
inline bool WholeClientInvalid(CWnd& window)
{
    CRect invalid;
    CRect client;
    window.GetClientRect(&client);
    return window.GetUpdateRect(&invalid) && invalid == client;
}

// The private profile as the profile functions see it: sections and keys
// without regard to case, per file.
class CMemoryProfile : public CProfileStore {
public:
    CString GetString(const char* file, const char* section, const char* key, const char* def) override
    {
        const auto* value = Find(file, section, key);
        return value ? CString(value->c_str()) : CString(def);
    }

    int GetInt(const char* file, const char* section, const char* key, int def) override
    {
        const auto* value = Find(file, section, key);
        return value ? std::atoi(value->c_str()) : def;
    }

    BOOL WriteString(const char* file, const char* section, const char* key, const char* value) override
    {
        auto& sections = m_files[Upper(file)];
        if (!key) {
            sections.erase(Upper(section));
            return TRUE;
        }
        auto& keys = sections[Upper(section)];
        if (!value)
            keys.erase(Upper(key));
        else
            keys[Upper(key)] = value;
        return TRUE;
    }

    int Sections(const char* file) const
    {
        const auto found = m_files.find(Upper(file));
        return found == m_files.end() ? 0 : static_cast<int>(found->second.size());
    }

private:
    using Keys = std::map<std::string, std::string>;

    static std::string Upper(const char* text)
    {
        std::string upper(text ? text : "");
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z')
                ch = static_cast<char>(ch - 'a' + 'A');
        return upper;
    }

    const std::string* Find(const char* file, const char* section, const char* key) const
    {
        const auto f = m_files.find(Upper(file));
        if (f == m_files.end())
            return nullptr;
        const auto s = f->second.find(Upper(section));
        if (s == f->second.end())
            return nullptr;
        const auto k = s->second.find(Upper(key));
        return k == s->second.end() ? nullptr : &k->second;
    }

    std::map<std::string, std::map<std::string, Keys>> m_files;
};

} // namespace wintest
