// The icon caches: icons from local files, downloads and module icon groups,
// the messages they post, the size choice, the id list, named ids and
// damaged files.

#include "foundation/iconcache.h"
#include "foundation/iconfile.h"

#include "support/blrexercise.h"
#include "support/iconchoices.h"
#include "support/iconexercise.h"
#include "support/tempfolder.h"
#include "support/testhttpserver.h"
#include "support/winsupport.h"

#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"
#include "platform/win/messages.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using icontest::Bytes;
using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;
using wintest::PumpUntil;

// Opaque green in Qt's ARGB order. It fills the canvas and is also given to the comparison, so
// that see-through pixels of an icon are expected to show it.
constexpr QRgb kBackground = 0xFF00FF00;

// Notes the icon messages in order: "ready id,lParam" and the progress
// texts (UTF-8), read while the message is handled.
class CIconNoticeWnd : public CWnd {
public:
    // RegisterWindowMessage gives the same number for the same string, so these can be handed to
    // the caches as the numbers to post.
    const UINT m_nReady = ::RegisterWindowMessage("WM_ICONDATAREADY");
    const UINT m_nProgress = ::RegisterWindowMessage("WM_ICONPROGRESS");
    std::vector<std::string> m_notices;

    int ReadyCount() const
    {
        // The progress texts expected in this file begin with a blank, so the prefix "ready" tells
        // the two kinds of notice apart.
        return static_cast<int>(std::count_if(m_notices.begin(), m_notices.end(),
                                              [](const std::string& n) { return n.starts_with("ready"); }));
    }

    // A progress text equal to the last notice is not noted again, because a transfer may report
    // the same state many times and the number of reports depends on how the data arrives. Ready
    // messages are noted without that check, so a second one for the same id would be seen. The
    // base class still handles the message afterwards.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == m_nReady)
            m_notices.push_back("ready " + std::to_string(wParam) + "," + std::to_string(lParam));
        else if (message == m_nProgress && (m_notices.empty() || m_notices.back() != Text(lParam)))
            m_notices.push_back(Text(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    static std::string Text(LPARAM lParam) { return Cp932ToUtf8(reinterpret_cast<const char*>(lParam)); }
};

// Gives each test a plain cache and a named one that post to the same window. The window has to
// exist before icons are added, and its message numbers have to be set in the caches, or the
// notices could not be matched.
class IconCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_window.CreateEx(0, nullptr, "icons", WS_POPUP, 0, 0, 10, 10, 0, 0));
        // The casts give the braced list one element type; without them pointers to two different
        // classes would not form a list.
        for (CIconCache* cache : {static_cast<CIconCache*>(&m_cache), static_cast<CIconCache*>(&m_named)}) {
            cache->m_nMsgDataReady = m_window.m_nReady;
            cache->m_nMsgProgress = m_window.m_nProgress;
        }
    }
    void TearDown() override
    {
        // The caches are emptied while their window still exists, since a download under way could
        // otherwise post to a destroyed window.
        m_cache.RemoveAll();
        m_named.RemoveAll();
        m_window.DestroyWindow();
        // The timeout and the icon directory are static settings shared by all caches, so a test
        // that changes them would affect the ones run after it.
        CAsyncMonikerFile::SetTransferTimeout(30000);
        CIconCache::SetIconDirectory("");
    }

    std::string WriteIcon(const std::string& name, const Bytes& bytes)
    {
        m_folder.Write(name, std::string(bytes.begin(), bytes.end()));
        return m_folder / name;
    }

    // Lets posted messages arrive.
    static void Settle() { PumpUntil([] { return false; }, 30); }

    TempFolder m_folder;
    // Declared before the caches, which receive its address, so it is constructed before them and
    // destroyed after them.
    CIconNoticeWnd m_window;
    CIconCache m_cache{&m_window};
    CNamedIconCache m_named{&m_window};
};

