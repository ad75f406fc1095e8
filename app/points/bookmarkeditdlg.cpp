/*
 * Shows the bookmark list as a tree and turns actions on a node into calls on the list, along with
 * the matching change of the tree. A node carries no pointer but a command number, the folder or
 * item base plus the object's number, which the list's methods take as it is. Selecting a node,
 * also from code, runs OnSelChanged, which keeps the selection that the menu commands use. A drag
 * goes from OnBeginDrag through OnMouseMove and the scroll timer to OnLButtonUp; these share
 * m_hDragged, which is null when no drag is on.
 */
#include "bookmarkeditdlg.h"

#include "bookmarklist.h"

#include "app/map/programbitmap.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/imagelist.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/dlgtemplate.h"
#include "platform/win/keyboard.h"
#include "platform/win/messagebox.h"

#include <memory>
#include <utility>

using platform::text::Cp932Literal;

namespace {

QWidget* MakeTree(CWnd*, QWidget* pParent)
{
    return CTreeCtrl::NewWidget(pParent, WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                                             TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS);
}

const CDlgItem kItems[] = {
    {CBookmarkEditDlg::IDC_TREE, CDlgItem::Custom, "", 0, 0, 0, 1, 1, CDlgItem::Fill, {}, MakeTree},
};
const CDlgTemplate kTemplate{CBookmarkEditDlg::IDD, "ﾌﾞｯｸﾏｰｸの編集", kItems, {200, 240}};

// Images by node kind: a folder (its selected image is the next), a
// location, a script, a point.
enum { kImageFolder = 0, kImageLocation = 2, kImageScript = 3, kImagePoint = 4 };
// The drag scrolls while the mouse is this near the tree's top or bottom.
constexpr int kScrollZone = 16;
constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kLabelLimit = 32;
constexpr UINT kMaxFolders = 255;

// The node images, in the order of the kinds above, from the program's
// bitmaps; their magenta is left out.
std::unique_ptr<CImageList> MakeNodeImages()
{
    auto images = std::make_unique<CImageList>();
    images->Create(16, 16, ILC_MASK, 5, 0);
    // The position in this list is the image index, so the order counts: 316 and 317 are the
    // folder and its selected image (0 and 1), 318 the location (2), 320 the script (3) and 319
    // the point (4).
    for (const UINT nID : {316u, 317u, 318u, 320u, 319u}) {
        CBitmap bitmap;
        *bitmap.GetImage() = LoadProgramBitmap(nID);
        images->Add(&bitmap, RGB(255, 0, 255));
    }
    return images;
}

// Number 0 is outside both this range and the item range, so the data 0 that stands for no
// selection is neither a folder nor an item. Folder numbers run from 1 to kMaxBookmarkNumber.
bool IsFolderData(DWORD_PTR data)
{
    return data > ID_BOOKMARK_FIRST_FOLDER && data < ID_BOOKMARK_FIRST_FOLDER + kMaxBookmarkNumber + 1;
}
bool IsItemData(DWORD_PTR data) { return data > ID_BOOKMARK_FIRST_ITEM && data < ID_BOOKMARK_FIRST_FOLDER; }

// A new place that shows what the item shows, for a move between folders;
// null for a kind that is not kept in folders.
CPlaceItem* CopyOf(const CPlaceItem& item)
{
    switch (item.GetKind()) {
    case kPlaceLocation:
        return new CLocationPlace(static_cast<const CLocationPlace&>(item));
    case kPlaceScript:
        return new CScriptPlace(static_cast<const CScriptPlace&>(item));
    case kPlacePoint: {
        auto* copy = new CPointPlace(static_cast<const CPointPlace&>(item));
        copy->m_pMark = nullptr;  // the label on the map stays the original's
        return copy;
    }
    default:
        return nullptr;
    }
}

} // namespace

