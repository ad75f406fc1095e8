// Downloads from a server that the test runs on 127.0.0.1: the data
// notifications with their totals and flags, a transfer broken off and
// restarted, the progress codes in order, refused and silent servers, and
// file URLs; what is known without a server fails the open.

#include "platform/net/asyncmonikerfile.h"

#include "support/tempfolder.h"
#include "support/testhttpserver.h"
#include "support/winsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using nettest::Close;
using nettest::Header;
using nettest::Send;
using nettest::WaitUntil;
using wintest::PumpUntil;

struct DataNote {
    DWORD total;
    DWORD flags;
    UINT read;
    bool operator==(const DataNote&) const = default;
};

// Reads everything each data notification offers and notes it all.
class CRecordingFile : public CAsyncMonikerFile {
public:
    std::vector<DataNote> m_data;
    std::vector<ULONG> m_statuses;
    std::string m_bytes;
    bool m_bStopped = false;
    HRESULT m_hrStop = S_FALSE;
    bool m_bCloseOnData = false;

    DWORD Total() const { return m_data.empty() ? 0 : m_data.back().total; }

protected:
    void OnDataAvailable(DWORD dwSize, DWORD bscfFlag) override
    {
        if (bscfFlag & BSCF_FIRSTDATANOTIFICATION)
            m_bytes.clear();
        char buffer[1000];
        UINT read = 0;
        for (UINT n; (n = Read(buffer, sizeof buffer)) != 0; read += n)
            m_bytes.append(buffer, n);
        m_data.push_back({dwSize, bscfFlag, read});
        if (m_bCloseOnData)
            Close();
    }
    void OnProgress(ULONG, ULONG, ULONG ulStatusCode, const char*) override
    {
        if (m_statuses.empty() || m_statuses.back() != ulStatusCode)
            m_statuses.push_back(ulStatusCode);
    }
    void OnStopBinding(HRESULT hresult, const char*) override
    {
        m_bStopped = true;
        m_hrStop = hresult;
    }
};

QByteArray Body(int length)
{
    QByteArray body;
    for (int i = 0; i < length; ++i)
        body.append(static_cast<char>(i * 7 + 3));
    return body;
}

class AsyncMonikerFileTest : public ::testing::Test {
protected:
    // A test of a server that stops answering waits for this limit to pass;
    // the others keep the default, which a busy machine never reaches.
    static void ShortTransferLimit() { CAsyncMonikerFile::SetTransferTimeout(400); }
    void TearDown() override { CAsyncMonikerFile::SetTransferTimeout(30000); }

    nettest::CTestHttpServer m_server;
};

TEST_F(AsyncMonikerFileTest, ChunksArriveWithTotalsAndABrokenTransferStartsAgainAtZero)
{
    const QByteArray body = Body(400);
    CRecordingFile file;
    nettest::AnswerBrokenThenInPieces(m_server, body, [&] { return file.Total(); }, [&] {
        return static_cast<int>(std::count_if(file.m_data.begin(), file.m_data.end(), [](const DataNote& d) {
            return (d.flags & BSCF_FIRSTDATANOTIFICATION) != 0;
        }));
    });

    ASSERT_TRUE(file.Open(m_server.Url("/icons/a.ico").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return file.m_bStopped; }));

    EXPECT_EQ(file.m_hrStop, S_OK);
    const std::vector<DataNote> expected = {
        {100, BSCF_FIRSTDATANOTIFICATION, 100},        // broken off here
        {100, BSCF_FIRSTDATANOTIFICATION, 100},        // the restart begins at 0
        {250, BSCF_INTERMEDIATEDATANOTIFICATION, 150},
        {400, BSCF_INTERMEDIATEDATANOTIFICATION, 150},
        {400, BSCF_LASTDATANOTIFICATION, 0},
    };
    EXPECT_EQ(file.m_data, expected);
    EXPECT_EQ(file.m_bytes, body.toStdString());
    ASSERT_GE(m_server.m_requests.size(), 2u);
    EXPECT_EQ(m_server.m_requests.back(), "GET /icons/a.ico HTTP/1.1");
    const std::vector<ULONG> first(file.m_statuses.begin(), file.m_statuses.begin() + 4);
    const std::vector<ULONG> last(file.m_statuses.end() - 3, file.m_statuses.end());
    EXPECT_EQ(first, (std::vector<ULONG>{BINDSTATUS_FINDINGRESOURCE, BINDSTATUS_CONNECTING, BINDSTATUS_SENDINGREQUEST,
                                         BINDSTATUS_BEGINDOWNLOADDATA}));
    EXPECT_EQ(last, (std::vector<ULONG>{BINDSTATUS_BEGINDOWNLOADDATA, BINDSTATUS_DOWNLOADINGDATA,
                                        BINDSTATUS_ENDDOWNLOADDATA}));
    EXPECT_EQ(std::count(file.m_statuses.begin(), file.m_statuses.end(), BINDSTATUS_FINDINGRESOURCE), 2)
        << "found again for the restart";
}

