#include "mpslanguage.h"

#include "foundation/mbstring.h"
#include "foundation/numbertext.h"
#include "foundation/saturatedtrunc.h"
#include "foundation/stringutil.h"

#include "platform/core/cnumbers.h"
#include "platform/core/vectorregisters.h"
#include "platform/text/mbchar.h"
#include "platform/text/textlines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view kCommands[] = {
    "zazodoraz", "map",  "kanji",  "georef", "theme", "message",      "setscale", "group",
    "point",     "line", "area",   "circle", "rect",  "text",         "legend",   "disp",
    "pick",      "input", "addon", "icon",   "report_error", "debug", "//",       "init",
};

// The rows of the commands by their first byte (up to three, the first
// unused 0): a word is compared whole with those alone.
constexpr auto kCommandRowsByFirstByte = [] {
    std::array<std::array<unsigned char, 3>, 256> rows{};
    for (size_t i = 0; i < std::size(kCommands); ++i)
        for (unsigned char& row : rows[static_cast<unsigned char>(kCommands[i].front())])
            if (row == 0) {
                row = static_cast<unsigned char>(i + 1);
                break;
            }
    return rows;
}();

#if defined(__SSE2__)
// Bit n set where byte n of the block is ch.
inline unsigned BytesEqual(__m128i block, char ch)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(ch))));
}
#endif

// Calls visit(index) for every one of the bytes in the text, in order:
// sixteen bytes at a time where SSE2 is. Byte by byte, blind to double-byte
// characters.
template <char... Bytes, typename Visit>
void ForEachByteOf(std::string_view text, Visit visit)
{
    size_t i = 0;
#if defined(__SSE2__)
    const auto found = [&](size_t at) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        return (BytesEqual(block, Bytes) | ...);
    };
    const auto visitAll = [&](size_t at, unsigned bits) {
        for (; bits != 0; bits &= bits - 1)
            visit(at + static_cast<size_t>(__builtin_ctz(bits)));
    };
    for (; i + 16 <= text.size(); i += 16)
        visitAll(i, found(i));
    // The rest in the last sixteen bytes, those already seen left out.
    if (i < text.size() && text.size() >= 16) {
        const size_t at = text.size() - 16;
        visitAll(at, found(at) >> (i - at) << (i - at));
        return;
    }
#endif
    for (; i < text.size(); ++i)
        if (((text[i] == Bytes) || ...))
            visit(i);
}

// Calls visit(index) for every single-byte character of the text, a
// double-byte character passed over whole, until visit returns false.
template <typename Visit>
void ForEachSingleByte(std::string_view text, Visit visit)
{
    for (size_t i = 0; i < text.size(); i += MpsCharBytesAt(text, i))
        if (MpsCharBytesAt(text, i) == 1 && !visit(i))
            return;
}

// Cuts the text at every separator character outside double quotes,
// calling take for each piece (empty ones included). The offset of the
// double quote left open at the end, npos when none is.
template <typename Take>
size_t CutOutsideQuotes(std::string_view text, const char* separators, Take take)
{
    size_t openQuote = std::string_view::npos;
    size_t start = 0;
    ForEachSingleByte(text, [&](size_t i) {
        if (text[i] == '"')
            openQuote = openQuote == std::string_view::npos ? i : std::string_view::npos;
        else if (openQuote == std::string_view::npos && text[i] != '\0' && std::strchr(separators, text[i])) {
            take(text.substr(start, i - start));
            start = i + 1;
        }
        return true;
    });
    take(text.substr(start));
    return openQuote;
}

CString Replaced(const CString& text, const char* pattern, const char* replacement)
{
    CString result;
    MbsReplace(text, result, pattern, replacement, 0);
    return result;
}

template <size_t N>
int IndexIn(const CString& word, const char* const (&words)[N])
{
    for (size_t index = 0; index < N; ++index)
        if (word == words[index])
            return static_cast<int>(index);
    return -1;
}

template <size_t N>
const char* WordAt(int index, const char* const (&words)[N])
{
    return index >= 0 && static_cast<size_t>(index) < N ? words[index] : "";
}

constexpr const char* kTextStyleWords[] = {"plain", "frame#1", "frame#2"};
constexpr const char* kLineStyleWords[] = {"line#0", "line#1", "line#2", "line#3", "line#4"};
constexpr const char* kAreaStyleWords[] = {"hatch#0", "hatch#1", "hatch#2", "hatch#3", "hatch#4", "hatch#5", "fill"};
constexpr const char* kLabelPositionWords[] = {"center",      "top",        "right",   "bottom", "left",
                                               "topright", "bottomright", "bottomleft", "topleft"};

// A latitude loses an "N" and turns an "S" into a minus sign; a longitude
// the same with "E" and "W".
CString WithoutPrefix(CString text, char positive, char negative)
{
    if (!text.IsEmpty() && text[0] == positive)
        return text.Mid(1);
    if (!text.IsEmpty() && text[0] == negative)
        return "-" + text.Mid(1);
    return text;
}

} // namespace

