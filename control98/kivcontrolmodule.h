#pragma once
// The map control module's application object: what every map control of
// a process shares. The first control builds the shared data (the book
// shelf of installed and user areas, and the one message dialog that asks
// for the map CD-ROM); controls open and release areas' books through it;
// and it keeps the list of live map controls, which it has redraw and
// reload their areas once the user closed the message dialog.
// One static object of the module; a control finds it with
// GetControlModule. User-interface thread only.

#include "kivmapsite.h"

#include "platform/com/olecontrolmodule.h"
#include "platform/core/cstring.h"
#include "platform/core/lists.h"
#include "platform/win/winmsg.h"

#include <memory>

class CKivBook;
class CWnd;

namespace control98 {

class CInsertMediaDlg;
class CKivBookShelf;

// Posted to every live control after the message dialog closed (wParam
// and lParam 0): the control reloads its area.
constexpr UINT WM_KIV_RELOADAREA = WM_USER + 164;

class CKivControlModule : public COleControlModule {
public:
    explicit CKivControlModule(COleModuleState& module = AfxGetOleModuleState());
    ~CKivControlModule() override;

    // No shared data yet, and no controls.
    BOOL InitInstance() override;
    // Frees the shared data first.
    int ExitInstance() override;

    // Builds the shelf from the installation in the registry (string 505,
    // value group 506, value 501 of the module's string table) and the
    // dialog object, once per process: FALSE when they were built before,
    // even when they were freed since.
    BOOL InitSharedData();
    // Deletes the dialog object and the shelf with the books still open
    // through it. Controls alive after that find no shelf and no dialog.
    void FreeSharedData();

    // The area's book through the shelf, loaded at its first opening; null
    // for an unknown area, a book that cannot be loaded, or no shelf.
    CKivBook* OpenBook(const CString& areaCode);
    // One opening of the area off; the book goes with the last. FALSE for an
    // unknown area, one that is not open, or no shelf.
    BOOL ReleaseBook(const CString& areaCode);

    // Null until the shared data is built and after it is freed.
    CKivBookShelf* GetBookShelf() const { return m_pBookShelf.get(); }
    CInsertMediaDlg* GetMediaDlg() const { return m_pMediaDlg.get(); }

    // The module as its controls' engines and their automation objects
    // use it: the shelf, the books and the message dialog.
    CKivBookSource* GetBookSource() { return &m_bookSource; }

    // A live map control's window object, at the end of the list; the list
    // does not own it. Removing takes the first entry that holds it.
    void AddControlWindow(CWnd* pControl);
    void RemoveControlWindow(CWnd* pControl);
    // Every listed control that has a window, head to tail: its whole client
    // area invalidated without erasing, and WM_KIV_RELOADAREA posted.
    void BroadcastRedraw();

private:
    class CBookSource : public CKivBookSource {
    public:
        explicit CBookSource(CKivControlModule& module) : m_module(module) {}
        CKivBookShelf* GetBookShelf() override { return m_module.GetBookShelf(); }
        CKivBook* OpenBook(const CString& code) override { return m_module.OpenBook(code); }
        void ReleaseBook(const CString& code) override { m_module.ReleaseBook(code); }
        // The dialog's message, shown modeless over the parent unless it
        // shows already; brought to the front either way.
        void ShowMediaMessage(const CString& message, CWnd* parent) override;
        // Closes it as its Cancel button does, when it shows.
        void CloseMediaMessage() override;

    private:
        CKivControlModule& m_module;
    };

    BOOL m_bSharedDataBuilt = FALSE;
    std::unique_ptr<CKivBookShelf> m_pBookShelf;
    std::unique_ptr<CInsertMediaDlg> m_pMediaDlg;
    CPtrList m_controlWindows;  // of CWnd, in order of construction
    CBookSource m_bookSource{*this};
};

// The module object of the calling module, or null before it is built and
// after it ended.
CKivControlModule* GetControlModule();

} // namespace control98
