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
#include "platform/core/stdiofile.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"

#include <array>
#include <cstdlib>

namespace vstrnct2 {

namespace {

const CString& NotFoundFormat()
{
    static const CString text(platform::text::Utf8ToCp932("%sが見つかりません。"));
    return text;
}

const CString& CannotOpenFormat()
{
    static const CString text(platform::text::Utf8ToCp932("%sがオープンできませんでした。"));
    return text;
}

constexpr std::array<const char*, 24> kCommandWords = {
    "zazodoraz", "map",   "kanji", "georef", "theme", "message",      "setscale", "group",
    "point",     "line",  "area",  "circle", "rect",  "text",         "legend",   "disp",
    "pick",      "input", "addon", "icon",   "report_error", "debug", "//",       "init",
};

// Every character of the text in turn, a double-byte character as one:
// visit(index, length) for each.
template <class Visit>
void ForEachChar(const std::string& text, Visit visit)
{
    for (size_t index = 0; index < text.size();) {
        const size_t length = platform::text::CharBytesAt(text, index);
        visit(index, length);
        index += length;
    }
}

// The text cut at every single-byte separator outside double quotes (each
// quote toggles "inside"); empty segments dropped.
std::vector<std::string> SplitOutsideQuotes(const std::string& text, char separator)
{
    std::vector<std::string> segments;
    std::string segment;
    bool inside = false;
    ForEachChar(text, [&](size_t index, size_t length) {
        const char ch = text[index];
        if (length == 1 && ch == '"')
            inside = !inside;
        if (length == 1 && ch == separator && !inside) {
            if (!segment.empty())
                segments.push_back(std::move(segment));
            segment.clear();
            return;
        }
        segment.append(text, index, length);
    });
    if (!segment.empty())
        segments.push_back(std::move(segment));
    return segments;
}

// Every single-byte sequence "what" (two bytes, the first a character of
// its own) replaced by "with".
std::string ReplacePairs(const std::string& text, char first, char second, const char* with)
{
    std::string result;
    result.reserve(text.size());
    bool skipNext = false;
    ForEachChar(text, [&](size_t index, size_t length) {
        if (skipNext) {
            skipNext = false;
            return;
        }
        if (length == 1 && text[index] == first && index + 1 < text.size() && text[index + 1] == second) {
            result += with;
            skipNext = true;
            return;
        }
        result.append(text, index, length);
    });
    return result;
}

std::string ReplaceChar(std::string text, char what, char with)
{
    ForEachChar(text, [&](size_t index, size_t length) {
        if (length == 1 && text[index] == what)
            text[index] = with;
    });
    return text;
}

// The command word and the parameter text of a statement.
void SplitStatement(const CString& statement, std::string& word, std::string& parameters)
{
    const std::string& text = statement.str();
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) {
        word.clear();
        parameters.clear();
        return;
    }
    const size_t blank = text.find(' ', start);
    word = text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    parameters = blank == std::string::npos ? std::string() : text.substr(blank + 1);
}

} // namespace

CMPSScript::CMPSScript(const char* path, CMPSObjectList* list, CKivMapEngine* engine)
    : m_pList(list), m_pEngine(engine)
{
    m_bLoaded = LoadFile(path);
}

BOOL CMPSScript::LoadFile(const char* path)
{
    CString message;
    CFileStatus status;
    if (!CFile::GetStatus(path, status)) {
        message.Format(NotFoundFormat(), path);
        AfxMessageBox(message, MB_OK);
        return FALSE;
    }
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) {
        message.Format(CannotOpenFormat(), path);
        AfxMessageBox(message, MB_OK);
        return FALSE;
    }
    CStringArray lines;
    CString line;
    while (file.ReadString(line))
        lines.Add(line);
    file.Close();
    return Prepare(lines);
}

BOOL CMPSScript::Prepare(const CStringArray& lines)
{
    if (m_pEngine && !m_pEngine->GetBook() && m_strScriptArea.IsEmpty()) {
        CKivBookShelf* shelf = m_pEngine->GetModule()->GetBookShelf();
        if (!shelf)
            return FALSE;
        CStringArray names;
        CKivBookCatalog* catalogue = shelf->m_pInstalled.get();
        catalogue->CopyNames(names);
        if (names.GetSize() == 0) {
            catalogue = shelf->m_pAdded.get();
            catalogue->CopyNames(names);
        }
        if (names.GetSize() == 0)
            return FALSE;
        m_strScriptArea = names[0];
        m_pAreaCatalogue = catalogue;
    }
    {
        CWaitCursor wait;
        m_statements = PrepareStatements(lines);
    }
    if (m_statements.empty())
        return FALSE;
    m_nNextIndex = 0;
    m_strNextLine = m_statements.front();
    return TRUE;
}

