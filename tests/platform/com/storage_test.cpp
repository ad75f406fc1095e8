/*
 * Checks the reader for compound files, which hold storages and streams like folders and files in
 * a single file. The tests build such a file in memory, write it to a temporary folder, often
 * after damaging some bytes, and read it back through the storage interfaces. ReadStreamAt does
 * the walk from the root to a stream for most of them and gives the first failing result code.
 * Sound files must give exact contents, while broken ones must be refused with the expected code.
 */
#include "platform/com/storage.h"

#include "support/compoundfixtures.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One reference, released when it goes.
template <class Interface>
class Held {
public:
    Held() = default;
    Held(const Held&) = delete;
    // Copies are forbidden because two holders of one pointer would release its single reference
    // twice.
    Held& operator=(const Held&) = delete;
    ~Held()
    {
        if (m_p)
            m_p->Release();
    }
    // For an empty holder only: the callee writes over the pointer, and a reference already held
    // would be lost without a release.
    Interface** Out() { return &m_p; }
    Interface* operator->() const { return m_p; }
    Interface* Get() const { return m_p; }

private:
    Interface* m_p = nullptr;
};

// Each byte becomes one UTF-16 unit with no decoding, so the text has to be ASCII.
std::u16string Wide(const std::string& native)
{
    return {native.begin(), native.end()};
}

// Reads until a read succeeds with 0 bytes, which is how the end of a stream shows. After a
// failure, content keeps what was read before it.
HRESULT ReadAll(IStream* stream, std::string& content)
{
    content.clear();
    // 700 is a multiple of neither the 512-byte sector nor the 64-byte mini sector, so reads start
    // and end inside sectors. The first one ends 188 bytes into the second sector.
    char chunk[700];
    ULONG got = 0;
    do {
        if (HRESULT hr = stream->Read(chunk, sizeof chunk, &got); FAILED(hr))
            return hr;
        content.append(chunk, got);
    } while (got > 0);
    return S_OK;
}

// Opens the file, the storages on the path and the stream at its end, and
// reads the stream whole; the first failure.
HRESULT ReadStreamAt(const std::string& file, const std::vector<std::u16string>& path, std::string& content)
{
    // Holds the root first and then each storage opened on the way. Slots start as null, so one
    // whose open failed is skipped when the rest are released.
    std::vector<IStorage*> storages(1);
    HRESULT hr = StgOpenStorage(Wide(file).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                                &storages[0]);
    // The last name on the path is the stream, so the loop stops one short of it: for Dir1, Dir2,
    // Deep it opens two storages. The path must hold at least one name.
    for (size_t i = 0; SUCCEEDED(hr) && i + 1 < path.size(); ++i) {
        // The slot is added before its address is taken, because growing the vector may move its
        // elements.
        storages.push_back(nullptr);
        hr = storages[i]->OpenStorage(path[i].c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                      &storages.back());
    }
    if (SUCCEEDED(hr)) {
        // The holder ends with this block, so the stream is released before the storages it was
        // opened from.
        Held<IStream> stream;
        hr = storages.back()->OpenStream(path.back().c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                         stream.Out());
        if (SUCCEEDED(hr))
            hr = ReadAll(stream.Get(), content);
    }
    for (IStorage* storage : storages)
        if (storage)
            storage->Release();
    return hr;
}

class StorageTest : public ::testing::Test {
protected:
    // Writes the bytes under the name and returns the full path. The string is built from a range,
    // so zero bytes in the data do not cut it short.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        m_folder.Write(name, std::string(bytes.begin(), bytes.end()));
        return m_folder / name;
    }

    TempFolder m_folder;
};

// Covers streams in ordinary sectors and in the mini stream, an empty one, nested storages and
// names outside ASCII.
TEST_F(StorageTest, ReadsStreamsInTheRootInStoragesAndInTheMiniStream)
{
    struct Case { std::vector<std::u16string> path; std::string expect; };
    const Case cases[] = {
        {{u"Root1"}, kRootText},
        {{u"Dir1", u"Dir2", u"Deep"}, kDeepText},
        {{u"dir1", u"DIR2", u"dEEP"}, kDeepText},  // names compare without case
        {{u"Dir1", u"Other"}, "other\n"},
        {{u"Mini"}, kMiniText},
        {{u"BIG"}, kBigText},
        {{u"Empty"}, ""},
        {{u"表", u"住所"}, kKanjiText},
    };
    // Version 3 files have 512-byte sectors and version 4 files 4096-byte ones, so the same paths
    // are read through two layouts.
    for (int version : {3, 4}) {
        const std::string file = Write("sample.cfb", SampleCompoundFile(version).bytes);
        for (const Case& c : cases) {
            std::string content;
            EXPECT_EQ(ReadStreamAt(file, c.path, content), S_OK) << version << " " << c.expect;
            EXPECT_EQ(content, c.expect) << version;
        }
    }
}

