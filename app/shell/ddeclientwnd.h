#pragma once
// CDdeClientWnd: the program's DDE client, a hidden frame window holding
// one conversation with one server (an application and a topic) over the
// platform's local-socket DDE (platform/dde). What the server sends
// unasked comes to the window as its WM_DDE_* message and is handled on
// the user-interface thread. The owner makes one object per conversation
// and deletes it after terminating; deleting it destroys the window.
//
// It also starts the server's program when no server answers and asks
// the user for a program that cannot be found.
//
// Every wait for the server is bounded (DdeWaitMilliseconds): a server
// that stops answering gives kTimedOut, which the owners take as failure.
// User-interface thread only.

#include "platform/core/cstring.h"
#include "platform/win/framewnd.h"

#include <memory>
#include <vector>

class CDdeConversation;
struct CDdeFrame;

class CDdeClientWnd : public CFrameWnd {
public:
    // Results of the transactions.
    enum : int { kDone = 0, kNoConversation = 1, kPostFailed = 2, kRefused = 3, kTimedOut = 4 };
    // Answers of LocateProgram.
    enum : int { kLocated = 0, kDeclined = 1, kCancelled = 2 };

    CDdeClientWnd(const char* lpszApplication, const char* lpszTopic);
    ~CDdeClientWnd() override;

    // 0 when connected (also when already), 1 when no server answered.
    int Initiate();
    // A hot link on the item in CF_TEXT: each data message is copied into
    // the buffer (ReceiveData) and then nNotifyMsg posted to the notify
    // window (none: 0) with both parameters 0.
    int Advise(const char* lpszItem, HWND hWndNotify, UINT nNotifyMsg, void* pBuffer, int nLength);
    // Does not wait for the server's answer.
    int Unadvise(const char* lpszItem);
    // 0 when data came (copied as ReceiveData copies), 3 when refused.
    int Request(const char* lpszItem, void* pBuffer, int nLength);
    // Pokes an empty text.
    int Poke(const char* lpszItem);
    // 0 also when not connected; the connected flag stays as it is.
    int Terminate();
    // Copies CF_TEXT data into the buffer: a length of 1 or more as
    // strncpy copies (at most nLength bytes, zeros after a shorter text);
    // -2 or -4 exactly that many raw bytes (zeros where the data is
    // shorter); any other length nothing. Acknowledges data that asks for
    // it. Always 0.
    int ReceiveData(const CDdeFrame& data, void* pBuffer, int nLength);

    // Starts the program with its arguments, each one argument of its own,
    // and waits (bounded) until this window's application is served. FALSE
    // when it could not be started; *pRetry then says whether looking
    // further for the program may help (a missing or unreadable file), and
    // a lack of resources is told to the user.
    BOOL StartProgram(const char* lpszPath, const std::vector<CString>& arguments, BOOL* pRetry);
    // Asks the user to find the program: the chosen path with *pAnswer
    // kLocated, or an empty path with kDeclined or kCancelled.
    static CString LocateProgram(const char* lpszDisplayName, int* pAnswer);

    BOOL IsConnected() const { return m_bConnected; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The owner deletes the object.
    void PostNcDestroy() override {}

private:
    void OnDdeData(LPARAM lParam);
    void OnDdeAck(LPARAM lParam);
    void OnDdeTerminate(LPARAM lParam);
    // Waits for the server's acknowledgement: kDone, kRefused or kTimedOut.
    int WaitForAck();

    std::unique_ptr<CDdeConversation> m_pServer;
    CString m_strApplication;
    CString m_strTopic;
    BOOL m_bConnected = FALSE;
    void* m_pReceiveBuffer = nullptr;
    int m_nReceiveLength = 0;
    HWND m_hWndNotify = 0;
    UINT m_nNotifyMsg = 0;
    // 0 idle, 3 an unadvise awaits its acknowledgement.
    int m_nPending = 0;
    BOOL m_bTerminateSent = FALSE;
};

// Whether a started program failed for a reason that looking further for
// it may mend, from the file the path names: 2 (missing) or 5 (not
// readable) may, 11 (a file that is no program) and 0 (the program is
// there and still could not start: a lack of resources) may not.
int StartFailureOf(const CString& nativePath);
