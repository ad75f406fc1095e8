#pragma once
// The map-server script language (".mps"), read by the program and by the
// second-edition control alike: the file cut into statements, a statement
// into its command word and key/value parameters, and the value syntaxes
// of the keys. Texts are Shift-JIS and read a character at a time
// (MpsCharBytesAt), so that a double-byte character whose second byte is a
// backslash is never an escape. Where the two readers were written to differ (the last empty
// statement, the escapes, the sign of an angle, a colour's extra numbers)
// the difference is a named option; the defaults are the program's.
// Angles are milliseconds of arc. Pure functions; any thread.

#include "platform/core/arrays.h"
#include "platform/core/cstring.h"
#include "platform/text/mbchar.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The command table: a command's number is its row.
enum MPSCommand : int {
    kMpsNoCommand = 0,
    kMpsZazodoraz = 1,
    kMpsMap,
    kMpsKanji,
    kMpsGeoref,
    kMpsTheme,
    kMpsMessage,
    kMpsSetScale,
    kMpsGroup,
    kMpsPoint,
    kMpsLine,
    kMpsArea,
    kMpsCircle,
    kMpsRect,
    kMpsText,
    kMpsLegend,
    kMpsDisp,
    kMpsPick,
    kMpsInput,
    kMpsAddon,
    kMpsIcon,
    kMpsReportError,
    kMpsDebug,
    kMpsComment,
    kMpsInit,
    kMpsUnknownCommand = 25,
};

// The bytes of the character at text[index] as a script is read: 2 for a
// lead byte followed by a byte that can end a double-byte character, else
// 1. A script that is not Shift-JIS (UTF-8 from a web server or an add-on)
// so never hides a double quote, ";", "/", "=" or a blank behind a byte of
// the lead range, while Shift-JIS reads as it always has: a second byte
// 0x5C ("\") is still part of its character, never an escape.
// Inline: the readers take this step at every byte of a script.
inline size_t MpsCharBytesAt(std::string_view text, size_t index)
{
    return platform::text::IsLeadByte(static_cast<unsigned char>(text[index])) && index + 1 < text.size() &&
                   platform::text::IsTrailByte(static_cast<unsigned char>(text[index + 1]))
               ? 2
               : 1;
}

// The escapes of quoted values. The program's (ReadMpsEscapes): "\\" one
// backslash and "\t" a TAB. The control's: "\"" a double quote that
// neither opens nor closes a value (a TAB in a value becomes one too), then
// "\\" one backslash. Where the control cuts a file into statements and
// comments, an escaped quote neither opens nor closes a value either, while
// a quote after a doubled backslash does, as a script written with its
// backslashes doubled has it.
enum class MpsEscapes { tabAndBackslash, quoteAndBackslash };

// Whether an empty piece after the last ";" is a statement: the program
// runs it, the control drops it with the other empty pieces.
enum class MpsLastStatement { keptWhenEmpty, droppedWhenEmpty };

// The statements of a script's lines (without their line ends): each line
// loses what follows a "//" outside double quotes and has its TABs made
// blanks; empty lines are dropped, the others joined with one blank and
// cut at every ";" outside double quotes. Empty pieces are dropped (the
// last one as the option says). No line left gives no statement.
// The statements keep every byte, a NUL too. The result is the first line
// (from 1) that cannot be read so: one with a NUL byte in a statement, or
// the one where the statement begins whose double quote is never closed,
// so that it runs on to the end of the file (a file cut off in the middle
// of a value, or a quote forgotten); 0 when every line reads. With the
// control's escapes, an escaped quote neither opens nor closes a value.
int JoinMpsStatements(const std::vector<std::string_view>& lines, MpsLastStatement last,
                      CStringArray& statements, MpsEscapes escapes = MpsEscapes::tabAndBackslash);
int JoinMpsStatements(const std::vector<std::string_view>& lines, MpsLastStatement last,
                      std::vector<CString>& statements, MpsEscapes escapes = MpsEscapes::tabAndBackslash);
// The same over a file's text (line ends LF or CR LF), the last piece kept.
int SplitMpsStatements(std::string_view fileText, CStringArray& statements);

// The statement's command word (before the first blank, leading blanks
// gone) and its parameter text (after that blank).
void SplitMpsCommand(const CString& statement, CString& word, CString& parameters);
// The same as parts of the statement, for a run that copies neither.
struct MpsCommandParts {
    std::string_view word;
    std::string_view parameters;
};
MpsCommandParts SplitMpsCommand(std::string_view statement);
// The row of the word in the command table, compared byte for byte; 0 for
// an empty word, kMpsUnknownCommand for a word not in the table.
int LookupMpsCommand(std::string_view word);
inline int LookupMpsCommand(const CString& word) { return LookupMpsCommand(word.view()); }

// Whether "\n" is a line break (CR LF) in a value: only in the texts that
// may hold one (a theme, a message, a tip).
enum class MpsLineBreakEscape { kept, read };
// The program's escapes, read in one pass from the left so that a doubled
// backslash never starts another escape ("C:\\temp" is C:\temp): "\\" one
// backslash, "\t" a TAB, "\n" a CR LF as the option says; any other
// backslash stays. A double-byte character whose second byte is a backslash
// is never an escape.
CString ReadMpsEscapes(const CString& value, MpsLineBreakEscape lineBreaks);

