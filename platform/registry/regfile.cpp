/*
 * Turns REGEDIT4 text into a tree of RegKey objects and back, and gives that tree its lookups and
 * changes by folded name. Reading goes from SplitLines, which joins continued lines, through
 * ParseRegFile, which keeps track of the current key, to a LineParser that decodes one value line.
 * Writing walks the tree from FormatRegFile down through AppendKey and AppendValue. Both
 * directions share the value forms and the escaping of quoted strings, so a change on one side
 * needs its counterpart on the other. A parse hands over its tree only after the last line has
 * passed; until then the result's root stays null.
 */
#include "regfile.h"

#include "platform/text/mbchar.h"

#include <cstdio>
#include <string>

namespace platform::registry {
namespace {

// These are the numbers of REG_SZ, REG_BINARY and REG_DWORD. They are stored in RegValue::type,
// where the registry calls compare them with the platform's constants, so they must stay equal to
// those.
constexpr DWORD kString = 1;
constexpr DWORD kBinary = 3;
constexpr DWORD kDword = 4;
constexpr std::string_view kHeader = "REGEDIT4";
// Used for writing only; SplitLines ends a line at '\n' and Trim drops the '\r', so files with
// either line ending are read.
constexpr std::string_view kLineEnd = "\r\n";

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// One line of the file joined with its continuation lines (a hexadecimal
// list may go on over several lines, each but the last ending in '\').
struct LogicalLine {
    // Number of the first physical line, counted from 1; an error in a continuation line is
    // therefore reported at the line where the value begins.
    int number;
    std::string text;
};

std::vector<LogicalLine> SplitLines(std::string_view text)
{
    std::vector<LogicalLine> lines;
    int number = 0;
    bool continues = false;
    // Blank lines and comments are kept as entries of their own and skipped by ParseRegFile. They
    // still count here, so that error lines agree with what an editor shows.
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (continues)
            lines.back().text += line;
        else
            lines.push_back({number, std::string(line)});
        std::string& joined = lines.back().text;
        // Tested on the joined text, so a value may go on over many lines. A comment or key line
        // never continues, even when its last byte is a backslash; otherwise it would swallow the
        // line after it. The backslash itself is dropped: "hex:01,\" followed by "  02" becomes
        // "hex:01,02".
        continues = !joined.empty() && joined.back() == '\\' && joined.front() != ';' && joined.front() != '[';
        if (continues)
            joined.pop_back();
    }
    return lines;
}

// A cursor over one logical line: each successful step removes what it read from the front of
// m_text. It holds a view only, so the line's string must outlive it.
class LineParser {
public:
    explicit LineParser(std::string_view text) : m_text(text) {}

    void SkipBlanks()
    {
        while (!m_text.empty() && IsBlank(m_text.front()))
            m_text.remove_prefix(1);
    }
    bool Take(std::string_view prefix)
    {
        // substr shortens itself at the end of the text, so a line shorter than the prefix simply
        // does not match. On a mismatch nothing is consumed, which lets the caller try another
        // form.
        if (m_text.substr(0, prefix.size()) != prefix)
            return false;
        m_text.remove_prefix(prefix.size());
        return true;
    }
    bool AtEnd() const { return m_text.empty(); }

    // A string in double quotes whose backslashes and quotes are escaped.
    std::optional<std::string> QuotedString(std::string& error)
    {
        if (!Take("\"")) {
            error = "expected a string in double quotes";
            return std::nullopt;
        }
        std::string result;
        while (!m_text.empty()) {
            char ch = m_text.front();
            m_text.remove_prefix(1);
            if (ch == '"')
                return result;
            // Works byte by byte, as AppendQuoted does, so a double-byte character whose trail
            // byte has the backslash's code is written with that byte doubled and restored here.
            if (ch == '\\') {
                if (m_text.empty() || (m_text.front() != '\\' && m_text.front() != '"')) {
                    error = "a backslash in a string must be doubled";
                    return std::nullopt;
                }
                ch = m_text.front();
                m_text.remove_prefix(1);
            }
            result += ch;
        }
        error = "string without its closing double quote";
        return std::nullopt;
    }

