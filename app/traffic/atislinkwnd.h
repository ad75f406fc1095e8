#pragma once
// CAtisLinkWnd: a hidden window that carries out one traffic-information
// update for its owner (the traffic-information dialog): its telephone line
// dials the centre, it runs the dialogue of atisdialogue.h over the modem's
// port (first through the online service's gateway when the session says
// so), receives the two data blocks, hangs up and tells its owner by the
// messages below.
//
// The window sends; a receive thread of its own waits for each answer,
// reading the port with bounded waits, and hands the dialogue back by
// posting UM_LINE_CONNECTED to the window. While that thread runs it alone
// touches the login state, the error code, the access mode and the block
// being received; the window stops it only by clearing the running flag
// and waking it, and joins it before it touches them again, closes the
// port or frees the blocks. A stopped thread posts nothing.
//
// The owner deletes the window to cancel an update, and before the next
// one; deleting hangs up. Owned by the traffic-information dialog;
// user-interface thread only, apart from the receive thread.

#include "kivtapiline.h"

#include "platform/win/wnd.h"

#include <atomic>
#include <memory>
#include <string>

class CAtisSession;
class CCommReader;
class CWinThread;

// Messages to the owner.
enum : UINT {
    UM_ATIS_DONE = 0x4a0,  // both blocks received, line hung up
    // wParam: kAtisError for a code of the link's error table, kLineError
    // for a code of the telephone line's; lParam: the code. The text is the
    // receiver's to look up (GetErrorText).
    UM_ATIS_ERROR = 0x4a1,
    // wParam: the login state entered, lParam 0; or wParam 0, lParam 1 when
    // the line was dropped.
    UM_ATIS_PROGRESS = 0x4a2,
};

class CAtisLinkWnd : public CWnd {
public:
    enum : WPARAM { kAtisError = 0, kLineError = 1 };

    explicit CAtisLinkWnd(const CAtisSession* pSession);
    // Hangs up, frees the blocks, deletes the line and destroys the window.
    ~CAtisLinkWnd() override;

    // Makes the hidden window and has the line dial; FALSE when the window
    // cannot be made.
    BOOL Connect(CWnd* pOwner);
    void HangUp();

    // The progress text of a login state (CP932; empty for most).
    static CString GetStepMessage(int nState);
    // The text of a UM_ATIS_ERROR.
    static CString GetErrorText(WPARAM kind, LPARAM code);

    // The blocks as received, exactly as long as the data.
    const std::string& GetTrafficBlock() const { return m_trafficBlock; }
    size_t GetTrafficLength() const { return m_trafficBlock.size(); }
    const std::string& GetCongestionBlock() const { return m_congestionBlock; }
    size_t GetCongestionLength() const { return m_congestionBlock.size(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnLoginStep(HANDLE hComm);
    void OnLineDropped();
    void OnLineError(LPARAM code);
    // Tells the owner the text of the error code (the closing text for a
    // code not listed).
    void ReportError();
    void PostToOwner(UINT message, WPARAM wParam, LPARAM lParam) const;
    // What the state sends, formatted where it takes the session's values.
    std::string SendText(int nState) const;
    void StartReceiver();
    // Clears the running flag, wakes the receive thread and waits for it.
    void StopReceiver();
    // The receive thread's work, then its hand-over to the window.
    static UINT ReceiveThread(LPVOID pParam);
    void Receive();
    // Whether a read of the current step may end with the bytes it has got
    // before it has its whole length.
    bool ReadComplete(std::string_view got) const;
    // One chunk read in the current step; false ends the thread.
    bool BlockStep(std::string_view chunk);
    bool MatchText(std::string_view text);
    bool MatchHeader(std::string_view chunk);

    const CAtisSession* m_pSession;
    std::unique_ptr<CKivTapiLine> m_pLine;
    int m_nLoginState;
    HANDLE m_hComm = 0;
    std::unique_ptr<CCommReader> m_pReader;  // reads the port's own descriptor
    CWinThread* m_pThread = nullptr;         // joined and deleted by the window
    HWND m_hWndOwner = 0;
    std::atomic<bool> m_bRunning = false;
    int m_nErrorCode = 0;
    int m_nAccessMode;
    std::string m_block;  // the block being received
    std::string m_hostReply;  // the beginning of a host's error reply cut by a read
    std::string m_trafficBlock;
    std::string m_congestionBlock;
};
