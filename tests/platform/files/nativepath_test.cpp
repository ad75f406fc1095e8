#include "drivetable.h"

#include "platform/core/file.h"
#include "platform/core/stdiofile.h"
#include "platform/files/drives.h"
#include "platform/files/fileattributes.h"
#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::files::FullStoredPath;
using platform::files::JoinStoredPath;
using platform::files::NativePath;
using platform::files::ShownPath;
using platform::files::StoredPathOf;
using platform::text::Cp932Literal;

using NativePathTest = DriveTableTest;

TEST_F(NativePathTest, StoredPathsResolveThroughTheDriveTable)
{
    const std::string tokyo = m_machine / "disk/kiv/data/tokyo.blr";
    struct Case {
        std::string stored;
        std::string native;
    };
    const Case cases[] = {
        {"C:\\KIV\\DATA\\Tokyo.BLR", tokyo},                     // letters of another case
        {"c:\\kiv\\data\\tokyo.blr", tokyo},                     // a lower-case drive letter
        {"C:/KIV/DATA/Tokyo.BLR", tokyo},                        // slashes
        {"C:\\\\KIV\\DATA\\\\Tokyo.BLR", tokyo},                 // doubled separators
        {"C:\\KIV\\DATA\\Osaka.blr", m_machine / "disk/kiv/data/Osaka.blr"},       // missing: stays as written
        {"C:\\KIV\\NONE\\Tokyo.BLR", m_machine / "disk/kiv/NONE/Tokyo.BLR"},       // nothing below a miss
        {"C:\\", m_machine / "disk/"},
        {"C:", m_machine / "disk/"},
        {"Q:\\kiv.ini", m_machine / "cd/KIV.INI"},               // a folder given with its slash
        {tokyo, tokyo},                                          // a native path passes
        {"Z:\\KIV\\x.blr", ""},                                  // an unmapped drive
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativePath(c.stored), c.native) << c.stored;
}

TEST_F(NativePathTest, JapaneseNamesKeepTheirTrailBytes)
{
    // 表 is 0x95 0x5C in CP932: its trail byte must not split the name.
    m_machine.Write("disk/地図/表.txt", "x");
    EXPECT_EQ(NativePath(Cp932Literal("C:\\地図\\表.txt")), m_machine / "disk/地図/表.txt");
    EXPECT_EQ(NativePath(Cp932Literal("C:\\地図\\表.TXT")), m_machine / "disk/地図/表.txt");
}

// A drive's folder is named in CP932 as the rest of the table: a trail byte
// of the value of "|" is part of the name, not the bar after a kind.
TEST_F(NativePathTest, ADrivesFolderKeepsATrailByteOfTheBar)
{
    m_machine.Write("レポート/a.txt", "a");
    m_machine.Write("ポスト/b.txt", "b");
    struct Case {
        const char* stored;
        std::string native;
        const char* root;
        UINT kind;
    };
    const Case cases[] = {
        {"J:\\a.txt", m_machine / "レポート/a.txt", "J:\\", DRIVE_FIXED},  // no kind
        {"P:\\b.txt", m_machine / "ポスト/b.txt", "P:\\", DRIVE_REMOTE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativePath(c.stored), c.native) << c.stored;
        EXPECT_EQ(GetDriveType(c.root), c.kind) << c.root;
    }
}

