#pragma once
// CDocZaurusHost: the document's side of the handheld export: it owns the
// export dialog while the program runs and answers what the dialog asks of
// the map control, the view's rectangle, the book shelf and the settings.
// User-interface thread only.

#include "app/export/zaurussendhost.h"

#include <memory>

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

    CKivBook* HoldBook() override;
    void ReleaseBook() override;
    void GetSelection(LONG corners[4]) const override;
    void StartSelection() override;
    LONG GetLayerScale() const override;
    double GetPixelsPerMetreAtUnitScale() const override;
    LONG RenderMap(CDC* pDC, LONG width, LONG height, LONG latitude, LONG longitude, LONG scale) override;
    CPalette* GetMapPalette() override;
    BOOL CheckMapData(BOOL* pOnCdRom) const override;
    LONG GetLinkSettings() const override;
    void SetLinkSettings(LONG value) override;
    void SetSendDialog(CZaurusSendDlg* pDialog) override { m_pOpen = pDialog; }

private:
    CKivDoc& m_doc;
    std::unique_ptr<CZaurusSendDlg> m_pDialog;
    CZaurusSendDlg* m_pOpen = nullptr;
    CString m_strHeldArea;
};
