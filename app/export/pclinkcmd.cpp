/*
 * Runs one command to the handheld as a chain of sends and waits driven by window messages. Open
 * stores the command and SendOpenCommand sends its opening frame; a completed send arms a receive,
 * and Examine judges the reply, sending the data frame or ending the command. m_nState says how
 * far the exchange has come and m_wait which events are taken now; others are dropped. Success and
 * failure both end in Finish, which stops the timers, posts the report and returns to idle.
 */
#include "pclinkcmd.h"

#include "platform/pclink/pclink.h"
#include "platform/win/globalmemory.h"

#include <cstring>

namespace {

namespace link = platform::pclink;

// Indexed by command - 1, which Open keeps within 0..7: command 1 is FF and command 7, cmdEnd, is
// LE.
const char* const kCodes[] = {"FF", "FD", "FU", "FV", "DL", "UL", "LE", "FC"};

// The commands whose answer carries data for the owner.
bool FetchesData(int command) { return command == 1 || command == 3 || command == 4 || command == 6; }

class CWindowClock final : public IPcLinkClock {
public:
    void Arm(CWnd& wnd, UINT_PTR nID, UINT nElapse) override { wnd.SetTimer(nID, nElapse); }
    void Stop(CWnd& wnd, UINT_PTR nID) override { wnd.KillTimer(nID); }
};

CWindowClock g_windowClock;

int LinkEventError(LONG event)
{
    switch (event) {
    case link::kEventFailed:
        return 1;
    case link::kEventLost:
        return 4;
    case 5:
        return 5;
    case link::kEventStopped:
        return 7;
    default:
        return 6;
    }
}

} // namespace

CPcLinkCmd::CPcLinkCmd(IPcLinkClock* pClock) : m_pClock(pClock ? pClock : &g_windowClock) {}

CPcLinkCmd::~CPcLinkCmd() { DestroyWindow(); }

BOOL CPcLinkCmd::Open(LONG link, CWnd* pOwner, UINT ownerMsg, int command, std::string data)
{
    if (m_nState != kIdle || !pOwner || !pOwner->GetSafeHwnd() || command < 1 || command > 8)
        return FALSE;
    if (!GetSafeHwnd() && !CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, 0, 0))
        return FALSE;
    m_link = link;
    m_hOwner = pOwner->GetSafeHwnd();
    m_nOwnerMsg = ownerMsg;
    m_nCommand = command;
    m_strCode = kCodes[command - 1];
    m_data = std::move(data);
    m_nState = kOpen;
    return TRUE;
}

BOOL CPcLinkCmd::SendFrame(const std::string& frame)
{
    // Set before the call, so that an event arriving while the link is still being called finds
    // its wait.
    m_wait = Wait::Send;
    if (link::SendFrame(m_link, 3, GetSafeHwnd(), WM_LINK_SEND, frame) != 0) {
        Fail(4);
        return FALSE;
    }
    return TRUE;
}

BOOL CPcLinkCmd::SendOpenCommand()
{
    if (m_nState != kOpen)
        return FALSE;
    // The NUL belongs to the frame and is added as a counted string. After a failed send the state
    // is already idle again and must not be advanced.
    if (!SendFrame("C" + m_strCode + std::string(1, '\0')))
        return FALSE;
    m_nState = kOpeningSent;
    return TRUE;
}

BOOL CPcLinkCmd::Cancel()
{
    const Wait wait = m_wait;
    if (wait != Wait::Receive && wait != Wait::Send)
        return FALSE;
    m_pClock->Stop(*this, kReceiveTimer);
    m_pClock->Stop(*this, kSendTimer);
    // Set before the stop is asked for, so that ordinary events no longer advance the command; a
    // stop the link turns down puts the old wait back.
    m_wait = Wait::Stopped;
    if ((wait == Wait::Receive ? link::StopReceive(m_link, 3) : link::StopSend(m_link)) == 0)
        return TRUE;
    m_wait = wait;
    return FALSE;
}

