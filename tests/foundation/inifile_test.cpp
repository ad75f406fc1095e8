/*
 * Exercises INI file access, registry strings and folder detection against real files in temporary
 * folders. The fixture writes a registry hive that maps drive C: to a folder on disk and places an
 * INI file there, so a path such as C:\KIV\Kiv.ini reaches the disk by way of the hive. The tests
 * then read or write that file through string-table identifiers. Failures are judged by the
 * exception's cause, file and key, and by output variables that must keep their old text. Tests
 * may damage these files freely, because the fixture is built afresh for each one.
 */
#include "foundation/inifile.h"
#include "platform/text/cp932.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

using platform::text::Cp932Literal;

// String-table identifiers of the sections and keys used here.
enum : UINT {
    kKivbook = 400, kTitle = 401, kDetails = 404,
    kEnviron = 420, kBlrPath = 424, kUserSetupFlag = 433, kCutFile = 443, kMpsStockFile = 448,
    kDebug = 461, kModemId = 469, kHandsFree = 481,
    kWorks = 440, kProfile = 442,
    kZaurusConnect = 951, kSearchNeedNotice = 955, kInternetGenre = 950,
};

class CInspectedINIFile : public CINIFile {
public:
    using CINIFile::CINIFile;
    const CString& Path() const { return m_strPath; }
};

// Longer than the 255 bytes that GetString keeps. Distinct letters lie across the cut: 250 a's and
// then b to f make 255, so a cut one byte early or late ends in another letter.
const std::string kLongValue = std::string(250, 'a') + "bcdefghij" + std::string(41, 'z'); // 300 bytes

class INIFileTest : public ::testing::Test {
protected:
    INIFileTest()
    {
        // The hive text contains the path of the machine folder, so both members must exist before
        // this runs. The Drives entry sends C: to its disk subfolder. The long string and the
        // number are there for the failure cases.
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg",
                                  "REGEDIT4\r\n"
                                  "\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n"
                                  "\"C:\"=\"" + m_machine.Path().string() + "/disk\"\r\n"
                                  "\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n"
                                  "\"inifile\"=\"C:\\\\KIV\\\\Kiv.ini\"\r\n"
                                  "\"long\"=\"" + kLongValue + "\"\r\n"
                                  "\"count\"=dword:00000001\r\n");
        // Names on disk are lower case while the tests ask for C:\KIV\Kiv.ini, so the lookup has
        // to bridge the case. The spaces around the blrpath value must be trimmed on reading. The
        // keys details and handsfree have no value; cutfile and debug are left out altogether.
        m_machine.Write("disk/kiv/kiv.ini",
                        "[kivbook]\r\n"
                        "title=" + Cp932Literal("東京") + "\r\n"
                        "details=\r\n"
                        "[environ]\r\n"
                        "blrpath = C:\\KIV\\DATA \r\n"
                        "mpsstockfile=" + kLongValue + "\r\n"
                        "zaurusconnect=-3\r\n"
                        "searchneednotice=0\r\n"
                        "modemid=12\r\n"
                        "handsfree=\r\n"
                        "internetcurrentgenreno=abc\r\n");
    }

    ScopedRegistryFolder m_registry;
    TempFolder m_machine;
};

TEST_F(INIFileTest, FindsTheFileAndItsDirectory)
{
    // The stored path keeps the caller's spelling and not the place on disk that it maps to.
    const CInspectedINIFile stored("C:\\KIV\\Kiv.ini");
    EXPECT_EQ(stored.Path(), "C:\\KIV\\Kiv.ini");
    EXPECT_EQ(stored.GetDirectory(), "C:\\KIV\\");

    const std::string native = m_machine / "disk/kiv/kiv.ini";
    const CInspectedINIFile nativeFile(native.c_str());
    EXPECT_EQ(nativeFile.Path(), native.c_str());
    EXPECT_EQ(nativeFile.GetDirectory(), (m_machine / "disk/kiv/").c_str());

    // A relative path becomes absolute.
    const std::filesystem::path previous = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is put back right after
    // construction. The checks follow that, which shows that the constructor itself resolves the
    // path.
    std::filesystem::current_path(m_machine.Path() / "disk");
    const CInspectedINIFile relative("kiv\\kiv.ini");
    std::filesystem::current_path(previous);
    EXPECT_EQ(relative.Path(), native.c_str());
    EXPECT_EQ(relative.GetDirectory(), (m_machine / "disk/kiv/").c_str());
}