BEGIN_COMMAND_MAP(CBookmarkEditDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelChanged)
    ON_NOTIFY(TVN_BEGINLABELEDIT, IDC_TREE, OnBeginLabelEdit)
    ON_NOTIFY(TVN_ENDLABELEDIT, IDC_TREE, OnEndLabelEdit)
    ON_NOTIFY(TVN_BEGINDRAG, IDC_TREE, OnBeginDrag)
    ON_NOTIFY(TVN_KEYDOWN, IDC_TREE, OnTreeKeyDown)
    ON_NOTIFY(NM_DBLCLK, IDC_TREE, OnTreeDblClk)
    ON_NOTIFY(NM_RCLICK, IDC_TREE, OnTreeRClick)
    ON_COMMAND(ID_SHOW, OnShow)
    ON_COMMAND(ID_BOOKMARK_HIDE, OnHideShown)
    ON_COMMAND(ID_RENAME, OnRename)
    ON_COMMAND(ID_DELETE, OnDelete)
    ON_COMMAND(ID_NEW_FOLDER, OnNewFolder)
    ON_COMMAND(ID_EXIT, OnCancel)
END_COMMAND_MAP()

CBookmarkEditDlg::CBookmarkEditDlg(CBookmarkList* pList)
    : CDialog(kTemplate), m_pList(pList), m_pImages(MakeNodeImages())
{
    // Menu 315: the bar with its one pop-up, which the tree's right click
    // shows too.
    CMenu items;
    items.CreatePopupMenu();
    items.AppendMenu(MF_STRING, ID_SHOW, Cp932Literal("表示(&S)").c_str());
    items.AppendMenu(MF_STRING, ID_BOOKMARK_HIDE, Cp932Literal("表示中のﾌﾞｯｸﾏｰｸを隠す(&C)").c_str());
    items.AppendMenu(MF_STRING, ID_RENAME, Cp932Literal("名前の変更(&R)").c_str());
    items.AppendMenu(MF_STRING, ID_DELETE, Cp932Literal("削除(&D)").c_str());
    items.AppendMenu(MF_STRING, ID_NEW_FOLDER, Cp932Literal("新しいﾌｫﾙﾀﾞ(&N)").c_str());
    // OnTreeRClick takes the last two entries off by position, so this separator and the exit
    // entry must stay at the end.
    items.AppendMenu(MF_SEPARATOR);
    items.AppendMenu(MF_STRING, ID_EXIT, Cp932Literal("終了(&X)").c_str());
    m_menu.CreateMenu();
    // Detach hands the pop-up to the menu bar; otherwise the local CMenu would destroy it when the
    // constructor ends.
    m_menu.AppendMenu(MF_POPUP, items.Detach(), Cp932Literal("ｱｲﾃﾑの編集(&E)").c_str());
}

CBookmarkEditDlg::~CBookmarkEditDlg()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

void CBookmarkEditDlg::Open(CWnd* pParent)
{
    if (!GetSafeHwnd())
        Create(IDD, pParent);
    ShowWindow(SW_SHOW);
}

BOOL CBookmarkEditDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetMenu(&m_menu);
    // The window keeps its own copy of the picture.
    if (const HICON icon = LoadIcon(IDI_EDITOR)) {
        SetIcon(icon, TRUE);
        DestroyIcon(icon);
    }
    m_tree.SubclassDlgItem(IDC_TREE, this);
    m_tree.SetImageList(m_pImages.get(), TVSIL_NORMAL);
    // A handle from an earlier opening died with that window. The reset comes before the tree is
    // filled, because each insertion selects its node and so sets both fields again.
    m_hSelected = nullptr;
    m_nSelectedData = 0;
    if (const CBookmarkFolder* root = m_pList->GetRoot()) {
        const HTREEITEM node = InsertNode(TVI_ROOT, root->GetName(), kFolderNode, root->GetNumber(), TVI_FIRST);
        FillTree(node, *root);
        m_tree.Expand(node, TVE_EXPAND);
    }
    m_pList->SetEditDialogLive(true);
    if (m_bRectSaved)
        MoveWindow(&m_savedRect);
    return TRUE;
}

// Each node goes in as the first child, so the tree shows the reverse of the order of insertion,
// with subfolders above items: items A, B and subfolders F, G appear as G, F, B, A.
void CBookmarkEditDlg::FillTree(HTREEITEM hNode, const CBookmarkFolder& folder)
{
    for (const CPlaceItem* item : folder.ListedItems())
        InsertNode(hNode, item->GetTitle(), item->GetKind(), item->m_nId, TVI_FIRST);
    for (const auto& subfolder : folder.m_subfolders)
        FillTree(InsertNode(hNode, subfolder->GetName(), kFolderNode, subfolder->GetNumber(), TVI_FIRST),
                 *subfolder);
}