// The key/value pairs of a parameter text in the order written. A bare word
// is a flag (a key with an empty value); a value counts only when written
// with double quotes, which it loses, and its escapes are read.
std::vector<std::pair<std::string, CString>> ReadMpsParameters(const CString& parameterText, MpsEscapes escapes);

// The pairs of a parameter text by key with the program's escapes; a key
// given twice keeps its last value. It keeps its own copy of the text,
// without going to the heap for a statement of the usual length: a script
// makes one for every statement it runs.
class CMPSParameters {
public:
    explicit CMPSParameters(std::string_view parameterText);
    // Its entries point into its own text.
    CMPSParameters(const CMPSParameters&) = delete;
    CMPSParameters& operator=(const CMPSParameters&) = delete;

    // The lookups are inline, so that a key written in the call is read
    // when the call is compiled (KeyStart).
    BOOL Has(std::string_view key) const { return Find(key) != nullptr; }
    // The value, empty when the key is absent.
    CString Get(std::string_view key) const { return Read(Find(key), MpsLineBreakEscape::kept); }
    // The same without a copy where the value holds no escape, else read
    // into the buffer; valid while both live.
    std::string_view View(std::string_view key, std::string& buffer) const { return View(Find(key), buffer); }
    // FALSE, value unchanged, when the key is absent.
    BOOL Lookup(std::string_view key, CString& value) const
    {
        return Read(Find(key), MpsLineBreakEscape::kept, value);
    }
    // The same for a text that may hold line breaks: "\n" read as CR LF in
    // the same pass as the other escapes.
    CString GetText(std::string_view key) const { return Read(Find(key), MpsLineBreakEscape::read); }
    BOOL LookupText(std::string_view key, CString& value) const
    {
        return Read(Find(key), MpsLineBreakEscape::read, value);
    }

private:
    // Where a key and its value stand in the text: 32 bits are enough for
    // any statement (a CString's length is an int), and small entries are
    // quicker to write and to search.
    struct Entry {
        // The key's first eight bytes (KeyStart).
        std::uint64_t keyStart;
        std::uint32_t keyAt;
        std::uint32_t keyLength;
        std::uint32_t valueAt;
        std::uint32_t valueLength;
        // The value holds a backslash, which may begin an escape.
        bool backslash;
    };
    // Up to the first eight bytes of a key in one number, the bytes past its
    // end 0: two keys of one length are equal when these and the bytes after
    // them are, so that most keys compare whole at once.
    static constexpr std::uint64_t KeyStart(std::string_view key)
    {
        std::uint64_t start = 0;
        for (size_t i = 0; i < key.size() && i < sizeof start; ++i)
            start |= std::uint64_t{static_cast<unsigned char>(key[i])} << (8 * i);
        return start;
    }
    bool Matches(const Entry& entry, std::string_view key, std::uint64_t start) const
    {
        return entry.keyStart == start && entry.keyLength == key.size() &&
               (key.size() <= sizeof start ||
                key.substr(sizeof start) == std::string_view(m_text + entry.keyAt + sizeof start, key.size() - sizeof start));
    }
    // The last entry of the key: a key given twice keeps its last value.
    const Entry* Find(std::string_view key) const
    {
        const std::uint64_t start = KeyStart(key);
        if (!m_moreEntries.empty())
            return FindFromMore(key, start);
        for (size_t i = m_nEntries; i-- > 0;)
            if (Matches(m_entries[i], key, start))
                return &m_entries[i];
        return nullptr;
    }
    const Entry* FindFromMore(std::string_view key, std::uint64_t start) const;
    // The value with its escapes read; empty or FALSE without an entry.
    CString Read(const Entry* entry, MpsLineBreakEscape lineBreaks) const;
    BOOL Read(const Entry* entry, MpsLineBreakEscape lineBreaks, CString& value) const;
    std::string_view View(const Entry* entry, std::string& buffer) const;
    // As written between the quotes: the escapes are read on the way out.
    std::string_view Value(const Entry& entry) const { return std::string_view(m_text + entry.valueAt, entry.valueLength); }

