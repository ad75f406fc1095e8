#pragma once
// CDocAtisHost: the document's side of the traffic-information dialog: it
// opens the dialog once per document, when the region's "atis" settings
// allow, keeps it between openings, and saves its settings and deletes it
// (hanging up a call under way) when the region changes or the document
// goes. Owned by the document; user-interface thread only.

#include "app/traffic/atisdocument.h"
#include "app/traffic/atisinfodlg.h"

#include <memory>

class CKivDoc;

class CDocAtisHost : public CAtisDocument {
public:
    explicit CDocAtisHost(CKivDoc& doc) : m_doc(doc) {}
    ~CDocAtisHost() override;

    // FALSE when the region has no settings or they do not enable ATIS.
    BOOL OpenTrafficInfo();
    void CloseTrafficWindow();
    CAtisInfoDlg* GetDialog() const { return m_pDialog.get(); }

    // After the map's layer changed.
    void RefreshTrafficMarks();

    int RunDialer() override;
    BOOL GetPaletteTitles(std::vector<CString>& titles) override;
    IOverlayContainer* GetOverlayContainer() override;
    BOOL LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) override;
    BOOL MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) override;
    LONG GetLayerScale() override;
    int GetPaletteID() override;
    void SendMainCommand(UINT nID) override;
    void RedrawMap() override;
    CWnd* GetPopupParent() override;
    void SetAtisStatusText(const char* text) override;

private:
    CKivDoc& m_doc;
    std::unique_ptr<CAtisInfoDlg> m_pDialog;
    AtisSettings m_loaded;  // what the dialog was given
};