namespace {

// What a byte does as a line is read. Runs of plain bytes and double
// quotes are read without a branch per byte: a quote flips both quoted
// states at once (bit 0 that of the cut into statements, bit 1 that of the
// line's comment). The run stops at the ";" that cuts statements, the "/"
// that may begin a comment, TAB, NUL, the backslash of an escape and the
// lead bytes of double-byte characters.
constexpr unsigned char kQuoteByte = 3;
constexpr unsigned char kStopByte = 4;
constexpr std::array<unsigned char, 256> kByteKinds = [] {
    std::array<unsigned char, 256> kinds{};
    kinds['"'] = kQuoteByte;
    for (const char ch : {';', '/', '\t', '\0', '\\'})
        kinds[static_cast<unsigned char>(ch)] = kStopByte;
    for (int byte = 0; byte < 256; ++byte)
        if (platform::text::IsLeadByte(static_cast<unsigned char>(byte)))
            kinds[static_cast<size_t>(byte)] = kStopByte;
    return kinds;
}();

// The index of the first byte from i on that stops a run (size when none),
// the quotes before it flipped into inside. Sixteen bytes at a time where
// the machine allows, the last ones of a line in the block that ends with
// it: the quoted state of every byte of a block follows from its quotes, so
// that a ";" or "/" inside a value does not stop the run; a block without a
// stop is passed over whole, and one with a byte from 0x80 (a lead byte or
// half-width kana) is left to the byte-wise step from that byte.
[[gnu::always_inline]] inline size_t SkipRun(const unsigned char* bytes, size_t i, size_t size, unsigned& inside)
{
#if defined(__SSE2__)
    while (size >= 16 && i < size) {
        const size_t at = std::min(i, size - 16);
        const auto before = static_cast<unsigned>(i - at);
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const unsigned quotes = BytesEqual(block, '"') >> before;
        // Bit n: an odd number of quotes up to byte n.
        unsigned odd = quotes;
        odd ^= odd << 1;
        odd ^= odd << 2;
        odd ^= odd << 4;
        odd ^= odd << 8;
        const unsigned quotedForStatements = (inside & 1U) ? ~odd : odd;
        const unsigned quotedForComment = (inside & 2U) ? ~odd : odd;
        const unsigned always = (BytesEqual(block, '\t') | BytesEqual(block, '\0') | BytesEqual(block, '\\') |
                                 static_cast<unsigned>(_mm_movemask_epi8(block))) >> before;
        const unsigned stops = ((BytesEqual(block, ';') >> before) & ~quotedForStatements) |
                               ((BytesEqual(block, '/') >> before) & ~quotedForComment) | always;
        if (stops != 0) {
            const int first = __builtin_ctz(stops);
            inside ^= (static_cast<unsigned>(__builtin_popcount(quotes & ((1U << first) - 1))) & 1U) * kQuoteByte;
            i += static_cast<size_t>(first);
            break;
        }
        inside ^= (static_cast<unsigned>(__builtin_popcount(quotes)) & 1U) * kQuoteByte;
        i = at + 16;
    }
#endif
    for (unsigned char kind; i < size && (kind = kByteKinds[bytes[i]]) != kStopByte; ++i)
        inside ^= kind;
    return i;
}

// A statement as it is joined: the piece of a line it began with, not
// copied until a second piece (a TAB's blank, the next line) is added to
// it, so that a statement written on one line is copied once, to its own
// string, and a joined one is copied to its own string at its exact size.
class JoinedStatement {
public:
    void Append(std::string_view piece)
    {
        if (piece.empty())
            return;
        if (!m_copying && m_first.empty()) {
            m_first = piece;
            return;
        }
        Copying();
        m_copy.append(piece);
    }
    void AppendBlank()
    {
        Copying();
        m_copy += ' ';
    }
    bool Empty() const { return m_copying ? m_copy.empty() : m_first.empty(); }
    std::string_view View() const { return m_copying ? std::string_view(m_copy) : m_first; }
    void Clear()
    {
        m_first = {};
        m_copy.clear();
        m_copying = false;
    }

private:
    void Copying()
    {
        if (!m_copying)
            m_copy.assign(m_first);
        m_copying = true;
    }

