// The control's revision of the compound-file reader: lines read byte by
// byte as the address search files end them, the stream's position, and
// failures, on compound files written by the test.

#include "control/automation/compfile.h"

#include "platform/com/storage.h"
#include "support/compoundfixtures.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using vstrnct2::CCompFile;

std::vector<std::string> ReadLines(CCompFile& file, int maximum)
{
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(maximum), '#');
    while (const char* line = file.ReadLine(buffer.data(), maximum)) {
        lines.emplace_back(line);
        if (lines.size() > 10000)
            break;
    }
    return lines;
}

class ControlCompFileTest : public ::testing::Test {
protected:
    // A file holding the text as the stream "Data\list".
    std::string FileWithText(const std::string& text)
    {
        CompoundFileWriter writer;
        const int data = writer.AddStorage(CompoundFileWriter::kRoot, u"Data");
        writer.AddStream(data, u"list", BytesOf(text));
        const std::string path = m_folder / "list.cfb";
        EXPECT_TRUE(CompoundFileWriter::WriteFile(path, writer.Bytes()));
        return path;
    }

    TempFolder m_folder;
};

TEST_F(ControlCompFileTest, ReadsLinesEndedByCarriageReturns)
{
    const std::string longLine(300, 'x');
    struct Case {
        std::string text;
        int maximum;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a\rbc\r", 256, {"a\n", "bc\n"}},
        {"a\r\nbc\r\n", 256, {"a\n", "bc\n"}},
        {"a\nb\r", 256, {"ab\n"}},                 // a line feed alone ends nothing
        {"\r\n\r\nz\r\n", 256, {"\n", "\n", "z\n"}},  // empty lines still count
        {"a\r\nbc", 256, {"a\n", "bc"}},            // the last line without its end
        {"a\r\n\x1a" "after\r\n", 256, {"a\n"}},    // the byte 26 ends the text
        {"ab\x1a" "cd\r\n", 256, {"ab"}},
        {"", 256, {}},
        {"\x1a", 256, {}},
        {"\x93\x8c\x8b\x9e 13\r\n", 256, {"\x93\x8c\x8b\x9e 13\n"}},
        // A line that does not fit is passed over whole, the rest read.
        {"ab\r\n" + longLine + "\r\ncd\r\n", 256, {"ab\n", "cd\n"}},
        {longLine, 256, {}},
        {"abc\r\nab\r\nabcd", 4, {"ab\n"}},
        {"abc", 4, {"abc"}},
    };
    for (const Case& c : cases) {
        CCompFile file;
        ASSERT_TRUE(file.Open(FileWithText(c.text).c_str(), "Data\\list"));
        EXPECT_EQ(ReadLines(file, c.maximum), c.lines) << c.text;
    }
}

TEST_F(ControlCompFileTest, TellsItsPositionAndAborts)
{
    CCompFile file;
    ASSERT_TRUE(file.Open(FileWithText("one\r\ntwo\r\n").c_str(), "Data\\list"));
    char line[16];
    EXPECT_EQ(file.GetPosition(), 0u);
    ASSERT_NE(file.ReadLine(line, sizeof line), nullptr);
    // The line feed after the carriage return is read with the next line.
    EXPECT_EQ(file.GetPosition(), 4u);
    ASSERT_NE(file.ReadLine(line, sizeof line), nullptr);
    EXPECT_STREQ(line, "two\n");
    file.Abort();
    EXPECT_THROW(file.GetPosition(), CCompFile::CompFileErr);
    // Opened again, the text is read from its start.
    ASSERT_TRUE(file.Open(FileWithText("\x1a").c_str(), "Data\\list"));
    EXPECT_EQ(file.ReadLine(line, sizeof line), nullptr);
    ASSERT_TRUE(file.Open(FileWithText("again\r\n").c_str(), "Data\\list"));
    EXPECT_EQ(ReadLines(file, 16), std::vector<std::string>{"again\n"});
}

TEST_F(ControlCompFileTest, DamagedFilesFailClearly)
{
    const std::string good = FileWithText("a\r\n");
    m_folder.Write("plain.txt", "a\r\nplain text\r\n" + std::string(600, 'x'));
    m_folder.Write("cut.cfb", m_folder.Read("list.cfb").substr(0, 1024));
    struct Case {
        std::string file;
        const char* stream;
    };
    const Case cases[] = {
        {m_folder / "plain.txt", "Data\\list"},
        {m_folder / "missing.cfb", "Data\\list"},
        {m_folder / "cut.cfb", "Data\\list"},
        {good, "Data\\none"},
        {good, "list"},
        {good, "Data\\"},
    };
    for (const Case& c : cases) {
        CCompFile file;
        EXPECT_FALSE(file.Open(c.file.c_str(), c.stream)) << c.file << " " << c.stream;
    }

    // A file cut short under the reader, as a disc taken out: the read
    // failure is thrown, never taken for the end.
    const std::string sample = m_folder / "sample.cfb";
    const SampleCompoundFile layout;
    ASSERT_TRUE(CompoundFileWriter::WriteFile(sample, layout.bytes));
    CCompFile file;
    ASSERT_TRUE(file.Open(sample.c_str(), "Big"));
    std::filesystem::resize_file(sample, 512);
    char line[64];
    try {
        file.ReadLine(line, sizeof line);
        FAIL() << "a read of a vanished sector";
    } catch (const CCompFile::CompFileErr& error) {
        EXPECT_EQ(error.m_hr, STG_E_READFAULT);
    }
}

} // namespace
