/*
 * Carries the application from start to exit and routes files, commands and settings on the way.
 * AfxWinMain finds the CWinApp that its constructor registered, so that object must exist before
 * the entry runs. InitInstance comes first, then Run stays in Qt's event loop until the main
 * window's end stops it, and ExitInstance saves the recent files. Between messages a timer drives
 * OnIdle. Files are opened by asking the templates in m_templateList, and the profile functions go
 * through one store under m_pszProfileName.
 */
#include "winapp.h"

#include "commandids.h"
#include "commandlineinfo.h"
#include "cursor.h"
#include "doctemplate.h"
#include "document.h"
#include "errorbarrier.h"
#include "framewnd.h"
#include "profilestore.h"
#include "recentfilelist.h"
#include "view.h"
#include "wndinternal.h"

#include "platform/com/classesroot.h"
#include "platform/text/cp932.h"
#include "platform/text/qtext.h"

#include <QPrinter>
#include <QtCore/QTimer>
#include <algorithm>
#include <cctype>
#include <string_view>
#include <QtWidgets/QApplication>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp* g_pApp = nullptr;

} // namespace

BEGIN_COMMAND_MAP(CWinApp, CCmdTarget)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_COMMAND_MAP()

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }

CWinApp::CWinApp(const char* lpszAppName) : m_pszAppName(lpszAppName)
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // GetNext moves pos on before the template it returned is deleted, so the walk does not depend
    // on the deleted object.
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos)
        delete static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    EnsureApplicationHooks();
    RestartIdle();
    // OnMainWindowDestroyed ends the loop only while this flag is set, so it is up for exactly the
    // time exec runs. The process's result comes from ExitInstance, not from exec.
    m_bRunning = true;
    QApplication::exec();
    m_bRunning = false;
    return ExitInstance();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0 && m_pMainWnd)
        m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // Count 0 sends the update and answers TRUE, count 1 answers FALSE: two passes after a
    // message, then the timer stops.
    return lCount < 1;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // The message's own window is asked first, then its parents up to and including the main
    // window; the first to answer TRUE ends the search. A handle with no CWnd gives FALSE at once.
    for (CWnd* window = CWnd::FromHandle(pMsg->hwnd); window; window = window->GetParent()) {
        if (window->PreTranslateMessage(pMsg))
            return TRUE;
        if (window == m_pMainWnd)
            break;
    }
    return FALSE;
}

void CWinApp::RestartIdle()
{
    // The count goes back to 0 even if the timer is still running, so a message that arrives
    // between passes gets its bar update too.
    m_lIdleCount = 0;
    if (!QCoreApplication::instance())
        return;
    if (!m_pIdleTimer) {
        m_pIdleTimer = std::make_unique<QTimer>();
        // A zero interval makes Qt fire the timer once the waiting events are handled, which is
        // what makes it an idle signal.
        m_pIdleTimer->setInterval(0);
        QObject::connect(m_pIdleTimer.get(), &QTimer::timeout, [this] { OnIdleTimer(); });
    }
    if (!m_pIdleTimer->isActive())
        m_pIdleTimer->start();
}

void CWinApp::OnIdleTimer()
{
    const CDispatchGuard guard;
    // A pass that threw is the last until the next message.
    BOOL more = FALSE;
    AfxCallHandler([&] { more = OnIdle(m_lIdleCount++); });
    if (!more && m_pIdleTimer)
        m_pIdleTimer->stop();
}

void CWinApp::OnMainWindowDestroyed()
{
    m_pMainWnd = nullptr;
    // Not quit(), which Qt drops while any other top-level window (a splash,
    // a modeless dialog) declines to close.
    if (m_bRunning)
        QCoreApplication::exit(0);
}

// ---------------------------------------------------------------------------
// Documents

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templateList.AddTail(pTemplate); }