LRESULT CPcLinkCmd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LINK_SEND:
        if (m_wait == Wait::Send) {
            OnSendEvent(static_cast<LONG>(wParam), lParam);
        } else if (m_wait == Wait::Stopped && static_cast<LONG>(wParam) == link::kEventSent && m_nState == kDataSent) {
            // The data went whole before the stop took hold: the handheld
            // has them, and no stop takes them back. The answer is awaited
            // as if no stop had come, so that the owner knows.
            m_wait = Wait::Send;
            OnSendEvent(link::kEventSent, lParam);
        } else if (m_wait == Wait::Stopped && (static_cast<LONG>(wParam) == link::kEventStopped ||
                                                 static_cast<LONG>(wParam) == link::kEventSent)) {
            // A send that ended before the stop took hold is the stop's
            // answer: the link reports nothing more for it.
            Fail(7);
        }
        return 0;
    case WM_LINK_RECEIVE:
        OnReceive(wParam, lParam);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CPcLinkCmd::OnSendEvent(LONG event, LPARAM value)
{
    // Only the data frame's progress is passed to the owner, not the opening frame's.
    const bool forward = m_nState == kDataSent;
    switch (event) {
    case link::kEventBegun:
    case link::kEventProgress:
        m_pClock->Arm(*this, kSendTimer, kTimeOut);
        break;
    case link::kEventSent:
        m_pClock->Stop(*this, kSendTimer);
        break;
    default:
        Fail(LinkEventError(event));
        return;
    }
    if (forward)
        ::PostMessage(m_hOwner, m_nOwnerMsg, 0, static_cast<LPARAM>(event) | (value << 16));
    if (event != link::kEventSent)
        return;
    m_wait = Wait::Receive;
    if (link::ArmReceive(m_link, 3, GetSafeHwnd(), WM_LINK_RECEIVE) != 0) {
        Fail(10);
        return;
    }
    m_pClock->Arm(*this, kReceiveTimer, kTimeOut);
}

void CPcLinkCmd::OnReceive(WPARAM wParam, LPARAM lParam)
{
    // With no block, bits 16 to 23 of lParam hold an event: 0x00800000 gives 128. Otherwise wParam
    // is a memory block and lParam the reply's size.
    if (wParam == 0) {
        if (m_wait == Wait::Stopped && ((lParam >> 16) & 0xFF) == link::kEventStopped)
            Fail(7);
        if (m_wait != Wait::Receive)
            return;
        const LONG event = static_cast<LONG>((lParam >> 16) & 0xFF);
        // Both events start the time-out anew; while the data frame's answer is awaited the owner
        // gets them as 131 and 132.
        if (event == 128 || event == 131) {
            m_pClock->Arm(*this, kReceiveTimer, kTimeOut);
            if (m_nState == kDataSent)
                ::PostMessage(m_hOwner, m_nOwnerMsg, 0, event == 128 ? 131 : 132);
            return;
        }
        Fail(LinkEventError(event));
        return;
    }
    // The block is this window's to free, so it is copied and released before the wait is tested,
    // whatever the wait is. The copy is held to the block's real size.
    const HGLOBAL block = static_cast<HGLOBAL>(wParam);
    std::string reply;
    if (const void* bytes = GlobalLock(block)) {
        reply.assign(static_cast<const char*>(bytes), std::min<size_t>(GlobalSize(block), static_cast<size_t>(lParam)));
        GlobalUnlock(block);
    }
    GlobalFree(block);
    // A reply that came before the stop took hold is the stop's answer.
    if (m_wait == Wait::Stopped)
        Fail(7);
    // After a stop, Fail has set the wait to None, so the late reply is dropped here.
    if (m_wait != Wait::Receive)
        return;
    m_pClock->Stop(*this, kReceiveTimer);
    // Cleared before Examine, which may start the next send and set the wait itself.
    m_wait = Wait::None;
    Examine(reply);
}

