/*
 * Runs a script of map statements for a host, draws the objects the script makes, and builds the
 * web addresses for a picked object or an entered point or rectangle. Open creates the script and
 * its list, Step and Run execute statements through StepStatement, and events tell the host what
 * was executed and what comes next. An event handler may close or replace the script in the middle
 * of this. Opening and closing therefore change m_nScriptSerial, and code that goes on using the
 * script after an event or statement must first learn that the serial is unchanged.
 */
#include "mpscontroler.h"

#include "mpsscript.h"

#include "control/engine/kivbookshelf.h"
#include "control/engine/kivmapengine.h"
#include "control/engine/kivmapsite.h"
#include "control/engine/kivmapview.h"
#include "control/engine/mapshape.h"
#include "control/engine/mpsobjectlist.h"
#include "control/engine/userfigure.h"

#include "controlcore/windowreach.h"

#include "foundation/arcmsec.h"
#include "foundation/environsettings.h"
#include "foundation/genretable.h"

#include "platform/core/exceptions.h"
#include "platform/win/shellexecute.h"
#include "platform/win/windowdc.h"
#include "platform/win/wnd.h"

#include "resources/vstrnct2ocx/controldispids.h"
#include "resources/vstrnct2ocx/controlguids.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace vstrnct2 {

BEGIN_DISPATCH_MAP(CMPSControler, DIID__DMPSControler)
    DISP_PROPERTY_EX_ID(CMPSControler, "FilePath", 1, GetFilePath, SetFilePath, VT_BSTR)
    DISP_PROPERTY_EX_ID(CMPSControler, "Message", 2, GetMessage, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CMPSControler, "Theme", 3, GetTheme, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CMPSControler, "BOF", 4, GetBOF, SetNotSupported, VT_BOOL)
    DISP_PROPERTY_EX_ID(CMPSControler, "EOF", 5, GetEOF, SetNotSupported, VT_BOOL)
    DISP_PROPERTY_EX_ID(CMPSControler, "CurrentNum", 6, GetCurrentNum, SetNotSupported, VT_I2)
    DISP_PROPERTY_EX_ID(CMPSControler, "CurrentLine", 7, GetCurrentLine, SetNotSupported, VT_BSTR)
    DISP_PROPERTY_EX_ID(CMPSControler, "NumOfLines", 8, GetNumOfLines, SetNotSupported, VT_I2)
    DISP_PROPERTY_EX_ID(CMPSControler, "CrossArea", 9, GetCrossArea, SetCrossArea, VT_BOOL)
    DISP_PROPERTY_EX_ID(CMPSControler, "EnablePick", 10, GetEnablePickProperty, SetEnablePick, VT_BOOL)
    DISP_PROPERTY_EX_ID(CMPSControler, "EnableInput", 11, GetEnableInput, SetEnableInput, VT_BOOL)
    DISP_FUNCTION_ID(CMPSControler, "Run", 101, Run, VT_BOOL, VTS_NONE)
    DISP_FUNCTION_ID(CMPSControler, "Rewind", 102, Rewind, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CMPSControler, "Step", 103, Step, VT_I2, VTS_NONE)
    DISP_FUNCTION_ID(CMPSControler, "Close", 104, Close, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CMPSControler, "Open", 105, Open, VT_BOOL, VTS_NONE)
    DISP_FUNCTION_ID(CMPSControler, "ExecutePick", 106, ExecutePick, VT_BOOL, VTS_BOOL)
    DISP_FUNCTION_ID(CMPSControler, "ExecuteInput", 107, ExecuteInput, VT_BOOL, VTS_BOOL)
END_DISPATCH_MAP()

