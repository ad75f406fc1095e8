/*
 * Runs the address search against a small database, by calling CKivSearchDB directly and then
 * through the dialog, with a frame that passes the dialog's request on to the same search. The
 * fixture writes the table rows, builds the database, copies it to the test machine's drive C: and
 * opens it there before a test body runs. A last test asks a search that was never opened. Test
 * strings are UTF-8 and become CP932 for the search; the names it finds are turned back for
 * comparing.
 */
#include "fakesearchhost.h"
#include "searchdbfixture.h"

#include "support/dialogdriver.h"
#include "support/testmachine.h"

#include "app/search/addresssearchdlg.h"
#include "app/search/kivsearchdb.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using platform::text::Cp932ToUtf8;
using platform::text::Utf8ToCp932;

// Two prefectures that share a city name, two cities of one code in two
// prefectures (101: 千代田区 of Tokyo, 宇都宮市 of Tochigi, each with a
// 丸ノ内一丁目, Tochigi's first), a city whose name exists only across two
// characters of "東京" (8C 8B is the middle of 93 8C 8B 9E), and towns
// stored in the forms the user types otherwise; 利島村 has no town but the
// one of its own name, which stands for the whole village; and codes of a
// damaged table: 桁外市's four digits, whose prefecture times 1000 plus them
// are 千代田区's, and 端県's, the largest.
class AddressSearchTest : public ::testing::Test {
protected:
    AddressSearchTest()
    {
        m_db.SetRows("categories.tsv", "1\t町・大字\n");
        // 2147483647 is the largest signed 32-bit number, so a key made from this prefecture code
        // times 1000 would overflow 32 bits.
        m_db.SetRows("prefectures.tsv", "9\t栃木県\t1\t0\n13\t東京都\t1\t1\n14\t神奈川県\t1\t2\n34\t広島県\t1\t3\n"
                                        "12\t千葉県\t1\t4\n2147483647\t端県\t1\t5\n");
        // Prefecture code, city code, name. Prefecture times 1000 plus city is no unique key here:
        // 12 * 1000 + 1101 gives 13101 for 桁外市, and 13 * 1000 + 101 gives the same 13101 for 千代田区.
        m_db.SetRows("cities.tsv", "13\t101\t千代田区\t1\t1\n13\t206\t府中市\t1\t2\n14\t103\t横浜市西区\t1\t1\n"
                                   "34\t208\t府中市\t1\t1\n99\t1\t結\t1\t1\n9\t101\t宇都宮市\t1\t1\n"
                                   "13\t362\t利島村\t1\t3\n12\t1101\t桁外市\t1\t1\n2147483647\t2147483647\t端市\t1\t1\n");
        // The fifth and sixth columns tie a town to its prefecture and city, and both are needed,
        // since city code 101 occurs under 9 and 13. Positions are in degrees; 遠方 lies at 190 so
        // that a case can check it comes back as 190 - 360 = -170.
        m_db.SetRows("towns.tsv", "丸ノ内一丁目\t\t36.560\t139.880\t9\t101\t1\n"
                                  "丸ノ内一丁目\t\t35.681\t139.764\t13\t101\t1\n"
                                  "霞が関\t\t35.675\t139.750\t13\t101\t2\n"
                                  "大手町\t\t35.686\t139.763\t13\t101\t3\n"
                                  "二十一軒\t\t35.690\t139.760\t13\t101\t4\n"
                                  "宮町\t\t35.670\t139.480\t13\t206\t1\n"
                                  "大字山田\t\t35.450\t139.620\t14\t103\t1\n"
                                  "遠方\t\t35.000\t190.000\t14\t103\t2\n"
                                  "元町\t\t34.570\t133.230\t34\t208\t1\n"
                                  "利島村\t\t34.524\t139.281\t13\t362\t1\n"
                                  "桁外\t\t35.600\t140.100\t12\t1101\t1\n"
                                  "端町\t\t35.100\t139.100\t2147483647\t2147483647\t1\n");
        // The rows must be in place before Build, and the file must be on the machine before
        // Initialize opens it by path.
        m_db.Build();
        m_machine.Write("C:\\Book\\Search.mdb", m_db.Folder().Read("Search.mdb"));
        m_search = std::make_unique<CKivSearchDB>(&m_document, "");
        m_search->Initialize("C:\\Book\\Search.mdb");
    }

