/*
 * Connects windows to the simulated handheld by posted messages. Open reads the settings from the
 * registry, builds a CLink and keeps it in a map under a new number, by which the other calls find
 * it. A sent frame advances in steps of the event loop, and the device gets it whole after the
 * last one. The reply goes to the armed window, or waits in the link until a receive is armed. One
 * arming takes one reply, so the window must arm again for the next.
 */
#include "pclink.h"

#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "platform/win/globalmemory.h"
#include "platform/win/messages.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include "platform/core/cstring.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace platform::pclink {

namespace {

constexpr const char* kSettingsKey = "SOFTWARE\\KORU\\PcLink";
constexpr std::size_t kStepBytes = 16 * 1024;

// Copied into each device as it is opened; links already open keep the faults they started with.
HandheldFaults g_faults;

struct Settings {
    std::string folder;  // native
    std::string port = "COM1";
    DWORD quota = 0;
};

std::optional<std::string> ReadString(HKEY key, const char* name)
{
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns type and size; the second fetches the text.
    if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ || size == 0)
        return std::nullopt;
    std::string value(size, '\0');
    if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The stored size can include the terminating NUL, which must not become part of the string.
    value.resize(std::strlen(value.c_str()));
    return value;
}

std::optional<Settings> ReadSettings()
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    Settings settings;
    const std::optional<std::string> folder = ReadString(key, "Folder");
    if (std::optional<std::string> port = ReadString(key, "Port"))
        settings.port = *port;
    DWORD type = 0;
    DWORD size = sizeof settings.quota;
    // A value that is absent or of another type counts as 0, no limit. The type is checked after
    // the call because the number may have been written by then.
    if (RegQueryValueEx(key, "Quota", nullptr, &type, reinterpret_cast<BYTE*>(&settings.quota), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
        settings.quota = 0;
    // Closed before the folder is judged, so that the early returns below leave no key open.
    RegCloseKey(key);
    if (!folder)
        return std::nullopt;
    // The registry text is in code page 932, while the file system calls take UTF-8.
    settings.folder = platform::text::Cp932ToUtf8(*folder);
    std::error_code error;
    if (!std::filesystem::is_directory(settings.folder, error))
        return std::nullopt;
    return settings;
}

// One open link: the device at its end, the frame on its way and the
// reply waiting to be received.
class CLink {
public:
    explicit CLink(CHandheldDevice device) : m_device(std::move(device)) {}

    // A reply that came before the window was armed is delivered from here.
    void Arm(HWND hWnd, UINT message)
    {
        m_receiveWnd = hWnd;
        m_receiveMsg = message;
        DeliverReply();
    }
    void Send(HWND hWnd, UINT message, std::string frame)
    {
        m_sendWnd = hWnd;
        m_sendMsg = message;
        m_frame = std::move(frame);
        m_nSent = 0;
        // Steps still queued for an earlier frame carry the old number and do nothing. That frame
        // is replaced without a stop event.
        ++m_nTransfer;
        PostMessage(hWnd, message, kEventBegun, 0);
        ScheduleStep();
    }
    void StopReceiving()
    {
        // A waiting reply is dropped even when no window is armed; the stop event needs a window.
        m_reply.reset();
        if (m_receiveWnd)
            PostMessage(m_receiveWnd, m_receiveMsg, 0, static_cast<LPARAM>(kEventStopped) << 16);
        m_receiveWnd = 0;
    }
    void StopSending()
    {
        // No window is set once the last step has run, so a stop that comes after it posts nothing
        // and the reply still arrives.
        if (!m_sendWnd)
            return;
        ++m_nTransfer;  // the steps still queued find another transfer
        m_frame.clear();
        PostMessage(m_sendWnd, m_sendMsg, kEventStopped, 0);
        m_sendWnd = 0;
    }

private:
    void ScheduleStep()
    {
        // The number is captured by value: a step queued for transfer 3 finds 4 after a stop and
        // ends there.
        const unsigned transfer = m_nTransfer;
        QTimer::singleShot(0, &m_context, [this, transfer] {
            if (transfer == m_nTransfer)
                Step();
        });
    }
    void Step()
    {
        // A frame of 40000 bytes reports 16384 and 32768 as progress, then 40000 as sent. An empty
        // frame is sent in its first step.
        m_nSent = std::min(m_frame.size(), m_nSent + kStepBytes);
        if (m_nSent < m_frame.size()) {
            PostMessage(m_sendWnd, m_sendMsg, kEventProgress, static_cast<LPARAM>(m_nSent));
            ScheduleStep();
            return;
        }
        PostMessage(m_sendWnd, m_sendMsg, kEventSent, static_cast<LPARAM>(m_nSent));
        m_sendWnd = 0;
        // Replaces a reply that no window has fetched yet, also when the new frame gets none.
        m_reply = m_device.Receive(m_frame);
        m_frame.clear();
        DeliverReply();
    }
    // Called from both Arm and Step, so reply and window may come in either order; it waits until
    // both are there.
    void DeliverReply()
    {
        if (!m_reply || !m_receiveWnd)
            return;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, m_reply->size());
        // Reply and window are kept when no block can be had, so a later Arm tries again.
        if (!block)
            return;
        std::memcpy(GlobalLock(block), m_reply->data(), m_reply->size());
        GlobalUnlock(block);
        // A block whose window is gone by now would be lost with the
        // message: the receiver is asked whether it still exists.
        if (!PostMessage(m_receiveWnd, m_receiveMsg, static_cast<WPARAM>(block),
                         static_cast<LPARAM>(m_reply->size())))
            GlobalFree(block);
        // The reply is used up and the receive disarmed, whether or not the message could be
        // posted.
        m_reply.reset();
        m_receiveWnd = 0;
    }

    CHandheldDevice m_device;
    // Receiver of the step timers. Its destruction with the link cancels those still pending,
    // which would otherwise call into a deleted CLink.
    QObject m_context;
    std::string m_frame;
    std::size_t m_nSent = 0;
    unsigned m_nTransfer = 0;
    HWND m_sendWnd = 0;
    UINT m_sendMsg = 0;
    HWND m_receiveWnd = 0;
    UINT m_receiveMsg = 0;
    std::optional<std::string> m_reply;
};

