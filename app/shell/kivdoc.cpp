#include "kivdoc.h"

#include "kivapp.h"
#include "mainframe.h"

#include "foundation/arcmsec.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/latlong.h"
#include "platform/win/cursor.h"

IMPLEMENT_DYNCREATE(CKivDoc, CDocument)

CKivDoc::CKivDoc() : m_pGpsStations(std::make_unique<CGpsStationTable>()) {}

CKivDoc::~CKivDoc() = default;

BOOL CKivDoc::OnOpenDocument(const char*)
{
    DeleteContents();
    return TRUE;
}

BOOL CKivDoc::OnIdle() { return FALSE; }

BOOL CKivDoc::SetLayerScale(double scale)
{
    if (static_cast<double>(m_map.GetLayerScale()) == scale)
        return FALSE;
    m_map.SetLayerScale(static_cast<LONG>(scale));
    return TRUE;
}

BOOL CKivDoc::MoveMapTo(const CLatLong& pos, LONG nLayerMode, LONG nLayerScale)
{
    const BOOL recordHistory = m_bRecordHistory;
    m_bRecordHistory = FALSE;
    // Closing the out-of-range dialog after a move, opening it after a
    // refused one, and keeping the location map in step join here with
    // that dialog and the view.
    const BOOL moved = m_map.MoveTo(DegreesToMsec(pos.latitude), DegreesToMsec(pos.longitude), nLayerMode,
                                    nLayerScale);
    m_bRecordHistory = recordHistory;
    return moved;
}

BOOL CKivDoc::ChangeArea(const char* lpszAreaCode)
{
    if (m_map.GetAreaCode() == lpszAreaCode)
        return FALSE;
    const CWaitCursor wait;
    m_map.SetAreaCode(lpszAreaCode);
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (frame && frame->m_wndSubWindow.GetSafeHwnd() && frame->m_wndSubWindow.IsWindowVisible())
        frame->m_wndSubWindow.SendMessage(WM_KIV_SUBWINDOW_AREA, reinterpret_cast<WPARAM>(lpszAreaCode));
    return TRUE;
}

const CString* CKivDoc::GetAreaInfo() const
{
    const CKivApp* app = GetKivApp();
    const CString code = m_map.GetAreaCode();
    if (!app || !app->m_pBookShelf || code.IsEmpty())
        return nullptr;
    if (const CString* path = app->m_pBookShelf->m_pInstalled->GetEntryInfo(code))
        return path;
    return app->m_pBookShelf->m_pAdded->GetEntryInfo(code);
}

void CKivDoc::SetGpsOnMove(BOOL bOn)
{
    // Moving to the current unit's position when following starts joins
    // here with the GPS operation.
    m_bGpsOnMove = bOn;
}

void CKivDoc::OpenPointRegistration(const char* lpszPath)
{
    // The document's user point list, made on first use, joins here with
    // the points.
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (frame && !frame->m_pPointRegisterDlg->GetSafeHwnd())
        frame->m_pPointRegisterDlg->CreateForFile(lpszPath, frame);
}

void CKivDoc::OpenFigureFile(const char* lpszPath)
{
    // The current area's book and the map host that the list is handed
    // join here with the overlays.
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!frame)
        return;
    frame->m_pFigListDlg->SetFileName(lpszPath);
    if (!frame->m_pFigListDlg->GetSafeHwnd())
        frame->m_pFigListDlg->Create(frame);
}