// The reason is the two characters after the three-letter head: ZZZ80 and ANGFF give 13, ANG00
// gives 14, ANG0C gives 15, and other reasons give 12.
int CPcLinkCmd::ReasonError(const std::string& reply, bool afterNg)
{
    // A reason is two bytes; a reply cut before them is no answer at all.
    if (reply.size() < 5)
        return 12;
    const std::string reason = reply.substr(3, 2);
    if (reason == "80" && !afterNg)
        return 13;
    if (afterNg) {
        if (reason == "FF")
            return 13;
        if (reason == "00")
            return 14;
        if (reason == "0C")
            return 15;
    }
    return 12;
}

void CPcLinkCmd::Examine(const std::string& reply)
{
    if (reply.size() < 3) {
        Fail(8);
        return;
    }
    const std::string head = reply.substr(0, 3);
    if (head == "ZZZ") {
        Fail(ReasonError(reply, false));
        return;
    }
    if (m_nState == kOpeningSent) {
        if (head == "DER") {
            Fail(11);
            return;
        }
        if (head != "DOK") {
            Fail(12);
            return;
        }
        std::string frame = "R" + m_strCode + m_data;
        if (m_nCommand == cmdList || m_nCommand == cmdEnd)
            frame += '\0';
        if (!SendFrame(frame))
            return;
        m_nState = kDataSent;
        // This command awaits no answer: it reports done as soon as the link takes the frame,
        // whose later send events find no wait and are dropped.
        if (m_nCommand == cmdEnd) {
            m_wait = Wait::None;
            m_pClock->Stop(*this, kSendTimer);
            Finish(kCommandDone);
        }
        return;
    }
    // A fetched answer repeats the command's code, as AFF for command 1; what follows the head
    // goes to the owner in a movable block.
    if (head == "A" + m_strCode && FetchesData(m_nCommand)) {
        const std::string answer = reply.substr(3);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, answer.size());
        if (!block) {
            Fail(4);
            return;
        }
        if (!answer.empty()) {
            std::memcpy(GlobalLock(block), answer.data(), answer.size());
            GlobalUnlock(block);
        }
        Finish(static_cast<LPARAM>(answer.size()), static_cast<WPARAM>(block));
        return;
    }
    if (head == "AEX" && !FetchesData(m_nCommand)) {
        Finish(kCommandDone);
        return;
    }
    Fail(head == "ANG" ? ReasonError(reply, true) : 12);
}

void CPcLinkCmd::OnTimer(UINT_PTR nIDEvent)
{
    // The wait is tested because a timer message may still be queued after its wait ended. It is
    // cleared before the stop, so that the link's report of that stop is ignored and the error
    // stays 2.
    if (nIDEvent == kReceiveTimer && m_wait == Wait::Receive) {
        m_pClock->Stop(*this, kReceiveTimer);
        m_wait = Wait::None;
        link::StopReceive(m_link, 3);
        Fail(2);
    } else if (nIDEvent == kSendTimer && m_wait == Wait::Send) {
        m_pClock->Stop(*this, kSendTimer);
        m_wait = Wait::None;
        link::StopSend(m_link);
        Fail(3);
    }
}

void CPcLinkCmd::Fail(int error)
{
    m_nState = kFailed;
    Finish(error);
}

void CPcLinkCmd::Finish(LPARAM report, WPARAM block)
{
    m_pClock->Stop(*this, kReceiveTimer);
    m_pClock->Stop(*this, kSendTimer);
    m_wait = Wait::None;
    if (m_nState != kFailed)
        m_nState = kFinished;
    // A posted block belongs to the owner; if the post fails no one else would free it.
    if (!::PostMessage(m_hOwner, m_nOwnerMsg, block, report) && block)
        GlobalFree(static_cast<HGLOBAL>(block));
    // The finished and failed states are passing ones: the owner handles the report with the
    // command idle, when Open is accepted again.
    m_nState = kIdle;
}
