/*
 * A parent window fills a CTreeCtrl with folders and items, records its notifications and carries
 * out drag and drop, while the tests send mouse and key events and compare the tree with what was
 * recorded. A drag starts with TVN_BEGINDRAG, after which the parent captures the mouse, so moves
 * and the release go to its own handlers and no longer to the tree. The drop deletes the item and
 * inserts a copy in the target folder, which makes the old handle invalid. Other tests cover
 * refused selections, label editing, insertion order, hit testing and images.
 */
#include "controlhost.h"

#include "platform/gdi/imagelist.h"
#include "platform/win/treectrl.h"

#include <QtGui/QImage>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

enum : UINT { IDC_TREE = 1283 };

// Folders carry data from 42457 up, items from 42201 up, as bookmarks do.
constexpr LPARAM kFirstFolder = 42457;
constexpr LPARAM kFirstItem = 42201;
// Items cover 42201 to 42455 and folders start at 42457, so the data alone tells the two apart.
bool IsItem(DWORD_PTR data) { return data >= kFirstItem && data < kFirstItem + 255; }

// A window that holds the tree and moves items between folders by drag
// and drop: it takes the mouse when a drag begins, shows the item's drag
// image over itself and marks the folder or item under the mouse.
class CTreeParent : public CWnd {
public:
    CTreeCtrl m_tree;
    // These handles are set in Open and not updated later: after a drop into another folder, the
    // member of the moved item names a node that no longer exists.
    HTREEITEM m_hRoot = nullptr;
    HTREEITEM m_hKanto = nullptr;
    HTREEITEM m_hKansai = nullptr;
    HTREEITEM m_hTokyo = nullptr;
    HTREEITEM m_hYokohama = nullptr;
    HTREEITEM m_hOsaka = nullptr;

    // While true, every change of selection is refused through OnSelChanging.
    bool m_bLocked = false;
    std::vector<NMTREEVIEW> m_begun;
    std::vector<NMTREEVIEW> m_changed;
    // The names given at the end of each edit, the empty ones included; cancelled edits leave no
    // entry.
    std::vector<std::string> m_ended;
    // Owned here because the image has to last from OnBeginDrag until the button is released; the
    // next drag replaces it.
    std::unique_ptr<CImageList> m_pDragImage;
    // Not null only while an item is being dragged; the mouse handlers use it as the sign that a
    // drag is on.
    HTREEITEM m_hDragged = nullptr;
    std::vector<HTREEITEM> m_targets;  // the drop target after each move

    void Open()
    {
        ASSERT_TRUE(CreateEx(0, nullptr, "tree", WS_POPUP | WS_VISIBLE, 60, 60, 400, 300, 0, 0));
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS,
                                  CRect(10, 10, 260, 290), this, IDC_TREE));
        // Because each node becomes the first child, siblings are inserted in reverse: Kansai
        // before Kanto shows Kanto on top, and Yokohama before Tokyo shows Tokyo on top.
        m_hRoot = Folder("Bookmarks", TVI_ROOT, 0);
        m_hKansai = Folder("Kansai", m_hRoot, 2);
        m_hKanto = Folder("Kanto", m_hRoot, 1);
        m_hOsaka = Item("Osaka", m_hKansai, 2);
        m_hYokohama = Item("Yokohama", m_hKanto, 1);
        m_hTokyo = Item("Tokyo", m_hKanto, 0);
        // Opened so that all nodes are shown; an item under a closed folder has no rectangle, and
        // the tests take their mouse points from those.
        for (HTREEITEM folder : {m_hRoot, m_hKanto, m_hKansai})
            m_tree.Expand(folder, TVE_EXPAND);
    }

    // Each node goes in as the first child, as the bookmark tree fills.
    HTREEITEM Folder(const char* name, HTREEITEM parent, LPARAM n)
    {
        return m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, name, 0, 0, 0, 0, kFirstFolder + n, parent, TVI_FIRST);
    }
    HTREEITEM Item(const char* name, HTREEITEM parent, LPARAM n)
    {
        return m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, name, 0, 0, 0, 0, kFirstItem + n, parent, TVI_FIRST);
    }

    std::vector<std::string> Children(HTREEITEM parent) const
    {
        std::vector<std::string> names;
        for (HTREEITEM child = m_tree.GetChildItem(parent); child; child = m_tree.GetNextSiblingItem(child))
            names.push_back(m_tree.GetItemText(child).str());
        return names;
    }