    std::string_view m_first;
    std::string m_copy;
    bool m_copying = false;
};

// Calls take(std::string_view) for each statement of the lines, in one pass
// over their bytes: a line's comment is cut where its own double quotes
// leave "//" outside (the quoted state starts afresh on every line), its
// TABs become blanks, and the lines kept are joined with one blank and cut
// at every ";" outside double quotes (that state runs on over the lines).
// The result is the first line that cannot be read, as JoinMpsStatements
// gives it.
template <typename Take>
int ForEachMpsStatement(const std::vector<std::string_view>& lines, MpsLastStatement last, MpsEscapes escapes,
                        Take take)
{
    // The sixteen-byte passes are plain SSE2, slow while code run before
    // (Qt's start) leaves the vector registers' upper halves in use.
    ClearUpperVectorHalves();
    const bool quoteEscapes = escapes == MpsEscapes::quoteAndBackslash;
    JoinedStatement statement;
    // Bit 0: inside a value as the statements are cut, on over the lines;
    // bit 1: as the line's comment is cut, afresh on every line.
    unsigned inside = 0;
    bool joinedAny = false;
    // The line of the statement's first byte that is not blank, and the
    // first line with a NUL; 0 for none.
    int statementLine = 0;
    int nulLine = 0;
    for (size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
        const size_t size = line.size();
        const int lineNumber = static_cast<int>(index) + 1;
        bool lineJoined = false;
        size_t pieceStart = 0;
        auto append = [&](size_t end) {
            if (!lineJoined) {
                if (joinedAny)
                    statement.AppendBlank();
                joinedAny = lineJoined = true;
            }
            const std::string_view piece = line.substr(pieceStart, end - pieceStart);
            statement.Append(piece);
            if (statementLine == 0 && piece.find_first_not_of(" \t") != std::string_view::npos)
                statementLine = lineNumber;
        };
        size_t end = size;
        inside &= 1U;
        for (size_t i = 0; i < size;) {
            i = SkipRun(bytes, i, size, inside);
            if (i == size)
                break;
            switch (bytes[i]) {
            case ';':
                if (!(inside & 1U)) {
                    append(i);
                    if (!statement.Empty())
                        take(statement.View());
                    statement.Clear();
                    statementLine = 0;
                    pieceStart = i + 1;
                }
                ++i;
                break;
            case '/':
                if (!(inside & 2U) && i + 1 < size && bytes[i + 1] == '/')
                    end = i;
                ++i;
                break;
            case '\t':
                append(i);
                statement.AppendBlank();
                pieceStart = ++i;
                break;
            case '\0':
                if (nulLine == 0)
                    nulLine = lineNumber;
                ++i;
                break;
            case '\\':
                // The control's escapes: an escaped quote neither opens nor
                // closes a value, and a quote after an escaped backslash is
                // a quote of its own.
                i += quoteEscapes && i + 1 < size && (bytes[i + 1] == '"' || bytes[i + 1] == '\\') ? 2 : 1;
                break;
            default:
                i += i + 1 < size && platform::text::IsTrailByte(bytes[i + 1]) ? 2 : 1;
                break;
            }
            if (end != size)
                break;
        }
        if (end > 0)
            append(end);
    }
    if (!statement.Empty() || (joinedAny && last == MpsLastStatement::keptWhenEmpty))
        take(statement.View());
    // A double quote left open is in the last statement, which runs on to
    // the end: where that statement begins is where to look.
    const int openLine = (inside & 1U) ? statementLine : 0;
    if (nulLine == 0 || openLine == 0)
        return std::max(nulLine, openLine);
    return std::min(nulLine, openLine);
}

} // namespace

int JoinMpsStatements(const std::vector<std::string_view>& lines, MpsLastStatement last, CStringArray& statements,
                      MpsEscapes escapes)
{
    statements.RemoveAll();
    // Add takes a C string, which would end the statement at a NUL byte.
    return ForEachMpsStatement(lines, last, escapes, [&](std::string_view statement) {
        statements.SetSize(statements.GetSize() + 1);
        statements[statements.GetUpperBound()] = CString(statement);
    });
}

int JoinMpsStatements(const std::vector<std::string_view>& lines, MpsLastStatement last,
                      std::vector<CString>& statements, MpsEscapes escapes)
{
    statements.clear();
    // Most statements take a line of their own.
    statements.reserve(lines.size());
    return ForEachMpsStatement(lines, last, escapes,
                               [&](std::string_view statement) { statements.emplace_back(statement); });
}

int SplitMpsStatements(std::string_view fileText, CStringArray& statements)
{
    return JoinMpsStatements(platform::text::TextLines(fileText), MpsLastStatement::keptWhenEmpty, statements);
}

MpsCommandParts SplitMpsCommand(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ')
        ++begin;
    // A command word is a few bytes long: its end is looked for where it
    // stands rather than through a call.
    size_t blank = begin;
    while (blank < text.size() && text[blank] != ' ')
        ++blank;
    if (blank == text.size())
        return {text.substr(begin), std::string_view()};
    return {text.substr(begin, blank - begin), text.substr(blank + 1)};
}

void SplitMpsCommand(const CString& statement, CString& word, CString& parameters)
{
    const MpsCommandParts parts = SplitMpsCommand(statement.view());
    word = CString(parts.word);
    parameters = CString(parts.parameters);
}

int LookupMpsCommand(std::string_view word)
{
    if (word.empty())
        return kMpsNoCommand;
    for (const unsigned char row : kCommandRowsByFirstByte[static_cast<unsigned char>(word.front())]) {
        if (row == 0)
            break;
        const std::string_view command = kCommands[row - 1];
        if (word.size() == command.size() && std::equal(word.begin() + 1, word.end(), command.begin() + 1))
            return row;
    }
    return kMpsUnknownCommand;
}

