// The settings record of an area's INI file.

#include "control98/kivsettings.h"

#include "support/testmachine.h"

#include <gtest/gtest.h>

namespace {

using control98::CKivSettings;

// Checks how CKivSettings turns an area's INI file into its members, and what it writes back to
// that file. Each test sets up a TestMachine, writes the INI text at this path and constructs the
// settings from it. Results are read from the members, or from the file again where the object is
// expected to change it. The folder in this path matters, since relative entries are expected to
// be joined to it.
constexpr const char* kIni = "C:\\KIV\\Area\\kivbook.ini";

TEST(KivSettings, ReadsPathsAgainstTheFileFolderAndDatabasesAsWritten)
{
    TestMachine machine({{'C', "fixed"}, {'Q', "cdrom"}});
    machine.Write(kIni,
                  "[kivbook]\r\nversion=2.1\r\n"
                  "[environ]\r\n"
                  "contentsfile=contents.dat\r\n"
                  "contentsdetailpath=C:\\KIV\\Detail\r\n"
                  "searchdbfile=search.mdb\r\n"
                  "highwaytolldbfile=Q:\\TOLL\\toll.mdb\r\n"
                  "Profile=\\Profiles\\user.ini\r\n"
                  "launcherlist=Launch\\list.txt\r\n"
                  "serialfile=Kivbook.srl\r\n"
                  "blrpath=Q:\\DATA\r\n"
                  "usersetupflag=1\r\n");
    const CKivSettings settings(kIni);
    EXPECT_EQ(settings.m_strContentsFile, "C:\\KIV\\Area\\contents.dat");
    EXPECT_EQ(settings.m_strContentsDetailPath, "C:\\KIV\\Detail");
    EXPECT_EQ(settings.m_strSearchDbFile, "search.mdb");
    EXPECT_EQ(settings.m_strHighwayTollDbFile, "Q:\\TOLL\\toll.mdb");
    // A leading backslash without a drive is kept as written: neither the INI folder nor C: is put
    // before it.
    EXPECT_EQ(settings.m_strProfile, "\\Profiles\\user.ini");
    EXPECT_EQ(settings.m_strLauncherList, "C:\\KIV\\Area\\Launch\\list.txt");
    EXPECT_EQ(settings.m_strJp1000Path, "") << "an empty path stays empty";
    EXPECT_EQ(settings.m_strSerialFile, "C:\\KIV\\Area\\Kivbook.srl");
    // The text has no internetfilemode, so 1 is the default; the next test reads an explicit 0.
    EXPECT_EQ(settings.m_nInternetFileMode, 1);
    EXPECT_EQ(settings.GetBlrPath(), "Q:\\DATA");
    EXPECT_NE(machine.Read(kIni).find("usersetupflag=1"), std::string::npos) << "version 2.1 keeps the set-up";
}

TEST(KivSettings, AnotherVersionClearsTheUserSetUp)
{
    // As decimal numbers 2.10 and 2.1 would be equal, yet 2.10 must count as another version. The
    // empty entry leaves the version key out altogether.
    for (const char* version : {"version=2.0\r\n", "version=2.10\r\n", ""}) {
        SCOPED_TRACE(version);
        TestMachine machine({{'C', "fixed"}, {'Q', "cdrom"}});
        machine.Write(kIni, std::string("[kivbook]\r\n") + version +
                                "[environ]\r\nsearchdbfile=s\r\nhighwaytolldbfile=t\r\nusersetupflag=1\r\n"
                                "internetfilemode=0\r\nblrpath=C:\\DATA\r\n");
        const CKivSettings settings(kIni);
        // Constructing the settings is enough to rewrite the flag in the file.
        EXPECT_NE(machine.Read(kIni).find("usersetupflag=0"), std::string::npos);
        EXPECT_EQ(settings.m_nInternetFileMode, 0);
    }
}

TEST(KivSettings, TheDatabasesAreRequiredAndTheCacheIsWrittenBack)
{
    TestMachine machine({{'C', "fixed"}, {'Q', "cdrom"}});
    machine.Write(kIni, "[environ]\r\nhighwaytolldbfile=t\r\n");
    try {
        CKivSettings settings(kIni);
        FAIL() << "read";
    } catch (const CINIFileException& e) {
        EXPECT_EQ(e.m_cause, CINIFileException::valueMissing);
        EXPECT_EQ(e.m_strKey, "searchdbfile");
    }
    EXPECT_THROW(CKivSettings("C:\\KIV\\None\\kivbook.ini"), CINIFileException);

    machine.Write(kIni, "[environ]\r\nsearchdbfile=s\r\nhighwaytolldbfile=t\r\nserialfile=old.srl\r\n");
    CKivSettings settings(kIni);
    settings.SetSerialFile("");
    EXPECT_EQ(settings.m_strSerialFile, "");
    // A second object reads the file afresh, so this shows that the setter stored even the empty
    // value and did not change the member alone.
    EXPECT_EQ(CKivSettings(kIni).m_strSerialFile, "");
    settings.SetSerialFile("C:\\KIV\\Area\\Kivbook.srl");
    EXPECT_EQ(CKivSettings(kIni).m_strSerialFile, "C:\\KIV\\Area\\Kivbook.srl");
}

} // namespace
