#include "kivapp.h"

#include "aboutdlg.h"
#include "desktopopen.h"

#include "hyperlinktarget.h"
#include "kivdoc.h"
#include "kivdocautomation.h"
#include "kivdoctemplate.h"
#include "kivview.h"
#include "mainframe.h"
#include "resourceids.h"
#include "splashwnd.h"

#include "app/map/mapcoordadapter.h"
#include "app/overlays/overlaycontainer.h"
#include "foundation/cutoutindex.h"
#include "foundation/environsettings.h"
#include "foundation/filekind.h"
#include "foundation/initwaitdlg.h"
#include "foundation/stringids.h"
#include "platform/com/classesroot.h"
#include "platform/files/fileattributes.h"
#include "platform/files/nativepath.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "platform/text/qtext.h"
#include "platform/win/aftermodal.h"
#include "platform/win/commandlineinfo.h"
#include "platform/win/cursor.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"
#include "platform/win/qttranslations.h"
#include "platform/win/remotewindow.h"

#include <QtCore/QDir>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QImage>

namespace {

using platform::text::Cp932Literal;

constexpr UINT kRecentFiles = 4;
// The splash stays this long after the start-up, unless a key or a click
// closes it first.
constexpr int kSplashAfterStartMs = 1000;
constexpr const char* kScriptTypeId = "Vstrn.Zazodoraz";
constexpr const char* kScriptExtension = ".mps";

bool FileExists(const char* path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

} // namespace

BEGIN_COMMAND_MAP(CKivApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup)
    ON_COMMAND(ID_HELP_FINDER, OnHelp)
    ON_COMMAND(ID_HELP_INDEX, OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, OnHelp)
    ON_COMMAND(ID_DEFAULT_HELP, OnHelp)
END_COMMAND_MAP()

CKivApp* GetKivApp() { return dynamic_cast<CKivApp*>(AfxGetApp()); }

COverlayContainer* GetAppOverlayContainer()
{
    const CKivApp* app = GetKivApp();
    return app ? app->m_pOverlayContainer.get() : nullptr;
}

COverlayContainer* CKivApp::CreateOverlayContainer(CKivMap* pMap)
{
    DestroyOverlayContainer();
    m_pCoordAdapter = std::make_unique<CMapCoordAdapter>(pMap);
    m_pOverlayContainer = std::make_unique<COverlayContainer>(pMap, m_pCoordAdapter.get());
    return m_pOverlayContainer.get();
}

void CKivApp::DestroyOverlayContainer()
{
    m_pOverlayContainer.reset();
    m_pCoordAdapter.reset();
}

CKivApp::CKivApp() = default;

CKivApp::~CKivApp() = default;

BOOL CKivApp::InitInstance()
{
    InstallQtTranslations();
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // A link to a place is shown by the running program, else by this one
    // once its map is ready; it is no file to open.
    CString linkLocation;
    const BOOL linkStart = SplitHyperlinkArgument(cmdInfo.m_strFileName, linkLocation);
    if ((linkStart || GetFileKind(cmdInfo.m_strFileName) == FILEKIND_SCRIPT) &&
        HandOverToRunningInstance(cmdInfo.m_strFileName))
        return FALSE;
    // Any other file is opened once the program has started, as the person
    // opens one then: the frame comes up first, with its map.
    CString startFile;
    if (!linkStart && cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen)
        startFile = cmdInfo.m_strFileName;
    if (linkStart || !startFile.IsEmpty()) {
        cmdInfo.m_strFileName.Empty();
        cmdInfo.m_nShellCommand = CCommandLineInfo::FileNew;
    }

    const CWaitCursor wait;
    CString docStrings = LoadText(IDR_MAINFRAME);
    m_pszAppName = docStrings.Left(docStrings.Find('\n'));
    CSplashWnd::EnableSplashScreen(cmdInfo.m_bShowSplash);
    try {
        LoadBookShelf();
    } catch (const CException& error) {
        CString message;
        message.Format(LoadText(IDS_STARTUP_FAILED), error.what());
        AfxMessageBox(message, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    CSplashWnd::ShowSplashScreen(nullptr);

    // The application's own profile (the recent files) lives with the
    // user's settings, as it lived in the system folder; on a fresh machine
    // its folder is made, or nothing it keeps would be written.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kiv";
    QDir().mkpath(folder);
    m_pszProfileName = platform::text::FromQString(folder + "/VSTRN98.INI").c_str();
    SetProfileStore(&m_profileStore);
    LoadStdProfileSettings(kRecentFiles);

    auto* docTemplate =
        new CKivDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CKivDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CKivView));
    AddDocTemplate(docTemplate);
    m_server.ConnectTemplate(CLSID_VstrnMapDocument, docTemplate, FALSE);
    // A start for another program registers no server of its own.
    const BOOL registered = RegisterTypesAndClasses(!cmdInfo.m_bRunEmbedded && !cmdInfo.m_bRunAutomated);

    m_pFrameSettings =
        std::make_unique<CFrameSettings>(FindProfile(), LoadText(IDS_PROFILE_SETTING), LoadText(IDS_CHILD_SETTING));
    docTemplate->SetFrameSettings(m_pFrameSettings.get());

    // No program here embeds documents: such a start ends.
    if (cmdInfo.m_bRunEmbedded)
        return FALSE;
    // Started for another program: the document is served hidden until
    // that program shows it (ShowWindow); without a bus to serve it on,
    // the start ends. Only its clients know of a hidden program, so it
    // ends when they have gone, or when none came.
    if (cmdInfo.m_bRunAutomated) {
        m_server.SetClientsGoneHandler([this] { EndIfNeverShown(); }, m_nFirstClientWaitMs);
        auto* doc = dynamic_cast<CKivDoc*>(docTemplate->OpenDocumentFile(nullptr, FALSE));
        return doc && m_server.ServeDocument(doc->GetIDispatch(FALSE));
    }
    // The file types all live in one hive: its failure is told once.
    if (!registered)
        m_settingsNotice.TellUnsaved(
            platform::files::StoredPathOf(platform::registry::HiveFile(HKEY_CLASSES_ROOT)).c_str());
    m_pFrameSettings->m_bRestoreArea = TRUE;
    if (!ProcessShellCommand(cmdInfo))
        return FALSE;
    m_pFrameSettings->m_bRestoreArea = FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        if (auto* doc = dynamic_cast<CKivDoc*>(frame->GetActiveDocument()))
            m_server.ServeDocument(doc->GetIDispatch(FALSE));
    if (m_pMainWnd)
        m_pMainWnd->DragAcceptFiles();
    SetupFromEnvironment();
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd); frame && !startFile.IsEmpty())
        frame->OpenWhenOnScreen(startFile);
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame && linkStart) {
        if (auto* doc = dynamic_cast<CKivDoc*>(frame->GetActiveDocument())) {
            doc->m_bFirstNavigation = TRUE;
            doc->m_strStartLocation = linkLocation;
            doc->m_bStartNavigation = TRUE;
        }
    }
    QTimer::singleShot(kSplashAfterStartMs, [] { CSplashWnd::HideSplashScreen(); });
    return TRUE;
}

