#pragma once
// CDocTollHost: the document's side of the highway toll dialog: it opens
// the dialog (at most one) and closes it, keeps the interchange name picked
// on the map for the pick commands, hands the interchange marks the
// overlay container, and moves the map for the dialog. Owned by the
// document; user-interface thread only.

#include "app/traffic/highwaytolldlg.h"

#include <memory>

class CKivDoc;

class CDocTollHost : public CTollDocument {
public:
    explicit CDocTollHost(CKivDoc& doc) : m_doc(doc) {}
    ~CDocTollHost() override;

    // Command 41310: opens the dialog unless one is open.
    void OpenTollDialog();
    // Commands 32876 and 32877: the picked interchange becomes the
    // departure or the arrival; nothing without an open dialog.
    void PickDeparture();
    void PickArrival();
    // The document's clean-up.
    void CloseDatabase();
    CHighwayTollDlg* GetTollDialog() const { return m_pDialog.get(); }

    const CString* GetAreaInfo() const override;
    void MoveMapTo(double latitude, double longitude, int mode) override;
    void ShowPointInRegion(double south, double west, double north, double east) override;
    void UpdateAllViews() override;
    void SetPickedIcName(const CString& name) override { m_strPickedIcName = name; }
    void CloseTollDialog() override;
    IOverlayContainer* GetOverlayContainer() override;

private:
    CKivDoc& m_doc;
    std::unique_ptr<CHighwayTollDlg> m_pDialog;
    // A dialog closed from its own handler is deleted once that returns:
    // at the next opening or with the document.
    std::unique_ptr<CHighwayTollDlg> m_pClosedDialog;
    CString m_strPickedIcName;
};
