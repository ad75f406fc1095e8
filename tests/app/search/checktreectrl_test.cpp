// The genre tree as the condition dialog shows it: real clicks on the
// items' boxes and the space key check and uncheck, the rule carries the
// state down and up, the owner hears of each change, and the box shows the
// state's picture.

#include "app/search/checktreectrl.h"

#include "support/widgetinput.h"
#include "support/winsupport.h"

#include "platform/gdi/imagelist.h"

#include <QtGui/QImage>
#include <QtWidgets/QAbstractScrollArea>

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts how often the tree tells its owner of a change, which lets the tests tell one notice per
// click from one per changed item.
class CCountingOwner : public CCheckTreeOwner {
public:
    void RecomputeButtons() override { ++m_nTold; }
    int m_nTold = 0;
};

// "全ジャンル" over two major genres of two genres each, all unchecked;
// the boxes are blue when unchecked and red when checked.
class CheckTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, 0, 0));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                  CRect(0, 0, 280, 280), &m_parent, 1054));
        ASSERT_TRUE(m_boxes.Create(13, 13, ILC_MASK, 2, 0));
        // The order matters: blue is added first for unchecked and red second for checked, and the
        // picture test compares against these colours.
        for (const QColor colour : {QColor(Qt::blue), QColor(Qt::red)}) {
            QImage box(13, 13, QImage::Format_ARGB32);
            box.fill(colour);
            const HICON icon = CreateIconFromImage(box);
            m_boxes.Add(icon);
            // The image list has its own copy of the picture once the icon is added, so the handle
            // can go at once.
            DestroyIcon(icon);
        }
        m_tree.SetImageList(&m_boxes, TVSIL_STATE);
        m_tree.SetOwner(&m_owner);
        // The items are inserted in pre-order, parents before children, and the state strings and
        // click tables count on these index numbers.
        m_items[0] = Insert("全ジャンル", TVI_ROOT);
        m_items[1] = Insert("major 0", m_items[0]);
        m_items[2] = Insert("genre 0", m_items[1]);
        m_items[3] = Insert("genre 1", m_items[1]);
        m_items[4] = Insert("major 1", m_items[0]);
        m_items[5] = Insert("genre 2", m_items[4]);
        m_items[6] = Insert("genre 3", m_items[4]);
        // A collapsed branch has no rows on the screen, and BoxOf and Click can reach only items
        // that are shown.
        for (const HTREEITEM item : m_items)
            m_tree.Expand(item, TVE_EXPAND);
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        wintest::FlushDeletes();
    }

    HTREEITEM Insert(const char* text, HTREEITEM parent)
    {
        // The state picture is given together with its mask, so the item starts unchecked instead
        // of without a box. TVI_LAST keeps siblings in the order of m_items.
        return m_tree.InsertItem(TVIF_TEXT | TVIF_STATE, text, 0, 0,
                                 INDEXTOSTATEIMAGEMASK(CCheckTreeCtrl::kUnchecked), TVIS_STATEIMAGEMASK, 0, parent,
                                 TVI_LAST);
    }
    // The states in item order, "x" checked, "." unchecked.
    std::string States() const
    {
        std::string states;
        for (const HTREEITEM item : m_items)
            states += m_tree.IsChecked(item) ? 'x' : '.';
        return states;
    }
    // The middle of the item's box, in client coordinates, found as the
    // user finds it: along the item's row.
    CPoint BoxOf(HTREEITEM item) const
    {
        CRect row;
        EXPECT_TRUE(m_tree.GetItemRect(item, &row, FALSE));
        const int y = row.CenterPoint().y;
        // Going from the left, the first hit is the left edge of the box; it is 13 pixels wide,
        // numbered 0 to 12, so 6 further on is its middle.
        for (int x = row.left; x < row.right; ++x) {
            UINT where = 0;
            if (m_tree.HitTest(CPoint(x, y), &where) == item && where == TVHT_ONITEMSTATEICON)
                return CPoint(x + 6, y);
        }
        ADD_FAILURE() << "no box";
        return CPoint(0, y);
    }
    void Click(CPoint client)
    {
        auto* view = static_cast<QAbstractScrollArea*>(m_tree.GetWidget())->viewport();
        // Qt delivers a scroll area's mouse events to its viewport, so the point is moved from the
        // tree widget's coordinates to the viewport's.
        const QPoint at = view->mapFrom(m_tree.GetWidget(), QPoint(client.x, client.y));
        wintest::SendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        // On release the set of buttons still held is empty, as Qt reports it for a real click.
        wintest::SendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    }
    QColor BoxColour(HTREEITEM item)
    {
        // Reads the pixel from a picture of the whole widget, so the test sees what was painted
        // and not the stored state.
        const CPoint box = BoxOf(item);
        return QColor(m_tree.GetWidget()->grab().toImage().pixel(box.x, box.y));
    }

    CWnd m_parent;
    CCheckTreeCtrl m_tree;
    CImageList m_boxes;
    CCountingOwner m_owner;
    HTREEITEM m_items[7] = {};
};

