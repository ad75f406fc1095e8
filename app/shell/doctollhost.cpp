/*
 * Keeps a document's highway toll dialog and passes the dialog's requests on to the document. An
 * open dialog sits in m_pDialog and closing moves it to m_pClosedDialog, so an empty m_pDialog is
 * what lets OpenTollDialog make a new one.
 */
#include "doctollhost.h"

#include "kivdoc.h"

CDocTollHost::~CDocTollHost() { CloseDatabase(); }

void CDocTollHost::OpenTollDialog()
{
    if (m_pDialog)
        return;
    m_pClosedDialog.reset();
    m_pDialog = std::make_unique<CHighwayTollDlg>(this);
    m_pDialog->Create(CHighwayTollDlg::IDD, nullptr);
}

void CDocTollHost::PickDeparture()
{
    if (m_pDialog && m_pDialog->GetSafeHwnd())
        m_pDialog->SetDepartureIC(m_strPickedIcName);
}

void CDocTollHost::PickArrival()
{
    if (m_pDialog && m_pDialog->GetSafeHwnd())
        m_pDialog->SetArrivalIC(m_strPickedIcName);
}

void CDocTollHost::CloseDatabase()
{
    if (m_pDialog)
        m_pDialog->CloseDatabase();
}

const CString* CDocTollHost::GetAreaInfo() const { return m_doc.GetAreaInfo(); }

void CDocTollHost::MoveMapTo(double latitude, double longitude, int mode)
{
    // Only a move that succeeded is recorded as a shown place.
    if (m_doc.MoveMapTo(CLatLong(latitude, longitude), mode, 0))
        m_doc.RecordShownPlace();
}

void CDocTollHost::ShowPointInRegion(double south, double west, double north, double east)
{
    if (m_doc.ShowPointInRegion(CLatLong(south, west), CLatLong(north, east), lmWideWhenNomatch, FALSE))
        m_doc.RecordShownPlace();
}

IOverlayContainer* CDocTollHost::GetOverlayContainer() { return m_doc.GetOverlayContainer(); }

void CDocTollHost::UpdateAllViews() { m_doc.UpdateAllViews(nullptr); }

void CDocTollHost::CloseTollDialog()
{
    if (!m_pDialog)
        return;
    if (m_pDialog->GetSafeHwnd())
        m_pDialog->DestroyWindow();
    m_pClosedDialog = std::move(m_pDialog);
    // Updated after the move above, when GetTollDialog already answers null.
    UpdateAllViews();
}
