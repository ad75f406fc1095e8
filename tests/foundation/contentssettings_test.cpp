// The contents settings of a book's INI file: keys and defaults, the
// contents version, the telephone-number change, the image path's drive, and
// the traffic-information settings with their accounts in the registry.

#include "foundation/contentssettings.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "support/inifileexception.h"
#include "support/testmachine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::text::Cp932Literal;

// Writes small INI files to a test machine, builds CContentsSettings from them and compares its
// members, the file and the registry with what is expected. The constructor reads the file and
// throws when it or a required value is missing, while the image path and the [atis] section are
// looked at only when their own methods are called. The tests read stored values back through the
// profile and registry functions, not through the object under test, so a setter that changed only
// its member would be noticed. The path constant is the one file that every helper and test
// shares.
constexpr const char* kIni = "C:\\Book\\book.ini";
// Head of a registry text; tests append RegValue lines to it. It must name the same key that
// RegistryValue opens.
constexpr const char* kKiv30 = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n";

// The two database paths are there because the constructor throws without them. Each argument has
// to end its lines with CR LF, since the next section or key follows directly. The first argument
// may open further sections of its own, as the [atis] tests do, because [environ] brings its own
// header after it.
std::string BookIni(const std::string& kivbook, const std::string& environ)
{
    return "[kivbook]\r\n" + kivbook +
           "[environ]\r\n"
           "searchdbfile=C:\\Book\\search.mdb\r\n"
           "highwaytolldbfile=C:\\Book\\toll.mdb\r\n" +
           environ;
}

// Each test gets a fresh machine with its own drives and files. Its drive table also decides what
// the image path test sees.
class ContentsSettingsTest : public ::testing::Test {
protected:
    // Three kinds of drive and no Q:, which leaves that letter for the case of an unknown drive.
    ContentsSettingsTest() : m_machine({{'C', "fixed"}, {'E', "cdrom"}, {'N', "remote"}}) {}

    // The defaults satisfy every value the constructor requires, so a test names only the keys it
    // is about. The parameters come in the opposite order to those of BookIni: [environ] lines
    // first, [kivbook] lines second.
    void WriteIni(const std::string& environ = "", const std::string& kivbook = "version=2.1\r\ndetails=KV90\r\n") const
    {
        m_machine.Write(kIni, BookIni(kivbook, environ));
    }

    // Gives "(none)" for a missing key, which keeps it apart from a key stored with an empty
    // value. Values longer than 255 characters would be cut.
    std::string Value(const char* section, const char* key) const
    {
        char buffer[256];
        GetPrivateProfileString(section, key, "(none)", buffer, sizeof buffer, kIni);
        return buffer;
    }

    // Gives nullopt both when the key cannot be opened and when it lacks the value, so a caller
    // cannot tell the two apart. The size returned counts the terminating zero: "362616" is
    // reported as 7 bytes, and the string is made from the first 6.
    static std::optional<std::string> RegistryValue(const char* name)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\KORU\\KIV30", 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        char buffer[256];
        DWORD size = sizeof buffer;
        DWORD type = 0;
        const LONG result = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS)
            return std::nullopt;
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(buffer[size - 1], '\0') << "the terminating zero is counted";
        return std::string(buffer, size - 1);
    }

    TestMachine m_machine;
};