    // The search is declared last and so destroyed first, while the document whose address it was
    // given still exists.
    TestMachine m_machine;
    SearchDbFixture m_db;
    FakeSearchDocument m_document;
    std::unique_ptr<CKivSearchDB> m_search;
};

TEST_F(AddressSearchTest, AddressesFindTheirTownByStatus)
{
    const std::string longTail(2000, '1');
    struct Case {
        std::string address;  // UTF-8
        LONG status;
        const char* name;
        double latitude, longitude;
    };
    // 霞が関 is stored under Tokyo's 101 and not Tochigi's, so 宇都宮市霞が関 must end without a town. 府中市
    // stands under prefectures 13 and 34, so it is ambiguous until 東京都 is put before it.
    const Case cases[] = {
        {"東京都千代田区丸の内1丁目", kAddressWhole, "東京都千代田区丸ノ内一丁目", 35.681, 139.764},
        {"千代田区丸の内一丁目", kAddressWhole, "東京都千代田区丸ノ内一丁目", 35.681, 139.764},
        {"宇都宮市丸の内一丁目", kAddressWhole, "栃木県宇都宮市丸ノ内一丁目", 36.560, 139.880},
        {"栃木県宇都宮市丸ノ内1丁目", kAddressWhole, "栃木県宇都宮市丸ノ内一丁目", 36.560, 139.880},
        {"宇都宮市霞が関", kAddressNoTown, "栃木県宇都宮市", 0, 0},
        {"東京都千代田区霞ヶ関", kAddressWhole, "東京都千代田区霞が関", 35.675, 139.750},
        {"東京都千代田区霞ケ関", kAddressWhole, "東京都千代田区霞が関", 35.675, 139.750},
        {"東京都千代田区21軒", kAddressWhole, "東京都千代田区二十一軒", 35.690, 139.760},
        {"神奈川県横浜市西区山田", kAddressWhole, "神奈川県横浜市西区大字山田", 35.450, 139.620},
        {"東京都千代田区大手", kAddressShortened, "東京都千代田区大手町", 35.686, 139.763},
        {"東京都府中市宮町", kAddressWhole, "東京都府中市宮町", 35.670, 139.480},
        {"府中市宮町", kAddressAmbiguousCity, "", 0, 0},
        {"神奈川県", kAddressNoCity, "神奈川県", 0, 0},
        {"東京駅", kAddressNoCity, "", 0, 0},  // "結" only across characters
        {"東京都千代田区永田町", kAddressNoTown, "東京都千代田区", 0, 0},
        {"神奈川県横浜市西区遠方", kAddressWhole, "神奈川県横浜市西区遠方", 35.0, -170.0},
        {"東京都千代田区大手町" + longTail, kAddressWhole, "東京都千代田区大手町", 35.686, 139.763},
        {longTail, kAddressNoCity, "", 0, 0},
        {"東京都利島村", kAddressWhole, "東京都利島村", 34.524, 139.281},
        {"利島村248番地", kAddressWhole, "東京都利島村", 34.524, 139.281},
        {"東京都千代田区利島村", kAddressNoTown, "東京都千代田区", 0, 0},  // not a town of 千代田区
        {"桁外市桁外", kAddressWhole, "千葉県桁外市桁外", 35.600, 140.100},
        {"千葉県桁外市桁外", kAddressWhole, "千葉県桁外市桁外", 35.600, 140.100},
        {"端市端町", kAddressWhole, "端県端市端町", 35.100, 139.100},
    };
    for (const Case& c : cases) {
        AddressSearchResult result;
        m_search->SearchAddress(Utf8ToCp932(c.address).c_str(), result);
        // Keeps the 2000 digits out of the failure messages. The cut counts bytes, but the
        // addresses longer than 60 bytes are the two with the tail, where it falls among ASCII
        // digits and splits no character.
        const std::string shown = c.address.substr(0, 60);
        EXPECT_EQ(result.status, c.status) << shown;
        EXPECT_EQ(Cp932ToUtf8(result.name.view()), c.name) << shown;
        EXPECT_NEAR(result.latitude, c.latitude, 1e-6) << shown;
        EXPECT_NEAR(result.longitude, c.longitude, 1e-6) << shown;
    }
}