namespace {

// The value of a token with every double-quote byte gone, as the quotes
// toggled on every one of them.
CString WithoutQuotes(std::string_view token)
{
    std::string value;
    value.reserve(token.size());
    for (size_t start = 0;;) {
        const size_t quote = token.find('"', start);
        value.append(token.substr(start, quote == std::string_view::npos ? quote : quote - start));
        if (quote == std::string_view::npos)
            return CString(std::move(value));
        start = quote + 1;
    }
}

// What the cutting of a parameter text saw of a value, so that its reader
// need not look again.
struct RawValueForm {
    // Its only double quotes are its first and its last byte.
    bool quotedWhole = false;
    // It holds a backslash byte (maybe an escape).
    bool backslash = false;
};

// Calls take(key, value, form) for each pair of a parameter text, in one
// pass over it: the text is cut at blanks and "=" outside double quotes
// (empty pieces dropped); a piece after a key is its value when it holds a
// double quote, given with its quotes (WithoutQuotes); otherwise the key is
// a flag, given an empty value, and the piece the next key. The program's
// escapes are left for the reader of each value, which alone knows whether
// "\n" is a line break. take may change the bytes of a value it was given.
template <typename Take>
void ForEachRawMpsPair(std::string_view text, Take take)
{
    std::string_view key;
    bool pending = false;
    auto piece = [&](size_t start, size_t end, size_t quotes, bool backslash) {
        if (start == end)
            return;
        const std::string_view token = text.substr(start, end - start);
        if (pending && quotes > 0) {
            take(key, token, RawValueForm{quotes == 2 && token.front() == '"' && token.back() == '"', backslash});
            pending = false;
            return;
        }
        if (pending)
            take(key, std::string_view(), RawValueForm{});
        key = token;
        pending = true;
    };
    // From one double quote, blank, "=" or backslash to the next: none of
    // the first three can be either byte of a double-byte character. A
    // quote left open runs to the end.
    size_t quotes = 0;
    bool backslash = false;
    bool quoted = false;
    size_t start = 0;
    ForEachByteOf<'"', ' ', '=', '\\'>(text, [&](size_t i) {
        if (text[i] == '"') {
            ++quotes;
            quoted = !quoted;
        } else if (text[i] == '\\') {
            backslash = true;
        } else if (!quoted) {
            piece(start, i, quotes, backslash);
            start = i + 1;
            quotes = 0;
            backslash = false;
        }
    });
    piece(start, text.size(), quotes, backslash);
    if (pending)
        take(key, std::string_view(), RawValueForm{});
}

// The pairs with their quotes gone (the program's escapes left in).
std::vector<std::pair<std::string, CString>> ReadRawMpsParameters(const CString& parameterText, MpsEscapes escapes)
{
    std::vector<std::pair<std::string, CString>> pairs;
    if (escapes == MpsEscapes::tabAndBackslash) {
        ForEachRawMpsPair(parameterText.view(), [&](std::string_view key, std::string_view value, RawValueForm) {
            pairs.emplace_back(std::string(key), WithoutQuotes(value));
        });
        return pairs;
    }
    // An escaped quote is held as a TAB while the text is cut, so that it
    // neither opens nor closes a value.
    const CString text = Replaced(parameterText, "\\\"", "\t");
    std::vector<std::string_view> tokens;
    CutOutsideQuotes(text.view(), "= ", [&](std::string_view token) {
        if (!token.empty())
            tokens.push_back(token);
    });
    std::string key;
    bool pending = false;
    for (std::string_view token : tokens) {
        if (pending && token.find('"') != std::string_view::npos) {
            pairs.emplace_back(key, Replaced(Replaced(WithoutQuotes(token), "\t", "\""), "\\\\", "\\"));
            pending = false;
            continue;
        }
        if (pending)
            pairs.emplace_back(key, CString());
        key = token;
        pending = true;
    }
    if (pending)
        pairs.emplace_back(key, CString());
    return pairs;
}

} // namespace

std::vector<std::pair<std::string, CString>> ReadMpsParameters(const CString& parameterText, MpsEscapes escapes)
{
    std::vector<std::pair<std::string, CString>> pairs = ReadRawMpsParameters(parameterText, escapes);
    if (escapes == MpsEscapes::tabAndBackslash)
        for (auto& pair : pairs)
            pair.second = ReadMpsEscapes(pair.second, MpsLineBreakEscape::kept);
    return pairs;
}