namespace {

constexpr int kMinimumTolerance = 4;

// Decimal degrees with seven places.
CString FormatLatLong(LONG msec)
{
    // 126000000 milliseconds of arc give "35.0000000". One millisecond is about 0.00000028
    // degrees, so seven places keep neighbouring values apart.
    CString text;
    text.Format("%.7f", MsecToDegrees(msec));
    return text;
}

// The style stock file the control's environment names; none when the
// environment cannot be read (the stock styles are then left out).
CString StockFilePath(const CKivMapEngine& engine)
{
    const CKivBookShelf* shelf = engine.GetModule()->GetBookShelf();
    if (!shelf)
        return CString();
    try {
        return CEnvironSettings(shelf->m_strIniPath).m_strMpsStockFile;
    } catch (const CException&) {
        // An empty path lets Open go on, as it does when there is no shelf.
        return CString();
    }
}

// Through the desktop, web addresses only.
BOOL OpenWebAddress(const CString& url)
{
    if (!IsWebAddress(url))
        return FALSE;
    // ShellExecute reports success with a value above 32; lower values are error codes.
    return ShellExecute(0, "open", url, nullptr, nullptr, SW_SHOWNORMAL) > 32 ? TRUE : FALSE;
}

} // namespace

bool IsWebAddress(const CString& url)
{
    std::string scheme;
    for (const char ch : url.str()) {
        if (ch == ':')
            break;
        // tolower is undefined for negative values, which bytes of Japanese text can be as plain
        // char, hence the cast.
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    const std::string& text = url.str();
    return (scheme == "http" || scheme == "https") && text.compare(scheme.size(), 3, "://") == 0 &&
           text.size() > scheme.size() + 3;
}

CMPSControler::CMPSControler(CKivMapEngine* engine)
    : m_pEngine(engine), m_hover([this](POINT point) { return HitTest(point); })
{
    if (m_pEngine)
        m_pEngine->SetScriptControl(this);
}

CMPSControler::~CMPSControler()
{
    // The hover calls back into HitTest of this object, so it is stopped before anything HitTest
    // reads goes away.
    m_hover.Stop();
    if (m_pEngine) {
        // Closing still reaches the view through the engine, so it comes before the engine is told
        // to forget this object. After EngineDestroyed the pointer is null and both steps are
        // skipped.
        CloseScript();
        m_pEngine->SetScriptControl(nullptr);
    }
}

void CMPSControler::IconArrived(DWORD iconId)
{
    // Repaints only when the list took the icon; one that it has no use for changes nothing on the
    // map.
    if (m_pList && m_pList->TakeArrivedIcon(iconId))
        InvalidateWindow();
}

void CMPSControler::EngineDestroyed()
{
    m_hover.Stop();
    // The selection points at marks and shapes of the list's objects, so it must be cleared while
    // the list still exists.
    ClearSelection();
    m_bEnablePick = FALSE;
    m_nInputMode = 0;
    // Released in the reverse of the order in which Open makes them, since the script was given
    // the list and the list was given the genre table.
    m_pScript.reset();
    m_pList.reset();
    m_pGenres.reset();
    m_bOpen = FALSE;
    m_pEngine = nullptr;
}

// ---------------------------------------------------------------------------
// Properties

void CMPSControler::SetFilePath(LPCTSTR path) { m_strFilePath.Format("%s", path ? path : ""); }

CString CMPSControler::GetMessage() const
{
    if (!m_bOpen)
        return CString();
    // Once Run has executed a pick statement its message comes before that of an input statement,
    // and both come before the script's general message.
    if (m_bPickExecuted)
        return m_pScript->m_strPickMessage;
    if (m_bInputExecuted)
        return m_pScript->m_strInputMessage;
    return m_pScript->m_strMessage;
}

CString CMPSControler::GetTheme() const { return m_bOpen ? m_pScript->m_strTheme : CString(); }

// BOF tells the end and EOF the first statement, as hosts have always read
// them.
BOOL CMPSControler::GetBOF() const { return m_bOpen ? m_pScript->m_bEnd : FALSE; }

BOOL CMPSControler::GetEOF() const { return m_bOpen && m_pScript->m_nNextIndex == 0 ? TRUE : FALSE; }

namespace {

// A count past what the 16-bit property holds tells its largest: it never
// turns negative, or 0, which tells the end, while statements are left.
SHORT HeldInShort(size_t count)
{
    // 40000 statements read as 32767. A plain cast would give -25536, and 65536 would become 0.
    return static_cast<SHORT>(std::min<size_t>(count, std::numeric_limits<SHORT>::max()));
}

} // namespace

SHORT CMPSControler::GetCurrentNum() const
{
    return m_bOpen ? HeldInShort(static_cast<size_t>(m_pScript->GetNextNumber())) : SHORT{0};
}

CString CMPSControler::GetCurrentLine() const { return m_bOpen ? m_pScript->GetNextLine() : CString(); }

SHORT CMPSControler::GetNumOfLines() const
{
    return m_bOpen ? HeldInShort(m_pScript->m_statements.size()) : SHORT{0};
}

// The object picked is drawn selected: leaving pick mode (the host's
// EnablePick, ExecutePick) repaints it as it now is, or the person would go
// on seeing a choice that no longer holds.
void CMPSControler::SetEnablePick(BOOL enable)
{
    m_bEnablePick = enable;
    if (enable)
        return;
    // Noted before ClearSelection sets both pointers to null, so that the window is repainted only
    // if something was selected.
    const bool selected = m_pSelectedFigure || m_pSelectedText;
    ClearSelection();
    if (selected)
        InvalidateWindow();
}

// Without an open script there is no input type to follow: the setting is
// refused.
void CMPSControler::SetEnableInput(BOOL enable)
{
    CKivMapView* view = m_pEngine ? m_pEngine->GetView() : nullptr;
    if (enable) {
        if (!m_bOpen)
            return;
        const CString& type = m_pScript->m_strInputType;
        // Mode 1 takes a point and mode 2 a rectangle. Any other type gives 0, which counts as
        // input being off: ExecuteInput and OpenQueryURL then refuse.
        m_nInputMode = type.str() == "point" ? 1 : (type.str() == "rect" ? 2 : 0);
        if (view)
            view->BeginInput(m_nInputMode);
    } else if (m_nInputMode != 0) {
        // Reached only when input was on, so CloseScript and Rewind can switch input off without
        // asking first.
        m_nInputMode = 0;
        if (view)
            view->EndInput();
    }
}

// ---------------------------------------------------------------------------
// Methods

BOOL CMPSControler::Open()
{
    if (m_strFilePath.IsEmpty() || !m_pEngine)
        return FALSE;
    // The old script goes before the new one is read, so a file that fails to load leaves no
    // script open.
    if (m_bOpen)
        CloseScript();
    // The order matters: the list takes a pointer to the genre table, and the script takes one to
    // the list.
    m_pGenres = std::make_unique<CGenreTable>(StockFilePath(*m_pEngine), StockAreaStyle::ignored);
    m_pList = std::make_unique<CMPSObjectList>(m_pEngine, m_pGenres.get());
    m_pScript = std::make_unique<CMPSScript>(m_strFilePath, m_pList.get(), m_pEngine);
    InvalidateWindow();
    // The script tells through m_bLoaded whether its file could be read. CloseScript then releases
    // all three parts.
    if (!m_pScript->m_bLoaded) {
        CloseScript();
        return FALSE;
    }
    m_bOpen = TRUE;
    ++m_nScriptSerial;
    // The handler may close this script or open another. Nothing after the event uses the script,
    // so the result is not needed.
    FireScript(eventidMPSCommandReady, m_pScript->GetNextCommand());
    return TRUE;
}

void CMPSControler::CloseScript()
{
    // Pick mode is left first because this clears the selection, whose marks and shapes belong to
    // the list moved away below.
    SetEnablePick(FALSE);
    SetEnableInput(FALSE);
    m_hover.Reset();
    // The three parts leave the members at once. They are freed at the end of this function unless
    // a statement is running: then StepLine is still working with them further up the call stack,
    // and they wait in m_closedWhileRunning until StepStatement empties it.
    CClosedScript closed{std::move(m_pGenres), std::move(m_pList), std::move(m_pScript)};
    if (m_nStatementsRunning > 0)
        m_closedWhileRunning.push_back(std::move(closed));
    m_bOpen = FALSE;
    ++m_nScriptSerial;
}

void CMPSControler::Close()
{
    CloseScript();
    InvalidateWindow();
}

SHORT CMPSControler::Step()
{
    if (!m_bOpen || m_pScript->m_bEnd)
        return 0;
    // Copied before the statement runs, since afterwards GetNextCommand names the following one.
    // The executed event needs this word.
    const CString executed = m_pScript->GetNextCommand();
    m_hover.Reset();
    int number = 0;
    if (!StepStatement(number))
        return 0;
    // The order of the two halves counts: if the first event's handler closes the script,
    // m_pScript is null and the second half, which reads it, is not evaluated.
    if (!FireScript(eventidMPSCommandExecuted, executed) ||
        !FireScript(eventidMPSCommandReady, m_pScript->GetNextCommand()))
        return 0;
    // A group statement only repaints. Statements from mpsPointCommand to mpsRectCommand, and
    // mpsDisp, move the map to the objects, and 0 is returned if the area was lost on the way.
    if (number == mpsGroup)
        InvalidateWindow();
    else if (((number >= mpsPointCommand && number <= mpsRectCommand) || number == mpsDisp) && !MoveToObjects())
        return 0;
    return GetCurrentNum();
}

BOOL CMPSControler::Run()
{
    if (!m_bOpen)
        return FALSE;
    m_hover.Reset();
    CString word = m_pScript->GetNextCommand();
    while (!m_pScript->m_bEnd) {
        int number = 0;
        // A false answer means that the script was closed or replaced, or its area lost, so
        // m_pScript must not be touched again in this call.
        if (!StepStatement(number))
            return FALSE;
        if (!FireScript(eventidMPSCommandExecuted, word))
            return FALSE;
        // Recorded only after the event has shown that the script is still the same. GetMessage
        // chooses its text by these two marks.
        if (word.str() == "pick")
            m_bPickExecuted = TRUE;
        else if (word.str() == "input")
            m_bInputExecuted = TRUE;
        word = m_pScript->GetNextCommand();
        if (!FireScript(eventidMPSCommandReady, word))
            return FALSE;
    }
    // The map moves once, after the last statement, where Step moves it after single statements.
    return MoveToObjects() ? TRUE : FALSE;
}

bool CMPSControler::StepStatement(int& number)
{
    // Kept to find out afterwards whether the script that ran is still the open one.
    const unsigned script = m_nScriptSerial;
    ++m_nStatementsRunning;
    number = m_pScript->StepLine();
    --m_nStatementsRunning;
    // The serial is compared first: if it changed, m_pScript may be null or another script, and
    // its m_bAreaLost must not be read.
    const bool carryOn = m_nScriptSerial == script && !m_pScript->m_bAreaLost;
    // A count and not a flag, because a handler may step again inside a step. Only when the
    // outermost statement has returned is no closed script in use, and only then are they freed.
    if (m_nStatementsRunning == 0)
        m_closedWhileRunning.clear();
    return carryOn;
}

void CMPSControler::Rewind()
{
    if (!m_bOpen)
        return;
    // Pick, input and hover are reset as in CloseScript, but the script and its list stay and the
    // serial does not change.
    SetEnablePick(FALSE);
    SetEnableInput(FALSE);
    m_hover.Reset();
    m_pScript->Rewind();
    InvalidateWindow();
    FireScript(eventidMPSCommandReady, m_pScript->GetNextCommand());
}

// A map without objects has nothing to show: it stays where it is.
bool CMPSControler::MoveToObjects()
{
    // Having nothing to move to counts as success. Without a book the map moves only when crossing
    // areas is allowed.
    if (!m_pList || m_pList->GetCount() == 0 || (!m_pEngine->GetBook() && !m_bCrossArea))
        return true;
    const CLatLong& minimum = m_pList->GetMinimum();
    const CLatLong& maximum = m_pList->GetMaximum();
    // What MoveToRect returns is ignored: a move that did not happen is no failure here, a lost
    // area is.
    bool areaLost = false;
    m_pEngine->MoveToRect(CDblPoint(minimum.latitude, minimum.longitude),
                          CDblPoint(maximum.latitude, maximum.longitude), 0, 0, m_bCrossArea, &areaLost);
    return !areaLost;
}

BOOL CMPSControler::ExecutePick(BOOL execute)
{
    if (!m_bEnablePick || m_strPickURL.IsEmpty())
        return FALSE;
    // With execute FALSE the prepared address is dropped unopened. Either way pick mode ends and
    // the address is emptied, so a second call is refused until OpenObjectQuery has prepared
    // another.
    const BOOL opened = execute ? OpenWebAddress(m_strPickURL) : FALSE;
    SetEnablePick(FALSE);
    m_strPickURL.Empty();
    return opened;
}

BOOL CMPSControler::ExecuteInput(BOOL execute)
{
    if (m_nInputMode == 0 || m_strInputURL.IsEmpty())
        return FALSE;
    CKivMapView* view = m_pEngine ? m_pEngine->GetView() : nullptr;
    // When the address is to be opened, the view leaves input mode first.
    if (execute && view)
        view->EndInput();
    const BOOL opened = execute ? OpenWebAddress(m_strInputURL) : FALSE;
    // Resets the mode in both cases, so an entered point or rectangle can be used once.
    SetEnableInput(FALSE);
    m_strInputURL.Empty();
    if (!execute && view)
        view->EndInput();
    return opened;
}

// ---------------------------------------------------------------------------
// The map

void CMPSControler::DrawObjects(CDC* pDC)
{
    if (m_bOpen && m_pEngine)
        m_pList->Draw(pDC, m_pEngine->GetProjection(), m_pEngine->GetMapCoord());
}

void CMPSControler::ClearSelection()
{
    // The objects are told before the pointers are dropped, or they would go on being drawn as
    // selected. Repainting is left to the caller.
    if (m_pSelectedFigure)
        m_pSelectedFigure->SetSelected(FALSE);
    if (m_pSelectedText)
        m_pSelectedText->SetSelected(FALSE);
    m_pSelectedFigure = nullptr;
    m_pSelectedText = nullptr;
}

const CMPSObject* CMPSControler::HitTest(POINT point) const
{
    if (!m_pList || !m_pEngine)
        return nullptr;
    CWnd* window = m_pEngine->GetControl()->GetWindow();
    if (!window || !window->GetSafeHwnd())
        return nullptr;
    CClientDC dc(window);
    const CKivProjection* projection = m_pEngine->GetProjection();
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    const auto& objects = m_pList->GetObjects();
    // Goes from the end of the list to its start, so where objects overlap the later one is found.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const CMPSObject& object = **it;
        // A mark can be hit only while a book is open; an object's shape is tried after its mark.
        if (object.GetMark() && m_pEngine->GetBook() &&
            object.GetMark()->HitTestPointDC(point, &dc, projection, mapper))
            return &object;
        CUserFigure* shape = object.GetShape();
        if (!shape)
            continue;
        const CGenreTable& genres = *m_pList->GetGenreTable();
        const int width = object.m_nKind == mpsLine ? genres.GetLineWidth(object.m_nGenre)
                                                    : genres.GetBorderWidth(object.m_nGenre);
        // Thin lines get a margin that can be hit with the mouse: a width of 1 gives 4, a width of
        // 9 stays 9.
        const int tolerance = std::max(width, kMinimumTolerance);
        POINT first;
        POINT second;
        // An object with an end that has no place on the current map cannot be hit and is passed
        // over.
        if (!m_pEngine->GetLogPoint(DegreesToMsec(object.m_position1.latitude),
                                    DegreesToMsec(object.m_position1.longitude), &first.x, &first.y) ||
            !m_pEngine->GetLogPoint(DegreesToMsec(object.m_position2.latitude),
                                    DegreesToMsec(object.m_position2.longitude), &second.x, &second.y))
            continue;
        CRect bounds(controlcore::HeldInReach(first), controlcore::HeldInReach(second));
        // The two positions may come in either order, while PtInRect needs left before right and
        // top before bottom. A level line has no height at all until it is inflated: from (10,50)
        // to (90,50) with tolerance 4 it covers 6 to 94 by 46 to 54.
        bounds.NormalizeRect();
        bounds.InflateRect(tolerance, tolerance);
        // The rectangle rules out distant objects cheaply before the shape itself is tested.
        if (bounds.PtInRect(point) && shape->HitTest(point, &dc, projection, mapper, tolerance))
            return &object;
    }
    return nullptr;
}

