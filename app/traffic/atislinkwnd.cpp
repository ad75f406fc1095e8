#include "atislinkwnd.h"

#include "atisdialogue.h"
#include "atissession.h"

#include "platform/tapi/commreader.h"
#include "platform/win/syncobjects.h"
#include "platform/win/winthread.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Login texts gathered in one step beyond this are no prompt of the
// gateway's.
constexpr size_t kTextLimit = 2048;
// A silent host at the first step: so many empty reads in a row, and the
// gateway is taken as a packet network.
constexpr int kSilentReads = 5;
// An answer that names no prompt at the first step: the gateway is given
// this long before the packet network's opening is sent.
constexpr milliseconds kUnknownAnswerPause{4000};
// Writes, and a read once its first byte is there: a second and 5 ms a
// byte, as the port's time-outs were.
milliseconds WriteLimit(size_t bytes) { return milliseconds(1000 + 5 * static_cast<long>(bytes)); }
milliseconds ReadTime(int bytes) { return WriteLimit(static_cast<size_t>(bytes)); }

} // namespace

CAtisLinkWnd::CAtisLinkWnd(const CAtisSession* pSession)
    : m_pSession(pSession), m_nLoginState(atis::kGatewayAnswered), m_nAccessMode(atis::kPacketNetwork)
{
}

CAtisLinkWnd::~CAtisLinkWnd()
{
    HangUp();
    m_trafficBlock.clear();
    m_congestionBlock.clear();
    m_pLine.reset();
    DestroyWindow();
}

