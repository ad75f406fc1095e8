// The environment settings of "Kiv.ini": what each key gives, the version
// check, the automatic pull flags and the setters that write through.

#include "foundation/environsettings.h"
#include "platform/profile/profile.h"
#include "support/inifileexception.h"
#include "support/testmachine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test writes a small ini file onto the test machine, builds a CEnvironSettings from it, and
// compares the object's members with the literals it wrote. Tests of setters and of the version
// check also read the file back through the profile API, so a value held in memory but never
// written, or written but not taken into the member, shows up. Construction does the reading, the
// version rewrite and the check of required keys, so a file has to be in place before the object
// is built and later file changes need a new object.
constexpr const char* kIni = "C:\\KIV\\Kiv.ini";

class EnvironSettingsTest : public ::testing::Test {
protected:
    // Writes the smallest file the constructor accepts, with version and mpsstockfile both
    // present, and replaces what was there. The extra text lands inside [environ] until it opens a
    // section of its own, so [environ] keys must come before any "[works]" line, and each line
    // needs its own "\r\n".
    void WriteIni(const std::string& extra, const std::string& version = "2.2") const
    {
        m_machine.Write(kIni, "[environ]\r\n"
                              "version=" + version + "\r\n"
                              "mpsstockfile=C:\\KIV\\stock.mps\r\n" + extra);
    }

    // What the file holds now, read around the record under test.
    std::string Value(const char* section, const char* key) const
    {
        // The default "(none)" tells an absent key from one that is present but empty. Values of
        // 256 characters or more would come back cut short.
        char buffer[256];
        GetPrivateProfileString(section, key, "(none)", buffer, sizeof buffer, kIni);
        return buffer;
    }

    // gtest builds a new fixture for each TEST_F, so a test starts with its own machine object and
    // has to write its ini file itself.
    TestMachine m_machine;
};

TEST_F(EnvironSettingsTest, ReadsEveryKeyAndGivesTheDefaultsOfTheMissingOnes)
{
    WriteIni("gpscommandpath=C:\\GPS\\gps.exe\r\n"
             "helpfile=kiv.hlp\r\n"
             "exifpalettefile=photo.pal\r\n"
             "cutfile=cut.bmp\r\n"
             "bookmarkfile=marks.kvc\r\n"
             "templatefile=template.mps\r\n"
             "kivclip=kivclip.exe\r\n"
             "displayhorz=1\r\n"
             "internetcommandpath=browser.exe\r\n"
             "addondirectory=C:\\KIV\\AddOn\r\n"
             "addonlistfile=addon.lst\r\n"
             "searchneednotice=0\r\n"
             "zaurusconnect=3\r\n"
             "[works]\r\n"
             "enableprofile=1\r\n"
             "profile=Kiv.prf\r\n"
             "friendlyname=Home\r\n"
             "hlinkmaptitle=Links\r\n");
    const CEnvironSettings settings(kIni);
    EXPECT_EQ(settings.m_strGpsCommandPath, "C:\\GPS\\gps.exe");
    EXPECT_EQ(settings.m_strHelpFile, "kiv.hlp");
    EXPECT_EQ(settings.m_strExifPaletteFile, "photo.pal");
    EXPECT_EQ(settings.m_nEnableProfile, 1);
    EXPECT_EQ(settings.m_strProfile, "Kiv.prf");
    EXPECT_EQ(settings.m_strCutFile, "cut.bmp");
    EXPECT_EQ(settings.m_strBookmarkFile, "marks.kvc");
    EXPECT_EQ(settings.m_strMpsStockFile, "C:\\KIV\\stock.mps");
    EXPECT_EQ(settings.m_strTemplateFile, "template.mps");
    EXPECT_EQ(settings.m_strKivClip, "kivclip.exe");
    EXPECT_EQ(settings.m_strFriendlyName, "Home");
    EXPECT_EQ(settings.m_strHlinkMapTitle, "Links");
    EXPECT_EQ(settings.m_strDisplayHorz, "1");
    EXPECT_EQ(settings.m_strInternetCommandPath, "browser.exe");
    EXPECT_EQ(settings.m_strAddonDirectory, "C:\\KIV\\AddOn");
    EXPECT_EQ(settings.m_strAddonListFile, "addon.lst");
    EXPECT_EQ(settings.m_nSearchNeedNotice, 0);
    EXPECT_EQ(settings.m_nZaurusConnect, 3);

    // Absent or negative numbers take their defaults; absent texts are empty.
    WriteIni("searchneednotice=-1\r\n");
    // A second object is needed because the first took its values at construction. The -1 in the
    // file gives 1 here, while zaurusconnect, gone with the replaced file, gives 0.
    const CEnvironSettings defaults(kIni);
    EXPECT_EQ(defaults.m_nSearchNeedNotice, 1);
    EXPECT_EQ(defaults.m_nZaurusConnect, 0);
    EXPECT_EQ(defaults.m_nEnableProfile, 0);
    EXPECT_EQ(defaults.m_strHelpFile, "");
    EXPECT_EQ(defaults.m_strProfile, "");
}

