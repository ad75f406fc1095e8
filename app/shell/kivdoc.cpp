#include "kivdoc.h"

#include "kivapp.h"
#include "mainframe.h"
#include "mapdrivers.h"

#include "foundation/arcmsec.h"
#include "foundation/environsettings.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookshelf.h"
#include "foundation/latlong.h"
#include "platform/com/oleexception.h"
#include "platform/core/file.h"
#include "platform/files/filefind.h"
#include "platform/win/cursor.h"
#include "resources/vstrn98ocx/controldispids.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CKivDoc, CDocument)

BEGIN_EVENTSINK_MAP(CKivDoc, CDocument)
    ON_EVENT(CKivDoc, kMapControlID, eventidAreaChanged, OnMapEvent2, VTS_BSTR VTS_BSTR)
    ON_EVENT(CKivDoc, kMapControlID, eventidLayerChanged, OnMapEvent3, VTS_I4 VTS_I4)
    ON_EVENT(CKivDoc, kMapControlID, eventidMapScroll, OnMapEvent10, VTS_R8 VTS_R8)
    ON_EVENT(CKivDoc, kMapControlID, eventidMapMoved, OnMapMoved, VTS_I4 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

namespace {

// "X:\..." or "\\server\...".
bool IsAbsolutePath(const CString& path)
{
    if (path.GetLength() >= 3 && path[1] == ':' && path[2] == '\\')
        return true;
    return path.GetLength() >= 2 && path[0] == '\\' && path[1] == '\\';
}

// The environment file of the running program; empty without one.
CString AppIniFile()
{
    const CKivApp* app = GetKivApp();
    return app && app->m_pBookShelf ? app->m_pBookShelf->m_strIniPath : CString();
}

} // namespace

CKivDoc::CKivDoc() : m_pGpsStations(std::make_unique<CGpsStationTable>())
{
    EmptyTemporaryFolder(AppIniFile());
}

CKivDoc::~CKivDoc() { EmptyTemporaryFolder(AppIniFile()); }

void CKivDoc::EmptyTemporaryFolder(const char* lpszIniFile)
{
    if (!*lpszIniFile)
        return;
    CString directory;
    try {
        directory = CEnvironSettings(lpszIniFile).m_strAddonDirectory;
    } catch (const CINIFileException&) {
        return;  // the start-up has told the user of the environment file
    }
    if (!IsAbsolutePath(directory))
        return;
    const CString folder = directory + "\\temp";
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "\\*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory())
            continue;
        try {
            CFile::Remove(folder + "\\" + finder.GetFileName());
        } catch (const CFileException&) {
            // A file in use stays until the next time.
        }
    }
}

BOOL CKivDoc::CreateMapControl(CWnd* pParent, const std::vector<CUserArea>& userAreas)
{
    if (!m_map.CreateMapControl(pParent))
        return TRUE;
    // The program shows its own menus over the map.
    const CContextMenu menu(m_map.GetContextMenu());
    menu.SetEnabled(FALSE);
    AppendUserAreas(userAreas);
    return TRUE;
}

void CKivDoc::AppendUserAreas(const std::vector<CUserArea>& userAreas)
{
    const CUserAreaCollection collection(m_map.GetUserAreaCollect());
    for (const CUserArea& area : userAreas) {
        // One area the control refuses leaves the others to be added.
        try {
            collection.Append(area.m_strAreaCode, area.m_strIniFile);
        } catch (const COleDispatchException&) {
        }
    }
}

void CKivDoc::ShowMapWindow(int nCmdShow)
{
    if (m_map.GetSafeHwnd())
        m_map.ShowWindow(nCmdShow);
}

void CKivDoc::SizeMapWindow(int cx, int cy)
{
    if (m_map.GetSafeHwnd())
        m_map.MoveWindow(0, 0, cx, cy, TRUE);
}

void CKivDoc::ShowFirstArea()
{
    if (!m_map.GetSafeHwnd() || !m_map.GetAreaCode().IsEmpty())
        return;
    const CAreaCollect areas(m_map.GetAreaCollect());
    if (areas.GetCount() == 0)
        return;
    const CDispArea first(areas.GetItem(0));
    try {
        m_map.SetAreaCode(first.GetAreaCode());
    } catch (const COleDispatchException&) {
        // An area that cannot be opened leaves the map empty.
    }
}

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

void CKivDoc::UpdateTitle() { SetTitle(m_strTitleBase + m_strTitleSuffix); }

void CKivDoc::OnMapEvent2(const char*, const char* lpszNewAreaCode)
{
    m_strTitleBase.Empty();
    const CAreaCollect areas(m_map.GetAreaCollect());
    for (LONG i = 0, count = areas.GetCount(); i < count; ++i) {
        const CDispArea area(areas.GetItem(i));
        if (area.GetAreaCode().CompareNoCase(lpszNewAreaCode) == 0) {
            m_strTitleBase = area.GetTitle();
            break;
        }
    }
    UpdateTitle();
    OnMapEvent10(0, 0);
}

void CKivDoc::OnMapEvent3(LONG, LONG) { OnMapEvent10(0, 0); }

void CKivDoc::OnMapEvent10(double, double) {}

void CKivDoc::OnMapMoved(LONG nLatitude, LONG nLongitude, LONG nFlag)
{
    const CString areaCode = m_map.GetAreaCode();
    const LONG layerScale = m_map.GetLayerScale();
    const bool scaleChanged = nFlag != 0 && layerScale != m_nLastLayerScale;
    if (scaleChanged || IsMoved(nLatitude, nLongitude)) {
        m_nLastLatitude = nLatitude;
        m_nLastLongitude = nLongitude;
    }
    m_strAreaCode = areaCode;
    m_nLastLayerScale = layerScale;
}

BOOL CKivDoc::IsMoved(LONG nLatitude, LONG nLongitude) const
{
    if (nLatitude == m_nLastLatitude && nLongitude == m_nLastLongitude)
        return FALSE;
    LONG xLast = 0, yLast = 0, x = 0, y = 0;
    // A position the control cannot place, or a conversion it refuses or
    // does not have, counts as unmoved.
    try {
        if (!m_map.GetLogPoint(m_nLastLatitude, m_nLastLongitude, &xLast, &yLast) ||
            !m_map.GetLogPoint(nLatitude, nLongitude, &x, &y))
            return FALSE;
    } catch (const COleDispatchException&) {
        return FALSE;
    } catch (const COleException&) {
        return FALSE;
    }
    return std::abs(x - xLast) > 10 || std::abs(y - yLast) > 10;
}
