#include "kivdoc.h"

#include "browser.h"
#include "contextmenus.h"
#include "gpslink.h"
#include "inputhandler.h"
#include "kivapp.h"
#include "kivdocautomation.h"
#include "kivview.h"
#include "mainframe.h"
#include "mapdrivers.h"
#include "maptexts.h"
#include "navigationdlgs.h"
#include "profilesection.h"
#include "resourceids.h"
#include "waitwindow.h"

#include "app/export/cutoutdlg.h"
#include "app/export/zaurussenddlg.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/overlaycontainer.h"
#include "app/points/mpsscript.h"
#include "app/search/kivsearchdb.h"
#include "app/search/phonenumberupdatedlg.h"
#include "app/traffic/interchangemarks.h"
#include "app/traffic/kivtapiline.h"
#include "app/traffic/modemsettingsdlg.h"
#include "foundation/arcmsec.h"
#include "foundation/contentssettings.h"
#include "foundation/environsettings.h"
#include "foundation/filekind.h"
#include "foundation/iconcache.h"
#include "foundation/kivbookcatalog.h"
#include "foundation/kivbookshelf.h"
#include "platform/com/oleexception.h"
#include "platform/core/archive.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/core/stdiofile.h"
#include "platform/files/atomicfile.h"
#include "platform/files/filefind.h"
#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"
#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"
#include "platform/win/messages.h"
#include "platform/win/view.h"
#include "resources/vstrn98ocx/controldispids.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

IMPLEMENT_DYNCREATE(CKivDoc, CDocument)

BEGIN_EVENTSINK_MAP(CKivDoc, CDocument)
    ON_EVENT(CKivDoc, kMapControlID, eventidAreaChanged, OnMapEvent2, VTS_BSTR VTS_BSTR)
    ON_EVENT(CKivDoc, kMapControlID, eventidLayerChanged, OnMapEvent3, VTS_I4 VTS_I4)
    ON_EVENT(CKivDoc, kMapControlID, eventidMapScroll, OnMapEvent10, VTS_R8 VTS_R8)
    ON_EVENT(CKivDoc, kMapControlID, eventidMapMoved, OnMapMoved, VTS_I4 VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

namespace {

// "X:\...", "X:/...", "\\server\..." or a native "/...": a folder that is
// the same wherever the program runs. An empty or relative one would put
// "temp" at the root or in the current folder, whose files are not ours.
bool IsAbsolutePath(const CString& path)
{
    const std::string_view text = path.view();
    if (text.size() >= 3 && text[1] == ':')
        return text[2] == '\\' || text[2] == '/';
    return text.starts_with('/') || text.starts_with("\\\\");
}


using platform::text::Cp932Literal;


// The bookmark file the environment file names; empty without one.
CString BookmarkFilePath()
{
    try {
        return CEnvironSettings(AppIniFile()).m_strBookmarkFile;
    } catch (const CINIFileException&) {
        return CString();
    }
}


// The lines of a bookmark file: its header, then the folder records.
bool IsBookmarkFile(const CStringArray& lines)
{
    if (lines.GetSize() == 0)
        return false;
    CString header = lines[0];
    header.MakeUpper();
    return header.Find("VISTRANO98") >= 0 && header.Find("BOOKMARK") >= 0;
}

// Each line followed by "\n", as the bookmark file has always been written.
std::string JoinLines(const CStringArray& lines)
{
    std::string bytes;
    for (int i = 0; i < lines.GetSize(); ++i)
        bytes.append(lines[i].GetString()).push_back('\n');
    return bytes;
}

} // namespace

CString AppIniFile()
{
    const CKivApp* app = GetKivApp();
    return app && app->m_pBookShelf ? app->m_pBookShelf->m_strIniPath : CString();
}

CKivDoc::CKivDoc()
    : m_pGpsStations(std::make_unique<CGpsStationTable>(&m_map)),
      m_pHistory(std::make_unique<CPlaceHistory>()),
      m_pSearchHost(std::make_unique<CDocSearchHost>(*this)),
      m_pTollHost(std::make_unique<CDocTollHost>(*this)),
      m_pAtisHost(std::make_unique<CDocAtisHost>(*this)),
      m_pDictionaryHost(std::make_unique<CDocDictionaryHost>(*this)),
      m_pBrowser(std::make_unique<CDefaultBrowser>())
{
    m_pDispatch = new CKivDocDispatch(this);
    for (size_t i = 0; i < std::size(kContextMenuIds); ++i)
        LoadContextMenu(m_contextMenus[i], kContextMenuIds[i]);
    const CString iniFile = AppIniFile();
    m_pSearchDB = std::make_unique<CKivSearchDB>(m_pSearchHost.get(), iniFile);
    EmptyTemporaryFolder(iniFile);
    CString stockFile;
    if (!iniFile.IsEmpty()) {
        try {
            const CEnvironSettings settings(iniFile);
            m_nModemId = settings.GetModemId();
            m_bHandsFree = settings.GetHandsFree();
            stockFile = settings.m_strMpsStockFile;
            m_strBrowser = settings.m_strInternetCommandPath;
        } catch (const CINIFileException&) {
            // The start-up has told the user of the environment file.
        }
    }
    m_pGenreTable = std::make_unique<CGenreTable>(stockFile);
    m_pGenreObjects = std::make_unique<CGenreObjectList>(m_pGenreTable.get(), &m_genreHost);
    m_pGenreTable2 = std::make_unique<CGenreTable>(stockFile);
    m_pGenreObjects2 = std::make_unique<CGenreObjectList>(m_pGenreTable2.get(), &m_genreHost);
}

CKivDoc::~CKivDoc()
{
    CloseTrafficWindow();
    m_pDispatch->Detach();
    m_pDispatch->Release();
    if (m_bIconsLoaded) {
        DestroyIcon(CIconCache::GetDefaultIcon());
        CIconCache::SetDefaultIcon(0);
    }
    // The lists and the toll marks take their layers out of the container
    // before it goes.
    m_pBookmarks.reset();
    m_pHistory.reset();
    m_pTollHost->CloseDatabase();
    m_pSearchHost->DeleteInternetGenreList();
    if (CKivApp* app = GetKivApp())
        app->DestroyOverlayContainer();
    const CString iniFile = AppIniFile();
    if (!iniFile.IsEmpty()) {
        try {
            CEnvironSettings settings(iniFile);
            if (settings.GetModemId() != m_nModemId)
                settings.SetModemId(m_nModemId);
            if (settings.GetHandsFree() != m_bHandsFree)
                settings.SetHandsFree(m_bHandsFree);
            // The browser the user chose is offered again next time.
            if (settings.m_strInternetCommandPath != m_strBrowser)
                settings.SetInternetCommandPath(m_strBrowser);
        } catch (const CINIFileException&) {
        }
    }
    // The form of the telephone numbers chosen for the area shown last is
    // kept as a change of area keeps it for the area left.
    SavePhoneNumberChange();
    EmptyTemporaryFolder(iniFile);
}

void CKivDoc::EmptyTemporaryFolder(const char* lpszIniFile)
{
    if (!*lpszIniFile)
        return;
    CString directory;
    try {
        directory = CEnvironSettings(lpszIniFile).m_strAddonDirectory;
    } catch (const CINIFileException&) {
        return;  // the start-up has told the user of the environment file
    }
    if (!IsAbsolutePath(directory))
        return;
    const CString folder = directory + "\\temp";
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "\\*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory())
            continue;
        try {
            CFile::Remove(folder + "\\" + finder.GetFileName());
        } catch (const CFileException&) {
            // A file in use stays until the next time.
        }
    }
}

