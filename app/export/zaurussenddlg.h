#pragma once
// CZaurusSendDlg (278 "ｻﾞｳﾙｽへの送信"): the handheld export. For the area
// marked on the map it lists the layers of the book shown with the pieces
// each would take; the ticked ones are rendered piece by piece, written as
// "zmapNNNN.png" with their "[ZMAP]" index and handed to the link dialog
// (CZaurusSendingDlg), which sends them. The pieces go into a folder of the
// send's own inside the temporary folder, gone with what it holds when the
// send ends: under their fixed names in the shared folder itself, another
// user's link planted there would have this user's file written over.
//
// Pieces are rendered through the map control on the user-interface
// thread, one queued step per piece, never more than one piece ahead of
// the one in transfer: the control and its book are not made for a second
// thread. The step waits for a permit the delivery of the previous piece
// gives, so a delivery that comes before the wait is never lost.
//
// Its host, the program's document, owns it. User-interface thread only.

#include "zaurusconnect.h"
#include "zaurussendhost.h"

#include "app/controls/colorlistbox.h"
#include "platform/core/rect.h"
#include "platform/win/dialog.h"

#include <atomic>
#include <memory>
#include <vector>

class CKivLayer;
class CKivLayerBlock;
class CZaurusSendingDlg;
class IPcLinkClock;
namespace platform::files {
class CPrivateTempFolder;
}

class CZaurusSendDlg : public CDialog {
public:
    enum {
        IDD = 278,
        IDC_AREAS = 1230,
        IDC_SIZE = 1035,
        IDC_SEND = 32794,
        IDC_AREA = 32791,
        IDC_SETTINGS = 32795,
    };
    enum : UINT {
        WM_SELECTION_NONE = 0x40C,
        WM_SELECTION_AREA = 0x40D,
        WM_RENDER_NEXT = 0x047C,
        WM_PIECE_READY = 0x047F,
    };
    // Each piece is reckoned at 40 KB; a PNG above this size is not sent.
    static constexpr LONG kPieceKBytes = 40;
    static constexpr ULONGLONG kMaxPngBytes = 204800;
    static constexpr ULONGLONG kMinFreeBytes = 512000;

    // One line of the area list: a layer of the book and its pieces.
    struct AreaEntry {
        CKivLayer* pLayer;
        CKivLayerBlock* pBlock;
        double dPixelsPerMetre;
        std::vector<CRect> pieces;  // pixels: plane metres x dPixelsPerMetre, y down
    };

    explicit CZaurusSendDlg(IZaurusSendHost& host, IPcLinkClock* pClock = nullptr);
    ~CZaurusSendDlg() override;

    BOOL Create(CWnd* pOwner);
    BOOL IsSending() const { return m_pSending != nullptr && m_bBusy; }
    // The map shows another area: the list is made of its book, once a
    // send under way has ended.
    void OnAreaChanged();
    const std::vector<AreaEntry>& GetEntries() const { return m_entries; }

    // Renders the piece of the entry and writes its PNG (base name without
    // extension, a stored path); FALSE when it was not written. *pMissing
    // is set when the map data is missing.
    BOOL WriteMapImage(const AreaEntry& entry, const CRect& piece, const CString& baseName, BOOL* pMissing);
    BOOL WriteZmapIndex(const AreaEntry& entry, const CRect& piece, const CString& baseName, const CString& title);

    // The largest PNG sent; a test may lower it to see a piece left out.
    ULONGLONG m_nMaxPngBytes = kMaxPngBytes;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnOK() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_COMMAND_MAP()

    void OnSend();
    void OnStartArea();
    void OnSettings();
    void OnCheckChange();

private:
    struct Job {
        int nEntry;
        int nPiece;
    };
    struct ReadyPiece {
        CString baseName;
        CString title;
    };

    // The book of the area the map shows, held for the list in place of
    // the one held before.
    void HoldShownBook();
    void BuildAreaList();
    // The size and its unit stand in columns right of the widest name.
    void PlaceColumns(const std::vector<CString>& names);
    void ShowSize();
    void EnableControls(BOOL bEnable);
    BOOL RefuseTooMany(const std::vector<Job>& jobs);
    void RenderNext();
    void HandOver(const ReadyPiece& piece);
    void OnStartResult(WPARAM wParam, LPARAM lParam);
    void OnPieceResult(LPARAM lParam);
    void EndSend(BOOL bSuccess, const char* utf8Message);
    void Close();
    void DeleteFiles(const CString& baseName) const;
    // The next free "zmapNNNN" number from m_nNextNumber, -1 beyond 9999.
    int TakeNumber();
    CString TitleOf(const AreaEntry& entry, const CRect& piece) const;
    void Message(const char* utf8Text);

    IZaurusSendHost& m_host;
    IPcLinkClock* m_pClock;
    CKivBook* m_pBook = nullptr;
    CColorListBox m_list;
    std::vector<AreaEntry> m_entries;
    ZaurusLinkSettings m_settings;
    std::unique_ptr<CZaurusSendingDlg> m_pSending;
    // The temporary folder (a stored path ending in "/"), whose drive must
    // have room for the pieces.
    CString m_strTempDir;
    // The send's own folder inside it, and its stored path ending in "/";
    // there only while a send runs.
    std::unique_ptr<platform::files::CPrivateTempFolder> m_pSendFolder;
    CString m_strSendDir;

    std::vector<Job> m_jobs;
    size_t m_nNextJob = 0;
    LONG m_nTotal = 0;
    LONG m_nRemaining = 0;
    int m_nNextNumber = 0;
    std::vector<CString> m_inUse;
    std::vector<ReadyPiece> m_ready;  // at most one
    CString m_strInTransfer;
    // Rendering may go one piece ahead: a permit per piece the transfer
    // can take next.
    int m_nPermits = 0;
    std::atomic<bool> m_bCancel{false};
    BOOL m_bBusy = FALSE;
    BOOL m_bDataMissing = FALSE;
    BOOL m_bAreaChanged = FALSE;
    // The map went to another area during the send: its book is taken
    // once the send, which renders from the one it began with, has ended.
    BOOL m_bBookChanged = FALSE;
    // Closed during the send: the window goes when the send has ended.
    BOOL m_bCloseAfterSend = FALSE;
};
