/*
 * Checks how decoded traffic records become figures on the map, and how they are stored, reloaded,
 * clicked and emptied. A decoder fills the overlay's four lists from a block; Draw then turns the
 * records into figures in the fake document's layers, taking line shapes from the link database.
 * Save and Load carry the same records through a file without the decoder. Settings and update
 * time are shared through one session, which the tests change between calls. An overlay needs its
 * settings and database before it decodes, loads or draws, and the document must outlive it,
 * because the overlay's end removes layers and restores the palette.
 */
#include "app/overlays/overlaystyles.h"
#include "app/traffic/atisdecoder.h"
#include "app/traffic/atisoverlay.h"
#include "app/traffic/atissession.h"

#include "atisfakedocument.h"

#include "support/archived.h"
#include "support/atisblocks.h"
#include "support/tempfolder.h"

#include "platform/core/archive.h"
#include "platform/files/atomicfile.h"
#include "platform/text/cp932.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace atisblocks;
using platform::text::Cp932Literal;

// The sources hold UTF-8 while the program's texts are in code page 932, so expected texts are
// converted before they are compared.
CString Sjis(const char* utf8) { return CString(Cp932Literal(utf8).c_str()); }

// Collects a layer's figures in layer order. The pointers are borrowed and the walk moves the
// layer's own position, so it starts with MoveFirst.
std::vector<IOverlayObject*> Objects(IOverlayLayer* layer)
{
    std::vector<IOverlayObject*> objects;
    // A list that has drawn nothing may have no layer at all, as the notices do; that counts as no
    // figures.
    if (!layer)
        return objects;
    layer->MoveFirst();
    while (IOverlayObject* object = layer->GetNext())
        objects.push_back(object);
    return objects;
}

std::string FileBytes(const std::string& path)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string,
    // so callers check the size or the decoding result.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The sample block decoded over the link fixture, with the session's
// stored-data file in a folder of the test.
class AtisOverlayTest : public ::testing::Test {
protected:
    // Works because of the order in which the members are declared: the fixture builds the file,
    // its path is kept, and the database opens that path.
    AtisOverlayTest() : m_path(BuildLinkFixture(m_db)), m_database(m_path.c_str(), SampleShapeAlphabets())
    {
        // The width of 3 and the icon size of 1 are what the first test finds again in the line
        // style and in the 32 by 32 icons.
        m_session.m_settings.m_strCmpFile = (m_folder / "Atis.cmp").c_str();
        m_session.m_settings.m_nLineWidth = 3;
        m_session.m_settings.m_nIconSize = 1;
    }

    // An empty overlay, ready to decode or load. It holds pointers into the fixture, so the tests
    // keep it in a local variable that goes first.
    std::unique_ptr<CAtisOverlay> NewOverlay()
    {
        auto overlay = std::make_unique<CAtisOverlay>(&m_doc);
        overlay->SetSettings(&m_session);
        overlay->SetDatabase(&m_database);
        return overlay;
    }
    std::unique_ptr<CAtisOverlay> Decoded()
    {
        auto overlay = NewOverlay();
        // EXPECT, because a function that returns a value cannot use ASSERT; the overlay is
        // returned even if decoding failed.
        EXPECT_TRUE(CAtisDecoder(*overlay, &m_session).DecodeBlock(SampleBlock()));
        return overlay;
    }

    TempFolder m_folder;
    // This member, the path and the database depend on one another in this order, so they must not
    // be rearranged.
    KivDbFixture m_db{"atis/schema.txt", "Atis.mdb"};
    std::string m_path;
    CAtisDatabase m_database;
    FakeAtisDocument m_doc;
    CAtisSession m_session;
};

