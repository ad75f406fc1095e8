/*
 * Turns a rectangle on the map into a self-contained book folder: it finds the blocks and pages
 * the rectangle touches, copies the chosen sheets, writes the lists and settings, and registers
 * the result with the host. The calls build on each other: ComputeArea fills m_area,
 * BuildCandidates makes the candidates from it, and RunCutOut consumes them. m_blocks and m_pages
 * run in parallel, one index for both, and point into m_pBook without owning it. The static
 * functions at the end work from the host's area list or a folder alone: they write the index,
 * delete a cut-out and propose a name.
 */
#include "cutoutstate.h"

#include "foundation/arcmsec.h"
#include "foundation/blrfile.h"
#include "foundation/contentssettings.h"
#include "foundation/cutoutindex.h"
#include "foundation/dmstext.h"
#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/kivlayerblock.h"
#include "foundation/kivpage.h"
#include "foundation/latlong.h"
#include "foundation/projection.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/files/atomicfile.h"
#include "platform/files/copyfile.h"
#include "platform/files/drives.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

namespace {

// Blocks of this scale or above are offered but not chosen beforehand; see BuildCandidates.
constexpr double kLargeScale = 5000000.0;
// DeleteCutOut removes the two lists and the INI file by name; the serial and profile files go by
// their extensions in kOwnExtensions. A new kind of file in the folder has to be added to one or
// the other, or the folder will stay behind.
const char* const kLayerList = "Layer.Lst";
const char* const kLayerGroupList = "LayerGrp.Lst";
const char* const kIniName = "Kiv.ini";
const char* const kSerialName = "Kivbook.srl";
const char* const kProfileName = "Profile.prf";
// What a cut-out folder holds besides its lists and settings.
const char* const kOwnExtensions[] = {"blr", "map", "srl", "prf"};

// Joined in the folder's own form, so that the lists and settings written
// never mix separators.
CString Join(const CString& folder, const char* name)
{
    return platform::files::JoinStoredPath(folder.view(), name).c_str();
}

// The rectangle of two positions (degrees) in a block's plane.
CDblRect PlaneRect(const CKivLayerBlock& block, const double (&area)[2][2])
{
    // The block must have a projection; BuildCandidates passes over those without one.
    const CKivProjection& projection = *block.m_pProjection;
    return CDblRect(projection.LatLongToPlane(CLatLong(area[0][0], area[0][1])),
                    projection.LatLongToPlane(CLatLong(area[1][0], area[1][1])));
}

// A zero width or height still overlaps.
bool Overlaps(const CDblRect& a, const CDblRect& b)
{
    // Two spans meet when the smaller right end is not below the larger left end: 0 to 10 and 10
    // to 20 give 10 >= 10, so touching edges count. Both rectangles need left <= right and top <=
    // bottom.
    return std::min(a.right, b.right) >= std::max(a.left, b.left) &&
           std::min(a.bottom, b.bottom) >= std::max(a.top, b.top);
}

// A page without an image, or whose file size cannot be read, counts as 0 bytes and still becomes
// a candidate. The error_code form keeps a missing file from throwing.
ULONGLONG ImageSize(const CKivPage& page)
{
    if (!page.m_pImage)
        return 0;
    std::error_code error;
    const auto size = std::filesystem::file_size(platform::files::NativePath(page.m_pImage->GetPath().str()), error);
    return error ? 0 : static_cast<ULONGLONG>(size);
}

// Writes the bytes whole, or throws the file error naming the file.
void WriteListFile(const CString& path, const CString& bytes)
{
    // A path with no native form is reported as ENOENT. The exception carries the stored path,
    // which RunCutOut hands back for the message.
    const std::string native = platform::files::NativePath(path.str());
    const int error = native.empty() ? ENOENT : platform::files::WriteFileAtomically(native, bytes.str());
    if (error != 0)
        throw CFileException(CFileException::ErrnoToCause(error), error, path);
}

// Works byte by byte, so the second byte of a double-byte character may change too: the result is
// for comparing, not for naming a file. The unsigned char parameter matters, as tolower is
// undefined for negative values other than EOF.
CString Lower(const CString& text)
{
    std::string lower = text.str();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return CString(lower.c_str());
}

// Converted once, at the first call; the reference stays valid for later callers.
const CString& CutOutBase()
{
    static const CString base(platform::text::Cp932Literal("切り出し").c_str());
    return base;
}

// The digits of the number a text starts with (after blanks, an optional
// sign), without leading zeros; empty for no number, 0 or a negative one.
// Kept as text: a name may carry more digits than a machine word holds.
std::string PositiveDigits(std::string_view text)
{
    // For example " +007x" gives "7", while "-3", "000" and "x7" give an empty text.
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            return {};
        ++i;
    }
    while (i < text.size() && text[i] == '0')
        ++i;
    const size_t first = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    return std::string(text.substr(first, i - first));
}

