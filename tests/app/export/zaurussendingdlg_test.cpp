// The handheld link against the simulated handheld over a folder: what
// reaches the handheld's drives, what the user is told, and what the
// export dialog hears, with a clock the test moves instead of waiting.

#include "app/export/zaurussendingdlg.h"

#include "platform/pclink/pclink.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "support/messageboxrecorder.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::text::Cp932ToUtf8;

// Timers that expire only when the test says time has passed.
class CFakeClock final : public IPcLinkClock {
public:
    void Arm(CWnd& wnd, UINT_PTR nID, UINT nElapse) override { m_timers[{&wnd, nID}] = m_now + nElapse; }
    void Stop(CWnd& wnd, UINT_PTR nID) override { m_timers.erase({&wnd, nID}); }
    void Advance(UINT ms)
    {
        m_now += ms;
        for (auto it = m_timers.begin(); it != m_timers.end();) {
            const auto [key, due] = *it;
            ++it;
            if (due <= m_now)
                key.first->SendMessage(WM_TIMER, key.second, 0);
        }
    }

private:
    unsigned long long m_now = 0;
    std::map<std::pair<CWnd*, UINT_PTR>, unsigned long long> m_timers;
};

// The export dialog's place: what the link dialog tells it.
class COwner final : public CWnd {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    COwner() { CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 0, 0, 0, 0); }
    ~COwner() override { DestroyWindow(); }
    std::vector<Message> m_messages;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= 0x478 && message <= 0x47B) {
            m_messages.push_back({message, wParam, lParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

void Pump()
{
    for (int i = 0; i < 200; ++i)
        QCoreApplication::processEvents();
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ZaurusSendingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        const std::string reg = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\PcLink]\r\n\"Folder\"=\"" +
                                m_device.Path().string() + "\"\r\n\"Port\"=\"COM2\"\r\n";
        ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, reg, error), ERROR_SUCCESS) << error;
        // A picture larger than one step of the link, and its index.
        m_picture.assign(40000, '\0');
        for (size_t i = 0; i < m_picture.size(); ++i)
            m_picture[i] = static_cast<char>(i * 7);
        WriteFile(m_files.Path() / "zmap0003.png", m_picture);
        WriteFile(m_files.Path() / "zmap0003.txt", "[ZMAP]\r\nVersion=1.0\r\n");
    }
    void TearDown() override
    {
        platform::pclink::testing::SetHandheldFaults({});
    }

    // Opens the session and lets it read the handheld's list.
    void Start(const char* port, BOOL bCard, BOOL bInfrared)
    {
        ASSERT_TRUE(m_dialog.Create(&m_owner));
        m_dialog.SetParams(port, 0x403000, bCard, bInfrared);
        m_dialog.SetTotal(1);
        m_dialog.Start((m_files.Path().string() + "/").c_str());
        Pump();
    }
    void SendPiece()
    {
        m_owner.m_messages.clear();
        m_dialog.SendPiece("zmap0003", "title", TRUE);
        Pump();
    }

    ScopedRegistryFolder m_registry;
    TempFolder m_device;
    TempFolder m_files;
    std::string m_picture;
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    CFakeClock m_clock;
    COwner m_owner;
    CZaurusSendingDlg m_dialog{&m_clock};
};

