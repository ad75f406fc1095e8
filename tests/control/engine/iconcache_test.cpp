// The control's icon caches against the program's on the same icon files:
// the choice by size, ids by position, the two constructors and names.

#include "control/engine/iconcache.h"

#include "support/iconchoices.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include "platform/win/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a new fixture, so its icon files and folder are its own. The caches are built
// inside the tests and read the icons back by path, which is why every image is first written to
// disk.
class ControlIconCacheTest : public ::testing::Test {
protected:
    // Building the string from the iterator range keeps the zero bytes an icon file is full of;
    // going through a C string would cut it at the first one. The returned path is what AddIcon is
    // given.
    std::string WriteIcon(const std::string& name, const icontest::Bytes& bytes)
    {
        m_folder.Write(name, std::string(bytes.begin(), bytes.end()));
        return m_folder / name;
    }

    TempFolder m_folder;
};

TEST_F(ControlIconCacheTest, TheNearestSizeWinsWhereTheProgramPassesOverSmallerImages)
{
    ::CIconCache program(nullptr);
    vstrnct2::CIconCache control;
    // Every case takes the next id, so an image cached for an earlier case can't answer for a
    // later one.
    DWORD id = 1;
    for (const icontest::SizeChoice& choice : icontest::SizeChoices()) {
        const std::string path = WriteIcon(std::to_string(id) + ".ico", icontest::IconFileOfSizes(choice.sizes));
        ASSERT_EQ(program.AddIcon(id, path.c_str(), TRUE, nullptr), 1);
        ASSERT_EQ(control.AddIcon(id, path.c_str(), TRUE, nullptr), 1);
        // Both sizes start at zero, so a lookup that fills in nothing fails the comparison instead
        // of passing on leftovers.
        SIZE programSize{};
        SIZE controlSize{};
        program.GetBestIcon(id, choice.cx, choice.cy, &programSize);
        control.GetIcon(id, choice.cx, choice.cy, &controlSize);
        // The table holds indexes into the case's own size list, one per cache, so the same file
        // and request may expect two different images.
        const auto& [programWidth, programHeight] = choice.sizes[choice.programChoice];
        const auto& [controlWidth, controlHeight] = choice.sizes[choice.controlChoice];
        EXPECT_EQ(programSize.cx, programWidth) << "case " << id;
        EXPECT_EQ(programSize.cy, programHeight) << "case " << id;
        EXPECT_EQ(controlSize.cx, controlWidth) << "case " << id;
        EXPECT_EQ(controlSize.cy, controlHeight) << "case " << id;
        ++id;
    }
    // Ids count up from 1, so 99 stays unknown only while the table has fewer than 99 cases.
    EXPECT_EQ(control.GetIcon(99, 16, 16), nullptr) << "unknown id";
}

TEST_F(ControlIconCacheTest, IdsByPositionInAscendingOrder)
{
    vstrnct2::CIconCache cache;
    const std::string path = WriteIcon("a.ico", icontest::ThreeImageFile());
    // Added out of order, so an ascending answer can't come from the order of insertion.
    for (DWORD id : {30u, 10u, 20u})
        cache.AddIcon(id, path.c_str(), TRUE, nullptr);
    struct Case {
        int position;
        DWORD id;
    };
    // Positions just before and just past the three icons both give 0, which therefore means that
    // no icon is there.
    for (const Case c : {Case{-1, 0}, Case{0, 10}, Case{1, 20}, Case{2, 30}, Case{3, 0}})
        EXPECT_EQ(cache.GetIconID(c.position), c.id) << c.position;
    // Removing 20 closes the gap: 30 moves from position 2 to 1, so a position does not stay valid
    // across a removal.
    cache.RemoveIcon(20);
    EXPECT_EQ(cache.GetIconID(1), 30u);
    EXPECT_EQ(cache.GetIconID(2), 0u);
}

TEST_F(ControlIconCacheTest, WithoutANotifyWindowNothingIsPostedAndTheDefaultIsANull32By32)
{
    const UINT ready = RegisterWindowMessage("WM_ICONDATAREADY");
    wintest::CRecorderWnd window({ready});
    ASSERT_TRUE(window.CreateEx(0, nullptr, "icons", WS_POPUP, 0, 0, 10, 10, 0, 0));
    vstrnct2::CNamedIconCache without;
    vstrnct2::CNamedIconCache with(&window);
    for (vstrnct2::CNamedIconCache* cache : {&without, &with}) {
        EXPECT_EQ(cache->m_nMsgDataReady, 0u);
        EXPECT_EQ(cache->m_nMsgProgress, 0u);
        EXPECT_EQ(cache->m_defaultIcon.m_hIcon, 0u);
        EXPECT_EQ(cache->m_defaultIcon.m_nWidth, 32);
        EXPECT_EQ(cache->m_defaultIcon.m_nHeight, 32);
        // The message number starts at 0. Setting the same one on both caches leaves the window as
        // their only difference.
        cache->m_nMsgDataReady = ready;
    }
    EXPECT_EQ(without.m_pNotifyWnd, nullptr);
    const std::string path = WriteIcon("a.ico", icontest::ThreeImageFile());
    EXPECT_EQ(without.AddIcon(path.c_str(), "a", TRUE, nullptr), 1u);
    EXPECT_EQ(with.AddIcon(path.c_str(), "a", TRUE, nullptr), 1u);
    // The condition never comes true, so the first message doesn't end the pumping and a second,
    // unwanted one would still be counted.
    wintest::PumpUntil([] { return false; }, 30);
    ASSERT_EQ(window.m_messages.size(), 1u) << "only the cache with a window posts";
    EXPECT_EQ(window.m_messages[0].message, ready);
    // The message carries the id that AddIcon returned.
    EXPECT_EQ(window.m_messages[0].wParam, 1u);
    window.DestroyWindow();
}

TEST_F(ControlIconCacheTest, NamesChooseTheNearestImageToo)
{
    vstrnct2::CNamedIconCache cache;
    const std::string path = WriteIcon("sizes.ico", icontest::IconFileOfSizes({{16, 16}, {32, 32}}));
    EXPECT_EQ(cache.AddIcon(path.c_str(), "pin", TRUE, nullptr), 1u);
    EXPECT_EQ(cache.AddIcon(path.c_str(), "flag", TRUE, nullptr), 2u);
    SIZE size{};
    // 64 is larger than both images, so the nearest is the larger one, 32.
    ASSERT_NE(cache.GetIcon("pin", 64, 64, &size), nullptr);
    EXPECT_EQ(size.cx, 32) << "the program's cache would give 16";
    EXPECT_EQ(cache.GetIcon("none", 64, 64), nullptr);
    // Frees id 1 while "flag" keeps 2; the next icon must then get 1, not 3.
    cache.RemoveIcon(1);
    EXPECT_EQ(cache.AddIcon(path.c_str(), "again", TRUE, nullptr), 1u) << "the lowest free id";
    cache.RemoveAll();
    EXPECT_EQ(cache.GetIconID(0), 0u);
    EXPECT_EQ(cache.GetIcon("flag", 16, 16), nullptr);
}

} // namespace
