/*
 * Builds a map book from its INI file and the lists that file names. The CKivBookInfo constructor
 * reads the settings and sets up the projection; the CKivBook constructor then runs ReadMapList,
 * which has ReadLayerList make the layers, goes through the layer list file again to make a block
 * from each usable line, and files each block in a layer. ReadPageList fills a block with its
 * pages. A line without the fields it needs raises the damaged-list exception, except a long
 * map-list line, which is skipped. BuildBookAwaitingDisc comes before all this when the images may
 * lie on a missing disc.
 */
#include "kivbookdescription.h"

#include "dmstext.h"
#include "drivekind.h"
#include "inifile.h"
#include "kivbook.h"
#include "listline.h"
#include "numbertext.h"
#include "projection.h"
#include "stringids.h"

#include "platform/core/cnumbers.h"
#include "platform/core/stdiofile.h"
#include "platform/files/fileattributes.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Line buffers: 255 bytes a line, 511 in the map list's pass; a longer
// line is read by its head.
constexpr UINT kListLine = 256;
constexpr UINT kMapListLine = 512;

// A map-list line with at least this many fields is a long one.
constexpr size_t kLongLineFields = 12;

bool BeginsWithDigit(const char* line)
{
    return line[0] >= '0' && line[0] <= '9';
}

// A list line that does not hold the fields its kind needs.
[[noreturn]] void ThrowDamagedList(const char* path)
{
    throw CFileException(CFileException::generic, -1, path,
                         platform::text::Cp932Literal("内容が壊れています: 項目の足りない行があります").c_str());
}

CStdioFile OpenList(const char* path)
{
    return CStdioFile(path, CFile::modeRead | CFile::typeText);
}

// The whole numbers a list line begins with, each held inside 32 bits as
// those of the long form are: low bits would make another
// scale or page mode. Null when one is missing, else where the rest begins.
const char* ScanNumbers(const char* line, std::initializer_list<int*> numbers)
{
    // Each number is scanned from where the one before it ended, so the order of the pointers is
    // the order of the fields.
    for (int* number : numbers)
        if (!(line = ScanSaturatedInt(line, *number)))
            return nullptr;
    return line;
}

// The fields between tabs and line ends; empty ones are not fields.
std::vector<std::string> TabFields(const char* line)
{
    // "A\t\tB\n" gives the two fields "A" and "B". A field left empty is dropped, so those after
    // it move down one index and the count falls by one.
    std::vector<std::string> fields;
    const char* start = line;
    for (const char* p = line;; ++p) {
        if (*p == '\t' || *p == '\n' || *p == '\0') {
            if (p > start)
                fields.emplace_back(start, p);
            if (*p == '\0')
                return fields;
            start = p + 1;
        }
    }
}

// With the image path "Q:\IMG", the field "A" gives "Q:\IMG\A" and an empty field gives "Q:\IMG"
// itself. A field that starts with a backslash or has a colon second, such as "D:\A", is taken as
// it stands.
CString ReadDirectory(const CString& imagePath, const std::string& field)
{
    if (field.empty())
        return imagePath;
    if (field[0] == '\\' || (field.size() > 1 && field[1] == ':'))
        return CString(field);
    return imagePath + "\\" + field.c_str();
}

} // namespace

int CountListLines(const char* path)
{
    CStdioFile file = OpenList(path);
    int count = 0;
    char line[kListLine];
    while (ReadListLine(file, line, sizeof line))
        if (BeginsWithDigit(line))
            ++count;
    return count;
}

