/*
 * Reads a template of nested blocks, opened by "//{{" and closed by "//}}", into a tree and builds
 * an output file from it. Open makes the tree, in which a nested block is cut out of its parent's
 * text and leaves a placeholder line. Callers take block texts with GetText, fill their "$" fields
 * and collect the results with AppendCommand. Save then joins the top-level blocks, puts nested
 * blocks and the collected commands where the placeholders stand, and writes the file, so the
 * commands must be complete before it runs.
 */
#include "wiztemplate.h"

#include "programversion.h"

#include "platform/core/exceptions.h"
#include "platform/core/stdiofile.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"

#include <cstring>
#include <ctime>
#include <string>

namespace {

constexpr int kMaxNameBytes = 31;
// Lines longer than this are read in pieces, each piece a line of its own.
constexpr UINT kLinePiece = 2047;

bool IsBlank(const CString& line)
{
    CString trimmed = line;
    return trimmed.TrimRight().IsEmpty();
}

bool Opens(const CString& line) { return line.Find("//{{") >= 0; }
bool Closes(const CString& line) { return line.Find("//}}") >= 0; }

// The text between the first two "%" of the opening line; empty without.
CString BlockName(const CString& line)
{
    // A line holding %AREA% gives "AREA". The cut to 31 bytes does no harm to the matching,
    // because the placeholder is made from the same cut name.
    const int first = line.Find('%');
    const int second = first < 0 ? -1 : line.Find('%', first + 1);
    return second < 0 ? CString() : line.Mid(first + 1, second - first - 1).Left(kMaxNameBytes);
}

// The line end belongs to the placeholder, so replacing it takes away the whole line. The text put
// in must bring its own line ends; an empty one leaves no blank line behind.
CString Placeholder(const CString& name) { return "<" + name + "<\n"; }

// The template's lines as text-mode reads give them (CR LF made "\n",
// which stays on the line).
class CTemplateLines {
public:
    explicit CTemplateLines(CStdioFile& file) : m_file(file) {}

    bool Next(CString& line)
    {
        // One byte more than a piece, for the closing null. A line of 3000 characters comes as
        // 2047 and then the rest, and a block mark split between two pieces is not recognised.
        char buffer[kLinePiece + 1];
        if (!m_file.ReadString(buffer, sizeof buffer))
            return false;
        line = buffer;
        return true;
    }

private:
    CStdioFile& m_file;
};

// Reads the block that the opening line starts, through its closing line;
// its nested blocks become children and leave one placeholder line before
// the next line of this block that is kept.
std::unique_ptr<CWizTemplateNode> ReadBlock(CTemplateLines& lines, const CString& openingLine, int level)
{
    auto node = std::make_unique<CWizTemplateNode>();
    node->m_strName = BlockName(openingLine);
    node->m_nLevel = level;
    CString text = openingLine;
    CString pending;
    CString line;
    while (lines.Next(line)) {
        if (IsBlank(line))
            continue;
        if (Opens(line)) {
            // The child reads from the same line source through its own closing line, so this loop
            // goes on with the line after it.
            auto child = ReadBlock(lines, line, level + 1);
            // Blocks nested in a level 1 block are patterns for commands and are not copied out
            // one by one. Three of them in a row set the same pending line three times and leave a
            // single "<COMMAND<" line, which takes all collected commands.
            pending = Placeholder(level == 1 ? CString("COMMAND") : child->m_strName);
            node->m_children.push_back(std::move(child));
            continue;
        }
        text += pending;
        pending.Empty();
        text += line;
        if (Closes(line)) {
            // The file's last line may come without its line end.
            if (line[line.GetLength() - 1] != '\n')
                text += '\n';
            break;
        }
    }
    // After a closing line pending is empty. It still holds a placeholder only when the file ends
    // right after a nested block, without this block's own closing line.
    node->m_strText = text + pending;
    return node;
}

// Searches depth first and looks at the children before the node itself, so of two blocks with the
// same name the inner one is found. Case does not matter. The pointer belongs to the tree and ends
// with it at the next Open.
CWizTemplateNode* FindNode(CWizTemplateNode& node, const CString& name)
{
    for (const auto& child : node.m_children)
        if (CWizTemplateNode* found = FindNode(*child, name))
            return found;
    return node.m_strName.CompareNoCase(name) == 0 ? &node : nullptr;
}

// The name of the first line of the output that is a whole placeholder
// line. Titles and other values stand inside quoted statement text, so
// two "<" among them are never taken for a placeholder.
bool FirstPlaceholder(const CString& output, CString& name)
{
    for (int start = 0; start < output.GetLength();) {
        const int end = output.Find('\n', start);
        const int length = (end < 0 ? output.GetLength() : end) - start;
        const CString line = output.Mid(start, length);
        // The second "<" must be the line's last character. "<COMMAND<" has length 9 and its next
        // "<" at 8, so the name is the 7 characters between.
        if (length >= 2 && line[0] == '<' && line[length - 1] == '<' && line.Find('<', 1) == length - 1) {
            name = line.Mid(1, length - 2);
            return true;
        }
        if (end < 0)
            break;
        start = end + 1;
    }
    return false;
}

CString Quoted(const CString& value) { return "\"" + value + "\""; }

CString ProgramVersionText()
{
    CString text;
    text.Format("%d.%d.%d.%d", kProgramVersion[0], kProgramVersion[1], kProgramVersion[2], kProgramVersion[3]);
    return Quoted(text);
}

CString TodayInUtc()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    CString text;
    // tm_year counts from 1900 and tm_mon from 0, and nothing is padded: 100, 0 and 5 give
    // "2000/1/5", quotes included.
    text.Format("%d/%d/%d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
    return Quoted(text);
}

// Top-level blocks fill their own fields when they are written.
void FillTopLevelFields(const CString& name, CString& text)
{
    if (name.CompareNoCase("HEADER") == 0)
        CWizTemplate::FillFields(text, {{"PROGRAMVER", ProgramVersionText()}, {"DATE", TodayInUtc()}});
    else if (name.CompareNoCase("SCRIPT") == 0)
        CWizTemplate::FillFields(text, {{"VER", Quoted("1.0")}});
}

// Each "\n" written as CR LF, as a text-mode file would.
std::string WithCrLf(const CString& text)
{
    std::string bytes;
    // Leaves 5% for the added CRs: 2000 characters reserve 2100 bytes, enough for 100 lines.
    // Shorter lines only make the string grow once more.
    bytes.reserve(static_cast<size_t>(text.GetLength()) * 21 / 20);
    for (const char ch : text.view()) {
        if (ch == '\n')
            bytes += '\r';
        bytes += ch;
    }
    return bytes;
}

} // namespace

