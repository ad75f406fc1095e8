#pragma once
// CAtisInfoDlg: dialog 370 "ＡＴＩＳ交通情報", which the document opens for
// the traffic information and keeps. It holds the session (the "atis"
// settings with the service's accounts and numbers), starts an update over
// a link window (atislinkwnd.h) and cancels it with the same button, shows
// each step, the errors and the end in its status line, and opens the
// settings sheet and the notices. The received blocks are decoded into a
// new overlay on the map (drawn, and kept in the stored-data file, which the
// next start shows again when "dataload" is on). The link lives from the start of an
// update until the next one, or until the dialog's window goes: closing the
// window during an update hangs up.
// Owned by the document; user-interface thread only.

#include "atisdatabase.h"
#include "atislinkwnd.h"
#include "atisoverlay.h"
#include "atissession.h"

#include "platform/win/dialog.h"

#include <memory>
#include <string>

class CAtisDocument;

// The overlay's text for the status line (lParam: the CP932 text, which the
// sender keeps until the message returns).
enum : UINT { UM_ATIS_STATUSTEXT = 0x4a3 };
// Decodes "koutuu.bin" and "jyuutai.bin" of the temporary folder as received
// blocks (no control carries it).
enum : UINT { ID_ATIS_REPLAY = 1013 };

class CAtisInfoDlg : public CDialog {
public:
    enum {
        IDD = 370,
        IDC_UPDATE = IDOK,
        IDC_STATUS = 1001,
        IDC_UPDATE_TIME = 1002,
        IDC_NOTICE = 1014,
        IDC_SETTINGS = 1023,
    };

    explicit CAtisInfoDlg(CAtisDocument* pDoc, CWnd* pParent = nullptr);
    ~CAtisInfoDlg() override;

    // Makes the dialog modeless.
    using CDialog::Create;
    BOOL Create(CWnd* pParent);
    // Copies the settings into the session (made the first time).
    void SetSettings(const AtisSettings& settings);
    // The contents settings file whose "atis" settings the session holds;
    // the document saves them there when it closes the dialog.
    void SetContentsFile(const CString& path) { m_strContentsFile = path; }
    const CString& GetContentsFile() const { return m_strContentsFile; }
    // Shows the stored data when "dataload" is on; without a modem only the
    // close button stays enabled.
    void StartUp();
    // Shows the stored-data file, when there is one (FALSE when there is
    // none): a file that cannot be read is told in the status line and
    // shows nothing.
    BOOL LoadStoredData();
    CAtisOverlay* GetOverlay() const { return m_pOverlay.get(); }

    CAtisSession* GetSession() const { return m_pSession.get(); }
    BOOL IsBusy() const { return m_bBusy; }
    // The blocks of the last update received whole.
    const std::string& GetTrafficBlock() const { return m_trafficBlock; }
    const std::string& GetCongestionBlock() const { return m_congestionBlock; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void OnNotice();
    void OnSettings();
    void OnReplay();
    DECLARE_COMMAND_MAP()

private:
    // Button 1: starts an update, or cancels the one under way.
    void OnUpdate();
    void OnAtisDone();
    void OnAtisError(WPARAM kind, LPARAM code);
    void OnAtisProgress(WPARAM state, LPARAM dropped);
    // Settings, notices and close.
    void EnableControls(BOOL bEnable);
    void EndUpdate();
    void SetStatus(const char* text);
    // A new overlay and link database for a decoding; FALSE (told in the
    // status line) when the database does not open.
    BOOL PrepareDecoding();
    // Decodes both blocks into the overlay; FALSE when one is damaged (it
    // adds nothing).
    BOOL DecodeBlocks(const std::string& traffic, const std::string& congestion, const char* trafficText,
                      const char* congestionText);
    void ShowDecoded();

    CAtisDocument* m_pDoc;
    std::unique_ptr<CAtisLinkWnd> m_pLink;
    BOOL m_bBusy = FALSE;
    std::string m_trafficBlock;
    std::string m_congestionBlock;
    std::unique_ptr<CAtisSession> m_pSession;
    std::unique_ptr<CAtisDatabase> m_pDatabase;  // before the overlay, which uses it
    std::unique_ptr<CAtisOverlay> m_pOverlay;
    BOOL m_bModal = TRUE;
    CString m_strContentsFile;
};