CKivBookInfo::CKivBookInfo(const CINIFile& ini)
{
    ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_TITLE, m_strTitle, FALSE);
    ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_SUBTITLE, m_strSubtitle, FALSE);
    ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_CREATOR, m_strCreator, FALSE);
    ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_DETAILS, m_strDetails, FALSE);
    ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_VERSION, m_strVersion, FALSE);
    m_nPaperBook = ini.GetInt(IDS_SEC_KIVBOOK, IDS_KEY_PAPERBOOK, TRUE, 1);
    m_nProjType = ini.GetInt(IDS_SEC_KIVBOOK, IDS_KEY_PROJECODE, FALSE, 0);
    CString text;
    ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_PROJELAT, text, FALSE);
    // Parsed at once, because text is used again for the longitude.
    const double latitude = ParseDmsText(text);
    ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_PROJELONG, text, FALSE);
    m_origin = CLatLong(latitude, ParseDmsText(text));
    ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_PROJEFACTOR, text, FALSE);
    m_dFactor = platform::numbers::Strtod(text);
    // Kept after the projection's type, origin and factor are read, and within this constructor
    // because the CKivBook constructor uses m_pProjection.
    BuildProjection();
    ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_DEFLAT, text, FALSE);
    const double defaultLatitude = ParseDmsText(text);
    ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_DEFLONG, text, FALSE);
    m_defPos = CLatLong(defaultLatitude, ParseDmsText(text));
    m_dDefScale = ini.GetInt(IDS_SEC_KIVBOOK, IDS_KEY_DEFSCALE, FALSE, 0);
    m_nPixel = ini.GetInt(IDS_SEC_KIVBOOK, IDS_KEY_PIXEL, FALSE, 0);
    // When the setting is missing this is 0, which sets no scale limit on the blocks that widen
    // the scroll bounds.
    m_dScrollRangeScale = ini.GetInt(IDS_SEC_KIVBOOK, IDS_KEY_SCROLLRANGESCALE, TRUE, 0);
}

// The base part must be complete first, since the map list uses its projection values and scroll
// range scale. The default layer is looked up last, once the layers exist and a short list has had
// its thresholds set.
CKivBook::CKivBook(const CINIFile& ini, CKivBookProgress* progress) : CKivBookInfo(ini), m_pProgressWnd(progress)
{
    CString groupList;
    // Unless the mode is 1, groupList stays empty and ReadLayerList goes to the plain layer list.
    if (ini.GetInt(IDS_SEC_ENVIRON, IDS_KEY_MULTIMODE, TRUE, 0) == 1)
        ini.GetString(IDS_SEC_ENVIRON, IDS_KEY_LAYERGROUPLIST, groupList, TRUE);
    CString layerList;
    CString mapListPath;
    CString imagePath;
    ini.GetString(IDS_SEC_ENVIRON, IDS_KEY_LAYERLIST, layerList, FALSE);
    ini.GetString(IDS_SEC_ENVIRON, IDS_KEY_MAPLISTPATH, mapListPath, FALSE);
    ini.GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPATH, imagePath, FALSE);
    ReadMapList(groupList, layerList, mapListPath, imagePath, *m_pProjection);
    if (m_bShortList)
        SetLayerThresholds();
    m_pDefLayer = FindLayerByScale(m_dDefScale);
}

// The group list is preferred when it is named and can be opened; otherwise the layer list serves.
// If neither opens, no layers are made and nothing is raised here; ReadMapList then meets the
// missing layer list in CountListLines, which raises.
void CKivBook::ReadLayerList(const char* groupList, const char* layerList)
{
    CStdioFile file;
    const bool grouped = groupList && *groupList && file.Open(groupList, CFile::modeRead | CFile::typeText);
    if (!grouped && !file.Open(layerList, CFile::modeRead | CFile::typeText))
        return;
    const char* path = grouped ? groupList : layerList;
    char line[kListLine];
    char name[kListLine];
    while (ReadListLine(file, line, sizeof line)) {
        if (!BeginsWithDigit(line))
            continue;
        int scale = 0;
        int minScale = 0;
        int maxScale = 0;
        // A group line "10000 5000 20000 X" gives scale 10000 with the range 5000 to 20000. A
        // layer line "10000 X" has no range, so 10000 serves for all three values.
        if (grouped) {
            const char* rest = ScanNumbers(line, {&scale, &minScale, &maxScale});
            if (!rest || std::sscanf(rest, "%255s", name) != 1)
                ThrowDamagedList(path);
        } else {
            const char* rest = ScanNumbers(line, {&scale});
            if (!rest || std::sscanf(rest, "%255s", name) != 1)
                ThrowDamagedList(path);
            minScale = maxScale = scale;
        }
        auto layer = std::make_unique<CKivLayer>(scale, minScale, maxScale, name);
        AddLayer(layer.release());
    }
}

