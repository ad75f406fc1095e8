#pragma once
// CKivApp: the program's application object. It decides whether this
// process runs at all or hands its script file to a running instance,
// builds the book shelf while the wait dialog shows, shows the splash,
// makes the document template, registers the program's file types, finds
// the profile, makes the frame settings and runs the command line; at exit
// it lets go of what it owns. One per process (the program's is a static
// object); user-interface thread only.

#include "framesettings.h"
#include "navigationdlgs.h"
#include "settingsnotice.h"

#include "foundation/kivbookshelf.h"
#include "platform/gdi/icon.h"
#include "platform/win/oletemplateserver.h"
#include "platform/win/winapp.h"

#include <memory>

class CKivMap;
class CMapCoordAdapter;
class COverlayContainer;

class CKivApp : public CWinApp {
public:
    CKivApp();
    ~CKivApp() override;

    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;

    // The installed-book catalogue and the books added from the cut-out
    // list; the wait dialog shows meanwhile. Raises what building the shelf
    // raises (a missing registry value or environment file).
    void LoadBookShelf();
    // Adds the books of the cut-out list: lines of a quoted name and a quoted
    // folder. A list that cannot be read raises its file exception.
    void LoadCutOutBooks(const CString& listPath);
    // Applies the environment settings to the application and the main frame.
    void SetupFromEnvironment();
    // The ".mps" type and its open command in HKEY_CLASSES_ROOT; a ".mps"
    // that names another program's type is left to it. Stops at the first
    // write that fails, and answers FALSE then.
    BOOL RegisterZazOdorazType();
    // Without a value name, the default value of HKEY_CLASSES_ROOT\key;
    // otherwise the named value of the key. TRUE when it was written.
    BOOL SetClassesRootValue(const char* lpszKey, const char* lpszValue, const char* lpszValueName = nullptr);

    // The overlay container over the map window, with the coordinate
    // adapter it converts through; made once the map exists, deleted
    // before the map goes (the container first).
    COverlayContainer* CreateOverlayContainer(CKivMap* pMap);
    void DestroyOverlayContainer();

    std::unique_ptr<CKivBookShelf> m_pBookShelf;
    std::unique_ptr<CMapCoordAdapter> m_pCoordAdapter;
    std::unique_ptr<COverlayContainer> m_pOverlayContainer;
    HCURSOR m_hMoveCursor = 0;
    HCURSOR m_hCrossCursor = 0;
    // The help page ("environ"/"helpfile"), a stored path.
    CString m_strHelpFile;
    // How long a start for other programs waits for its first client; a
    // minute, as a caller's call arrives at once (tests wait less).
    int m_nFirstClientWaitMs = 60000;
    // Icon 130, destroyed at exit.
    HICON m_hMapIcon = 0;
    std::unique_ptr<CFrameSettings> m_pFrameSettings;
    // The message of a move beyond the map, modeless, shown once.
    COutOfRangeDlg m_outOfRangeDlg;
    // Serves the document to other programs.
    COleTemplateServer m_server;
    // Tells settings that could not be saved, once a session for each file.
    CSettingsNotice m_settingsNotice;

protected:
    void OnAppAbout();
    // A photograph to open, chosen in the file dialog.
    void OnFileOpen();
    // The help commands: the page the environment's "helpfile" names.
    void OnHelp();
    DECLARE_COMMAND_MAP()

private:
    // Hands a script file to the running instance: TRUE when it took it
    // and this process is to end. A path too long to hand over, and one
    // that an instance whose end is under way refuses, is opened here.
    BOOL HandOverToRunningInstance(const CString& path) const;
    // The profile ("works"/"profile"): the environment's, or "Kiv.prf"
    // beside the environment file when that one names none or a file that
    // does not exist, written back.
    CString FindProfile() const;
    // The shell's file types, the ".mps" type and, with bServer, the
    // document's class and server, written to the registry as one change:
    // its file is written once, with all of them or none. FALSE when a
    // write failed.
    BOOL RegisterTypesAndClasses(BOOL bServer);
    // A start for other programs whose clients have all gone: a window the
    // user never saw ends the program; once shown, it is the user's.
    void EndIfNeverShown();

    CNoticingProfileStore m_profileStore{m_settingsNotice};
};

// The application object as the program's own class; NULL when the
// application is of another class.
CKivApp* GetKivApp();
// The application's overlay container; NULL before the map exists.
COverlayContainer* GetAppOverlayContainer();