// Both texts must be free of leading zeros. Then the shorter one is the smaller number, "9" before
// "10", and texts of equal length sort as their numbers do.
bool DigitsBelow(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Adds one with a carry from the right: "199" becomes "190", then "100", then "200". If every
// digit was 9 the loop runs out and a 1 goes in front: "99" gives "100".
std::string NextDigits(std::string digits)
{
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return digits;
        }
        digits[i] = '0';
    }
    return "1" + digits;
}

} // namespace

CString FormatGrouped(ULONGLONG value)
{
    // The groups are collected lowest first and written from the back: 1234567 gives 567, 234, 1
    // and reads "1,234,567". The do loop makes one group even for 0, and %03u keeps inner zeros,
    // as in "1,005".
    std::vector<unsigned> groups;
    do {
        groups.push_back(static_cast<unsigned>(value % 1000));
        value /= 1000;
    } while (value > 0);
    CString text;
    text.Format("%u", groups.back());
    for (size_t i = groups.size() - 1; i-- > 0;) {
        CString group;
        group.Format(",%03u", groups[i]);
        text += group;
    }
    return text;
}

CString FormatOriginText(double degrees) { return FormatDmsMsecText(degrees); }

BOOL IsValidCutOutName(const char* name)
{
    const std::string_view text = name ? name : "";
    // The settings of the cut-out drop blanks round a value: its title and
    // folder would lose them.
    if (text.empty() || text == "." || text == ".." || text.front() == ' ' || text.back() == ' ')
        return FALSE;
    // Steps by whole characters, because the second byte of a double-byte character can equal a
    // forbidden one: 表 is 0x95 0x5C in CP932, and 0x5C alone is a backslash.
    for (size_t i = 0; i < text.size(); i += platform::text::CharBytesAt(text, i)) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (platform::text::IsLeadByte(ch))
            continue;
        if (ch < 0x20 || ch == 0x7F || std::string_view("\\/:*?\"<>|").find(static_cast<char>(ch)) != std::string_view::npos)
            return FALSE;
    }
    return TRUE;
}

CCutOutState::CCutOutState() = default;

CCutOutState::~CCutOutState() = default;

// Elements 0 and 2 are the latitudes, 1 and 3 the longitudes. The corners may come in either
// order; only a rectangle without height or width is refused.
BOOL CCutOutState::IsAreaValid() const
{
    return m_selected[0] != m_selected[2] && m_selected[1] != m_selected[3];
}

// Fills m_area in degrees, a latitude and a longitude for each corner, and sets the centre texts
// that WriteBookSettings stores as the book's default position.
void CCutOutState::ComputeArea()
{
    m_area[0][0] = MsecToDegrees(m_selected[0]);
    m_area[0][1] = MsecToDegrees(m_selected[1]);
    m_area[1][0] = MsecToDegrees(m_selected[2]);
    m_area[1][1] = FoldedLongitude(MsecToDegrees(m_selected[3]));
    // Two longitudes east of 180 add up beyond 32 bits.
    const double latitude = MsecToDegrees(static_cast<LONG>((static_cast<long long>(m_selected[0]) + m_selected[2]) / 2));
    double longitude =
        FoldedLongitude(MsecToDegrees(static_cast<LONG>((static_cast<long long>(m_selected[1]) + m_selected[3]) / 2)));
    // Split from the whole milliseconds: split from its degrees, a centre on
    // a whole minute came out a minute less and 59,999 milliseconds.
    const CDms lat = MsecToDms(DegreesToFileMsec(latitude));
    // Degrees, minutes and the rest in milliseconds, padded with blanks: 35 degrees, 5 minutes,
    // 30.5 seconds gives "35/ 5/30500".
    m_strDefLatitude.Format("%2d/%2d/%ld", static_cast<int>(lat.degrees), static_cast<int>(lat.minutes),
                            static_cast<long>(lat.milliseconds));
    // Western longitudes beyond 30 degrees are written on the eastern count: -150 becomes 210,
    // while -20 stays.
    if (longitude < -30.0)
        longitude += 360.0;
    const CDms lng = MsecToDms(DegreesToFileMsec(longitude));
    m_strDefLongitude.Format("%3d/%2d/%ld", static_cast<int>(lng.degrees), static_cast<int>(lng.minutes),
                             static_cast<long>(lng.milliseconds));
}

