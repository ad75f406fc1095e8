#include "doczaurushost.h"

#include "kivapp.h"
#include "kivdoc.h"
#include "kivview.h"

#include "app/export/cutoutdlg.h"
#include "app/export/zaurussenddlg.h"
#include "foundation/contentssettings.h"
#include "foundation/environsettings.h"
#include "foundation/kivbookshelf.h"
#include "foundation/kivpalettefile.h"
#include "platform/gdi/dc.h"
#include "platform/profile/profile.h"
#include "platform/win/heldwindows.h"

#include <utility>

CDocZaurusHost::CDocZaurusHost(CKivDoc& doc) : m_doc(doc) {}

// The dialog lets its book go through this host's members.
CDocZaurusHost::~CDocZaurusHost() { m_pDialog.reset(); }

void CDocZaurusHost::OpenDialog(CWnd* pFrame)
{
    if (m_pOpen && m_pOpen->GetSafeHwnd()) {
        if (m_pOpen->IsIconic())
            m_pOpen->ShowWindow(SW_RESTORE);
        return;
    }
    m_pDialog = std::make_unique<CZaurusSendDlg>(*this);
    if (!m_pDialog->Create(pFrame))
        m_pDialog.reset();
}

void CDocZaurusHost::NotifySelection(UINT message) const
{
    if (m_pOpen && m_pOpen->GetSafeHwnd())
        m_pOpen->SendMessage(message, 0, 0);
}

void CDocZaurusHost::OnAreaChanged() const
{
    if (m_pOpen && m_pOpen->GetSafeHwnd())
        m_pOpen->OnAreaChanged();
}

BOOL CDocZaurusHost::EndForFrameClose(CWnd* pFrame)
{
    if (!m_pOpen || !m_pOpen->IsSending())
        return TRUE;
    m_bFrameCloseAgreed = TRUE;
    // Closed again while the send winds down: the window is stopping it.
    if (m_hClosingFrame)
        return FALSE;
    m_hClosingFrame = pFrame->GetSafeHwnd();
    // The end was agreed to for what the program held then: what the person
    // would add until the close comes back would go with it unasked, so the
    // program's windows are held until it ends; the export window stays
    // live for the send to be seen to its end.
    m_pHeldWindows = std::make_unique<CHeldWindows>(*m_pOpen);
    m_pOpen->SendMessage(WM_CLOSE);
    return FALSE;
}

void CDocZaurusHost::SetSendDialog(CZaurusSendDlg* pDialog)
{
    m_pOpen = pDialog;
    // Posted: the window finishes going before the frame asks its
    // questions and closes.
    if (!pDialog && m_hClosingFrame)
        ::PostMessage(std::exchange(m_hClosingFrame, HWND(0)), WM_CLOSE, 0, 0);
}

// The cut-out's host keeps the catalogue's books; the export borrows it.
CKivBook* CDocZaurusHost::HoldBook()
{
    m_strHeldArea = m_doc.m_pCutOutHost->GetAreaCode();
    return m_strHeldArea.IsEmpty() ? nullptr : m_doc.m_pCutOutHost->HoldBook(m_strHeldArea);
}

void CDocZaurusHost::ReleaseBook()
{
    if (!m_strHeldArea.IsEmpty())
        m_doc.m_pCutOutHost->ReleaseBook(m_strHeldArea);
    m_strHeldArea.Empty();
}

void CDocZaurusHost::GetSelection(LONG corners[4]) const { m_doc.m_pCutOutHost->GetSelection(corners); }

void CDocZaurusHost::StartSelection() { m_doc.m_pCutOutHost->StartSelection(); }

// The cut-out's window, when open, follows the rectangle it shares.
void CDocZaurusHost::EndSelection()
{
    m_doc.m_pCutOutHost->EndSelection();
    m_doc.m_pCutOutHost->NotifySelection(CCutOutDialog::WM_SELECTION_NONE);
}

LONG CDocZaurusHost::GetLayerScale() const { return m_doc.m_map.GetLayerScale(); }

double CDocZaurusHost::GetPixelsPerMetreAtUnitScale() const
{
    // A kilometre across the map as the control draws it now.
    LONG x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!m_doc.m_map.MeterToLog(0.0, 0.0, &x0, &y0) || !m_doc.m_map.MeterToLog(1000.0, 0.0, &x1, &y1))
        return 0.0;
    return (x1 - x0) / 1000.0 * m_doc.m_map.GetLayerScale();
}

LONG CDocZaurusHost::RenderMap(CDC* pDC, LONG width, LONG height, LONG latitude, LONG longitude, LONG scale)
{
    return m_doc.m_map.GetMapImageWithLatLong(static_cast<LONG>(pDC->GetSafeHdc()), 0, 0, width, height, latitude,
                                              longitude, scale);
}

CPalette* CDocZaurusHost::GetMapPalette()
{
    const CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf || app->m_pBookShelf->m_palettes.empty())
        return nullptr;
    const auto& palettes = app->m_pBookShelf->m_palettes;
    const SHORT id = m_doc.m_map.GetPaletteID();
    const size_t index = id >= 0 && static_cast<size_t>(id) < palettes.size() ? static_cast<size_t>(id) : 0;
    return palettes[index]->m_pPalette.get();
}

BOOL CDocZaurusHost::CheckMapData(BOOL* pOnCdRom) const
{
    *pOnCdRom = FALSE;
    const CString* iniPath = m_doc.GetAreaInfo();
    if (!iniPath)
        return FALSE;
    try {
        const CContentsSettings contents(*iniPath);
        if (contents.CheckBlrPath())
            return TRUE;
        *pOnCdRom = contents.GetBlrDriveType() == 1;
    } catch (const CException&) {
    }
    return FALSE;
}

LONG CDocZaurusHost::GetLinkSettings() const
{
    const CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf)
        return 0;
    try {
        return CEnvironSettings(app->m_pBookShelf->m_strIniPath).m_nZaurusConnect;
    } catch (const CException&) {
        return 0;
    }
}

void CDocZaurusHost::SetLinkSettings(LONG value)
{
    const CKivApp* app = GetKivApp();
    if (!app || !app->m_pBookShelf)
        return;
    CString text;
    text.Format("%ld", static_cast<long>(value));
    WritePrivateProfileString("environ", "zaurusconnect", text, app->m_pBookShelf->m_strIniPath);
}