BOOL CWizTemplate::Open(const CString& path)
{
    // The old tree goes first and the new one is stored only after the whole file has been read,
    // so a failed Open leaves no tree and GetText answers FALSE.
    m_pRoot.reset();
    CFileStatus status;
    if (!CFile::GetStatus(path, status))
        return FALSE;
    m_strPath = status.m_szFullName;
    auto root = std::make_unique<CWizTemplateNode>();
    root->m_strName = "ROOT";
    try {
        CStdioFile file;
        if (!file.Open(m_strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
            return FALSE;
        CTemplateLines lines(file);
        CString line;
        // Lines outside the top-level blocks are skipped and never reach the output.
        while (lines.Next(line))
            if (Opens(line))
                root->m_children.push_back(ReadBlock(lines, line, 0));
    } catch (const CFileException&) {
        return FALSE;
    }
    m_pRoot = std::move(root);
    return TRUE;
}

BOOL CWizTemplate::GetText(const char* name, CString& text) const
{
    const CWizTemplateNode* node = m_pRoot ? FindNode(*m_pRoot, name) : nullptr;
    if (!node)
        return FALSE;
    text = node->m_strText;
    return TRUE;
}

// The commands reach the file in the order of this string; bPrepend puts a text before all those
// collected so far. Returns the new total length.
int CWizTemplate::AppendCommand(const CString& text, BOOL bPrepend)
{
    m_strCommands = bPrepend ? text + m_strCommands : m_strCommands + text;
    return m_strCommands.GetLength();
}

CWizTemplate::SaveResult CWizTemplate::Save(const CString& path)
{
    CString output;
    // An unknown placeholder ends the save before anything is written, so a file already at the
    // path stays as it was.
    if (m_pRoot && !BuildChildren(*m_pRoot, output))
        return kUnknownBlock;
    const std::string native = platform::files::NativePath(path.str());
    if (native.empty() || platform::files::WriteFileAtomically(native, WithCrLf(output)) != 0)
        return kWriteFailed;
    return kSaved;
}

// Say top-level block A holds B, and B holds command blocks. A's text is added with its "<B<"
// line, B is marked used and its text takes that line's place. The call for A's children then
// skips adding B again, finds "<COMMAND<" in the output and puts the commands there. The
// placeholder search covers the whole output so far, not just the text added last.
BOOL CWizTemplate::BuildChildren(CWizTemplateNode& parent, CString& output)
{
    for (const auto& child : parent.m_children) {
        if (!child->m_bUsed) {
            // The fields are filled in a copy, so the tree keeps its "$" names.
            CString text = child->m_strText;
            FillTopLevelFields(child->m_strName, text);
            output += text;
        }
        CString name;
        if (!FirstPlaceholder(output, name))
            continue;
        if (name.CompareNoCase("COMMAND") == 0) {
            // Ends the work on this parent's children only; the caller goes on with its next
            // block.
            Replace(output, Placeholder(name), m_strCommands);
            return TRUE;
        }
        CWizTemplateNode* block = FindNode(*m_pRoot, name);
        if (!block)
            return FALSE;
        // Must be set before the call below, which would otherwise add the block a second time at
        // the end of the output.
        block->m_bUsed = 1;
        Replace(output, Placeholder(name), block->m_strText);
        if (!BuildChildren(*child, output))
            return FALSE;
    }
    return TRUE;
}

BOOL CWizTemplate::Replace(CString& text, const CString& find, const CString& replacement)
{
    return text.Replace(find, replacement) > 0;
}

void CWizTemplate::FillFields(CString& text, const std::vector<CTemplateField>& fields)
{
    CString filled;
    int position = 0;
    while (position < text.GetLength()) {
        const int open = text.Find('$', position);
        const int close = open < 0 ? -1 : text.Find('$', open + 1);
        if (close < 0)
            break;
        const CString name = text.Mid(open + 1, close - open - 1);
        const CTemplateField* field = nullptr;
        // Names must match in case, unlike block names. If a name is listed twice, the last one
        // counts.
        for (const CTemplateField& candidate : fields)
            if (name == candidate.first)
                field = &candidate;
        filled += text.Mid(position, open - position);
        if (field) {
            // The scan goes on behind the value, so a "$" inside a title is never read as a field.
            filled += field->second;
            position = close + 1;
        } else {
            // An unknown name keeps its "$" and the scan goes on one character later, since the
            // second "$" may open a real field. In "$5 $VER$" the first try reads "5 " and fails,
            // the next finds VER. Unknown fields stay whole for a later call.
            filled += '$';
            position = open + 1;
        }
    }
    text = filled + text.Mid(position);
}
