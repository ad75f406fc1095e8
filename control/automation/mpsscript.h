#pragma once
// The second-edition control's reader of map-server scripts (".mps"): it
// loads a file into statements (comments cut, lines joined, cut at every
// ";" outside double quotes), runs one statement at a time and keeps what
// the statements set for the controller: message, theme and the pick and
// input queries. The object and style commands fill the script display
// list and the genre table (mpsscriptobjects.cpp).
// Texts are CP932: quotes, escapes and cuts pass over a double-byte
// character whole, so that a trail byte 0x5C ("\") is never an escape.
// Made and owned by the script controller for one open script; the list
// and the engine are the controller's. User-interface thread only.

#include "control/engine/heldbooks.h"

#include "foundation/mpslanguage.h"

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vstrnct2 {

class CKivMapEngine;
class CMPSObjectList;

// The command words by number; 0 an empty word, 25 any other.
enum MPSCommand : int {
    mpsEmpty = kMpsNoCommand,
    mpsTheme = kMpsTheme,
    mpsMessage = kMpsMessage,
    mpsGroup = kMpsGroup,
    mpsPointCommand = kMpsPoint,
    mpsLineCommand = kMpsLine,
    mpsAreaCommand = kMpsArea,
    mpsCircleCommand = kMpsCircle,
    mpsRectCommand = kMpsRect,
    mpsDisp = kMpsDisp,
    mpsPick = kMpsPick,
    mpsInput = kMpsInput,
    mpsIcon = kMpsIcon,
    mpsUnknown = kMpsUnknownCommand,
};

using MPSParameters = std::map<std::string, CString>;

// A missing key reads as "".
inline CString MPSValue(const MPSParameters& parameters, const char* key)
{
    const auto found = parameters.find(key);
    return found == parameters.end() ? CString() : found->second;
}

class CMPSScript {
public:
    // Loads the file at once; m_bLoaded tells whether it holds statements.
    CMPSScript(const char* path, CMPSObjectList* list, CKivMapEngine* engine);
    CMPSScript(const CMPSScript&) = delete;
    CMPSScript& operator=(const CMPSScript&) = delete;

    // A missing or unreadable file, or one with a line that cannot be read
    // (named), is told in a message box.
    BOOL LoadFile(const char* path);
    // Without a map shown, the first installed (else user) area becomes the
    // script's area; FALSE when there is none, no statement, or a line that
    // cannot be read.
    BOOL Prepare(const std::vector<std::string_view>& lines);
    // Runs the next statement; its command number, -1 at the end.
    int StepLine();
    const CString& GetNextLine() const { return m_strNextLine; }
    // The command word of the next statement; "" at the end.
    CString GetNextCommand() const;
    // The next index + 1; 0 at the end.
    int GetNextNumber() const { return m_bEnd ? 0 : m_nNextIndex + 1; }
    // Back to the first statement with the objects and styles cleared.
    void Rewind();
    int ExecuteLine(const CString& statement);

    // The value syntax, for the commands and their tests.
    // The first line that cannot be read goes to unreadableLine (0 when
    // none; JoinMpsStatements).
    static std::vector<CString> PrepareStatements(const std::vector<std::string_view>& lines,
                                                  int* unreadableLine = nullptr);
    static MPSParameters ParseParameters(const CString& text);
    static int CommandNumber(const CString& word);
    static LONGLONG ParseGenreCode(const CString& text);
    static COLORREF ParseRGB(const CString& text);
    // Milliseconds of arc.
    static LONG ParseAngle(const CString& text);
    static BOOL ParsePosition(const CString& text, LONG& latitude, LONG& longitude);
    static BOOL ParseCoordList(const CString& text, std::vector<LONG>& latitudes, std::vector<LONG>& longitudes);

    CString m_strMessage;
    CString m_strTheme;
    CString m_strInputType = "point";
    CString m_strInputMessage;
    CString m_strInputURL;
    CString m_strInputParam;
    LONG m_nInputFormat = 1;
    CString m_strPickMessage;
    CString m_strPickURL;
    CString m_strPickParam;
    BOOL m_bEnd = FALSE;
    std::vector<CString> m_statements;
    int m_nNextIndex = 0;
    CString m_strNextLine;
    BOOL m_bLoaded = FALSE;
    CString m_strScriptArea;
    // Set by a figure statement that could not show the script's area (gone
    // from the shelf when the host built the shared data afresh since the
    // script was loaded), or whose setting up of it fired PageChanged, whose
    // handler closed or changed the area: the statement makes nothing and
    // the step that ran it ends there with its failure.
    BOOL m_bAreaLost = FALSE;

private:
    void DoGroup(const MPSParameters& parameters);
    void DoPoint(const MPSParameters& parameters);
    void DoLine(const MPSParameters& parameters);
    void DoArea(const MPSParameters& parameters);
    void DoCircle(const MPSParameters& parameters);
    void DoRect(const MPSParameters& parameters);
    void DoIcon(const MPSParameters& parameters);
    // Opening: the script's area is shown when the control shows no map,
    // its book looked up by its code on the module's shelf of the moment.
    // Releasing: the book opened for it is let go (the engine holds its
    // own), so that no figure command keeps a reference.
    BOOL UseScriptArea(BOOL open);

    CMPSObjectList* m_pList;
    CKivMapEngine* m_pEngine;
    // The line Prepare could not read, 0 when none.
    int m_nUnreadableLine = 0;
    std::optional<CHeldBooks> m_areaBook;
};

} // namespace vstrnct2
