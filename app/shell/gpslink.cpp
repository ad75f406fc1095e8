/*
 * Opens the DDE conversation with the driver, starting the program when nothing answers, and turns
 * the blocks it tells into records for the owner window. Start goes through Connect and then
 * Advise, which hands over the buffer that OnData later reads; Stop undoes the two in reverse
 * order. The conversation pointer is the state they share: while it is null, Advise, Unadvise,
 * Disconnect and OnData return without doing anything.
 */
#include "gpslink.h"

#include "apppaths.h"
#include "gpsrecord.h"

#include "platform/text/cp932.h"
#include "platform/win/wnd.h"

#include <cstdio>

using platform::text::Cp932Literal;

namespace {

constexpr const char* kApplication = "GPSDRVR";
constexpr const char* kTopic = "CURRENT_DATA";
constexpr const char* kItem = "POSITION";
constexpr const char* kDriverName = "GpsDrvr.exe";

} // namespace

CGpsLink::CGpsLink(CWnd* pOwner) : m_pOwner(pOwner) {}

CGpsLink::~CGpsLink()
{
    if (m_pConversation)
        Disconnect();
    m_lines.clear();
}

int CGpsLink::Start()
{
    // Cleared before connecting, so HasAnswered speaks for this start and not for an earlier one.
    m_bAnswered = FALSE;
    const int result = Connect(kApplication, kTopic);
    if (result >= 0)
        Advise();
    return result;
}

void CGpsLink::Stop()
{
    // Goes first because it needs the conversation, which Disconnect gives up.
    Unadvise();
    Disconnect();
}

int CGpsLink::Disconnect()
{
    if (!m_pConversation)
        return 0;
    const int result = m_pConversation->Terminate();
    m_pConversation.reset();
    return result == CDdeClientWnd::kDone ? 0 : -1;
}

// Makes up to three attempts: with the stored path, with the path after FindAppPath, and with a
// program the user points out. A later attempt is made only when the one before it failed and
// asked for a retry.
BOOL CGpsLink::StartDriver()
{
    // "-c" goes to the driver as an argument of its own.
    const std::vector<CString> arguments{"-c"};
    BOOL retry = FALSE;
    if (m_pConversation->StartProgram(m_strDriverPath, arguments, &retry))
        return TRUE;
    if (!retry)
        return FALSE;
    FindAppPath(kDriverName, m_strDriverPath);
    if (m_pConversation->StartProgram(m_strDriverPath, arguments, &retry))
        return TRUE;
    if (!retry)
        return FALSE;
    int answer = CDdeClientWnd::kDeclined;
    const CString chosen = CDdeClientWnd::LocateProgram(Cp932Literal("ＧＰＳドライバ").c_str(), &answer);
    if (answer != CDdeClientWnd::kLocated || chosen.IsEmpty())
        return FALSE;
    // Kept in the member, so a later Connect that has to start the driver tries this program
    // first.
    m_strDriverPath = chosen;
    return m_pConversation->StartProgram(m_strDriverPath, arguments, &retry);
}

int CGpsLink::Connect(const char* lpszApplication, const char* lpszTopic)
{
    if (m_pConversation) {
        // Disconnect lets go of the old conversation even when it reports failure, so returning
        // here leaves the link closed.
        if (const int result = Disconnect(); result < 0)
            return result;
    }
    m_pConversation = std::make_unique<CDdeClientWnd>(lpszApplication, lpszTopic);
    if (!m_pConversation->GetSafeHwnd()) {
        m_pConversation.reset();
        return -1;
    }
    if (m_pConversation->Initiate() == CDdeClientWnd::kDone)
        return 0;
    // The second Initiate is tried only after a driver was started, which the result 1 tells the
    // caller.
    if (StartDriver() && m_pConversation->Initiate() == CDdeClientWnd::kDone)
        return 1;
    m_pConversation.reset();
    return -1;
}

int CGpsLink::Advise()
{
    if (!m_pConversation)
        return CDdeClientWnd::kNoConversation;
    const int result = m_pConversation->Advise(kItem, m_pOwner ? m_pOwner->GetSafeHwnd() : 0, WM_GPS_DATA,
                                               m_buffer, kBufferBytes);
    // A failed post drops the conversation, so IsConnected turns FALSE; other errors keep it.
    if (result == CDdeClientWnd::kPostFailed) {
        m_pConversation.reset();
    } else if (result != CDdeClientWnd::kDone) {
        // The conversation stays without a hot link; the user is told nothing.
        std::fprintf(stderr, "Can't advise [error=%d]\n", result);
    }
    return result;
}

void CGpsLink::Unadvise()
{
    if (m_pConversation)
        m_pConversation->Unadvise(kItem);
}

int CGpsLink::OnData()
{
    // A block told before the link stopped and handled after it is not
    // applied: it would bring back the units that stopping cleared.
    if (!m_pConversation)
        return 0;
    m_bAnswered = TRUE;
    // The last byte always ends the text.
    m_buffer[kBufferBytes - 1] = '\0';
    m_lines = GpsBlockLines(m_buffer, kBufferBytes - 1);
    // SendMessage returns after the owner has handled the record, so the pointer to the parser's
    // own record holds for the whole call. The window is tested again for each record.
    ParseGpsBlock(m_buffer, kBufferBytes - 1, [this](const GpsRecord& record) {
        if (m_pOwner && m_pOwner->GetSafeHwnd())
            m_pOwner->SendMessage(WM_GPS_RECORD, 0, reinterpret_cast<LPARAM>(&record));
    });
    return 0;
}