QImage Drawn(HICON icon, int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(kBackground);
    CDC dc(&canvas);
    // Width and height 0 without DI_DEFAULTSIZE draw the icon at its own size, so a wrongly sized
    // icon shows up in the comparison instead of being scaled to fit.
    dc.DrawIconEx(0, 0, icon, 0, 0, DI_NORMAL);
    return canvas;
}

TEST_F(IconCacheTest, ALocalIconFileMakesAnIconOfEachImageAtOnce)
{
    const std::string path = WriteIcon("three.ico", icontest::ThreeImageFile());
    // A local file is read inside AddIcon, so the records can be fetched right after it, before a
    // message has been pumped.
    ASSERT_EQ(m_cache.AddIcon(7, path.c_str(), TRUE, nullptr), 1);
    const std::vector<icontest::TestImage> images = icontest::ThreeImages();
    for (int i = 0; i < 3; ++i) {
        SIZE size{};
        const CIconRecord* record = m_cache.GetIcon(7, i, &size);
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(size.cx, images[i].width);
        EXPECT_EQ(size.cy, images[i].height);
        EXPECT_EQ(icontest::Difference(Drawn(record->m_hIcon, size.cx, size.cy), 0, 0, images[i], kBackground), "");
    }
    SIZE none{1, 1};
    EXPECT_EQ(m_cache.GetIcon(7, 3, &none), nullptr) << "index past the images";
    EXPECT_EQ(m_cache.GetIcon(7, -1), nullptr);
    EXPECT_EQ(m_cache.GetIcon(8, 0), nullptr) << "unknown id";
    // The ready message is posted, not sent, so it arrives once the message loop runs.
    ASSERT_TRUE(PumpUntil([&] { return m_window.ReadyCount() == 1; }));
    EXPECT_EQ(m_window.m_notices, (std::vector<std::string>{"ready 7,0"}));
    // Adding under an id already present returns 0 and keeps the icons held. It posts nothing
    // either, which the count after Settle confirms.
    EXPECT_EQ(m_cache.AddIcon(7, path.c_str(), TRUE, nullptr), 0) << "the id is present";
    Settle();
    EXPECT_EQ(m_window.ReadyCount(), 1) << "nothing changed";
}

TEST_F(IconCacheTest, BareNamesAreFoundInTheIconDirectory)
{
    WriteIcon("bare.ico", icontest::ThreeImageFile());
    EXPECT_EQ(m_cache.AddIcon(1, "bare.ico", TRUE, nullptr), 0) << "no icon directory yet";
    // The argument is taken as the path of a file, and its last part is dropped. The file
    // ignored.txt is not created here and need not exist.
    CIconCache::SetIconDirectory((m_folder.Path().string() + "/ignored.txt").c_str());
    EXPECT_EQ(m_cache.AddIcon(1, "bare.ico", TRUE, nullptr), 1) << "the directory part of it";
    EXPECT_NE(m_cache.GetIcon(1, 0), nullptr);
}

TEST_F(IconCacheTest, TheProgramsChoiceBySizePassesOverSmallerImages)
{
    DWORD id = 100;
    // Each choice gets its own id and file, because an id that is present would not be filled
    // again.
    for (const icontest::SizeChoice& choice : icontest::SizeChoices()) {
        const std::string path = WriteIcon("sizes" + std::to_string(id) + ".ico", icontest::IconFileOfSizes(choice.sizes));
        ASSERT_EQ(m_cache.AddIcon(id, path.c_str(), TRUE, nullptr), 1);
        SIZE size{};
        const CIconRecord* best = m_cache.GetBestIcon(id, choice.cx, choice.cy, &size);
        // Comparing the record pointers shows which image was chosen, even where two images would
        // look alike.
        EXPECT_EQ(best, m_cache.GetIcon(id, choice.programChoice)) << "case " << id - 100;
        EXPECT_EQ(size.cx, choice.sizes[choice.programChoice].first);
        ++id;
    }
    EXPECT_EQ(m_cache.GetBestIcon(99, 16, 16), nullptr);
}