void CKivBook::ReadMapList(const char* groupList, const char* layerList, const char* mapListPath,
                           const char* imagePath, const CKivProjection& projection)
{
    RemoveAllLayers();
    // The layers have to be there before the loop files blocks in them.
    ReadLayerList(groupList, layerList);
    const int lines = CountListLines(layerList);
    CStdioFile file = OpenList(layerList);
    const CString mapListDir = CString(mapListPath) + "\\";
    int progress = 0;
    // The scale of the digit line before, which a short line takes as its upper scale. For short
    // lines of 100000 and then 50000, the first block gets 1 and the second 100000.
    double previousScale = 1.0;
    // These two carry over from the latest complete long line to the short lines after it, and are
    // 0 until there is one.
    LONG param7 = 0;
    LONG param8 = 0;
    bool firstBlock = true;
    char line[kMapListLine];
    char name[kMapListLine];
    char pageList[kMapListLine];
    while (ReadListLine(file, line, sizeof line)) {
        // Set afresh for each line read, so after the loop it tells of the last line only.
        m_bShortList = FALSE;
        if (!BeginsWithDigit(line))
            continue;
        const double lineScale = SaturatedAtoi(line);
        CKivLayerBlockRecord record;
        LONG buildMode = 0;
        // Two slashes anywhere in the line mark the long form, whose fields are split at tabs; the
        // short form is split at white space.
        const char* slash = std::strchr(line, '/');
        if (slash && std::strchr(slash + 1, '/')) {
            const std::vector<std::string> fields = TabFields(line);
            if (fields.size() < kLongLineFields) {
                // The line makes no block, but its scale still becomes the upper scale of a short
                // line that follows.
                previousScale = lineScale;
                continue;
            }
            record.m_dScale = SaturatedAtoi(fields[0].c_str());
            record.m_strName = fields[1].c_str();
            record.m_strPageList = mapListDir + fields[2].c_str();
            record.m_nProjType = SaturatedAtoi(fields[3].c_str());
            record.m_origin = CLatLong(ParseDmsText(fields[4].c_str()), ParseDmsText(fields[5].c_str()));
            record.m_dFactor = platform::numbers::Strtod(fields[6].c_str());
            record.m_nParam7 = param7 = SaturatedAtoi(fields[7].c_str());
            record.m_nParam8 = param8 = SaturatedAtoi(fields[8].c_str());
            record.m_nParam9 = SaturatedAtoi(fields[9].c_str());
            record.m_dUpperScale = SaturatedAtoi(fields[10].c_str());
            record.m_dUpperScale2 = SaturatedAtoi(fields[11].c_str());
            // The thirteenth field is optional; without it the images are sought in the book's own
            // image path.
            record.m_strImageDir = ReadDirectory(imagePath, fields.size() > kLongLineFields ? fields[12] : "");
            buildMode = 1;
        } else {
            m_bShortList = TRUE;
            int scale = 0;
            const char* rest = ScanNumbers(line, {&scale});
            if (!rest || std::sscanf(rest, "%511s %511s", name, pageList) != 2)
                ThrowDamagedList(layerList);
            record.m_dScale = scale;
            record.m_strName = name;
            record.m_strPageList = mapListDir + pageList;
            // A short line names no projection of its own, so the block takes the book's type,
            // origin and factor.
            record.m_nProjType = m_nProjType;
            record.m_origin = m_origin;
            record.m_dFactor = m_dFactor;
            record.m_strImageDir = imagePath;
            record.m_nParam9 = 1;
            record.m_dUpperScale = previousScale;
            record.m_dUpperScale2 = 1.0;
            record.m_nParam7 = param7;
            record.m_nParam8 = param8;
        }
        previousScale = lineScale;

        auto block = std::make_unique<CKivLayerBlock>(record, projection, buildMode);
        CKivBookBounds bounds;
        block->GetLatLongBounds(bounds.south, bounds.west, bounds.north, bounds.east);
        // The first block sets both rectangles whatever its scale, so that their former values do
        // not enter the union.
        if (firstBlock) {
            m_rcBounds = m_rcScrollBounds = bounds;
            firstBlock = false;
        } else {
            ExtendBounds(bounds.south, bounds.west, bounds.north, bounds.east);
            // With a scroll range scale of 50000, a later block of 100000 widens only the book's
            // bounds, while one of 25000 widens the scroll bounds too.
            if (m_dScrollRangeScale == 0.0 || block->m_dScale <= m_dScrollRangeScale)
                ExtendScrollBounds(bounds.south, bounds.west, bounds.north, bounds.east);
        }
        // The block is handed over here, so its bounds and scale are read before this.
        AddBlockToLayer(block.release());

        // Three blocks from three lines report 33, 66 and 100. Skipped long lines count in lines
        // but add nothing here, so the last report can stay below 100.
        progress += 100;
        // The list counted before may have changed since; no division by 0.
        if (m_pProgressWnd && lines > 0)
            m_pProgressWnd->OnMapListProgress(progress / lines);
    }
}

