#pragma once
// The second-edition control module's application object: what every map
// control of a process shares. The first map control builds the shared
// data: the book shelf of the installation the current edition reads (its
// installed books, palettes and the user's books from the user area list)
// and the insert-media dialog (the foundation's dialog 360). Engines open
// and release areas' books through it by area code, and register as area
// holders, so that a change of edition or of the user's books, which frees
// books, first has every holder close its area and afterwards reopen it.
// One static object of the module; a control finds it with
// GetControlModule. User-interface thread only.

#include "control/engine/kivmapsite.h"

#include "platform/com/olecontrolmodule.h"
#include "platform/core/cstring.h"

#include <memory>
#include <vector>

class CInsertMediaDlg;
class CKivBook;

namespace vstrnct2 {

class CKivAreaHolder;
class CKivBookCatalog;
class CKivBookShelf;

class CKivControlModule : public COleControlModule, public CKivBookSource {
public:
    explicit CKivControlModule(COleModuleState& module = AfxGetOleModuleState());
    ~CKivControlModule() override;

    // No shared data yet, edition 0; the icon caches' two window messages
    // registered by name, before any control is made.
    BOOL InitInstance() override;
    // Frees the shared data first.
    int ExitInstance() override;

    // Builds the shared data from the current edition's installation (see
    // the source); FALSE when it is built already or no installation could
    // be read, which leaves no shelf.
    BOOL InitSharedData();
    // Deletes the dialog and the shelf with its books.
    void FreeSharedData();
    // Builds the shared data afresh, the area holders' areas closed meanwhile.
    void ReloadSharedData() override;

    // The edition of that name ("" or "WGZM23", compared byte for byte)
    // becomes current; another name changes nothing. The shared data
    // follows at the next ReloadSharedData.
    void SetEdition(const char* name) override;
    CString GetEditionName() const override;
    LONG GetEdition() const { return m_nEdition; }

    // The area's book through the shelf, loaded at its first open; null for
    // an area not installed, a book that cannot be loaded, or no shelf.
    CKivBook* OpenBook(const char* code) override;
    // One open of the area less; FALSE for an unknown area, one not open,
    // or no shelf.
    BOOL ReleaseBook(const char* code) override;
    unsigned GetShelfSerial() const override { return m_nShelfSerial; }

    // Null until the shared data is built and after it is freed.
    CKivBookShelf* GetBookShelf() const override { return m_pBookShelf.get(); }
    CInsertMediaDlg* GetMediaDlg() const { return m_pMediaDlg.get(); }
    // "WM_ICONDATAREADY" and "WM_ICONPROGRESS".
    UINT GetIconDataReadyMessage() const { return m_nIconDataReady; }
    UINT GetIconProgressMessage() const { return m_nIconProgress; }

    // A live engine; the list does not own it.
    void AddAreaHolder(CKivAreaHolder* holder) override;
    void RemoveAreaHolder(CKivAreaHolder* holder) override;
    // The insert-media dialog is the module's modeless notice.
    void CloseNotice() override;

    // The shelf of the installation below the key (with "\subKey"), whose
    // value names its environment INI file: built when there is none, else
    // its environment read again from that file. FALSE, changing nothing
    // more, when the value cannot be read or the shelf cannot be built.
    BOOL BuildShelf(const char* keyPath, const char* group, const char* valueName, const char* subKey);
    // The user area list's books into the catalogue: in place of all its
    // books, or (merge) beside them, a book of the same code replaced. The
    // list is the program's index of its cut-outs, read as the program
    // reads it (foundation/cutoutindex.h). A list that does not exist adds
    // nothing; one that cannot be opened raises CFileException. A book that
    // cannot be read is left out. The user-area collections over the shelf
    // let go of the areas that left it.
    void LoadUserAreas(CKivBookCatalog& catalogue, const char* listFile, BOOL merge);
    // The books installed below the other installation's key replace the
    // shelf's installed books of the same codes and join the others.
    void MergeInstalled();

private:
    class CAreasClosed;
    // The area holders' areas closed while it lives (nested ones count once).
    friend class CAreasClosed;

    // The user area list named by the environment INI file of the
    // installation below the key ("cutfile"), into the user's books.
    void LoadInstallationUserAreas(UINT keyId, BOOL merge);

    BOOL m_bSharedDataBuilt = FALSE;
    LONG m_nEdition = 0;
    std::unique_ptr<CKivBookShelf> m_pBookShelf;
    unsigned m_nShelfSerial = 0;
    std::unique_ptr<CInsertMediaDlg> m_pMediaDlg;
    std::vector<CKivAreaHolder*> m_holders;
    int m_nAreasClosed = 0;
    UINT m_nIconDataReady = 0;
    UINT m_nIconProgress = 0;
};

// The module object of the calling module, or null before it is built and
// after it ended.
CKivControlModule* GetControlModule();

} // namespace vstrnct2