TEST_F(CheckTreeCtrlTest, ClicksOnBoxesCarryTheStateDownAndUp)
{
    struct BoxClick {
        const char* what;
        int item;
        const char* states;  // all, major 0, genres 0 1, major 1, genres 2 3
    };
    // Each click starts from the states the one before left, so the order is part of the test.
    // After the second, major 0 is checked but the root is not, because major 1 is still
    // unchecked; the third completes both majors and with them the root.
    const BoxClick clicks[] = {
        {"a genre", 2, "..x...."},
        {"the last unchecked sibling checks the parent", 3, ".xxx..."},
        {"a major genre checks its genres and, the last, the root", 4, "xxxxxxx"},
        {"unchecking a genre unchecks every ancestor", 6, ".xxx.x."},
        {"the root checks everything", 0, "xxxxxxx"},
        {"and unchecks everything", 0, "......."},
    };
    // major 0 is selected because no click below goes to its box: a click that moved the selection
    // would show at the end.
    m_tree.SelectItem(m_items[1]);
    int told = 0;
    for (const BoxClick& click : clicks) {
        Click(BoxOf(m_items[click.item]));
        EXPECT_EQ(States(), click.states) << click.what;
        // One notice per click, even when the click on the root changes all seven items.
        EXPECT_EQ(m_owner.m_nTold, ++told) << click.what;
    }
    EXPECT_EQ(m_tree.GetSelectedItem(), m_items[1]) << "a click on a box leaves the selection";
}

TEST_F(CheckTreeCtrlTest, OtherClicksSelectAndSpaceToggles)
{
    CRect label;
    ASSERT_TRUE(m_tree.GetItemRect(m_items[5], &label, TRUE));
    Click(label.CenterPoint());
    EXPECT_EQ(m_tree.GetSelectedItem(), m_items[5]);
    EXPECT_EQ(States(), ".......") << "the label is no box";
    EXPECT_EQ(m_owner.m_nTold, 0);

    // Space acts on the selected item, genre 2. Its parent stays unchecked because genre 3 is
    // still unchecked.
    wintest::SendKey(m_tree.GetWidget(), Qt::Key_Space);
    EXPECT_EQ(States(), ".....x.");
    EXPECT_EQ(m_owner.m_nTold, 1);
    wintest::SendKey(m_tree.GetWidget(), Qt::Key_Space);
    EXPECT_EQ(States(), ".......");
    wintest::SendKey(m_tree.GetWidget(), Qt::Key_Down);
    EXPECT_EQ(m_tree.GetSelectedItem(), m_items[6]) << "other keys are the tree's";
    // The count is still the two of the space key: moving the selection tells the owner nothing.
    EXPECT_EQ(m_owner.m_nTold, 2);
}

TEST_F(CheckTreeCtrlTest, FirstCheckedCheckAllAndTheBoxPictures)
{
    EXPECT_EQ(m_tree.GetFirstChecked(), nullptr);
    EXPECT_EQ(BoxColour(m_items[3]), QColor(Qt::blue));
    // The later item is checked first, so finding item 3 below shows that the tree's order decides
    // and not the order of checking.
    m_tree.SetCheck(m_items[6], TRUE);
    m_tree.SetCheck(m_items[3], TRUE);
    EXPECT_EQ(m_tree.GetFirstChecked(), m_items[3]) << "pre-order";
    EXPECT_EQ(BoxColour(m_items[3]), QColor(Qt::red));
    m_tree.CheckAll(TRUE);
    EXPECT_EQ(States(), "xxxxxxx");
    EXPECT_EQ(m_tree.GetFirstChecked(), m_items[0]);
    m_tree.CheckAll(FALSE);
    EXPECT_EQ(States(), ".......");
    EXPECT_EQ(m_owner.m_nTold, 0) << "the owner's own changes are not told back";
}

} // namespace