TEST_F(ContentsSettingsTest, ReadsEveryKeyAndGivesTheDefaultsOfTheMissingOnes)
{
    WriteIni("contentsfile=contents.dat\r\n"
             "contentsdetailpath=C:\\Book\\Detail\r\n"
             "internetfilemode=2\r\n"
             "internetcurrentgenreno=14\r\n"
             "Profile=Book.prf\r\n"
             "launcherlist=launch.lst\r\n"
             "jp1000path=C:\\JP1000\r\n"
             "serialfile=C:\\Book\\Kivbook.srl\r\n"
             "phonenochangearea=3\r\n"
             "phonenochanged=1\r\n"
             "phonenochangeok=0\r\n"
             "phonenochangedate=2001/01/01\r\n");
    const CContentsSettings settings(kIni);
    EXPECT_EQ(settings.m_strSerialFile, "C:\\Book\\Kivbook.srl");
    // Relative paths lie beside the INI file, as every reader of it takes them.
    EXPECT_EQ(settings.m_strContentsFile, "C:\\Book\\contents.dat");
    EXPECT_EQ(settings.m_strContentsDetailPath, "C:\\Book\\Detail");
    EXPECT_EQ(settings.m_nInternetFileMode, 2);
    EXPECT_EQ(settings.m_nInternetCurrentGenreNo, 14);
    EXPECT_EQ(settings.m_strSearchDbFile, "C:\\Book\\search.mdb");
    EXPECT_EQ(settings.m_strHighwayTollDbFile, "C:\\Book\\toll.mdb");
    EXPECT_EQ(settings.m_strProfileFile, "C:\\Book\\Book.prf");
    EXPECT_EQ(settings.m_strLauncherList, "C:\\Book\\launch.lst");
    EXPECT_EQ(settings.m_strJp1000Path, "C:\\JP1000");
    EXPECT_EQ(settings.m_nPhoneNoChangeArea, 3);
    EXPECT_EQ(settings.m_nPhoneNoChanged, 1);
    EXPECT_EQ(settings.m_nPhoneNoChangeOk, 0);
    EXPECT_EQ(settings.m_strPhoneNoChangeDate, "2001/01/01");

    // A negative file mode comes out as 0, the same as a missing one. The permission flag
    // phonenochangeok is the number here whose default is 1, so the 0 read from the first file
    // cannot have been a default.
    WriteIni("internetfilemode=-2\r\nphonenochangedate=2001/01/01\r\n");
    const CContentsSettings defaults(kIni);
    EXPECT_EQ(defaults.m_nInternetFileMode, 0);
    EXPECT_EQ(defaults.m_nInternetCurrentGenreNo, 0);
    EXPECT_EQ(defaults.m_nPhoneNoChangeArea, 0);
    EXPECT_EQ(defaults.m_nPhoneNoChanged, 0);
    EXPECT_EQ(defaults.m_nPhoneNoChangeOk, 1);
    EXPECT_EQ(defaults.m_strSerialFile, "");
}

