#pragma once
// CMPSControler runs one map-server script against the document's map: it
// executes the script at once or statement by statement (debug mode),
// turns what the statements set into map moves, colour modes and the
// map-server bar's texts, answers the view's clicks on script objects
// (pick queries, links) and sends entered points and rectangles to the
// script's input page. What a script may open is decided in mpsqueries.
// Owned by the document, one at a time; user-interface thread only.

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"
#include "platform/win/wnd.h"

#include <memory>

class CGenreObject;
class CGenreObjectList;
class CKivDoc;
class CKivMap;
class CKivMapEx;
class CMPSScript;
class CMapObject;
class CMapShape;

class CMPSControler {
public:
    CMPSControler(const char* lpszPath, CKivMapEx* pMap, CKivDoc* pDoc);
    ~CMPSControler();
    CMPSControler(const CMPSControler&) = delete;
    CMPSControler& operator=(const CMPSControler&) = delete;

    // Whether the script's file held statements.
    BOOL IsOpened() const { return m_bOpened; }
    const CString& GetPath() const { return m_strPath; }
    CMPSScript* GetScript() const { return m_pScript.get(); }

    // Debug mode: the next statement and what it asks of the map and bar.
    void StepOne();
    // The remaining statements, each with its reaction.
    void RunToEnd();
    // Back to the first statement with an empty map and bar.
    void Restart();
    const CStringArray& GetLines() const;
    int GetCurrentLine() const;
    BOOL IsFinished() const;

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

private:
    void ShowTheme();
    void ShowMessage();
    void ShowExtent();
    void ApplyDisplay();
    void ReactToPick();
    void ReactToInput();
    void RepaintView();
    LRESULT SendToFrame(UINT message, WPARAM wParam = 0, const char* lpszText = nullptr);

    CKivDoc* const m_pDoc;
    CKivMapEx* const m_pMap;
    CGenreObjectList* const m_pObjects;
    CString m_strPath;
    std::unique_ptr<CMPSScript> m_pScript;
    BOOL m_bOpened = FALSE;
    BOOL m_bColorChanged = FALSE;
    int m_nPreviousColorCommand = 0;
    BOOL m_bPickMode = FALSE;
    BOOL m_bInputWaiting = FALSE;
    int m_nInputKind = 0;
    CMapObject* m_pSelectedFigure = nullptr;
    CMapShape* m_pSelectedMark = nullptr;
};
