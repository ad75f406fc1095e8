/*
 * Turns the text of a map-server script into a list of statements and runs them against the
 * caller's genre table and object list. Loading fills the statement list and rewinds the position;
 * StepLine and RunAll then take statements from that position and pass them to ExecuteLine, which
 * splits off the command word and dispatches on its number. Group, icon and object statements act
 * on the table, the host's icons or the list, while the others leave their values in public fields
 * for the caller to read. The position and the finished flag are shared by both ways of running,
 * so a script can be stepped first and then run to its end.
 */
#include "mpsscript.h"

#include "genrehost.h"
#include "genreobjectlist.h"
#include "foundation/mpslanguage.h"

#include "foundation/iconcache.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "mpsqueries.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <algorithm>
#include <string>

using platform::text::Cp932Literal;

namespace {

// A file name without a folder or drive: no separator, no colon, outside
// double-byte characters, whose trail byte may have a separator's value.
bool IsBareFileName(std::string_view name)
{
    // The two dot names contain no separator and would pass the test below, yet they name folders,
    // so they are refused here.
    if (name.empty() || name == "." || name == "..")
        return false;
    return platform::files::NameStart(name) == 0 && platform::text::MbsFind(name, ":") == std::string_view::npos;
}

// The file's address, as icons that are not local files are read.
CString LocalFileUrl(const CString& path)
{
    // The full encoding writes blanks and non-ASCII characters as percent sequences, so the
    // address survives the conversion to a CString whatever the file is called.
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(platform::files::NativePath(path.str())));
    return CString(url.toString(QUrl::FullyEncoded).toStdString().c_str());
}

void TakeIfPresent(const CMPSParameters& parameters, const char* key, CString& target)
{
    parameters.Lookup(key, target);
}

// The edit mode keeps a width the wizard's list offers, else its widest.
int EditModeWidth(const CString& value)
{
    // The list holds 1, 2, 3 and 5: a script width of 2 stays 2, while 4 or 12 becomes 5.
    const int width = MpsInteger(value);
    return width == 5 || width == 3 || width == 2 || width == 1 ? width : 5;
}

// Outside edit mode the width changes for a value from 1 to 15 alone: with "16" or an empty value
// the style keeps what it had, perhaps inherited from its parent genre. Edit mode writes a width
// in every case.
void SetWidth(const CString& value, BOOL bEditMode, int& width)
{
    if (bEditMode) {
        width = EditModeWidth(value);
        return;
    }
    const int read = MpsInteger(value);
    if (!value.IsEmpty() && read >= 1 && read <= 15)
        width = read;
}

// The index function answers with a negative number for a word it does not know, and the field
// then keeps its earlier value.
void SetFromWordList(const CString& value, int (*index)(const CString&), int& field)
{
    const int found = index(value);
    if (found >= 0)
        field = found;
}

} // namespace

// The list must not be null, since its table is fetched here. The host may be null: icons are then
// not loaded and Map() gives null.
CMPSScript::CMPSScript(CGenreObjectList* pList, IGenreHost* pHost, BOOL bEditMode)
    : m_pTable(pList->GetGenreTable()), m_pList(pList), m_pHost(pHost), m_bEditMode(bEditMode)
{
    Reset();
}

// A constructor cannot hand back LoadFile's result. After a missing file the script simply has no
// statements, so the first StepLine finishes at once.
CMPSScript::CMPSScript(const char* lpszPath, CGenreObjectList* pList, IGenreHost* pHost, BOOL bEditMode)
    : CMPSScript(pList, pHost, bEditMode)
{
    LoadFile(lpszPath);
}

// Clears the script's own fields and statements but leaves the genre table and the object list
// alone; ResetRun is the one that clears those. The folder set by ConfineIconsTo also stays in
// force.
void CMPSScript::Reset()
{
    for (CString* text : {&m_strMapColor, &m_strAddonUrl, &m_strAddonTitle, &m_strAddonAuthor, &m_strAddonScriptId,
                          &m_strAddonUpdate, &m_strVersion, &m_strDisplayArea, &m_strMessage, &m_strTheme,
                          &m_strInitFile, &m_strInputText, &m_strInputPage, &m_strInputParameters, &m_strPickText,
                          &m_strPickPage, &m_strPickParameters})
        text->Empty();
    std::fill(std::begin(m_nUpdateParts), std::end(m_nUpdateParts), 0);
    m_updateTime = DefaultMpsUpdateTime();
    m_nScale = 0;
    // An "input" statement without a type keeps this default, because ExecuteLine replaces the
    // type for a non-empty value only.
    m_strInputType = "point";
    m_nInputFormat = 1;
    m_bInput = m_bPick = m_bScriptSeen = m_bEndSeen = m_bDisplay = m_bFinished = FALSE;
    m_statements.RemoveAll();
    m_nStatementCount = 0;
    m_nNextStatement = 0;
    m_pLastObject = nullptr;
}