BOOL CKivApp::RegisterTypesAndClasses(BOOL bServer)
{
    // Each value set alone would rewrite the hive's whole file: a first
    // start would write it a score of times.
    platform::registry::CRegistryTransaction transaction;
    RegisterShellFileTypes();
    BOOL registered = RegisterZazOdorazType();
    if (bServer)
        registered = m_server.UpdateRegistry() && registered;
    return transaction.Commit() == ERROR_SUCCESS && registered;
}

BOOL CKivApp::HandOverToRunningInstance(const CString& path) const
{
    if (static_cast<DWORD>(path.GetLength()) + 1 > kMaxHandedPath)
        return FALSE;
    const auto running = CRemoteWindow::Find(LoadText(IDS_FRAME_CLASS));
    if (!running)
        return FALSE;
    LRESULT allowsAnother = 1;
    if (!running->SendMessage(WM_KIV_ALLOWMULTIINSTANCE, 0, 0, &allowsAnother) || allowsAnother != 0)
        return FALSE;
    const COPYDATASTRUCT data{kCopyDataOpenFile, static_cast<DWORD>(path.GetLength() + 1), path.GetString()};
    LRESULT taken = 0;
    if (!running->SendCopyData(data, &taken))
        return FALSE;
    // A program whose end began since it was asked refuses the file: this
    // start opens it itself, also when that program has gone meanwhile.
    return taken != 0;
}

void CKivApp::EndIfNeverShown()
{
    // A question on the screen has been seen, and waits for its answer.
    if (!m_pMainWnd || !m_pMainWnd->GetSafeHwnd() || m_pMainWnd->IsWindowVisible() || IsModalWindowOpen())
        return;
    m_pMainWnd->DestroyWindow();
}

void CKivApp::LoadBookShelf()
{
    m_pBookShelf.reset();
    CInitWaitDlg waitDialog;
    waitDialog.Create();
    struct CloseOnExit {
        CInitWaitDlg& dialog;
        ~CloseOnExit() { dialog.DestroyWindow(); }
    } closeOnExit{waitDialog};
    m_pBookShelf = std::make_unique<CKivBookShelf>(LoadText(IDS_REG_KIV30), LoadText(IDS_REG_DIRECTORIES),
                                                   LoadText(IDS_REG_INIFILE));
    LoadCutOutBooks(CEnvironSettings(m_pBookShelf->m_strIniPath).m_strCutFile);
}

