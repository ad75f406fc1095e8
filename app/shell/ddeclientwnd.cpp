/*
 * Runs the client side of a DDE conversation through a window of its own. Initiate opens the
 * conversation; requests, advises and pokes post a frame, wait a limited time for the answer and
 * return a result code. Data, acknowledgements and terminations that arrive as window messages go
 * through WindowProc, which takes the frame from the conversation. m_bConnected guards the
 * transactions, and m_bTerminateSent keeps each side's ending from being answered twice.
 */
#include "ddeclientwnd.h"

#include "platform/dde/ddeclient.h"
#include "platform/win/messages.h"

#include <algorithm>
#include <cstring>
#include <optional>

CDdeClientWnd::CDdeClientWnd(const char* lpszApplication, const char* lpszTopic)
    : m_strApplication(lpszApplication), m_strTopic(lpszTopic)
{
    // The constructor cannot return a failure, so callers check GetSafeHwnd before they initiate.
    Create(nullptr, "", WS_OVERLAPPEDWINDOW, rectDefault, nullptr, nullptr, 0);
}

CDdeClientWnd::~CDdeClientWnd()
{
    // The conversation was given this window's handle, so it goes before the window does.
    m_pServer.reset();
    if (GetSafeHwnd())
        DestroyWindow();
}

int CDdeClientWnd::Initiate()
{
    if (m_bConnected)
        return kDone;
    // One server holds a service's name, so the one that answers is the
    // newest to serve it, as the last to answer a broadcast was.
    m_pServer = CDdeConversation::Initiate(m_strApplication, m_strTopic, GetSafeHwnd(), DdeWaitMilliseconds());
    if (!m_pServer)
        return kNoConversation;
    m_bConnected = TRUE;
    // A new conversation has sent no termination yet; a flag left from the last one would keep
    // OnDdeTerminate from answering.
    m_bTerminateSent = FALSE;
    return kDone;
}

int CDdeClientWnd::WaitForAck()
{
    const std::optional<CDdeFrame> ack = m_pServer->WaitFor({WM_DDE_ACK}, DdeWaitMilliseconds());
    if (!ack)
        return kTimedOut;
    return ack->status & DDE_FACK ? kDone : kRefused;
}

int CDdeClientWnd::Advise(const char* lpszItem, HWND hWndNotify, UINT nNotifyMsg, void* pBuffer, int nLength)
{
    if (!m_bConnected)
        return kNoConversation;
    if (!m_pServer->Post(CDdeFrame{WM_DDE_ADVISE, DDE_FACKREQ, CF_TEXT, lpszItem, {}}))
        return kPostFailed;
    const int result = WaitForAck();
    if (result != kDone)
        return result;
    // Stored only after the server agreed, so a refused advise leaves the earlier target in place.
    // The buffer stays the caller's and must live until Unadvise, because OnDdeData writes to it
    // whenever data comes.
    m_hWndNotify = hWndNotify;
    m_nNotifyMsg = nNotifyMsg;
    m_pReceiveBuffer = pBuffer;
    m_nReceiveLength = nLength;
    return kDone;
}

int CDdeClientWnd::Unadvise(const char* lpszItem)
{
    if (!m_bConnected)
        return kNoConversation;
    if (!m_pServer->Post(CDdeFrame{WM_DDE_UNADVISE, 0, CF_TEXT, lpszItem, {}}))
        return kPostFailed;
    // The acknowledgement is not waited for; OnDdeAck sets this back to 0 when it arrives. With
    // the buffer forgotten at once, late data is still acknowledged if asked but copied nowhere.
    m_nPending = 3;
    m_hWndNotify = 0;
    m_nNotifyMsg = 0;
    m_pReceiveBuffer = nullptr;
    m_nReceiveLength = 0;
    return kDone;
}

int CDdeClientWnd::Request(const char* lpszItem, void* pBuffer, int nLength)
{
    if (!m_bConnected)
        return kNoConversation;
    if (!m_pServer->Post(CDdeFrame{WM_DDE_REQUEST, 0, CF_TEXT, lpszItem, {}}))
        return kPostFailed;
    const std::optional<CDdeFrame> answer = m_pServer->WaitFor({WM_DDE_ACK, WM_DDE_DATA}, DdeWaitMilliseconds());
    if (!answer)
        return kTimedOut;
    // An acknowledgement in place of data means that the server has none to give, whatever its
    // status says.
    if (answer->opcode == WM_DDE_ACK)
        return kRefused;
    ReceiveData(*answer, pBuffer, nLength);
    return kDone;
}