BOOL CMPSScript::LoadFile(const char* lpszPath)
{
    CFileStatus status;
    if (!CFile::GetStatus(lpszPath, status)) {
        FileMessageBox("%sが見つかりません。", lpszPath);
        return FALSE;
    }
    CFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) {
        FileMessageBox("%sがオープンできませんでした。", lpszPath);
        return FALSE;
    }
    std::string text;
    try {
        text.resize(static_cast<size_t>(file.GetLength()));
        // The text is cut to the number of bytes really read, so a short read leaves no zero bytes
        // at the end to be taken for script text.
        text.resize(file.Read(text.data(), static_cast<UINT>(text.size())));
    } catch (const CFileException&) {
        FileMessageBox("%sを読み込めません。", lpszPath);
        return FALSE;
    }
    const CWaitCursor wait;
    // A statement with a NUL byte, or one cut off in the middle of a value
    // (a download broken off), would run as something else than was written.
    if (const int unreadable = LoadText(text)) {
        // The number LoadText returned is the line shown to the user.
        FileLineMessageBox(lpszPath, unreadable);
        return FALSE;
    }
    // A binary, damaged or empty file would otherwise "open" with nothing
    // to show and no word said.
    if (!HasKnownStatement()) {
        FileMessageBox("%sを読み込めません。\nﾏｯﾌﾟｻｰﾊﾞｽｸﾘﾌﾟﾄの文がありません。", lpszPath);
        return FALSE;
    }
    return TRUE;
}

// Looks at the command words without running anything, so it has no effect on the table or the
// list and does not check parameters.
bool CMPSScript::HasKnownStatement() const
{
    for (int i = 0; i < m_nStatementCount; ++i) {
        const int command = LookupMpsCommand(SplitMpsCommand(m_statements[i].view()).word);
        if (command != kMpsNoCommand && command != kMpsUnknownCommand)
            return true;
    }
    return false;
}

// Rewinds the run, but values set by statements of an earlier script stay in their fields until a
// reset. The count is a copy of the array's size and must be renewed whenever the statements
// change, since StepLine and RunAll rely on it as their bound.
int CMPSScript::LoadText(std::string_view text)
{
    const int unreadable = SplitMpsStatements(text, m_statements);
    m_nStatementCount = m_statements.GetSize();
    m_nNextStatement = 0;
    m_bFinished = FALSE;
    return unreadable;
}

void CMPSScript::ResetRun()
{
    m_pTable->ResetToDefault();
    m_pList->RemoveAll();
    for (CString* text : {&m_strVersion, &m_strDisplayArea, &m_strMessage, &m_strTheme, &m_strInitFile})
        text->Empty();
    m_nScale = 0;
    m_bScriptSeen = m_bEndSeen = m_bDisplay = m_bFinished = FALSE;
    m_nNextStatement = 0;
    // The object belonged to the list that was just emptied, so the pointer must not outlive it.
    m_pLastObject = nullptr;
}

// The position moves on before the statement runs, and the finished flag is set before the last
// one runs. With three statements the third call takes index 2, sets the flag, puts the position
// back to 2 and executes; the fourth call returns 0. Since an empty command word also gives 0, a
// caller should test m_bFinished to know that the script is over.
int CMPSScript::StepLine()
{
    if (m_bFinished)
        return 0;
    if (m_nStatementCount == 0) {
        m_bFinished = TRUE;
        return 0;
    }
    const int index = m_nNextStatement++;
    if (m_nNextStatement >= m_nStatementCount) {
        m_bFinished = TRUE;
        m_nNextStatement = m_nStatementCount - 1;
    }
    return ExecuteLine(m_statements[index]);
}