TEST_F(IconCacheTest, TheIdListStaysAscendingThroughAdditionsAndRemovals)
{
    const std::string path = WriteIcon("a.ico", icontest::ThreeImageFile());
    // The order of insertion puts ids before, between and after those already in the list.
    for (DWORD id : {5u, 3u, 9u, 1u, 7u})
        ASSERT_EQ(m_cache.AddIcon(id, path.c_str(), TRUE, nullptr), 1);
    EXPECT_EQ(m_cache.m_aIconIds, (std::vector<DWORD>{1, 3, 5, 7, 9}));
    // Removal is tried in the middle, at the end and at the front, the places where keeping a
    // sorted vector can go wrong. A second removal of the same id returns 0.
    EXPECT_EQ(m_cache.RemoveIcon(5), 1) << "from the middle";
    EXPECT_EQ(m_cache.RemoveIcon(5), 0);
    EXPECT_EQ(m_cache.RemoveIcon(9), 1) << "the last";
    EXPECT_EQ(m_cache.RemoveIcon(1), 1) << "the first";
    EXPECT_EQ(m_cache.m_aIconIds, (std::vector<DWORD>{3, 7}));
    EXPECT_EQ(m_cache.GetIcon(5, 0), nullptr);
    m_cache.RemoveAll();
    EXPECT_TRUE(m_cache.m_aIconIds.empty());
    EXPECT_EQ(m_cache.GetIcon(3, 0), nullptr);
}

TEST_F(IconCacheTest, NamedIdsTakeTheLowestFreeIdAndGiveBackFailures)
{
    const std::string path = WriteIcon("a.ico", icontest::ThreeImageFile());
    EXPECT_EQ(m_named.AddIcon(path.c_str(), "one", TRUE, nullptr), 1u);
    EXPECT_EQ(m_named.AddIcon(path.c_str(), "two", TRUE, nullptr), 2u);
    EXPECT_EQ(m_named.AddIcon(path.c_str(), "", TRUE, nullptr), 3u);
    EXPECT_EQ(m_named.RemoveIcon(2), 1);
    EXPECT_EQ(m_named.GetIcon("two", 32, 32), nullptr) << "the name went with its id";
    // Removing 2 opened a gap below 3, so the next addition takes 2 and not 4, and m_nLastFreeId
    // ends on that id.
    EXPECT_EQ(m_named.AddIcon(path.c_str(), "again", TRUE, nullptr), 2u);
    EXPECT_EQ(m_named.m_nLastFreeId, 2);

    // A name given again points to the new icon; a failure gives back its id
    // and leaves the name with the icon it named before.
    EXPECT_THROW(m_named.AddIcon((m_folder / "missing.ico").c_str(), "one", TRUE, nullptr), CFileException);
    EXPECT_FALSE(m_named.m_mapUsedIds.contains(4)) << "the id was given back";
    EXPECT_EQ(m_named.GetIcon("one", 32, 32), m_named.GetBestIcon(1, 32, 32));
    EXPECT_EQ(m_named.AddIcon(path.c_str(), "one", TRUE, nullptr), 4u);
    EXPECT_EQ(m_named.GetIcon("one", 32, 32), m_named.GetBestIcon(4, 32, 32));
    // A bare name with no icon directory set returns 0 without an exception, and here too the id
    // tried, 5, must be free again.
    EXPECT_EQ(m_named.AddIcon("bare.ico", "bare", TRUE, nullptr), 0u) << "no icon directory";
    EXPECT_FALSE(m_named.m_mapUsedIds.contains(5));
    EXPECT_EQ(m_named.GetIcon("bare", 32, 32), nullptr);

    // Id 4 belongs to a named icon, so an explicit request for it is refused. Id 10010 lies above
    // the range handed out for names, 1 to 9999, so it is accepted without being entered among the
    // used ids.
    EXPECT_EQ(m_named.AddIconWithId(4, path.c_str(), TRUE), 0) << "reserved";
    EXPECT_EQ(m_named.AddIconWithId(20, path.c_str(), TRUE), 1);
    EXPECT_EQ(m_named.AddIconWithId(10010, path.c_str(), TRUE), 1) << "outside the named range";
    EXPECT_FALSE(m_named.m_mapUsedIds.contains(10010));

    // Fills the map directly instead of loading thousands of icons. emplace leaves the entries
    // already there unchanged, so the named icons keep theirs.
    for (DWORD id = 1; id <= 9999; ++id)
        m_named.m_mapUsedIds.emplace(id, id);
    EXPECT_EQ(m_named.AddIcon(path.c_str(), "full", TRUE, nullptr), 0u) << "every id taken";
    EXPECT_EQ(m_named.GetIcon("full", 32, 32), nullptr);
    m_named.RemoveAll();
    EXPECT_TRUE(m_named.m_mapUsedIds.empty());
    EXPECT_TRUE(m_named.m_mapNames.empty());
}