protected:
    // A nonzero result refuses the change.
    void OnSelChanging(NMHDR*, LRESULT* pResult) { *pResult = m_bLocked; }
    void OnSelChanged(NMHDR* pNMHDR, LRESULT*) { m_changed.push_back(*reinterpret_cast<NMTREEVIEW*>(pNMHDR)); }

    void OnBeginDrag(NMHDR* pNMHDR, LRESULT*)
    {
        const auto& info = *reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        // Recorded before the check for items, so drags of folders are counted as well. For those
        // m_hDragged stays null, and the later moves and the release do nothing.
        m_begun.push_back(info);
        if (!IsItem(static_cast<DWORD_PTR>(info.itemNew.lParam)))
            return;
        m_hDragged = info.itemNew.hItem;
        m_pDragImage.reset(m_tree.CreateDragImage(m_hDragged));
        ASSERT_NE(m_pDragImage, nullptr);
        CRect text;
        m_tree.GetItemRect(m_hDragged, &text, TRUE);
        // The hot spot is the pressed point measured from the corner of the text: a press at (60,
        // 40) on text starting at (40, 32) gives (20, 8). The image thus keeps its place under the
        // mouse.
        m_pDragImage->BeginDrag(0, CPoint(info.ptDrag.x - text.left, info.ptDrag.y - text.top));
        // The point comes in the tree's client coordinates but DragEnter is given this window, so
        // it is converted by way of the screen.
        CPoint at = info.ptDrag;
        m_tree.ClientToScreen(&at);
        ScreenToClient(&at);
        CImageList::DragEnter(this, at);
        // The mouse is over the tree, so without the capture the moves and the release would not
        // reach this window.
        SetCapture();
    }

    void OnBeginLabelEdit(NMHDR*, LRESULT*)
    {
        // Runs for each edit, also for one that OnEndLabelEdit starts again, so the limit holds
        // there too.
        if (CEdit* edit = m_tree.GetEditControl())
            edit->LimitText(32);
    }

    // An empty name is not taken: the edit starts again.
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
    {
        const TVITEM& item = reinterpret_cast<NMTVDISPINFO*>(pNMHDR)->item;
        // A null text means that the edit was cancelled, so there is no name to judge.
        if (!item.pszText)
            return;
        m_ended.push_back(item.pszText);
        if (*item.pszText == '\0') {
            // Returns without setting the result, so the empty text is not accepted and the old
            // name stays while the new edit runs.
            m_tree.EditLabel(item.hItem);
            return;
        }
        *pResult = TRUE;
    }

    void OnMouseMove(UINT, CPoint point) override
    {
        if (!m_hDragged)
            return;
        CImageList::DragMove(point);
        // DragMove takes this window's coordinates but HitTest those of the tree, so the point is
        // converted on a copy.
        CPoint inTree = point;
        ClientToScreen(&inTree);
        m_tree.ScreenToClient(&inTree);
        // The image is hidden while the highlight changes. Otherwise the tree would repaint
        // beneath it, and the background saved under the image would be out of date when it is put
        // back.
        CImageList::DragShowNolock(FALSE);
        // Over empty space HitTest finds nothing, and selecting null clears the mark; a release
        // there moves nothing.
        m_tree.SelectDropTarget(m_tree.HitTest(inTree));
        CImageList::DragShowNolock(TRUE);
        m_targets.push_back(m_tree.GetDropHilightItem());
    }

    void OnLButtonUp(UINT, CPoint) override
    {
        if (!m_hDragged)
            return;
        CImageList::DragLeave(this);
        CImageList::EndDrag();
        ReleaseCapture();
        // Clears the drag state before the tree is touched, so the drag is over on each way out
        // below.
        const HTREEITEM dragged = std::exchange(m_hDragged, nullptr);
        // Read before the next line removes the mark, since the mark is the only record of the
        // target.
        HTREEITEM target = m_tree.GetDropHilightItem();
        m_tree.SelectDropTarget(nullptr);
        if (!target)
            return;
        // A drop on an item means the folder that holds it.
        if (IsItem(m_tree.GetItemData(target)))
            target = m_tree.GetParentItem(target);
        // In the same folder nothing is deleted, so the order and the handle stay as they are.
        if (target == m_tree.GetParentItem(dragged))
            return;
        // Name and data are copied first, because the handle is no use after DeleteItem. The copy
        // is a new node with a new handle, placed last in the folder.
        const CString name = m_tree.GetItemText(dragged);
        const DWORD_PTR data = m_tree.GetItemData(dragged);
        m_tree.DeleteItem(dragged);
        m_tree.InsertItem(TVIF_TEXT | TVIF_PARAM, name, 0, 0, 0, 0, static_cast<LPARAM>(data), target, TVI_LAST);
    }

    DECLARE_COMMAND_MAP()
};

