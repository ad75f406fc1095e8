#include "foundation/compfile.h"

#include "platform/com/storage.h"
#include "platform/files/drivetable.h"
#include "support/compoundfixtures.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every line ReadLine gives until it gives none.
std::vector<std::string> ReadLines(CCompFile& file, int chunkSize)
{
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(chunkSize) + 1, '#');
    while (const char* line = file.ReadLine(buffer.data(), chunkSize)) {
        lines.emplace_back(line);
        if (lines.size() > 10000)
            break;
    }
    return lines;
}

class CompFileTest : public ::testing::Test {
protected:
    // A file holding the text as its stream "Text" in the root.
    std::string FileWithText(const std::string& text)
    {
        CompoundFileWriter writer;
        writer.AddStream(CompoundFileWriter::kRoot, u"Text", BytesOf(text));
        const std::vector<std::uint8_t> bytes = writer.Bytes();
        m_folder.Write("text.cfb", std::string(bytes.begin(), bytes.end()));
        return m_folder / "text.cfb";
    }

    std::string SampleFile()
    {
        const std::vector<std::uint8_t>& bytes = SampleCompoundFile().bytes;
        m_folder.Write("sample.cfb", std::string(bytes.begin(), bytes.end()));
        return m_folder / "sample.cfb";
    }

    TempFolder m_folder;
};

TEST_F(CompFileTest, ReadsLinesInChunks)
{
    const std::string longLine = std::string(300, 'x') + "\n";
    struct Case { std::string text; int chunk; std::vector<std::string> lines; };
    const Case cases[] = {
        {"a\nbc\n", 256, {"a\n", "bc\n"}},
        {"a\r\nbc\r\n", 256, {"a\r\n", "bc\r\n"}},
        {"a\n\nb\n", 256, {"a\n", "\n", "b\n"}},
        {"", 256, {}},
        // The last line without a line feed is delivered as it is, not lost.
        {"a\nbc", 256, {"a\n", "bc"}},
        {"abcd", 4, {"abcd"}},
        // A line whose line feed falls beyond the chunk ends the reading.
        {"abc\nabcd\nab\n", 4, {"abc\n"}},
        {"ab\n" + longLine + "cd\n", 256, {"ab\n"}},
        {longLine, 301, {longLine}},
        // So does a zero byte: the text ends there.
        {std::string("ab\ncd\0ef\ngh\n", 12), 256, {"ab\n"}},
        {std::string("ab\n\0cd\n", 7), 256, {"ab\n"}},
    };
    for (const Case& c : cases) {
        CCompFile file;
        ASSERT_TRUE(file.Open(FileWithText(c.text).c_str(), "Text"));
        EXPECT_EQ(ReadLines(file, c.chunk), c.lines) << c.text;
    }
}

TEST_F(CompFileTest, OpensStreamsAlongTheStreamPath)
{
    const std::string sample = SampleFile();
    struct Case { const char* path; std::string expect; };
    const Case cases[] = {
        {"Root1", kRootText},
        {"Dir1\\Dir2\\Deep", kDeepText},
        {"DIR1\\dir2\\deep", kDeepText},
        {"Mini", kMiniText},
        {"Big", kBigText},
        {"\x95\x5C\\\x8F\x5A\x8F\x8A", kKanjiText},  // 表\住所: a backslash byte inside the first name
    };
    for (const Case& c : cases) {
        CCompFile file;
        ASSERT_TRUE(file.Open(sample.c_str(), c.path)) << c.path;
        std::string text;
        for (const std::string& line : ReadLines(file, 40))
            text += line;
        EXPECT_EQ(text, c.expect) << c.path;
    }
}

TEST_F(CompFileTest, OpenFailsAndKeepsNothingOpen)
{
    const std::string sample = SampleFile();
    m_folder.Write("plain.txt", "a\r\nplain text file\r\n" + std::string(600, 'x'));
    const SampleCompoundFile layout;
    std::vector<std::uint8_t> looped = layout.bytes;
    Put32(looped, layout.writer.FatEntryOffset(layout.writer.StartSector(layout.big) + 1),
          layout.writer.StartSector(layout.big));
    m_folder.Write("looped.cfb", std::string(looped.begin(), looped.end()));
    struct Case { std::string file; const char* path; };
    const Case cases[] = {
        {m_folder / "plain.txt", "Root1"},
        {m_folder / "missing.cfb", "Root1"},
        {m_folder / "looped.cfb", "Big"},
        {sample, "Dir1\\Missing\\Deep"},
        {sample, "Dir1\\Dir2\\Missing"},
        {sample, "Dir1\\Dir2\\"},      // a storage path with no stream
        {sample, "Dir1"},              // a storage is no stream
        {sample, "Root1\\Deep"},       // nor a stream a storage
        {sample, "Deep"},
    };
    for (const Case& c : cases) {
        CCompFile file;
        EXPECT_FALSE(file.Open(c.file.c_str(), c.path)) << c.file << " " << c.path;
        char buffer[17];
        EXPECT_EQ(file.ReadLine(buffer, 16), nullptr);
    }
    // The looped chain lies only where "Big" goes.
    CCompFile file;
    EXPECT_TRUE(file.Open((m_folder / "looped.cfb").c_str(), "Mini"));
}