// Siblings form a search tree ordered by name length first and then by letters in upper case. A
// wrong comparison would turn off into the wrong branch and miss some of the names.
TEST_F(StorageTest, FindsEveryOneOfManySiblingsAcrossDirectorySectors)
{
    CompoundFileWriter writer;
    std::vector<std::u16string> names;
    // A directory entry takes 128 bytes, so forty streams and the root need 41 * 128 = 5248 bytes,
    // more than a sector of either size. As an example of the names, 7 gives length 1 + 7 % 5 = 3
    // and the letter h, so "hhh7".
    for (int i = 0; i < 40; ++i) {
        // Names of several lengths, so that length and letters both order them.
        std::string name = std::string(static_cast<size_t>(1 + i % 5), static_cast<char>('a' + i % 26)) +
                           std::to_string(i);
        names.push_back(Wide(name));
        writer.AddStream(CompoundFileWriter::kRoot, names.back(), BytesOf(name));
    }
    const std::string file = Write("many.cfb", writer.Bytes());
    // Taken by value because the name is changed to upper case below, while the stream's content
    // stays the name as it was written.
    for (std::u16string name : names) {
        const std::string expect(name.begin(), name.end());
        for (char16_t& unit : name)
            unit = unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
        std::string content;
        EXPECT_EQ(ReadStreamAt(file, {name}, content), S_OK) << expect;
        EXPECT_EQ(content, expect);
    }
}

// The header has room for 109 sector numbers of the allocation table; further ones stand in
// extension sectors that are chained together.
TEST_F(StorageTest, ReachesTheAllocationTableThroughItsExtensionSectors)
{
    ExtendedTableCompoundFile extended;
    // Two extension sectors are needed so that the link from the first to the second is followed
    // as well.
    ASSERT_EQ(extended.writer.ExtensionSectors().size(), 2u);
    const std::string file = m_folder / "extended.cfb";
    ASSERT_TRUE(CompoundFileWriter::WriteFile(file, extended.bytes));
    std::string content;
    EXPECT_EQ(ReadStreamAt(file, {u"Near"}, content), S_OK);
    EXPECT_EQ(content, NumberedLines("near", 512));
    EXPECT_EQ(ReadStreamAt(file, {u"Far"}, content), S_OK);
    EXPECT_EQ(content, NumberedLines("far_", 512));
}

TEST_F(StorageTest, StreamsSeekFromEachOrigin)
{
    const std::string file = Write("sample.cfb", SampleCompoundFile().bytes);
    Held<IStorage> root;
    ASSERT_EQ(StgOpenStorage(Wide(file).c_str(), nullptr, STGM_READ, nullptr, 0, root.Out()), S_OK);
    // A short and a long stream, since the mini stream and the ordinary sectors are reached by
    // different ways.
    for (const char16_t* name : {u"Mini", u"Big"}) {
        const std::string& text = name == std::u16string(u"Mini") ? kMiniText : kBigText;
        Held<IStream> stream;
        ASSERT_EQ(root->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Out()), S_OK);
        struct Case { LONGLONG move; DWORD origin; ULONGLONG expect; };
        const auto size = static_cast<LONGLONG>(text.size());
        // The cases run in order on one stream: 70 from the start, then 6 back to 64, which is
        // where the second mini sector starts. From 16 before the end, a read of 20 gets just 16
        // bytes.
        const Case cases[] = {
            {70, STREAM_SEEK_SET, 70},
            {-6, STREAM_SEEK_CUR, 64},           // back across a mini sector's start
            {-16, STREAM_SEEK_END, text.size() - 16},
            {size + 5, STREAM_SEEK_SET, text.size() + 5},  // past the end reads nothing
        };
        for (const Case& c : cases) {
            ULARGE_INTEGER position{};
            ASSERT_EQ(stream->Seek(LARGE_INTEGER{c.move}, c.origin, &position), S_OK);
            EXPECT_EQ(position.QuadPart, c.expect);
            char bytes[20] = {};
            // Set to a wrong count first, so a read past the end has to write the 0 itself.
            ULONG got = 99;
            EXPECT_EQ(stream->Read(bytes, 20, &got), S_OK);
            // The comparison guards substr, which throws when the start lies beyond the end of the
            // text.
            const std::string expect = c.expect < text.size() ? text.substr(c.expect, 20) : "";
            EXPECT_EQ(std::string(bytes, got), expect);
            // Back to where the read began, for the next relative move.
            stream->Seek(LARGE_INTEGER{static_cast<LONGLONG>(c.expect)}, STREAM_SEEK_SET, nullptr);
        }
        // Refused are a position before the start, a sum that overflows 64 bits, and an origin
        // other than 0, 1 or 2.
        ULARGE_INTEGER position{};
        EXPECT_EQ(stream->Seek(LARGE_INTEGER{-1}, STREAM_SEEK_SET, &position), STG_E_INVALIDFUNCTION);
        EXPECT_EQ(stream->Seek(LARGE_INTEGER{INT64_MAX}, STREAM_SEEK_END, &position), STG_E_INVALIDFUNCTION);
        EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, 3, &position), STG_E_INVALIDFUNCTION);
    }
}