// Each file lacks exactly one required value, and the exception has to name that key. With no file
// at all the cause differs and the key is empty.
TEST_F(ContentsSettingsTest, AMissingFileOrRequiredValueThrowsItsCause)
{
    struct Case {
        std::optional<std::string> file;
        LONG cause;
        const char* key;
    };
    const Case cases[] = {
        {std::nullopt, CINIFileException::fileNotFound, ""},
        {BookIni("details=KV90\r\n", ""), CINIFileException::valueMissing, "version"},
        {BookIni("version=2.1\r\n", ""), CINIFileException::valueMissing, "details"},
        {"[kivbook]\r\nversion=2.1\r\ndetails=KV90\r\n[environ]\r\nhighwaytolldbfile=toll.mdb\r\n",
         CINIFileException::valueMissing, "searchdbfile"},
        {"[kivbook]\r\nversion=2.1\r\ndetails=KV90\r\n[environ]\r\nsearchdbfile=search.mdb\r\n",
         CINIFileException::valueMissing, "highwaytolldbfile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The file of the previous case must go first, or a case without a file would read that
        // one.
        m_machine.Remove(kIni);
        if (c.file)
            m_machine.Write(kIni, *c.file);
        // The checks happen in the constructor, so the object is built inside the callable whose
        // exception is caught.
        const auto e = INIFileExceptionOf([] { const CContentsSettings settings(kIni); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->m_cause, c.cause);
        EXPECT_EQ(e->m_strKey, c.key);
    }
}

// Building the object is enough to write to the file: with version 2.0 the stored usersetupflag
// drops from 1 to 0, while the version itself stays 2.0. With version 2.1 the file must remain the
// same to the last byte.
TEST_F(ContentsSettingsTest, ContentsOfAnotherVersionAskForSetUpAndKeepTheirVersion)
{
    WriteIni("usersetupflag=1\r\n", "version=2.0\r\ndetails=KV90\r\n");
    const CContentsSettings older(kIni);
    EXPECT_EQ(Value("environ", "usersetupflag"), "0");
    EXPECT_EQ(Value("kivbook", "version"), "2.0");

    WriteIni("usersetupflag=1\r\n");
    const std::string before = m_machine.Read(kIni);
    const CContentsSettings current(kIni);
    EXPECT_EQ(m_machine.Read(kIni), before);
}

TEST_F(ContentsSettingsTest, BooksOfTheChangedAreasAnnounceTheTelephoneNumberChange)
{
    struct Case {
        const char* details;
        const char* date;  // as stored; "" for none
        int area;
        bool defaultDate;
    };
    // The book name is compared as a whole and without regard to case: "kv101" matches, but
    // "KV1011" does not, although it begins the same way. A date already stored keeps the area at
    // 0 even for KV3, and that date is then kept instead of the default.
    const Case cases[] = {
        {"kv3", "", 1, true},  {"KV101", "", 1, true},     {"kv101", "", 1, true},
        {"KV90", "", 0, true}, {"KV1011", "", 0, true},   {"KV3", "2001/01/01", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.details) + " " + c.date);
        const std::string date = *c.date ? std::string("phonenochangedate=") + c.date + "\r\n" : "";
        WriteIni(date, std::string("version=2.1\r\ndetails=") + c.details + "\r\n");
        const std::string before = m_machine.Read(kIni);
        CContentsSettings settings(kIni);
        EXPECT_EQ(settings.m_nPhoneNoChangeArea, c.area);
        EXPECT_EQ(settings.m_strPhoneNoChangeDate,
                  c.defaultDate ? Cp932Literal("1999年01月01日02:00").c_str() : c.date);
        EXPECT_EQ(m_machine.Read(kIni), before) << "nothing is written before the change is saved";
    }

    // The file holds none of the four keys beforehand. Area 1 and the default date were worked out
    // by the constructor, so saving has to write these as well as the two members set here.
    WriteIni("", "version=2.1\r\ndetails=kv3\r\n");
    CContentsSettings settings(kIni);
    settings.m_nPhoneNoChanged = 1;
    settings.m_nPhoneNoChangeOk = 0;
    settings.SavePhoneNumberChange();
    EXPECT_EQ(Value("environ", "phonenochangearea"), "1");
    EXPECT_EQ(Value("environ", "phonenochanged"), "1");
    EXPECT_EQ(Value("environ", "phonenochangeok"), "0");
    EXPECT_EQ(Value("environ", "phonenochangedate"), Cp932Literal("1999年01月01日02:00"));
}

TEST_F(ContentsSettingsTest, TheImagePathsDriveKindAndDirectory)
{
    struct Case {
        const char* path;
        int kind;
    };
    // The results are 1 for a CD-ROM, 2 for a fixed disk, 3 for a network drive and 0 for a letter
    // the machine does not have. A relative path is resolved before its drive is looked up.
    const Case cases[] = {
        {"E:\\BLR", 1}, {"C:\\Book", 2}, {"N:\\Maps", 3}, {"Q:\\Maps", 0},
        {"BLR", 2},  // beside the INI file on C:
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WriteIni(std::string("blrpath=") + c.path + "\r\n");
        EXPECT_EQ(CContentsSettings(kIni).GetBlrDriveType(), c.kind);
    }

    // The path must be an existing directory. C:\Book exists because the INI file lies in it; the
    // INI file itself exists too but is no directory, so it fails as a missing path does.
    WriteIni("blrpath=C:\\Book\r\n");
    EXPECT_TRUE(CContentsSettings(kIni).CheckBlrPath());
    WriteIni("blrpath=C:\\Book\\book.ini\r\n");
    EXPECT_FALSE(CContentsSettings(kIni).CheckBlrPath());
    WriteIni("blrpath=C:\\Nowhere\r\n");
    EXPECT_FALSE(CContentsSettings(kIni).CheckBlrPath());

    // Unlike the database paths, a missing blrpath does not stop the construction. The two methods
    // that need it throw instead.
    WriteIni("");
    const CContentsSettings settings(kIni);
    for (const auto& e : {INIFileExceptionOf([&] { settings.GetBlrDriveType(); }),
                          INIFileExceptionOf([&] { settings.CheckBlrPath(); })}) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->m_cause, CINIFileException::valueMissing);
        EXPECT_EQ(e->m_strKey, "blrpath");
    }
}