std::vector<CString> CMPSScript::PrepareStatements(const CStringArray& lines)
{
    CStringArray kept;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const std::string& line = lines[i].str();
        size_t cut = line.size();
        bool inside = false;
        bool found = false;
        ForEachChar(line, [&](size_t index, size_t length) {
            if (found || length != 1)
                return;
            if (line[index] == '"')
                inside = !inside;
            else if (!inside && line[index] == '/' && index + 1 < line.size() && line[index + 1] == '/') {
                cut = index;
                found = true;
            }
        });
        const std::string text = ReplaceChar(line.substr(0, cut), '\t', ' ');
        if (!text.empty())
            kept.Add(CString(text.c_str()));
    }
    std::vector<CString> statements;
    for (std::string& segment : SplitOutsideQuotes(JoinStrings(kept, " ").str(), ';'))
        statements.emplace_back(segment.c_str());
    return statements;
}

int CMPSScript::StepLine()
{
    if (m_bEnd)
        return -1;
    const CString statement = m_statements[static_cast<size_t>(m_nNextIndex)];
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
    if (m_bEnd)
        return CString();
    std::string word;
    std::string parameters;
    SplitStatement(m_strNextLine, word, parameters);
    return CString(word.c_str());
}

void CMPSScript::Rewind()
{
    if (CGenreTable* genres = m_pList->GetGenreTable())
        genres->ResetToDefault();
    m_pList->RemoveAll();
    m_strMessage.Empty();
    m_strTheme.Empty();
    m_nNextIndex = 0;
    m_strNextLine = m_statements.empty() ? CString() : m_statements.front();
    m_bEnd = FALSE;
}

int CMPSScript::CommandNumber(const CString& word)
{
    if (word.IsEmpty())
        return mpsEmpty;
    for (size_t i = 0; i < kCommandWords.size(); ++i) {
        if (word.str() == kCommandWords[i])
            return static_cast<int>(i) + 1;
    }
    return mpsUnknown;
}

MPSParameters CMPSScript::ParseParameters(const CString& text)
{
    std::vector<std::string> words;
    for (const std::string& segment : SplitOutsideQuotes(text.str(), '='))
        for (std::string& word : SplitOutsideQuotes(segment, ' '))
            words.push_back(std::move(word));

    std::vector<std::pair<std::string, std::string>> pairs;
    bool keyPending = false;
    std::string key;
    for (const std::string& word : words) {
        if (!keyPending) {
            key = word;
            keyPending = true;
            continue;
        }
        if (word.find('"') == std::string::npos) {
            pairs.emplace_back(key, std::string());
            key = word;
            continue;
        }
        std::string value;
        for (const char ch : word)
            if (ch != '"')
                value += ch;
        pairs.emplace_back(key, value);
        keyPending = false;
    }
    if (keyPending)
        pairs.emplace_back(key, std::string());

    MPSParameters parameters;
    for (auto& [name, value] : pairs) {
        if (!value.empty())
            value = ReplacePairs(ReplaceChar(value, '\t', '"'), '\\', '\\', "\\");
        parameters[name] = CString(value.c_str());
    }
    return parameters;
}

int CMPSScript::ExecuteLine(const CString& statement)
{
    std::string word;
    std::string text;
    SplitStatement(statement, word, text);
    text = ReplacePairs(text, '\\', '"', "\t");
    MPSParameters parameters;
    if (!word.empty())
        parameters = ParseParameters(CString(text.c_str()));
    const auto has = [&](const char* key) { return parameters.count(key) != 0; };
    const auto value = [&](const char* key) { return MPSValue(parameters, key); };
    const auto lineBreaks = [](const CString& text) {
        return CString(ReplacePairs(text.str(), '\\', 'n', "\r\n").c_str());
    };

    const int number = CommandNumber(CString(word.c_str()));
    switch (number) {
    case mpsTheme:
        if (has("str"))
            m_strTheme = value("str");
        m_strTheme = lineBreaks(m_strTheme);
        m_pList->m_strTheme = m_strTheme;
        break;
    case mpsMessage:
        if (has("str"))
            m_strMessage = value("str");
        m_strMessage = lineBreaks(m_strMessage);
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
        if (!value("type").IsEmpty())
            m_strInputType = value("type");
        if (has("str"))
            m_strInputMessage = value("str");
        if (has("cgi"))
            m_strInputURL = value("cgi");
        if (has("param"))
            m_strInputParam = value("param");
        m_nInputFormat = std::atoi(value("format"));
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
