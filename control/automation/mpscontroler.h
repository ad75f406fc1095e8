#pragma once
// The script controller a host reaches through the map control's property
// MPSControler: it opens a map-server script (FilePath), steps through it
// or runs it to the end, draws what the script placed on the map in the
// styles of their genres, moves the map to show it, and tells every
// statement through the control's events. Double clicks and input
// rectangles become the script server's queries, announced by event and
// opened only when the host confirms; an object's own link opens on a
// double click. Only http and https addresses are ever handed to the
// desktop: a script may come from anywhere, so a path or another scheme
// is refused without a word.
// Made by the control for its engine, which holds the first reference; a
// host may hold it longer, and once the engine is gone it answers as
// closed. User-interface thread only.

#include "control/engine/kivscriptcontrol.h"
#include "mpshover.h"

#include "platform/com/automationobject.h"
#include "platform/core/cstring.h"

#include <memory>
#include <vector>

class CGenreTable;

namespace vstrnct2 {

class CKivMapEngine;
class CMapObject;
class CMPSObject;
class CMPSObjectList;
class CMPSScript;

class CMPSControler : public CAutomationObject, public CKivScriptControl {
    DECLARE_DISPATCH_MAP()
public:
    // Registers itself with the engine.
    explicit CMPSControler(CKivMapEngine* engine);

    // CKivScriptControl.
    void DrawObjects(CDC* pDC) override;
    void ClearSelection() override;
    BOOL GetEnablePick() const override { return m_bEnablePick; }
    int GetInputMode() const override { return m_nInputMode; }
    BOOL OpenObjectLink(LONG x, LONG y) override;
    BOOL OpenObjectQuery(LONG x, LONG y) override;
    BOOL OpenQueryURL(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) override;
    void StartHover(CWnd* pWnd) override { m_hover.Start(pWnd); }
    void StopHover() override { m_hover.Stop(); }
    void OnMouseMove() override { m_hover.OnMouseMove(); }
    void OnHoverTimer() override { m_hover.OnTimer(); }
    void IconArrived(DWORD iconId) override;
    void EngineDestroyed() override;

    // The script object under the point (window pixels); labels first,
    // the object placed last first.
    const CMPSObject* HitTest(POINT point) const;
    CMPSHover& GetHover() { return m_hover; }
    CMPSObjectList* GetObjectList() const { return m_pList.get(); }

    // The automation members.
    CString GetFilePath() const { return m_strFilePath; }
    void SetFilePath(LPCTSTR path);
    CString GetMessage() const;
    CString GetTheme() const;
    BOOL GetBOF() const;
    BOOL GetEOF() const;
    SHORT GetCurrentNum() const;
    CString GetCurrentLine() const;
    SHORT GetNumOfLines() const;
    BOOL GetCrossArea() const { return m_bCrossArea; }
    void SetCrossArea(BOOL cross) { m_bCrossArea = cross; }
    BOOL GetEnablePickProperty() const { return m_bEnablePick; }
    void SetEnablePick(BOOL enable);
    BOOL GetEnableInput() const { return m_nInputMode != 0; }
    void SetEnableInput(BOOL enable);
    BOOL Run();
    void Rewind();
    SHORT Step();
    void Close();
    BOOL Open();
    BOOL ExecutePick(BOOL execute);
    BOOL ExecuteInput(BOOL execute);

protected:
    ~CMPSControler() override;

private:
    void CloseScript();
    // Runs the script's next statement. A figure command that sets up the
    // script's area fires PageChanged, whose handler may close the script
    // or the area: what the statement runs on is then kept until it
    // returns, and the answer is false (the caller gives up).
    bool StepStatement(int& number);
    void InvalidateWindow();
    // false when the host's handler closed the script, or opened another:
    // the caller then gives up, holding nothing of the old one.
    bool FireScript(LONG eventId, const CString& text);
    // false when a handler of an event the move fired closed or changed
    // the area, which ends the method that moved.
    bool MoveToObjects();
    void Select(const CMPSObject& object);
    // The server's address with "?" and the parameters and "&" when given;
    // empty without a server.
    static CString QueryBase(const CString& server, const CString& parameters);

    CKivMapEngine* m_pEngine;
    std::unique_ptr<CGenreTable> m_pGenres;
    std::unique_ptr<CMPSObjectList> m_pList;
    std::unique_ptr<CMPSScript> m_pScript;
    // A script closed while a statement of it ran, kept until the
    // statement returns; the script goes first, then its list and genres.
    struct CClosedScript {
        std::unique_ptr<CGenreTable> genres;
        std::unique_ptr<CMPSObjectList> list;
        std::unique_ptr<CMPSScript> script;
    };
    std::vector<CClosedScript> m_closedWhileRunning;
    int m_nStatementsRunning = 0;
    CString m_strFilePath;
    BOOL m_bOpen = FALSE;
    unsigned m_nScriptSerial = 0;  // counts openings and closings
    BOOL m_bCrossArea = TRUE;
    BOOL m_bEnablePick = FALSE;
    int m_nInputMode = 0;
    BOOL m_bPickExecuted = FALSE;
    BOOL m_bInputExecuted = FALSE;
    CString m_strPickURL;
    CString m_strInputURL;
    CMapObject* m_pSelectedFigure = nullptr;  // the list's
    CMapObject* m_pSelectedText = nullptr;    // the list's
    CMPSHover m_hover;
};

// Whether a link may go to the desktop: http and https only.
bool IsWebAddress(const CString& url);

} // namespace vstrnct2
