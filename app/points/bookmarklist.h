#pragma once
// The user's bookmarks: CBookmarkList keeps a tree of CBookmarkFolder with
// their places, read from and written to the bookmark file, numbers them
// for the commands of the bookmark menu (items 42200 + n, folders
// 42456 + n), builds that menu and the add-to menus, and shows a chosen
// bookmark on the map on its own overlay layer (order 30). Owned by the
// document. User-interface thread only.

#include "placeitems.h"

#include "app/overlays/overlayinterfaces.h"
#include "platform/core/arrays.h"
#include "platform/win/menu.h"

#include <array>
#include <deque>
#include <memory>
#include <vector>

constexpr UINT ID_BOOKMARK_HIDE = 42198;
constexpr UINT ID_BOOKMARK_EDIT = 42199;
constexpr UINT ID_BOOKMARK_FIRST_ITEM = 42200;
constexpr UINT ID_BOOKMARK_FIRST_FOLDER = 42456;
// Numbers above this would give commands of the next range.
constexpr UINT kMaxBookmarkNumber = 255;

// Numbers drawn from a counter, those given back reused first.
class CBookmarkNumbers {
public:
    UINT Take();
    void Free(UINT number) { m_freed.push_back(number); }
    // The number Take would give.
    UINT Peek() const { return m_freed.empty() ? m_nCounter + 1 : m_freed.front(); }
    UINT GetCounter() const { return m_nCounter; }

private:
    UINT m_nCounter = 0;
    std::deque<UINT> m_freed;
};

class CBookmarkFolder : public CObject {
public:
    CBookmarkFolder(UINT nNumber, const CString& name) : m_nNumber(nNumber), m_strName(name) {}
    ~CBookmarkFolder() override;

    void SetName(const CString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }
    UINT GetNumber() const { return m_nNumber; }
    UINT GetCommand() const { return ID_BOOKMARK_FIRST_FOLDER + m_nNumber; }

    // The items as they are listed in the file and the menu: the buckets of
    // the old hash map of 17 from the last down, each in insertion order.
    std::vector<CPlaceItem*> ListedItems() const;
    CPlaceItem* FindItem(UINT id) const;
    void InsertItem(CPlaceItem* item);
    // Takes the item out without deleting it; whether it was here.
    bool DetachItem(CPlaceItem* item);
    bool IsEmpty() const { return m_nItems == 0 && m_subfolders.empty(); }

    // A line of the file that the list could not take (an item or a folder
    // past the 255 numbers), kept as read, without its indentation, to be
    // written back at the end of the folder: the file never loses what it
    // held. depth counts the kept folder blocks it lies in.
    struct CKeptLine {
        int depth;
        CString text;
    };
    void Keep(int depth, const CString& line);
    const std::vector<CKeptLine>& GetKeptLines() const { return m_kept; }

    std::vector<std::unique_ptr<CBookmarkFolder>> m_subfolders;

private:
    static constexpr size_t kBuckets = 17;
    static size_t Bucket(UINT id) { return (id >> 4) % kBuckets; }

    UINT m_nNumber;
    CString m_strName;
    std::array<std::vector<CPlaceItem*>, kBuckets> m_items;
    int m_nItems = 0;
    std::vector<CKeptLine> m_kept;
};

class CBookmarkAddDlg;
class CBookmarkEditDlg;

class CBookmarkList : public IOverlayEventSink {
public:
    explicit CBookmarkList(IPlaceHost* pDoc);
    virtual ~CBookmarkList();
    CBookmarkList(const CBookmarkList&) = delete;
    CBookmarkList& operator=(const CBookmarkList&) = delete;

    // The file's lines without line ends (empty lines dropped).
    void LoadLines(const CStringArray& lines);
    // Appends the file's lines, each ending in a line feed.
    void WriteFile(CStringArray& lines) const;
    void BuildMenu(CMenu* pContextMenu = nullptr);
    void RefreshMenu(CMenu* pContextMenu = nullptr) { BuildMenu(pContextMenu); }

