#pragma once
// CPcLinkCmd: one command exchange of the handheld's PC-link protocol over
// an open link (platform/pclink), run by a hidden window that receives the
// link's events. The command is opened with "C" + its code + NUL, and once
// the handheld answers "DOK" its data follow as "R" + code + data; the
// handheld's answer ends it. Every wait has a time-out (30 s): a handheld
// that stops answering fails the command instead of hanging the send. The
// end is posted to the owner: (the received block, its size) for the
// commands that fetch data (the owner frees the block), (0, 133) for the
// others, (0, error code) on failure; progress of the data frame as
// (0, event | link value << 16).
//
// Made by the sending dialog for one command and deleted once it reports.
// User-interface thread only.

#include "platform/win/wnd.h"

#include <string>

// When the time-outs expire: the window's own timers, or a test's clock.
class IPcLinkClock {
public:
    virtual void Arm(CWnd& wnd, UINT_PTR nID, UINT nElapse) = 0;
    virtual void Stop(CWnd& wnd, UINT_PTR nID) = 0;

protected:
    ~IPcLinkClock() = default;
};

class CPcLinkCmd : public CWnd {
public:
    enum : int { kIdle = 0, kOpen = 1, kOpeningSent = 2, kDataSent = 3, kFinished = 16, kFailed = 17 };
    enum : int { cmdList = 1, cmdCableFile = 2, cmdEnd = 7, cmdInfraredFile = 5 };
    enum : UINT { WM_LINK_RECEIVE = 0x0482, WM_LINK_SEND = 0x0483 };
    enum : UINT_PTR { kReceiveTimer = 1, kSendTimer = 2 };
    enum : LPARAM { kCommandDone = 133 };
    static constexpr UINT kTimeOut = 30000;

    explicit CPcLinkCmd(IPcLinkClock* pClock = nullptr);
    ~CPcLinkCmd() override;

    // Only when idle, with an owner window and a command 1..8.
    BOOL Open(LONG link, CWnd* pOwner, UINT ownerMsg, int command, std::string data);
    BOOL SendOpenCommand();
    // Stops the link's receive or send that is awaited; the link's report
    // of the stop ends the command (error 7). FALSE when nothing was
    // awaited. Data that went whole before the stop took hold are not taken
    // back: their command goes on to its answer instead.
    BOOL Cancel();
    int GetState() const { return m_nState; }
    // Whether the data frame has gone whole (its answer is awaited): the
    // handheld has what it carried.
    BOOL HasSentData() const { return m_nState == kDataSent && m_wait == Wait::Receive; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    // Stopped: only the link's report of the stop is taken.
    enum class Wait { None, Send, Receive, Stopped };

    void OnSendEvent(LONG event, LPARAM value);
    void OnReceive(WPARAM wParam, LPARAM lParam);
    void Examine(const std::string& reply);
    BOOL SendFrame(const std::string& frame);
    void Fail(int error);
    void Finish(LPARAM report, WPARAM block = 0);
    // Error of a reason after "ZZZ" or "ANG".
    static int ReasonError(const std::string& reply, bool afterNg);

    IPcLinkClock* m_pClock;
    LONG m_link = 0;
    HWND m_hOwner = 0;
    UINT m_nOwnerMsg = 0;
    int m_nCommand = 0;
    std::string m_strCode;
    std::string m_data;
    int m_nState = kIdle;
    Wait m_wait = Wait::None;
};