TEST_F(AtisOverlayTest, LinesIconsAndCarParksGoIntoLayersOfOrderFifty)
{
    auto overlay = Decoded();
    overlay->Draw();

    IOverlayLayer* jams = overlay->GetJamList().GetLayer();
    ASSERT_NE(jams, nullptr);
    EXPECT_EQ(m_doc.m_overlays.GetOrder(jams), 50);
    const auto lines = Objects(jams);
    // Two plain records, one extended; the second runs to the link's end.
    ASSERT_EQ(lines.size(), 3u);
    // OverlayQuery gives null for a figure of another kind, so the result is tested before it is
    // used.
    auto* first = OverlayQuery<IOverlayPolyline>(lines[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPointCount(), 2);
    EXPECT_EQ(first->GetTipText(), Sjis("渋滞"));
    auto* style = OverlayQuery<CLineStyle>(first->GetAttribute());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetLineColor(), RGB(202, 3, 252));
    EXPECT_EQ(style->GetWidth(), 3);
    EXPECT_EQ(OverlayQuery<IOverlayPolyline>(lines[1])->GetTipText(), Sjis("混雑"));

    const auto regulations = Objects(overlay->GetRegulationList().GetLayer());
    // Icons and lines share this layer: indexes 0 and 2 are icons, index 1 is a line. The line's
    // tip joins the regulation and its cause with a full-width colon.
    ASSERT_EQ(regulations.size(), 4u);
    auto* icon = OverlayQuery<IOverlayIcon>(regulations[0]);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetIconId(), 93010);
    EXPECT_EQ(OverlayQuery<IOverlayPolyline>(regulations[1])->GetTipText(), Sjis("通行止め：事故"));
    EXPECT_EQ(OverlayQuery<IOverlayIcon>(regulations[2])->GetIconId(), 93000);
    EXPECT_EQ(overlay->GetRegulationList().GetLayer()->GetStyleSet()->GetTextStyle()->GetIconSize(), CSize(32, 32));

    const auto parks = Objects(overlay->GetParkingList().GetLayer());
    ASSERT_EQ(parks.size(), 1u);
    auto* park = OverlayQuery<IOverlayText>(parks[0]);
    ASSERT_NE(park, nullptr);
    EXPECT_EQ(park->GetLabel(), Sjis("駐車場"));
    EXPECT_EQ(park->GetIcon()->GetIconId(), 14511);
    // Notices have no place on the map, so no layer is made for them. This is why the overlay's
    // end below takes three layers and not four.
    EXPECT_EQ(overlay->GetNoticeList().GetLayer(), nullptr);

    // Drawing again replaces the figures; the overlay's end takes the layers.
    overlay->Draw();
    // The layer pointer from before the second Draw is used again: the layer stays and its figures
    // are replaced, giving 3 and not 6.
    EXPECT_EQ(Objects(jams).size(), 3u);
    const int layers = m_doc.m_overlays.GetCount();
    overlay.reset();
    EXPECT_EQ(m_doc.m_overlays.GetCount(), layers - 3);
}

TEST_F(AtisOverlayTest, ShownOnlyWithinTheDisplayScales)
{
    struct Case { int minimum, maximum; LONG scale; bool shown; };
    // A limit of 0 stands for the default, which is 10000 below and 250000 above, both included:
    // 250000 is shown, 250001 and 9999 are not. The last two cases set one limit each, so 5000
    // becomes visible and 25000 falls outside a maximum of 20000.
    const Case cases[] = {
        {0, 0, 10000, true},  {0, 0, 250000, true},  {0, 0, 250001, false}, {0, 0, 9999, false},
        {5000, 0, 5000, true}, {0, 20000, 25000, false},
    };
    for (const Case& c : cases) {
        m_session.m_settings.m_nDispMinScale = c.minimum;
        m_session.m_settings.m_nDispMaxScale = c.maximum;
        m_doc.m_nScale = c.scale;
        // Emptied so that the text read below comes from this Draw, which has to set one even when
        // the layers are shown.
        m_doc.m_statusTexts.clear();
        auto overlay = Decoded();
        overlay->Draw();
        EXPECT_EQ(overlay->GetJamList().GetLayer()->IsVisible(), c.shown) << c.scale;
        EXPECT_EQ(m_doc.m_statusTexts.back(), c.shown ? "" : Cp932Literal("この縮尺では表示できません。"))
            << c.scale;
        // The map moves to the other side of the limit.
        m_doc.m_nScale = c.shown ? 300000 : 15000;
        // Refresh alone must change the visibility, without a new Draw. 300000 lies above the
        // default maximum, and 15000 lies within the range of each hidden case, including the one
        // that ends at 20000.
        overlay->Refresh();
        EXPECT_EQ(overlay->GetParkingList().GetLayer()->IsVisible(), !c.shown) << c.scale;
        EXPECT_EQ(overlay->GetRegulationList().GetLayer()->IsVisible(), !c.shown) << c.scale;
    }
}