TEST_F(StorageTest, RefusesWhatItCannotOpen)
{
    const std::string file = Write("sample.cfb", SampleCompoundFile().bytes);
    Held<IStorage> root;
    ASSERT_EQ(StgOpenStorage(Wide(file).c_str(), nullptr, STGM_READ, nullptr, 0, root.Out()), S_OK);
    // The storage flag chooses which of the two open calls is tried with the name.
    struct Case { const char16_t* name; bool storage; DWORD mode; HRESULT expect; };
    const Case cases[] = {
        {u"Dir1", false, STGM_READ, STG_E_FILENOTFOUND},   // a storage is no stream
        {u"Root1", true, STGM_READ, STG_E_FILENOTFOUND},   // nor a stream a storage
        {u"Deep", false, STGM_READ, STG_E_FILENOTFOUND},   // not directly in the root
        {u"Root", false, STGM_READ, STG_E_FILENOTFOUND},
        {u"", false, STGM_READ, STG_E_FILENOTFOUND},
        {u"Root1", false, STGM_READWRITE, STG_E_ACCESSDENIED},
        {u"Dir1", true, STGM_WRITE, STG_E_ACCESSDENIED},
    };
    for (const Case& c : cases) {
        // Both holders are new for each case, and both must still be empty after the refusal.
        Held<IStorage> storage;
        Held<IStream> stream;
        const HRESULT hr = c.storage ? root->OpenStorage(c.name, nullptr, c.mode, nullptr, 0, storage.Out())
                                     : root->OpenStream(c.name, nullptr, c.mode, 0, stream.Out());
        EXPECT_EQ(hr, c.expect) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(storage.Get(), nullptr);
        EXPECT_EQ(stream.Get(), nullptr);
    }
    // Asking to write is refused for the file as a whole too, not just for what lies inside it.
    Held<IStorage> again;
    EXPECT_EQ(StgOpenStorage(Wide(file).c_str(), nullptr, STGM_READWRITE, nullptr, 0, again.Out()),
              STG_E_ACCESSDENIED);
}

// The plain file is longer than a 512-byte header, so its content and not its length gives it
// away. The short one has nothing but the eight opening bytes; the length is passed so that
// exactly eight are written.
TEST_F(StorageTest, TellsCompoundFilesFromOthers)
{
    m_folder.Write("plain.txt", std::string(600, 'x') + "\r\n");
    m_folder.Write("short.cfb", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    const std::string sample = Write("sample.cfb", SampleCompoundFile().bytes);
    struct Case { std::string file; HRESULT isStorage; HRESULT open; };
    // S_FALSE counts as a success code, so the results are compared exactly. Opening a file that
    // is there but is no compound file gives STG_E_FILEALREADYEXISTS, while a folder gives access
    // denied.
    const Case cases[] = {
        {sample, S_OK, S_OK},
        {m_folder / "plain.txt", S_FALSE, STG_E_FILEALREADYEXISTS},
        {m_folder / "short.cfb", S_FALSE, STG_E_FILEALREADYEXISTS},
        {m_folder / "missing.cfb", STG_E_FILENOTFOUND, STG_E_FILENOTFOUND},
        {m_folder.Path().string(), STG_E_ACCESSDENIED, STG_E_ACCESSDENIED},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StgIsStorageFile(Wide(c.file).c_str()), c.isStorage) << c.file;
        Held<IStorage> root;
        EXPECT_EQ(StgOpenStorage(Wide(c.file).c_str(), nullptr, STGM_READ, nullptr, 0, root.Out()), c.open)
            << c.file;
    }
}

