// The genre object list: ids and serials, the drawing order with a chosen
// mark on top, and copies of objects that share their graphics.

#include "genrefixture.h"

#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using GenreObjectListTest = GenreListTest;

CGenreObject* Point(double latitude, double longitude, const char* text)
{
    auto* pObject = new CGenreObject;
    pObject->Init(CGenreObject::kPoint, nullptr, new CMapShape(CLatLong(latitude, longitude), text, 0));
    return pObject;
}

CUserFigure* Figure(double latitude, double longitude)
{
    auto* pFigure = new CUserFigure;
    pFigure->AddPoint(CLatLong(latitude, longitude));
    pFigure->AddPoint(CLatLong(latitude + 1, longitude + 1));
    return pFigure;
}

CGenreObject* Line(double latitude, double longitude)
{
    auto* pObject = new CGenreObject;
    pObject->Init(CGenreObject::kLine, Figure(latitude, longitude), nullptr);
    return pObject;
}

TEST_F(GenreObjectListTest, GivesIdsAboveEveryIdHeldAndSerialsByKind)
{
    struct Case { std::vector<LONGLONG> ids; std::vector<LONGLONG> given; LONGLONG next; };
    const Case cases[] = {
        {{5, 0}, {5, 6}, 7},
        {{0, 0}, {1, 2}, 3},
        {{7, 3, 0}, {7, 3, 8}, 9},
        {{LLONG_MAX, 0, 0}, {LLONG_MAX, 1, 2}, LLONG_MAX},  // past the largest: the lowest free
    };
    for (const Case& c : cases) {
        CGenreObjectList list(&m_table, &m_host);
        std::vector<CGenreObject*> added;
        for (LONGLONG id : c.ids) {
            CGenreObject* pObject = Point(35, 139, "p");
            pObject->m_llId = id;
            list.AddTail(pObject);
            added.push_back(pObject);
        }
        for (size_t i = 0; i < added.size(); ++i)
            EXPECT_EQ(added[i]->m_llId, c.given[i]);
        EXPECT_EQ(list.GetNextId(), c.next);
    }

    m_list.AddTail(Point(35, 139, "a"));
    m_list.AddHead(Line(35, 139));
    m_list.AddTail(Point(35, 139, "b"));
    m_list.AddHead(Line(36, 140));
    std::vector<int> serials;
    for (const auto& object : m_list.GetObjects())
        serials.push_back(object->m_nKind * 10 + object->m_nSerial);
    EXPECT_EQ(serials, (std::vector<int>{12, 11, 1, 2}));
    EXPECT_FALSE(m_list.Remove(CGenreObject::kLine, 3));
    EXPECT_TRUE(m_list.Remove(CGenreObject::kLine, 1));
    EXPECT_EQ(m_list.GetObjects().size(), 3u);
    EXPECT_EQ(m_list.GetVisible().size(), 3u);
    // Removing all keeps the numbering going.
    m_list.RemoveAll();
    m_list.AddTail(Point(35, 139, "c"));
    EXPECT_EQ(m_list.GetObjects().front()->m_nSerial, 3);
}

TEST_F(GenreObjectListTest, FiguresLieUnderMarksAndTheChosenMarkOnTop)
{
    CGenreObject* first = Point(35, 139, "first");
    CGenreObject* line = Line(34, 138);
    CGenreObject* second = Point(36, 140, "second");
    m_list.AddTail(first);
    m_list.AddTail(line);  // a line added last still lies under the marks
    m_list.AddTail(second);
    EXPECT_EQ(std::vector<CMapObject*>(m_list.GetVisible().begin(), m_list.GetVisible().end()),
              (std::vector<CMapObject*>{line->m_pFigure, first->m_pMark, second->m_pMark}));
    m_list.RefreshVisible(first);
    EXPECT_EQ(std::vector<CMapObject*>(m_list.GetVisible().begin(), m_list.GetVisible().end()),
              (std::vector<CMapObject*>{line->m_pFigure, second->m_pMark, first->m_pMark}));
    EXPECT_EQ(m_list.GetObjects().back().get(), first);
    EXPECT_DOUBLE_EQ(m_list.GetSouthWest().latitude, 34.0);
    EXPECT_DOUBLE_EQ(m_list.GetNorthEast().longitude, 140.0);

    // Drawn in that order: the second label's box covers the line.
    m_list.DrawAll(&m_dc, &m_map);
    m_list.RemoveAll();
    EXPECT_TRUE(m_list.GetVisible().empty());
    // The extent of an empty list stays the last one.
    EXPECT_DOUBLE_EQ(m_list.GetSouthWest().latitude, 34.0);
}