TEST_F(AtisOverlayTest, ThePaletteIsSwitchedWhileShownAndGivenBack)
{
    m_session.m_settings.m_nPaletteChange = 1;
    m_session.m_settings.m_nPalette = 2;  // written without a map: raised to 40982
    // The user's own palette. The fake document turns command 40980 + n into palette n, so giving
    // this one back appears as 40981.
    m_doc.m_nPalette = 1;
    auto overlay = Decoded();
    overlay->Draw();
    overlay->ApplyPaletteSetting();
    // One command although Draw and ApplyPaletteSetting both ran: a palette that is already
    // switched is not switched again.
    EXPECT_EQ(m_doc.m_commands, std::vector<UINT>({40982}));
    // Out of the scales the user's palette comes back and stays.
    m_doc.m_nScale = 500000;
    overlay->Refresh();
    EXPECT_EQ(m_doc.m_commands, std::vector<UINT>({40982, 40981}));
    m_doc.m_nScale = 25000;
    overlay->Refresh();
    // Back within the scales, the traffic palette returns without another call to
    // ApplyPaletteSetting.
    EXPECT_EQ(m_doc.m_nPalette, 2);
    // Destroying the overlay while its palette is active must restore the user's palette, so the
    // document has to be alive at this point.
    overlay.reset();
    EXPECT_EQ(m_doc.m_nPalette, 1);
}

TEST_F(AtisOverlayTest, TheStoredFileGivesBackTheSameRecordsInTheSameOrder)
{
    auto overlay = Decoded();
    // Set after decoding, since a decoder can write the update time itself, and before Save, which
    // stores it.
    m_session.m_settings.m_strUpdateTime = Sjis("2026年12月12日 18時30分 更新");
    overlay->Save();
    const std::string stored = FileBytes(m_folder / "Atis.cmp");
    // The update time comes first, then the car parks (count, records).
    ASSERT_GT(stored.size(), 40u);
    // The first byte is the length of the text in bytes, not characters: the date and time take 28
    // bytes in code page 932.
    EXPECT_EQ(static_cast<unsigned char>(stored[0]), Sjis("2026年12月12日 18時30分 更新").GetLength());

    // Emptied so that the value found after loading can come from nowhere but the file.
    m_session.m_settings.m_strUpdateTime = "";
    auto loaded = NewOverlay();
    // No Draw follows in this test: Load itself has to leave the figures in the layers.
    loaded->Load();
    EXPECT_EQ(m_session.m_settings.m_strUpdateTime, Sjis("2026年12月12日 18時30分 更新"));
    for (auto [from, to] : {std::pair{&overlay->GetParkingList(), &loaded->GetParkingList()},
                            {&overlay->GetJamList(), &loaded->GetJamList()},
                            {&overlay->GetRegulationList(), &loaded->GetRegulationList()},
                            {&overlay->GetNoticeList(), &loaded->GetNoticeList()}}) {
        // The counts are asserted first, because the loop below indexes both lists with the same
        // number. Records are compared by their stored bytes, which covers every field that is
        // written.
        ASSERT_EQ(from->GetCount(), to->GetCount());
        for (size_t i = 0; i < from->GetCount(); ++i)
            EXPECT_EQ(Archived(from->GetItem(i)), Archived(to->GetItem(i))) << i;
    }
    // Drawn as decoded: the shapes come from the link database again.
    EXPECT_EQ(Objects(loaded->GetJamList().GetLayer()).size(), 3u);
}