TEST_F(INIFileTest, AMissingFileThrowsCause2WithItsFullPath)
{
    const std::string missingNative = m_machine / "none.ini";
    const std::string cwd = std::filesystem::current_path() / "none.ini";
    struct Case {
        const char* path;
        std::string file;
    };
    // The second column is the text expected in m_strFile: paths with a drive letter come back as
    // given, while the bare name is completed with the current directory. Z: has no entry in the
    // Drives key.
    const Case cases[] = {
        {"C:\\KIV\\None.ini", "C:\\KIV\\None.ini"},
        {"Z:\\KIV\\Kiv.ini", "Z:\\KIV\\Kiv.ini"},
        {missingNative.c_str(), missingNative},
        {"none.ini", cwd},
        {"C:\\KIV\\Folder.ini", "C:\\KIV\\Folder.ini"}, // a folder of that name
    };
    std::filesystem::create_directories(m_machine / "disk/kiv/folder.ini");
    for (const Case& c : cases) {
        try {
            CINIFile file(c.path);
            ADD_FAILURE() << c.path << " was found";
        } catch (const CINIFileException& e) {
            EXPECT_EQ(e.m_cause, CINIFileException::fileNotFound);
            EXPECT_EQ(e.m_strFile, c.file.c_str());
            EXPECT_TRUE(e.m_strKey.IsEmpty());
        }
    }
}

TEST_F(INIFileTest, StringsAreCutAt255AndRequiredOnesMustNotBeEmpty)
{
    const CINIFile file("C:\\KIV\\Kiv.ini");
    struct Case {
        UINT section;
        UINT key;
        BOOL optional;
        std::string expect; // empty with a missingKey: throws
        const char* missingKey;
    };
    const Case cases[] = {
        {kKivbook, kTitle, FALSE, Cp932Literal("東京"), nullptr},
        {kEnviron, kBlrPath, FALSE, "C:\\KIV\\DATA", nullptr},
        {kEnviron, kMpsStockFile, FALSE, kLongValue.substr(0, 255), nullptr},
        {kKivbook, kDetails, TRUE, "", nullptr},
        {kEnviron, kCutFile, TRUE, "", nullptr},
        {kKivbook, kDetails, FALSE, "", "details"}, // present but empty counts as missing
        {kEnviron, kCutFile, FALSE, "", "cutfile"},
    };
    for (const Case& c : cases) {
        // A marker that tells two outcomes apart: a missing optional value overwrites it with an
        // empty string, whereas a throw must leave it alone.
        CString value = "untouched";
        try {
            file.GetString(c.section, c.key, value, c.optional);
            EXPECT_EQ(c.missingKey, nullptr) << "no exception for " << c.key;
            EXPECT_EQ(value.str(), c.expect) << c.key;
        } catch (const CINIFileException& e) {
            // Has to be ASSERT: with a null missingKey the comparison of m_strKey below would be
            // handed a null pointer.
            ASSERT_NE(c.missingKey, nullptr) << "exception for " << c.key;
            EXPECT_EQ(e.m_cause, CINIFileException::valueMissing);
            EXPECT_EQ(e.m_strFile, "C:\\KIV\\Kiv.ini");
            EXPECT_EQ(e.m_strKey, c.missingKey);
            EXPECT_EQ(value, "untouched");
        }
    }
}

TEST_F(INIFileTest, NegativeIntegersCountAsMissing)
{
    const CINIFile file("C:\\KIV\\Kiv.ini");
    struct Case {
        UINT key;
        BOOL optional;
        int defaultValue;
        int expect;
        const char* missingKey;
    };
    // Where missingKey is set, the expect column is not compared, because GetInt throws before
    // EXPECT_EQ has a result; its 0 is a filler.
    const Case cases[] = {
        {kZaurusConnect, TRUE, 7, 7, nullptr},           // -3 gives the default
        {kZaurusConnect, FALSE, 7, 0, "zaurusconnect"},  // or throws
        {kSearchNeedNotice, FALSE, 7, 0, nullptr},       // 0 is a value
        {kModemId, FALSE, 7, 12, nullptr},
        {kHandsFree, TRUE, 5, 5, nullptr},               // empty
        {kHandsFree, FALSE, 5, 0, "handsfree"},
        {kDebug, TRUE, 9, 9, nullptr},                   // absent
        {kDebug, FALSE, 9, 0, "debug"},
        {kInternetGenre, FALSE, 9, 0, nullptr},          // no digits read as 0
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(file.GetInt(kEnviron, c.key, c.optional, c.defaultValue), c.expect) << c.key;
            EXPECT_EQ(c.missingKey, nullptr) << "no exception for " << c.key;
        } catch (const CINIFileException& e) {
            ASSERT_NE(c.missingKey, nullptr) << "exception for " << c.key;
            EXPECT_EQ(e.m_cause, CINIFileException::valueMissing);
            EXPECT_EQ(e.m_strKey, c.missingKey);
        }
    }
}