std::vector<CKivDoc::CUserArea> CKivDoc::UserAreasOf(const CKivBookCatalog& catalogue)
{
    CStringArray names;
    catalogue.CopyNames(names);
    std::vector<CUserArea> areas;
    for (const CString& name : names)
        if (const CString* iniFile = catalogue.GetEntryInfo(name))
            areas.push_back({name, *iniFile});
    return areas;
}

BOOL CKivDoc::CreateMapControl(CWnd* pParent, const std::vector<CUserArea>& userAreas)
{
    if (!m_map.CreateMapControl(pParent))
        return TRUE;
    // The program shows its own menus over the map.
    const CContextMenu menu(m_map.GetContextMenu());
    menu.SetEnabled(FALSE);
    AppendUserAreas(userAreas);
    return TRUE;
}

void CKivDoc::AppendUserAreas(const std::vector<CUserArea>& userAreas)
{
    const CUserAreaCollection collection(m_map.GetUserAreaCollect());
    for (const CUserArea& area : userAreas) {
        // One area the control refuses leaves the others to be added.
        try {
            collection.Append(area.m_strAreaCode, area.m_strIniFile);
        } catch (const COleDispatchException&) {
        }
    }
}

void CKivDoc::ShowMapWindow(int nCmdShow)
{
    if (m_map.GetSafeHwnd())
        m_map.ShowWindow(nCmdShow);
}

void CKivDoc::SizeMapWindow(int cx, int cy)
{
    if (m_map.GetSafeHwnd())
        m_map.MoveWindow(0, 0, cx, cy, TRUE);
}

void CKivDoc::ShowFirstArea()
{
    if (!m_map.GetSafeHwnd() || !m_map.GetAreaCode().IsEmpty())
        return;
    const CAreaCollect areas(m_map.GetAreaCollect());
    if (areas.GetCount() == 0)
        return;
    const CDispArea first(areas.GetItem(0));
    try {
        m_map.SetAreaCode(first.GetAreaCode());
    } catch (const COleDispatchException&) {
        // An area that cannot be opened leaves the map empty.
    }
}

void CKivDoc::InitAfterView()
{
    LoadIconCache();
    // The internet genre list joins here with the search's links.
    if (CKivApp* app = GetKivApp())
        app->CreateOverlayContainer(&m_map)->SetIconCache(m_pIconCache.get());
    LoadBookmarks();
    m_pSearchHost->CreateInternetGenreList();
    LoadAddOnScripts("", "");
    m_pWaitThread = std::make_unique<CUIThread>(&m_bWaiting);
    m_pWaitThread->InitInstance();
}

void CKivDoc::LoadIconCache()
{
    if (m_bIconsLoaded)
        return;
    POSITION views = GetFirstViewPosition();
    m_pIconCache = std::make_unique<CNamedIconCache>(views ? GetNextView(views) : nullptr);
    m_pIconCache->m_nMsgDataReady = RegisterWindowMessage("WM_ICONDATAREADY");
    m_pIconCache->m_nMsgProgress = RegisterWindowMessage("WM_ICONPROGRESS");
    CString count;
    count.LoadString(IDS_ICON_COUNT);
    for (int i = 0, icons = std::atoi(count.GetString()); i < icons; ++i) {
        CString key;
        key.LoadString(IDS_ICON_KEY_FIRST + i);
        if (const CResourceEntry* group = AfxGetModuleState().FindResource(RT_GROUP_ICON, IDI_ICON_GROUP_FIRST + i))
            m_pIconCache->AddResourceIcon(static_cast<DWORD>(std::atoi(key.GetString())), group);
    }
    CIconCache::SetDefaultIcon(LoadIcon(IDI_DEFAULT_ICON));
    m_bIconsLoaded = TRUE;
}

