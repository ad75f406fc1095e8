#pragma once
// CWinApp: the application object. There is one at a time (AfxGetApp); it
// owns the document templates and the recent-file list, keeps the main
// window, reads and writes the profile through its profile store, gives
// every input and posted message to PreTranslateMessage first, and calls
// OnIdle while nothing else is to be done: after each message the count
// starts at 0 and OnIdle is called with 1, 2 ... for as long as it answers
// TRUE. User-interface thread only.

#include "cmdtarget.h"
#include "profilestore.h"
#include "wnd.h"

#include "platform/core/cstring.h"
#include "platform/core/lists.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CProfileStore;
class CRecentFileList;
class QPrinter;
class QTimer;
struct CPrinterDefaults;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(const char* lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Runs the message loop until the main window is gone; ExitInstance's result.
    virtual int Run();
    // lCount 0 updates the main frame's bars; the base wants one more pass.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Documents. The application owns the templates it is given.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    // Opens through the template that fits the file best.
    virtual CDocument* OpenDocumentFile(const char* lpszFileName);
    virtual void AddToRecentFileList(const char* lpszPathName);
    void CloseAllDocuments(BOOL bEndSession);
    BOOL SaveAllModified();
    void OnFileNew();

    // The command line: each parameter of m_arguments to the record's
    // ParseParam; then what it asks for done (a new document, the file
    // opened, or nothing). FALSE when that failed.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    // Each template's document type in HKEY_CLASSES_ROOT: the file
    // extension names the type, whose "open" command runs this program on
    // the file.
    void RegisterShellFileTypes();
    // What opens a file with this program: its path and the file's
    // placeholder in quotes (CP932).
    CString GetOpenCommand() const;

    // The profile: the file m_pszProfileName names, through the store.
    void SetProfileStore(CProfileStore* pStore);
    CString GetProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszDefault = nullptr);
    UINT GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault);
    BOOL WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue);
    BOOL WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue);
    // Reads the recent-file list of nMaxMRU entries.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();

    // The printer the program prints on: the one the user chose in the print
    // setup while the print server has it, else the default printer of the
    // moment (printerdefaults.h), looked up at each call, so that a print
    // finds a printer added or made the default since the last; the same
    // printer is kept with the paper and orientation the print setup chose.
    // NULL when there is no printer.
    QPrinter* GetPrinter();
    // What that printer prints with; FALSE without a printer.
    BOOL GetPrinterDeviceDefaults(CPrinterDefaults* pDefaults);
    // The print setup: the user chooses the printer among those there are,
    // with or without a default, and its paper, paper source and
    // orientation; the whole choice is kept in the profile for the next
    // start.
    void OnFilePrintSetup();
    // What of the kept choice the printer no longer offers and what it
    // prints with instead (CP932), once; empty when the whole choice holds.
    // The print settings sheet tells it.
    CString TakePrintSetupNotice();
    // The printer, or, when there is none, the one the user chooses in the
    // print setup run now, as the old platform's print dialog asked where
    // there was no default printer. NULL when the user cancels, or when
    // there is no printer to choose: the setup says so when bTellNone,
    // else it is not run.
    QPrinter* ChoosePrinterIfNone(BOOL bTellNone);

    HCURSOR LoadStandardCursor(UINT nIDCursor) const;
    void BeginWaitCursor();
    void EndWaitCursor();

    // Starts the idle time over; called after each message.
    void RestartIdle();
    // The main window is gone: the message loop ends.
    void OnMainWindowDestroyed();

    CWnd* m_pMainWnd = nullptr;
    CString m_pszAppName;
    // The profile file the profile functions use (a string, not a pointer).
    CString m_pszProfileName;
    int m_nCmdShow = SW_SHOWNORMAL;
    // The parameters after the program's name (CP932), as AfxWinMain found them.
    std::vector<CString> m_arguments;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;

protected:
    void OnOpenRecentFile(UINT nID);
    // The recent files in the menu at ID_FILE_MRU_FILE1.
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    void OnAppExit();
    DECLARE_COMMAND_MAP()

private:
    void OnIdleTimer();
    // The choice of the last print setup, from the profile.
    void ReadPrintSetup();
    // Gives a new printer the kept orientation, paper and source, as far
    // as it offers them; notes what it does not.
    void ApplyPrintSetup(QPrinter& printer, const QString& name);

    CPtrList m_templateList;
    CProfileStore* m_pProfileStore = &PrivateProfileStore();
    std::unique_ptr<QTimer> m_pIdleTimer;
    std::unique_ptr<QPrinter> m_pPrinter;
    std::string m_strPrinterKey;  // of m_pPrinter, or of there being none
    QString m_strChosenPrinter;   // in the print setup; empty: the default
    short m_nChosenOrientation = 0;  // in the print setup; 0: the printer's own
    QString m_strChosenPaper;   // QPageSize key; empty: the printer's own
    QString m_strChosenSource;  // print server's keyword; empty: the printer's own
    QString m_strPrintSetupNotice;
    // Printers replaced by another default, kept to the end: a preview may
    // still print on one.
    std::vector<std::unique_ptr<QPrinter>> m_retiredPrinters;
    LONG m_lIdleCount = 0;
    bool m_bRunning = false;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// The program's entry: makes the Qt application, runs InitInstance and then
// the message loop of the one CWinApp; the process's exit code.
int AfxWinMain(int argc, char** argv);