namespace {

CString ReadEscapes(std::string_view text, MpsLineBreakEscape lineBreaks)
{
    if (text.find('\\') == std::string_view::npos)
        return CString(text);
    std::string read;
    read.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t bytes = MpsCharBytesAt(text, i);
        if (bytes == 1 && text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            const char* escaped = next == '\\' ? "\\"
                                  : next == 't' ? "\t"
                                  : next == 'n' && lineBreaks == MpsLineBreakEscape::read ? "\r\n"
                                                                                          : nullptr;
            if (escaped) {
                read += escaped;
                i += 2;
                continue;
            }
        }
        read.append(text.substr(i, bytes));
        i += bytes;
    }
    return CString(std::move(read));
}

} // namespace

CString ReadMpsEscapes(const CString& value, MpsLineBreakEscape lineBreaks)
{
    return value.view().find('\\') == std::string_view::npos ? value : ReadEscapes(value.view(), lineBreaks);
}

CMPSParameters::CMPSParameters(std::string_view parameterText)
{
    if (parameterText.size() <= sizeof m_inline) {
        if (!parameterText.empty())
            std::memcpy(m_inline, parameterText.data(), parameterText.size());
    } else {
        m_long.assign(parameterText);
        m_text = m_long.data();
    }
    // The pairs are found in the text given, not in the copy: blocks read
    // from bytes just copied would wait for the copy's stores.
    const char* base = parameterText.data();
    ForEachRawMpsPair(parameterText, [&](std::string_view key, std::string_view value, RawValueForm form) {
        size_t valueAt = value.empty() ? 0 : static_cast<size_t>(value.data() - base);
        size_t length = 0;
        if (form.quotedWhole) {
            // Written as a value is written: its quotes at its two ends only.
            ++valueAt;
            length = value.size() - 2;
        } else {
            length = TakeOutQuotes(valueAt, value);
        }
        Add(KeyStart(key), static_cast<size_t>(key.data() - base), key.size(), valueAt, length, form.backslash);
    });
}

size_t CMPSParameters::TakeOutQuotes(size_t at, std::string_view value)
{
    // It can only shrink.
    size_t length = 0;
    for (const char ch : value)
        if (ch != '"')
            m_text[at + length++] = ch;
    return length;
}

CMPSParameters::Entry& CMPSParameters::MoreEntry() { return m_moreEntries.emplace_back(); }

const CMPSParameters::Entry* CMPSParameters::FindFromMore(std::string_view key, std::uint64_t start) const
{
    for (auto entry = m_moreEntries.rbegin(); entry != m_moreEntries.rend(); ++entry)
        if (Matches(*entry, key, start))
            return &*entry;
    for (size_t i = m_nEntries; i-- > 0;)
        if (Matches(m_entries[i], key, start))
            return &m_entries[i];
    return nullptr;
}

CString CMPSParameters::Read(const Entry* entry, MpsLineBreakEscape lineBreaks) const
{
    if (!entry)
        return CString();
    return entry->backslash ? ReadEscapes(Value(*entry), lineBreaks) : CString(Value(*entry));
}

BOOL CMPSParameters::Read(const Entry* entry, MpsLineBreakEscape lineBreaks, CString& value) const
{
    if (!entry)
        return FALSE;
    value = Read(entry, lineBreaks);
    return TRUE;
}

std::string_view CMPSParameters::View(const Entry* entry, std::string& buffer) const
{
    if (!entry)
        return std::string_view();
    const std::string_view value = Value(*entry);
    if (!entry->backslash)
        return value;
    buffer = ReadEscapes(value, MpsLineBreakEscape::kept).str();
    return buffer;
}

int MpsInteger(std::string_view text) { return SaturatedAtoi(text); }

LONGLONG MpsInteger64(std::string_view text) { return SaturatedAtoi64(text); }

CString MpsLineBreaks(const CString& text) { return Replaced(text, "\\n", "\r\n"); }

LONGLONG ParseGenreCode(std::string_view text)
{
    if (text.empty())
        return 0;
    // Most codes are one plain number, which no step below changes.
    if (text.size() <= 9 && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        LONGLONG number = 0;
        for (const char ch : text)
            number = number * 10 + (ch - '0');
        return number;
    }
    // Wraps as the 64-bit code always has: the code is an identifier.
    ULONGLONG code = 0;
    if (std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        // Every code of a script: each number read where it stands, up to
        // its "." (the seventh takes the rest), in the text up to its
        // first NUL as the C string has always been read.
        const std::string_view read = text.substr(0, text.find('\0'));
        size_t part = 0;
        for (int i = 0; i < 7 && part != std::string_view::npos; ++i) {
            code += static_cast<ULONGLONG>(static_cast<LONGLONG>(SaturatedAtoi(read.substr(part)))) << (8 * i);
            part = read.find('.', part);
            if (part != std::string_view::npos)
                ++part;
        }
        return static_cast<LONGLONG>(code);
    }
    CStringArray parts;
    StringSplit(".", CString(text), parts, 7);
    for (int i = 0; i < parts.GetSize(); ++i)
        code += static_cast<ULONGLONG>(static_cast<LONGLONG>(MpsInteger(parts[i]))) << (8 * i);
    return static_cast<LONGLONG>(code);
}