    std::optional<RegValue> ValueData(std::string& error)
    {
        RegValue value;
        // Looks at the quote without taking it, because QuotedString expects to take the opening
        // quote itself.
        if (m_text.substr(0, 1) == "\"") {
            std::optional<std::string> text = QuotedString(error);
            if (!text)
                return std::nullopt;
            value.type = kString;
            value.data.assign(text->begin(), text->end());
        } else if (Take("dword:")) {
            // Eight digits fill the 32 bits exactly, so the shifts below cannot push a digit out.
            if (m_text.empty() || m_text.size() > 8) {
                error = "a dword needs 1 to 8 hexadecimal digits";
                return std::nullopt;
            }
            DWORD number = 0;
            for (char ch : m_text) {
                if (text::HexDigitValue(ch) < 0) {
                    error = "a dword needs 1 to 8 hexadecimal digits";
                    return std::nullopt;
                }
                number = number << 4 | static_cast<DWORD>(text::HexDigitValue(ch));
            }
            m_text = {};
            // The number is stored low byte first: "dword:0000002a" gives the bytes 2a 00 00 00.
            // AppendValue puts them together in the same order.
            value.type = kDword;
            for (int shift = 0; shift < 32; shift += 8)
                value.data.push_back(static_cast<BYTE>(number >> shift));
        } else if (Take("hex")) {
            // Plain "hex:" means binary; "hex(7):" replaces the type by 7 through HexType before
            // the bytes are read.
            value.type = kBinary;
            if (Take("(") && !HexType(value.type, error))
                return std::nullopt;
            if (!Take(":")) {
                error = "expected ':' after hex";
                return std::nullopt;
            }
            if (!HexBytes(value.data, error))
                return std::nullopt;
        } else {
            error = "expected a string, dword: or hex: value";
            return std::nullopt;
        }
        SkipBlanks();
        // HexBytes stops at the first text that is not a comma, and a string at its closing quote;
        // anything left over is refused here.
        if (!m_text.empty()) {
            error = "unexpected text after the value";
            return std::nullopt;
        }
        return value;
    }

private:
    bool HexType(DWORD& type, std::string& error)
    {
        DWORD number = 0;
        int digits = 0;
        // Stops after eight digits, so the type fits a DWORD; a ninth digit then stands where ')'
        // must be and makes the line an error.
        while (!m_text.empty() && text::HexDigitValue(m_text.front()) >= 0 && digits < 8) {
            number = number << 4 | static_cast<DWORD>(text::HexDigitValue(m_text.front()));
            m_text.remove_prefix(1);
            ++digits;
        }
        if (digits == 0 || !Take(")")) {
            error = "expected hex(type) with a hexadecimal type";
            return false;
        }
        type = number;
        return true;
    }

    bool HexBytes(std::vector<BYTE>& bytes, std::string& error)
    {
        SkipBlanks();
        // An empty list is a value of no bytes, the form AppendValue writes for empty data.
        if (m_text.empty())
            return true;
        for (;;) {
            SkipBlanks();
            // After a comma another byte must follow, so a list ending in a comma is an error. The
            // size is tested first, since the two digits are read by index.
            if (m_text.size() < 2 || text::HexDigitValue(m_text[0]) < 0 || text::HexDigitValue(m_text[1]) < 0) {
                error = "expected two hexadecimal digits per byte, separated by commas";
                return false;
            }
            // The first digit is the high half: "2a" gives 2 << 4 | 10, which is 42.
            bytes.push_back(static_cast<BYTE>(text::HexDigitValue(m_text[0]) << 4 | text::HexDigitValue(m_text[1])));
            m_text.remove_prefix(2);
            SkipBlanks();
            if (!Take(","))
                return true;
        }
    }

    std::string_view m_text;
};

void AppendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    for (char ch : text) {
        if (ch == '\\' || ch == '"')
            out += '\\';
        out += ch;
    }
    out += '"';
}