int CDdeClientWnd::Poke(const char* lpszItem)
{
    if (!m_bConnected)
        return kNoConversation;
    // The item name alone carries the command; the data is left empty.
    if (!m_pServer->Post(CDdeFrame{WM_DDE_POKE, DDE_FRELEASE, CF_TEXT, lpszItem, {}}))
        return kPostFailed;
    return WaitForAck();
}

int CDdeClientWnd::Terminate()
{
    if (!m_bConnected)
        return kDone;
    if (!m_pServer->Post(CDdeFrame{WM_DDE_TERMINATE, 0, CF_TEXT, {}, {}}))
        return kPostFailed;
    // m_bConnected stays TRUE until the server's own termination arrives, which this flag keeps
    // from being answered again.
    m_bTerminateSent = TRUE;
    return kDone;
}

int CDdeClientWnd::ReceiveData(const CDdeFrame& data, void* pBuffer, int nLength)
{
    // The item is not compared with the advised one.
    if (data.format == CF_TEXT && pBuffer) {
        auto* buffer = static_cast<char*>(pBuffer);
        // Text up to its first zero, the rest of the buffer zeroed. With nLength 4, "ab" gives
        // "ab" and two zeros, while "abcdef" gives "abcd" with no ending zero.
        if (nLength >= 1) {
            const size_t text = std::min(std::strlen(data.data.c_str()), static_cast<size_t>(nLength));
            std::memcpy(buffer, data.data.data(), text);
            std::memset(buffer + text, 0, static_cast<size_t>(nLength) - text);
        } else if (nLength == -2 || nLength == -4) {
            // Raw bytes, zeros among them included: for -4, six bytes of data give the first four,
            // and two bytes are followed by two zeros. Lengths of 0, -1 or -3 copy nothing.
            const size_t raw = static_cast<size_t>(-nLength);
            const size_t there = std::min(data.data.size(), raw);
            std::memcpy(buffer, data.data.data(), there);
            std::memset(buffer + there, 0, raw - there);
        }
    }
    // Sent even when nothing was copied, since the server asked for it.
    if (data.status & DDE_FACKREQ)
        m_pServer->Post(CDdeFrame{WM_DDE_ACK, DDE_FACK, data.format, data.item, {}});
    return 0;
}

LRESULT CDdeClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DDE_DATA:
        OnDdeData(lParam);
        return 0;
    case WM_DDE_ACK:
        OnDdeAck(lParam);
        return 0;
    case WM_DDE_TERMINATE:
        OnDdeTerminate(lParam);
        return 0;
    default:
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
}

void CDdeClientWnd::OnDdeData(LPARAM lParam)
{
    const std::optional<CDdeFrame> data = m_pServer ? m_pServer->TakeFrame(lParam) : std::nullopt;
    if (!data)
        return;
    ReceiveData(*data, m_pReceiveBuffer, m_nReceiveLength);
    // Posted after the copy so that the data is there when the notice is handled; by then newer
    // data may already have replaced it.
    if (m_hWndNotify)
        ::PostMessage(m_hWndNotify, m_nNotifyMsg, 0, 0);
}

void CDdeClientWnd::OnDdeAck(LPARAM lParam)
{
    // An acknowledgement no transaction waits for, such as an unadvise's.
    if (m_pServer && m_pServer->TakeFrame(lParam))
        m_nPending = 0;
}

void CDdeClientWnd::OnDdeTerminate(LPARAM lParam)
{
    if (!m_pServer || !m_pServer->TakeFrame(lParam))
        return;
    // The server ends the conversation: answered once.
    if (!m_bTerminateSent) {
        m_pServer->Post(CDdeFrame{WM_DDE_TERMINATE, 0, CF_TEXT, {}, {}});
        m_bTerminateSent = TRUE;
    }
    // The conversation object is kept until the next Initiate replaces it or the window is
    // destroyed; transactions return kNoConversation meanwhile.
    m_bConnected = FALSE;
}
