#pragma once
// CMPSScript holds one map-server script as its statements and executes
// them one at a time or all at once: "group" statements style genres,
// object statements add points, lines, areas, circles and rectangles to
// the genre object list, the others set the script-level state that the
// runner reads after each statement. In edit mode the map-server wizard
// reads a script back: icons are not loaded and styles keep what its
// pages can show. Made by its runner or the wizard; the list, its genre
// table and the host are theirs. User-interface thread only.

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <ctime>
#include <string_view>

class CGenreObject;
class CGenreObjectList;
class CGenreTable;
class CMPSParameters;
class CKivMap;
class IGenreHost;

class CMPSScript : public CObject {
public:
    CMPSScript(CGenreObjectList* pList, IGenreHost* pHost, BOOL bEditMode);
    CMPSScript(const char* lpszPath, CGenreObjectList* pList, IGenreHost* pHost, BOOL bEditMode);
    CMPSScript(const CMPSScript&) = delete;
    CMPSScript& operator=(const CMPSScript&) = delete;

    // Everything back to the state after construction, statements too.
    void Reset();
    // Reads the file into statements; FALSE, with one message naming the
    // file, when it is missing, cannot be read, has a line that cannot be
    // read (named) or holds no statement of a known command.
    BOOL LoadFile(const char* lpszPath);
    // The statements as they are in memory (splitting a text already read);
    // the first line that cannot be read, 0 when none (JoinMpsStatements).
    int LoadText(std::string_view text);
    // Whether any statement read names a command the script knows.
    bool HasKnownStatement() const;
    // Back to the first statement, the genre table and the object list as
    // after construction; pick, input and add-on state stay.
    void ResetRun();
    // Executes the next statement; its command number, 0 once finished.
    int StepLine();
    // Executes the statements from the next to the end; their number.
    int RunAll();
    // The statement's command number (0 for an empty word, 25 for a word
    // not in the table).
    int ExecuteLine(const CString& statement);
    // A script from the web reads its local "icon" files from its own
    // folder only, each named by its bare file name; other paths and
    // addresses are refused, web pages stay. Empty (the default) lets
    // "icon" name any file or address.
    void ConfineIconsTo(const CString& folder) { m_strIconFolder = folder; }

    CString m_strMapColor;
    CString m_strAddonUrl;
    CString m_strAddonTitle;
    CString m_strAddonAuthor;
    CString m_strAddonScriptId;
    CString m_strAddonUpdate;
    // Year, month, day, hour, minute, second of the update time.
    int m_nUpdateParts[6] = {};
    time_t m_updateTime = 0;
    CString m_strVersion;
    CString m_strDisplayArea;
    int m_nScale = 0;
    CString m_strMessage;
    CString m_strTheme;
    CString m_strInitFile;
    CString m_strInputType;
    CString m_strInputText;
    CString m_strInputPage;
    CString m_strInputParameters;
    int m_nInputFormat = 1;
    BOOL m_bInput = FALSE;
    CString m_strPickText;
    CString m_strPickPage;
    CString m_strPickParameters;
    BOOL m_bPick = FALSE;
    BOOL m_bScriptSeen = FALSE;
    BOOL m_bEndSeen = FALSE;
    BOOL m_bDisplay = FALSE;
    BOOL m_bFinished = FALSE;
    CStringArray m_statements;
    int m_nStatementCount = 0;
    int m_nNextStatement = 0;
    // Made by the last object statement; the list's.
    CGenreObject* m_pLastObject = nullptr;

private:
    void ExecuteGroup(const CMPSParameters& parameters);
    void ExecuteAddon(const CMPSParameters& parameters);
    void ExecuteIcon(const CMPSParameters& parameters);
    // The object statements; a missing or unreadable required key makes
    // nothing.
    void ExecuteObject(int nCommand, const CMPSParameters& parameters);
    CGenreObject* MakePoint(const CMPSParameters& parameters);
    CGenreObject* MakeLine(const CMPSParameters& parameters);
    CGenreObject* MakeArea(const CMPSParameters& parameters);
    CGenreObject* MakeCircle(const CMPSParameters& parameters);
    CGenreObject* MakeRect(const CMPSParameters& parameters);
    CKivMap* Map() const;

    CString m_strIconFolder;
    CGenreTable* const m_pTable;
    CGenreObjectList* const m_pList;
    IGenreHost* const m_pHost;
    const BOOL m_bEditMode;
};