// The setters change the member and the file together. SaveBookDefaults writes to the file only,
// so an object that is already built does not see the new profile name.
TEST_F(ContentsSettingsTest, SettersAndBookDefaultsWriteThrough)
{
    WriteIni();
    CContentsSettings settings(kIni);
    settings.SetSerialFile("C:\\Book\\Kivbook.srl");
    settings.SetInternetGenreNo(12);
    // A relative name is stored and kept just as given. Only reading it in the constructor turns
    // it into a path beside the INI file.
    settings.SetProfileFile("Book.prf");
    EXPECT_EQ(settings.m_strSerialFile, "C:\\Book\\Kivbook.srl");
    EXPECT_EQ(Value("environ", "serialfile"), "C:\\Book\\Kivbook.srl");
    EXPECT_EQ(settings.m_nInternetCurrentGenreNo, 12);
    EXPECT_EQ(Value("environ", "internetcurrentgenreno"), "12");
    EXPECT_EQ(settings.m_strProfileFile, "Book.prf");
    EXPECT_EQ(Value("environ", "Profile"), "Book.prf");

    // The one map directory goes to two keys, maplistpath and blrpath.
    settings.SaveBookDefaults("Kanto", "35/40/0", "139/45/0", 25000, "C:\\Book\\Layer.Lst", "C:\\Book\\LayerGrp.Lst",
                              "C:\\Maps", "Kanto.prf");
    EXPECT_EQ(Value("kivbook", "title"), "Kanto");
    EXPECT_EQ(Value("kivbook", "deflat"), "35/40/0");
    EXPECT_EQ(Value("kivbook", "deflong"), "139/45/0");
    EXPECT_EQ(Value("kivbook", "defscale"), "25000");
    EXPECT_EQ(Value("environ", "layerlist"), "C:\\Book\\Layer.Lst");
    EXPECT_EQ(Value("environ", "layergrouplist"), "C:\\Book\\LayerGrp.Lst");
    EXPECT_EQ(Value("environ", "maplistpath"), "C:\\Maps");
    EXPECT_EQ(Value("environ", "blrpath"), "C:\\Maps");
    EXPECT_EQ(Value("environ", "Profile"), "Kanto.prf");
    EXPECT_EQ(settings.m_strProfileFile, "Book.prf") << "the members stay";
}

TEST_F(ContentsSettingsTest, WithAtisOffNothingIsLoadedOrSaved)
{
    m_machine.SetRegistry(std::string(kKiv30) + RegValue("key1", "362616"));
    // A missing [atis] section counts as off, just like atismode=0. In the second text an area
    // code is present, so a load that ignored the mode would overwrite "unchanged".
    for (const char* mode : {"", "[atis]\r\natismode=0\r\nareacode=03\r\n"}) {
        SCOPED_TRACE(mode);
        m_machine.Write(kIni, BookIni("version=2.1\r\ndetails=KV90\r\n", "") + mode);
        const CContentsSettings settings(kIni);
        EXPECT_FALSE(settings.IsAtisEnabled());
        AtisSettings record;
        record.m_strAreaCode = "unchanged";
        record.m_nLineWidth = 9;
        EXPECT_EQ(settings.LoadAtisSettings(record), 0);
        EXPECT_EQ(record.m_strAreaCode, "unchanged");
        EXPECT_EQ(record.m_strPassword1, "");
        EXPECT_EQ(record.m_nLineWidth, 9);

        // A save has to leave both stores alone: the file is compared as a whole, and key1 must
        // keep its old value although the record now has another password.
        const std::string before = m_machine.Read(kIni);
        record.m_strPassword1 = "other";
        settings.SaveAtisSettings(record);
        EXPECT_EQ(m_machine.Read(kIni), before);
        EXPECT_EQ(RegistryValue("key1"), "362616");
    }
}