CIconCache* CKivDoc::GetIconCache() { return m_pIconCache.get(); }

BOOL CKivDoc::OnOpenDocument(const char* lpszPathName)
{
    m_strUnreadFile.Empty();
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    switch (GetFileKind(lpszPathName)) {
    case FILEKIND_SCRIPT:
        // A script that cannot be read leaves the one running or waiting as
        // it was, under its own name: it is read when it is opened, also
        // when it is to run only once the map is ready.
        if (m_bScriptsReady) {
            m_bRecordHistory = TRUE;
            if (!RunScript(lpszPathName)) {
                m_strUnreadFile = lpszPathName;
                return TRUE;
            }
            m_bScriptStarted = TRUE;
        } else if (auto script = LoadScript(lpszPathName)) {
            m_pPendingScript = std::move(script);
            m_strScriptPath = lpszPathName;
        } else {
            m_strUnreadFile = lpszPathName;
            return TRUE;
        }
        m_bScriptPending = TRUE;
        return TRUE;
    case FILEKIND_HYPERLINK:
        return TRUE;
    case FILEKIND_PHOTO: {
        CFile file;
        if (file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyNone) && file.GetLength() != 0) {
            file.Close();
            // An edit of the photo shown is asked about first, as its own
            // close asks: one whose save was not made keeps that photo and
            // the document as they were, out of the recent files.
            if (CMainFrame* frame = GetMainFrame();
                frame && frame->m_dlgExifInfo.GetSafeHwnd() && !frame->m_dlgExifInfo.QueryClosePhoto()) {
                m_strUnreadFile = lpszPathName;
                return TRUE;
            }
            m_strPhotoPath = lpszPathName;
            // A photo that could not be read was told of; the program goes
            // on (a start with it on the command line too), under its
            // earlier name.
            if (!OpenPhoto(lpszPathName))
                m_strUnreadFile = lpszPathName;
            SetModifiedFlag(FALSE);
            m_strPathName.Empty();
        } else {
            // Told as every file that cannot be opened is, and kept out of
            // the recent files as a photo that cannot be read is.
            FileMessageBox("%s を開けません。", lpszPathName, MB_ICONEXCLAMATION);
            m_strUnreadFile = lpszPathName;
        }
        return TRUE;
    }
    default:
        // The program opens no other kind as its document: told as a file
        // that cannot be opened, which the framework's open leaves to it.
        FileMessageBox("%s を開けません。", lpszPathName, MB_ICONEXCLAMATION);
        return FALSE;
    }
}

void CKivDoc::SetPathName(const char* lpszPathName, BOOL bAddToMRU)
{
    if (!m_strUnreadFile.IsEmpty() && m_strUnreadFile == lpszPathName) {
        m_strUnreadFile.Empty();
        return;
    }
    CDocument::SetPathName(lpszPathName, bAddToMRU);
}

void CKivDoc::OnCloseDocument()
{
    CloseScript();
    // Only a list that was read is written, to the file it was read from:
    // the file never loses the bookmarks of a run that could not read them,
    // and a session's bookmarks are not lost to settings that went bad.
    if (m_pBookmarks && !m_strBookmarkFile.IsEmpty()) {
        CStringArray lines;
        m_pBookmarks->WriteFile(lines);
        std::string bytes;  // the list's lines end in their line feeds
        for (int i = 0; i < lines.GetSize(); ++i)
            bytes += lines[i].GetString();
        if (platform::files::WriteFileAtomically(platform::files::NativePath(m_strBookmarkFile.str()), bytes) != 0) {
            FileMessageBox("%sに書き込めませんでした。", m_strBookmarkFile, MB_ICONEXCLAMATION);
        }
    }
    // The photo dialog goes with the document it asks of; what its edits
    // ask was asked before the close.
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_dlgExifInfo.GetDocument() == &m_photoHost) {
        if (frame->m_dlgExifInfo.GetSafeHwnd())
            frame->m_dlgExifInfo.CloseForEnd();
        frame->m_dlgExifInfo.SetDocument(nullptr);
    }
    // Cut-outs made or deleted since the dialog opened reach the index only
    // when it closes: the program's end closes it as its 終了 does.
    m_pCutOutHost->CloseDialog();
    m_pTollHost->CloseDatabase();
    m_pTollHost->CloseTollDialog();
    CloseLatLongDialog();
    CloseGeoDictionary();
    CDocument::OnCloseDocument();
}

void CKivDoc::Serialize(CArchive& ar)
{
    if (ar.IsLoading() || m_strPathName.IsEmpty())
        return;
    // A file that cannot be opened or read to its end raises its exception:
    // a save must not pass off part of the file, or none, as the copy.
    CStdioFile file(m_strPathName, CFile::modeRead | CFile::shareDenyNone | CFile::typeText);
    CString line;
    // Each line with its end: the copy is the text, not its lines run
    // together.
    while (file.ReadString(line))
        ar.WriteString(line + "\r\n");
}