TEST_F(CompFileTest, ReadsAndSeeks)
{
    CCompFile file;
    ASSERT_TRUE(file.Open(SampleFile().c_str(), "Big"));
    char bytes[32] = {};
    EXPECT_EQ(file.Read(bytes, 0), 0u);
    EXPECT_EQ(file.Read(bytes, 16), 16u);
    EXPECT_EQ(std::string(bytes, 16), kBigText.substr(0, 16));
    EXPECT_EQ(file.Seek(-16, STREAM_SEEK_END), kBigText.size() - 16);
    EXPECT_EQ(file.Read(bytes, 32), 16u);
    EXPECT_EQ(std::string(bytes, 16), kBigText.substr(kBigText.size() - 16));
    EXPECT_EQ(file.Read(bytes, 32), 0u);
    EXPECT_EQ(file.Seek(-4001, STREAM_SEEK_CUR), kBigText.size() - 4001);
    char line[17];
    ASSERT_NE(file.ReadLine(line, 16), nullptr);  // the rest of the line the seek landed in
    EXPECT_STREQ(line, "\n");
    EXPECT_EQ(file.Seek(0, STREAM_SEEK_CUR), kBigText.size() - 4000);
    EXPECT_EQ(file.Seek(4096, STREAM_SEEK_SET), 4096u);

    try {
        file.Seek(-1, STREAM_SEEK_SET);
        FAIL() << "a seek before the start";
    } catch (const CCompFile::CompFileErr& error) {
        EXPECT_EQ(error.m_hr, STG_E_INVALIDFUNCTION);
    }
    file.Close();
    EXPECT_EQ(file.ReadLine(line, 16), nullptr);
}

// A stream that can no longer be read (the file cut short under the
// reader, as on a removed disc) ends the lines and throws on Read.
TEST_F(CompFileTest, AReadFailureEndsLinesAndThrows)
{
    const std::string sample = SampleFile();
    CCompFile file;
    ASSERT_TRUE(file.Open(sample.c_str(), "Big"));
    std::filesystem::resize_file(sample, 512);
    char line[17];
    EXPECT_EQ(file.ReadLine(line, 16), nullptr);
    char bytes[16];
    try {
        file.Read(bytes, sizeof bytes);
        FAIL() << "a read of a vanished sector";
    } catch (const CCompFile::CompFileErr& error) {
        EXPECT_EQ(error.m_hr, STG_E_READFAULT);
    }
}

TEST_F(CompFileTest, ReadsLinesAcrossTheTablesExtensionSectors)
{
    ExtendedTableCompoundFile extended;
    const std::string path = m_folder / "extended.cfb";
    ASSERT_TRUE(CompoundFileWriter::WriteFile(path, extended.bytes));
    struct Case { const char* name; const char* prefix; };
    for (const Case& c : {Case{"Near", "near"}, Case{"Far", "far_"}}) {
        CCompFile file;
        ASSERT_TRUE(file.Open(path.c_str(), c.name));
        std::string text;
        for (const std::string& line : ReadLines(file, 100))
            text += line;
        EXPECT_EQ(text, NumberedLines(c.prefix, 512)) << c.name;
    }
}

// The file is named by its stored path, found on its drive and without
// regard to case, as every file of the system.
class CompFileStoredPathTest : public DriveTableTest {};

TEST_F(CompFileStoredPathTest, OpensAStoredWindowsPath)
{
    const std::vector<std::uint8_t>& bytes = SampleCompoundFile().bytes;
    m_machine.Write("disk/kiv/data/address.dat", std::string(bytes.begin(), bytes.end()));
    CCompFile file;
    ASSERT_TRUE(file.Open("C:\\KIV\\DATA\\ADDRESS.DAT", "Dir1\\Dir2\\Deep"));
    char line[64];
    ASSERT_NE(file.ReadLine(line, 63), nullptr);
    EXPECT_EQ(std::string(line), kDeepText);
    EXPECT_FALSE(file.Open("Z:\\ADDRESS.DAT", "Root1"));  // a drive the table does not map
}

} // namespace