CString GenreCodeToText(LONGLONG code)
{
    if (code == 0)
        return "0";
    CString text;
    for (auto bytes = static_cast<ULONGLONG>(code); bytes != 0; bytes >>= 8) {
        CString part;
        part.Format(text.IsEmpty() ? "%u" : ".%u", static_cast<unsigned>(bytes & 0xFF));
        text += part;
    }
    return text;
}

COLORREF ParseMpsColor(const CString& text, MpsColourTail tail)
{
    CStringArray parts;
    StringSplit(",", text, parts, tail == MpsColourTail::refused ? 4 : 3);
    if (parts.GetSize() != 3)
        return 0;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        rgb[i] = MpsInteger(parts[i]);
        if (rgb[i] < 0 || rgb[i] > 255)
            return 0;
    }
    return RGB(static_cast<BYTE>(rgb[0]), static_cast<BYTE>(rgb[1]), static_cast<BYTE>(rgb[2]));
}

int ParseMpsScale(const CString& text)
{
    const int slash = text.Find('/');
    CString number = slash < 0 ? text : text.Mid(slash + 1);
    number.Remove(',');
    return MpsInteger(number);
}

namespace {

// The length of the decimal of at most 15 digits and no exponent that the
// text starts with (a minus sign, digits and one point), as scripts write
// positions, and its value as its digits over a power of ten: both are
// exact in a double, so that the one division gives the nearest double as
// strtod does. 0 for any other start.
size_t ShortDecimal(std::string_view text, double& value)
{
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = !text.empty() && text.front() == '-';
    size_t at = negative ? 1 : 0;
    std::uint64_t digits = 0;
    const auto readDigits = [&] {
        const size_t first = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            digits = digits * 10 + static_cast<std::uint64_t>(text[at] - '0');
        return at - first;
    };
    const size_t whole = readDigits();
    size_t decimals = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        decimals = readDigits();
    }
    // More digits overflow the exact range; an exponent is strtod's.
    if (whole + decimals == 0 || whole + decimals > 15 || (at < text.size() && (text[at] == 'e' || text[at] == 'E')))
        return 0;
    value = static_cast<double>(digits) / kPowersOfTen[decimals];
    if (negative)
        value = -value;
    return at;
}

// The number strtod reads at the start of the text. The plain decimal forms
// of a script are read by ShortDecimal or from_chars, which give the same
// nearest double without strtod's passes over the text; blanks, a "+",
// hexadecimal, words and numbers out of range are left to strtod.
double LeadingDouble(const char* text)
{
    const char* digits = text + (*text == '-' ? 1 : 0);
    const bool plain = (*digits >= '0' && *digits <= '9') || *digits == '.';
    if (plain && !(digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))) {
        const std::string_view view(text);
        double value = 0.0;
        if (ShortDecimal(view, value) != 0)
            return value;
        if (std::from_chars(view.data(), view.data() + view.size(), value).ec == std::errc())
            return value;
    }
    return platform::numbers::Strtod(text);
}

// An angle from a C string: decimal degrees, or "d/m/s" when it holds a "/".
LONG AngleOf(const char* text, bool dms)
{
    if (!dms)
        return SaturatedTrunc(LeadingDouble(text) * 3600000.0 + 0.5);
    int degrees = 0, minutes = 0;
    double seconds = 0.0;
    const char* rest = ScanSaturatedInt(text, degrees);
    if (rest && *rest == '/') {
        rest = ScanSaturatedInt(rest + 1, minutes);
        if (rest && *rest == '/')
            seconds = LeadingDouble(rest + 1);
    }
    const double whole = std::trunc(std::fabs(seconds) * 1000.0 + 0.5);
    if (!HasLeadingMinus(text))
        return SaturatedTrunc((degrees * 60.0 + minutes) * 60000.0 + std::trunc(seconds * 1000.0 + 0.5));
    return SaturatedTrunc((degrees * 60.0 - std::abs(static_cast<double>(minutes))) * 60000.0 - whole);
}

// A part of a position in place: its prefix read (positive dropped,
// negative made a minus sign), then the angle.
LONG PositionPart(char* part, char positive, char negative)
{
    if (*part == positive)
        ++part;
    else if (*part == negative)
        *part = '-';
    return AngleOf(part, std::strchr(part, '/') != nullptr);
}

// The eight bytes of the text from at, as one number with the first byte
// lowest; bytes past the end read 0.
std::uint64_t EightBytesAt(std::string_view text, size_t at)
{
    std::uint64_t bytes = 0;
    if constexpr (std::endian::native == std::endian::little) {
        if (at + 8 <= text.size()) {
            std::memcpy(&bytes, text.data() + at, 8);
            return bytes;
        }
        if (text.size() >= 8 && at < text.size()) {
            // The last eight, those before at shifted out.
            std::memcpy(&bytes, text.data() + text.size() - 8, 8);
            return bytes >> (8 * (at - (text.size() - 8)));
        }
    }
    for (size_t i = at; i < text.size() && i < at + 8; ++i)
        bytes |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * (i - at));
    return bytes;
}