TEST_F(IconCacheTest, ModuleIconGroupsMakeTheirIconsWithoutPosting)
{
    std::vector<icontest::Entry> entries;
    for (const icontest::TestImage& image : icontest::ThreeImages())
        entries.push_back(image.AsEntry());
    // These are static because the resource entries hold raw pointers into the bytes and are
    // handed to the module state, which outlives the test body.
    static const Bytes group = icontest::GroupDirectory(entries, {61, 62, 63});
    static const std::vector<icontest::Entry> images = entries;
    // The group directory names its images by the ids 61 to 63, and the RT_ICON entries carry the
    // same ids. That link is how the icons are found from the group.
    static const CResourceEntry resources[] = {
        {RT_GROUP_ICON, 1310, group.data(), static_cast<DWORD>(group.size())},
        {RT_ICON, 61, images[0].image.data(), static_cast<DWORD>(images[0].image.size())},
        {RT_ICON, 62, images[1].image.data(), static_cast<DWORD>(images[1].image.size())},
        {RT_ICON, 63, images[2].image.data(), static_cast<DWORD>(images[2].image.size())},
    };
    AfxGetModuleState().AddResources(resources, std::size(resources));
    const CResourceEntry* dir = AfxGetModuleState().FindResource(RT_GROUP_ICON, 1310);
    // Takes the directory entry and makes the icons at once. A second call with the same id
    // returns 0, as AddIcon does.
    EXPECT_EQ(m_named.AddResourceIcon(10010, dir), 1);
    EXPECT_EQ(m_named.AddResourceIcon(10010, dir), 0);
    SIZE size{};
    const CIconRecord* record = m_named.GetIcon(10010, 2, &size);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(size.cx, 48);
    EXPECT_EQ(icontest::Difference(Drawn(record->m_hIcon, 48, 48), 0, 0, icontest::Image48(), kBackground), "");
    // Id 5 falls in the range used for names, so it must be marked as used, or a later named icon
    // could be given the same id.
    EXPECT_EQ(m_named.AddResourceIcon(5, dir), 1) << "an id of the named range is reserved";
    EXPECT_TRUE(m_named.m_mapUsedIds.contains(5));
    // Pumps before looking, so that a message posted by mistake would have had time to arrive.
    Settle();
    EXPECT_TRUE(m_window.m_notices.empty());
}

// An icon file of one 16×16 image, made 400 bytes long by trailing bytes.
QByteArray FourHundredByteIconFile()
{
    // The directory gives the place and size of its one image, so the bytes added behind it are
    // not part of the icon. The round length makes the running totals of a download easy to
    // foresee.
    Bytes bytes = icontest::IconFile({icontest::Image16().AsEntry()});
    bytes.resize(400, 0xEE);
    return icontest::Served(bytes);
}