void AppendValue(std::string& out, const RegValue& value)
{
    // '@' stands for the empty name, and ParseRegFile leaves the name empty for it.
    if (value.name.empty())
        out += '@';
    else
        AppendQuoted(out, value.name);
    out += '=';
    // The longest texts put here are "dword:" with eight digits and "hex(ffffffff):", 14
    // characters each plus the terminating zero.
    char buffer[16];
    // Written without a zero at the end, since the stored string has none.
    if (value.type == kString) {
        AppendQuoted(out, std::string(value.data.begin(), value.data.end()));
    } else if (value.type == kDword && value.data.size() == 4) {
        // Reached only with exactly four bytes. A DWORD value of another size goes to the last
        // branch as "hex(4):", which keeps its bytes and its type.
        DWORD number = 0;
        for (int i = 3; i >= 0; --i)
            number = number << 8 | value.data[static_cast<size_t>(i)];
        std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
        out += buffer;
    } else {
        if (value.type == kBinary) {
            out += "hex:";
        } else {
            std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
            out += buffer;
        }
        for (size_t i = 0; i < value.data.size(); ++i) {
            // The comma comes before each byte but the first, so the list never ends in one.
            std::snprintf(buffer, sizeof buffer, i ? ",%02x" : "%02x", value.data[i]);
            out += buffer;
        }
    }
    out += kLineEnd;
}

// Recursion as deep as the keys, which the limits keep shallow; false once
// the text has grown beyond the file limit.
bool AppendKey(std::string& out, const RegKey& key, const std::string& path, bool isRoot)
{
    // A key without values still gets its line, or it would vanish at the next reading. The root
    // exists in any case and is listed only when it has values of its own.
    if (!isRoot || !key.Values().empty()) {
        out += '[' + path + ']';
        out += kLineEnd;
        for (const RegValue& value : key.Values())
            AppendValue(out, value);
        out += kLineEnd;
    }
    // Checked after each key, before its subkeys, so an oversized tree stops early instead of
    // being written out in full; false then passes up through all levels. A text of exactly
    // kMaxFileBytes is accepted.
    if (out.size() > kMaxFileBytes)
        return false;
    for (const auto& [folded, subkey] : key.subkeys)
        if (!AppendKey(out, *subkey, path + '\\' + subkey->name, false))
            return false;
    return true;
}

std::string Bytes(std::size_t count) { return std::to_string(count) + " bytes"; }

} // namespace

std::string FoldName(std::string_view name)
{
    std::string folded(name);
    text::MbsMakeLower(folded);
    return folded;
}

RegValue* RegKey::FindValue(std::string_view valueName)
{
    // The pointer returned leads into m_values, so it holds only until a value is added or
    // deleted.
    const auto found = m_valueIndex.find(FoldName(valueName));
    return found == m_valueIndex.end() ? nullptr : &m_values[found->second];
}

void RegKey::SetValue(RegValue value)
{
    // The place offered is the one push_back is about to fill. If the name is already there,
    // emplace changes nothing and gives its old place, so of two lines with one name the later
    // supplies the value at the earlier one's position.
    const auto [place, added] = m_valueIndex.emplace(FoldName(value.name), m_values.size());
    if (added)
        m_values.push_back(std::move(value));
    else
        m_values[place->second] = std::move(value);
}

bool RegKey::DeleteValue(std::string_view valueName)
{
    const auto found = m_valueIndex.find(FoldName(valueName));
    if (found == m_valueIndex.end())
        return false;
    const std::size_t place = found->second;
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(place));
    m_valueIndex.erase(found);
    // Erasing moves every later value down by one, and the index must follow: with places 0, 1 and
    // 2, deleting 1 turns 2 into 1.
    for (auto& [folded, index] : m_valueIndex)
        if (index > place)
            --index;
    return true;
}

RegKey* RegKey::FindSubkey(std::string_view keyName)
{
    auto found = subkeys.find(FoldName(keyName));
    return found == subkeys.end() ? nullptr : found->second.get();
}

RegKey& RegKey::AddSubkey(std::string_view keyName)
{
    // An existing key is returned as it is, with its first spelling, so a [key] line that comes
    // twice in a file adds to one key. The reference stays valid while other subkeys are added, as
    // each key has its own allocation.
    std::unique_ptr<RegKey>& slot = subkeys[FoldName(keyName)];
    if (!slot) {
        slot = std::make_unique<RegKey>();
        slot->name = keyName;
    }
    return *slot;
}