TEST_F(AtisOverlayTest, DamagedStoredFilesRaiseTheirErrorAndAFailedSaveKeepsTheOldFile)
{
    auto overlay = Decoded();
    overlay->Save();
    const std::string good = FileBytes(m_folder / "Atis.cmp");
    struct Case { const char* why; std::string bytes; };
    // The second case keeps the length byte and the update time it announces, then puts four bytes
    // where the first list's count belongs. Read in little-endian order they are 0x0FFFFFFF, about
    // 268 million records, which must end in an error.
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"a count beyond the file", good.substr(0, good.size() - good.size() + 1 + static_cast<unsigned char>(good[0])) +
                                        std::string("\xff\xff\xff\x0f", 4)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // file before Load reads them.
        std::ofstream(m_folder / "Atis.cmp", std::ios::binary | std::ios::trunc) << c.bytes;
        auto loaded = NewOverlay();
        // The kind of exception is left open, as the damage may be noticed at different places.
        EXPECT_ANY_THROW(loaded->Load()) << c.why;
    }
    // A full disk leaves the file as it was.
    std::ofstream(m_folder / "Atis.cmp", std::ios::binary | std::ios::trunc) << good;
    // Makes the writing of temporary files fail early, as on a full disk. Save has to throw and
    // leave the earlier bytes in place.
    platform::files::testing::FailTemporaryFilesAfter(10);
    EXPECT_THROW(overlay->Save(), CFileException);
    // The switch is global to the process; left on, it would make later saves fail as well.
    platform::files::testing::FailTemporaryFilesAfter(-1);
    EXPECT_EQ(FileBytes(m_folder / "Atis.cmp"), good);
    m_session.m_settings.m_strCmpFile = (m_folder / "missing/Atis.cmp").c_str();
    EXPECT_THROW(overlay->Save(), CFileException);
}

TEST_F(AtisOverlayTest, AClickOpensTheRecordsPopupOnceAndNoticesIgnoreClicks)
{
    auto overlay = Decoded();
    overlay->Draw();
    const auto lines = Objects(overlay->GetJamList().GetLayer());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(overlay->GetJamList().OnFigureClicked(lines[0]));
    // The second click has to reuse the popup of the first and show the second record in it.
    EXPECT_TRUE(overlay->GetJamList().OnFigureClicked(lines[1]));
    QWidget* popup = nullptr;
    int popups = 0;
    // The search covers all windows of the application, so visibility and the exact title, with
    // its trailing space, select the jam popup.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowTitle() == QString::fromUtf8("渋滞情報 ")) {
            popup = window;
            ++popups;
        }
    ASSERT_EQ(popups, 1);
    QStringList texts;
    for (QLineEdit* edit : popup->findChildren<QLineEdit*>())
        texts << edit->text();
    // These are values of the second record: its level, and the length that runs to the end of the
    // link. They show that the popup was refilled.
    EXPECT_TRUE(texts.contains(QString::fromUtf8("混雑"))) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("終端まで"))) << texts.join("|").toStdString();

    const auto parks = Objects(overlay->GetParkingList().GetLayer());
    ASSERT_EQ(parks.size(), 1u);
    EXPECT_TRUE(overlay->GetParkingList().OnFigureClicked(parks[0]));
    bool parkingShown = false;
    for (QWidget* window : QApplication::topLevelWidgets())
        parkingShown |= window->isVisible() && window->windowTitle() == QString::fromUtf8("駐車場情報 ［満車率 85 ％］");
    EXPECT_TRUE(parkingShown);

    // A click is refused by the notice list, and by the jam list when the figure belongs to
    // another list.
    EXPECT_FALSE(overlay->GetNoticeList().OnFigureClicked(lines[0]));
    EXPECT_FALSE(overlay->GetJamList().OnFigureClicked(parks[0]));
}