// How many of the eight bytes (first byte lowest) from the first on are
// the digits "0".."9": a byte is one when its high half is 3 and its low
// half below 10, which no carry between bytes can change.
unsigned LeadingDigits(std::uint64_t bytes)
{
    const std::uint64_t notDigit = ((bytes & 0xF0F0F0F0F0F0F0F0) ^ 0x3030303030303030) |
                                   (((bytes & 0x0F0F0F0F0F0F0F0F) + 0x0606060606060606) & 0x1010101010101010);
    return notDigit == 0 ? 8 : static_cast<unsigned>(std::countr_zero(notDigit)) / 8;
}

// The number the first count (1..8) bytes write in digits, the first byte
// lowest: the others shifted out, the digits paired up in three steps.
std::uint64_t DigitsValue(std::uint64_t bytes, unsigned count)
{
    // A byte below "0" after the digits borrows only from the bytes above it.
    std::uint64_t value = (bytes - 0x3030303030303030) << (8 * (8 - count));
    value = value * 10 + (value >> 8);
    return ((value & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32)) +
            ((value >> 16) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32))) >>
           32;
}

// A part of a position as scripts write nearly every one: the prefix
// letter (either case) or a minus sign, then at most seven whole digits and
// seven decimals; the offset after it, 0 for any other form. Read in whole
// numbers: r, the decimal's 3,600,000-fold, is a whole number of
// hundredths and r + 1/2 lies at least 0.02 from every whole number, while
// the double arithmetic of DecimalPositionPart misses r by far less below
// 2^33 (and saturates above): so the angle is the one that path gives,
// r + 1/2 cut toward zero and held inside the range.
size_t PlainPositionPart(std::string_view text, size_t at, char positive, char negative, LONG& angle)
{
    bool negated = false;
    if (at < text.size() && (text[at] | 0x20) == (positive | 0x20)) {
        ++at;
    } else if (at < text.size() && (text[at] | 0x20) == (negative | 0x20)) {
        ++at;
        negated = true;
    }
    if (!negated && at < text.size() && text[at] == '-') {
        ++at;
        negated = true;
    }
    const std::uint64_t wholeBytes = EightBytesAt(text, at);
    const unsigned whole = LeadingDigits(wholeBytes);
    at += whole;
    std::uint64_t decimalBytes = 0;
    unsigned decimals = 0;
    if (at < text.size() && text[at] == '.') {
        decimalBytes = EightBytesAt(text, ++at);
        decimals = LeadingDigits(decimalBytes);
        at += decimals;
    }
    if (whole + decimals == 0 || whole == 8 || decimals == 8)
        return 0;
    static constexpr std::uint64_t kHundredthsPerUnit[] = {360000000, 36000000, 3600000, 360000,
                                                           36000,     3600,     360,     36};
    const std::uint64_t hundredths = (whole ? DigitsValue(wholeBytes, whole) * kHundredthsPerUnit[0] : 0) +
                                     (decimals ? DigitsValue(decimalBytes, decimals) * kHundredthsPerUnit[decimals] : 0);
    if (!negated) {
        angle = static_cast<LONG>(std::min<std::uint64_t>((hundredths + 50) / 100, INT32_MAX));
    } else {
        // A half added to -r is cut toward zero: -(r - 1/2) rounded down.
        const std::uint64_t down = hundredths > 50 ? (hundredths - 50) / 100 : 0;
        angle = down >= std::uint64_t{1} << 31 ? INT32_MIN : -static_cast<LONG>(down);
    }
    return at;
}

// A part of a position written in decimal degrees as scripts write them:
// the prefix letter (either case), then ShortDecimal and nothing else;
// false for any other form, left to PositionPart.
bool DecimalPositionPart(std::string_view part, char positive, char negative, LONG& angle)
{
    const auto isLetter = [&](char letter) { return !part.empty() && (part.front() | 0x20) == (letter | 0x20); };
    bool negated = false;
    if (isLetter(positive)) {
        part.remove_prefix(1);
    } else if (isLetter(negative)) {
        part.remove_prefix(1);
        // The letter's minus sign and a written one read as no number.
        if (!part.empty() && part.front() == '-')
            return false;
        negated = true;
    }
    double degrees = 0.0;
    if (part.empty() || ShortDecimal(part, degrees) != part.size())
        return false;
    angle = SaturatedTrunc((negated ? -degrees : degrees) * 3600000.0 + 0.5);
    return true;
}

} // namespace

LONG ParseMpsAngle(const CString& text) { return AngleOf(text, text.Find('/') >= 0); }

