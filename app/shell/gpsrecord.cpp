/*
 * Turns a block of driver text into records. ParseGpsBlock cuts the block into lines, normalises
 * each one and applies it to a single record that gathers values from line to line. When a line
 * completes something, the record is delivered and ResetSent clears just the part that was sent,
 * so values such as the receiver id carry over to the records after it. Lines that are unknown or
 * malformed deliver nothing, and parsing goes on with the next.
 */
#include "gpsrecord.h"

#include "foundation/dmstext.h"
#include "foundation/latlong.h"
#include "foundation/numbertext.h"
#include "platform/text/mbchar.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// Caps the scan whatever size the caller passes.
constexpr size_t kMaxBlockBytes = 1023;

// Splits at every comma and returns at least one field, even for an empty text, so callers may
// read fields[0] unchecked. "2,5," gives "2", "5" and "". A comma is never the second byte of a
// CP932 character, so searching by bytes is enough.
std::vector<CString> Fields(const CString& value)
{
    // The count includes an empty last field.
    std::vector<CString> fields;
    const std::string_view text = value.view();
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        fields.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// A driver's number past 32 bits is held at the range's end: cut to its low
// bits it would pass as a small unit, status or track length it never sent.
LONG Integer(const CString& text) { return SaturatedAtoi(text.view()); }

// Packs the parts with red in the lowest byte, as COLORREF wants: 255, 128, 0 gives 0x0080FF. Each
// part keeps only its low eight bits, so 256 counts as 0.
COLORREF Rgb(const CString& red, const CString& green, const CString& blue)
{
    return (Integer(red) & 0xFF) | (Integer(green) & 0xFF) << 8 | (Integer(blue) & 0xFF) << 16;
}

CString WithoutQuotes(const CString& text)
{
    CString result = text;
    result.Remove('"');
    return result;
}

// The degrees of a position text. The sign is the text's own "-": the
// conversion alone would take a degree field of 0 as negative and put
// "N0:30:00" south of the equator.
double PositionDegrees(const CString& text)
{
    // The sign is taken off before the conversion and put back after it: "-0/30/0" is converted as
    // "0/30/0" and becomes -0.5.
    const bool negative = !text.IsEmpty() && text[0] == '-';
    double degrees = 0;
    ParseDmsTextMsec(negative ? text.Mid(1) : text, degrees);
    return negative ? -std::fabs(degrees) : std::fabs(degrees);
}

// Called after each STS, LAT and LON line, so the three may come in any order and the last one
// completes the position. ResetSent clears the status and both texts, so the next position needs
// all three again.
BOOL TryPosition(GpsRecord& record)
{
    if ((record.status != 2 && record.status != 3) || record.latitudeText.IsEmpty() || record.longitudeText.IsEmpty())
        return FALSE;
    record.latitude = PositionDegrees(record.latitudeText);
    record.longitude = PositionDegrees(record.longitudeText);
    record.longitude = FoldedLongitude(record.longitude);
    record.kind = GpsRecord::kPosition;
    return TRUE;
}

// The hemisphere letter to a sign, ':' to '/'; FALSE for any other first
// character, which leaves the text as it was.
BOOL HemisphereText(const CString& value, char positive, char negative, CString& text)
{
    if (value.IsEmpty() || (value[0] != positive && value[0] != negative))
        return FALSE;
    // "S35:41:22.5" becomes "-35/41/22.5"; for a positive letter just the letter goes.
    CString result = value[0] == positive ? value.Mid(1) : "-" + value.Mid(1);
    result.Replace(':', '/');
    text = result;
    return TRUE;
}

// The command and the number of fields together choose the form: "1" alone asks for the default
// colours, "1" with six numbers gives two colours, and "2" takes a number and a text. Any other
// combination is refused with the kind still kNone.
BOOL ApplyMark(const CString& value, GpsRecord& record)
{
    const std::vector<CString> fields = Fields(value);
    record.markCommand = Integer(fields[0]);
    if (record.markCommand == 1 && fields.size() == 1) {
        record.hasColor1 = record.hasColor2 = FALSE;
    } else if (record.markCommand == 1 && fields.size() == 7) {
        record.hasColor1 = record.hasColor2 = TRUE;
        record.color1 = Rgb(fields[1], fields[2], fields[3]);
        record.color2 = Rgb(fields[4], fields[5], fields[6]);
    } else if (record.markCommand == 2 && fields.size() == 3) {
        record.markNumber = Integer(fields[1]);
        record.markText = WithoutQuotes(fields[2]);
    } else {
        return FALSE;
    }
    record.kind = GpsRecord::kMark;
    return TRUE;
}

BOOL ApplyTrack(const CString& value, GpsRecord& record)
{
    // Nothing from an earlier track line counts for this one. The colours themselves may keep old
    // values, as the two flags tell whether they apply.
    record.hasTrackColor = record.hasPointColor = FALSE;
    record.trackLength = 0;
    const std::vector<CString> fields = Fields(value);
    record.trackCommand = Integer(fields[0]);
    switch (record.trackCommand) {
    // These commands take no values, and further fields are ignored.
    case 0:
    case 9:
        break;
    case 1:
    case 2:
        // Four fields are the command and one colour, seven the command and two colours; the count
        // is checked before the fields are read.
        if (fields.size() != 4 && fields.size() != 7)
            return FALSE;
        record.hasTrackColor = TRUE;
        record.trackColor = Rgb(fields[1], fields[2], fields[3]);
        if (fields.size() == 7) {
            record.hasPointColor = TRUE;
            record.pointColor = Rgb(fields[4], fields[5], fields[6]);
        }
        break;
    case 8:
        if (fields.size() != 2)
            return FALSE;
        // The range is not checked here; the track that receives the length may refuse it.
        record.trackLength = Integer(fields[1]);
        break;
    default:
        return FALSE;
    }
    record.kind = GpsRecord::kTrack;
    return TRUE;
}

} // namespace