// The main frame's work: the request answered by the search of the
// fixture, the place it finds kept.
class CSearchingFrame : public CWnd {
public:
    explicit CSearchingFrame(CKivSearchDB& search) : m_search(search) {}
    std::vector<SearchPlace> m_places;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UM_ADDRESS_SEARCH) {
            // The result goes back as a pointer inside the LRESULT and the frame keeps no hold on
            // it, so deleting it is up to whoever sent the request.
            auto* result = new AddressSearchResult;
            m_search.SearchAddress(*reinterpret_cast<const CString*>(wParam), *result);
            return reinterpret_cast<LRESULT>(result);
        }
        if (message == UM_SHOW_PLACE) {
            // The record behind lParam belongs to the frame from here on: it is copied into the
            // list and deleted on return.
            const std::unique_ptr<SearchPlace> place(reinterpret_cast<SearchPlace*>(lParam));
            m_places.push_back(*place);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CKivSearchDB& m_search;
};

TEST_F(AddressSearchTest, TheDialogTellsEachStatusOrShowsThePlace)
{
    wintest::MessageBoxRecorder boxes;
    CSearchingFrame frame(*m_search);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 100, 100, 0, 0));
    CAddressSearchDlg dialog;
    ASSERT_TRUE(dialog.Create(&frame));
    struct Case {
        const char* address;
        const char* box;  // none: the place is shown
        const char* result;
    };
    const Case cases[] = {
        {"東京都千代田区霞ヶ関", nullptr, "東京都千代田区霞が関"},
        {"東京都千代田区大手", nullptr, "東京都千代田区大手町"},
        {"府中市宮町",
         "指定された市区町村名は複数の都道府県に存在するため位置を特定できません\n都道府県名から入力してください",
         " 該当なし"},
        {"神奈川県", "市区町村が見つからないか地図の範囲外です", " 該当なし"},
        {"東京都千代田区永田町", "町・大字名が見つかりません", " 該当なし"},
    };
    for (const Case& c : cases) {
        // Boxes and places are emptied for each case, so that the counts below belong to one
        // search.
        boxes.Clear();
        frame.m_places.clear();
        dialog.SetAddressText(Utf8ToCp932(c.address).c_str());
        dialog.Search();
        // The place reaches the frame as a queued message, so it is not in m_places until the
        // events have run.
        QApplication::processEvents();
        EXPECT_EQ(boxes.Texts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.address;
        // The dialog's widgets carry their control number in decimal as the Qt object name.
        auto* result = dialog.GetWidget()->findChild<QLineEdit*>(QString::number(CAddressSearchDlg::IDC_RESULT));
        EXPECT_EQ(result->text().toStdString(), c.result) << c.address;
        EXPECT_EQ(frame.m_places.size(), c.box ? 0u : 1u) << c.address;
    }
    dialog.DestroyWindow();
    frame.DestroyWindow();
}

TEST_F(AddressSearchTest, WithoutADatabaseNothingIsFound)
{
    // Initialize is not called on this one; the search must then answer as for an unknown city,
    // with an empty name.
    CKivSearchDB closed(&m_document, "");
    AddressSearchResult result;
    closed.SearchAddress(Utf8ToCp932("東京都千代田区大手町").c_str(), result);
    EXPECT_EQ(result.status, kAddressNoCity);
    EXPECT_TRUE(result.name.IsEmpty());
}

} // namespace