BEGIN_COMMAND_MAP(CTreeParent, CWnd)
    ON_NOTIFY(TVN_SELCHANGING, IDC_TREE, OnSelChanging)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelChanged)
    ON_NOTIFY(TVN_BEGINDRAG, IDC_TREE, OnBeginDrag)
    ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_TREE, OnBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDIT, IDC_TREE, OnEndLabelEdit)
END_COMMAND_MAP()

class TreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override { m_parent.Open(); }
    void TearDown() override
    {
        // A test that stopped in the middle of a drag would leave the drag image behind; it is not
        // tied to one window, so it is ended before the parent goes.
        CImageList::EndDrag();
        m_parent.DestroyWindow();
        wintest::FlushDeletes();
    }

    // The middle of an item's text in the tree's viewport.
    QPoint At(HTREEITEM hItem) const
    {
        CRect text;
        EXPECT_TRUE(m_parent.m_tree.GetItemRect(hItem, &text, TRUE));
        return wintest::InViewport(m_parent.m_tree, text);
    }

    // A mouse event where the window system sends it: to the window that
    // holds the mouse, else to the tree's viewport.
    void Mouse(QEvent::Type type, Qt::MouseButtons held, QPoint inViewport)
    {
        QWidget* viewport = wintest::ViewportOf(m_parent.m_tree);
        // During a drag the parent has grabbed the mouse, so the same screen point is converted to
        // its coordinates; a point meant for the viewport would be off by the tree's position.
        QWidget* target = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : viewport;
        const QPoint at = target->mapFromGlobal(viewport->mapToGlobal(inViewport));
        // A move has no button of its own, only those held. The held buttons are the state after
        // the event, so a press passes the left button and a release passes none.
        wintest::SendMouse(target, type, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, at);
    }

    void Drag(HTREEITEM from, HTREEITEM to)
    {
        // Both points are taken before the press, while the tree is still unchanged.
        const QPoint start = At(from);
        const QPoint end = At(to);
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
        // This small move turns the press into a drag; the next one goes to the target, by then
        // through the parent.
        Mouse(QEvent::MouseMove, Qt::LeftButton, start + QPoint(0, 8));
        Mouse(QEvent::MouseMove, Qt::LeftButton, end);
        Mouse(QEvent::MouseButtonRelease, Qt::NoButton, end);
    }

    CTreeParent m_parent;
};