TEST_F(ZaurusSendingTest, APieceSentByCableOrInfraredArrivesWholeOnItsDrive)
{
    const struct {
        const char* port;
        BOOL bCard;
        BOOL bInfrared;
        const char* drive;
    } cases[] = {{"COM2", FALSE, FALSE, "F0"}, {"COM9", TRUE, TRUE, "F1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drive);
        CZaurusSendingDlg dialog(&m_clock);
        ASSERT_TRUE(dialog.Create(&m_owner));
        dialog.SetParams(c.port, 0x403000, c.bCard, c.bInfrared);
        dialog.SetTotal(1);
        m_owner.m_messages.clear();
        dialog.Start((m_files.Path().string() + "/").c_str());
        Pump();
        ASSERT_EQ(m_owner.m_messages.size(), 1u);
        EXPECT_EQ(m_owner.m_messages[0].message, 0x478u);
        EXPECT_EQ(m_owner.m_messages[0].lParam, 1);
        m_owner.m_messages.clear();
        dialog.SendPiece("zmap0003", "title", TRUE);
        Pump();
        ASSERT_EQ(m_owner.m_messages.size(), 1u);
        EXPECT_EQ(m_owner.m_messages[0].message, 0x479u);
        EXPECT_EQ(m_owner.m_messages[0].lParam, 0);
        const fs::path drive = m_device.Path() / c.drive;
        EXPECT_EQ(ReadFile(drive / "zmap0003.PNG"), m_picture);
        EXPECT_EQ(ReadFile(drive / "zmap0003.TXT"), "[ZMAP]\r\nVersion=1.0\r\n");
        m_owner.m_messages.clear();
        dialog.Finish(TRUE);
        Pump();
        ASSERT_EQ(m_owner.m_messages.size(), 1u);
        EXPECT_EQ(m_owner.m_messages[0].message, 0x47Bu);
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

TEST_F(ZaurusSendingTest, ThePiecesAlreadyOnTheHandheldAreFoundByWholeRecords)
{
    fs::create_directories(m_device.Path() / "F0");
    WriteFile(m_device.Path() / "F0" / "ZMAP0001.PNG", "x");
    WriteFile(m_device.Path() / "F0" / "zmap0002.png", "x");
    WriteFile(m_device.Path() / "F0" / "zmap0004.txt", "x");
    WriteFile(m_device.Path() / "F0" / "memo.png", "x");
    Start("COM2", FALSE, FALSE);
    ASSERT_EQ(m_owner.m_messages.size(), 1u);
    std::vector<std::string> found;
    for (const CString& name : m_dialog.GetFoundNames())
        found.push_back(name.str());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"zmap0001", "zmap0002"}));
}

TEST_F(ZaurusSendingTest, ACutFileListGivesOnlyItsWholeRecords)
{
    fs::create_directories(m_device.Path() / "F0");
    WriteFile(m_device.Path() / "F0" / "zmap0001.png", "x");
    WriteFile(m_device.Path() / "F0" / "zmap0002.png", "x");
    // "AFF", one whole record and half of the second.
    platform::pclink::testing::SetHandheldFaults({.cutRepliesTo = 3 + 41 + 20});
    Start("COM2", FALSE, FALSE);
    ASSERT_EQ(m_owner.m_messages.size(), 1u);
    EXPECT_EQ(m_owner.m_messages[0].lParam, 1);
    EXPECT_EQ(m_dialog.GetFoundNames().size(), 1u);
}

TEST_F(ZaurusSendingTest, TheHandheldsRefusalsAreToldAndTheTransferBrokenOff)
{
    const struct {
        platform::pclink::HandheldFaults faults;
        const char* text;
    } cases[] = {
        {{.quotaBytes = 1000}, "メモリがいっぱいです。\n再度、送信を行ってください。"},
        {{.switchedOff = true}, "ザウルスの電源が切れています。\n再度、送信を行ってください。"},
        // "ANG" or "ZZZ" without its reason is no answer to trust.
        {{.cutRepliesTo = 3, .quotaBytes = 1000}, "認識不能なコマンドです。\n再度、送信を行ってください。"},
        {{.switchedOff = true, .cutRepliesTo = 3}, "認識不能なコマンドです。\n再度、送信を行ってください。"},
    };
    for (const auto& c : cases) {
        m_recorder.Clear();
        platform::pclink::testing::SetHandheldFaults(c.faults);
        CZaurusSendingDlg dialog(&m_clock);
        ASSERT_TRUE(dialog.Create(&m_owner));
        dialog.SetParams("COM2", 0x403000, FALSE, FALSE);
        m_owner.m_messages.clear();
        dialog.Start((m_files.Path().string() + "/").c_str());
        Pump();
        if (!c.faults.switchedOff) {
            dialog.SendPiece("zmap0003", "title", TRUE);
            Pump();
        }
        EXPECT_EQ(m_boxes, std::vector<std::string>{c.text});
        ASSERT_FALSE(m_owner.m_messages.empty());
        EXPECT_EQ(m_owner.m_messages.back().message, c.faults.switchedOff ? 0x478u : 0x479u);
        EXPECT_FALSE(fs::exists(m_device.Path() / "F0" / "zmap0003.PNG"));
    }
}