// Replaces the block's pages with those of the list and makes m_rcPlane the smallest rectangle
// around them all. A list without digit lines leaves the block with no pages and m_rcPlane as it
// was.
void CKivLayerBlock::ReadPageList(const char* path, const char* imageDir, const CKivProjection& projection)
{
    RemoveAllPages();
    CStdioFile file = OpenList(path);
    char line[kListLine];
    char name[kListLine];
    char fileName[kListLine];
    bool firstPage = true;
    while (ReadListLine(file, line, sizeof line)) {
        if (!BeginsWithDigit(line))
            continue;
        int mode = 0;
        int nameEnd = 0;
        // The page name need only begin with a digit, so it is read as text. For "12A 1 F",
        // nameEnd becomes 3 and the mode 1 is scanned from there; %n does not count in the result,
        // hence the comparison with 1.
        const char* rest =
            std::sscanf(line, "%255s%n", name, &nameEnd) == 1 ? ScanNumbers(line + nameEnd, {&mode}) : nullptr;
        if (!rest || std::sscanf(rest, "%255s", fileName) != 1)
            ThrowDamagedList(path);
        auto page = std::make_unique<CKivPage>(name, mode, CString(imageDir) + "\\" + fileName, projection);
        const CDblRect& bounds = page->m_rcBounds;
        if (firstPage) {
            m_rcPlane = bounds;
            firstPage = false;
        } else {
            m_rcPlane.SetNormalized(std::min(m_rcPlane.left, bounds.left), std::min(m_rcPlane.top, bounds.top),
                                    std::max(m_rcPlane.right, bounds.right),
                                    std::max(m_rcPlane.bottom, bounds.bottom));
        }
        // Since bounds refers into the page, its last use comes before the page is handed over.
        AddPage(page.release());
    }
}

std::unique_ptr<CKivBook> BuildBookAwaitingDisc(const CINIFile& ini, const char* iniPath)
{
    CString imagePath;
    ini.GetPath(IDS_SEC_ENVIRON, IDS_KEY_BLRPATH, imagePath, FALSE);
    // Only a CD-ROM drive leads to the prompt; with a missing folder on another drive, building
    // simply goes ahead.
    if (GetDriveKind(imagePath) == KIV_DRIVE_CDROM && GetFileAttributes(imagePath) == INVALID_FILE_ATTRIBUTES) {
        CString title;
        ini.GetString(IDS_SEC_KIVBOOK, IDS_KEY_TITLE, title, TRUE);
        CString prompt;
        prompt.LoadString(IDS_INSERT_CDROM_RETRY);
        // The title is put in by replacement, not by formatting, so percent signs in it stay plain
        // text.
        prompt.Replace("%s", title);
        // The folder is tested again after each Retry, so the loop ends only when it is found or
        // the user gives up.
        while (GetFileAttributes(imagePath) == INVALID_FILE_ATTRIBUTES) {
            if (MessageBox(0, prompt, nullptr, MB_RETRYCANCEL) != IDRETRY)
                throw CINIFileException(CINIFileException::userCancelled, iniPath);
        }
    }
    return std::make_unique<CKivBook>(ini, nullptr);
}
