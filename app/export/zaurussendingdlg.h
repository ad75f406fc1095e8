#pragma once
// CZaurusSendingDlg (277): the transfer side of the handheld export. It
// opens the cable or infrared link to the handheld, reads the names of the
// map pieces already there, sends each piece's picture and index it is
// handed, and ends the session; one CPcLinkCmd at a time does the talking.
// It tells its owner (the export dialog) how things go: 0x478 the start
// (wParam the list of "zmap" names found, which stays this dialog's, and
// lParam 1; (0, 0) when the link failed), 0x479 a piece delivered (0, 0) or
// the transfer broken off (0, nonzero), 0x47A a session ended in failure,
// 0x47B one ended well.
//
// Made by the export dialog for one send and deleted by it; a failed or
// ended session only hides the window. User-interface thread only.

#include "pclinkcmd.h"

#include "platform/core/cstring.h"
#include "platform/win/dialog.h"
#include "platform/win/globalmemory.h"

#include <memory>
#include <vector>

class CZaurusSendingDlg : public CDialog {
public:
    enum { IDD = 277, IDC_SENDING = 1261, IDC_NAME = 1227, IDC_COUNT = 1228, IDC_STATUS = 1229, IDC_ANIMATE = 901 };
    enum : UINT {
        WM_START_RESULT = 0x0478,
        WM_PIECE_RESULT = 0x0479,
        WM_SESSION_FAILED = 0x047A,
        WM_SESSION_ENDED = 0x047B,
        WM_COMMAND_REPORT = 0x0480,
    };
    enum : int { kSending = 3, kStarting = 4, kIdle = 2, kEnding = 6, kEnded = 5 };

    explicit CZaurusSendingDlg(IPcLinkClock* pClock = nullptr);
    ~CZaurusSendingDlg() override;

    BOOL Create(CWnd* pOwner);
    // The files' directory (a stored path); opens the link and asks for the
    // handheld's file list.
    void Start(const char* directory);
    // Infrared forces speed 64.
    void SetParams(const char* port, LONG speed, BOOL bCard, BOOL bInfrared);
    void SendPiece(const char* baseName, const char* title, BOOL bLast);
    void SetTotal(LONG nTotal);
    void Finish(BOOL bSuccess);
    // Stops the session as ｷｬﾝｾﾙ does, and also between two pieces and
    // while starting: a picture on the handheld gets its index first. The
    // person is told, and the owner gets the end as for any broken-off
    // session (0x478 (0, 0) while starting, else 0x479 (0, 2)).
    void Stop();
    int GetState() const { return m_nState; }
    // The "zmap" picture names found on the handheld at the start.
    const std::vector<CString>& GetFoundNames() const { return m_found; }

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void RunCommand(int command, std::string data);
    void OnReport(WPARAM wParam, LPARAM lParam);
    void OnFileList(HGLOBAL block, size_t size);
    void SendNextFile();
    void ShowFailure(int error);
    void ShowCount();
    void SetStatus(const char* utf8Text);
    void EndSession(UINT message);
    void Animate(bool bRunning);

    IPcLinkClock* m_pClock;
    HWND m_hOwner = 0;
    CString m_strPort = "COM1";
    LONG m_nSpeed = 0;
    BOOL m_bInfrared = FALSE;
    CString m_strPrefix = "F0:";
    CString m_strDirectory;
    CString m_strBaseName;
    CString m_strTitle;
    LONG m_nTotal = 0;
    LONG m_nSent = 0;
    int m_nState = kIdle;
    BOOL m_bLast = FALSE;
    BOOL m_bCancelled = FALSE;
    // A file of the picture and index pair in transfer has reached the
    // handheld.
    BOOL m_bPairBegun = FALSE;
    // Cancelled once it had: the stop waits for the pair's last file.
    BOOL m_bStopAfterPair = FALSE;
    LONG m_link = 0;
    // The files of the piece still to go: ".PNG", then ".TXT".
    std::vector<CString> m_files;
    std::unique_ptr<CPcLinkCmd> m_pCommand;
    std::vector<CString> m_found;
};