HTREEITEM CBookmarkEditDlg::InsertNode(HTREEITEM hParent, const CString& text, int nKind, UINT nNumber,
                                      HTREEITEM hInsertAfter)
{
    int image = kImageLocation;
    if (nKind == kFolderNode)
        image = kImageFolder;
    else if (nKind == kPlaceScript)
        image = kImageScript;
    else if (nKind == kPlacePoint)
        image = kImagePoint;
    const UINT data = (nKind == kFolderNode ? ID_BOOKMARK_FIRST_FOLDER : ID_BOOKMARK_FIRST_ITEM) + nNumber;
    const HTREEITEM node = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image,
                                             image == kImageFolder ? image + 1 : image, 0, 0, data, hParent,
                                             hInsertAfter);
    if (node)
        m_tree.SelectItem(node);
    return node;
}

// Searches depth first through hFrom, its later siblings and what lies beneath them. A null start,
// as a node without children gives, finds nothing and ends the recursion.
HTREEITEM CBookmarkEditDlg::FindNode(HTREEITEM hFrom, DWORD_PTR data) const
{
    for (HTREEITEM node = hFrom; node; node = m_tree.GetNextSiblingItem(node)) {
        if (m_tree.GetItemData(node) == data)
            return node;
        if (const HTREEITEM inside = FindNode(m_tree.GetChildItem(node), data))
            return inside;
    }
    return nullptr;
}

BOOL CBookmarkEditDlg::InsertUnderFolder(const CString& text, int nKind, UINT nNumber, UINT nFolderCmd,
                                         HTREEITEM hInsertAfter)
{
    const HTREEITEM folder = GetSafeHwnd() ? FindNode(m_tree.GetRootItem(), nFolderCmd) : nullptr;
    return folder && InsertNode(folder, text, nKind, nNumber, hInsertAfter) ? TRUE : FALSE;
}

// A folder stands for itself and an item for the folder that holds it, so a drop on an item of
// folder 3 counts as a drop on folder 3.
UINT CBookmarkEditDlg::FolderCmdOf(HTREEITEM hNode) const
{
    const DWORD_PTR data = m_tree.GetItemData(hNode);
    if (IsFolderData(data))
        return static_cast<UINT>(data);
    const HTREEITEM parent = m_tree.GetParentItem(hNode);
    return parent ? static_cast<UINT>(m_tree.GetItemData(parent)) : 0;
}

void CBookmarkEditDlg::OnSelChanged(NMHDR* pNMHDR, LRESULT*)
{
    const TVITEM& item = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew;
    m_hSelected = item.hItem;
    m_nSelectedData = m_hSelected ? m_tree.GetItemData(m_hSelected) : 0;
    const char* text = IsFolderData(m_nSelectedData) ? "ﾌｫﾙﾀﾞ内の全ての点を表示(&S)" : "表示(&S)";
    m_menu.ModifyMenu(ID_SHOW, MF_BYCOMMAND | MF_STRING, ID_SHOW, Cp932Literal(text).c_str());
}

void CBookmarkEditDlg::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    if (CEdit* edit = m_tree.GetEditControl())
        edit->LimitText(kLabelLimit);
    *pResult = FALSE;
}

void CBookmarkEditDlg::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const TVITEM& item = reinterpret_cast<NMTVDISPINFO*>(pNMHDR)->item;
    // A null text means the edit was cancelled, and the label stays. An empty one is refused by
    // opening the edit again.
    if (!item.pszText)
        return;
    if (*item.pszText == '\0') {
        m_tree.EditLabel(item.hItem);
        return;
    }
    const CString name(item.pszText);
    m_tree.SetItemText(item.hItem, name);
    *pResult = TRUE;
    const auto data = static_cast<UINT>(m_tree.GetItemData(item.hItem));
    if (IsFolderData(data)) {
        m_pList->RenameFolder(data, name);
        return;
    }
    m_pList->RenameItem(data, name);
    const CPlaceItem* selected = m_pList->GetSelected();
    // What the map shows may still carry the old name, so the selected item is shown anew, and for
    // another item the folder marks are redrawn.
    if (selected && ID_BOOKMARK_FIRST_ITEM + selected->m_nId == data)
        m_pList->JumpTo(data);
    else
        m_pList->RedrawFolderMarks();
}