TEST_F(ContentsSettingsTest, PasswordsAreStoredAsReversedHexadecimalAndReadBackOnce)
{
    // Setting key3 makes the registry key exist. Saving does not create it, so without this line
    // none of the four values would be stored.
    m_machine.SetRegistry(std::string(kKiv30) + RegValue("key3", "old"));
    WriteIni("", "version=2.1\r\ndetails=KV90\r\n[atis]\r\natismode=1\r\ncmpfilename=C:\\Atis\\recv.cmp\r\n");
    const CContentsSettings settings(kIni);
    AtisSettings record;
    // "abc" is 61 62 63 in hexadecimal. The text "616263" is reversed digit by digit, not byte by
    // byte, which gives "362616". The account names below are stored as plain text.
    record.m_strPassword1 = "abc";
    // The half-width kana is the single byte B1 in code page 932. It must give exactly two digits,
    // which a sign-extended char would not.
    record.m_strPassword2 = Cp932Literal("ｱ1").c_str();  // a byte above 0x7F
    record.m_strId1 = "user1";
    record.m_strId2 = "user2";
    settings.SaveAtisSettings(record);
    EXPECT_EQ(RegistryValue("key1"), "362616");  // "616263" reversed
    EXPECT_EQ(RegistryValue("key2"), "131b");    // "b131" reversed
    EXPECT_EQ(RegistryValue("key3"), "user1");
    EXPECT_EQ(RegistryValue("key4"), "user2");

    // Loading assigns: a record loaded twice holds each password once.
    AtisSettings loaded;
    loaded.m_strPassword1 = "stale";
    ASSERT_EQ(settings.LoadAtisSettings(loaded), 1);
    ASSERT_EQ(settings.LoadAtisSettings(loaded), 1);
    EXPECT_EQ(loaded.m_strPassword1, "abc");
    EXPECT_EQ(loaded.m_strPassword2, record.m_strPassword2);
    EXPECT_EQ(loaded.m_strId1, "user1");
    EXPECT_EQ(loaded.m_strId2, "user2");

    // An odd last digit is read alone.
    m_machine.SetRegistry(std::string(kKiv30) + RegValue("key1", "1" "362616"));
    // Reversing "1362616" gives "6162631", which is read as 61, 62, 63 and a lone 1, hence the
    // extra character of value 1.
    ASSERT_EQ(settings.LoadAtisSettings(loaded), 1);
    EXPECT_EQ(loaded.m_strPassword1, "abc\x01");
}