TEST_F(GenreObjectListTest, AddingKeepsTheOrderARebuildGives)
{
    // Points (P), lines (L) and a point with a figure (F), at the head (^)
    // or the tail, and a mark chosen to be on top (*) in between.
    for (const char* sequence : {"P L P L", "^P ^L P ^P L", "L ^L * ^F F P", "^F ^P L * ^L P"}) {
        SCOPED_TRACE(sequence);
        CGenreObjectList list(&m_table, &m_host);
        for (const char* step = sequence; *step; ++step) {
            const bool head = *step == '^';
            step += head;
            if (*step == '*') {
                list.RefreshVisible(list.GetObjects().front().get());
                continue;
            }
            CGenreObject* pObject = *step == 'L' ? Line(35, 139) : Point(35, 139, "p");
            if (*step == 'F')
                pObject->Init(CGenreObject::kPoint, Figure(35, 139), pObject->m_pMark);
            if (head)
                list.AddHead(pObject);
            else
                list.AddTail(pObject);
            if (step[1] == ' ')
                ++step;
        }
        const std::vector<CMapObject*> added(list.GetVisible().begin(), list.GetVisible().end());
        list.RefreshVisible(nullptr);
        EXPECT_EQ(added, std::vector<CMapObject*>(list.GetVisible().begin(), list.GetVisible().end()));
    }
}

TEST_F(GenreObjectListTest, ACopySharesTheGraphicsUntilDetached)
{
    CGenreObject* original = Line(35, 139);
    original->m_strInfo1 = "link";
    original->m_strInfo2 = "tip";
    m_list.AddTail(original);
    auto* copy = new CGenreObject(*original);
    EXPECT_EQ(copy->m_pFigure, original->m_pFigure);
    EXPECT_EQ(copy->m_strInfo1, "link");
    EXPECT_EQ(copy->m_strInfo2, "tip");
    EXPECT_DOUBLE_EQ(copy->m_corner2.latitude, 36.0);
    copy->Init(CGenreObject::kPoint, nullptr, nullptr);
    delete copy;  // the figure lives on with the original
    m_list.DrawAll(&m_dc, &m_map);
    EXPECT_EQ(m_list.GetVisible().front(), original->m_pFigure);
}

// Objects and their marks come from stores of their own and go back one by
// one: removing objects from the middle and the ends, a copy's graphics
// detached and deleted (a cancelled edit of the genres), and a reload onto
// the freed blocks leave every other object and mark whole, in the order a
// rebuild gives.
TEST_F(GenreObjectListTest, RemovingAndReloadingLeavesTheOtherObjectsWhole)
{
    const auto names = [this] {
        std::string text;
        for (const auto& object : m_list.GetObjects())
            text += (object->m_pMark ? object->m_pMark->GetText() : CString("-")) + " ";
        return text;
    };
    const auto shownAsRebuilt = [this] {
        const std::vector<CMapObject*> shown(m_list.GetVisible().begin(), m_list.GetVisible().end());
        m_list.RefreshVisible(nullptr);
        return shown == std::vector<CMapObject*>(m_list.GetVisible().begin(), m_list.GetVisible().end());
    };
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        m_list.RemoveAll();
        for (const char* text : {"a", "b", "c", "d", "e"})
            m_list.AddTail(Point(35, 139, text));
        m_list.AddHead(Line(34, 138));
        const int first = m_list.GetObjects()[1]->m_nSerial;
        {
            CGenreObjectList copies(&m_table, &m_host);
            copies.AddTail(new CGenreObject(*m_list.GetObjects()[2]));
            copies.GetObjects().front()->Init(CGenreObject::kPoint, nullptr, nullptr);
        }
        struct Step { int kind; int serial; const char* left; };
        const Step steps[] = {
            {CGenreObject::kPoint, first + 2, "- a b d e "},
            {CGenreObject::kPoint, first + 4, "- a b d "},
            {CGenreObject::kLine, m_list.GetObjects()[0]->m_nSerial, "a b d "},
            {CGenreObject::kPoint, first, "b d "},
        };
        for (const Step& step : steps) {
            EXPECT_TRUE(m_list.Remove(step.kind, step.serial));
            EXPECT_EQ(names(), step.left);
            EXPECT_TRUE(shownAsRebuilt());
        }
        m_list.RefreshVisible(m_list.GetObjects().front().get());
        EXPECT_EQ(names(), "d b ");
        m_list.DrawAll(&m_dc, &m_map);
    }
}

// A point's mark shows its icon from a record that copies of the point
// share, made when first needed: a copy given an icon in another list (an
// edit of the genres) and then detached and deleted (the edit cancelled)
// leaves the original drawing its mark from a record that lives on.
TEST_F(GenreObjectListTest, ACopySharesTheIconRecordItsMarkShows)
{
    CGenreObject* original = Point(35, 139, "a");
    m_list.AddTail(original);
    CGenreTable edited("");
    edited.Lookup(0).m_nMarkNumber = 5;
    edited.Lookup(0).m_nIconSize = 16;
    {
        CGenreObjectList copies(&edited, &m_host);
        auto* copy = new CGenreObject(*original);
        copies.AddTail(copy);
        ASSERT_NE(original->m_pMark->GetIcon(), nullptr);
        EXPECT_EQ(&copy->MarkIcon(), &original->MarkIcon());
        EXPECT_EQ(original->MarkIcon().size.cx, 16);
        copy->Init(CGenreObject::kPoint, nullptr, nullptr);
    }
    m_list.DrawAll(&m_dc, &m_map);
    EXPECT_EQ(m_list.GetVisible().back(), original->m_pMark);
}

} // namespace
