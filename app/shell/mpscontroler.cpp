/*
 * Runs a script over the document's objects and passes what its statements set on to the map and
 * the main window. The constructor either runs the whole script and then applies the results, or
 * opens the step dialog, whose StepOne and RunToEnd react statement by statement. Clicks then go
 * through HitTest to a pick query or a link, while ReactToInput and SubmitInput begin and end an
 * awaited input. The selection and the hover tips refer to the runner's objects, so both must go
 * before the objects are removed.
 */
#include "mpscontroler.h"

#include "addonlist.h"
#include "kivdoc.h"
#include "kivview.h"
#include "mainframe.h"

#include "app/map/kivmap.h"
#include "app/overlays/mapobject.h"
#include "app/overlays/mapshape.h"
#include "app/points/genreobject.h"
#include "app/points/genreobjectlist.h"
#include "app/points/mpshovertips.h"
#include "foundation/mpslanguage.h"
#include "app/points/mpsqueries.h"
#include "app/points/mpsscript.h"
#include "foundation/genretable.h"
#include "mapdrivers.h"
#include "platform/core/exceptions.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "platform/win/shellexecute.h"
#include "platform/win/winapp.h"

#include <cmath>
#include <string>

namespace {

using platform::text::Cp932Literal;

constexpr int kMinimumHitTolerance = 4;
// The areas whose book holds the contents "(jp1000)" links lead to.
constexpr char kContentsBookMark[] = "1010";

// Scripts in the add-on folder (registered add-ons, downloads) came from
// the web.
bool IsInAddOnFolder(const CString& path)
{
    const CString folder = AddOnFolder();
    if (folder.IsEmpty())
        return false;
    std::string inside = platform::files::NativePath(folder.str());
    // The closing separator keeps a sibling folder out: with "/a/addon" alone, "/a/addon2/x.mps"
    // would match as well.
    if (!inside.empty() && inside.back() != '/')
        inside += '/';
    return platform::files::NativePath(path.str()).starts_with(inside);
}

BOOL OpenInShell(const CString& target)
{
    // ShellExecute reports success as a value above 32; an empty target counts as a failure and is
    // never passed on.
    return !target.IsEmpty() &&
           ShellExecute(0, "open", target.GetString(), nullptr, nullptr, SW_SHOWNORMAL) > 32;
}

LONG MillisecondsOfArc(double degrees)
{
    // Floor rounds to the nearest millisecond on both sides of zero: -1.3 gives floor(-0.8) = -1,
    // where truncation would give 0.
    return static_cast<LONG>(std::floor(degrees * 3'600'000.0 + 0.5));
}

}  // namespace

CMPSControler::CMPSControler(std::unique_ptr<CMPSScript> pScript, const char* lpszPath, CKivMapEx* pMap,
                             CKivDoc* pDoc)
    : m_pDoc(pDoc),
      m_pMap(pMap),
      m_pObjects(pDoc->m_pGenreObjects.get()),
      m_strPath(lpszPath),
      m_pScript(std::move(pScript))
{
    m_bFromWeb = IsInAddOnFolder(m_strPath);
    // Icons are confined before the first statement runs, so that the limit holds for the whole
    // script.
    if (m_bFromWeb)
        m_pScript->ConfineIconsTo(platform::files::FolderWithoutSeparatorOf(m_strPath));
    m_pScript->ResetRun();
    SendToFrame(WM_KIV_SHOWMESSAGEBAR, 1);
    if (m_pDoc->m_bScriptDebug) {
        StartHoverThread();
        ShowStepDialog(TRUE);
    } else {
        // The script runs to its end first, because the reactions below read its final state. The
        // pick text comes after the message since both go to the same bar, where the later one has
        // to stand.
        m_pScript->RunAll();
        RegisterAddOn();
        RepaintView();
        WithoutMapEvents(&CMPSControler::ApplyDisplay);
        ShowTheme();
        ShowMessage();
        ReactToInput();
        ReactToPick();
        StartHoverThread();
    }
}