TEST_F(ContentsSettingsTest, TheInstalledAtisFilesLiveInTheInstallationUntilTheFirstSave)
{
    // The registry holds account names that differ from those in the INI file below, so the load
    // shows which source wins. Before the first save it is the INI file.
    m_machine.SetRegistry(std::string(kKiv30) + RegValue("installpath", "C:\\Program Files\\KIV") +
                          RegValue("key3", "regid1") + RegValue("key4", "regid2"));
    WriteIni("", "version=2.1\r\ndetails=KV90\r\n"
                 "[atis]\r\n"
                 "atismode=1\r\n"
                 "areacode=03\r\n"
                 "accesspoint=Tokyo\r\n"
                 "cmpfilename=atis.CMP\r\n"
                 "dbfilename=atis.mdb\r\n"
                 "accesspointlist=ap.lst\r\n"
                 "atispath=D:\\AtisData\r\n"
                 "atisid=iniid1\r\n"
                 "niftyid=iniid2\r\n"
                 "modemid=2\r\n"
                 "readtimeout=30\r\n"
                 "iconsize=1\r\n"
                 "palette=3\r\n"
                 "palettechange=1\r\n"
                 "dispmaxscale=100000\r\n"
                 "dispminscale=2500\r\n"
                 "connectcode=5\r\n"
                 "dataload=0\r\n"
                 "updatetime=10:00\r\n");
    const CContentsSettings settings(kIni);
    AtisSettings record;
    ASSERT_EQ(settings.LoadAtisSettings(record), 1);
    EXPECT_EQ(record.m_strId1, "iniid1");
    EXPECT_EQ(record.m_strId2, "iniid2");
    EXPECT_EQ(record.m_strAreaCode, "03");
    EXPECT_EQ(record.m_strAccessPoint, "Tokyo");
    // The two files named without a directory are placed in the Atis folder under installpath,
    // whereas the database goes under atispath.
    EXPECT_EQ(record.m_strCmpFile, "C:\\Program Files\\KIV\\Atis\\atis.CMP");
    EXPECT_EQ(record.m_strAccessPointList, "C:\\Program Files\\KIV\\Atis\\ap.lst");
    EXPECT_EQ(record.m_strDbFile, "D:\\AtisData\\atis.mdb");
    // The file does hold an update time, 10:00, but before the first save it is not passed on.
    EXPECT_EQ(record.m_strUpdateTime, "");
    EXPECT_EQ(record.m_nModemId, 2);
    EXPECT_EQ(record.m_nReadTimeout, 30);
    EXPECT_EQ(record.m_nIconSize, 1);
    EXPECT_EQ(record.m_nPalette, 3);
    EXPECT_EQ(record.m_nPaletteChange, 1);
    EXPECT_EQ(record.m_nDispMaxScale, 100000);
    EXPECT_EQ(record.m_nDispMinScale, 2500);
    EXPECT_EQ(record.m_nConnectCode, 5);
    // No linewidth is stored, so this is the default.
    EXPECT_EQ(record.m_nLineWidth, 2);
    EXPECT_FALSE(record.m_bDataLoad);

    // Four members change, but only the update time and the line width may reach the file. The
    // area code and the read timeout must stay at 03 and 30, as the last two rows of the table
    // check.
    record.m_strUpdateTime = "12:00";
    record.m_nLineWidth = 4;
    record.m_strAreaCode = "06";
    record.m_nReadTimeout = 99;
    settings.SaveAtisSettings(record);
    // The resolved full paths are what gets written, no longer the bare names the file began with.
    const std::pair<const char*, const char*> written[] = {
        {"updatetime", "12:00"},
        {"accesspoint", "Tokyo"},
        {"cmpfilename", "C:\\Program Files\\KIV\\Atis\\atis.CMP"},
        {"dbfilename", "D:\\AtisData\\atis.mdb"},
        {"accesspointlist", "C:\\Program Files\\KIV\\Atis\\ap.lst"},
        {"dispmaxscale", "100000"},
        {"dispminscale", "2500"},
        {"connectcode", "5"},
        {"linewidth", "4"},
        {"modemid", "2"},
        {"iconsize", "1"},
        {"palette", "3"},
        {"palettechange", "1"},
        {"dataload", "0"},
        {"areacode", "03"},  // never saved
        {"readtimeout", "30"},
    };
    for (const auto& [key, value] : written)
        EXPECT_EQ(Value("atis", key), value) << key;
    // The names loaded from the INI file have replaced regid1 and regid2, so from here on the
    // registry and the INI file agree.
    EXPECT_EQ(RegistryValue("key3"), "iniid1");
    EXPECT_EQ(RegistryValue("key4"), "iniid2");

    // Saved once, the paths are taken as they stand and the accounts from
    // the registry.
    AtisSettings reloaded;
    // The same settings object serves again: LoadAtisSettings reads the file on each call, as the
    // new line width of 4 shows.
    ASSERT_EQ(settings.LoadAtisSettings(reloaded), 1);
    EXPECT_EQ(reloaded.m_strCmpFile, "C:\\Program Files\\KIV\\Atis\\atis.CMP");
    EXPECT_EQ(reloaded.m_strDbFile, "D:\\AtisData\\atis.mdb");
    EXPECT_EQ(reloaded.m_strAccessPointList, "C:\\Program Files\\KIV\\Atis\\ap.lst");
    EXPECT_EQ(reloaded.m_strId1, "iniid1");
    EXPECT_EQ(reloaded.m_nLineWidth, 4);
}

TEST_F(ContentsSettingsTest, WithoutItsRegistryKeyTheAccountsAreEmptyAndNotSaved)
{
    // No registry is set up here, so the key does not exist. Loading still reports success, with
    // empty accounts and the defaults for the rest.
    WriteIni("", "version=2.1\r\ndetails=KV90\r\n[atis]\r\natismode=1\r\n");
    const CContentsSettings settings(kIni);
    AtisSettings record;
    ASSERT_EQ(settings.LoadAtisSettings(record), 1);
    EXPECT_EQ(record.m_strPassword1, "");
    EXPECT_EQ(record.m_strId1, "");
    EXPECT_EQ(record.m_nLineWidth, 2);
    EXPECT_TRUE(record.m_bDataLoad);

    record.m_strPassword1 = "abc";
    // The missing registry key costs only the accounts. The INI part is saved all the same, which
    // the line width shows, since the file had none before.
    settings.SaveAtisSettings(record);
    EXPECT_EQ(RegistryValue("key1"), std::nullopt) << "the key is not made";
    EXPECT_EQ(Value("atis", "linewidth"), "2");
}

} // namespace
