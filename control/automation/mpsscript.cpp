/*
 * Turns a script file into a list of statements and runs them one by one. LoadFile reads the text,
 * Prepare picks an area when no map is shown and has the lines cut into statements, and StepLine
 * moves the position on before ExecuteLine splits the statement and dispatches on its command
 * number. Theme, message, pick and input statements only set members for the controller to read;
 * group and figure statements change the genre table and the object list. The script must have
 * loaded before it is stepped.
 */
#include "mpsscript.h"

#include "control/engine/argconvert.h"
#include "control/engine/iconcache.h"
#include "control/engine/kivbookcatalog.h"
#include "control/engine/kivbookshelf.h"
#include "control/engine/kivmapengine.h"
#include "control/engine/kivmapsite.h"
#include "control/engine/mpsobjectlist.h"

#include "foundation/genretable.h"

#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/text/cp932.h"
#include "platform/text/textlines.h"
#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"

#include <algorithm>
#include <climits>

namespace vstrnct2 {

// A constructor returns nothing, so the outcome is left in m_bLoaded. The engine may be null,
// which the methods here check before using it; the list may not, as Rewind and ExecuteLine use it
// unchecked.
CMPSScript::CMPSScript(const char* path, CMPSObjectList* list, CKivMapEngine* engine)
    : m_pList(list), m_pEngine(engine)
{
    m_bLoaded = LoadFile(path);
}

BOOL CMPSScript::LoadFile(const char* path)
{
    CFileStatus status;
    if (!CFile::GetStatus(path, status)) {
        FileMessageBox("%sが見つかりません。", path, MB_OK);
        return FALSE;
    }
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        FileMessageBox("%sがオープンできませんでした。", path, MB_OK);
        return FALSE;
    }
    // Read whole: a line at a time costs more than all the cutting into
    // statements behind it, and so does reading in blocks, each copied on
    // and the text copied again as it grows. The size the file was found to
    // have is read straight into the text; a file that grew since is read
    // on to its end.
    std::string text(static_cast<size_t>(std::min<ULONGLONG>(status.m_size, UINT_MAX)), '\0');
    // Read takes a UINT count, so a larger file is asked for up to that limit and the loop below
    // fetches the rest. The text is cut to what was really read: if the file shrank, the leftover
    // NUL bytes would make a line unreadable.
    text.resize(file.Read(text.data(), static_cast<UINT>(text.size())));
    char block[65536];
    for (UINT n; (n = file.Read(block, sizeof block)) > 0;)
        text.append(block, n);
    file.Close();
    // The lines are views, so the text must outlive this call; the statements made from them are
    // strings of their own.
    if (Prepare(platform::text::TextLines(text)))
        return TRUE;
    if (m_nUnreadableLine)
        FileLineMessageBox(path, m_nUnreadableLine);
    return FALSE;
}

BOOL CMPSScript::Prepare(const std::vector<std::string_view>& lines)
{
    // Only the area's name is chosen here. The map stays as it is until a figure statement needs
    // the area and UseScriptArea opens it.
    if (m_pEngine && !m_pEngine->GetBook() && m_strScriptArea.IsEmpty()) {
        CKivBookShelf* shelf = m_pEngine->GetModule()->GetBookShelf();
        if (!shelf)
            return FALSE;
        CStringArray names;
        shelf->m_pInstalled->CopyNames(names);
        if (names.GetSize() == 0)
            shelf->m_pAdded->CopyNames(names);
        if (names.GetSize() == 0)
            return FALSE;
        m_strScriptArea = names[0];
    }
    {
        // The block ends the wait cursor as soon as the cutting is done, before LoadFile can put
        // up a message box.
        CWaitCursor wait;
        m_statements = PrepareStatements(lines, &m_nUnreadableLine);
    }
    // A statement with a NUL byte, or one cut off in the middle of a value,
    // would run as something else than was written.
    if (m_nUnreadableLine)
        m_statements.clear();
    if (m_statements.empty())
        return FALSE;
    m_nNextIndex = 0;
    m_strNextLine = m_statements.front();
    return TRUE;
}

std::vector<CString> CMPSScript::PrepareStatements(const std::vector<std::string_view>& lines, int* unreadableLine)
{
    std::vector<CString> statements;
    const int unreadable = JoinMpsStatements(lines, MpsLastStatement::droppedWhenEmpty, statements, MpsEscapes::quoteAndBackslash);
    if (unreadableLine)
        *unreadableLine = unreadable;
    return statements;
}