TEST_F(NativePathTest, FilesOpenThroughTheMappingAndFailClearly)
{
    CFile file;
    CFileException error;
    ASSERT_TRUE(file.Open("C:\\KIV\\DATA\\Tokyo.BLR", CFile::modeRead, &error));
    char text[8] = {};
    EXPECT_EQ(file.Read(text, sizeof text), 5u);
    EXPECT_STREQ(text, "tokyo");
    file.Close();

    EXPECT_FALSE(file.Open("C:\\KIV\\DATA\\Osaka.blr", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_strFileName, "C:\\KIV\\DATA\\Osaka.blr");
    EXPECT_FALSE(file.Open("Z:\\KIV\\DATA\\Tokyo.BLR", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    EXPECT_EQ(error.m_strFileName, "Z:\\KIV\\DATA\\Tokyo.BLR");
    CStdioFile text2;
    EXPECT_FALSE(text2.Open("Z:\\KIV\\list.txt", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);

    // A new file lands in the folder found without case.
    CFile created("C:\\KIV\\Data\\New.txt", CFile::modeCreate | CFile::modeWrite);
    created.Close();
    EXPECT_TRUE(std::filesystem::exists(m_machine / "disk/kiv/data/New.txt"));

    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus("C:\\KIV\\DATA\\Tokyo.BLR", status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_szFullName, "C:\\KIV\\DATA\\Tokyo.BLR");
    EXPECT_FALSE(CFile::GetStatus("Z:\\KIV\\DATA\\Tokyo.BLR", status));
}

// A folder found without regard to case is remembered, but never past a
// change: renamed, removed, or its drive mapped elsewhere, it is found anew.
TEST_F(NativePathTest, AFolderFoundWithoutCaseFollowsRenamesAndTheDriveTable)
{
    const std::string stored = "C:\\KIV\\DATA\\Tokyo.BLR";
    EXPECT_EQ(NativePath(stored), m_machine / "disk/kiv/data/tokyo.blr");
    EXPECT_EQ(NativePath(stored), m_machine / "disk/kiv/data/tokyo.blr");
    EXPECT_EQ(NativePath("C:\\KIV\\DATA\\none.blr"), m_machine / "disk/kiv/data/none.blr");

    std::filesystem::rename(m_machine / "disk/kiv/data/tokyo.blr", m_machine / "disk/kiv/data/TOKYO.blr");
    EXPECT_EQ(NativePath(stored), m_machine / "disk/kiv/data/TOKYO.blr");
    std::filesystem::rename(m_machine / "disk/kiv/data", m_machine / "disk/kiv/DaTa");
    EXPECT_EQ(NativePath(stored), m_machine / "disk/kiv/DaTa/TOKYO.blr");
    std::filesystem::remove_all(m_machine / "disk/kiv/DaTa");
    EXPECT_EQ(NativePath(stored), m_machine / "disk/kiv/DATA/Tokyo.BLR");

    m_machine.Write("moved/KIV/data/tokyo.blr", "moved");
    m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n"
                                                        "\"C:\"=\"" + m_machine / "moved" + "\"\r\n");
    EXPECT_EQ(NativePath(stored), m_machine / "moved/KIV/data/tokyo.blr");
}

// A drive table that cannot be read says so, with its file and line, where
// an unmapped drive is a bad path; what is wrong with it on which line goes
// to the log.
TEST_F(NativePathTest, ADamagedDriveTableIsNamedWhereAPathFails)
{
    const std::string hive = m_registry.Folder() / "HKEY_LOCAL_MACHINE.reg";
    const std::string told = "C:\\KIV\\x.blr: " +
                             platform::text::Cp932Literal("ドライブの対応表を読めません: レジストリのファイル ") + hive +
                             platform::text::Cp932Literal(" が読めません");
    struct Case {
        const char* what;
        std::string logged;
    };
    const Case cases[] = {
        {"REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\r\n", hive + ": line 3: key line without its closing ']'"},
        {nullptr, hive + ": cannot be read: Is a directory"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(hive);
        if (c.what)
            m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg", c.what);
        else
            std::filesystem::create_directory(hive);
        CFile file;
        CFileException error;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(file.Open("C:\\KIV\\x.blr", CFile::modeRead, &error));
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.logged), std::string::npos) << c.logged;
        EXPECT_EQ(error.m_cause, CFileException::badPath);
        EXPECT_EQ(error.m_strFileName, "C:\\KIV\\x.blr");
        EXPECT_STREQ(error.what(), told.c_str());
        CStdioFile text;
        EXPECT_FALSE(text.Open("C:\\KIV\\x.blr", CFile::modeRead, &error));
        EXPECT_STREQ(error.what(), told.c_str());
        EXPECT_EQ(GetDriveType("C:\\"), DRIVE_NO_ROOT_DIR);
    }
}

TEST_F(NativePathTest, FullPathsKeepTheirForm)
{
    EXPECT_EQ(FullStoredPath("C:\\KIV\\x.ini"), "C:\\KIV\\x.ini");
    EXPECT_EQ(FullStoredPath("Z:\\unmapped\\x.ini"), "Z:\\unmapped\\x.ini");
    EXPECT_EQ(FullStoredPath("\\KIV\\x.ini"), "\\KIV\\x.ini");
    EXPECT_EQ(FullStoredPath("data\\x.ini"), (std::filesystem::current_path() / "data/x.ini").string());
}

// What a message shows of a stored path is where the person finds the
// file on this machine.
TEST_F(NativePathTest, ShownPathsAreThoseOfThisMachine)
{
    const std::string tokyo = m_machine / "disk/kiv/data/tokyo.blr";
    struct Case {
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"C:\\KIV\\DATA\\Tokyo.BLR", tokyo},                                  // mapped, found without case
        {"C:\\KIV\\Bookmark.txt", m_machine / "disk/kiv/Bookmark.txt"},        // missing: as written
        {Cp932Literal("C:\\地図\\表.txt"), platform::text::Utf8ToCp932(m_machine / "disk/地図/表.txt")},
        {"data\\x.ini", (std::filesystem::current_path() / "data/x.ini").string()},  // relative: made whole
        {tokyo, tokyo},                                                          // native already
        {"Z:\\KIV\\x.blr", "Z:\\KIV\\x.blr"},                                  // unmapped: nothing truer
        {"http://example.com/a.html", "http://example.com/a.html"},              // an address
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownPath(c.stored), c.shown) << c.stored;
}

// Paths written into lists: the system's form inside a mapped drive, the
// native path outside, each joined with its own separator and read back to
// the file it names.
TEST_F(NativePathTest, StoredFormsReadBackToTheSameFile)
{
    const std::string root = m_machine.Path().string();
    struct Case {
        std::string native;
        std::string stored;
    };
    const Case cases[] = {
        {root + "/disk/kiv/cut", "C:\\kiv\\cut"},
        {root + "/disk/", "C:\\"},
        {root + "/cd", "Q:\\"},                                   // a drive given with its slash
        {root + "/disk/地図", Cp932Literal("C:\\地図")},
        {root + "/diskette/cut", root + "/diskette/cut"},          // only begins like a drive's folder
        {root + "/elsewhere/./cut/", root + "/elsewhere/cut/"},    // outside every drive: native
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredPathOf(c.native), c.stored) << c.native;
        m_machine.Write(std::filesystem::path(c.native).lexically_normal().string().substr(root.size() + 1) +
                            "/Layer.Lst",
                        "x");
        EXPECT_TRUE(std::filesystem::exists(NativePath(JoinStoredPath(StoredPathOf(c.native), "Layer.Lst"))))
            << c.native;
    }

    EXPECT_EQ(JoinStoredPath("C:\\kiv\\cut", "Layer.Lst"), "C:\\kiv\\cut\\Layer.Lst");
    EXPECT_EQ(JoinStoredPath("C:\\", "Layer.Lst"), "C:\\Layer.Lst");
    EXPECT_EQ(JoinStoredPath("/tmp/cut", "Layer.Lst"), "/tmp/cut/Layer.Lst");
    EXPECT_EQ(JoinStoredPath("/tmp/cut/", "Layer.Lst"), "/tmp/cut/Layer.Lst");
    // 表 ends in the byte of a backslash, which is no separator.
    EXPECT_EQ(JoinStoredPath(Cp932Literal("C:\\表"), "x"), Cp932Literal("C:\\表\\x"));
}