// Figures name their records by index: a click still finds its record
// after more records moved the list's storage, and the next update decodes
// into the emptied lists with the user's palette given back meanwhile.
TEST_F(AtisOverlayTest, FiguresKeepTheirRecordsAsListsGrowAndEmptyForTheNextUpdate)
{
    m_session.m_settings.m_nPaletteChange = 1;
    m_session.m_settings.m_nPalette = 2;
    m_doc.m_nPalette = 1;
    auto overlay = Decoded();
    overlay->Draw();
    overlay->ApplyPaletteSetting();
    // The records are appended without a Draw, so the figures on the map are still those of the
    // first block.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(CAtisDecoder(*overlay, &m_session).DecodeBlock(SampleBlock()));
    // 3 jams from each of 21 decodings, the first one included.
    ASSERT_EQ(overlay->GetJamList().GetCount(), 63u);
    const auto parks = Objects(overlay->GetParkingList().GetLayer());
    ASSERT_EQ(parks.size(), 1u);
    EXPECT_TRUE(overlay->GetParkingList().OnFigureClicked(parks[0]));
    bool parkingShown = false;
    for (QWidget* window : QApplication::topLevelWidgets())
        parkingShown |= window->isVisible() && window->windowTitle() == QString::fromUtf8("駐車場情報 ［満車率 85 ％］");
    EXPECT_TRUE(parkingShown);

    overlay->Clear();
    // Clear restores the user's palette by itself, without the overlay being destroyed.
    EXPECT_EQ(m_doc.m_nPalette, 1);
    // Both sides are emptied together: a figure left behind would carry an index into a list
    // without records.
    for (CAtisMarkList* list : {&overlay->GetParkingList(), &overlay->GetJamList(), &overlay->GetRegulationList(),
                                &overlay->GetNoticeList()}) {
        EXPECT_EQ(list->GetCount(), 0u);
        EXPECT_TRUE(Objects(list->GetLayer()).empty());
    }
    EXPECT_FALSE(overlay->GetParkingList().OnFigureClicked(parks[0]));

    ASSERT_TRUE(CAtisDecoder(*overlay, &m_session).DecodeBlock(SampleBlock()));
    overlay->Draw();
    overlay->ApplyPaletteSetting();
    EXPECT_EQ(Objects(overlay->GetJamList().GetLayer()).size(), 3u);
    // After a Clear the palette can be switched again, so the overlay must have forgotten the
    // earlier switch.
    EXPECT_EQ(m_doc.m_nPalette, 2);
}

// The sample atlas's two blocks (tools/atis_sources) over its link
// database: every record decodes, every line finds its link.
TEST(AtisSampleData, TheDemonstrationBlocksDrawWholeOverTheSampleLinks)
{
    // Declared before the overlay and so destroyed after it, as the overlay's end still uses the
    // document.
    FakeAtisDocument doc;
    CAtisSession session;
    // A copy: the database is opened for this reader alone.
    const TempFolder folder;
    std::filesystem::copy_file(KIV_SOURCE_DIR "/data/sample/DATA/Atis.mdb", folder / "Atis.mdb");
    CAtisDatabase database((folder / "Atis.mdb").c_str(), SampleShapeAlphabets());
    ASSERT_EQ(database.GetErrorCode(), 0);
    CAtisOverlay overlay(&doc);
    overlay.SetSettings(&session);
    overlay.SetDatabase(&database);
    CAtisDecoder decoder(overlay, &session);
    // One decoder takes both blocks in turn and adds to the same lists, so the counts below are
    // totals over the two.
    for (const char* name : {"/koutuu.bin", "/jyuutai.bin"})
        EXPECT_TRUE(decoder.DecodeBlock(FileBytes(std::string(KIV_ATIS_SAMPLE_DIR) + name))) << name;
    EXPECT_EQ(overlay.GetJamList().GetCount(), 10u);
    EXPECT_EQ(overlay.GetRegulationList().GetCount(), 4u);
    EXPECT_EQ(overlay.GetParkingList().GetCount(), 6u);
    ASSERT_EQ(overlay.GetNoticeList().GetCount(), 3u);
    EXPECT_EQ(static_cast<const CAtisNotice&>(overlay.GetNoticeList().GetItem(0)).m_strText,
              Sjis("年末年始の工事規制にご注意ください。お出かけ前に最新情報を。"));
    EXPECT_EQ(static_cast<const CAtisNotice&>(overlay.GetNoticeList().GetItem(1)).m_strText,
              Sjis("皇居周辺で交通規制を実施します。\nＭＡＲＡＴＨＯＮのため９時から１３時まで"));
    // Regulations are read as jams here because they carry the same link fields and get their
    // shape in the same way.
    for (auto* list : {&overlay.GetJamList(), &overlay.GetRegulationList()})
        for (size_t i = 0; i < list->GetCount(); ++i) {
            auto& jam = static_cast<CAtisJam&>(list->GetItem(i));
            // Two points are the least that make a line; an unknown link or a missing shape would
            // give an empty one.
            EXPECT_GE(jam.GetShape(&database, &doc).size(), 2u) << jam.m_nLinkNo;
        }
    EXPECT_FALSE(session.m_settings.m_strUpdateTime.IsEmpty());
}

} // namespace