void CMPSControler::Select(const CMPSObject& object)
{
    ClearSelection();
    // An object can have a mark, a shape or both; whichever is missing stays null and is skipped.
    m_pSelectedText = object.GetMark();
    m_pSelectedFigure = object.GetShape();
    if (m_pSelectedText)
        m_pSelectedText->SetSelected(TRUE);
    if (m_pSelectedFigure)
        m_pSelectedFigure->SetSelected(TRUE);
    InvalidateWindow();
}

BOOL CMPSControler::OpenObjectLink(LONG x, LONG y)
{
    const CMPSObject* object = HitTest(POINT{x, y});
    if (!object)
        return FALSE;
    // The object is selected even when it has no address to open, so FALSE does not mean that
    // nothing was hit.
    Select(*object);
    return object->m_strURL.IsEmpty() ? FALSE : OpenWebAddress(object->m_strURL);
}

CString CMPSControler::QueryBase(const CString& server, const CString& parameters)
{
    if (server.IsEmpty())
        return CString();
    // The result ends in "?" or "&", so callers can append their own fields directly: "s" with
    // "a=1" gives "s?a=1&", and without parameters "s?". An empty result tells that the script
    // names no server.
    CString base = server + "?";
    if (!parameters.IsEmpty())
        base += parameters + "&";
    return base;
}