BOOL CKivDoc::OnIdle()
{
    if (m_bScriptPending && m_bScriptsReady) {
        if (!m_bScriptStarted) {
            m_bRecordHistory = TRUE;
            if (m_pPendingScript)
                StartScript(m_strScriptPath, std::move(m_pPendingScript));
        } else {
            UpdateTitle();
        }
        m_bScriptPending = FALSE;
        m_bScriptStarted = FALSE;
    }
    if (m_bStartNavigation && m_bScriptsReady) {
        m_bStartNavigation = FALSE;
        Navigate(m_strStartLocation);
    }
    return m_bScriptPending || m_bStartNavigation;
}

BOOL CKivDoc::RunScript(const CString& path)
{
    // The file is read before the running script is closed: one that
    // cannot be read is told, and the running one goes on as it was.
    auto script = LoadScript(path);
    if (!script)
        return FALSE;
    StartScript(path, std::move(script));
    return TRUE;
}

std::unique_ptr<CMPSScript> CKivDoc::LoadScript(const CString& path)
{
    auto script = std::make_unique<CMPSScript>(m_pGenreObjects.get(), &m_genreHost, FALSE);
    if (!script->LoadFile(path))
        return nullptr;
    return script;
}

void CKivDoc::StartScript(const CString& path, std::unique_ptr<CMPSScript> script)
{
    // A runner that ends for a new run of its own file (a reload) leaves the
    // file to the new one: a downloaded file goes with the runner that ends
    // last, whatever ends it.
    if (m_pScript && path == m_strScriptPath)
        m_pScript->KeepScriptFile();
    CloseScript();
    if (!m_bGenreErrorTold && !m_pGenreTable->GetLoadError().IsEmpty()) {
        m_bGenreErrorTold = TRUE;
        AfxMessageBox(m_pGenreTable->GetLoadError());
    }
    m_pScript = std::make_unique<CMPSControler>(std::move(script), path, &m_map, this);
    m_pScript->ShowStepDialog(m_bScriptDebug);
    m_strScriptPath = path;
    if (CMainFrame* frame = GetMainFrame())
        frame->SendMessage(WM_KIV_SCRIPTTITLE, 1, reinterpret_cast<LPARAM>(path.GetString()));
    // A downloaded script's file goes with its runner: the place is its
    // add-on copy, or none.
    const CString lasting = m_pScript->GetLastingPath();
    if (!lasting.IsEmpty())
        RecordScriptPlace(lasting);
}

void CKivDoc::CloseScript()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SendMessage(WM_KIV_SHOWMESSAGEBAR);
    m_pScript.reset();
}

BOOL CKivDoc::OpenPhoto(const char* lpszPathName)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return FALSE;
    // The dialog reads the photo by the document's path; a photo it cannot
    // read leaves the path and the title shown before. The title is not
    // made again from the path: that may name a script closed since.
    const CString previousPath = GetPathName();
    const CString previousTitle = GetTitle();
    SetPathName(lpszPathName, FALSE);
    CExifInfoDlg& dialog = frame->m_dlgExifInfo;
    dialog.SetDocument(&m_photoHost);
    const BOOL read = dialog.GetSafeHwnd() ? dialog.OpenPhoto(FALSE) : dialog.Create(CExifInfoDlg::IDD, frame);
    if (!read) {
        m_strPathName = previousPath;
        SetTitle(previousTitle);
    }
    UpdateAllViews(nullptr);
    return read;
}

BOOL CKivDoc::LoadBookmarks()
{
    const CString stored = BookmarkFilePath();
    if (stored.IsEmpty())
        return FALSE;
    // Taken as this machine names it now: the drive table may not read by
    // the time the document closes.
    const CString path = platform::files::ShownPath(stored.str()).c_str();
    m_strBookmarkFile = path;
    // Without a list the menus would lose their rows for adding without a
    // word: the rows stay, and say why nothing can be added.
    const auto refuse = [this, &path](const char* fault) {
        m_strUnreadBookmarks = path;
        m_pszBookmarksFault = fault;
        FileMessageBox(fault, path);
        const CString row = Cp932Literal("ﾌﾞｯｸﾏｰｸに追加 ...").c_str();
        if (CMenu* menu = GetBookmarkMenu())
            menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_BOOKMARK_FIRST_FOLDER + 1, row);
        if (CMenu* context = GetViewContextMenu()) {
            context->InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR);
            context->InsertMenu(0, MF_BYPOSITION | MF_STRING, ID_BOOKMARK_FIRST_FOLDER + 1, row);
        }
        return FALSE;
    };
    const auto unread = [&refuse] { return refuse("%sがオープンできませんでした。"); };
    CStringArray lines;
    CStdioFile file;
    CFileException error;
    if (file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText, &error)) {
        try {
            CString line;
            while (file.ReadString(line)) {
                line.Remove('\r');
                if (!line.IsEmpty())
                    lines.Add(line);
            }
        } catch (const CFileException&) {
            // A file that could not be read to its end is the user's all the
            // same: it is neither replaced by the default nor, without a
            // list, written back when the document closes.
            return unread();
        }
    } else if (error.m_cause != CFileException::fileNotFound) {
        return unread();
    }
    // A file of other lines (a mistyped name in the settings, the header
    // lost) is the user's too; only one that holds nothing gets the default.
    if (lines.GetSize() > 0 && !IsBookmarkFile(lines))
        return refuse("%sはﾌﾞｯｸﾏｰｸﾌｧｲﾙではありません。");
    try {
        if (lines.GetSize() == 0)
            WriteBookmarkFile(path, lines);
    } catch (const CFileException&) {
        return unread();
    }
    m_pBookmarks = std::make_unique<CBookmarkList>(this);
    m_pBookmarks->LoadLines(lines);
    return TRUE;
}