int CMPSScript::StepLine()
{
    if (m_bEnd)
        return -1;
    // Cleared once per step, so that afterwards the flag tells of this statement alone.
    m_bAreaLost = FALSE;
    const CString statement = m_statements[static_cast<size_t>(m_nNextIndex)];
    // The position moves on before the statement runs, so an event handler called from it already
    // sees the next one. With three statements the third step brings the index to 3: m_bEnd is
    // set, the index goes back to 2, GetNextNumber gives 0 and a further step returns -1.
    ++m_nNextIndex;
    if (m_nNextIndex == static_cast<int>(m_statements.size())) {
        m_bEnd = TRUE;
        m_nNextIndex = static_cast<int>(m_statements.size()) - 1;
    }
    m_strNextLine = m_bEnd ? CString("End of File") : m_statements[static_cast<size_t>(m_nNextIndex)];
    return ExecuteLine(statement);
}

CString CMPSScript::GetNextCommand() const
{
    // At the end m_strNextLine holds the words "End of File", which would otherwise be split as a
    // command.
    if (m_bEnd)
        return CString();
    CString word;
    CString parameters;
    SplitMpsCommand(m_strNextLine, word, parameters);
    return word;
}

void CMPSScript::Rewind()
{
    // The styles set by "group" statements go as well as the objects, so a second run starts from
    // the default genres. The pick and input settings keep their values.
    if (CGenreTable* genres = m_pList->GetGenreTable())
        genres->ResetToDefault();
    m_pList->RemoveAll();
    m_strMessage.Empty();
    m_strTheme.Empty();
    m_nNextIndex = 0;
    m_strNextLine = m_statements.empty() ? CString() : m_statements.front();
    m_bEnd = FALSE;
}

int CMPSScript::CommandNumber(const CString& word) { return LookupMpsCommand(word); }

MPSParameters CMPSScript::ParseParameters(const CString& text)
{
    MPSParameters parameters;
    for (auto& [key, value] : ReadMpsParameters(text, MpsEscapes::quoteAndBackslash))
        parameters[key] = value;
    return parameters;
}

int CMPSScript::ExecuteLine(const CString& statement)
{
    CString word;
    CString text;
    SplitMpsCommand(statement, word, text);
    MPSParameters parameters;
    if (!word.IsEmpty())
        parameters = ParseParameters(text);
    // A key that is present but empty counts as given: str="" clears a message, while a statement
    // without str leaves the earlier one.
    const auto has = [&](const char* key) { return parameters.count(key) != 0; };
    const auto value = [&](const char* key) { return MPSValue(parameters, key); };

    const int number = CommandNumber(word);
    switch (number) {
    case mpsTheme:
        if (has("str"))
            m_strTheme = value("str");
        m_strTheme = MpsLineBreaks(m_strTheme);
        m_pList->m_strTheme = m_strTheme;
        break;
    case mpsMessage:
        if (has("str"))
            m_strMessage = value("str");
        m_strMessage = MpsLineBreaks(m_strMessage);
        m_pList->m_strMessage = m_strMessage;
        break;
    case mpsPick:
        if (has("str"))
            m_strPickMessage = value("str");
        if (has("cgi"))
            m_strPickURL = value("cgi");
        if (has("param"))
            m_strPickParam = value("param");
        break;
    case mpsInput:
        // Here an empty value counts as missing, so the type stays at its last value, "point" to
        // begin with.
        if (!value("type").IsEmpty())
            m_strInputType = value("type");
        if (has("str"))
            m_strInputMessage = value("str");
        if (has("cgi"))
            m_strInputURL = value("cgi");
        if (has("param"))
            m_strInputParam = value("param");
        m_nInputFormat = MpsInteger(value("format"));
        break;
    case mpsIcon:
        DoIcon(parameters);
        break;
    case mpsGroup:
        DoGroup(parameters);
        break;
    case mpsPointCommand:
        DoPoint(parameters);
        break;
    case mpsLineCommand:
        DoLine(parameters);
        break;
    case mpsAreaCommand:
        DoArea(parameters);
        break;
    case mpsCircleCommand:
        DoCircle(parameters);
        break;
    case mpsRectCommand:
        DoRect(parameters);
        break;
    default:
        break;
    }
    // The number comes back even when the command made nothing or has no case above, as with
    // mpsDisp; the caller learns of a lost area only from m_bAreaLost.
    return number;
}

void CMPSScript::DoIcon(const MPSParameters& parameters)
{
    CNamedIconCache* icons = m_pEngine ? m_pEngine->GetIconCache() : nullptr;
    if (!icons)
        return;
    // A statement never fails the script: an icon that cannot be had is
    // left out.
    try {
        icons->AddIcon(MPSValue(parameters, "file"), MPSValue(parameters, "name"), FALSE, nullptr);
    } catch (const CException&) {
    }
}

} // namespace vstrnct2
