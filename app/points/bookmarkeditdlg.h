#pragma once
// CBookmarkEditDlg: the modeless dialog 314 in which the user manages the
// bookmark folders as a tree: shows, renames, deletes and creates folders
// and items, and drags items between folders. Every change goes to the
// bookmark list (and so to its menus) at once. Owned by the bookmark list,
// which keeps the object between openings; user-interface thread only.

#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/treectrl.h"

#include <memory>

class CBookmarkFolder;
class CBookmarkList;
class CImageList;

class CBookmarkEditDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 314,
        IDR_MENU = 315,
        IDI_EDITOR = 322,
        IDC_TREE = 1283,
        ID_SHOW = 32890,
        ID_RENAME = 32886,
        ID_DELETE = 32887,
        ID_NEW_FOLDER = 32888,
        ID_EXIT = 32889,
    };
    // A node's kind: a folder, or the kind of the place it shows.
    static constexpr int kFolderNode = 0;

    explicit CBookmarkEditDlg(CBookmarkList* pList);
    ~CBookmarkEditDlg() override;

    // Makes the window under pParent unless it exists, and shows it.
    void Open(CWnd* pParent);
    // Inserts a node (first or last child of hParent, as hInsertAfter
    // says) and selects it; nNumber is the folder's or item's number.
    HTREEITEM InsertNode(HTREEITEM hParent, const CString& text, int nKind, UINT nNumber, HTREEITEM hInsertAfter);
    // Inserts under the node of the folder command, wherever it stands
    // (also inside collapsed folders); FALSE when there is none.
    BOOL InsertUnderFolder(const CString& text, int nKind, UINT nNumber, UINT nFolderCmd, HTREEITEM hInsertAfter);
    CTreeCtrl& GetTree() { return m_tree; }
    // The pop-up "ｱｲﾃﾑの編集(&E)" of the dialog's menu bar.
    CMenu& GetItemMenu() { return *m_menu.GetSubMenu(0); }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    // The pop-up, on the menu bar or at a right click, offers to hide only
    // what is shown.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;

private:
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeRClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnShow();
    void OnHideShown();
    void OnRename();
    void OnDelete();
    void OnNewFolder();

    void FillTree(HTREEITEM hNode, const CBookmarkFolder& folder);
    HTREEITEM FindNode(HTREEITEM hFrom, DWORD_PTR data) const;
    // The drag's mouse position in the tree's client coordinates.
    CPoint InTree(CPoint point) const;
    void DragMoveTo(CPoint inTree);
    // Scrolls a line or two when the drag is near the tree's top or bottom.
    void AutoScroll(CPoint inTree);
    void MoveDraggedItem(UINT nTargetFolderCmd);
    UINT FolderCmdOf(HTREEITEM hNode) const;

    CBookmarkList* m_pList;
    CTreeCtrl m_tree;
    std::unique_ptr<CImageList> m_pImages;
    // Menu 315, the dialog's menu bar.
    CMenu m_menu;
    HTREEITEM m_hSelected = nullptr;
    DWORD_PTR m_nSelectedData = 0;
    CRect m_savedRect;
    bool m_bRectSaved = false;
    bool m_bDoubleClicked = false;
    std::unique_ptr<CImageList> m_pDragImage;
    HTREEITEM m_hDragged = nullptr;
    DWORD_PTR m_nDraggedData = 0;
    // The auto-scroll of the drag: a timer pending, the last position.
    bool m_bScrollArmed = false;
    CPoint m_lastDragPoint;
};