BOOL CKivDoc::TellBookmarksUnread() const
{
    if (m_strUnreadBookmarks.IsEmpty())
        return FALSE;
    const std::string format = std::string(m_pszBookmarksFault) + "\nﾌﾞｯｸﾏｰｸの追加と編集はできません。";
    FileMessageBox(format.c_str(), m_strUnreadBookmarks, MB_ICONEXCLAMATION);
    return TRUE;
}

BOOL CKivDoc::WriteBookmarkFile(const char* lpszPath, CStringArray& lines)
{
    lines.RemoveAll();
    lines.Add("Vistrano98 Bookmark File");
    lines.Add("");
    lines.Add("{");
    lines.Add(Cp932Literal("FOLDERNAME:ﾒｲﾝ ﾌﾞｯｸﾏｰｸ").c_str());
    lines.Add("}");
    if (platform::files::WriteFileAtomically(platform::files::NativePath(lpszPath), JoinLines(lines)) != 0)
        throw CFileException(CFileException::generic, -1, lpszPath);
    return TRUE;
}

void CKivDoc::SetMarkPosition(BOOL bOn, const CLatLong* pPos)
{
    m_bPointMark = bOn;
    if (pPos)
        m_pointMark = *pPos;  // CLatLong folds the longitude
}

BOOL CKivDoc::GetMarkPosition(CLatLong* pPos) const
{
    if (pPos)
        *pPos = m_pointMark;
    return m_bPointMark;
}

void CKivDoc::NotifyEventWindow() const
{
    if (!m_hwndEvent || !m_nEventMsg)
        return;
    if (CWnd* window = CWnd::FromHandle(m_hwndEvent))
        window->PostMessage(m_nEventMsg, 0, 0);
    m_pDispatch->FireEventMessage(static_cast<LONG>(m_hwndEvent), static_cast<SHORT>(m_nEventMsg));
}

IDispatch* CKivDoc::GetIDispatch(BOOL bAddRef) const { return m_pDispatch->GetIDispatch(bAddRef); }

CMenu* CKivDoc::GetMapContextMenu(const CLatLong& pos)
{
    CMenu* popup = m_contextMenus[0].GetSubMenu(0);
    if (!popup)
        return nullptr;
    CheckContextAreaMenu();
    UpdateContextLayerMenu(pos);
    return popup;
}

void CKivDoc::OnIconDataReady(WPARAM, LPARAM)
{
    if (m_map.GetSafeHwnd())
        m_map.Invalidate();
    // Objects drawn before their icons came are drawn again with them: the
    // script's and the wizard's.
    for (CGenreObjectList* objects : {m_pGenreObjects.get(), m_pGenreObjects2.get()})
        if (objects)
            objects->RefreshVisible(nullptr);
    if (CMainFrame* frame = GetMainFrame())
        frame->SetMessageText(Cp932Literal("アイコンの読み込みを完了しました").c_str());
}

void CKivDoc::OnIconProgress(WPARAM, LPARAM lParam)
{
    if (CMainFrame* frame = GetMainFrame(); frame && lParam)
        frame->SetMessageText(reinterpret_cast<const char*>(lParam));
}

const CString* CKivDoc::GetAreaInfo() const
{
    const CKivApp* app = GetKivApp();
    const CString code = m_map.GetAreaCode();
    if (!app || !app->m_pBookShelf || code.IsEmpty())
        return nullptr;
    if (const CString* path = app->m_pBookShelf->m_pInstalled->GetEntryInfo(code))
        return path;
    return app->m_pBookShelf->m_pAdded->GetEntryInfo(code);
}


void CKivDoc::UpdateTitle()
{
    CString title = m_strTitleBase;
    if (const CMainFrame* frame = GetMainFrame(); frame && frame->m_bSubWindowLinked)
        title += Cp932Literal("[連動ﾓｰﾄﾞ]").c_str();
    if (m_pGpsStations->IsRunning())
        title += Cp932Literal("[GPS実行中]").c_str();
    SetTitle(title + m_strTitleSuffix);
}

void CKivDoc::OnMapEvent2(const char*, const char* lpszNewAreaCode)
{
    if (m_bStartArea) {
        m_pHistory->Clear();
        m_bNoPlaceYet = TRUE;
        m_bWentBack = m_bWentForward = FALSE;
        m_bHistoryAtStart = m_bHistoryAtEnd = TRUE;
    }
    CloseTrafficWindow();
    CMainFrame* frame = GetMainFrame();
    // The areas and their colours; the menus and bars of the area's layers.
    if (frame) {
        frame->UpdateAreaMenu(FALSE);
        frame->UpdateMapColorMenu();
    }
    RefreshMapUi();
    m_strTitleBase.Empty();
    try {
        const CAreaCollect areas(m_map.GetAreaCollect());
        const CUserAreaCollection userAreas(m_map.GetUserAreaCollect());
        for (LONG i = 0, count = areas.GetCount(); i < count && m_strTitleBase.IsEmpty(); ++i)
            if (const CDispArea area(areas.GetItem(i)); area.GetAreaCode().CompareNoCase(lpszNewAreaCode) == 0)
                m_strTitleBase = area.GetTitle();
        for (LONG i = 0, count = userAreas.GetCount(); i < count && m_strTitleBase.IsEmpty(); ++i)
            if (const CDispArea area(userAreas.GetItem(i)); area.GetAreaCode().CompareNoCase(lpszNewAreaCode) == 0)
                m_strTitleBase = area.GetTitle();
    } catch (const COleDispatchException&) {
    }
    UpdateTitle();
    if (frame)
        frame->ShowScaleRulers(m_map.GetLayerScale() < kWideAreaScale && frame->m_bScaleRulers);

    // The area's own settings. An area without them, or without a search
    // database, still ends the handling below: a script waiting for the
    // first area must start.
    if (frame) {
        ReadAreaSettings(lpszNewAreaCode);
        BuildInternetInfo();
    }

    OnMapEvent10(0, 0);
    m_pCutOutHost->OnAreaChanged();
    m_pZaurusHost->OnAreaChanged();
    if (!frame)
        return;
    if (m_bRefocusFrame) {
        frame->PostMessage(WM_SETFOCUS);
        m_bRefocusFrame = FALSE;
    }
    m_bScriptsReady = TRUE;
    if (!m_bNoPlaceYet) {
        if (m_map.GetAreaCode().CompareNoCase(m_strAreaCode) != 0 && m_bRecordHistory) {
            m_bScaleChanged = TRUE;
            RecordMapCenter();
            m_strAreaCode = m_map.GetAreaCode();
            m_nLastLayerScale = m_map.GetLayerScale();
        }
    }
    m_bNoPlaceYet = FALSE;
    ShowPhoneChangeNotice();
}