TEST_F(INIFileTest, WritesGoToTheNamedSectionAndKey)
{
    m_machine.Write("disk/kiv/small.ini", "[environ]\r\nusersetupflag=1\r\n");
    const CINIFile file("C:\\KIV\\small.ini");
    // This changes a value that exists, whereas the next write has to create the works section
    // first. Comparing the whole text shows that the old line was changed in place, that the new
    // section came last, and that -12 is written although GetInt would treat it as missing.
    EXPECT_TRUE(file.WriteInt(kEnviron, kUserSetupFlag, 0));
    EXPECT_TRUE(file.WriteString(kWorks, kProfile, "C:\\KIV\\Kiv.prf"));
    EXPECT_TRUE(file.WriteInt(kWorks, kZaurusConnect, -12));
    EXPECT_EQ(m_machine.Read("disk/kiv/small.ini"),
              "[environ]\r\nusersetupflag=0\r\n[works]\r\nprofile=C:\\KIV\\Kiv.prf\r\nzaurusconnect=-12\r\n");

    // A write that cannot happen says so, and throws nothing.
    std::filesystem::remove_all(m_machine.Path() / "disk/kiv");
    // The object needs only its path, so the file can be swapped for a folder of the same name
    // after construction. A folder cannot be opened for writing.
    std::filesystem::create_directories(m_machine.Path() / "disk/kiv/small.ini");
    EXPECT_FALSE(file.WriteString(kWorks, kProfile, "x"));
    EXPECT_FALSE(file.WriteInt(kWorks, kZaurusConnect, 1));
}

TEST_F(INIFileTest, RegistryStringsAndTheirFailures)
{
    CString value;
    ReadRegistryString("SOFTWARE\\KORU\\KIV30", "inifile", value);
    EXPECT_EQ(value, "C:\\KIV\\Kiv.ini");
    ReadRegistryString("software\\koru\\kiv30", "INIFILE", value);
    EXPECT_EQ(value, "C:\\KIV\\Kiv.ini");
    const std::pair<const char*, const char*> failures[] = {
        {"SOFTWARE\\KORU\\KIV20", "inifile"}, // no such key
        {"SOFTWARE\\KORU\\KIV30", "none"},    // no such value
        {"SOFTWARE\\KORU\\KIV30", "long"},    // longer than its buffer
        {"SOFTWARE\\KORU\\KIV30", "count"},   // not a string
    };
    for (const auto& [key, name] : failures) {
        value = "untouched";
        try {
            ReadRegistryString(key, name, value);
            ADD_FAILURE() << key << " " << name << " was read";
        } catch (const CFileException& e) {
            // The four failures look alike to the caller: badPath, -1 in place of an operating
            // system error code, and an unchanged output string.
            EXPECT_EQ(e.m_cause, CFileException::badPath);
            EXPECT_EQ(e.m_lOsError, -1);
            EXPECT_EQ(value, "untouched");
        }
    }

    // A damaged hive is named, not taken for a missing key; its line goes
    // to the log.
    const std::string hive = m_registry.Folder() / "HKEY_LOCAL_MACHINE.reg";
    const std::string told = platform::text::Cp932Literal("レジストリのファイル ") + hive +
                             platform::text::Cp932Literal(" が読めません");
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string logged;
    };
    const Case cases[] = {
        {"a line that is no line of a hive",
         [&] {
             m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg",
                                       "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\nx\r\n");
         },
         hive + ": line 4: expected a [key] line or a value line"},
        {"a folder in its place",
         [&] {
             std::filesystem::remove(hive);
             std::filesystem::create_directory(hive);
         },
         hive + ": cannot be read: Is a directory"},
    };
    for (const Case& c : cases) {
        c.damage();
        // Capture ends with GetCapturedStderr below, once per pass whether or not the read throws,
        // since googletest allows just one capture of a stream at a time.
        testing::internal::CaptureStderr();
        try {
            ReadRegistryString("SOFTWARE\\KORU\\KIV30", "inifile", value);
            ADD_FAILURE() << "read from " << c.name;
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::badPath) << c.name;
            EXPECT_EQ(std::string(e.what()), told) << c.name;
        }
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.logged), std::string::npos) << c.name;
    }
}

TEST_F(INIFileTest, DirectoriesAreToldApart)
{
    EXPECT_TRUE(IsDirectory("C:\\KIV"));
    EXPECT_TRUE(IsDirectory(m_machine.Path().c_str()));
    // An existing file, an absent name and a drive the hive does not map must each give FALSE
    // without throwing.
    EXPECT_FALSE(IsDirectory("C:\\KIV\\Kiv.ini"));
    EXPECT_FALSE(IsDirectory("C:\\KIV\\None"));
    EXPECT_FALSE(IsDirectory("Z:\\"));
}

} // namespace