CMPSControler::~CMPSControler()
{
    // The tips call back into HitTest on this runner, so they end before anything they read is
    // taken down.
    StopHoverThread();
    if (CMainFrame* frame = GetMainFrame())
        frame->KillFrameTimer();
    // The selected figure and mark belong to objects that RemoveAll drops below; their highlight
    // has to be taken off while they still exist.
    ClearSelection();
    SendToFrame(WM_KIV_ENDINPUTMODE);
    m_pScript.reset();
    m_pObjects->RemoveAll();
    m_pDoc->m_pGenreTable->ResetToDefault();
    // Posted rather than sent: the main window handles it from its message queue, not in the
    // middle of this destructor.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_KIV_SCRIPTRUNNERREADY);
    ShowStepDialog(FALSE);
    // Puts back the palette noted by ApplyDisplay, but only if this runner switched it and the map
    // does not show that palette already.
    if (m_bColorChanged && m_pMap->GetSafeHwnd() && static_cast<int>(kPaletteFirst) + m_pMap->GetPaletteID() != m_nPreviousColorCommand)
        SendToFrame(WM_COMMAND, static_cast<WPARAM>(m_nPreviousColorCommand));
    RepaintView();
}

const CStringArray& CMPSControler::GetLines() const { return m_pScript->m_statements; }

// This is the statement to run next, not the one that ran last.
int CMPSControler::GetCurrentLine() const { return m_pScript->m_nNextStatement; }

BOOL CMPSControler::IsFinished() const { return m_pScript->m_bFinished; }

void CMPSControler::ShowStepDialog(BOOL bShow)
{
    if (!bShow) {
        if (m_stepDialog.GetSafeHwnd())
            m_stepDialog.DestroyWindow();
    } else if (!m_stepDialog.GetSafeHwnd()) {
        m_stepDialog.Create(CStepRunDialog::IDD, AfxGetMainWnd());
    }
}

void CMPSControler::StartHoverThread()
{
    // A second call while the tips exist does nothing, so callers need not check first. Without a
    // map window there is nothing to watch.
    if (m_pHoverTips || !m_pMap->GetSafeHwnd())
        return;
    m_pHoverTips = std::make_unique<CMPSHoverTips>(m_pMap, [this](CPoint point) { return HitTest(point.x, point.y, m_pMap); });
}

void CMPSControler::StopHoverThread() { m_pHoverTips.reset(); }

void CMPSControler::StepOne()
{
    // StepLine runs one statement and returns its command. The dialog is updated before the
    // reactions, which may move the map or disable its step button.
    const int command = m_pScript->StepLine();
    m_stepDialog.UpdateAfterStep();
    switch (command) {
    case kMpsTheme:
        ShowTheme();
        break;
    case kMpsMessage:
        ShowMessage();
        break;
    case kMpsSetScale:
        ApplyScale();
        break;
    case kMpsGroup:
        RepaintView();
        ShowTheme();
        break;
    case kMpsPoint:
    case kMpsLine:
    case kMpsArea:
    case kMpsCircle:
    case kMpsRect:
        // With objects shown in the dialog, each new one moves the map to the extent of all
        // objects so far; otherwise a repaint is enough.
        if (m_stepDialog.ShowsObjects())
            WithoutMapEvents(&CMPSControler::ShowExtent);
        else
            RepaintView();
        ShowTheme();
        break;
    case kMpsDisp:
        ShowTheme();
        WithoutMapEvents(&CMPSControler::ApplyDisplay);
        break;
    case kMpsPick:
        ReactToPick();
        break;
    case kMpsInput:
        ReactToInput();
        break;
    case kMpsAddon:
        RegisterAddOn();
        break;
    default:
        break;
    }
}