TEST_F(ZaurusSendingTest, ThirtySecondsOfSilenceEndTheCommandWithError2)
{
    platform::pclink::testing::SetHandheldFaults({.silent = true});
    CPcLinkCmd command(&m_clock);
    const LONG link = platform::pclink::OpenCableLink("COM2", 0x403000);
    ASSERT_GT(link, 0);
    ASSERT_TRUE(command.Open(link, &m_owner, 0x479, CPcLinkCmd::cmdList, "F0:"));
    ASSERT_TRUE(command.SendOpenCommand());
    Pump();
    m_clock.Advance(29999);
    Pump();
    EXPECT_TRUE(m_owner.m_messages.empty());
    m_clock.Advance(1);
    Pump();
    ASSERT_EQ(m_owner.m_messages.size(), 1u);
    EXPECT_EQ(m_owner.m_messages[0].lParam, 2);
    EXPECT_EQ(command.GetState(), CPcLinkCmd::kIdle);
    platform::pclink::CloseLink(link);
}

TEST_F(ZaurusSendingTest, AMissingPortGivesOnlyTheStartFailure)
{
    Start("COM5", FALSE, FALSE);
    ASSERT_EQ(m_owner.m_messages.size(), 1u);
    EXPECT_EQ(m_owner.m_messages[0].message, 0x478u);
    EXPECT_EQ(m_owner.m_messages[0].wParam, 0u);
    EXPECT_EQ(m_owner.m_messages[0].lParam, 0);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"通信できない状態です。\n通信設定を確認し、再度送信を行ってください。"});
}

TEST_F(ZaurusSendingTest, CancelMidTransferLeavesNoHalfFileOnTheHandheld)
{
    // Many steps of the link long.
    WriteFile(m_files.Path() / "zmap0003.png", std::string(1 << 20, 'p'));
    Start("COM2", FALSE, FALSE);
    m_owner.m_messages.clear();
    m_dialog.SendPiece("zmap0003", "title", TRUE);
    // The opening frame is answered; the picture's data is on its way.
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
    m_dialog.SendMessage(WM_COMMAND, IDCANCEL);
    Pump();
    EXPECT_EQ(m_boxes, std::vector<std::string>{"通信を中断しました。\nザウルス側のＰＣリンクが実行中の場合は中断してください。"});
    ASSERT_EQ(m_owner.m_messages.size(), 1u);
    EXPECT_EQ(m_owner.m_messages[0].message, 0x479u);
    EXPECT_EQ(m_owner.m_messages[0].lParam, 2);
    std::error_code error;
    EXPECT_TRUE(fs::is_empty(m_device.Path() / "F0", error) || !fs::exists(m_device.Path() / "F0"));
}

