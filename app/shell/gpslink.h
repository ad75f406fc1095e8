#pragma once
// CGpsLink: the link to the GPS driver program, a DDE server of the
// application "GPSDRVR" and the topic "CURRENT_DATA". Start opens the
// conversation (starting the driver with the argument "-c" when it does
// not answer) and keeps a hot link on "POSITION"; each block that arrives
// there is posted to the owner window as WM_GPS_DATA, which has OnData
// parse it and send every finished record to the owner as WM_GPS_RECORD.
// Made and owned by the document; user-interface thread only.

#include "ddeclientwnd.h"

#include "platform/core/cstring.h"

#include <memory>
#include <vector>

class CWnd;

enum : UINT {
    WM_GPS_DATA = 0x428,    // posted after each block; both parameters 0
    WM_GPS_RECORD = 0x429,  // sent for each record; lParam the GpsRecord, valid during the call
};

class CGpsLink {
public:
    static constexpr int kBufferBytes = 1024;

    explicit CGpsLink(CWnd* pOwner);
    virtual ~CGpsLink();
    CGpsLink(const CGpsLink&) = delete;
    CGpsLink& operator=(const CGpsLink&) = delete;

    // 0 the driver was running, 1 it was started, -1 no conversation; the
    // hot link is asked for on 0 and 1.
    int Start();
    void Stop();
    int Connect(const char* lpszApplication, const char* lpszTopic);
    // -1 when the terminate could not be posted, else 0.
    int Disconnect();
    int Advise();
    void Unadvise();
    // Parses the receive buffer while the link runs; 0.
    int OnData();

    void SetDriverPath(const char* lpszPath) { m_strDriverPath = lpszPath; }
    BOOL IsConnected() const { return m_pConversation != nullptr; }
    // Whether the driver has told a block since the last Start: a driver
    // with no receiver (nor gpsd) behind it tells nothing at all.
    BOOL HasAnswered() const { return m_bAnswered; }

private:
    BOOL StartDriver();

    std::unique_ptr<CDdeClientWnd> m_pConversation;
    CWnd* m_pOwner;
    CString m_strDriverPath;
    char m_buffer[kBufferBytes] = {};
    std::vector<CString> m_lines;
    BOOL m_bAnswered = FALSE;
};