// A "setscale" statement's scale, when it gave one.
void CMPSControler::ApplyScale()
{
    if (m_pScript->m_nScale > 0 && m_pMap->GetSafeHwnd())
        m_pMap->SetLayerScale(m_pScript->m_nScale);
}

void CMPSControler::RunToEnd()
{
    while (!m_pScript->m_bFinished && m_pScript->m_nNextStatement < m_pScript->m_nStatementCount) {
        switch (m_pScript->StepLine()) {
        case kMpsMap:
        case kMpsDisp:
            WithoutMapEvents(&CMPSControler::ShowExtent);
            ShowTheme();
            break;
        case kMpsTheme:
            ShowTheme();
            break;
        case kMpsMessage:
            ShowMessage();
            break;
        case kMpsSetScale:
            ApplyScale();
            break;
        case kMpsPick:
            ReactToPick();
            break;
        case kMpsInput:
            ReactToInput();
            break;
        default:
            break;
        }
    }
}

void CMPSControler::Restart()
{
    // The highlight is taken off before the reset, so that no selected pointer is held across it.
    ClearSelection();
    m_pScript->ResetRun();
    m_bPickMode = FALSE;
    m_bInputWaiting = FALSE;
    RepaintView();
    SendToFrame(WM_KIV_SHOWMESSAGEBAR, 1);
    SendToFrame(WM_KIV_SCRIPTTHEME);
    SendToFrame(WM_KIV_ENDINPUTMODE);
}

BOOL CMPSControler::SubmitInput(const long* coords)
{
    // The url takes the input kind and coordinates as they stand, before the waiting state ends.
    // That state ends even when the page cannot be opened.
    const CString url = mps::InputQueryUrl(m_pScript->m_strInputPage, m_pScript->m_strInputParameters,
                                           m_pScript->m_nInputFormat, m_nInputKind, coords);
    m_stepDialog.EnableStep(TRUE);
    m_stepDialog.Refresh();
    m_bInputWaiting = FALSE;
    return OpenInShell(url);
}

CGenreObject* CMPSControler::HitTest(int x, int y, CKivMap* pMap)
{
    if (!pMap || !pMap->GetSafeHwnd())
        return nullptr;
    const CPoint point(x, y);
    const CGenreTable& table = *m_pObjects->GetGenreTable();
    const auto& objects = m_pObjects->GetObjects();
    // Walked from the back, so that of overlapping objects the one added last is found first.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        CGenreObject& object = **it;
        if (object.m_pMark && object.m_pMark->HitTestInWindow(point, pMap, pMap))
            return &object;
        if (!object.m_pFigure)
            continue;
        const int width = object.m_nKind == CGenreObject::kLine ? table.GetLineWidth(object.m_llGenre)
                                                                : table.GetBorderWidth(object.m_llGenre);
        // Thin lines stay easy to hit: a width of 2 gives a tolerance of 4 pixels, a width of 9
        // gives 9.
        const int tolerance = std::max(width, kMinimumHitTolerance);
        LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        pMap->GetLogPoint(MillisecondsOfArc(object.m_corner1.latitude), MillisecondsOfArc(object.m_corner1.longitude),
                          &x1, &y1);
        pMap->GetLogPoint(MillisecondsOfArc(object.m_corner2.latitude), MillisecondsOfArc(object.m_corner2.longitude),
                          &x2, &y2);
        CRect bounds(x1, y1, x2, y2);
        // The corners can come out in either order on the window, and PtInRect needs left below
        // right and top below bottom. The margin matters for flat objects too: a level line at y
        // 50 has a box of no height, which a tolerance of 4 widens to 46 up to, but not including,
        // 54.
        bounds.NormalizeRect();
        bounds.InflateRect(tolerance, tolerance);
        // The cheap box test spares most objects the exact one.
        if (bounds.PtInRect(point) && object.m_pFigure->HitTestExact(point, 0, pMap, tolerance))
            return &object;
    }
    return nullptr;
}