void CBookmarkEditDlg::OnRename()
{
    if (m_hSelected)
        m_tree.EditLabel(m_hSelected);
}

void CBookmarkEditDlg::OnDelete()
{
    // What is shown may belong to the node about to go, so it is hidden before the list deletes
    // anything.
    m_pList->HideShown();
    const HTREEITEM node = m_tree.GetSelectedItem();
    // The root folder has no parent node and cannot be deleted.
    if (!node || !m_tree.GetParentItem(node))
        return;
    const auto data = static_cast<UINT>(m_tree.GetItemData(node));
    if (IsFolderData(data))
        m_pList->DeleteFolder(data);
    else
        m_pList->DeleteItem(data);
    m_tree.DeleteItem(node);
}

void CBookmarkEditDlg::OnNewFolder()
{
    if (m_pList->GetFolderCounter() >= kMaxFolders) {
        AfxMessageBox(Cp932Literal("フォルダは255個以上作成できません").c_str());
        return;
    }
    // With an item selected, the new folder goes beside it, into the folder that holds it.
    HTREEITEM parent = m_tree.GetSelectedItem();
    if (parent && !IsFolderData(m_tree.GetItemData(parent)))
        parent = m_tree.GetParentItem(parent);
    if (!parent)
        return;
    const CString name(Cp932Literal("新規ﾌｫﾙﾀﾞ").c_str());
    const int number = m_pList->AddFolder(static_cast<UINT>(m_tree.GetItemData(parent)), name);
    if (number < 0)
        return;
    // The label edit opens at once, and the name typed there reaches the list through
    // OnEndLabelEdit.
    if (const HTREEITEM node = InsertNode(parent, name, kFolderNode, static_cast<UINT>(number), TVI_FIRST))
        m_tree.EditLabel(node);
}

void CBookmarkEditDlg::OnShow()
{
    if (!m_hSelected)
        return;
    const auto data = static_cast<UINT>(m_nSelectedData);
    if (IsFolderData(data))
        m_pList->ShowFolderMarks(data);
    else
        m_pList->JumpTo(data);
}

void CBookmarkEditDlg::OnHideShown() { m_pList->HideShown(); }

void CBookmarkEditDlg::OnTreeKeyDown(NMHDR* pNMHDR, LRESULT*)
{
    if (reinterpret_cast<NMTVKEYDOWN*>(pNMHDR)->wVKey == VK_DELETE)
        OnDelete();
}

void CBookmarkEditDlg::OnTreeDblClk(NMHDR*, LRESULT*)
{
    // The notification carries no position, so the cursor is asked for it.
    CPoint at;
    GetCursorPos(&at);
    m_tree.ScreenToClient(&at);
    if (const HTREEITEM node = m_tree.HitTest(at)) {
        m_tree.SelectItem(node);
        OnShow();
    }
    // Tells OnOK that a double click has been dealt with, so that it leaves the folder's expansion
    // alone; OnOK clears the flag.
    m_bDoubleClicked = true;
}

void CBookmarkEditDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL)
{
    if (pPopupMenu)
        pPopupMenu->EnableMenuItem(ID_BOOKMARK_HIDE,
                                   MF_BYCOMMAND | (m_pList->GetShownResult() ? MF_ENABLED : MF_GRAYED));
}