// Notes the running totals of the downloads and how many began.
class CTotalsCache : public CIconCache {
public:
    using CIconCache::CIconCache;
    std::vector<ULONG> m_totals;
    int m_nStarts = 0;
    // The totals are noted before the base class acts on the report. The call to the base has to
    // stay: this override posts nothing itself, and the test expects the progress messages.
    void OnProgress(CAsyncFile* pFile, ULONG ulProgress, ULONG ulMax, ULONG ulStatus, const char* szText) override
    {
        if (ulStatus == BINDSTATUS_BEGINDOWNLOADDATA)
            ++m_nStarts;
        if (ulStatus == BINDSTATUS_BEGINDOWNLOADDATA || ulStatus == BINDSTATUS_DOWNLOADINGDATA)
            m_totals.push_back(ulProgress);
        CIconCache::OnProgress(pFile, ulProgress, ulMax, ulStatus, szText);
    }
};

TEST_F(IconCacheTest, ADownloadInPiecesWithARestartBuildsItsIconsOnceAndPostsInOrder)
{
    CTotalsCache cache(&m_window);
    cache.m_nMsgDataReady = m_window.m_nReady;
    cache.m_nMsgProgress = m_window.m_nProgress;
    const QByteArray file = FourHundredByteIconFile();
    nettest::CTestHttpServer server;
    // The server is paced by what the client has received: it reads the last total and the number
    // of starts through these lambdas. They refer to cache, which is declared before server and so
    // outlives it.
    nettest::AnswerBrokenThenInPieces(
        server, file, [&] { return cache.m_totals.empty() ? 0u : cache.m_totals.back(); },
        [&] { return cache.m_nStarts; });
    const std::string url = server.Url("/icons/pin.ico");

    ASSERT_EQ(cache.AddIcon(42, url.c_str(), FALSE, nullptr), 1);
    SIZE size{};
    // The addition counts as successful before data has come. Until then a lookup gives the
    // default record, with a null icon handle and a size of 32 by 32, so callers can tell pending
    // from unknown, which gives nullptr.
    const CIconRecord* waiting = cache.GetIcon(42, 0, &size);
    EXPECT_EQ(waiting, &cache.m_defaultIcon) << "the default record while the data is missing";
    EXPECT_EQ(waiting->m_hIcon, 0u);
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 32);
    EXPECT_EQ(cache.GetBestIcon(42, 16, 16), &cache.m_defaultIcon);
    EXPECT_EQ(cache.m_aIconIds, (std::vector<DWORD>{42}));

    ASSERT_TRUE(PumpUntil([&] { return m_window.ReadyCount() == 1; }));
    Settle();
    // The first 100 belongs to the transfer that broke off. The restarted one counts from the
    // beginning, 100, 250 and 400, so the bytes of the first are not added to it.
    EXPECT_EQ(cache.m_totals, (std::vector<ULONG>{100, 100, 250, 400}));
    // The posts in order: those of the first transfer, then (after what the
    // network layer may have tried by itself) those of the restarted one.
    const std::vector<std::string>& notices = m_window.m_notices;
    // Four notices are checked at the front and four at the back; what lies between is left open,
    // so at least eight are needed for the two ranges not to overlap.
    ASSERT_GE(notices.size(), 8u);
    const std::vector<std::string> first(notices.begin(), notices.begin() + 4);
    EXPECT_EQ(first, (std::vector<std::string>{" 127.0.0.1 を検索中です。", " 127.0.0.1 に接続しています。",
                                               " ファイルを開きます。", " " + url + " の受信を開始しました。"}));
    // Completion is announced before the ready message, so a window that reacts to ready finds the
    // icons made.
    const std::vector<std::string> last(notices.end() - 4, notices.end());
    EXPECT_EQ(last, (std::vector<std::string>{" " + url + " の受信を開始しました。", " " + url + " の受信中です。",
                                              " " + url + " の受信を完了しました。", "ready 42,0"}));
    EXPECT_EQ(std::count(notices.begin(), notices.end(), " 127.0.0.1 を検索中です。"), 2) << "found again";
    EXPECT_EQ(m_window.ReadyCount(), 1) << "the icons were made once";
    const CIconRecord* record = cache.GetIcon(42, 0, &size);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(icontest::Difference(Drawn(record->m_hIcon, 16, 16), 0, 0, icontest::Image16(), kBackground), "");
    EXPECT_EQ(cache.GetIcon(42, 1), nullptr);
}