    // A new entry past the first few, and a value written with quotes
    // inside it given its bytes without them where it stands (the length
    // left). Not inline: the heap the one may go to and the bytes the
    // other writes would make the compiler reload, at every pair, what it
    // holds of this object and of the text.
    [[gnu::noinline]] Entry& MoreEntry();
    [[gnu::noinline]] size_t TakeOutQuotes(size_t at, std::string_view value);
    // Adds a pair (a key without a value is a flag). Written field by field
    // where it stays: an entry made first and then copied is read back in
    // blocks that straddle the stores just made, which stalls the copy.
    void Add(std::uint64_t keyStart, size_t keyAt, size_t keyLength, size_t valueAt, size_t valueLength,
             bool backslash)
    {
        Entry& entry = m_nEntries < std::size(m_entries) ? m_entries[m_nEntries++] : MoreEntry();
        entry.keyStart = keyStart;
        entry.keyAt = static_cast<std::uint32_t>(keyAt);
        entry.keyLength = static_cast<std::uint32_t>(keyLength);
        entry.valueAt = static_cast<std::uint32_t>(valueAt);
        entry.valueLength = static_cast<std::uint32_t>(valueLength);
        entry.backslash = backslash;
    }
    // The parameter text, each value's quotes taken out where it stands:
    // in m_inline when it fits, else in m_long.
    char* m_text = m_inline;
    char m_inline[256];
    std::string m_long;
    // Every pair in the order written. A statement has a few keys, which a
    // search finds sooner than a hash table is built; the pairs past the
    // first few go to m_moreEntries.
    Entry m_entries[12];
    size_t m_nEntries = 0;
    std::vector<Entry> m_moreEntries;
};

// The leading decimal integer (blanks and a sign allowed), 0 when there is
// none; held inside the range instead of overflowing. A text given with
// its length reads as a CString of it does, up to its first NUL.
int MpsInteger(std::string_view text);
LONGLONG MpsInteger64(std::string_view text);
inline int MpsInteger(const CString& text) { return MpsInteger(text.view()); }
inline int MpsInteger(const char* text) { return MpsInteger(std::string_view(text)); }
inline LONGLONG MpsInteger64(const CString& text) { return MpsInteger64(text.view()); }
inline LONGLONG MpsInteger64(const char* text) { return MpsInteger64(std::string_view(text)); }
// "\n" made CR LF, never inside a double-byte character.
CString MpsLineBreaks(const CString& text);
// Up to seven numbers joined by "."; number i counts 256^i. A text given
// with its length reads as a CString of it does.
LONGLONG ParseGenreCode(std::string_view text);
inline LONGLONG ParseGenreCode(const CString& text) { return ParseGenreCode(text.view()); }
inline LONGLONG ParseGenreCode(const char* text) { return ParseGenreCode(std::string_view(text)); }
// The reverse: the code's bytes from the least significant up to the most
// significant one that is not 0, joined by "."; "0" for code 0.
CString GenreCodeToText(LONGLONG code);
// What follows a colour's third number after a ",": the program refuses
// the colour, the control reads the third number up to it.
enum class MpsColourTail { refused, ignored };
// "r,g,b" with each number 0..255; anything else is black.
COLORREF ParseMpsColor(const CString& text, MpsColourTail tail = MpsColourTail::refused);
// The number after the first "/" (else the whole text), "," removed.
int ParseMpsScale(const CString& text);
// An angle: decimal degrees, or "d/m/s"; held inside the range. A "d/m/s"
// angle is negative when it starts with "-" (the degrees then counting with
// the minutes and seconds as magnitudes), so "0/30/0" is half a degree
// north or east, as the program's script writer puts it down, and
// "-0/30/0" half a degree south or west.
LONG ParseMpsAngle(const CString& text);
// "latitude,longitude", with N/S and E/W allowed in front (either case);
// FALSE when a part is missing.
BOOL ParseMpsPosition(std::string_view text, LONG& latitude, LONG& longitude);
inline BOOL ParseMpsPosition(const CString& text, LONG& latitude, LONG& longitude)
{
    return ParseMpsPosition(text.view(), latitude, longitude);
}
inline BOOL ParseMpsPosition(const char* text, LONG& latitude, LONG& longitude)
{
    return ParseMpsPosition(std::string_view(text), latitude, longitude);
}
// Latitudes and longitudes alternating, separated by "," or "&" (blanks
// skipped, empty coordinates passed over); FALSE for any other character
// or a list ending after a latitude.
BOOL ParseMpsCoordinates(const CString& text, std::vector<LONG>& latitudes, std::vector<LONG>& longitudes);
// "yyyy-mm-dd hh:mm:ss" as local time; FALSE when the text is not of that
// form (the six parts and the time unchanged).
BOOL ParseMpsDateTime(const CString& text, int parts[6], time_t& time);
// 2030-11-30 00:00:00 local time, the update time of a script that names
// none.
time_t DefaultMpsUpdateTime();

// The index of the word in its list, -1 when it is not there.
int MpsTextStyleIndex(const CString& word);   // "plain", "frame#1", "frame#2"
int MpsLineStyleIndex(const CString& word);   // "line#0" .. "line#4"
int MpsAreaStyleIndex(const CString& word);   // "hatch#0" .. "hatch#5", "fill"
// "center", "top", "right", "bottom", "left", "topright", "bottomright",
// "bottomleft", "topleft".
int MpsLabelPositionIndex(const CString& word);
// The word of an index in those lists; empty outside them.
const char* MpsTextStyleWord(int index);
const char* MpsLineStyleWord(int index);
const char* MpsAreaStyleWord(int index);
const char* MpsLabelPositionWord(int index);
// "strformat": "left" 0, "center" 2, anything else 1 (the mark placements).
int MpsLabelAlignment(std::string_view word);