void CBookmarkEditDlg::OnTreeRClick(NMHDR*, LRESULT* pResult)
{
    CPoint at;
    GetCursorPos(&at);
    CPoint inTree = at;
    m_tree.ScreenToClient(&inTree);
    const HTREEITEM node = m_tree.HitTest(inTree);
    if (!node)
        return;
    // The pop-up's commands work on the selected node, so the clicked one has to be selected
    // first.
    m_tree.SelectItem(node);
    CMenu& items = GetItemMenu();
    // The context menu is the menu without its way out.
    const int count = items.GetMenuItemCount();
    // Removing from the end keeps the second index valid: of seven entries, 6 goes and then 5.
    // Both are appended again after the pop-up closes, because the menu bar shares this same menu.
    items.RemoveMenu(static_cast<UINT>(count - 1), MF_BYPOSITION);
    items.RemoveMenu(static_cast<UINT>(count - 2), MF_BYPOSITION);
    items.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
    items.AppendMenu(MF_SEPARATOR);
    items.AppendMenu(MF_STRING, ID_EXIT, Cp932Literal("終了(&X)").c_str());
    *pResult = TRUE;
}

// Return acts on the selected node and leaves the dialog open: the base method is not called. A
// folder opens or closes, and an item is jumped to.
void CBookmarkEditDlg::OnOK()
{
    if (m_tree.GetEditControl())
        return;  // the label edit takes its own Return
    const HTREEITEM node = m_tree.GetSelectedItem();
    if (node && IsFolderData(m_tree.GetItemData(node))) {
        if (!m_bDoubleClicked)
            m_tree.Expand(node, TVE_TOGGLE);
    } else if (node) {
        m_pList->JumpTo(static_cast<UINT>(m_tree.GetItemData(node)));
    }
    m_bDoubleClicked = false;
}

// The rectangle must be read while the window exists, and the list is told that the dialog is no
// longer live before the tree goes. The object stays, so Open can create the window again and
// OnInitDialog restores the place.
void CBookmarkEditDlg::OnCancel()
{
    GetWindowRect(&m_savedRect);
    m_bRectSaved = true;
    m_pList->SetEditDialogLive(false);
    m_hSelected = nullptr;
    DestroyWindow();
}

// Dragging an item to another folder.

void CBookmarkEditDlg::OnBeginDrag(NMHDR* pNMHDR, LRESULT*)
{
    const NMTREEVIEW& info = *reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    const auto data = static_cast<DWORD_PTR>(info.itemNew.lParam);
    if (!IsItemData(data))
        return;
    m_pDragImage.reset(m_tree.CreateDragImage(info.itemNew.hItem));
    if (!m_pDragImage)
        return;
    m_hDragged = info.itemNew.hItem;
    m_nDraggedData = data;
    CRect text;
    m_tree.GetItemRect(m_hDragged, &text, TRUE);
    // The hot spot is measured from the image's left edge, which lies 16 pixels, the picture's
    // width, before the text. A drag at (50, 25) on a label whose text starts at (40, 20) gives
    // (26, 5).
    m_pDragImage->BeginDrag(0, CPoint(info.ptDrag.x - text.left + 16, info.ptDrag.y - text.top));
    CPoint at = info.ptDrag;
    m_tree.ClientToScreen(&at);
    ScreenToClient(&at);
    CImageList::DragEnter(this, at);
    // With the capture, moves and the button's release reach this dialog even when the mouse is
    // over the tree or outside the window.
    SetCapture();
}

CPoint CBookmarkEditDlg::InTree(CPoint point) const
{
    ClientToScreen(&point);
    m_tree.ScreenToClient(&point);
    return point;
}

void CBookmarkEditDlg::OnMouseMove(UINT, CPoint point)
{
    if (!m_hDragged)
        return;
    CImageList::DragMove(point);
    DragMoveTo(InTree(point));
}

void CBookmarkEditDlg::DragMoveTo(CPoint inTree)
{
    // Scrolling comes first, so that the hit test finds the node now under the mouse. The drag
    // image is hidden while the highlight changes, or the repainting would leave traces of it.
    AutoScroll(inTree);
    CImageList::DragShowNolock(FALSE);
    m_tree.SelectDropTarget(m_tree.HitTest(inTree));
    CImageList::DragShowNolock(TRUE);
}