TEST_F(IconCacheTest, ANameIsDownloadedThroughTheBindHost)
{
    nettest::CTestHttpServer server;
    server.Answer(nettest::Whole(200, FourHundredByteIconFile()));
    // The host supplies the base address, so the relative name icons/pin.ico is requested as
    // /pages/icons/pin.ico.
    nettest::CBaseHost host(server.Url("/pages/"));
    EXPECT_EQ(m_named.AddIcon("icons/pin.ico", "pin", FALSE, &host), 1u);
    ASSERT_TRUE(PumpUntil([&] { return m_window.ReadyCount() == 1; }));
    EXPECT_EQ(server.m_requests.back(), "GET /pages/icons/pin.ico HTTP/1.1");
    ASSERT_NE(m_named.GetIcon("pin", 16, 16), nullptr);
    EXPECT_NE(m_named.GetIcon("pin", 16, 16)->m_hIcon, 0u);
}

TEST_F(IconCacheTest, AServerThatStopsAnsweringTakesTheIdOutAndSaysSo)
{
    CAsyncMonikerFile::SetTransferTimeout(400);  // what the test waits to pass
    nettest::CTestHttpServer server;
    // The header promises 400 bytes but 100 are sent, so the transfer can end neither by
    // completion nor by a closed length; the timeout has to end it.
    server.Answer({nettest::Send(nettest::Header(200, 400) + FourHundredByteIconFile().left(100))});
    const std::string url = server.Url("/slow.ico");
    ASSERT_EQ(m_named.AddIcon(url.c_str(), "slow", FALSE, nullptr), 1u);
    ASSERT_TRUE(PumpUntil([&] { return m_named.m_aIconIds.empty(); }));
    // The failure has to clear the id list, the name and the used id together. If one of them
    // stayed, the name would lead to a missing icon or the id could not be given out again.
    EXPECT_EQ(m_named.GetIcon(1, 0), nullptr);
    EXPECT_EQ(m_named.GetIcon("slow", 32, 32), nullptr);
    EXPECT_FALSE(m_named.m_mapUsedIds.contains(1));
    // The id list may be empty before the last posted text has been handled, so the queue is
    // pumped again before the notices are read.
    Settle();
    ASSERT_FALSE(m_window.m_notices.empty());
    EXPECT_EQ(m_window.m_notices.back(), " " + url + " の受信に失敗しました。");
    EXPECT_EQ(m_window.ReadyCount(), 0);
}

// No icon file comes near a mebibyte: a server that sends without end
// ends the download there, as one that stops answering does.
TEST_F(IconCacheTest, AServerThatSendsWithoutEndTakesTheIdOutAtTheLimit)
{
    nettest::CTestHttpServer server;
    int sent = 0;
    // Without a length in the header the client cannot refuse the file in advance and has to count
    // what arrives. The repetition stops by itself after 256 pieces of 64 KiB, 16 MiB, so the test
    // ends even if the limit does not act.
    server.Answer({nettest::Send(nettest::HeaderWithoutLength(200)),
                   nettest::RepeatUntil(QByteArray(64 * 1024, 'x'), [&] { return ++sent > 256; })});
    const std::string url = server.Url("/endless.ico");
    ASSERT_EQ(m_named.AddIcon(url.c_str(), "endless", FALSE, nullptr), 1u);
    ASSERT_TRUE(PumpUntil([&] { return m_named.m_aIconIds.empty(); }));
    // Sixteen pieces of 64 KiB make one mebibyte. The bound is wider because pieces may already be
    // on their way when the client stops.
    EXPECT_LE(sent, 128) << "16 pieces make the limit";
    EXPECT_EQ(m_named.GetIcon("endless", 32, 32), nullptr);
    Settle();
    ASSERT_FALSE(m_window.m_notices.empty());
    EXPECT_EQ(m_window.m_notices.back(), " " + url + " の受信に失敗しました。");
}