TEST_F(TreeCtrlTest, AnItemDraggedOntoAnotherMovesIntoThatItemsFolder)
{
    CTreeCtrl& tree = m_parent.m_tree;
    const QPoint start = At(m_parent.m_hOsaka);
    const QPoint end = At(m_parent.m_hYokohama);
    // A copy from before the drag, used twice: to find the pixels the image changed, and to check
    // that they are restored.
    const QImage before = *m_parent.GetBackingImage();
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, start);
    Mouse(QEvent::MouseMove, Qt::LeftButton, start + QPoint(0, 8));
    ASSERT_EQ(m_parent.m_begun.size(), 1u);
    const NMTREEVIEW& begun = m_parent.m_begun.front();
    EXPECT_EQ(begun.itemNew.hItem, m_parent.m_hOsaka);
    EXPECT_EQ(begun.itemNew.lParam, kFirstItem + 2);
    EXPECT_EQ(begun.hdr.idFrom, IDC_TREE);
    // The press was given in the viewport's coordinates and ptDrag is in the tree's client area,
    // so it is mapped first. The expected point is that of the press, not the one 8 pixels lower
    // where the drag was noticed.
    const QPoint pressed = wintest::ViewportOf(tree)->mapTo(tree.GetWidget(), start);
    EXPECT_EQ(CPoint(begun.ptDrag), CPoint(pressed.x(), pressed.y())) << "where the button went down, in client points";
    EXPECT_EQ(CWnd::GetCapture(), &m_parent) << "the parent holds the mouse";

    // The drag image shows over the parent's own picture, its hot spot (the
    // middle of the text, where the button went down) at the mouse.
    Mouse(QEvent::MouseMove, Qt::LeftButton, end);
    CRect text;
    ASSERT_TRUE(tree.GetItemRect(m_parent.m_hOsaka, &text, TRUE));
    const QPoint mouse = m_parent.GetWidget()->mapFromGlobal(wintest::ViewportOf(tree)->mapToGlobal(end));
    // With text 40 by 16 and the mouse at (100, 80), the image should cover 40 by 16 pixels from
    // (80, 72).
    const QRect image(mouse - QPoint(text.Width() / 2, text.Height() / 2), QSize(text.Width(), text.Height()));
    const QImage& shown = *m_parent.GetBackingImage();
    // Grows to the smallest rectangle around all changed pixels, starting from an empty one.
    QRect changed;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    EXPECT_FALSE(changed.isEmpty());
    // One pixel of slack on each side allows for rounding when the middle of the text is halved.
    EXPECT_TRUE(image.adjusted(-1, -1, 1, 1).contains(changed)) << "drawn where the mouse is";
    EXPECT_EQ(tree.GetDropHilightItem(), m_parent.m_hYokohama);
    EXPECT_EQ(tree.GetItemState(m_parent.m_hYokohama, TVIS_DROPHILITED), static_cast<UINT>(TVIS_DROPHILITED));
    Mouse(QEvent::MouseButtonRelease, Qt::NoButton, end);

    EXPECT_EQ(*m_parent.GetBackingImage(), before) << "what lay under the image came back";
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    EXPECT_EQ(m_parent.Children(m_parent.m_hKanto), (std::vector<std::string>{"Tokyo", "Yokohama", "Osaka"}));
    EXPECT_TRUE(m_parent.Children(m_parent.m_hKansai).empty());
    EXPECT_FALSE(tree.ItemHasChildren(m_parent.m_hKansai));
    EXPECT_EQ(tree.GetItemText(m_parent.m_hOsaka), "") << "the old handle is gone";
    EXPECT_FALSE(tree.SelectItem(m_parent.m_hOsaka));
    // The handle of the new node is not kept by the parent, so it is found as the neighbour after
    // Yokohama.
    const HTREEITEM moved = tree.GetNextSiblingItem(m_parent.m_hYokohama);
    EXPECT_EQ(tree.GetItemData(moved), static_cast<DWORD_PTR>(kFirstItem + 2));
    EXPECT_EQ(tree.GetParentItem(moved), m_parent.m_hKanto);
}

TEST_F(TreeCtrlTest, DropsThatChangeNothingAndFoldersThatCannotBeDragged)
{
    struct Case {
        HTREEITEM CTreeParent::*from;
        HTREEITEM CTreeParent::*to;
        const char* why;
    };
    const Case cases[] = {
        {&CTreeParent::m_hTokyo, &CTreeParent::m_hYokohama, "onto a sibling"},
        {&CTreeParent::m_hTokyo, &CTreeParent::m_hKanto, "onto its own folder"},
        {&CTreeParent::m_hKansai, &CTreeParent::m_hKanto, "a folder"},
    };
    // The cases share one tree, which works because each must leave it unchanged. For the folder
    // the mouse is never captured; for the other two it has to be released again.
    for (const Case& c : cases) {
        Drag(m_parent.*c.from, m_parent.*c.to);
        EXPECT_EQ(m_parent.Children(m_parent.m_hKanto), (std::vector<std::string>{"Tokyo", "Yokohama"})) << c.why;
        EXPECT_EQ(m_parent.Children(m_parent.m_hKansai), (std::vector<std::string>{"Osaka"})) << c.why;
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << c.why;
    }
    EXPECT_EQ(m_parent.m_begun.size(), 3u) << "every drag was told";
}