void CKivDoc::ReadAreaSettings(const char* lpszNewAreaCode)
{
    // An area without a catalogue entry, or whose settings cannot be read,
    // keeps the telephone-number state and the map's place as they are.
    const CString* iniPath = GetAreaInfo();
    // The control names the area shown again after its disc message was
    // closed: the map stays where the user has it.
    if (iniPath && ReadPhoneNumberChange(*iniPath) && m_strPlacedAreaCode.CompareNoCase(lpszNewAreaCode) != 0) {
        RestoreAreaMapInfo();
        m_strPlacedAreaCode = lpszNewAreaCode;
    }
    // An area without a database of its own (or without settings) cannot
    // search; with a new database the internet genre marks hide and the
    // geographic dictionary closes.
    InitializeSearch();
    if (!m_bNoPlaceYet || !GetCenterMsec(&m_nLastLatitude, &m_nLastLongitude))
        return;
    m_nLastLayerScale = m_map.GetLayerScale();
    m_strAreaCode = m_map.GetAreaCode();
    m_pHistory->PushLocation(this, MsecToLatLong(m_nLastLatitude, m_nLastLongitude), m_nLastLayerScale,
                             m_strAreaCode);
    if (CMainFrame* frame = GetMainFrame())
        frame->MarkBarsForRepaint();
}

BOOL CKivDoc::ReadPhoneNumberChange(const CString& iniPath)
{
    try {
        const CContentsSettings settings(iniPath);
        SavePhoneNumberChange();
        m_strContentsFile = iniPath;
        m_nPhoneChangeArea = settings.m_nPhoneNoChangeArea;
        m_nPhoneChanged = settings.m_nPhoneNoChanged;
        m_nPhoneChangeOk = settings.m_nPhoneNoChangeOk;
        SetPhoneChangeDate(settings.m_strPhoneNoChangeDate);
        return TRUE;
    } catch (const CException&) {
        return FALSE;
    }
}

void CKivDoc::SavePhoneNumberChange() const
{
    if (m_strContentsFile.IsEmpty() || m_nPhoneChangeArea == 0)
        return;
    try {
        CContentsSettings settings(m_strContentsFile);
        // Written only when chosen otherwise, so that a run that never
        // touched it leaves the area's settings file as it found it.
        if (settings.m_nPhoneNoChanged == m_nPhoneChanged && settings.m_nPhoneNoChangeOk == m_nPhoneChangeOk)
            return;
        settings.m_nPhoneNoChanged = m_nPhoneChanged;
        settings.m_nPhoneNoChangeOk = m_nPhoneChangeOk;
        settings.SavePhoneNumberChange();
    } catch (const CException&) {
        // The area's settings keep what they had.
    }
}

BOOL CKivDoc::InitializeSearch()
{
    CString path;
    try {
        if (const CString* iniPath = GetAreaInfo())
            path = CContentsSettings(*iniPath).m_strSearchDbFile;
    } catch (const CException&) {
    }
    // The search windows belong to the area they searched, and their
    // recordset to its database: they close first.
    CMainFrame* frame = GetMainFrame();
    if (frame) {
        for (CDialog* dialog : {static_cast<CDialog*>(frame->m_pSearchResultDlg.get()),
                                static_cast<CDialog*>(frame->m_pSearchConditionDlg.get())})
            if (dialog && dialog->GetSafeHwnd())
                dialog->SendMessage(WM_COMMAND, IDCANCEL);
    }
    // Without a database of its own, the area must not search another's.
    if (path.IsEmpty()) {
        m_pSearchDB->Close();
        return FALSE;
    }
    m_pSearchDB->Initialize(path);
    CloseGeoDictionary();
    return TRUE;
}

void CKivDoc::CloseGeoDictionary()
{
    if (CMainFrame* frame = GetMainFrame(); frame && frame->m_pGeoDictionaryDlg &&
                                            frame->m_pGeoDictionaryDlg->GetSafeHwnd())
        frame->m_pGeoDictionaryDlg->SendMessage(WM_CLOSE);
}

void CKivDoc::RestoreAreaMapInfo()
{
    // A book whose settings cannot be read keeps the place the control
    // chose.
    try {
        if (const CString* iniPath = GetAreaInfo())
            GetAreaProfileSection(*iniPath).LoadMapInfo();
    } catch (const CException&) {
    }
}