// What fails without asking a server fails the addition; a server's
// refusal comes later and takes the id out, as a stalled download does.
TEST_F(IconCacheTest, WhatFailsAtOnceIsAFileExceptionAndARefusalTakesTheIdOutLater)
{
    // An icon file followed by more than a server may send of one.
    auto huge = icontest::ThreeImageFile();
    // The file begins as a valid icon file and exceeds the limit by at least its last byte, so the
    // refusal can come from the size alone.
    huge.resize(CIconFile::kMaxFileBytes + 1);
    struct Case {
        const char* what;
        std::string path;
        BOOL bLocal;
        int cause;
    };
    const Case cases[] = {
        {"an address that cannot be fetched", "gopher://127.0.0.1/a.ico", FALSE, CFileException::badPath},
        {"a local file by URL that is not there", "file://" + m_folder / "none.ico", FALSE, CFileException::fileNotFound},
        {"a local file that is not there", m_folder / "none.ico", TRUE, CFileException::fileNotFound},
        {"a local file far larger than any icon file", WriteIcon("huge.ico", huge), TRUE, CFileException::invalidFile},
    };
    for (const Case& c : cases) {
        // Written out instead of EXPECT_THROW because the cause inside the exception is checked as
        // well.
        try {
            m_named.AddIcon(c.path.c_str(), "gone", c.bLocal, nullptr);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        // The id is taken before the file is opened, so a failure has to undo it. The same name is
        // used in each round, and the caches must be empty again before the next one.
        EXPECT_TRUE(m_named.m_aIconIds.empty()) << c.what;
        EXPECT_TRUE(m_named.m_mapUsedIds.empty()) << c.what;
        EXPECT_EQ(m_named.GetIcon("gone", 32, 32), nullptr) << c.what;
    }

    nettest::CTestHttpServer server;
    server.Answer(nettest::Whole(404, "no such icon"));
    const std::string url = server.Url("/missing.ico");
    // The server's 404 comes after AddIcon has returned, so it cannot be thrown to the caller. It
    // shows instead as the id vanishing, with a failure text and no ready message.
    ASSERT_EQ(m_cache.AddIcon(3, url.c_str(), FALSE, nullptr), 1);
    EXPECT_EQ(m_cache.GetIcon(3, 0), &m_cache.m_defaultIcon) << "until the server has answered";
    ASSERT_TRUE(PumpUntil([&] { return m_cache.m_aIconIds.empty(); }));
    EXPECT_EQ(m_cache.GetIcon(3, 0), nullptr);
    Settle();
    ASSERT_FALSE(m_window.m_notices.empty());
    EXPECT_EQ(m_window.m_notices.back(), " " + url + " の受信に失敗しました。");
    EXPECT_EQ(m_window.ReadyCount(), 0);
}

// The caller goes on at once while the server keeps its answer back; the
// icons come with the ready message once it answers.
TEST_F(IconCacheTest, AnIconWhoseServerAnswersLateArrivesWithoutHoldingTheCaller)
{
    nettest::CTestHttpServer server;
    bool answer = false;
    // The server asks the lambda whether it may answer, so the test decides when the reply goes
    // out by setting the flag.
    server.Answer(nettest::WholeWhen([&] { return answer; }, 200, FourHundredByteIconFile()));
    const std::string url = server.Url("/late.ico");
    ASSERT_EQ(m_named.AddIcon(url.c_str(), "late", FALSE, nullptr), 1u);
    EXPECT_EQ(m_named.GetIcon("late", 16, 16), &m_named.m_defaultIcon);
    // Other work goes on while the icon is pending.
    bool ticked = false;
    // The timer fires in the same event loop that drives the download, so its tick proves that the
    // loop is not blocked while the server is silent.
    QTimer::singleShot(20, [&] { ticked = true; });
    ASSERT_TRUE(PumpUntil([&] { return ticked; }));
    EXPECT_EQ(m_window.ReadyCount(), 0);
    EXPECT_EQ(m_named.GetIcon("late", 16, 16), &m_named.m_defaultIcon);

    answer = true;
    ASSERT_TRUE(PumpUntil([&] { return m_window.ReadyCount() == 1; }));
    EXPECT_EQ(m_window.m_notices.back(), "ready 1,0");
    const CIconRecord* record = m_named.GetIcon("late", 16, 16);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->m_hIcon, 0u);
}