TEST_F(TreeCtrlTest, ASelectionMoveTheParentRefusesIsNotMade)
{
    CTreeCtrl& tree = m_parent.m_tree;
    ASSERT_TRUE(tree.SelectItem(m_parent.m_hTokyo));
    // Unlike a tab chosen by the program, a selection made through SelectItem is told to the
    // parent, with TVC_UNKNOWN as its cause.
    ASSERT_EQ(m_parent.m_changed.size(), 1u);
    EXPECT_EQ(m_parent.m_changed.back().action, TVC_UNKNOWN);
    EXPECT_EQ(m_parent.m_changed.back().itemNew.hItem, m_parent.m_hTokyo);

    m_parent.m_bLocked = true;
    wintest::Click(wintest::ViewportOf(tree), At(m_parent.m_hOsaka));
    EXPECT_EQ(tree.GetSelectedItem(), m_parent.m_hTokyo);
    // The Qt widget has a current item of its own, so it is checked apart from the control's
    // selection; a refused click must move neither.
    const auto* widget = static_cast<QTreeWidget*>(tree.GetWidget());
    ASSERT_NE(widget->currentItem(), nullptr);
    EXPECT_EQ(widget->currentItem()->text(0), "Tokyo") << "the screen shows the refusal";
    // The refusal binds the program as well as the user.
    EXPECT_FALSE(tree.SelectItem(m_parent.m_hYokohama));

    m_parent.m_bLocked = false;
    wintest::Click(wintest::ViewportOf(tree), At(m_parent.m_hOsaka));
    EXPECT_EQ(tree.GetSelectedItem(), m_parent.m_hOsaka);
    // Two entries, Tokyo and now Osaka: the two refused attempts in between sent no
    // TVN_SELCHANGED.
    ASSERT_EQ(m_parent.m_changed.size(), 2u);
    const NMTREEVIEW& changed = m_parent.m_changed.back();
    EXPECT_EQ(changed.action, TVC_BYMOUSE);
    EXPECT_EQ(changed.itemOld.hItem, m_parent.m_hTokyo);
    EXPECT_EQ(changed.itemNew.hItem, m_parent.m_hOsaka);
    EXPECT_EQ(changed.itemNew.lParam, kFirstItem + 2);
    EXPECT_EQ(tree.GetItemState(m_parent.m_hOsaka, TVIS_SELECTED), static_cast<UINT>(TVIS_SELECTED));

    // Deleting the selected item selects the one the user would expect.
    EXPECT_TRUE(tree.DeleteItem(m_parent.m_hOsaka));
    EXPECT_EQ(tree.GetSelectedItem(), m_parent.m_hKansai) << "the parent of an only child";
    EXPECT_EQ(m_parent.m_changed.back().itemNew.hItem, m_parent.m_hKansai);
    EXPECT_FALSE(tree.DeleteItem(m_parent.m_hOsaka)) << "a handle that is gone is refused";
}

TEST_F(TreeCtrlTest, AnEmptyLabelStartsTheEditAgainAndALongOneIsCut)
{
    CTreeCtrl& tree = m_parent.m_tree;
    CEdit* edit = tree.EditLabel(m_parent.m_hKanto);
    ASSERT_NE(edit, nullptr);
    auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
    ASSERT_NE(line, nullptr);
    line->clear();
    // Return ends the edit with an empty name, and the parent starts the next edit from inside
    // that notification.
    wintest::SendKey(line, Qt::Key_Return);
    ASSERT_EQ(m_parent.m_ended, (std::vector<std::string>{""}));
    // Fetched anew, because the first edit control belonged to the edit that has ended.
    CEdit* again = tree.GetEditControl();
    ASSERT_NE(again, nullptr) << "editing started again";
    EXPECT_TRUE(again->GetWidget()->isVisible());
    // Forty characters are typed and 32 kept. Nothing of "Kanto" remains in the result, so the
    // typing replaced the old name.
    wintest::Type(again->GetWidget(), QString(40, QChar('k')));
    wintest::SendKey(again->GetWidget(), Qt::Key_Return);
    EXPECT_EQ(tree.GetItemText(m_parent.m_hKanto), CString(std::string(32, 'k'))) << "32 characters at most";
    EXPECT_EQ(tree.GetEditControl(), nullptr);
}