void CKivDoc::OnMapEvent3(LONG nOldScale, LONG nNewScale)
{
    RefreshLayerMenu();
    UpdateLayerName();
    UpdateTitle();
    CMainFrame* frame = GetMainFrame();
    if (frame)
        frame->ShowScaleRulers(nNewScale < kWideAreaScale && frame->m_bScaleRulers);
    OnMapEvent10(0, 0);
    // The cut-out dialog's sizes were those of the layer before.
    m_pCutOutHost->OnMapChanged();
    if (nOldScale != nNewScale && (m_pCutOutHost->GetDialog() || m_map.GetDetailedArea())) {
        if (CKivView* view = GetKivView())
            view->InvalidateAll(FALSE);
    }
    if (!m_bNoPlaceYet && m_bRecordHistory && m_map.GetLayerScale() != m_nLastLayerScale) {
        m_bScaleChanged = TRUE;
        RecordMapCenter();
        m_strAreaCode = m_map.GetAreaCode();
        m_nLastLayerScale = m_map.GetLayerScale();
    }
    if (m_pAtisHost)
        m_pAtisHost->RefreshTrafficMarks();
    if (nOldScale == nNewScale)
        return;
    int index = 0;
    try {
        const CLayerCollect layers(m_map.GetLayerCollect());
        const LONG count = layers.m_lpDispatch ? layers.GetCount() : 0;
        while (index < count && CDispLayer(layers.GetItem(index)).GetLayerScale() != nNewScale)
            ++index;
    } catch (const COleDispatchException&) {
    }
    CheckLayerButton(index);
}

void CKivDoc::OnMapEvent10(double, double)
{
    CKivView* view = GetKivView();
    if (!view)
        return;
    // While the map scrolls its paints leave the marks out; they come back
    // when it stands.
    if (m_map.GetSafeHwnd())
        if (CDC* pDC = m_map.GetDC()) {
            view->DrawOverlays(pDC);
            m_map.ReleaseDC(pDC);
        }
    if (view->CancelTrackedSelection())
        UpdateAllViews(nullptr);
    m_pCutOutHost->OnMapChanged();
    m_pZaurusHost->NotifySelection(CZaurusSendDlg::WM_SELECTION_NONE);
}

void CKivDoc::OnMapMoved(LONG nLatitude, LONG nLongitude, LONG nFlag)
{
    const CString areaCode = m_map.GetAreaCode();
    const LONG layerScale = m_map.GetLayerScale();
    const BOOL moved = IsMoved(nLatitude, nLongitude);
    if (nFlag != 0 && layerScale != m_nLastLayerScale) {
        m_bScaleChanged = TRUE;
        m_strAreaCode = areaCode;
        m_nLastLayerScale = layerScale;
    }
    // Every move is a place; Back and Forward take the place they show as
    // the last one recorded, so that it is not recorded again.
    if (m_bScaleChanged || moved) {
        if (m_bWentBack || m_bWentForward)
            m_pHistory->TruncateForward();
        m_pHistory->PushLocation(this, MsecToLatLong(nLatitude, nLongitude), layerScale, areaCode);
        m_bWentBack = m_bWentForward = FALSE;
        m_nLastLatitude = nLatitude;
        m_nLastLongitude = nLongitude;
        m_bNoPlaceYet = FALSE;
        m_bHistoryAtStart = FALSE;
        m_bHistoryAtEnd = TRUE;
    }
    m_bScaleChanged = FALSE;
    m_strAreaCode = areaCode;
    m_nLastLayerScale = layerScale;
}

void CKivDoc::RecordMapCenter()
{
    LONG latitude = 0, longitude = 0;
    if (GetCenterMsec(&latitude, &longitude))
        OnMapMoved(latitude, longitude, 0);
}

void CKivDoc::RecordShownPlace()
{
    LONG latitude = 0, longitude = 0;
    if (GetCenterMsec(&latitude, &longitude))
        OnMapMoved(latitude, longitude, 1);
}

void CKivDoc::MoveByProgram(const std::function<void()>& move)
{
    const CProgramMove programMove(*this);
    move();
}

void CKivDoc::RefreshMapPosition()
{
    m_bScaleChanged = TRUE;
    RecordMapCenter();
    m_strAreaCode = m_map.GetAreaCode();
    m_nLastLayerScale = m_map.GetLayerScale();
}

void CKivDoc::RecordScriptPlace(const CString& script)
{
    if (!m_bRecordHistory)
        return;
    if (m_bWentBack || m_bWentForward)
        m_pHistory->TruncateForward();
    m_pHistory->PushScript(this, script);
    m_bWentBack = m_bWentForward = m_bNoPlaceYet = FALSE;
    m_bHistoryAtStart = FALSE;
    m_bHistoryAtEnd = TRUE;
}

void CKivDoc::RecordResultPlace(const CObList& list, double latitude, double longitude)
{
    if (list.GetCount() <= kMaxRecordedResults)
        RecordResult(latitude, longitude, [&](const CLatLong& position, LONG scale, const CString& area) {
            m_pHistory->PushResultList(this, list, &position, scale, area);
        });
}

void CKivDoc::RecordResultLayer(IOverlayLayer* layer, double latitude, double longitude)
{
    if (layer && layer->GetCount() <= kMaxRecordedMarks)
        RecordResult(latitude, longitude, [&](const CLatLong& position, LONG scale, const CString& area) {
            m_pHistory->PushResultLayer(this, layer, &position, scale, area);
        });
}