TEST_F(NativePathTest, DriveKindsComeFromTheTable)
{
    struct Case {
        const char* root;
        UINT kind;
    };
    const Case cases[] = {
        {"C:\\", DRIVE_FIXED},    {"Q:\\", DRIVE_CDROM},   {"q:", DRIVE_CDROM},
        {"N:\\", DRIVE_REMOTE},   {"F:\\", DRIVE_FIXED},   {"X:\\", DRIVE_UNKNOWN},
        {"Z:\\", DRIVE_NO_ROOT_DIR}, {"/", DRIVE_FIXED},   {"", DRIVE_NO_ROOT_DIR},
        {nullptr, DRIVE_NO_ROOT_DIR}, {"1:\\", DRIVE_NO_ROOT_DIR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDriveType(c.root), c.kind) << (c.root ? c.root : "(null)");
}

TEST_F(NativePathTest, VolumeLabelsComeFromTheTable)
{
    const std::string map = platform::text::Utf8ToCp932("地図ab");
    const std::string half = platform::text::Utf8ToCp932("地");
    struct Case {
        const char* root;
        DWORD size;
        BOOL result;
        std::string label;
    };
    const Case cases[] = {
        {"Q:\\", 129, TRUE, "VS20_30_X"},
        {"q:", 4, TRUE, "VS2"},
        {"N:\\", 129, TRUE, map},
        {"N:\\", 4, TRUE, half},  // a character is never cut in two
        {"C:\\", 129, TRUE, ""},  // mapped, without a label
        {"Z:\\", 129, FALSE, ""},
    };
    for (const Case& c : cases) {
        char label[129] = "untouched";
        EXPECT_EQ(GetVolumeInformation(c.root, label, c.size), c.result) << c.root;
        if (c.result) {
            EXPECT_EQ(std::string(label), c.label) << c.root << " " << c.size;
        }
    }
}

TEST_F(NativePathTest, AttributesAndFreeSpace)
{
    m_machine.Write("disk/readonly.txt", "r");
    ::chmod((m_machine / "disk/readonly.txt").c_str(), 0444);
    EXPECT_EQ(GetFileAttributes("C:\\KIV\\DATA"), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes("C:\\KIV\\DATA\\TOKYO.BLR"), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes("C:\\readonly.txt"), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(GetFileAttributes("C:\\none"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributes("Z:\\"), INVALID_FILE_ATTRIBUTES);

    ULONGLONG available = 0;
    ULONGLONG total = 0;
    ULONGLONG free = 0;
    ASSERT_TRUE(GetDiskFreeSpaceEx("C:\\KIV", &available, &total, &free));
    EXPECT_GT(total, 0u);
    EXPECT_LE(available, free);
    EXPECT_LE(free, total);
    EXPECT_TRUE(GetDiskFreeSpaceEx("C:\\", nullptr, nullptr, nullptr));
    EXPECT_FALSE(GetDiskFreeSpaceEx("Z:\\", &available, nullptr, nullptr));
    EXPECT_FALSE(GetDiskFreeSpaceEx("C:\\none", &available, nullptr, nullptr));
}

} // namespace