std::vector<std::string> SplitKeyPath(std::string_view path)
{
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = 0; i < path.size();) {
        size_t n = text::CharBytesAt(path, i);
        // Only a single-byte backslash separates. The character 83 5C has that code as its trail
        // byte and is copied whole.
        if (n == 1 && path[i] == '\\') {
            if (!part.empty())
                parts.push_back(std::move(part));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // part.
            part.clear();
        } else {
            part.append(path.substr(i, n));
        }
        i += n;
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

RegParseResult ParseRegFile(std::string_view text, std::string_view rootName)
{
    RegParseResult result;
    auto root = std::make_unique<RegKey>();
    root->name = rootName;
    const std::string foldedRoot = FoldName(rootName);
    // Moves the whole result out, so it may be used only in a return statement.
    auto fail = [&result](int line, std::string message) {
        result.errorLine = line;
        result.error = std::move(message);
        return std::move(result);
    };

    bool headerSeen = false;
    RegKey* current = nullptr;
    for (const LogicalLine& line : SplitLines(text)) {
        const std::string_view t = line.text;
        if (t.empty() || t.front() == ';')
            continue;
        if (!headerSeen) {
            if (t != kHeader)
                return fail(line.number, "the file does not begin with REGEDIT4");
            headerSeen = true;
            continue;
        }
        if (t.front() == '[') {
            if (t.back() != ']')
                return fail(line.number, "key line without its closing ']'");
            // The line begins with '[' and ends with ']', so it has at least two characters and
            // the length cannot wrap around. "[HKEY_X\A\B]" gives the parts HKEY_X, A and B.
            const std::vector<std::string> parts = SplitKeyPath(t.substr(1, t.size() - 2));
            if (parts.empty() || FoldName(parts.front()) != foldedRoot)
                return fail(line.number, "key outside " + std::string(rootName));
            // The root's name is not counted as a level, so a line may have up to 65 parts.
            if (parts.size() - 1 > kMaxKeyDepth)
                return fail(line.number, "key nested deeper than " + std::to_string(kMaxKeyDepth) + " levels");
            for (size_t i = 1; i < parts.size(); ++i)
                if (parts[i].size() > kMaxKeyNameBytes)
                    return fail(line.number, "key name longer than " + Bytes(kMaxKeyNameBytes));
            // Every key line starts again from the root. Parents without a line of their own are
            // created on the way, and a line naming only the root makes the root current.
            current = root.get();
            for (size_t i = 1; i < parts.size(); ++i)
                current = &current->AddSubkey(parts[i]);
            continue;
        }
        if (t.front() != '"' && t.front() != '@')
            return fail(line.number, "expected a [key] line or a value line");
        if (!current)
            return fail(line.number, "value before the first key");
        LineParser parser(t);
        std::string error;
        std::string name;
        if (!parser.Take("@")) {
            std::optional<std::string> quoted = parser.QuotedString(error);
            if (!quoted)
                return fail(line.number, error);
            name = std::move(*quoted);
        }
        parser.SkipBlanks();
        if (!parser.Take("="))
            return fail(line.number, "expected '=' after the value name");
        parser.SkipBlanks();
        std::optional<RegValue> value = parser.ValueData(error);
        if (!value)
            return fail(line.number, error);
        if (value->data.size() > kMaxValueBytes)
            return fail(line.number, "value longer than " + Bytes(kMaxValueBytes));
        value->name = std::move(name);
        current->SetValue(std::move(*value));
    }
    // Reached without a header when the text is empty or holds only blank lines and comments.
    if (!headerSeen)
        return fail(1, "the file does not begin with REGEDIT4");
    result.root = std::move(root);
    return result;
}

std::optional<std::string> FormatRegFile(const RegKey& root, std::string_view rootName)
{
    std::string out(kHeader);
    out += kLineEnd;
    out += kLineEnd;
    if (!AppendKey(out, root, std::string(rootName), true))
        return std::nullopt;
    return out;
}

} // namespace platform::registry