int CMPSScript::RunAll()
{
    const CWaitCursor wait;
    const int first = m_nNextStatement;
    // The flag is tested before each statement because ExecuteLine sets it on an "end" key; the
    // statements after that one are not executed.
    while (m_nNextStatement < m_nStatementCount && !m_bFinished)
        ExecuteLine(m_statements[m_nNextStatement++]);
    m_bFinished = TRUE;
    // An empty script keeps its index at 0, inside the statements.
    m_nNextStatement = std::max(m_nStatementCount - 1, 0);
    return m_nStatementCount - first;
}

// The single place where a statement takes effect. Empty and unknown command words return before
// any parameter is parsed, so they change nothing but are still reported by their number.
int CMPSScript::ExecuteLine(const CString& statement)
{
    const MpsCommandParts parts = SplitMpsCommand(statement.view());
    const int command = LookupMpsCommand(parts.word);
    if (command == kMpsNoCommand || command == kMpsUnknownCommand)
        return command;
    const CMPSParameters parameters(parts.parameters);
    switch (command) {
    case kMpsZazodoraz:
        // Both marks latch: once a statement has carried the key, later ones without it do not
        // take the mark back.
        if (!m_bScriptSeen)
            m_bScriptSeen = parameters.Has("script");
        if (!m_bEndSeen)
            m_bEndSeen = parameters.Has("end");
        TakeIfPresent(parameters, "ver", m_strVersion);
        if (m_bEndSeen)
            m_bFinished = TRUE;
        break;
    case kMpsTheme:
        parameters.LookupText("str", m_strTheme);
        // The list gets its own copy, which is what CMPSScriptWriter reads when it writes the
        // theme back out.
        m_pList->m_strTheme = m_strTheme;
        break;
    case kMpsMessage:
        parameters.LookupText("str", m_strMessage);
        m_pList->m_strMessage = m_strMessage;
        break;
    case kMpsSetScale:
        m_nScale = ParseMpsScale(parameters.Get("scale"));
        break;
    case kMpsGroup:
        ExecuteGroup(parameters);
        break;
    case kMpsPoint:
    case kMpsLine:
    case kMpsArea:
    case kMpsCircle:
    case kMpsRect:
        ExecuteObject(command, parameters);
        break;
    case kMpsDisp:
        TakeIfPresent(parameters, "mapcolor", m_strMapColor);
        TakeIfPresent(parameters, "area", m_strDisplayArea);
        // The scale is assigned whether or not the statement has one, so a display statement
        // replaces the scale left by an earlier scale statement.
        m_nScale = ParseMpsScale(parameters.Get("scale"));
        m_bDisplay = TRUE;
        break;
    case kMpsPick:
        TakeIfPresent(parameters, "str", m_strPickText);
        TakeIfPresent(parameters, "cgi", m_strPickPage);
        TakeIfPresent(parameters, "param", m_strPickParameters);
        m_bPick = TRUE;
        break;
    case kMpsInput:
        if (!parameters.Get("type").IsEmpty())
            m_strInputType = parameters.Get("type");
        TakeIfPresent(parameters, "str", m_strInputText);
        TakeIfPresent(parameters, "cgi", m_strInputPage);
        TakeIfPresent(parameters, "param", m_strInputParameters);
        // Unlike the type above, the format is replaced on each input statement, even when the key
        // is empty.
        m_nInputFormat = MpsInteger(parameters.Get("format"));
        m_bInput = TRUE;
        break;
    case kMpsAddon:
        ExecuteAddon(parameters);
        break;
    case kMpsIcon:
        ExecuteIcon(parameters);
        break;
    case kMpsInit:
        TakeIfPresent(parameters, "file", m_strInitFile);
        break;
    default:
        break;
    }
    return command;
}