// Lists the blocks of the book from the last layer and block to the first; WriteCatalogue walks
// the result backwards to get the book's order again. A state of 0 means nothing to cut, 1 offered
// but not chosen, 2 chosen.
void CCutOutState::BuildCandidates()
{
    FreeCandidates();
    m_nSize = 0;
    if (!m_pBook)
        return;
    for (POSITION layerPos = m_pBook->m_layers.GetTailPosition(); layerPos;) {
        CKivLayer* layer = m_pBook->m_layers.GetPrev(layerPos);
        for (POSITION blockPos = layer->m_blocks.GetTailPosition(); blockPos;) {
            CKivLayerBlock* block = layer->m_blocks.GetPrev(blockPos);
            // Each block gets an entry in both vectors, even one outside the rectangle, so that
            // one index serves both and also numbers the block's page list.
            m_blocks.push_back({block, 0});
            m_pages.emplace_back();
            if (!block->m_pProjection)
                continue;
            const CDblRect area = PlaneRect(*block, m_area);
            if (!Overlaps(area, block->m_rcPlane))
                continue;
            auto pages = std::make_unique<std::vector<CutPageEntry>>();
            for (POSITION pagePos = block->m_pages.GetHeadPosition(); pagePos;) {
                CKivPage* page = block->m_pages.GetNext(pagePos);
                if (!Overlaps(page->m_rcBounds, area))
                    continue;
                // Set only once a page overlaps. A scale of 5,000,000 gives 1 and 4,999,999 gives
                // 2; the pages take their first choice from the same state.
                m_blocks.back().nState = block->m_dScale >= kLargeScale ? 1 : 2;
                const ULONGLONG size = ImageSize(*page);
                m_nSize += size;
                pages->push_back({page, size, m_blocks.back().nState != 1});
            }
            // A block may overlap although none of its pages does; its pointer then stays null,
            // which CopyPages tests for.
            if (!pages->empty())
                m_pages.back() = std::move(pages);
        }
    }
}

// Drops the entries only; the blocks and pages belong to the book. Must run before the book is
// released. m_nSize is left to the caller.
void CCutOutState::FreeCandidates()
{
    m_blocks.clear();
    m_pages.clear();
}

BOOL CCutOutState::HasChosenBlock() const
{
    return std::any_of(m_blocks.begin(), m_blocks.end(), [](const CutBlockEntry& entry) { return entry.nState == 2; });
}

ULONGLONG CCutOutState::UpdateFreeSpace(const char* directory)
{
    ULONGLONG available = 0;
    // A folder whose disk cannot be asked counts as having no space, so a cut of any size above 0
    // is refused there.
    m_nFreeSpace = GetDiskFreeSpaceEx(directory, &available, nullptr, nullptr) ? available : 0;
    return m_nFreeSpace;
}

