#include "framesettings.h"

#include "kivapp.h"
#include "kivdoc.h"
#include "mainframe.h"
#include "profilefields.h"

#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookshelf.h"
#include "platform/files/fileattributes.h"
#include "platform/win/onscreen.h"
#include "platform/win/windowstack.h"

#include <optional>

namespace {

constexpr const char* kBarProfile = "CntrlBar";
constexpr const char* kMapInfo = "MapInfo";
constexpr const char* kScrollRelative = "ScrollRelative";
constexpr const char* kDispMapFrame = "DispMapFrame";
constexpr const char* kRulerOnNewMap = "RulerOnNewMap";
constexpr const char* kSubWindowState = "SubWindowState";
constexpr const char* kUsersDlgInfo = "UsersDlgInfo";
constexpr const char* kFigDlgInfo = "FigDlgInfo";
constexpr const char* kAreaChange = "AreaChange";
constexpr const char* kCentering = "Centering";
constexpr const char* kGpsOnMove = "GPSOnMove";
constexpr const char* kGpsMostNarrow = "GPSMostNarrow";
constexpr const char* kGpsDispLocus = "GPSDispLocus";
constexpr const char* kGpsLocusNum = "GPSLocusNum";
constexpr const char* kUserDlgSize = "UserDlgSize";

// While open: ",1," and the path, however long; else ",0,".
CString DialogState(const CWnd& dialog, const CString& path)
{
    return dialog.GetSafeHwnd() ? ",1," + path : CString(",0,");
}

bool IsFile(const char* path)
{
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The profile sections' "MapInfo", three numbers, holds no area code.
bool IsProfileSectionMapInfo(const CString& value)
{
    return ReadSeparatedLongs(value, 3).has_value();
}

// Runs with the application's profile functions on the store's file,
// where the frame keeps its bar layout.
template <class Action>
void WithProfileFile(const CString& file, Action action)
{
    CWinApp* app = AfxGetApp();
    const CString previous = app->m_pszProfileName;
    app->m_pszProfileName = file;
    action();
    app->m_pszProfileName = previous;
}

struct CFrameAndDoc {
    CMainFrame* frame;
    CKivDoc* doc;
};

std::optional<CFrameAndDoc> FindFrameAndDoc(CWnd* pWnd)
{
    auto* frame = dynamic_cast<CMainFrame*>(pWnd);
    auto* doc = frame ? dynamic_cast<CKivDoc*>(frame->GetActiveDocument()) : nullptr;
    if (!doc)
        return std::nullopt;
    return CFrameAndDoc{frame, doc};
}

} // namespace

CFrameSettings::CFrameSettings(const char* lpszFile, const char* lpszSection, const char* lpszChildSection)
    : CSettingsStore(lpszFile, lpszSection, lpszChildSection)
{
}

CFrameSettings::~CFrameSettings() = default;

BOOL CFrameSettings::Save()
{
    if (!CSettingsStore::Save())
        return FALSE;
    const auto owners = FindFrameAndDoc(AfxGetMainWnd());
    if (!owners)
        return FALSE;
    CMainFrame& frame = *owners->frame;
    const CKivDoc& doc = *owners->doc;
    WithProfileFile(m_strFile, [&] {
        frame.SendMessage(WM_KIV_SHOWMESSAGEBAR);
        frame.SaveBarState(kBarProfile);
    });
    WriteString(m_strSection, kMapInfo, "," + doc.m_map.GetAreaCode());
    WriteInt(m_strSection, kScrollRelative, frame.m_bSubWindowLinked);
    WriteInt(m_strSection, kDispMapFrame, frame.m_bSubWindowFrame);
    WriteInt(m_strSection, kRulerOnNewMap, frame.m_bScaleRulers);
    WriteInt(m_strSection, kSubWindowState, frame.m_bSubWindow);
    WriteString(m_strSection, kUsersDlgInfo,
                DialogState(*frame.m_pPointRegisterDlg, frame.m_pPointRegisterDlg->GetFilePath()));
    WriteString(m_strSection, kFigDlgInfo, DialogState(*frame.m_pFigListDlg, frame.m_pFigListDlg->GetFileName()));
    WriteInt(m_strSection, kAreaChange, doc.m_bAskAreaChange);
    WriteInt(m_strSection, kCentering, frame.m_bCentering);
    WriteInt(m_strSection, kGpsOnMove, doc.m_bGpsOnMove);
    WriteInt(m_strSection, kGpsMostNarrow, doc.m_bGpsDetail);
    WriteInt(m_strSection, kGpsDispLocus, doc.m_pGpsStations->GetDispLocus());
    WriteInt(m_strSection, kGpsLocusNum, doc.m_pGpsStations->GetLocusNum());
    return TRUE;
}

BOOL CFrameSettings::Load()
{
    if (!CSettingsStore::Load())
        return FALSE;
    const auto owners = FindFrameAndDoc(AfxGetMainWnd());
    if (!owners)
        return TRUE;
    CMainFrame& frame = *owners->frame;
    CKivDoc& doc = *owners->doc;
    WithProfileFile(m_strFile, [&] { frame.LoadBarState(kBarProfile); });
    if (frame.IsZoomed())
        AfxGetApp()->m_nCmdShow = SW_SHOWMAXIMIZED;

    frame.m_bSubWindowLinked = GetInt(m_strSection, kScrollRelative, 0);
    frame.m_bSubWindowFrame = GetInt(m_strSection, kDispMapFrame, 1);
    frame.ShowScaleRulers(GetInt(m_strSection, kRulerOnNewMap, 1));
    frame.m_bSubWindow = GetInt(m_strSection, kSubWindowState, 1);
    ReopenDialogs(frame);
    doc.m_bAskAreaChange = GetInt(m_strSection, kAreaChange, 1);
    frame.m_bCentering = GetInt(m_strSection, kCentering, 0);
    doc.SetGpsOnMove(GetInt(m_strSection, kGpsOnMove, 1));
    doc.m_bGpsDetail = GetInt(m_strSection, kGpsMostNarrow, 1);
    doc.m_pGpsStations->SetDispLocus(GetInt(m_strSection, kGpsDispLocus, 1));
    doc.m_pGpsStations->SetLocusNum(GetInt(m_strSection, kGpsLocusNum, 100));
    return TRUE;
}

void CFrameSettings::ReopenDialogs(CMainFrame& frame) const
{
    // The flag, then the path: all the rest of the value, commas and all.
    const auto reopened = [&](const char* key) {
        const auto state = ReadNumberAndText(GetString(m_strSection, key));
        return state && state->first == 1 ? state->second : CString();
    };
    // A window manager keeps a window above the one it is transient for
    // only when that one is on the screen as the window comes: come before
    // the frame, the dialogs would be covered by it whenever it came
    // forward. They open once the frame is on the screen, as the location
    // map does, and leave it the keyboard it had.
    WhenOnScreen(&frame, [&frame, points = reopened(kUsersDlgInfo), figures = reopened(kFigDlgInfo)] {
        auto* doc = dynamic_cast<CKivDoc*>(frame.GetActiveDocument());
        if (!doc)
            return;
        const CComingUpWithoutKeyboard keyboardStays;
        if (IsFile(points))
            doc->OpenPointRegistration(points);
        if (IsFile(figures))
            doc->OpenFigureFile(figures);
    });
}

void CFrameSettings::RestoreWindow(CWnd* pWnd)
{
    if (!m_bRestoreArea)
        return;
    const CKivApp* app = GetKivApp();
    const auto owners = FindFrameAndDoc(pWnd);
    if (owners && app && app->m_pBookShelf) {
        const CKivBookShelf& shelf = *app->m_pBookShelf;
        const CString value = GetString(m_strSection, kMapInfo);
        CString code;
        // A cut-out may be named as three numbers ("2026,3,1"): a value
        // that names a book is its area code whatever its form.
        if (!value.IsEmpty() && (!IsProfileSectionMapInfo(value) || shelf.GetEntryData(value.Mid(1)))) {
            m_strAreaCode = value.Mid(1);
            code = m_strAreaCode;
        }
        // An area whose book is gone, or none stored, gives the shelf's
        // first: the map is not left empty while books are installed.
        if (code.IsEmpty() || !shelf.GetEntryData(code)) {
            if (!shelf.m_pInstalled->GetName(0, code))
                shelf.m_pAdded->GetName(0, code);
        }
        if (!code.IsEmpty()) {
            CKivDoc& doc = *owners->doc;
            doc.m_bAddedBook = shelf.IsAddedBook(code);
            doc.m_bAreaSet = TRUE;
            doc.ChangeStartArea(code);
        }
    }
    CSettingsStore::RestoreWindow(pWnd);
}

void CFrameSettings::ReadUserDlgSize(CRect& rect) const
{
    rect.SetRectEmpty();
    const auto fields = ReadSeparatedLongs(GetString(m_strSection, kUserDlgSize), 4);
    if (fields && AreWindowCoordinates(*fields))
        rect = CRect(CPoint((*fields)[0], (*fields)[1]), CSize((*fields)[2], (*fields)[3]));
}

void CFrameSettings::WriteUserDlgSize(int left, int top, int right, int bottom) const
{
    WriteString(m_strSection, kUserDlgSize, FormatSeparatedNumbers({left, top, right - left, bottom - top}));
}