// Defines or changes one genre's style. Keys that are empty mostly leave the style's value alone,
// so a statement for a known genre changes just what it names, and a new genre inherits the rest
// from its parent.
void CMPSScript::ExecuteGroup(const CMPSParameters& parameters)
{
    const CString gid = parameters.Get("gid");
    const LONGLONG code = ParseGenreCode(gid);
    // A known genre is edited in place in the table. For a new one a copy of the parent's style is
    // made on the heap and handed over through SetGroupStyle at the end; nothing here deletes it,
    // so a return added in between would leak it.
    CGenreStyle* style = m_pTable->Contains(code) ? &m_pTable->Lookup(code)
                                                  : new CGenreStyle(m_pTable->Lookup(m_pTable->GetParentCode(code)));
    style->m_strName = parameters.Get("gname");
    // For example, gid "12" without a name gives "Group 12".
    if (style->m_strName.IsEmpty())
        style->m_strName.Format("Group %s", gid.GetString());
    // Holding references lets the loop below write straight into the style's fields.
    struct Colour { const char* key; COLORREF& field; };
    for (const Colour c : {Colour{"textrgb", style->m_crText}, Colour{"areargb", style->m_crArea},
                           Colour{"linergb", style->m_crLine}, Colour{"bodrrgb", style->m_crBorder}}) {
        const CString value = parameters.Get(c.key);
        if (!value.IsEmpty())
            c.field = ParseMpsColor(value);
    }
    if (m_bEditMode)
        style->m_nTextStyle = 2;
    else
        SetFromWordList(parameters.Get("textstyle"), MpsTextStyleIndex, style->m_nTextStyle);
    SetFromWordList(parameters.Get("linestyle"), MpsLineStyleIndex, style->m_nLineStyle);
    SetFromWordList(parameters.Get("areastyle"), MpsAreaStyleIndex, style->m_nAreaStyle);
    SetFromWordList(parameters.Get("bodrstyle"), MpsLineStyleIndex, style->m_nBorderStyle);
    const CString mark = parameters.Get("pointstyle");
    // The mark number tells three cases apart: "mark#12" gives 12, "none" gives 0, and any other
    // word gives -1 and is kept as the name of an icon. Edit mode loads no icons, so such a word
    // becomes "none" there. An empty value keeps the mark the style already has.
    if (!mark.IsEmpty()) {
        if (mark.Find("mark#") >= 0) {
            CString number = mark;
            number.Replace("mark#", "");
            style->m_nMarkNumber = MpsInteger(number);
            style->m_strMarkName = mark;
        } else if (mark == "none" || m_bEditMode) {
            style->m_nMarkNumber = 0;
            style->m_strMarkName = "none";
        } else {
            style->m_nMarkNumber = -1;
            style->m_strMarkName = mark;
        }
    }
    // The icon size has no test for an empty value, so it is not inherited as the colours and line
    // styles are.
    style->m_nIconSize = MpsInteger(parameters.Get("iconsize"));
    SetWidth(parameters.Get("linewidth"), m_bEditMode, style->m_nLineWidth);
    SetWidth(parameters.Get("bodrwidth"), m_bEditMode, style->m_nBorderWidth);
    // For a genre that was already known this passes the table's own style back, not a new one.
    m_pList->SetGroupStyle(style, code);
}

void CMPSScript::ExecuteAddon(const CMPSParameters& parameters)
{
    TakeIfPresent(parameters, "url", m_strAddonUrl);
    TakeIfPresent(parameters, "title", m_strAddonTitle);
    TakeIfPresent(parameters, "author", m_strAddonAuthor);
    TakeIfPresent(parameters, "scriptid", m_strAddonScriptId);
    TakeIfPresent(parameters, "updatable", m_strAddonUpdate);
    int parts[6];
    time_t time = 0;
    // The parts and the time change together, and only when the text can be parsed; otherwise both
    // keep the last good values, or the defaults from Reset.
    if (ParseMpsDateTime(m_strAddonUpdate, parts, time)) {
        std::copy(std::begin(parts), std::end(parts), m_nUpdateParts);
        m_updateTime = time;
    }
}

void CMPSScript::ExecuteIcon(const CMPSParameters& parameters)
{
    CNamedIconCache* pIcons = m_pHost ? m_pHost->GetGenreIcons() : nullptr;
    if (m_bEditMode || !pIcons)
        return;
    CString file = parameters.Get("file");
    // With a folder set, web pages pass as they are and everything else must be a bare name:
    // "a.ico" is read from that folder, while "..\a.ico" is dropped without a message. With no
    // folder set the name goes to the cache unchanged.
    if (!m_strIconFolder.IsEmpty() && !mps::IsWebPage(file)) {
        if (!IsBareFileName(file.view()))
            return;
        file = LocalFileUrl(m_strIconFolder + "\\" + file);
    }
    try {
        pIcons->AddIcon(file, parameters.Get("name"), FALSE, nullptr);
    } catch (const CFileException&) {
        // A statement that fails does nothing.
        return;
    }
    // Points already placed may show the icon by its name now.
    m_pList->RefreshVisible(nullptr);
}

CKivMap* CMPSScript::Map() const { return m_pHost ? m_pHost->GetGenreMap() : nullptr; }