TEST_F(EnvironSettingsTest, AMissingFileOrRequiredValueThrowsItsCause)
{
    struct Case {
        const char* file;  // nullptr: no file at all
        LONG cause;
        const char* key;
    };
    // A key that is present but empty counts as missing, as the third row shows. A missing file
    // names no key, so its expected key is empty.
    const Case cases[] = {
        {nullptr, CINIFileException::fileNotFound, ""},
        {"[environ]\r\nmpsstockfile=stock.mps\r\n", CINIFileException::valueMissing, "version"},
        {"[environ]\r\nversion=\r\nmpsstockfile=stock.mps\r\n", CINIFileException::valueMissing, "version"},
        {"[environ]\r\nversion=2.2\r\n", CINIFileException::valueMissing, "mpsstockfile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        // Clears the file of the previous row, so that a row with nullptr really meets no file.
        m_machine.Remove(kIni);
        if (c.file)
            m_machine.Write(kIni, c.file);
        // The constructor itself must throw, so the object is built inside the lambda. The ASSERT
        // that follows ends the test before a missing exception could be dereferenced.
        const auto e = INIFileExceptionOf([] { const CEnvironSettings settings(kIni); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->m_cause, c.cause);
        EXPECT_EQ(e->m_strKey, c.key);
    }
}

TEST_F(EnvironSettingsTest, AnotherVersionIsRewrittenAsTwoPointTwo)
{
    struct Case {
        const char* stored;
        const char* after;
    };
    // Compared as text: "2.20" is another version.
    const Case cases[] = {{"2.2", "2.2"}, {"2.20", "2.2"}, {"2.1", "2.2"}, {"3.0", "2.2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteIni("", c.stored);
        // Taken before the object is built, since construction is what rewrites the version.
        const std::string before = m_machine.Read(kIni);
        const CEnvironSettings settings(kIni);
        EXPECT_EQ(Value("environ", "version"), c.after);
        // One side is made a std::string so that the texts are compared; two const char* would
        // compare addresses.
        if (std::string(c.stored) == c.after) {
            EXPECT_EQ(m_machine.Read(kIni), before) << "a file of this version is not written";
        }
    }
}

TEST_F(EnvironSettingsTest, TheAutomaticPullSettingGivesTheOnAndAskFlags)
{
    struct Case {
        const char* line;
        BOOL on;
        BOOL ask;
        const char* setting;
    };
    // The setting is matched without regard to case and kept in upper case. An unknown word such
    // as "maybe" turns both flags off, just as FALSE does, but its text is kept as "MAYBE"; only
    // an absent or empty value falls back to asking.
    const Case cases[] = {
        {"", FALSE, TRUE, ""},  // never said: ask
        {"autopullenable=\r\n", FALSE, TRUE, ""},
        {"autopullenable=true\r\n", TRUE, FALSE, "TRUE"},
        {"autopullenable=TRUE\r\n", TRUE, FALSE, "TRUE"},
        {"autopullenable=ask\r\n", FALSE, TRUE, "ASK"},
        {"autopullenable=False\r\n", FALSE, FALSE, "FALSE"},
        {"autopullenable=maybe\r\n", FALSE, FALSE, "MAYBE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteIni(c.line);
        const CEnvironSettings settings(kIni);
        EXPECT_EQ(settings.m_bAutoPull, c.on);
        EXPECT_EQ(settings.m_bAutoPullAsk, c.ask);
        EXPECT_EQ(settings.m_strAutoPullEnable, c.setting);
    }
}

// While the ask flag is set, SetAutoPull updates the on flag but writes "ASK", so an answer
// reaches the file only when the ask flag is cleared first and SetAutoPull is called afterwards.
// Setting the ask flag, unlike clearing it, writes at once.
TEST_F(EnvironSettingsTest, AskingWinsOverTheAnswerWhenTheSettingIsWritten)
{
    WriteIni("");
    CEnvironSettings settings(kIni);
    ASSERT_TRUE(settings.m_bAutoPullAsk);

    settings.SetAutoPull(TRUE);
    EXPECT_TRUE(settings.m_bAutoPull);
    EXPECT_EQ(Value("environ", "autopullenable"), "ASK");

    // Clearing the ask flag writes nothing by itself.
    settings.SetAutoPullAsk(FALSE);
    EXPECT_EQ(Value("environ", "autopullenable"), "ASK");
    settings.SetAutoPull(TRUE);
    EXPECT_EQ(Value("environ", "autopullenable"), "TRUE");
    settings.SetAutoPull(FALSE);
    EXPECT_EQ(Value("environ", "autopullenable"), "FALSE");

    settings.SetAutoPullAsk(TRUE);
    EXPECT_EQ(Value("environ", "autopullenable"), "ASK");
    EXPECT_EQ(settings.m_strAutoPullEnable, "ASK");
}

TEST_F(EnvironSettingsTest, SettersWriteThroughAtOnce)
{
    WriteIni("modemid=4\r\n");
    CEnvironSettings settings(kIni);

    settings.SetProfile("Other.prf");
    settings.SetFriendlyName("Office");
    settings.SetHlinkMapTitle("Map links");
    settings.SetDisplayHorz("0");
    EXPECT_EQ(settings.m_strProfile, "Other.prf");
    EXPECT_EQ(Value("works", "profile"), "Other.prf");
    EXPECT_EQ(settings.m_strFriendlyName, "Office");
    EXPECT_EQ(Value("works", "friendlyname"), "Office");
    EXPECT_EQ(settings.m_strHlinkMapTitle, "Map links");
    EXPECT_EQ(Value("works", "hlinkmaptitle"), "Map links");
    EXPECT_EQ(settings.m_strDisplayHorz, "0");
    EXPECT_EQ(Value("environ", "displayhorz"), "0");

    // Modem and hands-free are read afresh each time.
    EXPECT_EQ(settings.GetModemId(), 4);
    EXPECT_EQ(settings.GetHandsFree(), 0);
    settings.SetModemId(7);
    settings.SetHandsFree(1);
    EXPECT_EQ(Value("environ", "modemid"), "7");
    EXPECT_EQ(settings.GetModemId(), 7);
    EXPECT_EQ(settings.GetHandsFree(), 1);

    // The notice flag is written, the member keeps what was read.
    settings.SetSearchNeedNotice(0);
    EXPECT_EQ(Value("environ", "searchneednotice"), "0");
    // The key was absent at construction, so the member holds the default 1 and still does after 0
    // is written. Only an object built later would read the 0.
    EXPECT_EQ(settings.m_nSearchNeedNotice, 1);
}

TEST_F(EnvironSettingsTest, TheImagePathIsRequired)
{
    WriteIni("blrpath=C:\\KIV\\BLR\r\n");
    EXPECT_EQ(CEnvironSettings(kIni).GetBlrPath(), "C:\\KIV\\BLR");

    WriteIni("");
    // Construction succeeds without blrpath, because that key is looked up only when GetBlrPath is
    // called. The object is built outside the lambda so that the exception caught can come only
    // from the getter.
    const CEnvironSettings settings(kIni);
    const auto e = INIFileExceptionOf([&] { settings.GetBlrPath(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->m_cause, CINIFileException::valueMissing);
    EXPECT_EQ(e->m_strKey, "blrpath");
}

} // namespace
