// The figure store and its ".rds" file against bytes written by hand: a
// line and an area with a label read and written back, an empty list, and
// damaged files.

#include "support/blrexercise.h"
#include "support/figurerecordbytes.h"
#include "support/messageboxrecorder.h"
#include "support/tempfolder.h"

#include "app/overlays/userfigure.h"
#include "app/points/archivepointfile.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string Bytes(const ByteWriter& w) { return std::string(w.bytes().begin(), w.bytes().end()); }

const FigureRecordBytes kRoad{1, "road", 0, 0, 0, 126000000, 500400000, 126360000, 500760000,
                              {{35.0, 139.0}, {35.1, 139.1}}};
// "公園" with its label, an area west of -30 degrees counted east of 180.
const FigureRecordBytes kPark{2, "\x8c\xf6\x89\x80", 1, 126180000, -647280000, 126000000, 719280000, 126360000,
                              720000000, {{35.0, -160.2}, {35.1, -160.1}, {35.05, -160.0}}};

class ArchivePointFileTest : public ::testing::Test {
protected:
    int Load(const std::string& name)
    {
        figures.SetFileName((folder / name).c_str());
        return figures.Load();
    }

    TempFolder folder;
    CKivArchivePointFile figures{nullptr};
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& messages = m_recorder.Texts();
};

TEST_F(ArchivePointFileTest, FiguresReadAndWriteTheirOwnBytes)
{
    ByteWriter file;
    file.i32(2);
    WriteFigureRecord(file, kRoad);
    WriteFigureRecord(file, kPark);
    folder.Write("two.rds", Bytes(file));

    ASSERT_EQ(Load("two.rds"), 1);
    ASSERT_EQ(figures.GetCount(), 2);
    EXPECT_EQ(figures.FigureAt(0)->m_strName, CString("road"));
    EXPECT_EQ(figures.FigureAt(1)->m_nKind, CUserFigure::kArea);
    EXPECT_EQ(figures.FigureAt(1)->m_bLabel, 1);
    EXPECT_EQ(figures.FigureAt(1)->GetPointCount(), 3);

    figures.SetFileName((folder / "copy.rds").c_str());
    ASSERT_EQ(figures.Save(), 1);
    EXPECT_EQ(folder.Read("copy.rds"), Bytes(file));
    EXPECT_TRUE(messages.empty());

    figures.RemoveAll();
    ASSERT_EQ(figures.Save(), 1);
    EXPECT_EQ(folder.Read("copy.rds"), std::string(4, '\0'));
}

// Truncations at every byte, counts far beyond the bytes, and seeded
// mutations: the message names the file and nothing of it is kept.
TEST_F(ArchivePointFileTest, ADamagedFileIsToldAndAddsNothing)
{
    ByteWriter good;
    good.i32(2);
    WriteFigureRecord(good, kRoad);
    WriteFigureRecord(good, kPark);

    std::vector<std::string> damaged;
    const std::string whole = Bytes(good);
    for (size_t size = 0; size < whole.size(); ++size)
        damaged.push_back(whole.substr(0, size));
    ByteWriter hugeCount;
    hugeCount.i32(0x7FFFFFFF);
    WriteFigureRecord(hugeCount, kRoad);
    damaged.push_back(Bytes(hugeCount));
    FigureRecordBytes manyPoints = kRoad;
    ByteWriter hugePoints;
    hugePoints.i32(1);
    WriteFigureRecord(hugePoints, manyPoints);
    // The point count of the record, 4 bytes before its two points.
    const size_t countAt = hugePoints.bytes().size() - 4 - 2 * 16;
    hugePoints.bytes()[countAt + 3] = 0x7F;
    damaged.push_back(Bytes(hugePoints));
    std::mt19937 random(31);
    for (int i = 0; i < 300; ++i) {
        const std::vector<std::uint8_t> mutated = Mutate(good.bytes(), random);
        damaged.emplace_back(mutated.begin(), mutated.end());
    }

    for (const std::string& bytes : damaged) {
        folder.Write("bad.rds", bytes);
        figures.RemoveAll();
        m_recorder.Clear();
        if (Load("bad.rds")) {
            // A mutation may still be a whole file.
            EXPECT_TRUE(messages.empty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1u) << bytes.size();
        EXPECT_EQ(messages[0], "ﾌｧｲﾙ: " + (folder / "bad.rds") + " の読み込みに失敗しました。");
        EXPECT_EQ(figures.GetCount(), 0) << bytes.size();
    }

    m_recorder.Clear();
    EXPECT_EQ(Load("missing.rds"), 0);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ArchivePointFileTest, ASaveThatCannotBeWrittenKeepsTheFileAndTellsIt)
{
    folder.Write("blocker", "not a folder");
    figures.Add(new CUserFigure);
    figures.SetFileName((folder / "blocker/x.rds").c_str());
    EXPECT_EQ(figures.Save(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "ﾌｧｲﾙ: " + (folder / "blocker/x.rds") + " の保存に失敗しました。");
    EXPECT_EQ(folder.Read("blocker"), "not a folder");
}

} // namespace
