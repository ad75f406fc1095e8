// The growing buffer of a download (reads of what each notification adds, a
// restart from 0) and the progress texts of the binding statuses.

#include "foundation/asyncfile.h"

#include "support/testhttpserver.h"
#include "support/winsupport.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::text::Cp932Literal;

// Counts the two outcomes of a download, so that a test can wait for one and rule out the other.
class CNotedOwner : public CAsyncFileOwner {
public:
    int m_nReady = 0;
    int m_nFailed = 0;
    void OnDataReady(CAsyncFile*) override { ++m_nReady; }
    void OnDataFailed(CAsyncFile*) override { ++m_nFailed; }
};

// Notes the bytes each data notification reads into the buffer.
class CNotedFile : public CAsyncFile {
public:
    using CAsyncFile::CAsyncFile;
    // The growth of the buffer at each notification that added something, in order of arrival.
    std::vector<DWORD> m_reads;
    std::vector<DWORD> m_firstSizes;

protected:
    void OnDataAvailable(DWORD dwSize, DWORD bscfFlag) override
    {
        // A first notification counts from 0, not from the size left by an earlier attempt. After
        // a break at 100 bytes, a restart that reads 100 again would otherwise show a growth of 0
        // and go unnoted.
        const DWORD before = (bscfFlag & BSCF_FIRSTDATANOTIFICATION) ? 0 : m_nSize;
        CAsyncFile::OnDataAvailable(dwSize, bscfFlag);
        if (bscfFlag & BSCF_FIRSTDATANOTIFICATION)
            m_firstSizes.push_back(m_nSize);
        if (m_nSize != before)
            m_reads.push_back(m_nSize - before);
    }
};

TEST(AsyncFile, ReadsWhatEachNotificationAddsAndARestartStartsAtZero)
{
    QByteArray body;
    // The values wrap after 255, so neighbouring pieces differ and a piece put at the wrong offset
    // shows in the comparison.
    for (int i = 0; i < 400; ++i)
        body.append(static_cast<char>(i));
    CNotedOwner owner;
    CNotedFile file(&owner);
    nettest::CTestHttpServer server;
    // The two callbacks let the server follow the file's progress: the bytes held so far and the
    // number of starts seen.
    nettest::AnswerBrokenThenInPieces(server, body, [&] { return file.GetSize(); },
                                      [&] { return static_cast<int>(file.m_firstSizes.size()); });

    ASSERT_TRUE(file.Open(server.Url("/a.ico").c_str()));
    ASSERT_TRUE(wintest::PumpUntil([&] { return owner.m_nReady > 0; }));

    EXPECT_EQ(file.m_firstSizes, (std::vector<DWORD>{100, 100})) << "the restart begins again at 0";
    // The first 100 belong to the broken attempt; the restart's 100, 150 and 150 make up the 400
    // bytes of the body.
    EXPECT_EQ(file.m_reads, (std::vector<DWORD>{100, 100, 150, 150}));
    ASSERT_EQ(file.GetSize(), 400u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(file.GetData()), 400), body);
    EXPECT_EQ(owner.m_nReady, 2) << "completion, then once more";
    EXPECT_EQ(owner.m_nFailed, 0);
}

TEST(AsyncFileOwner, ProgressTextsOfTheBindingStatuses)
{
    struct Case {
        ULONG code;
        const char* text;
    };
    const Case cases[] = {
        {1, " host を検索中です。"},          {2, " host に接続しています。"},
        {3, " host にリダイレクトされました。"}, {4, " host の受信を開始しました。"},
        {5, " host の受信中です。"},          {6, " host の受信を完了しました。"},
        {7, ""},                              {8, ""},
        {9, ""},                              {10, "キャッシュからコピー中です。"},
        {11, " ファイルを開きます。"},        {12, " host を作成中です。"},
        {0, ""},                              {13, ""},
    };
    CNotedOwner owner;
    for (const Case& c : cases) {
        // One owner serves all the codes, so the empty text of code 7 has to replace the one that
        // code 6 left behind.
        owner.OnProgress(nullptr, 0, 0, c.code, "host");
        EXPECT_STREQ(owner.m_strProgress.GetString(), Cp932Literal(c.text).c_str()) << c.code;
    }
    const std::string japanese = Cp932Literal("地図.ico");
    EXPECT_STREQ(owner.FormatStatus(5, japanese.c_str()).GetString(),
                 Cp932Literal(" 地図.ico の受信中です。").c_str());
}

} // namespace