BOOL CMPSControler::OpenObjectQuery(LONG x, LONG y)
{
    if (!m_bEnablePick)
        return FALSE;
    const CMPSObject* object = HitTest(POINT{x, y});
    if (!object)
        return FALSE;
    Select(*object);
    const CString base = QueryBase(m_pScript->m_strPickURL, m_pScript->m_strPickParam);
    if (base.IsEmpty())
        return FALSE;
    // The address is only prepared here and announced to the host; ExecutePick opens or drops it.
    m_strPickURL.Format("%soid=%d", base.GetString(), static_cast<int>(object->m_nId));
    FireScript(eventidMPSPickReady, m_strPickURL);
    return TRUE;
}

BOOL CMPSControler::OpenQueryURL(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2)
{
    if (m_nInputMode == 0 || !m_bOpen)
        return FALSE;
    const CString base = QueryBase(m_pScript->m_strInputURL, m_pScript->m_strInputParam);
    if (base.IsEmpty())
        return FALSE;
    const CString lat1 = FormatLatLong(latitude1);
    const CString long1 = FormatLatLong(longitude1);
    const CString lat2 = FormatLatLong(latitude2);
    const CString long2 = FormatLatLong(longitude2);
    // Format 1 names each coordinate and the other form joins them. For 126000000 and 503100000 a
    // point gives "num=1&lat=35.0000000&long=139.7500000" or "num=1&pnt=35.0000000,139.7500000".
    // In mode 1 the second position is ignored.
    if (m_pScript->m_nInputFormat == 1) {
        if (m_nInputMode == 1)
            m_strInputURL.Format("%snum=1&lat=%s&long=%s", base.GetString(), lat1.GetString(), long1.GetString());
        else
            m_strInputURL.Format("%snum=2&lat=%s&long=%s&lat=%s&long=%s", base.GetString(), lat1.GetString(),
                                 long1.GetString(), lat2.GetString(), long2.GetString());
    } else {
        if (m_nInputMode == 1)
            m_strInputURL.Format("%snum=1&pnt=%s,%s", base.GetString(), lat1.GetString(), long1.GetString());
        else
            m_strInputURL.Format("%snum=2&pnt=%s,%s,%s,%s", base.GetString(), lat1.GetString(), long1.GetString(),
                                 lat2.GetString(), long2.GetString());
    }
    FireScript(eventidMPSInputReady, m_strInputURL);
    return TRUE;
}

// ---------------------------------------------------------------------------

void CMPSControler::InvalidateWindow()
{
    // May be called with the engine gone or before the control has a window; there is nothing to
    // repaint then.
    CWnd* window = m_pEngine ? m_pEngine->GetControl()->GetWindow() : nullptr;
    if (window && window->GetSafeHwnd())
        window->Invalidate(TRUE);
}

bool CMPSControler::FireScript(LONG eventId, const CString& text)
{
    const unsigned script = m_nScriptSerial;
    if (m_pEngine)
        m_pEngine->GetControl()->FireScriptEvent(eventId, text);
    // True means that the handler left the same script open. On false the caller must return
    // without using m_pScript. Without an engine no event is sent and the answer is true.
    return m_nScriptSerial == script;
}

} // namespace vstrnct2