// Sets bytes of a file from offset.
Bytes Patched(Bytes bytes, size_t at, std::initializer_list<std::uint8_t> patch)
{
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

TEST_F(IconCacheTest, DamagedIconFilesGiveAbsentImages)
{
    const Bytes good = icontest::ThreeImageFile();
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<int> present; // widths of the images that are there
    };
    // An icon file has a 6-byte header with the image count at byte 4, then 16 bytes per directory
    // entry, so the second entry starts at 22. Within an entry the byte count is at 8 and the
    // image offset at 12. A cut at 30 leaves the first entry whole but without image data. A 0
    // among the widths means that a record exists but holds no icon; images next to the damaged
    // one stay usable.
    const Case cases[] = {
        {"empty file", {}, {}},
        {"header only", Bytes(good.begin(), good.begin() + 6), {}},
        {"directory cut inside the second entry", Bytes(good.begin(), good.begin() + 30), {0}},
        {"third image cut short", Bytes(good.begin(), good.end() - 1), {16, 32, 0}},
        {"first offset past the end", Patched(good, 6 + 12, {0xFF, 0xFF, 0xFF, 0x7F}), {0, 32, 48}},
        {"second byte count huge", Patched(good, 22 + 8, {0xFF, 0xFF, 0xFF, 0xFF}), {16, 0, 48}},
        {"count of 65535 images", Patched(good, 4, {0xFF, 0xFF}), {16, 32, 48, 0}},
    };
    DWORD id = 1;
    for (const Case& c : cases) {
        const std::string path = WriteIcon("damaged" + std::to_string(id) + ".ico", c.bytes);
        // Damage does not fail the addition: even an empty file returns 1, and what is missing
        // shows in the records.
        ASSERT_EQ(m_cache.AddIcon(id, path.c_str(), TRUE, nullptr), 1) << c.what;
        for (size_t i = 0; i < c.present.size(); ++i) {
            // Starts at -1 so that the size 0 of an absent image must have been written by
            // GetIcon.
            SIZE size{-1, -1};
            const CIconRecord* record = m_cache.GetIcon(id, static_cast<int>(i), &size);
            ASSERT_NE(record, nullptr) << c.what << " " << i;
            EXPECT_EQ(record->m_hIcon != 0, c.present[i] != 0) << c.what << " " << i;
            EXPECT_EQ(size.cx, c.present[i]) << c.what << " " << i;
        }
        ++id;
    }
}

TEST_F(IconCacheTest, FiveHundredMutatedIconFilesNeverBreakOut)
{
    const Bytes bases[] = {icontest::ThreeImageFile(), icontest::IconFileOfSizes({{8, 8}, {1, 1}, {40, 20}})};
    // The fixed seed repeats the same 500 files on each run, so a failure can be reproduced. The
    // numbers are reduced with % because the results of the standard distributions differ between
    // libraries.
    std::mt19937 random(1125);
    int withIcons = 0;
    int without = 0;
    for (int round = 0; round < 500; ++round) {
        // Even rounds start from the file of three images and odd ones from the file with unusual
        // sizes; one to three mutations follow.
        Bytes bytes = bases[round % 2];
        for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
            bytes = Mutate(std::move(bytes), random);
        (ExerciseIconFile(WriteIcon("mutant.ico", bytes)) > 0 ? withIcons : without)++;
    }
    // Both counts must be above zero. If one were not, the mutations would be too mild or too
    // harsh to exercise both outcomes.
    EXPECT_GT(withIcons, 0);
    EXPECT_GT(without, 0);
}

} // namespace
