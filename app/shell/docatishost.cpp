/*
 * Connects the traffic dialog with the document's map and the region's settings file. Opening
 * reads the settings and gives them to a new dialog, and m_loaded keeps a copy; closing compares
 * the dialog's session with that copy to decide whether to write. The dialog's questions about the
 * map are forwarded once the map window exists, and otherwise get a neutral answer such as FALSE,
 * 0 or -1.
 */
#include "docatishost.h"

#include "kivdoc.h"
#include "mapdrivers.h"

#include "foundation/contentssettings.h"
#include "platform/win/winapp.h"

#include <algorithm>

CDocAtisHost::~CDocAtisHost() { CloseTrafficWindow(); }

BOOL CDocAtisHost::OpenTrafficInfo()
{
    const CString* iniPath = m_doc.GetAreaInfo();
    if (!iniPath)
        return FALSE;
    AtisSettings settings;
    // Settings that are disabled and settings that cannot be read both end here, before a dialog
    // is made.
    try {
        if (!CContentsSettings(*iniPath).LoadAtisSettings(settings))
            return FALSE;
    } catch (const CException&) {
        return FALSE;
    }
    // An existing dialog keeps its present settings; the ones just read serve as a check alone.
    // Handing them over again would discard changes not yet saved.
    if (!m_pDialog) {
        m_pDialog = std::make_unique<CAtisInfoDlg>(this);
        m_pDialog->SetSettings(settings);
        m_pDialog->SetContentsFile(*iniPath);
        m_loaded = settings;
    }
    // The dialog object can exist without a window, so the window is tested separately and created
    // again when needed.
    if (!m_pDialog->GetSafeHwnd()) {
        m_pDialog->Create(nullptr);
        m_pDialog->StartUp();
    }
    return TRUE;
}

void CDocAtisHost::CloseTrafficWindow()
{
    if (!m_pDialog)
        return;
    try {
        // The path comes from the dialog, not from the document, so the settings return to the
        // file they were read from even if the document's region is already another.
        const CContentsSettings settings(m_pDialog->GetContentsFile());
        // Settings left as they were leave the file as it is.
        const CAtisSession* session = m_pDialog->GetSession();
        if (settings.IsAtisEnabled() && session && !(session->m_settings == m_loaded))
            settings.SaveAtisSettings(session->m_settings);
    } catch (const CException&) {
        // Settings that cannot be read are not written either.
    }
    // This stands outside the try block so that the dialog is deleted whether or not the settings
    // could be saved.
    m_pDialog.reset();
}

void CDocAtisHost::RefreshTrafficMarks()
{
    if (m_pDialog && m_pDialog->GetOverlay())
        m_pDialog->GetOverlay()->Refresh();
}

IOverlayContainer* CDocAtisHost::GetOverlayContainer() { return m_doc.GetOverlayContainer(); }

// Without a map window the result is FALSE and x and y keep their values, so the caller must test
// the result before using them.
BOOL CDocAtisHost::LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y)
{
    return m_doc.m_map.GetSafeHwnd() && m_doc.m_map.LatLongToMeter(latitude, longitude, x, y);
}

BOOL CDocAtisHost::MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude)
{
    return m_doc.m_map.GetSafeHwnd() && m_doc.m_map.MeterToLatLong(x, y, latitude, longitude);
}

LONG CDocAtisHost::GetLayerScale() { return m_doc.m_map.GetSafeHwnd() ? m_doc.m_map.GetLayerScale() : 0; }

int CDocAtisHost::GetPaletteID() { return m_doc.m_map.GetSafeHwnd() ? m_doc.m_map.GetPaletteID() : -1; }

void CDocAtisHost::SendMainCommand(UINT nID)
{
    // The traffic settings store the map colour as its command, and read
    // it back as any number: the main window has other commands beside.
    if (nID < kPaletteFirst || nID - kPaletteFirst >= kPaletteItems)
        return;
    if (CWnd* frame = AfxGetMainWnd())
        frame->SendMessage(WM_COMMAND, nID, 0);
}

void CDocAtisHost::RedrawMap()
{
    if (m_doc.m_map.GetSafeHwnd())
        m_doc.m_map.Invalidate(TRUE);
}

CWnd* CDocAtisHost::GetPopupParent() { return AfxGetMainWnd(); }

void CDocAtisHost::SetAtisStatusText(const char* text)
{
    // SendMessage returns after the dialog has handled the text, so the pointer need not outlive
    // this call.
    if (m_pDialog && m_pDialog->GetSafeHwnd())
        m_pDialog->SendMessage(UM_ATIS_STATUSTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int CDocAtisHost::RunDialer() { return m_doc.RunDialer(); }

// The list is emptied first, so old titles never remain. An exception midway can leave the titles
// read so far, so the list counts only when the result is TRUE.
BOOL CDocAtisHost::GetPaletteTitles(std::vector<CString>& titles)
{
    titles.clear();
    if (!m_doc.m_map.GetSafeHwnd())
        return FALSE;
    try {
        const CPaletteCollection palettes(m_doc.m_map.GetPaletteCollect());
        if (!palettes.m_lpDispatch)
            return FALSE;
        // Offered as the map colours' commands, which reach kPaletteItems.
        for (LONG i = 0, count = std::min<LONG>(palettes.GetCount(), kPaletteItems); i < count; ++i)
            titles.push_back(CDispPalette(palettes.GetItem(i)).GetTitle());
    } catch (const COleDispatchException&) {
        return FALSE;
    }
    return TRUE;
}