TEST_F(AsyncMonikerFileTest, AServerThatStopsAnsweringEndsTheBindingWithATimeout)
{
    ShortTransferLimit();
    CRecordingFile file;
    m_server.Answer({Send(Header(200, 400) + Body(100))});
    ASSERT_TRUE(file.Open(m_server.Url("/slow.ico").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return file.m_bStopped; }));
    EXPECT_EQ(file.m_hrStop, INET_E_CONNECTION_TIMEOUT);
    ASSERT_EQ(file.m_data.size(), 1u);
    EXPECT_EQ(file.m_data[0].total, 100u) << "no last-data notification";
}

// A transfer that brings more than the file's limit ends as a failure,
// whether its answer said so or it sends without end; one of the limit's
// size is whole.
TEST_F(AsyncMonikerFileTest, ASizeLimitEndsATransferThatBringsMore)
{
    struct Case {
        const char* what;
        std::vector<nettest::HttpStep> answer;
        HRESULT stop;
    };
    bool stopped = false;
    const Case cases[] = {
        {"announced larger", {Send(Header(200, 5000) + Body(5000))}, INET_E_DOWNLOAD_FAILURE},
        {"without end", {Send(nettest::HeaderWithoutLength(200)), nettest::RepeatUntil(Body(300), [&] { return stopped; })},
         INET_E_DOWNLOAD_FAILURE},
        {"the limit exactly", nettest::Whole(200, Body(1000)), S_OK},
    };
    for (const Case& c : cases) {
        stopped = false;
        m_server.Answer(c.answer);
        CRecordingFile file;
        file.SetSizeLimit(1000);
        ASSERT_TRUE(file.Open(m_server.Url("/big").c_str())) << c.what;
        ASSERT_TRUE(PumpUntil([&] { return file.m_bStopped; })) << c.what;
        stopped = true;
        EXPECT_EQ(file.m_hrStop, c.stop) << c.what;
        EXPECT_LE(file.m_bytes.size(), 1000u) << c.what;
    }
}

// The open returns before the server has answered; a refused request, or
// a server that never answers, ends the binding instead of the open.
TEST_F(AsyncMonikerFileTest, OpenLeavesEveryAnswerOfTheServerToTheBinding)
{
    struct Case {
        const char* what;
        std::vector<nettest::HttpStep> answer;
        HRESULT stop;
    };
    const Case cases[] = {
        {"not found", nettest::Whole(404, "missing"), INET_E_RESOURCE_NOT_FOUND},
        {"forbidden", nettest::Whole(403, "refused"), INET_E_DOWNLOAD_FAILURE},
        {"server error", nettest::Whole(500, "refused"), INET_E_DOWNLOAD_FAILURE},
        {"never answered", {}, INET_E_CONNECTION_TIMEOUT},
        {"answered", nettest::Whole(200, Body(10)), S_OK},
    };
    ShortTransferLimit();  // the server that never answers
    for (const Case& c : cases) {
        m_server.Answer(c.answer);
        CRecordingFile file;
        ASSERT_TRUE(file.Open(m_server.Url("/a").c_str())) << c.what;
        EXPECT_FALSE(file.m_bStopped) << c.what;
        ASSERT_TRUE(PumpUntil([&] { return file.m_bStopped; })) << c.what;
        EXPECT_EQ(file.m_hrStop, c.stop) << c.what;
        EXPECT_EQ(file.m_bytes.empty(), c.stop != S_OK) << c.what << ": no error page as data";
    }
}