    CPlaceItem* GetItemByCommand(UINT nCmd) const;
    // Whether a bookmark of any folder has the title.
    bool HasTitle(const CString& title) const;
    CBookmarkFolder* GetFolderByCommand(UINT nCmd) const;
    int JumpTo(UINT nCmd);
    int ShowFolderMarks(UINT nCmd);
    int HideShown();
    BOOL DeleteItem(UINT nCmd);
    BOOL DeleteFolder(UINT nCmd);
    BOOL RenameItem(UINT nCmd, const CString& title);
    BOOL RenameFolder(UINT nCmd, const CString& name);
    int AddFolder(UINT nCmd, const CString& name);
    int AddItem(UINT nCmd, CPlaceItem* item);
    // Adds into the folder of nFolderCmd what the user chooses; refused
    // with a message once 255 numbers were given.
    void ShowAddDialog(UINT nFolderCmd);
    void ShowEditDialog();
    CBookmarkAddDlg* GetAddDialog() const { return m_pAddDlg.get(); }
    CBookmarkEditDlg* GetEditDialog() const { return m_pEditDlg.get(); }
    // While the edit dialog's tree is live, AddItem puts new items there.
    void SetEditDialogLive(bool bLive) { m_bTreeLive = bLive; }
    bool FolderMarksShown() const { return m_bFolderMarks != 0; }
    // Draws the marks of the last shown folder again after a change.
    void RedrawFolderMarks();

    // A proposal for the add dialog.
    void SetCandidateClickPoint(double latitude, double longitude);
    void SetCandidateKind(int offer) { m_candidate.offer = offer; }
    void SetCandidateTitle(const CString& title) { m_candidate.title = title; }
    // The add dialog took the offer: the next one must be made anew.
    void ClearCandidateOffer()
    {
        m_candidate.hasClickPoint = false;
        m_candidate.offer = 0;
    }
    void SetCandidatePosition(double latitude, double longitude);
    struct Candidate {
        bool hasClickPoint = false;
        CLatLong clickPoint;
        int offer = 0;
        CString title;
        CLatLong position;
    };
    const Candidate& GetCandidate() const { return m_candidate; }

    bool CanSelect(IOverlayObject*) override { return true; }
    CMenu* GetContextMenu(IOverlayObject* object) override;

    CBookmarkFolder* GetRoot() const { return m_pRoot.get(); }
    IOverlayLayer* GetLayer() const { return m_pLayer; }
    CPlaceItem* GetSelected() const { return m_pSelected; }
    // Nonzero while something the list put up is on the map.
    int GetShownResult() const { return m_nShownResult; }
    UINT GetItemCounter() const { return m_items.GetCounter(); }
    UINT GetFolderCounter() const { return m_folders.GetCounter(); }

private:
    void SetUpLayer();
    std::unique_ptr<CBookmarkFolder> ReadFolder(const CStringArray& lines, int& index);
    void ReadItem(CBookmarkFolder& folder, const CString& line, int colon);
    // Passes over the folder block whose "{" was just read, keeping its
    // lines in the folder it lies in.
    void KeepFolderBlock(CBookmarkFolder& folder, const CStringArray& lines, int& index);
    void FileItem(CBookmarkFolder& folder, CPlaceItem* item);
    void WriteFolder(const CBookmarkFolder& folder, int depth, CStringArray& lines) const;
    void FreeNumbers(CBookmarkFolder& folder);
    bool Holds(const CBookmarkFolder& folder, const CPlaceItem* item) const;
    void BuildContent(CBookmarkFolder& folder, CMenu& menu);
    HMENU BuildAddMenu(const CBookmarkFolder& folder) const;
    void InsertAddEntry(CMenu* pContextMenu);

    IPlaceHost* m_pDoc;
    IOverlayLayer* m_pLayer = nullptr;
    CBookmarkNumbers m_items;
    CBookmarkNumbers m_folders;
    std::unique_ptr<CBookmarkFolder> m_pRoot;
    CPlaceItem* m_pSelected = nullptr;
    int m_nShownResult = 0;
    int m_bFolderMarks = 0;
    UINT m_nLastFolderCmd = 0;
    bool m_bOverLimit = false;
    Candidate m_candidate;
    // The root's add-to menu that a right click on a mark shows.
    CMenu m_rootAddMenu;
    std::unique_ptr<CBookmarkAddDlg> m_pAddDlg;
    std::unique_ptr<CBookmarkEditDlg> m_pEditDlg;
    bool m_bTreeLive = false;
};
