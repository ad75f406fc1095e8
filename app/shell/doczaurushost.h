#pragma once
// CDocZaurusHost: the document's side of the handheld export: it owns the
// export dialog while the program runs and answers what the dialog asks of
// the map control, the view's rectangle, the book shelf and the settings.
// User-interface thread only.

#include "app/export/zaurussendhost.h"
#include "platform/win/winmsg.h"

#include <memory>

class CHeldWindows;
class CKivDoc;
class CWnd;

class CDocZaurusHost final : public IZaurusSendHost {
public:
    explicit CDocZaurusHost(CKivDoc& doc);
    ~CDocZaurusHost();
    CDocZaurusHost(const CDocZaurusHost&) = delete;
    CDocZaurusHost& operator=(const CDocZaurusHost&) = delete;

    // Command 32850: the dialog made over the frame, or restored.
    void OpenDialog(CWnd* pFrame);
    CZaurusSendDlg* GetDialog() const { return m_pOpen; }
    // The view's rectangle changed (0x40C none, 0x40D an area).
    void NotifySelection(UINT message) const;
    // The map shows another area: the open dialog lists its book.
    void OnAreaChanged() const;
    // The program's end, once every question has agreed to it (a send goes
    // on while they are asked, for an end that may not come): TRUE when
    // nothing is being sent. Otherwise the export window is closed as its
    // close box closes it, which stops the send so that a picture on the
    // handheld keeps its index; FALSE then, and the frame's close comes
    // back once the window has gone. Until the program ends, its other
    // windows take no input.
    BOOL EndForFrameClose(CWnd* pFrame);
    // The close that comes back after the send has ended was agreed to:
    // it asks nothing again.
    BOOL IsFrameCloseAgreed() const { return m_bFrameCloseAgreed; }

    CKivBook* HoldBook() override;
    void ReleaseBook() override;
    void GetSelection(LONG corners[4]) const override;
    void StartSelection() override;
    void EndSelection() override;
    LONG GetLayerScale() const override;
    double GetPixelsPerMetreAtUnitScale() const override;
    LONG RenderMap(CDC* pDC, LONG width, LONG height, LONG latitude, LONG longitude, LONG scale) override;
    CPalette* GetMapPalette() override;
    BOOL CheckMapData(BOOL* pOnCdRom) const override;
    LONG GetLinkSettings() const override;
    void SetLinkSettings(LONG value) override;
    void SetSendDialog(CZaurusSendDlg* pDialog) override;

private:
    CKivDoc& m_doc;
    std::unique_ptr<CZaurusSendDlg> m_pDialog;
    CZaurusSendDlg* m_pOpen = nullptr;
    // The frame whose close waits for the export window to go.
    HWND m_hClosingFrame = 0;
    BOOL m_bFrameCloseAgreed = FALSE;
    std::unique_ptr<CHeldWindows> m_pHeldWindows;
    CString m_strHeldArea;
};