POSITION CWinApp::GetFirstDocTemplatePosition() const { return m_templateList.GetHeadPosition(); }

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName)
{
    CDocTemplate* best = nullptr;
    CDocument* open = nullptr;
    auto bestMatch = CDocTemplate::noAttempt;
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) {
        CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        CDocument* match = nullptr;
        const auto confidence = docTemplate->MatchDocType(lpszFileName, match);
        // The comparison is strict, so of two templates with equal confidence the one added first
        // is kept. If none rises above noAttempt, best stays null and so does the result.
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = docTemplate;
            open = match;
        }
    }
    // A file that is already open is not loaded a second time: the frame of its first view comes
    // forward and the open document is returned.
    if (bestMatch == CDocTemplate::yesAlreadyOpen && open) {
        POSITION viewPos = open->GetFirstViewPosition();
        if (CView* view = viewPos ? open->GetNextView(viewPos) : nullptr)
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->ActivateFrame();
        return open;
    }
    return best ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::AddToRecentFileList(const char* lpszPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos)
        GetNextDocTemplate(pos)->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::SaveAllModified()
{
    POSITION pos = GetFirstDocTemplatePosition();
    // The first template that refuses ends the walk, and the later ones are not asked.
    while (pos)
        if (!GetNextDocTemplate(pos)->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::OnFileNew()
{
    POSITION pos = GetFirstDocTemplatePosition();
    // New documents come from the template added first; a null name asks it for an empty document.
    if (pos)
        GetNextDocTemplate(pos)->OpenDocumentFile(nullptr);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // Paths begin with '/' here, so '/' introduces a flag only before a
    // plain word ("/Embedding"); '-' always does.
    const auto isFlag = [](const CString& argument) {
        // A lone "-" or "/" is too short to be a flag and goes on as a plain parameter. "-5"
        // becomes the flag "5", while "/home/a.txt" stays a path because of its second slash and
        // its dot.
        if (argument.GetLength() < 2 || (argument[0] != '-' && argument[0] != '/'))
            return false;
        const std::string_view word = argument.view().substr(1);
        return argument[0] == '-' ||
               std::all_of(word.begin(), word.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); });
    };
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        const CString& argument = m_arguments[i];
        const BOOL bFlag = isFlag(argument);
        // The string from Mid lives until ParseParam returns, so the pointer is good for that call
        // alone. The last argument is marked as such.
        rCmdInfo.ParseParam(bFlag ? argument.Mid(1).GetString() : argument.GetString(), bFlag,
                            i + 1 == m_arguments.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command route goes first, so a handler for ID_FILE_NEW replaces the plain OnFileNew.
        // Neither reports a document, so the existence of a main window stands for success.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    default:
        return TRUE;
    }
}

CString CWinApp::GetOpenCommand() const
{
    return CString(platform::text::FromQString(QCoreApplication::applicationFilePath())) + " \"%1\"";
}

void CWinApp::RegisterShellFileTypes()
{
    const std::string command = GetOpenCommand().str();
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) {
        const CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        CString typeId;
        CString typeName;
        CString extension;
        if (!docTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty())
            continue;
        docTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName);
        const std::string key(typeId.GetString());
        // The extension is written last, once the type's name and command are in place, so a
        // failed write does not leave it pointing at a type without a command. For type
        // "Foo.Document" and extension ".foo", the command goes under
        // "Foo.Document\shell\open\command" and ".foo" gets the value "Foo.Document".
        if (!platform::com::SetClassesString(key, nullptr, typeName.GetString()) ||
            !platform::com::SetClassesString(key + "\\shell\\open\\command", nullptr, command))
            continue;
        if (docTemplate->GetDocString(extension, CDocTemplate::filterExt) && extension[0] == '.')
            platform::com::SetClassesString(extension.GetString(), nullptr, key);
    }
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return;
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    // The command range covers sixteen entries whatever the list's size. The third item gives
    // index 2; an index past the list or an empty slot is ignored.
    if (index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].IsEmpty())
        return;
    // The entry is copied: opening may reorder the list.
    const CString path = (*m_pRecentFileList)[index];
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);
}

void CWinApp::OnAppExit()
{
    // WM_CLOSE rather than DestroyWindow, so that the window can still ask about unsaved work and
    // refuse.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---------------------------------------------------------------------------
// Profile

void CWinApp::SetProfileStore(CProfileStore* pStore) { m_pProfileStore = pStore; }

CString CWinApp::GetProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszDefault)
{
    if (!m_pProfileStore)
        return CString(lpszDefault);
    return m_pProfileStore->GetString(m_pszProfileName, lpszSection, lpszEntry, lpszDefault ? lpszDefault : "");
}

UINT CWinApp::GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault)
{
    if (!m_pProfileStore)
        return static_cast<UINT>(nDefault);
    // Negative values survive the unsigned result: -1 comes back as 4294967295, and a cast to int
    // makes it -1 again.
    return static_cast<UINT>(m_pProfileStore->GetInt(m_pszProfileName, lpszSection, lpszEntry, nDefault));
}

BOOL CWinApp::WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue)
{
    return m_pProfileStore && m_pProfileStore->WriteString(m_pszProfileName, lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue)
{
    CString value;
    value.Format("%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, value);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // Read before the early return, so that the print setup is loaded even when no recent files
    // are wanted. The profile name has to be set before this call.
    ReadPrintSetup();
    if (nMaxMRU == 0)
        return;
    m_pRecentFileList = std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", static_cast<int>(nMaxMRU));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

// The :: is needed; without it the member would call itself without end.
HCURSOR CWinApp::LoadStandardCursor(UINT nIDCursor) const { return ::LoadStandardCursor(nIDCursor); }

void CWinApp::BeginWaitCursor() { ::BeginWaitCursor(); }

void CWinApp::EndWaitCursor() { ::EndWaitCursor(); }

int AfxWinMain(int argc, char** argv)
{
    QApplication application(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    // Qt takes its own options out of argc and argv when QApplication is made, so this loop sees
    // what is left.
    for (int i = 1; i < argc; ++i)
        app->m_arguments.emplace_back(platform::text::Utf8ToCp932(argv[i]).c_str());
    // A start that threw was told of, and is a start that failed.
    BOOL started = FALSE;
    AfxCallHandler([&] { started = app->InitInstance(); });
    // A failed start can leave a main window behind. It is destroyed, and ExitInstance runs
    // although the message loop never did.
    if (!started) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