// Each damage must be refused where it is met, with the result code that
// says why; whatever is read before it is right.
TEST_F(StorageTest, RefusesDamagedFiles)
{
    // Built once; the offsets computed from it hold for every case because each case edits a fresh
    // copy of the bytes.
    SampleCompoundFile sample;
    CompoundFileWriter& w = sample.writer;
    // Gives the place in the file of a field within one directory entry.
    const auto entry = [&](int id, std::size_t field) { return w.EntryOffset(id) + field; };
    // Offsets within a 128-byte directory entry: left sibling, right sibling, first child and
    // stream size.
    constexpr std::size_t kLeft = 68;
    constexpr std::size_t kRight = 72;
    constexpr std::size_t kChild = 76;
    constexpr std::size_t kSize = 120;
    const std::uint32_t bigStart = w.StartSector(sample.big);
    const std::uint32_t miniStart = w.StartSector(sample.mini);
    // Each edit puts a 32-bit value at a file offset, low byte first, and so may cover two smaller
    // fields. At 28, 0x000AFFFE keeps the byte order mark FFFE and sets the sector shift after it
    // to 10. At 64 in an entry, 0x0002'0009 gives a name length of 9 and the type 2, a stream.
    struct Case {
        const char* damage;
        std::vector<std::pair<std::size_t, std::uint32_t>> edits;
        std::vector<std::u16string> path;
        HRESULT expect;
    };
    // Bad header fields give STG_E_INVALIDHEADER, damage behind the header STG_E_DOCFILECORRUPT.
    // Directory damage is met on the way to Root1 even when it sits in another entry, so the tree
    // is checked as a whole. A stream's own chain matters only when that stream is read: a loop in
    // Big leaves Mini readable. The size of 4000 given to Mini stays below the 4096 cut-off, so it
    // is still looked up in the mini stream.
    const Case cases[] = {
        {"sector shift 10", {{28, 0x000AFFFE}}, {u"Root1"}, STG_E_INVALIDHEADER},
        {"version 4 with 512-byte sectors", {{24, 0x0004003E}}, {u"Root1"}, STG_E_INVALIDHEADER},
        {"byte order", {{28, 0x0009FEFF}}, {u"Root1"}, STG_E_INVALIDHEADER},
        {"mini sector shift", {{32, 7}}, {u"Root1"}, STG_E_INVALIDHEADER},
        {"mini stream cut-off", {{56, 512}}, {u"Root1"}, STG_E_INVALIDHEADER},
        {"table sectors past the end", {{44, 0xFFFFFFFF}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"table sector past the end", {{76, 0x00FFFFFF}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"table sector free", {{76, 0xFFFFFFFF}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"directory past the end", {{48, 0x00100000}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"directory chain loop", {{w.FatEntryOffset(Get32(sample.bytes, 48) + 1), Get32(sample.bytes, 48)}},
         {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"root entry of the wrong type", {{entry(0, 64), 0x0001'0016}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"child past the directory", {{entry(0, kChild), 1000}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"child the root itself", {{entry(sample.dir2, kChild), 0}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"storage its own child", {{entry(sample.dir2, kChild), static_cast<std::uint32_t>(sample.dir2)}},
         {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"sibling loop", {{entry(sample.deep, kLeft), static_cast<std::uint32_t>(sample.deep)}},
         {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"entry in two trees", {{entry(sample.deep, kRight), static_cast<std::uint32_t>(sample.root1)}},
         {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"name length odd", {{entry(sample.deep, 64), 0x0002'0009}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"name length too long", {{entry(sample.deep, 64), 0x0002'0042}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"unused entry in a tree", {{entry(sample.deep, 64), 0x0000'000A}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"mini stream past the end", {{entry(0, kSize), 0x00100000}}, {u"Root1"}, STG_E_DOCFILECORRUPT},
        {"table loop", {{w.FatEntryOffset(bigStart + 1), bigStart}}, {u"Big"}, STG_E_DOCFILECORRUPT},
        {"chain past the end", {{w.FatEntryOffset(bigStart + 1), 0x00100000}}, {u"Big"}, STG_E_DOCFILECORRUPT},
        {"chain into a mark", {{w.FatEntryOffset(bigStart + 1), 0xFFFFFFFD}}, {u"Big"}, STG_E_DOCFILECORRUPT},
        {"chain ends early", {{w.FatEntryOffset(bigStart + 1), 0xFFFFFFFE}}, {u"Big"}, STG_E_DOCFILECORRUPT},
        {"stream start past the end", {{entry(sample.big, 116), 0x00FFFFFF}}, {u"Big"}, STG_E_DOCFILECORRUPT},
        {"stream longer than the file", {{entry(sample.big, kSize), 0x7FFFFFFF}}, {u"Big"},
         STG_E_DOCFILECORRUPT},
        {"mini table loop", {{w.MiniFatEntryOffset(miniStart + 1), miniStart}}, {u"Mini"}, STG_E_DOCFILECORRUPT},
        {"mini chain past the mini stream", {{w.MiniFatEntryOffset(miniStart + 1), 4000}}, {u"Mini"},
         STG_E_DOCFILECORRUPT},
        {"mini stream longer than the mini stream", {{entry(sample.mini, kSize), 4000}}, {u"Mini"},
         STG_E_DOCFILECORRUPT},
        // The damage lies where the path does not go: the rest still reads.
        {"table loop elsewhere", {{w.FatEntryOffset(bigStart + 1), bigStart}}, {u"Mini"}, S_OK},
        {"high size half of version 3", {{entry(sample.root1, kSize + 4), 0xFFFFFFFF}}, {u"Root1"}, S_OK},
    };
    for (const Case& c : cases) {
        // A copy, so that the damage of one case does not reach the next.
        std::vector<std::uint8_t> bytes = sample.bytes;
        for (const auto& [offset, value] : c.edits)
            Put32(bytes, offset, value);
        std::string content;
        EXPECT_EQ(ReadStreamAt(Write("damaged.cfb", bytes), c.path, content), c.expect) << c.damage;
    }
}

// Damages the links that lead to the allocation table itself, without which the sectors of Far
// cannot be found.
TEST_F(StorageTest, RefusesADamagedExtensionChain)
{
    ExtendedTableCompoundFile extended;
    const std::vector<std::uint32_t>& extensions = extended.writer.ExtensionSectors();
    // The last four bytes of an extension sector hold the number of the next one, here at 512 - 4
    // = 508.
    const std::size_t nextOfFirst = extended.writer.SectorOffset(extensions[0]) + 512 - 4;
    struct Case { const char* damage; std::size_t offset; std::uint32_t value; };
    // The first three cases change the link from the first extension sector: back to itself, to a
    // sector that does not exist, and to the end mark while one more is due. Offsets 72 and 68 are
    // the header's count of extension sectors and the number of the first.
    const Case cases[] = {
        {"loop", nextOfFirst, extensions[0]},
        {"past the end", nextOfFirst, 0x00FFFFFF},
        {"ends early", nextOfFirst, 0xFFFFFFFE},
        {"one extension sector short", 72, 1},
        {"first extension past the end", 68, 0x00FFFFFF},
    };
    const std::string file = m_folder / "extended.cfb";
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = extended.bytes;
        Put32(bytes, c.offset, c.value);
        ASSERT_TRUE(CompoundFileWriter::WriteFile(file, bytes));
        std::string content;
        EXPECT_EQ(ReadStreamAt(file, {u"Far"}, content), STG_E_DOCFILECORRUPT) << c.damage;
    }
}

// A file cut anywhere either is refused or reads right: never wrong bytes.
TEST_F(StorageTest, ACutFileIsRefusedOrReadsRight)
{
    SampleCompoundFile sample;
    // The two arrays run in parallel: the content expected of paths[i] is expects[i].
    const std::vector<std::u16string> paths[] = {{u"Root1"}, {u"Mini"}, {u"Big"}, {u"Dir1", u"Dir2", u"Deep"}};
    const std::string expects[] = {kRootText, kMiniText, kBigText, kDeepText};
    // Steps of 64 bytes through the first 1024 and of 256 after that, starting with an empty file
    // and stopping short of the full size, so each file really is cut.
    for (std::size_t cut = 0; cut < sample.bytes.size(); cut += cut < 1024 ? 64 : 256) {
        const std::vector<std::uint8_t> bytes(sample.bytes.begin(), sample.bytes.begin() + cut);
        const std::string file = Write("cut.cfb", bytes);
        for (size_t i = 0; i < std::size(paths); ++i) {
            std::string content;
            const HRESULT hr = ReadStreamAt(file, paths[i], content);
            // A success is allowed when the cut lies behind what this path needs, but then the
            // content must be complete.
            if (SUCCEEDED(hr)) {
                EXPECT_EQ(content, expects[i]) << cut;
            } else {
                // Bytes before the cut are unchanged, so the code for a bad header is not
                // accepted. The file is either too short to be taken for a compound file or found
                // to be missing sectors.
                EXPECT_TRUE(hr == STG_E_FILEALREADYEXISTS || hr == STG_E_DOCFILECORRUPT) << cut << " " << hr;
            }
        }
    }
}

} // namespace
