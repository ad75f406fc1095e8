#include "mpslanguage.h"

#include "foundation/mbstring.h"
#include "foundation/numbertext.h"
#include "foundation/saturatedtrunc.h"
#include "foundation/stringutil.h"

#include "platform/text/mbchar.h"
#include "platform/text/textlines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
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

bool IsNegative(const char* text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return *text == '-';
}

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
    const auto match = [](__m128i block, char ch) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(ch))));
    };
    while (size >= 16 && i < size) {
        const size_t at = std::min(i, size - 16);
        const auto before = static_cast<unsigned>(i - at);
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        const unsigned quotes = match(block, '"') >> before;
        // Bit n: an odd number of quotes up to byte n.
        unsigned odd = quotes;
        odd ^= odd << 1;
        odd ^= odd << 2;
        odd ^= odd << 4;
        odd ^= odd << 8;
        const unsigned quotedForStatements = (inside & 1U) ? ~odd : odd;
        const unsigned quotedForComment = (inside & 2U) ? ~odd : odd;
        const unsigned always = (match(block, '\t') | match(block, '\0') | match(block, '\\') |
                                 static_cast<unsigned>(_mm_movemask_epi8(block))) >> before;
        const unsigned stops = ((match(block, ';') >> before) & ~quotedForStatements) |
                               ((match(block, '/') >> before) & ~quotedForComment) | always;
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

// Calls take(std::string&&) for each statement of the lines, in one pass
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
    const bool quoteEscapes = escapes == MpsEscapes::quoteAndBackslash;
    std::string statement;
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
                    statement += ' ';
                joinedAny = lineJoined = true;
            }
            const std::string_view piece = line.substr(pieceStart, end - pieceStart);
            statement.append(piece);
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
                    if (!statement.empty())
                        take(std::move(statement));
                    statement.clear();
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
                statement += ' ';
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
    if (!statement.empty() || (joinedAny && last == MpsLastStatement::keptWhenEmpty))
        take(std::move(statement));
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
    return ForEachMpsStatement(lines, last, escapes, [&](std::string&& statement) {
        statements.SetSize(statements.GetSize() + 1);
        statements[statements.GetUpperBound()] = CString(std::move(statement));
    });
}

int JoinMpsStatements(const std::vector<std::string_view>& lines, MpsLastStatement last,
                      std::vector<CString>& statements, MpsEscapes escapes)
{
    statements.clear();
    // Most statements take a line of their own.
    statements.reserve(lines.size());
    return ForEachMpsStatement(lines, last, escapes,
                               [&](std::string&& statement) { statements.emplace_back(std::move(statement)); });
}

int SplitMpsStatements(std::string_view fileText, CStringArray& statements)
{
    return JoinMpsStatements(platform::text::TextLines(fileText), MpsLastStatement::keptWhenEmpty, statements);
}

void SplitMpsCommand(const CString& statement, CString& word, CString& parameters)
{
    std::string_view text = statement.view();
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    const size_t blank = text.find(' ');
    word = CString(text.substr(0, blank));
    parameters = blank == std::string_view::npos ? CString() : CString(text.substr(blank + 1));
}

int LookupMpsCommand(const CString& word)
{
    if (word.IsEmpty())
        return kMpsNoCommand;
    for (int i = 0; i < static_cast<int>(std::size(kCommands)); ++i)
        if (word.view() == kCommands[i])
            return i + 1;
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

// Calls take(key, value) for each pair of a parameter text, in one pass over
// it: the text is cut at blanks and "=" outside double quotes (empty pieces
// dropped); a piece after a key is its value when it holds a double quote,
// given with its quotes (WithoutQuotes); otherwise the key is a flag, given
// an empty value, and the piece the next key. The program's escapes are left
// for the reader of each value, which alone knows whether "\n" is a line
// break. take may change the bytes of a value it was given.
template <typename Take>
void ForEachRawMpsPair(std::string_view text, Take take)
{
    std::string_view key;
    bool pending = false;
    auto piece = [&](size_t start, size_t end, bool hasQuote) {
        if (start == end)
            return;
        const std::string_view token = text.substr(start, end - start);
        if (pending && hasQuote) {
            take(key, token);
            pending = false;
            return;
        }
        if (pending)
            take(key, std::string_view());
        key = token;
        pending = true;
    };
    // Byte by byte: neither a double quote, a blank nor "=" can be either
    // byte of a double-byte character.
    bool hasQuote = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"') {
            hasQuote = true;
            i = text.find('"', i + 1);
            if (i == std::string_view::npos)
                break;
        } else if (ch == ' ' || ch == '=') {
            piece(start, i, hasQuote);
            start = i + 1;
            hasQuote = false;
        }
    }
    piece(start, text.size(), hasQuote);
    if (pending)
        take(key, std::string_view());
}

