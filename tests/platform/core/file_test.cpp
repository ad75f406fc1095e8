/*
 * Exercises CFile, CStdioFile and CMemFile: reading, writing, seeking, status, the causes carried
 * by failures, and the line ends of text and binary mode. The disk tests share a fixture that
 * gives each of them a folder of its own and deletes it afterwards. They write a file, close it,
 * then look at its raw bytes or open it again, so what is checked has reached the disk.
 */
#include "platform/core/file.h"
#include "platform/core/stdiofile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folder.
        m_dir = std::filesystem::temp_directory_path() /
                ("kiv-file-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string PathOf(const char* name) const { return (m_dir / name).string(); }
    std::string Contents(const char* name) const
    {
        // Binary mode shows the bytes as stored, so a CR LF pair is seen as two bytes.
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path m_dir;
};

TEST_F(FileTest, BinaryReadWriteSeekAndStatus)
{
    CFile file(PathOf("a.bin").c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    // Four before the end of ten is offset 6, so a read of 8 gets only 4 bytes. The zeroed buffer
    // supplies the terminator for the string comparison.
    file.Seek(-4, CFile::end);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4u);
    EXPECT_STREQ(buffer, "6789");
    EXPECT_EQ(file.GetPosition(), 10u);
    file.Close();

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(PathOf("a.bin").c_str(), status));
    EXPECT_EQ(status.m_size, 10u);
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    EXPECT_EQ(status.m_szFullName, PathOf("a.bin").c_str());
    ASSERT_TRUE(CFile::GetStatus(m_dir.c_str(), status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);
}

TEST_F(FileTest, FailuresCarryTheCauseAndTheName)
{
    struct Case { std::string path; UINT flags; int cause; };
    std::filesystem::create_directories(m_dir / "dir");
    // A missing parent folder gives the same cause as a missing file; a folder opened as a file is
    // accessDenied.
    const Case cases[] = {
        {PathOf("missing"), CFile::modeRead, CFileException::fileNotFound},
        {PathOf("missing/inner"), CFile::modeRead, CFileException::fileNotFound},
        {PathOf("dir"), CFile::modeRead, CFileException::accessDenied},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error)) << c.path;
        EXPECT_EQ(error.m_cause, c.cause) << c.path;
        EXPECT_EQ(error.m_strFileName, c.path.c_str());
    }
    // Open reports failure by its return value and the exception object passed in; the constructor
    // throws instead.
    EXPECT_THROW(CFile(PathOf("missing").c_str(), CFile::modeRead), CFileException);
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(PathOf("missing").c_str(), status));
    EXPECT_THROW(CFile::Remove(PathOf("missing").c_str()), CFileException);
}

TEST_F(FileTest, TextModeWritesAndReadsCrLf)
{
    {
        CStdioFile file(PathOf("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
        file.WriteString("one\ntwo\n");
        file.WriteString("three");
        file.Close();
    }
    EXPECT_EQ(Contents("t.txt"), "one\r\ntwo\r\nthree");

    CStdioFile file(PathOf("t.txt").c_str(), CFile::modeRead);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "one");
    char buffer[4];
    // Three bytes and the terminator fill the buffer, so the line end stays for the next call,
    // which returns CR LF as one "\n".
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "two") << "at most size - 1 bytes";
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "\n");
    ASSERT_TRUE(file.ReadString(line));
    // The last line has no line end and still counts as read; only the call after it fails.
    EXPECT_EQ(line, "three");
    EXPECT_FALSE(file.ReadString(line));
}

TEST_F(FileTest, BinaryModeKeepsBytes)
{
    {
        // The inner scope closes the file before its bytes are read back.
        CStdioFile file(PathOf("b.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        file.WriteString("a\nb\r\n");
    }
    EXPECT_EQ(Contents("b.txt"), "a\nb\r\n");
    CStdioFile file(PathOf("b.txt").c_str(), CFile::modeRead | CFile::typeBinary);
    CString line;
    file.ReadString(line);
    file.ReadString(line);
    // Binary mode strips only the LF, so the CR stays in the line.
    EXPECT_EQ(line, "b\r");
}

TEST(MemFile, GrowsWhenOwnAndRefusesToGrowACallersBuffer)
{
    CMemFile own;
    own.Write("abc", 3);
    // Seeking past the end is allowed: the write at 5 makes the length 6 and fills bytes 3 and 4
    // with zero.
    own.Seek(5, CFile::begin);
    own.Write("x", 1);
    EXPECT_EQ(own.GetLength(), 6u);
    EXPECT_EQ(own.GetBytes(), (std::vector<BYTE>{'a', 'b', 'c', 0, 0, 'x'}));

    BYTE bytes[2] = {'1', '2'};
    CMemFile theirs(bytes, 2);
    char read[4] = {};
    EXPECT_EQ(theirs.Read(read, 4), 2u);
    // The read left the position at 2, the end of the caller's buffer, so even one byte would need
    // it to grow.
    EXPECT_THROW(theirs.Write("z", 1), CFileException);
    EXPECT_THROW(theirs.Seek(-1, CFile::begin), CFileException);
}

} // namespace