BOOL CMPSControler::OpenObjectQuery(POINT pt, CKivMap* pMap)
{
    const CGenreObject* object = HitTest(pt.x, pt.y, pMap);
    if (!object || m_pScript->m_strPickPage.IsEmpty())
        return FALSE;
    const CString url = mps::PickQueryUrl(m_pScript->m_strPickPage, m_pScript->m_strPickParameters, object->m_llId);
    // Only a hit with a pick page ends the pick mode; a click beside the objects returned above
    // and leaves it on.
    m_bPickMode = FALSE;
    SendToFrame(WM_KIV_SHOWMESSAGEBAR, 1);
    return OpenInShell(url);
}

BOOL CMPSControler::OpenObjectLink(int x, int y)
{
    CGenreObject* object = HitTest(x, y, m_pMap);
    if (!object)
        return FALSE;
    // The object is highlighted before its link is looked at, so one without a link is still
    // selected although the result is FALSE.
    ClearSelection();
    m_pSelectedFigure = object->m_pFigure;
    m_pSelectedMark = object->m_pMark;
    if (m_pSelectedFigure)
        m_pSelectedFigure->SetHighlighted(TRUE);
    if (m_pSelectedMark)
        m_pSelectedMark->SetHighlighted(TRUE);
    RepaintView();
    CString link = object->m_strInfo1;
    if (link.IsEmpty())
        return FALSE;
    // A backslash anywhere sends the link this way too: it opens only if it passes as a web page
    // and is not resolved as a document.
    if (link.Left(7).CompareNoCase("http://") == 0 || link.Left(8).CompareNoCase("https://") == 0 ||
        link.Find('\\') >= 0)
        return mps::IsWebPage(link) && OpenInShell(link);
    // The script's path may be native; links are resolved in the stored
    // form and turned native again when opened.
    CString base = m_strPath;
    // Replace also strips the mark from the link. The file name added below makes the base a file
    // path, as the script's own path is.
    if (link.Replace("(jp1000)", "") > 0) {
        if (const CString folder = ContentsFolder(); !folder.IsEmpty())
            base = folder + "index.html";
    }
    // A script from the web reaches documents in its own folder only.
    if (m_bFromWeb && link.Find("../") >= 0)
        return FALSE;
    const CString document = mps::ResolveLink(link, base);
    if (document.IsEmpty())
        return FALSE;
    // A script from the web must not open the user's files unasked.
    if (m_bFromWeb) {
        if (FileMessageBox("%s を開きますか?", document, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
    }
    return OpenInShell(document);
}

CString CMPSControler::ContentsFolder() const
{
    if (!m_pMap->GetSafeHwnd())
        return CString();
    const CAreaCollect areas(m_pMap->GetAreaCollect());
    // A collection without a dispatch pointer counts as empty, and GetCount is not called on it.
    for (LONG i = 0, count = areas.m_lpDispatch ? areas.GetCount() : 0; i < count; ++i) {
        const CString code = CDispArea(areas.GetItem(i)).GetAreaCode();
        if (code.Find(kContentsBookMark) >= 0)
            return Jp1000Folder(code);
    }
    return CString();
}

void CMPSControler::ClearSelection()
{
    if (m_pSelectedFigure)
        m_pSelectedFigure->SetHighlighted(FALSE);
    if (m_pSelectedMark)
        m_pSelectedMark->SetHighlighted(FALSE);
    m_pSelectedFigure = nullptr;
    m_pSelectedMark = nullptr;
}

void CMPSControler::ShowTheme()
{
    const CString& theme = m_pScript->m_strTheme;
    SendToFrame(WM_KIV_SCRIPTTHEME, theme.IsEmpty() ? 0 : 1, theme.GetString());
}

void CMPSControler::ShowMessage() { SendToFrame(WM_KIV_SHOWMESSAGEBAR, 1, m_pScript->m_strMessage.GetString()); }

void CMPSControler::ShowExtent()
{
    // Without objects there is no extent to show, and the map stays where it is.
    if (!m_pObjects->GetObjects().empty())
        m_pDoc->ShowPointInRegion(m_pObjects->GetSouthWest(), m_pObjects->GetNorthEast(), 1, FALSE);
}

void CMPSControler::WithoutMapEvents(void (CMPSControler::*pAction)())
{
    // The guard needs a name: an unnamed temporary would end at its semicolon, before the action
    // ran.
    const CKivDoc::CProgramMove programMove(*m_pDoc);
    (this->*pAction)();
}

void CMPSControler::ApplyDisplay()
{
    if (!m_pScript->m_bDisplay || !m_pMap->GetSafeHwnd())
        return;
    const CString& area = m_pScript->m_strDisplayArea;
    if (m_pObjects->GetObjects().empty()) {
        // Nothing to show: only the colour applies.
    } else if (area.IsEmpty()) {
        ShowExtent();
    } else if (area == "current" || m_pDoc->ChangeArea(area.GetString())) {
        // The map moves to the middle of the extent: latitudes 35.0 and 35.4 give 35.2. If
        // ChangeArea fails, it does not move here, but the colour below still applies.
        const CLatLong& sw = m_pObjects->GetSouthWest();
        const CLatLong& ne = m_pObjects->GetNorthEast();
        const CLatLong centre((sw.latitude + ne.latitude) / 2, (sw.longitude + ne.longitude) / 2);
        LONG scale = m_pScript->m_nScale;
        // Zero means that the script set no scale; the one that fits the extent is used instead,
        // and at least 1.
        if (scale == 0)
            scale = std::max<LONG>(m_pDoc->GetScaleToFit(sw, ne), 1);
        m_pDoc->MoveMapTo(centre, 1, scale);
    }
    const CString& color = m_pScript->m_strMapColor;
    if (color.IsEmpty())
        return;
    // Palette commands follow one another from kPaletteFirst, so palette id 2 is command
    // kPaletteFirst + 2, and both sides compare as commands.
    const int wanted = static_cast<int>(kPaletteFirst) + mps::PaletteForColor(color);
    const int active = static_cast<int>(kPaletteFirst) + m_pMap->GetPaletteID();
    // Noted before the switch, as the destructor needs the palette to return to.
    m_nPreviousColorCommand = active;
    if (active != wanted) {
        SendToFrame(WM_COMMAND, static_cast<WPARAM>(wanted));
        m_bColorChanged = TRUE;
    }
}

void CMPSControler::ReactToPick()
{
    if (!m_pScript->m_bPick)
        return;
    SendToFrame(WM_KIV_SHOWMESSAGEBAR, 1, m_pScript->m_strPickText.GetString());
    m_bPickMode = TRUE;
}

void CMPSControler::ReactToInput()
{
    if (!m_pScript->m_bInput)
        return;
    const CString& type = m_pScript->m_strInputType;
    // A type other than these two gives 0, and the statement then has no effect: no input is
    // awaited and stepping stays possible.
    const int kind = type == "point" ? 1 : type == "rect" ? 2 : 0;
    if (kind == 0)
        return;
    // Stepping is held back until SubmitInput enables it again.
    if (m_stepDialog.GetSafeHwnd())
        m_stepDialog.EnableStep(FALSE);
    SendToFrame(WM_KIV_INPUTMODE, static_cast<WPARAM>(kind), m_pScript->m_strInputText.GetString());
    m_nInputKind = kind;
    m_bInputWaiting = TRUE;
}

void CMPSControler::RepaintView()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_KIV_INVALIDATEALL);
}

LRESULT CMPSControler::SendToFrame(UINT message, WPARAM wParam, const char* lpszText)
{
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd())
        return 0;
    // SendMessage returns only after the window has handled the message, so the text has to live
    // no longer than this call. A posted message could outlive it.
    return main->SendMessage(message, wParam, reinterpret_cast<LPARAM>(lpszText));
}