BOOL CAtisLinkWnd::Connect(CWnd* pOwner)
{
    if (!CreateEx(0, nullptr, "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, 0, 0))
        return FALSE;
    ShowWindow(SW_HIDE);
    m_hWndOwner = pOwner ? pOwner->GetSafeHwnd() : 0;
    const AtisSettings& settings = m_pSession->m_settings;
    m_pLine = std::make_unique<CKivTapiLine>(GetSafeHwnd(), settings.m_nModemId, TRUE);
    m_nAccessMode = atis::kPacketNetwork;
    if (m_pSession->GetConnectionType() == CAtisSession::kGateway)
        m_nLoginState = atis::kFirstGatewayState;
    m_pLine->m_strNumber = m_pSession->GetDialNumber();
    m_pLine->m_bInternational = TRUE;
    m_pLine->MakeCall();
    return TRUE;
}

LRESULT CAtisLinkWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_LINE_CONNECTED:
        OnLoginStep(static_cast<HANDLE>(wParam));
        return 0;
    case UM_LINE_DISCONNECTED:
        OnLineDropped();
        return 0;
    case UM_LINE_ERROR:
        OnLineError(lParam);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CAtisLinkWnd::PostToOwner(UINT message, WPARAM wParam, LPARAM lParam) const
{
    ::PostMessage(m_hWndOwner, message, wParam, lParam);
}

CString CAtisLinkWnd::GetStepMessage(int nState) { return CString(atis::StepMessage(nState)); }

CString CAtisLinkWnd::GetErrorText(WPARAM kind, LPARAM code)
{
    if (kind == kLineError)
        return CKivTapiLine::GetTapiErrorText(static_cast<LONG>(code));
    return CString(atis::ErrorText(static_cast<int>(code)));
}

void CAtisLinkWnd::ReportError() { PostToOwner(UM_ATIS_ERROR, kAtisError, m_nErrorCode); }

std::string CAtisLinkWnd::SendText(int nState) const
{
    const AtisSettings& settings = m_pSession->m_settings;
    // Ids, passwords and the area code are the user's: the texts grow with them.
    switch (nState) {
    case 7:
        return settings.m_strId2.str() + "\r";
    case 9:
        return settings.m_strPassword2.str() + "\r";
    case 17:
        return m_pSession->GetLoginId().str() + "/" + m_pSession->GetLoginPassword().str() + "\r";
    case atis::kCongestionRequest:
        return "TI -K5127093C -A" + settings.m_strAreaCode.str() + "\r";
    default:
        return atis::StepText(nState, m_nAccessMode);
    }
}

void CAtisLinkWnd::OnLoginStep(HANDLE hComm)
{
    StopReceiver();  // the thread that handed over has ended: reap it
    if (m_nLoginState == atis::kGatewayAnswered)
        m_nLoginState = atis::kFirstCentreState;
    if (!hComm) {
        if (!m_pLine)
            return;
        m_pLine->GetCommHandle(&hComm);  // a failure comes as a line error
        if (!hComm)
            return;
    }
    if (hComm != m_hComm) {
        m_hComm = hComm;
        m_pReader = CCommReader::Open(hComm);
    }
    if (m_nLoginState != atis::kFirstGatewayState) {
        if (m_nAccessMode == atis::kHostNamePrompt && m_nLoginState == 2)
            m_nLoginState = 4;
        if (m_nLoginState == atis::kFailed) {
            HangUp();
            ReportError();
            return;
        }
        PostToOwner(UM_ATIS_PROGRESS, static_cast<WPARAM>(m_nLoginState), 0);
        const std::string text = SendText(m_nLoginState);
        if (!m_pReader || !m_pReader->Write(text, WriteLimit(text.size()))) {
            m_nLoginState = atis::kFailed;
            m_nErrorCode = atis::kErrorWrite;
            HangUp();
            ReportError();
            return;
        }
        ++m_nLoginState;
    }
    if (m_nAccessMode == atis::kHostNamePrompt && m_nLoginState == 2)
        m_nLoginState = 4;
    if (m_nLoginState == atis::kAllSent) {
        HangUp();
        PostToOwner(UM_ATIS_DONE, 0, 0);
        return;
    }
    PostToOwner(UM_ATIS_PROGRESS, static_cast<WPARAM>(m_nLoginState), 0);
    StartReceiver();
}

void CAtisLinkWnd::OnLineDropped()
{
    StopReceiver();
    if (m_nErrorCode != 0)
        return;  // the error report follows
    PostToOwner(UM_ATIS_PROGRESS, 0, 1);
}

void CAtisLinkWnd::OnLineError(LPARAM code)
{
    StopReceiver();
    if (m_pLine)
        PostToOwner(UM_ATIS_ERROR, kLineError, code);
}

void CAtisLinkWnd::HangUp()
{
    StopReceiver();
    m_nLoginState = atis::kGatewayAnswered;
    m_pReader.reset();
    // The line's hang-up drops DTR once the modem is back in command mode.
    if (m_pLine && m_hComm)
        m_pLine->Close(m_hComm);
    m_hComm = 0;
}

void CAtisLinkWnd::StartReceiver()
{
    if (!m_pReader) {
        m_nErrorCode = atis::kErrorRead;
        m_nLoginState = atis::kFailed;
        HangUp();
        ReportError();
        return;
    }
    m_pReader->ResetCancel();
    m_bRunning = true;
    m_pThread = AfxBeginThread(ReceiveThread, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (!m_pThread) {
        m_bRunning = false;
        m_nErrorCode = atis::kErrorMemory;
        m_nLoginState = atis::kFailed;
        HangUp();
        ReportError();
        return;
    }
    m_pThread->m_bAutoDelete = FALSE;
    m_pThread->ResumeThread();
}

void CAtisLinkWnd::StopReceiver()
{
    m_bRunning = false;
    if (!m_pThread)
        return;
    if (m_pReader)
        m_pReader->Cancel();
    // Every wait of the thread watches the cancel: it ends at once.
    WaitForSingleObject(m_pThread->m_hThread, kLongestUserInterfaceWait);
    delete m_pThread;
    m_pThread = nullptr;
}

UINT CAtisLinkWnd::ReceiveThread(LPVOID pParam)
{
    static_cast<CAtisLinkWnd*>(pParam)->Receive();
    return 0;
}

void CAtisLinkWnd::Receive()
{
    const milliseconds readTimeout(m_pSession->GetReadTimeout());
    // Empty reads come this often, so that a silent host is noticed well
    // within the time-out.
    const milliseconds slice = std::clamp(readTimeout / 8, milliseconds(10), milliseconds(1000));
    std::string text;
    m_hostReply.clear();
    std::optional<Clock::time_point> deadline;
    int emptyReads = 0;
    bool going = true;
    while (going && m_bRunning) {
        const atis::CStep& step = atis::Step(m_nLoginState);
        std::string chunk(static_cast<size_t>(step.length), '\0');
        size_t count = 0;
        const CCommReader::Result result =
            m_pReader->Read(reinterpret_cast<BYTE*>(chunk.data()), chunk.size(), slice, ReadTime(step.length), count,
                            [this](std::string_view got) { return ReadComplete(got); });
        if (result == CCommReader::Result::cancelled)
            return;
        if (result == CCommReader::Result::failed) {
            m_nErrorCode = atis::kErrorRead;
            m_nLoginState = atis::kAllSent;
            break;
        }
        if (result == CCommReader::Result::data) {
            // The time-out counts silence: data arriving re-arm it.
            deadline.reset();
            emptyReads = 0;
            chunk.resize(count);
            if (m_nLoginState <= atis::kGatewayAnswered) {
                text += chunk;
                if (text.size() > kTextLimit) {
                    m_nErrorCode = atis::kErrorGateway;
                    m_nLoginState = atis::kAllSent;
                    break;
                }
                going = BlockStep(text);
            } else {
                going = BlockStep(chunk);
            }
            continue;
        }
        if (m_nLoginState == atis::kFirstGatewayState && ++emptyReads > kSilentReads)
            break;  // a silent host: the packet network's opening follows
        if (!deadline) {
            deadline = Clock::now() + readTimeout;
        } else if (Clock::now() >= *deadline) {
            // Below the gateway's last prompt the dialogue goes on as if the
            // awaited text had come.
            if (m_nLoginState >= atis::kGatewayAnswered) {
                m_nErrorCode =
                    m_nLoginState == atis::kGatewayAnswered ? atis::kErrorGateway : atis::kErrorReadTimeout;
                m_nLoginState = atis::kAllSent;
            }
            break;
        }
    }
    if (!m_bRunning)
        return;  // stopped by the window: it takes over as it is
    ++m_nLoginState;
    if (m_nLoginState == atis::kTrafficLastHeader + 1)
        m_trafficBlock = std::move(m_block);
    else if (m_nLoginState == atis::kCongestionLastHeader + 1)
        m_congestionBlock = std::move(m_block);
    m_block.clear();
    m_pReader->Purge();
    ::PostMessage(GetSafeHwnd(), UM_LINE_CONNECTED, m_hComm, 0);
}

bool CAtisLinkWnd::ReadComplete(std::string_view got) const
{
    if (m_nLoginState < atis::kFirstCentreState) {
        // The text of a login step gathers over reads; the first answer
        // decides the way in at once, so that one in pieces is read whole
        // (and "Login" may come before "HOST NAME?").
        return m_nLoginState != atis::kFirstGatewayState;
    }
    // A block read ends early once its last frame is in; the other steps
    // ask for just the length of their text.
    return atis::Step(m_nLoginState).header && !atis::LastBlockHeader(m_block + std::string(got)).empty();
}

bool CAtisLinkWnd::BlockStep(std::string_view chunk)
{
    const int state = m_nLoginState;
    const atis::CStep& step = atis::Step(state);
    if (step.collect)
        m_block.append(chunk);
    const bool lastHeaderStep = state == atis::kTrafficLastHeader || state == atis::kCongestionLastHeader;
    if (lastHeaderStep)
        if (const std::string_view header = atis::LastBlockHeader(m_block); !header.empty())
            chunk = header;
    const bool going = state < atis::kFirstCentreState ? MatchText(chunk) : MatchHeader(chunk);
    // A block that came whole with its first header ends there.
    if (going && !lastHeaderStep && (m_nLoginState == atis::kTrafficLastHeader ||
                                     m_nLoginState == atis::kCongestionLastHeader))
        if (!atis::LastBlockHeader(m_block).empty())
            return BlockStep({});
    return going;
}

bool CAtisLinkWnd::MatchText(std::string_view text)
{
    if (m_nLoginState == atis::kFirstGatewayState) {
        if (text.find("HOST NAME?") != std::string_view::npos) {
            m_nAccessMode = atis::kHostNamePrompt;
        } else if (text.find("Login") != std::string_view::npos) {
            m_nAccessMode = atis::kLoginPrompt;
        } else {
            if (!m_pReader->Pause(kUnknownAnswerPause))
                return false;
            m_nAccessMode = atis::kPacketNetwork;
        }
        return false;
    }
    if (m_nLoginState < 4) {
        const int mode = m_nAccessMode == atis::kLoginPrompt ? atis::kLoginPrompt : atis::kPacketNetwork;
        return text.find(atis::StepText(m_nLoginState, mode)) == std::string_view::npos;
    }
    if (text.find(atis::StepText(m_nLoginState, m_nAccessMode)) != std::string_view::npos)
        return false;
    if (text.find("Error") != std::string_view::npos || text.find("ERROR") != std::string_view::npos) {
        m_nErrorCode = atis::kErrorGatewayLogin;
        m_nLoginState = atis::kAllSent;
        return false;
    }
    return true;
}

bool CAtisLinkWnd::MatchHeader(std::string_view chunk)
{
    m_nErrorCode = 0;
    const atis::CStep& step = atis::Step(m_nLoginState);
    // A read that filled up may have cut a host's error reply before its
    // code (the "OK" steps read three bytes): the next read completes it.
    const bool filled = chunk.size() >= static_cast<size_t>(step.length);
    std::string joined;
    if (!m_hostReply.empty()) {
        joined = std::exchange(m_hostReply, {}) + std::string(chunk);
        chunk = joined;
    }
    const std::string_view expected =
        step.header ? atis::BlockHeader(m_nLoginState) : std::string_view(atis::StepText(m_nLoginState, m_nAccessMode));
    const size_t compared = std::min(chunk.size(), expected.size());
    if (chunk.substr(0, compared) == expected.substr(0, compared)) {
        if (step.stop)
            return false;
        ++m_nLoginState;
        return true;
    }
    if (m_nLoginState >= atis::kAllSent)
        return true;
    if (filled && atis::BeginsHostError(chunk)) {
        m_hostReply = chunk;
        return true;
    }
    if (chunk.starts_with(atis::StepText(atis::kAllSent, m_nAccessMode))) {
        m_nLoginState = atis::kAllSent;
        return false;
    }
    if (chunk.starts_with(atis::StepText(atis::kFailed, m_nAccessMode))) {
        m_nErrorCode = atis::HostErrorCode(chunk);
        m_nLoginState = atis::kAllSent;
        return false;
    }
    return true;
}