// Copies the chosen sheets of one block and returns the text of its page list. copiedNames is
// shared by all blocks of a cut because their sheets land in one folder; centreHit is set when a
// chosen page contains the rectangle's centre and is never cleared here.
CString CCutOutState::CopyPages(int index, const CString& folder, std::vector<CString>& copiedNames,
                                BOOL* centreHit) const
{
    const CKivLayerBlock& block = *m_blocks[index].pBlock;
    const CDblRect area = PlaneRect(block, m_area);
    const CDblPoint centre((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    CString lines;
    if (!m_pages[index])
        return lines;
    for (const CutPageEntry& entry : *m_pages[index]) {
        if (!entry.bChosen)
            continue;
        const CKivPage& page = *entry.pPage;
        // Tested before the image check, so a page without an image can still cover the centre.
        if (!*centreHit && page.ContainsPoint(centre, TRUE))
            *centreHit = TRUE;
        if (!page.m_pImage)
            continue;
        const CString source = page.m_pImage->GetPath();
        // Sheets of different folders may share a name: a later one gets a
        // name of its own, which its page list names.
        CString name = platform::files::FileNameOf(source);
        const int dot = name.ReverseFind('.');
        const CString stem = dot < 0 ? name : name.Left(dot);
        const CString extension = dot < 0 ? CString() : name.Mid(dot);
        // Names are compared in lower case: with "a.tif" already copied, "A.tif" becomes
        // "A_2.tif", and the next one "A_3.tif".
        for (int n = 2; std::find(copiedNames.begin(), copiedNames.end(), Lower(name)) != copiedNames.end(); ++n)
            name.Format("%s_%d%s", stem.GetString(), n, extension.GetString());
        // A sheet that cannot be copied gets no line in the list, and its name stays free for a
        // later sheet.
        if (!CopyFile(source, Join(folder, name), FALSE))
            continue;
        copiedNames.push_back(Lower(name));
        CString line;
        line.Format("%s\t%d\t%s\n", page.m_strName.GetString(), page.m_nMode != 0 ? 1 : 0, name.GetString());
        lines += line;
    }
    return lines;
}

// Writes the page list and sheets of each chosen block, then the block list, then the layer list.
// It also settles m_nDefScale, which WriteBookSettings stores, so it has to run first.
void CCutOutState::WriteCatalogue(const CString& folder)
{
    CString blockList;
    ULONG maxScale = 0;
    m_nDefScale = 0;
    std::vector<CString> copiedNames;
    const int count = static_cast<int>(m_blocks.size());
    const auto scaleOf = [&](int j) { return static_cast<LONG>(m_blocks[j].pBlock->m_dScale); };
    // The first entry after `from` that is chosen and of a scale at most limit.
    const auto findLinked = [&](int from, double limit) {
        for (int j = from; j < count; ++j)
            if (m_blocks[j].nState == 2 && m_blocks[j].pBlock->m_dScale <= limit)
                return j;
        return -1;
    };
    for (int i = count - 1; i >= 0; --i) {
        if (m_blocks[i].nState != 2)
            continue;
        const CKivLayerBlock& block = *m_blocks[i].pBlock;
        const ULONG scale = static_cast<ULONG>(scaleOf(i));
        m_nDefScale = std::max(m_nDefScale, scale);
        maxScale = std::max(maxScale, scale);
        // The links are the next chosen blocks up the vector within the block's two limits, the
        // second sought only beyond the first. With limits 200000 and 500000 and blocks of those
        // scales at i + 1 and i + 2, the line ends in 200000 and 500000. A link not found is
        // written as 1.
        const int first = findLinked(i + 1, block.m_dUpperScale);
        const int second = (i < count - 2 && first >= 0) ? findLinked(first + 1, block.m_dUpperScale2) : -1;
        const CKivProjection& projection = *block.m_pProjection;
        CString line;
        line.Format("%ld\t%s\tcut%04d.map\t%ld\t%s\t%s\t%1.4f\t%ld\t%ld\t%ld\t%ld\t%ld\n", static_cast<long>(scale),
                    block.m_strName.GetString(), i + 1, static_cast<long>(block.m_nProjType),
                    FormatOriginText(projection.origin.latitude).GetString(),
                    FormatOriginText(projection.origin.longitude).GetString(), projection.scale,
                    static_cast<long>(block.m_nParam7), static_cast<long>(block.m_nParam8),
                    static_cast<long>(block.m_nParam9), static_cast<long>(first >= 0 ? scaleOf(first) : 1),
                    static_cast<long>(second >= 0 ? scaleOf(second) : 1));
        blockList += line;
        CString pageList;
        // Must be the same name as in the block's line above: index 0 gives cut0001.map in both.
        // Blocks not chosen leave gaps in the numbers.
        pageList.Format("cut%04d.map", i + 1);
        BOOL centreHit = FALSE;
        WriteListFile(Join(folder, pageList), CopyPages(i, folder, copiedNames, &centreHit));
        // A block that misses the centre discards the scale gathered so far, and later blocks
        // start anew: 500000 hit, 200000 missed, 50000 hit ends at 50000. If the last block
        // misses, 0 remains and the largest scale of all is used below.
        if (!centreHit)
            m_nDefScale = 0;
    }
    if (m_nDefScale == 0)
        m_nDefScale = maxScale;
    WriteListFile(Join(folder, kLayerList), blockList);

    CString layerList;
    for (POSITION pos = m_pBook->m_layers.GetTailPosition(); pos;) {
        const CKivLayer* layer = m_pBook->m_layers.GetPrev(pos);
        // A layer is kept by scale, not by which blocks it owns: one from 20000 to 50000 stays if
        // any chosen block lies in that range, ends included.
        const bool holds = std::any_of(m_blocks.begin(), m_blocks.end(), [&](const CutBlockEntry& entry) {
            return entry.nState == 2 && entry.pBlock->m_dScale >= layer->m_dMinScale &&
                   entry.pBlock->m_dScale <= layer->m_dMaxScale;
        });
        if (!holds)
            continue;
        CString line;
        line.Format("%ld\t%ld\t%ld\t%s\n", static_cast<long>(layer->m_dScale), static_cast<long>(layer->m_dMinScale),
                    static_cast<long>(layer->m_dMaxScale), layer->m_strName.GetString());
        layerList += line;
    }
    WriteListFile(Join(folder, kLayerGroupList), layerList);
}

// Starts from a copy of the shown book's INI file and then overwrites the entries that make it a
// book of its own. FALSE if no book of the shelf is shown, or if the copy or the saving fails.
BOOL CCutOutState::WriteBookSettings(const CString* areaIni, const CString& folder) const
{
    if (!areaIni || !CopyFile(*areaIni, Join(folder, kIniName), FALSE))
        return FALSE;
    // The copy names the atlas's own lists until these are written: a book
    // made from it would be the whole atlas again.
    const CContentsSettings settings(Join(folder, kIniName));
    return settings.SaveBookDefaults(m_strName, m_strDefLatitude, m_strDefLongitude, static_cast<LONG>(m_nDefScale),
                                     Join(folder, kLayerList), Join(folder, kLayerGroupList), folder,
                                     Join(folder, kProfileName));
}

// Builds the new book from its INI file and stores it in serialized form. The host is told last,
// so a failure in an earlier step leaves no entry for an unfinished cut-out.
void CCutOutState::RegisterBook(ICutOutHost& host, const CString& folder) const
{
    const CString iniPath = Join(folder, kIniName);
    const CString serialPath = Join(folder, kSerialName);
    CContentsSettings settings(iniPath);
    {
        CKivBook book(settings, nullptr);
        CFile file(serialPath, CFile::modeCreate | CFile::modeWrite);
        CArchive archive(&file, CArchive::store, 4096);
        book.Serialize(archive);
        // The archive is closed before its file, as closing it writes out what is still in its
        // buffer.
        archive.Close();
        file.Close();
    }
    if (!settings.SetSerialFile(serialPath))
        throw CFileException(CFileException::generic, -1, iniPath);
    host.RegisterArea(m_strName, folder, iniPath);
}

// Needs m_strName, m_strSaveDir, the centre texts and the candidates in place. On failure it
// returns FALSE with the path at fault in failedFile, and the folder's contents are taken away
// again.
BOOL CCutOutState::RunCutOut(ICutOutHost& host, CString* failedFile)
{
    // The chosen folder (a native one) in the form the system writes into
    // its lists: a drive letter inside a mapped drive, else the native path.
    const CString folder =
        Join(platform::files::StoredPathOf(platform::files::NativePath(m_strSaveDir.view())).c_str(), m_strName);
    const std::filesystem::path native = platform::files::NativePath(folder.str());
    std::error_code error;
    // A folder that holds anything is not the cut-out's own: deleting the
    // cut-out later would take its files.
    const bool taken = std::filesystem::exists(native, error) &&
                       (!std::filesystem::is_directory(native, error) || !std::filesystem::is_empty(native, error));
    // An empty folder that already exists is accepted. create_directory makes one level only, so
    // the save folder itself has to exist.
    const bool made = !taken && !native.empty() &&
                      (std::filesystem::is_directory(native, error) || std::filesystem::create_directory(native, error));
    BOOL done = FALSE;
    if (!made) {
        *failedFile = folder;
    } else {
        try {
            WriteCatalogue(folder);
            if (!WriteBookSettings(host.GetAreaInfo(), folder))
                throw CFileException(CFileException::fileNotFound, ENOENT, Join(folder, kIniName));
            RegisterBook(host, folder);
            done = TRUE;
        } catch (const CFileException& fileError) {
            *failedFile = fileError.m_strFileName.IsEmpty() ? folder : fileError.m_strFileName;
        } catch (const CException&) {
            *failedFile = folder;
        }
        // The folder was new or empty when the cut began, so removing it whole takes no earlier
        // files with it.
        if (!done)
            std::filesystem::remove_all(native, error);
    }
    // The candidates are spent in either case; another cut has to build them again.
    m_nSize = 0;
    FreeCandidates();
    return done;
}

// Rewrites the whole index from the host's list; with no areas left the file becomes empty. A
// failed write throws, and the caller has to catch it.
void CCutOutState::WriteIndex(const ICutOutHost& host, const char* indexFile)
{
    CString bytes;
    for (int n = 0; n < host.GetAreaCount(); ++n) {
        CString name, folder;
        host.GetAreaEntry(n, name, folder);
        bytes += CutOutIndexLine(name, folder);
    }
    WriteListFile(indexFile, bytes);
}

BOOL CCutOutState::DeleteCutOut(const char* folderPath)
{
    const CString folder(folderPath);
    // A file already gone counts as removed, so that a delete that failed
    // half-way can be finished later.
    const auto remove = [](const CString& path) {
        std::error_code error;
        std::filesystem::remove(platform::files::NativePath(path.str()), error);
        return !error;
    };
    // The lists go first, and a failure here stops before any sheet is touched.
    if (!remove(Join(folder, kLayerList)) || !remove(Join(folder, kLayerGroupList)))
        return FALSE;
    remove(Join(folder, kIniName));
    const std::filesystem::path native = platform::files::NativePath(folder.str());
    for (const char* extension : kOwnExtensions) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(native, error)) {
            const std::string name = entry.path().filename().string();
            const size_t dot = name.rfind('.');
            // Only regular files directly in the folder with one of the cut-out's extensions are
            // removed, in any case: "CUT0001.MAP" matches "map". Other files and subfolders stay.
            if (dot == std::string::npos || Lower(CString(name.substr(dot + 1).c_str())) != extension ||
                !entry.is_regular_file(error))
                continue;
            // The error alone decides; a plain false from remove means that the file was already
            // gone.
            if (std::filesystem::remove(entry.path(), error), error)
                return FALSE;
        }
        if (error)
            return FALSE;
    }
    std::error_code ignored;
    // This removes only an empty folder. If something else lies in it the folder stays, and the
    // deletion still counts as done.
    std::filesystem::remove(native, ignored);
    return TRUE;
}

// Proposes one more than the highest number in use, without filling gaps: entries numbered 1 and 5
// lead to 6. With no numbered entry it is 1.
CString CCutOutState::DefaultName(const ICutOutHost& host)
{
    const CString& base = CutOutBase();
    std::string number = "1";
    for (int n = 0; n < host.GetAreaCount(); ++n) {
        CString name, folder;
        host.GetAreaEntry(n, name, folder);
        if (name.Find(base) < 0)
            continue;
        // Find has shown that the name is at least as long as the base, so substr cannot go out of
        // range. A name without a number gives empty digits and is passed over.
        const std::string value = PositiveDigits(name.view().substr(base.GetLength()));
        if (!value.empty() && !DigitsBelow(value, number))
            number = NextDigits(value);
    }
    return base + number.c_str();
}
