// The simulated handheld's answers to the frames of the PC-link protocol,
// and what it stores: whole files only, under its own drives only.

#include "platform/pclink/handhelddevice.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::pclink::CHandheldDevice;

std::string Frame(const char* text, size_t size) { return std::string(text, size); }

std::string Answer(CHandheldDevice& device, const std::string& frame)
{
    return device.Receive(frame).value_or("(none)");
}

TEST(HandheldDeviceTest, FramesAreAnsweredAsTheHandheldAnswersThem)
{
    TempFolder folder;
    const struct {
        std::string open;
        std::string data;
        const char* openAnswer;
        const char* dataAnswer;
    } cases[] = {
        {Frame("CFD\0", 4), "RFDF0:zmap0001.TXTabc", "DOK", "AEX"},
        {Frame("CDL\0", 4), "RDLF1:zmap0002.TXT|3abc", "DOK", "AEX"},
        {Frame("CFU\0", 4), "", "DER", ""},                          // a command it does not take
        {"CFD", "", "DER", ""},                                      // an opening frame without its NUL
        {Frame("CFD\0", 4), "RDLF0:zmap0003.TXTabc", "DOK", "ANG00"},  // data of another command
        {Frame("CFD\0", 4), "RFDF9:zmap0003.TXTabc", "DOK", "ANG00"},  // no such drive
        {Frame("CFD\0", 4), "RFDF0:zmap", "DOK", "ANG00"},             // a name cut short
        {Frame("CDL\0", 4), "RDLF0:zmap0004.TXT|9abc", "DOK", "ANG00"},  // fewer bytes than told
        {Frame("CDL\0", 4), "RDLF0:../escape|3abc", "DOK", "ANG00"},   // a name that leaves the drive
        {Frame("CDL\0", 4), "RDLF0:.hidden|3abc", "DOK", "ANG00"},
        {Frame("CLE\0", 4), Frame("RLEF0:\0", 7), "DOK", "(none)"},  // the session's end has no answer
    };
    for (const auto& c : cases) {
        CHandheldDevice device(folder.Path().string(), {});
        SCOPED_TRACE(c.data);
        EXPECT_EQ(Answer(device, c.open), c.openAnswer);
        if (!c.data.empty()) {
            EXPECT_EQ(Answer(device, c.data), c.dataAnswer);
        }
    }
    EXPECT_TRUE(fs::exists(folder.Path() / "F0" / "zmap0001.TXT"));
    EXPECT_TRUE(fs::exists(folder.Path() / "F1" / "zmap0002.TXT"));
    EXPECT_FALSE(fs::exists(folder.Path() / "F0" / "zmap0004.TXT"));
    EXPECT_FALSE(fs::exists(folder.Path() / "escape"));
}

TEST(HandheldDeviceTest, TheFileListHasARecordOf41BytesForEachFile)
{
    TempFolder folder;
    fs::create_directories(folder.Path() / "F0");
    std::ofstream(folder.Path() / "F0" / "zmap0007.png") << "12345";
    CHandheldDevice device(folder.Path().string(), {});
    ASSERT_EQ(Answer(device, Frame("CFF\0", 4)), "DOK");
    const std::string list = Answer(device, Frame("RFFF0:\0", 7));
    ASSERT_EQ(list.size(), 3 + CHandheldDevice::kRecordSize);
    EXPECT_EQ(list.substr(0, 3), "AFF");
    EXPECT_EQ(list.substr(3, 12), "zmap0007pngA");
    EXPECT_EQ(list.substr(15, 10), "         5");
}

TEST(HandheldDeviceTest, AFullHandheldRefusesTheFileAndKeepsWhatItHas)
{
    TempFolder folder;
    CHandheldDevice device(folder.Path().string(), {.quotaBytes = 5});
    ASSERT_EQ(Answer(device, Frame("CFD\0", 4)), "DOK");
    EXPECT_EQ(Answer(device, "RFDF0:zmap0001.PNG123456"), "ANG0C");
    EXPECT_FALSE(fs::exists(folder.Path() / "F0" / "zmap0001.PNG"));
}

} // namespace