std::map<LONG, std::unique_ptr<CLink>>& Links()
{
    static std::map<LONG, std::unique_ptr<CLink>> links;
    return links;
}

// Starts at 1 because 0 reports a failed opening. A closed link's number is not handed out again,
// so an old handle finds nothing.
LONG g_nextLink = 1;

LONG Open(const char* port, bool cable)
{
    const std::optional<Settings> settings = ReadSettings();
    // The port counts for a cable only, without regard to case; the infrared link opens on any.
    if (!settings || (cable && (!port || CString(port).CompareNoCase(settings->port.c_str()) != 0)))
        return 0;
    HandheldFaults faults = g_faults;
    // A quota set as a fault takes precedence over the one in the registry.
    if (!faults.quotaBytes)
        faults.quotaBytes = settings->quota;
    const LONG link = g_nextLink++;
    Links()[link] = std::make_unique<CLink>(CHandheldDevice(settings->folder, faults));
    return link;
}

CLink* Find(LONG link)
{
    auto found = Links().find(link);
    return found == Links().end() ? nullptr : found->second.get();
}

} // namespace

LONG OpenCableLink(const char* port, LONG) { return Open(port, true); }

LONG OpenInfraredLink(const char* port, LONG) { return Open(port, false); }

// A frame on its way is abandoned without a stop event, and a number that names no link is
// ignored.
void CloseLink(LONG link) { Links().erase(link); }

LONG ArmReceive(LONG link, int, HWND hWnd, UINT receiveMsg)
{
    CLink* pLink = Find(link);
    if (!pLink || !hWnd)
        return -1;
    pLink->Arm(hWnd, receiveMsg);
    return 0;
}

LONG SendFrame(LONG link, int, HWND hWnd, UINT sendMsg, std::string frame)
{
    CLink* pLink = Find(link);
    if (!pLink || !hWnd)
        return -1;
    pLink->Send(hWnd, sendMsg, std::move(frame));
    return 0;
}

LONG StopReceive(LONG link, int)
{
    CLink* pLink = Find(link);
    if (!pLink)
        return -1;
    pLink->StopReceiving();
    return 0;
}

LONG StopSend(LONG link)
{
    CLink* pLink = Find(link);
    if (!pLink)
        return -1;
    // Returns 0 also when no frame is on its way.
    pLink->StopSending();
    return 0;
}

namespace testing {
void SetHandheldFaults(const HandheldFaults& faults) { g_faults = faults; }
} // namespace testing

} // namespace platform::pclink
