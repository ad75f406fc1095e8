#include "marktextline.h"

#include "dmstext.h"

#include "platform/core/stdiofile.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr char kFieldSeparator = '\t';
constexpr size_t kFieldsWithoutData = 7;
constexpr size_t kFieldsWithData = 8;
constexpr size_t kMostDigits = 9;
constexpr double kLatitudeLimit = 90.0;
constexpr double kLongitudeLimit = 360.0;
// What the reader takes of a line at once: 4095 bytes and the end.
constexpr UINT kLineBuffer = 4096;

// What the C library's scanning takes for white space.
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::vector<std::string_view> SplitAtTabs(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t end = line.find(kFieldSeparator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

// The fields as the controls have always scanned a line: any run of white
// space separates two.
std::vector<std::string_view> SplitAtWhiteSpace(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (size_t start = line.find_first_not_of(kWhiteSpace); start != std::string_view::npos;) {
        const size_t end = line.find_first_of(kWhiteSpace, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        start = line.find_first_not_of(kWhiteSpace, end);
    }
    return fields;
}

// The scanning of a field ends at white space, so what follows the line's
// last field never belongs to it.
std::string_view WithoutTrailingWhiteSpace(std::string_view field)
{
    const size_t last = field.find_last_not_of(kWhiteSpace);
    return last == std::string_view::npos ? std::string_view{} : field.substr(0, last + 1);
}

std::string_view WithoutWhiteSpace(std::string_view field)
{
    const size_t first = field.find_first_not_of(kWhiteSpace);
    return first == std::string_view::npos ? std::string_view{} : WithoutTrailingWhiteSpace(field.substr(first));
}

// An unsigned decimal of at most 9 digits: what "%u" writes.
bool ReadUnsigned(std::string_view field, UINT& value)
{
    if (field.empty() || field.size() > kMostDigits)
        return false;
    value = 0;
    for (const char ch : field) {
        if (ch < '0' || ch > '9')
            return false;
        value = value * 10 + static_cast<UINT>(ch - '0');
    }
    return true;
}

// "degrees/minutes/milliseconds", three whole numbers that may carry a sign,
// as the writer gives them; the angle within the limit.
bool ReadAngle(std::string_view field, double limit, double& degrees)
{
    size_t part = 0;
    size_t digits = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        const char ch = field[i];
        if (ch == '/') {
            if (digits == 0 || ++part > 2)
                return false;
            digits = 0;
        } else if (ch == '-' && (i == 0 || field[i - 1] == '/')) {
            continue;
        } else if (ch < '0' || ch > '9' || ++digits > kMostDigits) {
            return false;
        }
    }
    if (part != 2 || digits == 0)
        return false;
    degrees = ParseDmsText(std::string(field).c_str());
    return std::isfinite(degrees) && std::fabs(degrees) <= limit;
}

// A title or data string as one field: what would split the line becomes
// a blank.
CString AsField(const CString& text)
{
    CString field(text);
    field.Replace('\t', ' ');
    field.Replace('\r', ' ');
    field.Replace('\n', ' ');
    return field;
}

// The numbers may stand between blanks, which the scanning skips; the
// title and the data string are taken as they stand, but for the blanks
// after the data, which end the line.
bool ReadFields(const std::vector<std::string_view>& fields, CMarkTextLine& out)
{
    if (fields.size() != kFieldsWithoutData && fields.size() != kFieldsWithData)
        return false;
    const std::string_view data =
        fields.size() == kFieldsWithData ? WithoutTrailingWhiteSpace(fields[7]) : std::string_view{};
    if (fields[0].size() > kMarkTitleLimit || data.size() > kMarkDataLimit)
        return false;
    CMarkTextLine mark;
    UINT leader = 0;
    if (!ReadAngle(WithoutWhiteSpace(fields[1]), kLatitudeLimit, mark.position.latitude) ||
        !ReadAngle(WithoutWhiteSpace(fields[2]), kLongitudeLimit, mark.position.longitude) ||
        !ReadUnsigned(WithoutWhiteSpace(fields[3]), mark.placement) ||
        !ReadUnsigned(WithoutWhiteSpace(fields[4]), leader))
        return false;
    mark.leader = leader != 0;
    mark.leaderPoint = mark.position;
    if (mark.leader && (!ReadAngle(WithoutWhiteSpace(fields[5]), kLatitudeLimit, mark.leaderPoint.latitude) ||
                        !ReadAngle(WithoutWhiteSpace(fields[6]), kLongitudeLimit, mark.leaderPoint.longitude)))
        return false;
    mark.title = CString(fields[0]);
    mark.data = CString(data);
    out = mark;
    return true;
}

} // namespace

bool ParseMarkTextLine(std::string_view line, CMarkTextLine& out)
{
    // The writer's own form first, whose title and data keep their blanks;
    // else a line written with blanks between its fields, whose title and
    // data cannot hold one.
    return ReadFields(SplitAtTabs(line), out) || ReadFields(SplitAtWhiteSpace(line), out);
}

CString FormatMarkTextLine(const CMarkTextLine& mark)
{
    const CLatLong& tail = mark.leader ? mark.leaderPoint : mark.position;
    CString line;
    line.Format("%s\t%s\t%s\t%u\t%d\t%s\t%s", AsField(mark.title).GetString(),
                FormatDmsMsecText(mark.position.latitude).GetString(),
                FormatDmsMsecText(mark.position.longitude).GetString(), mark.placement, mark.leader ? 1 : 0,
                FormatDmsMsecText(tail.latitude).GetString(), FormatDmsMsecText(tail.longitude).GetString());
    if (!mark.data.IsEmpty()) {
        line += kFieldSeparator;
        line += AsField(mark.data);
    }
    line += '\n';
    return line;
}

BOOL ReadMarkTextFile(const CString& path, const std::function<bool(const CString&)>& reader, int* skipped)
{
    CStdioFile file;
    if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::typeText))
        return FALSE;
    int refused = 0;
    char buffer[kLineBuffer];
    bool skipping = false;  // inside a line too long for the buffer
    while (const char* piece = file.ReadString(buffer, kLineBuffer)) {
        const size_t length = std::strlen(piece);
        const bool ended = length > 0 && piece[length - 1] == '\n';
        if (skipping || (!ended && length + 1 == kLineBuffer)) {
            // A line longer than the reader's buffer is damage: none of its
            // pieces is taken for a line of its own.
            if (!skipping)
                ++refused;
            skipping = !ended;
            continue;
        }
        CString line(piece, static_cast<int>(ended ? length - 1 : length));
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        if (!reader(line))
            ++refused;
    }
    file.Close();
    if (skipped)
        *skipped = refused;
    return TRUE;
}

BOOL WriteMarkTextFile(const CString& path, const std::vector<CString>& lines)
{
    if (path.IsEmpty())
        return FALSE;
    std::string bytes;
    for (const CString& line : lines) {
        // The file is text: each line ends in CR LF.
        for (const char ch : line.view()) {
            if (ch == '\n')
                bytes += '\r';
            bytes += ch;
        }
    }
    return platform::files::WriteFileAtomically(platform::files::NativePath(path.view()), bytes) == 0 ? TRUE : FALSE;
}