// The pairs with their quotes gone (the program's escapes left in).
std::vector<std::pair<std::string, CString>> ReadRawMpsParameters(const CString& parameterText, MpsEscapes escapes)
{
    std::vector<std::pair<std::string, CString>> pairs;
    if (escapes == MpsEscapes::tabAndBackslash) {
        ForEachRawMpsPair(parameterText.view(), [&](std::string_view key, std::string_view value) {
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

CMPSParameters::CMPSParameters(const CString& parameterText) : m_text(parameterText.str())
{
    // Room for the keys of most statements at once.
    m_entries.reserve(8);
    ForEachRawMpsPair(m_text, [&](std::string_view key, std::string_view value) {
        // The value loses its quotes where it stands: it can only shrink.
        const size_t valueAt = value.empty() ? 0 : static_cast<size_t>(value.data() - m_text.data());
        size_t length = 0;
        for (const char ch : value)
            if (ch != '"')
                m_text[valueAt + length++] = ch;
        if (Entry* known = Find(key)) {
            known->valueAt = valueAt;
            known->valueLength = length;
        } else {
            m_entries.push_back({static_cast<size_t>(key.data() - m_text.data()), key.size(), valueAt, length});
        }
    });
}

CMPSParameters::Entry* CMPSParameters::Find(std::string_view key)
{
    // Keys are a few bytes long: compared in place, without a call.
    for (Entry& entry : m_entries)
        if (entry.keyLength == key.size() && std::equal(key.begin(), key.end(), m_text.begin() + static_cast<std::ptrdiff_t>(entry.keyAt), [](char a, char b) { return a == b; }))
            return &entry;
    return nullptr;
}

const CMPSParameters::Entry* CMPSParameters::Find(std::string_view key) const
{
    return const_cast<CMPSParameters*>(this)->Find(key);
}

std::string_view CMPSParameters::Value(const Entry& entry) const
{
    return std::string_view(m_text).substr(entry.valueAt, entry.valueLength);
}

CString CMPSParameters::Get(const char* key) const
{
    CString value;
    Lookup(key, value);
    return value;
}

BOOL CMPSParameters::Lookup(const char* key, CString& value) const
{
    const Entry* found = Find(key);
    if (!found)
        return FALSE;
    value = ReadEscapes(Value(*found), MpsLineBreakEscape::kept);
    return TRUE;
}

CString CMPSParameters::GetText(const char* key) const
{
    CString value;
    LookupText(key, value);
    return value;
}

BOOL CMPSParameters::LookupText(const char* key, CString& value) const
{
    const Entry* found = Find(key);
    if (!found)
        return FALSE;
    value = ReadEscapes(Value(*found), MpsLineBreakEscape::read);
    return TRUE;
}

int MpsInteger(const CString& text) { return SaturatedAtoi(text); }

LONGLONG MpsInteger64(const CString& text) { return SaturatedAtoi64(text); }

CString MpsLineBreaks(const CString& text) { return Replaced(text, "\\n", "\r\n"); }

LONGLONG ParseGenreCode(const CString& text)
{
    if (text.IsEmpty())
        return 0;
    // Wraps as the 64-bit code always has: the code is an identifier.
    ULONGLONG code = 0;
    const std::string_view view = text.view();
    if (std::all_of(view.begin(), view.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        // Every code of a script: each number read where it stands, up to
        // its "." (the seventh takes the rest).
        const char* part = text;
        for (int i = 0; i < 7 && part; ++i) {
            code += static_cast<ULONGLONG>(static_cast<LONGLONG>(SaturatedAtoi(part))) << (8 * i);
            part = std::strchr(part, '.');
            if (part)
                ++part;
        }
        return static_cast<LONGLONG>(code);
    }
    CStringArray parts;
    StringSplit(".", text, parts, 7);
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

// The number strtod reads at the start of the text. The plain decimal forms
// of a script are read by from_chars, which gives the same nearest double
// without strtod's passes over the text; blanks, a "+", hexadecimal, words
// and numbers out of range are left to strtod.
double LeadingDouble(const char* text)
{
    const char* digits = text + (*text == '-' ? 1 : 0);
    const bool plain = (*digits >= '0' && *digits <= '9') || *digits == '.';
    if (plain && !(digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))) {
        double value = 0.0;
        if (std::from_chars(text, text + std::strlen(text), value).ec == std::errc())
            return value;
    }
    return std::strtod(text, nullptr);
}

// An angle from a C string: decimal degrees, or "d/m/s" when it holds a "/".
LONG AngleOf(const char* text, bool dms, MpsAngleSign sign)
{
    if (!dms)
        return SaturatedTrunc(LeadingDouble(text) * 3600000.0 + 0.5);
    int degrees = 0, minutes = 0;
    double seconds = 0.0;
    const char* rest = ScanSaturatedInt(text, degrees);
    if (rest && *rest == '/') {
        rest = ScanSaturatedInt(rest + 1, minutes);
        if (rest && *rest == '/')
            seconds = std::strtod(rest + 1, nullptr);
    }
    const double whole = std::trunc(std::fabs(seconds) * 1000.0 + 0.5);
    if (sign == MpsAngleSign::leadingMinus ? !IsNegative(text) : degrees > 0)
        return SaturatedTrunc((degrees * 60.0 + minutes) * 60000.0 + std::trunc(seconds * 1000.0 + 0.5));
    return SaturatedTrunc((degrees * 60.0 - std::abs(static_cast<double>(minutes))) * 60000.0 - whole);
}

// A part of a position in place: its prefix read (positive dropped,
// negative made a minus sign), then the angle.
LONG PositionPart(char* part, char positive, char negative, MpsAngleSign sign)
{
    if (*part == positive)
        ++part;
    else if (*part == negative)
        *part = '-';
    return AngleOf(part, std::strchr(part, '/') != nullptr, sign);
}

} // namespace

LONG ParseMpsAngle(const CString& text, MpsAngleSign sign) { return AngleOf(text, text.Find('/') >= 0, sign); }

BOOL ParseMpsPosition(const CString& text, LONG& latitude, LONG& longitude, MpsAngleSign sign)
{
    // Every point of a script has one: an ASCII text of the usual length is
    // read in place, where no byte can be part of a double-byte character.
    char ascii[64];
    const std::string_view view = text.view();
    if (view.size() < sizeof ascii &&
        std::all_of(view.begin(), view.end(), [](char ch) { return ch > 0 && static_cast<unsigned char>(ch) < 0x80; })) {
        std::transform(view.begin(), view.end(), ascii,
                       [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; });
        ascii[view.size()] = '\0';
        char* comma = std::strchr(ascii, ',');
        if (!comma || comma == ascii || comma[1] == '\0')
            return FALSE;
        *comma = '\0';
        latitude = PositionPart(ascii, 'N', 'S', sign);
        longitude = PositionPart(comma + 1, 'E', 'W', sign);
        return TRUE;
    }
    CString upper = text;
    upper.MakeUpper();
    const int comma = upper.Find(',');
    if (comma <= 0 || comma + 1 >= upper.GetLength())
        return FALSE;
    latitude = ParseMpsAngle(WithoutPrefix(upper.Left(comma), 'N', 'S'), sign);
    longitude = ParseMpsAngle(WithoutPrefix(upper.Mid(comma + 1), 'E', 'W'), sign);
    return TRUE;
}

BOOL ParseMpsCoordinates(const CString& text, std::vector<LONG>& latitudes, std::vector<LONG>& longitudes,
                         MpsAngleSign sign)
{
    latitudes.clear();
    longitudes.clear();
    CString coordinate;
    auto end = [&] {
        if (coordinate.IsEmpty())
            return;
        if (latitudes.size() == longitudes.size())
            latitudes.push_back(ParseMpsAngle(WithoutPrefix(coordinate, 'N', 'S'), sign));
        else
            longitudes.push_back(ParseMpsAngle(WithoutPrefix(coordinate, 'E', 'W'), sign));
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

int MpsLabelAlignment(const CString& word)
{
    if (word == "left")
        return 0;
    return word == "center" ? 2 : 1;
}