// Runs the event loop one round at a time, so as not to step over what
// lasts only a few rounds, until done holds; false past the bound.
bool StepUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(wintest::kWaitBoundMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

// The handheld has no command to take a file back: a cancel that comes once
// the picture has arrived lets its index follow, and then stops, so that
// the handheld never keeps a picture it cannot show.
TEST_F(ZaurusSendingTest, ACancelOnceThePictureHasArrivedLetsItsIndexFollow)
{
    Start("COM2", FALSE, FALSE);
    m_owner.m_messages.clear();
    m_dialog.SendPiece("zmap0003", "title", TRUE);
    const fs::path drive = m_device.Path() / "F0";
    ASSERT_TRUE(StepUntil([&] { return fs::exists(drive / "zmap0003.PNG"); }));
    ASSERT_FALSE(fs::exists(drive / "zmap0003.TXT"));
    m_dialog.SendMessage(WM_COMMAND, IDCANCEL);
    ASSERT_TRUE(wintest::PumpUntil([&] { return !m_owner.m_messages.empty(); }));
    EXPECT_EQ(ReadFile(drive / "zmap0003.PNG"), m_picture);
    EXPECT_EQ(ReadFile(drive / "zmap0003.TXT"), "[ZMAP]\r\nVersion=1.0\r\n");
    EXPECT_EQ(m_owner.m_messages[0].message, 0x479u);
    EXPECT_EQ(m_owner.m_messages[0].lParam, 2) << "the send stops";
    EXPECT_EQ(m_boxes, std::vector<std::string>{"通信を中断しました。\nザウルス側のＰＣリンクが実行中の場合は中断してください。"});
    EXPECT_EQ(m_dialog.GetState(), CZaurusSendingDlg::kEnded);
}

// The export dialog closed stops the session also where ｷｬﾝｾﾙ has nothing
// to stop, while the handheld's list is read or between two pieces: at
// once, told, and reported as a broken-off session, with the pieces sent
// whole on the handheld.
TEST_F(ZaurusSendingTest, AStopWhileStartingOrBetweenPiecesEndsTheSessionAtOnce)
{
    const struct {
        const char* moment;
        bool bPieceSent;
        UINT report;
    } cases[] = {{"starting", false, 0x478u}, {"between pieces", true, 0x479u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        m_recorder.Clear();
        CZaurusSendingDlg dialog(&m_clock);
        ASSERT_TRUE(dialog.Create(&m_owner));
        dialog.SetParams("COM2", 0x403000, FALSE, FALSE);
        dialog.SetTotal(2);
        dialog.Start((m_files.Path().string() + "/").c_str());
        if (c.bPieceSent) {
            Pump();
            dialog.SendPiece("zmap0003", "title", FALSE);
            Pump();
        }
        m_owner.m_messages.clear();
        dialog.Stop();
        Pump();
        EXPECT_EQ(m_boxes, std::vector<std::string>{"通信を中断しました。\nザウルス側のＰＣリンクが実行中の場合は中断してください。"});
        ASSERT_EQ(m_owner.m_messages.size(), 1u);
        EXPECT_EQ(m_owner.m_messages[0].message, c.report);
        EXPECT_EQ(m_owner.m_messages[0].lParam, c.bPieceSent ? 2 : 0);
        EXPECT_EQ(dialog.GetState(), CZaurusSendingDlg::kEnded);
        EXPECT_EQ(fs::exists(m_device.Path() / "F0" / "zmap0003.TXT"), c.bPieceSent);
        fs::remove_all(m_device.Path() / "F0");
    }
}

// Wherever the user's cancel falls in a piece's exchange (the number of
// the link's steps let run first), the piece ends and the export dialog
// hears of it: delivered before the stop took hold, or broken off and
// told; the dialog never waits for a report the link no longer gives.
class ZaurusCancelTest : public ZaurusSendingTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZaurusCancelTest, ACancelAnywhereInAPieceEndsIt)
{
    Start("COM2", FALSE, FALSE);
    m_owner.m_messages.clear();
    m_dialog.SendPiece("zmap0003", "title", TRUE);
    for (int i = 0; i < GetParam(); ++i)
        QCoreApplication::processEvents();
    m_dialog.SendMessage(WM_COMMAND, IDCANCEL);
    Pump();
    ASSERT_EQ(m_owner.m_messages.size(), 1u);
    EXPECT_EQ(m_owner.m_messages[0].message, 0x479u);
    if (m_owner.m_messages[0].lParam == 2)
        EXPECT_EQ(m_boxes, std::vector<std::string>{"通信を中断しました。\nザウルス側のＰＣリンクが実行中の場合は中断してください。"});
    else
        EXPECT_EQ(m_owner.m_messages[0].lParam, 0);
}

INSTANTIATE_TEST_SUITE_P(EachStep, ZaurusCancelTest, ::testing::Range(0, 24));

} // namespace