void CBookmarkEditDlg::AutoScroll(CPoint inTree)
{
    // Stored even while a timer is pending, so that OnTimer goes on from the newest position. The
    // pending timer then blocks further steps, and fast mouse moves do not speed up the scrolling.
    m_lastDragPoint = inTree;
    if (!m_hDragged || m_bScrollArmed)
        return;
    CRect client;
    m_tree.GetClientRect(&client);
    SCROLLINFO info{};
    if (!m_tree.GetVertScrollInfo(&info))
        return;
    int direction = 0;
    // Scrolls only while there is something left to show: with nMax 99 and nPage 20, position 80
    // is the end, since 80 + 20 - 1 is not below 99.
    if (inTree.y < client.top + kScrollZone && info.nPos > info.nMin)
        direction = -1;
    else if (inTree.y > client.bottom - kScrollZone && info.nPos + static_cast<int>(info.nPage) - 1 < info.nMax)
        direction = 1;
    if (direction == 0)
        return;
    m_bScrollArmed = true;
    // Outside the tree it scrolls two lines every 120 ms instead of one every 240 ms, four times
    // as fast.
    const bool outside = !client.PtInRect(inTree);
    SetTimer(kScrollTimer, outside ? 120 : 240);
    CImageList::DragShowNolock(FALSE);
    m_tree.ScrollLines(direction * (outside ? 2 : 1));
    m_tree.UpdateWindow();
    CImageList::DragShowNolock(TRUE);
}

void CBookmarkEditDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kScrollTimer)
        return CDialog::OnTimer(nIDEvent);
    // The timer serves for one step. DragMoveTo calls AutoScroll, which arms it again if the mouse
    // is still in the zone, so scrolling continues under a resting mouse and stops when the drag
    // is over.
    KillTimer(kScrollTimer);
    m_bScrollArmed = false;
    if (m_hDragged)
        DragMoveTo(m_lastDragPoint);
}

void CBookmarkEditDlg::OnLButtonUp(UINT, CPoint)
{
    if (!m_hDragged)
        return;
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    m_pDragImage.reset();
    ReleaseCapture();
    // Read before the highlight is cleared, since the highlighted node is the only record of where
    // the drop lands.
    const HTREEITEM target = m_tree.GetDropHilightItem();
    m_tree.SelectDropTarget(nullptr);
    if (target)
        MoveDraggedItem(FolderCmdOf(target));
    m_hDragged = nullptr;
}

void CBookmarkEditDlg::MoveDraggedItem(UINT nTargetFolderCmd)
{
    const auto draggedCmd = static_cast<UINT>(m_nDraggedData);
    if (nTargetFolderCmd == FolderCmdOf(m_hDragged))
        return;
    // The copy is made before anything is deleted, so an item that cannot be copied leaves the
    // list and the tree as they were.
    const CPlaceItem* dragged = m_pList->GetItemByCommand(draggedCmd);
    CPlaceItem* copy = dragged ? CopyOf(*dragged) : nullptr;
    if (!copy)
        return;
    // A single shown item is hidden and remembered during the move, to be shown again afterwards.
    // Folder marks stay and are redrawn at the end.
    UINT selectedNumber = 0;
    int selectedKind = 0;
    if (const CPlaceItem* selected = m_pList->GetSelected(); selected && !m_pList->FolderMarksShown()) {
        selectedNumber = selected->m_nId;
        selectedKind = selected->GetKind();
        m_pList->HideShown();
    }
    m_pList->DeleteItem(draggedCmd);
    // m_hDragged is cleared before the node is deleted, so that no handler called meanwhile meets
    // a dead handle.
    m_tree.DeleteItem(std::exchange(m_hDragged, nullptr));
    const int number = m_pList->AddItem(nTargetFolderCmd, copy);
    if (number < 0) {
        delete copy;
        return;
    }
    // The moved item has a new number. If item 7 was selected and moved and is now 12, the jump
    // goes to 12; if item 5 was selected instead, it goes to 5. Zero means there is nothing to
    // restore, and a script is not jumped to again.
    if (selectedNumber && selectedKind != kPlaceScript && !m_pList->FolderMarksShown()) {
        const bool movedWasSelected = ID_BOOKMARK_FIRST_ITEM + selectedNumber == draggedCmd;
        m_pList->JumpTo(ID_BOOKMARK_FIRST_ITEM + (movedWasSelected ? static_cast<UINT>(number) : selectedNumber));
    }
    m_pList->RedrawFolderMarks();
}