TEST_F(TreeCtrlTest, ItemsGoWhereTheyAreInsertedAndAreFoundByPoint)
{
    CTreeCtrl& tree = m_parent.m_tree;
    EXPECT_EQ(tree.GetRootItem(), m_parent.m_hRoot);
    EXPECT_EQ(tree.GetParentItem(m_parent.m_hRoot), nullptr);
    EXPECT_EQ(m_parent.Children(m_parent.m_hRoot), (std::vector<std::string>{"Kanto", "Kansai"}));
    EXPECT_EQ(tree.GetPrevSiblingItem(m_parent.m_hKansai), m_parent.m_hKanto);
    EXPECT_EQ(tree.GetCount(), 6u);

    // TVI_SORT places Nara before Osaka and then Kobe before Nara. Kyoto is given Kobe's handle as
    // its place and lands right after it.
    const HTREEITEM nara = tree.InsertItem("Nara", m_parent.m_hKansai, TVI_SORT);
    const HTREEITEM kobe = tree.InsertItem("Kobe", m_parent.m_hKansai, TVI_SORT);
    tree.InsertItem("Kyoto", m_parent.m_hKansai, kobe);
    EXPECT_EQ(m_parent.Children(m_parent.m_hKansai), (std::vector<std::string>{"Kobe", "Kyoto", "Nara", "Osaka"}));
    // A parent handle the tree does not know is refused with null, and nothing is inserted.
    EXPECT_EQ(tree.InsertItem("x", reinterpret_cast<HTREEITEM>(std::intptr_t{999}), TVI_LAST), nullptr)
        << "no such parent";

    UINT flags = 0;
    CRect text;
    ASSERT_TRUE(tree.GetItemRect(nara, &text, TRUE));
    EXPECT_EQ(tree.HitTest(text.CenterPoint(), &flags), nara);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMLABEL));
    CRect row;
    ASSERT_TRUE(tree.GetItemRect(nara, &row, FALSE));
    // Two pixels inside the right end of the row is past the text, yet still hits the item; only
    // the flag tells the two places apart.
    EXPECT_EQ(tree.HitTest(CPoint(row.right - 2, text.CenterPoint().y), &flags), nara);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_ONITEMRIGHT));
    EXPECT_EQ(tree.HitTest(CPoint(5, 5000), &flags), nullptr);
    EXPECT_EQ(flags, static_cast<UINT>(TVHT_BELOW));

    tree.Expand(m_parent.m_hKansai, TVE_COLLAPSE);
    EXPECT_FALSE(tree.GetItemRect(nara, &text, TRUE)) << "hidden under its folder";
    EXPECT_EQ(tree.GetItemState(m_parent.m_hKansai, TVIS_EXPANDED), 0u);
    // Making a hidden item visible opens the folder above it again.
    EXPECT_TRUE(tree.EnsureVisible(nara));
    EXPECT_EQ(tree.GetItemState(m_parent.m_hKansai, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));

    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_MASK, 2, 0));
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const HICON icon = CreateIconFromImage(red);
    images.Add(icon);
    images.Add(icon);
    DestroyIcon(icon);
    tree.SetImageList(&images, TVSIL_NORMAL);
    // The two images differ, so a mix-up of the normal and the selected one would show.
    EXPECT_TRUE(tree.SetItemImage(nara, 1, 0));
    int image = -1;
    int selected = -1;
    ASSERT_TRUE(tree.GetItemImage(nara, image, selected));
    EXPECT_EQ(image, 1);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &images);

    // TVI_ROOT stands for the whole tree, so this empties it in one call.
    EXPECT_TRUE(tree.DeleteItem(TVI_ROOT));
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    // The list is a local variable and ends before the tree, which belongs to the fixture, so the
    // tree must let go of it first.
    tree.SetImageList(nullptr, TVSIL_NORMAL);
}

} // namespace