TEST_F(AsyncMonikerFileTest, ASecondBreakIsAFailure)
{
    CRecordingFile file;
    for (int i = 0; i < 2; ++i)
        m_server.Answer({Send(Header(200, 400) + Body(100)), WaitUntil([&] { return file.Total() == 100; }), Close()});
    ASSERT_TRUE(file.Open(m_server.Url("/a.ico").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return file.m_bStopped; }));
    EXPECT_TRUE(FAILED(file.m_hrStop));
}

TEST_F(AsyncMonikerFileTest, ClosingInsideADataNotificationEndsTheDownload)
{
    CRecordingFile file;
    file.m_bCloseOnData = true;
    m_server.Answer({Send(Header(200, 400) + Body(100)), WaitUntil([&] { return file.Total() == 100; }),
                     Send(Body(300))});
    ASSERT_TRUE(file.Open(m_server.Url("/a.ico").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return !file.m_data.empty(); }));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(file.m_data.size(), 1u);
    EXPECT_FALSE(file.m_bStopped);
}

// An address written with blanks and quotes, as a script may name its
// icon, is fetched with them encoded.
TEST_F(AsyncMonikerFileTest, AnAddressWithBlanksAndQuotesIsFetched)
{
    m_server.Answer(nettest::Whole(200, Body(10)));
    CRecordingFile file;
    ASSERT_TRUE(file.Open(m_server.Url("/icons/a b\"c\".ico").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return file.m_bStopped; }));
    EXPECT_EQ(file.m_hrStop, S_OK);
    ASSERT_FALSE(m_server.m_requests.empty());
    EXPECT_EQ(m_server.m_requests.back(), "GET /icons/a%20b%22c%22.ico HTTP/1.1");
}

TEST_F(AsyncMonikerFileTest, FileUrlsAndBindHostsAndUnknownSchemes)
{
    TempFolder folder;
    folder.Write("local.ico", Body(300).toStdString());
    CRecordingFile local;
    ASSERT_TRUE(local.Open(("file://" + folder / "local.ico").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return local.m_bStopped; }));
    EXPECT_EQ(local.m_hrStop, S_OK);
    EXPECT_EQ(local.m_bytes, Body(300).toStdString());
    EXPECT_TRUE(local.m_data.back().flags & BSCF_LASTDATANOTIFICATION);

    CRecordingFile missing;
    CFileException error;
    EXPECT_FALSE(missing.Open(("file://" + folder / "none.ico").c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);

    // A plain path is a local file too, as scripts name their icons.
    CRecordingFile plain;
    ASSERT_TRUE(plain.Open((folder / "local.ico").c_str()));
    ASSERT_TRUE(PumpUntil([&] { return plain.m_bStopped; }));
    EXPECT_EQ(plain.m_bytes, Body(300).toStdString());
    CRecordingFile plainMissing;
    EXPECT_FALSE(plainMissing.Open((folder / "none.ico").c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);

    nettest::CBaseHost host(m_server.Url("/base/"));
    m_server.Answer(nettest::Whole(200, Body(10)));
    CRecordingFile hosted;
    ASSERT_TRUE(hosted.Open("b.ico", &host));
    ASSERT_TRUE(PumpUntil([&] { return hosted.m_bStopped; }));
    EXPECT_EQ(m_server.m_requests.back(), "GET /base/b.ico HTTP/1.1");

    CRecordingFile folderItself;
    EXPECT_FALSE(folderItself.Open(folder.Path().string().c_str(), &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);

    for (const char* url : {"ftp://127.0.0.1/a.ico", "gopher://a/b", "http://[bad/a.ico", "not a url", ""}) {
        CRecordingFile refused;
        CFileException badPath;
        EXPECT_FALSE(refused.Open(url, &badPath)) << url;
        EXPECT_EQ(badPath.m_cause, CFileException::badPath) << url;
    }
}

} // namespace