void GpsRecord::ResetSent()
{
    // The kind chooses what to clear, so it has to be reset last. The receiver id is in none of
    // the cases and stays for the following records.
    switch (kind) {
    case kVersion:
        version.Empty();
        break;
    case kPosition:
        status = 0;
        latitudeText.Empty();
        longitudeText.Empty();
        break;
    case kText:
        text.Empty();
        break;
    case kMark:
        markCommand = 0;
        hasColor1 = hasColor2 = FALSE;
        color1 = color2 = 0;
        markText.Empty();
        markNumber = 0;
        break;
    case kTrack:
        trackCommand = 0;
        hasTrackColor = hasPointColor = FALSE;
        trackColor = pointColor = 0;
        trackLength = 0;
        break;
    case kSelectUnit:
        unitId = 0;
        break;
    default:
        break;
    }
    kind = kNone;
}

std::vector<CString> GpsBlockLines(const char* buffer, size_t size)
{
    std::vector<CString> lines;
    if (!buffer)
        return lines;
    // The length is bounded before the search, so a buffer without a zero byte is not read past
    // the given size.
    const std::string_view block(buffer, strnlen(buffer, std::min(size, kMaxBlockBytes)));
    for (size_t start = 0;;) {
        const size_t end = block.find("\r\n", start);
        if (end == std::string_view::npos)
            return lines;
        // "A", CR LF, "B", CR LF, "C" gives "A" and "B". An empty line is kept here and refused
        // later for want of a "=".
        lines.emplace_back(block.substr(start, end - start));
        start = end + 2;
    }
}

CString NormalizeGpsLine(const CString& line)
{
    CString blankless = line;
    blankless.Remove(' ');
    std::string result(blankless.view());
    bool quoted = false;
    // Steps by whole characters: the second byte of a double-byte character can equal a letter
    // such as 'a', and raising it would turn the character into another one. The quotes stay in
    // the text, since they mark what keeps its case: rtx="ab c" becomes RTX="abc".
    for (size_t i = 0; i < result.size();) {
        const size_t bytes = platform::text::CharBytesAt(result, i);
        if (bytes == 1) {
            if (result[i] == '"')
                quoted = !quoted;
            else if (!quoted && result[i] >= 'a' && result[i] <= 'z')
                result[i] = static_cast<char>(result[i] - 'a' + 'A');
        }
        i += bytes;
    }
    return CString(result);
}

BOOL ApplyGpsLine(const CString& line, GpsRecord& record)
{
    // The first "=" ends the key, so a value may hold more of them: "RTX=A=B" has the value "A=B".
    const int equals = line.Find('=');
    if (equals < 0)
        return FALSE;
    const CString key = line.Left(equals);
    const CString value = line.Mid(equals + 1);
    static const char* const kKeys[] = {"VER", "RID", "STS", "LAT", "LON", "RTX", "MRK", "RUT", "MID"};
    if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* known) { return key == known; }) ==
        std::end(kKeys))
        return FALSE;
    // Cleared for every known key, so a line that finishes nothing leaves no kind from an earlier
    // line behind.
    record.kind = GpsRecord::kNone;
    if (key == "VER") {
        record.version = value;
        record.kind = GpsRecord::kVersion;
        return FALSE;
    }
    // Stored without finishing a record; it tells which unit the later records of the block belong
    // to.
    if (key == "RID") {
        record.receiverId = Integer(value);
        return FALSE;
    }
    if (key == "STS") {
        record.status = Integer(value);
        return TryPosition(record);
    }
    // A refused text skips TryPosition, so a bad line cannot send a position made of older values.
    if (key == "LAT")
        return HemisphereText(value, 'N', 'S', record.latitudeText) && TryPosition(record);
    if (key == "LON")
        return HemisphereText(value, 'E', 'W', record.longitudeText) && TryPosition(record);
    if (key == "RTX") {
        record.text = WithoutQuotes(value);
        record.kind = GpsRecord::kText;
        return TRUE;
    }
    if (key == "MRK")
        return ApplyMark(value, record);
    if (key == "RUT")
        return ApplyTrack(value, record);
    // Only "MID" gets this far, because the key list let no other key through. A key added to that
    // list needs its own branch above, or it would be taken as a unit selection.
    record.unitId = Integer(value);
    record.kind = GpsRecord::kSelectUnit;
    return TRUE;
}

void ParseGpsBlock(const char* buffer, size_t size, const std::function<void(const GpsRecord&)>& deliver)
{
    // Made anew for each block, so a receiver id or half a position does not reach the next one.
    // The lines RID=3, STS=2, LAT=N35:30:00 and LON=E139:45:00 deliver one record, at the last
    // line, with receiver 3, latitude 35.5 and longitude 139.75.
    GpsRecord record;
    for (const CString& line : GpsBlockLines(buffer, size)) {
        if (!ApplyGpsLine(NormalizeGpsLine(line), record))
            continue;
        // Delivered before the reset, which changes this same object; a receiver that needs the
        // values later has to copy them.
        deliver(record);
        record.ResetSent();
    }
}