void CKivDoc::RecordResult(double latitude, double longitude,
                          const std::function<void(const CLatLong&, LONG, const CString&)>& push)
{
    if (m_bWentBack || m_bWentForward)
        m_pHistory->TruncateForward();
    push(CLatLong(latitude, longitude), m_map.GetLayerScale(), m_map.GetAreaCode());
    m_bWentBack = m_bWentForward = FALSE;
    m_nLastLatitude = DegreesToMsec(latitude);
    m_nLastLongitude = DegreesToMsec(longitude);
    m_bNoPlaceYet = FALSE;
    m_bHistoryAtStart = FALSE;
    m_bHistoryAtEnd = TRUE;
}

void CKivDoc::CloseTrafficWindow() { m_pAtisHost->CloseTrafficWindow(); }

void CKivDoc::SetPhoneChangeDate(const char* lpszDate)
{
    m_strPhoneChangeDate = lpszDate;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_bPhoneChangeDue = IsChangeDatePassed(lpszDate, local);
}

void CKivDoc::ShowPhoneChangeNotice()
{
    if (!m_nPhoneChangeArea || !m_bPhoneChangeDue || !m_nPhoneChangeOk)
        return;
    AskPhoneNumberForm(0);
}

void CKivDoc::AskPhoneNumberForm(int nMode)
{
    CPhoneNumberUpdateDlg dialog(AfxGetMainWnd(), nMode);
    dialog.m_nChoice = m_nPhoneChanged;
    dialog.m_nShowAgain = m_nPhoneChangeOk;
    if (dialog.DoModal() != IDOK)
        return;
    const bool formChanged = m_nPhoneChanged != dialog.m_nChoice;
    m_nPhoneChanged = dialog.m_nChoice;
    m_nPhoneChangeOk = dialog.m_nShowAgain;
    // An open result window shows, and dials, its numbers in the form now
    // chosen.
    if (CMainFrame* frame = GetMainFrame(); formChanged && frame && frame->m_pSearchResultDlg &&
                                            frame->m_pSearchResultDlg->GetSafeHwnd())
        frame->m_pSearchResultDlg->RefillPage();
}

BOOL CKivDoc::IsMoved(LONG nLatitude, LONG nLongitude) const
{
    if (nLatitude == m_nLastLatitude && nLongitude == m_nLastLongitude)
        return FALSE;
    LONG xLast = 0, yLast = 0, x = 0, y = 0;
    // A position the control cannot place, or a conversion it refuses or
    // does not have, counts as unmoved.
    try {
        if (!m_map.GetLogPoint(m_nLastLatitude, m_nLastLongitude, &xLast, &yLast) ||
            !m_map.GetLogPoint(nLatitude, nLongitude, &x, &y))
            return FALSE;
    } catch (const COleDispatchException&) {
        return FALSE;
    } catch (const COleException&) {
        return FALSE;
    }
    return std::abs(x - xLast) > 10 || std::abs(y - yLast) > 10;
}

int CKivDoc::RunDialer() const
{
    // No window hears the line's errors: a count of 0 says it all.
    CKivTapiLine line(0, m_nModemId, TRUE);
    return line.GetLineCount();
}

void CKivDoc::OnModemSettings()
{
    if (RunDialer() <= 0) {
        const CWnd* frame = AfxGetMainWnd();
        const HWND owner = frame ? frame->GetSafeHwnd() : 0;
        MessageBox(owner, Cp932Literal("モデムがインストールされていません。").c_str(),
                   Cp932Literal("モデム設定").c_str(), MB_OK);
        return;
    }
    CModemSettingsDialog dialog(AfxGetMainWnd());
    dialog.m_nDeviceIndex = m_nModemId;
    dialog.m_bSpeakerPhone = m_bHandsFree;
    dialog.DoModal();
    m_nModemId = dialog.m_nDeviceIndex;
    m_bHandsFree = dialog.m_bSpeakerPhone;
}

void CKivDoc::OnHighwayToll() { m_pTollHost->OpenTollDialog(); }

void CKivDoc::OnDepartureIC() { m_pTollHost->PickDeparture(); }

void CKivDoc::OnArrivalIC() { m_pTollHost->PickArrival(); }

void CKivDoc::OnUpdateTollPick(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_map.GetAreaCode().IsEmpty()); }

CKivView* CKivDoc::GetKivView() const
{
    POSITION pos = GetFirstViewPosition();
    return pos ? dynamic_cast<CKivView*>(GetNextView(pos)) : nullptr;
}

IOverlayContainer* CKivDoc::GetOverlayContainer() { return GetAppOverlayContainer(); }

CMenu* CKivDoc::GetBookmarkMenu()
{
    CMainFrame* frame = GetMainFrame();
    return frame ? FindSubMenuByCommand(frame->GetMenu(), ID_BOOKMARK_EDIT) : nullptr;
}

CPlaceView CKivDoc::GetCurrentView()
{
    CPlaceView view;
    if (m_pScript)
        view.scriptPath = m_pScript->GetLastingPath();
    if (!m_map.GetSafeHwnd())
        return view;
    view.areaCode = m_map.GetAreaCode();
    view.layerScale = m_map.GetLayerScale();
    CRect client;
    m_map.GetClientRect(&client);
    LONG latitude = 0, longitude = 0;
    if (m_map.GetLatLongPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2, &latitude,
                              &longitude))
        view.centre = MsecToLatLong(latitude, longitude);
    view.titles[0] = m_strTitleBase;
    view.titles[1] = m_strLayerName;
    view.titles[2] = m_strTitleSuffix;
    return view;
}