void CKivApp::LoadCutOutBooks(const CString& listPath)
{
    for (const CCutOutIndexEntry& entry : ReadCutOutIndex(listPath, LoadText(IDS_KIV_INI)))
        m_pBookShelf->AddBook(entry.m_strName, entry.m_strIniFile);
}

CString CKivApp::FindProfile() const
{
    CEnvironSettings environment(m_pBookShelf->m_strIniPath);
    const CString stored = environment.m_strProfile;
    // A named file that does not exist gives way to the default beside the
    // environment file, which is written back. Until a first close has
    // written the default's file, every start finds it missing: writing
    // the file's own value back (emptied, then set again) would only
    // rewrite it unchanged, so it is written only when the value changes.
    CString profile = stored;
    if (!profile.IsEmpty() && !FileExists(profile))
        profile.Empty();
    if (profile.IsEmpty())
        profile = environment.GetDirectory() + LoadText(IDS_KIV_PRF);
    if (profile != stored)
        environment.SetProfile(profile);
    return profile;
}

void CKivApp::SetupFromEnvironment()
{
    try {
        m_strHelpFile = CEnvironSettings(AppIniFile()).m_strHelpFile;
    } catch (const CINIFileException&) {
        // The start-up has told the user of the environment file.
    }
    // The map-colour and area menus follow the first area shown.
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) {
        frame->FreeAreaList();
        frame->BuildAreaList();
    }
    // The move cursor's picture is the platform's open hand.
    static const HCURSOR moveCursor = AddCursor(QCursor(Qt::OpenHandCursor));
    m_hMoveCursor = moveCursor;
    if (!m_hMapIcon)
        m_hMapIcon = CreateIconFromImage(QImage(QStringLiteral(":/vstrn98/icons/%1").arg(IDI_MAP)));
    m_hCrossCursor = LoadStandardCursor(IDC_CROSS);
}

void CKivApp::OnHelp()
{
    // Every help command opens the one page: the desktop shows it.
    OpenPageWithDesktop(m_pMainWnd, m_strHelpFile, "ヘルプファイル");
}

BOOL CKivApp::RegisterZazOdorazType()
{
    CString commandKey;
    commandKey.Format("%s\\shell\\open\\%s", kScriptTypeId, "command");
    if (!SetClassesRootValue(kScriptTypeId, "Vistrano Zazodoraz") ||
        !SetClassesRootValue(commandKey, GetOpenCommand()))
        return FALSE;
    const auto current = platform::com::QueryClassesString(kScriptExtension);
    if (!current || current->empty() || *current == kScriptTypeId) {
        if (!SetClassesRootValue(kScriptExtension, kScriptTypeId))
            return FALSE;
    }
    return SetClassesRootValue(kScriptExtension, "application/x-zazodoraz", "Content Type");
}

BOOL CKivApp::SetClassesRootValue(const char* lpszKey, const char* lpszValue, const char* lpszValueName)
{
    return platform::com::SetClassesString(lpszKey, lpszValueName, lpszValue);
}

BOOL CKivApp::PreTranslateMessage(MSG* pMsg)
{
    CSplashWnd::PreTranslateAppMessage(pMsg);
    return CWinApp::PreTranslateMessage(pMsg);
}

BOOL CKivApp::OnIdle(LONG lCount)
{
    if (CWinApp::OnIdle(lCount))
        return TRUE;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (!frame || !frame->GetSafeHwnd())
        return FALSE;
    auto* doc = dynamic_cast<CKivDoc*>(frame->GetActiveDocument());
    return doc && doc->OnIdle();
}

int CKivApp::ExitInstance()
{
    m_server.StopServing();
    CSplashWnd::HideSplashScreen();
    DestroyIcon(m_hMapIcon);
    m_hMapIcon = 0;
    m_pFrameSettings.reset();
    DestroyOverlayContainer();
    m_pBookShelf.reset();
    return CWinApp::ExitInstance();
}

void CKivApp::OnAppAbout() { CAboutDlg(m_pMainWnd).DoModal(); }

void CKivApp::OnFileOpen()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST,
                       Cp932Literal("JPEG画像ﾌｧｲﾙ (*.jpg *.jpe *.jpeg)|*.jpg;*.jpe;*.jpeg|"
                                    "Exif-TIFF画像ﾌｧｲﾙ (*.tif *.tiff)|*.tif;*.tiff|すべてのﾌｧｲﾙ (*.*)|*.*||")
                           .c_str(),
                       m_pMainWnd);
    if (dialog.DoModal() == IDOK && !dialog.GetPathName().IsEmpty())
        OpenDocumentFile(dialog.GetPathName());
}
