#pragma once
// CMPSControler runs one map-server script against the document's map: it
// executes the script at once or statement by statement (debug mode),
// turns what the statements set into map moves, colour modes and the
// map-server bar's texts, answers the view's clicks on script objects
// (pick queries, links) and sends entered points and rectangles to the
// script's input page. What a script may open is decided in mpsqueries.
// Owned by the document, one at a time; user-interface thread only.

#include "app/points/steprundialog.h"
#include "platform/core/arrays.h"
#include "platform/core/cstring.h"
#include "platform/win/wnd.h"

#include <ctime>
#include <memory>
#include <string>

class CGenreObject;
class CGenreObjectList;
class CKivDoc;
class CKivMap;
class CKivMapEx;
class CMPSHoverTips;
class CMPSScript;
class CMapObject;
class CMapShape;

class CMPSControler : public IStepRunOwner {
public:
    // Runs the script read from its file (CMPSScript::LoadFile) on the
    // document's genre table and object list.
    CMPSControler(std::unique_ptr<CMPSScript> pScript, const char* lpszPath, CKivMapEx* pMap, CKivDoc* pDoc);
    ~CMPSControler();
    CMPSControler(const CMPSControler&) = delete;
    CMPSControler& operator=(const CMPSControler&) = delete;

    const CString& GetPath() const { return m_strPath; }
    CMPSScript* GetScript() const { return m_pScript.get(); }

    // Debug mode: the next statement and what it asks of the map and bar.
    void StepOne() override;
    // The remaining statements, each with its reaction.
    void RunToEnd() override;
    // Back to the first statement with an empty map and bar.
    void Restart() override;
    const CStringArray& GetLines() const override;
    int GetCurrentLine() const override;
    BOOL IsFinished() const override;
    // The step dialog of the debug mode, made under the main window or
    // destroyed at once.
    void ShowStepDialog(BOOL bShow);
    CStepRunDialog& GetStepDialog() { return m_stepDialog; }

    // The tips of the objects the mouse rests on, from the end of a run
    // until the runner ends.
    void StartHoverThread();
    void StopHoverThread();
    CMPSHoverTips* GetHoverTips() const { return m_pHoverTips.get(); }

    // Whether a click picks an object for the script's pick page, and
    // whether an input (1 point, 2 rectangle) is awaited.
    BOOL IsPickMode() const { return m_bPickMode; }
    BOOL IsInputWaiting() const { return m_bInputWaiting; }
    int GetInputKind() const { return m_nInputKind; }

    // The confirmed input: latitude, longitude (twice for a rectangle) in
    // milliseconds of arc, sent to the script's input page.
    BOOL SubmitInput(const long* coords);
    // The topmost script object at the window point of the map.
    CGenreObject* HitTest(int x, int y, CKivMap* pMap);
    // A pick-mode click: the object's id to the pick page.
    BOOL OpenObjectQuery(POINT pt, CKivMap* pMap);
    // A double click: highlights the object and opens its link.
    BOOL OpenObjectLink(int x, int y);
    void ClearSelection();
    BOOL HasSelection() const { return m_pSelectedFigure || m_pSelectedMark; }

private:
    void ShowTheme();
    void ApplyScale();
    void ShowMessage();
    void ShowExtent();
    void ApplyDisplay();
    // The base folder of "(jp1000)" links: the contents folder of the
    // map's first area of the contents book; empty without one.
    CString ContentsFolder() const;
    // The map moves the runner makes are not the user's: no place is
    // recorded for them.
    void WithoutMapEvents(void (CMPSControler::*pAction)());
    void ReactToPick();
    void ReactToInput();
    void RepaintView();
    LRESULT SendToFrame(UINT message, WPARAM wParam = 0, const char* lpszText = nullptr);

    CKivDoc* const m_pDoc;
    CKivMapEx* const m_pMap;
    CGenreObjectList* const m_pObjects;
    CString m_strPath;
    std::unique_ptr<CMPSScript> m_pScript;
    CStepRunDialog m_stepDialog{this};
    std::unique_ptr<CMPSHoverTips> m_pHoverTips;
    // The script came from the web: its links to the user's files ask
    // first, and its icons come from its own folder only.
    BOOL m_bFromWeb = FALSE;
    BOOL m_bColorChanged = FALSE;
    int m_nPreviousColorCommand = 0;
    BOOL m_bPickMode = FALSE;
    BOOL m_bInputWaiting = FALSE;
    int m_nInputKind = 0;
    CMapObject* m_pSelectedFigure = nullptr;
    CMapShape* m_pSelectedMark = nullptr;

    // Add-on scripts (mpsdownload.cpp). A script that names its "url" is
    // registered after its run (copied into the add-on folder and listed in
    // the add-on menu) and checked for an update at the frame's timer. A
    // download runs while the program goes on; the script it brings is
    // saved under "addondirectory" + "\temp" and run by the document once
    // the download has ended, which replaces this runner. A runner of such
    // a downloaded file removes it when it ends.
public:
    void RegisterAddOn();
    // Sets the frame's timer for the next check of a registered script
    // (the timer goes off once): after its registration, and after a check
    // that brought no new version to replace this runner.
    void ScheduleUpdate();
    // Called at the frame's timer with the time in seconds.
    void CheckUpdate(time_t now);
    BOOL HasScriptURL() const;
    // TRUE when the script's download started or its page (not a script)
    // opened; FALSE when it names no url, the settings or the user refuse,
    // or the download cannot start (told).
    BOOL DownloadScript();
    // The script's file stays when this runner ends: it is run again.
    void KeepScriptFile();
    // Where the script can be run from once this runner has ended, for the
    // place history and bookmarks: its own file, or for a downloaded file
    // (which goes with the runner) the add-on folder's copy once the run has
    // registered one; empty when there is none.
    CString GetLastingPath() const;

private:
    // A check that brought no new version: this runner goes on, its tips
    // again and its next check set.
    void KeepRunning();
    class CScriptDownload;
    void OnScriptDownloaded(BOOL bDone, const std::string& bytes, const CString& url);
    struct CAddOnState {
        explicit CAddOnState(const CString& scriptPath);
        ~CAddOnState();
        CAddOnState(const CAddOnState&) = delete;
        CAddOnState& operator=(const CAddOnState&) = delete;
        CString strSourceUrl;
        // The downloaded file this runner runs, removed when it ends.
        CString strDownloadedFile;
        // The copy in the add-on folder that registration made or found.
        CString strKeptCopy;
        std::unique_ptr<CScriptDownload> pDownload;
    };
    CAddOnState m_addOn{m_strPath};
};