BOOL ParseMpsPosition(std::string_view view, LONG& latitude, LONG& longitude)
{
    // Decimal degrees, as almost every point of a script is written.
    LONG north = 0, east = 0;
    if (const size_t comma = PlainPositionPart(view, 0, 'N', 'S', north);
        comma != 0 && comma < view.size() && view[comma] == ',' &&
        PlainPositionPart(view, comma + 1, 'E', 'W', east) == view.size()) {
        latitude = north;
        longitude = east;
        return TRUE;
    }
    const size_t separator = view.find(',');
    if (separator != std::string_view::npos && DecimalPositionPart(view.substr(0, separator), 'N', 'S', north) &&
        DecimalPositionPart(view.substr(separator + 1), 'E', 'W', east)) {
        latitude = north;
        longitude = east;
        return TRUE;
    }
    // Any other ASCII text of the usual length is read in place, where no
    // byte can be part of a double-byte character.
    char ascii[64];
    if (view.size() < sizeof ascii &&
        std::all_of(view.begin(), view.end(), [](char ch) { return ch > 0 && static_cast<unsigned char>(ch) < 0x80; })) {
        std::transform(view.begin(), view.end(), ascii,
                       [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; });
        ascii[view.size()] = '\0';
        char* comma = std::strchr(ascii, ',');
        if (!comma || comma == ascii || comma[1] == '\0')
            return FALSE;
        *comma = '\0';
        latitude = PositionPart(ascii, 'N', 'S');
        longitude = PositionPart(comma + 1, 'E', 'W');
        return TRUE;
    }
    CString upper(view);
    upper.MakeUpper();
    const int comma = upper.Find(',');
    if (comma <= 0 || comma + 1 >= upper.GetLength())
        return FALSE;
    latitude = ParseMpsAngle(WithoutPrefix(upper.Left(comma), 'N', 'S'));
    longitude = ParseMpsAngle(WithoutPrefix(upper.Mid(comma + 1), 'E', 'W'));
    return TRUE;
}

BOOL ParseMpsCoordinates(const CString& text, std::vector<LONG>& latitudes, std::vector<LONG>& longitudes)
{
    latitudes.clear();
    longitudes.clear();
    CString coordinate;
    auto end = [&] {
        if (coordinate.IsEmpty())
            return;
        if (latitudes.size() == longitudes.size())
            latitudes.push_back(ParseMpsAngle(WithoutPrefix(coordinate, 'N', 'S')));
        else
            longitudes.push_back(ParseMpsAngle(WithoutPrefix(coordinate, 'E', 'W')));
        coordinate.Empty();
    };
    for (const char ch : text.view()) {
        if (std::isdigit(static_cast<unsigned char>(ch)) || (ch != '\0' && std::strchr("+-./NSEW", ch)))
            coordinate += ch;
        else if (ch == ',' || ch == '&')
            end();
        else if (!std::isspace(static_cast<unsigned char>(ch)))
            return FALSE;
    }
    end();
    return latitudes.size() == longitudes.size();
}

BOOL ParseMpsDateTime(const CString& text, int parts[6], time_t& time)
{
    const int blank = text.Find(' ');
    if (blank < 0)
        return FALSE;
    CStringArray date, clock;
    StringSplit("-", text.Left(blank), date, 4);
    StringSplit(":", text.Mid(blank + 1), clock, 4);
    if (date.GetSize() != 3 || clock.GetSize() != 3)
        return FALSE;
    for (int i = 0; i < 3; ++i) {
        parts[i] = MpsInteger(date[i]);
        parts[3 + i] = MpsInteger(clock[i]);
    }
    std::tm local{};
    // Held inside int: the numbers come from the script.
    local.tm_year = static_cast<int>(std::max<long long>(LONGLONG{parts[0]} - 1900, INT_MIN));
    local.tm_mon = static_cast<int>(std::max<long long>(LONGLONG{parts[1]} - 1, INT_MIN));
    local.tm_mday = parts[2];
    local.tm_hour = parts[3];
    local.tm_min = parts[4];
    local.tm_sec = parts[5];
    local.tm_isdst = -1;
    time = std::mktime(&local);
    return TRUE;
}

time_t DefaultMpsUpdateTime()
{
    std::tm local{};
    local.tm_year = 2030 - 1900;
    local.tm_mon = 10;
    local.tm_mday = 30;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

int MpsTextStyleIndex(const CString& word) { return IndexIn(word, kTextStyleWords); }
int MpsLineStyleIndex(const CString& word) { return IndexIn(word, kLineStyleWords); }
int MpsAreaStyleIndex(const CString& word) { return IndexIn(word, kAreaStyleWords); }
int MpsLabelPositionIndex(const CString& word) { return IndexIn(word, kLabelPositionWords); }

const char* MpsTextStyleWord(int index) { return WordAt(index, kTextStyleWords); }
const char* MpsLineStyleWord(int index) { return WordAt(index, kLineStyleWords); }
const char* MpsAreaStyleWord(int index) { return WordAt(index, kAreaStyleWords); }
const char* MpsLabelPositionWord(int index) { return WordAt(index, kLabelPositionWords); }

int MpsLabelAlignment(std::string_view word)
{
    if (word == "left")
        return 0;
    return word == "center" ? 2 : 1;
}
