// The add-on side of the map-server script runner: registration after a
// run, the update check at the frame's timer, and the download of a new
// version of the script.

#include "mpscontroler.h"

#include "addondialogs.h"
#include "addonlist.h"
#include "kivdoc.h"
#include "mainframe.h"

#include "app/points/mpsqueries.h"
#include "app/points/mpsscript.h"
#include "foundation/environsettings.h"
#include "platform/files/atomicfile.h"
#include "platform/files/copyfile.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/net/asyncmonikerfile.h"
#include "platform/text/cp932.h"
#include "platform/text/textlines.h"
#include "platform/win/cursor.h"
#include "platform/win/messagebox.h"
#include "platform/win/shellexecute.h"
#include "platform/win/winapp.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace {

constexpr char kTemporaryFolder[] = "\\temp";

// "TRUE", "FALSE" or "ASK" (also for settings that cannot be read).
CString AutoPullSetting()
{
    try {
        const CEnvironSettings environment(AppIniFile());
        return environment.m_bAutoPullAsk ? CString("ASK") : environment.m_strAutoPullEnable;
    } catch (const CException&) {
        return CString("ASK");
    }
}

bool SameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

// Whether the script runs from the folder.
bool RunsFrom(const CString& scriptPath, const CString& folder)
{
    const std::filesystem::path script(platform::files::NativePath(scriptPath.str()));
    return SameFile(script.parent_path().string(), platform::files::NativePath(folder.str()));
}

// The name the script keeps in the add-on folder. A downloaded file is
// named after its download, a new name each time; such a script is kept
// under the name its url ends in, so that each update replaces the copy
// before it instead of leaving it behind.
CString AddOnFileName(const CString& scriptPath, BOOL bDownloaded, const CString& url)
{
    if (bDownloaded) {
        const CString last = platform::files::FileNameOf(url);
        if (last.GetLength() > 4 && last.Right(4).CompareNoCase(".mps") == 0 && last.FindOneOf(":?*\"<>|") < 0)
            return last;
    }
    return platform::files::FileNameOf(scriptPath);
}

// The extension a download url names: its last part at "/" (or "\", which
// a browser takes for one), and of that the last part at ".", lower-cased.
CString UrlExtension(const CString& url)
{
    const CString last = platform::files::FileNameOf(url);
    CString extension = last.Mid(last.ReverseFind('.') + 1);
    extension.MakeLower();
    return extension;
}

// The lines of a text, each ending in CR LF as the old system wrote text.
std::string WithTextLineEnds(std::string_view bytes)
{
    std::string text;
    for (const std::string_view line : platform::text::TextLines(bytes))
        text.append(line).append("\r\n");
    return text;
}

void RemoveFile(const CString& path)
{
    std::error_code ignored;
    std::filesystem::remove(platform::files::NativePath(path.str()), ignored);
}

// Runs the file once the calls on the stack have returned: running it ends
// the runner whose download brought it. A download that does not read as a
// script (told already) has no runner to go with, and goes at once.
void PostRun(const CString& path)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || !frame->GetWidget()) {
        RemoveFile(path);
        return;
    }
    QTimer::singleShot(0, frame->GetWidget(), [frame, path] {
        CKivDoc* doc = ActiveKivDoc(frame);
        if (doc && doc->RunScript(path))
            return;
        RemoveFile(path);
        if (doc && doc->m_pScript)
            doc->m_pScript->ScheduleUpdate();
    });
}

} // namespace

// The bytes of one download, handed to the runner at its end. Owned by the
// runner; user-interface thread only.
class CMPSControler::CScriptDownload : public CAsyncMonikerFile {
public:
    using Done = std::function<void(BOOL bDone, const std::string& bytes)>;
    // No script comes near this; a server that sends more is not sending
    // one.
    static constexpr DWORD kMaxBytes = 16 << 20;

    explicit CScriptDownload(Done done) : m_done(std::move(done))
    {
        SetSizeLimit(kMaxBytes);
        BeginWaitCursor();
    }
    ~CScriptDownload() override { EndWaiting(); }
    CScriptDownload(const CScriptDownload&) = delete;
    CScriptDownload& operator=(const CScriptDownload&) = delete;

    void EndWaiting()
    {
        if (m_bWaiting)
            EndWaitCursor();
        m_bWaiting = false;
    }

protected:
    void OnDataAvailable(DWORD, DWORD bscfFlag) override
    {
        // A transfer asked for again starts over.
        if (bscfFlag & BSCF_FIRSTDATANOTIFICATION)
            m_bytes.clear();
        char buffer[1024];
        while (const UINT count = Read(buffer, sizeof buffer))
            m_bytes.append(buffer, count);
    }

    void OnStopBinding(HRESULT hresult, const char*) override
    {
        EndWaiting();
        m_done(SUCCEEDED(hresult), m_bytes);
    }

private:
    Done m_done;
    std::string m_bytes;
    bool m_bWaiting = true;
};

CMPSControler::CAddOnState::CAddOnState(const CString& scriptPath)
{
    const CString folder = AddOnFolder();
    if (scriptPath.IsEmpty() || folder.IsEmpty())
        return;
    if (RunsFrom(scriptPath, folder + kTemporaryFolder))
        strDownloadedFile = scriptPath;
}

CMPSControler::CAddOnState::~CAddOnState()
{
    pDownload.reset();
    if (!strDownloadedFile.IsEmpty())
        RemoveFile(strDownloadedFile);
}

void CMPSControler::KeepScriptFile() { m_addOn.strDownloadedFile.Empty(); }

CString CMPSControler::GetLastingPath() const
{
    return m_addOn.strDownloadedFile.IsEmpty() ? m_strPath : m_addOn.strKeptCopy;
}

BOOL CMPSControler::HasScriptURL() const { return !m_pScript->m_strAddonUrl.IsEmpty(); }

void CMPSControler::RegisterAddOn()
{
    m_addOn.strSourceUrl = m_pScript->m_strAddonUrl;
    const CString folder = AddOnFolder();
    if (m_addOn.strSourceUrl.IsEmpty() || m_strPath.IsEmpty() || folder.IsEmpty())
        return;
    const CString name = AddOnFileName(m_strPath, !m_addOn.strDownloadedFile.IsEmpty(), m_addOn.strSourceUrl);
    const CString copy = folder + "\\" + name;
    std::error_code error;
    std::filesystem::create_directories(platform::files::NativePath(folder.str()), error);
    // A script run from the add-on menu is its own copy already.
    if (!SameFile(platform::files::NativePath(m_strPath.str()), platform::files::NativePath(copy.str())) &&
        !CopyFile(m_strPath, copy, FALSE)) {
        FileMessageBox("%sに書き込めませんでした。", copy, MB_ICONEXCLAMATION);
        return;
    }
    m_addOn.strKeptCopy = copy;
    const CString& title = m_pScript->m_strAddonTitle;
    m_pDoc->LoadAddOnScripts(name, title.IsEmpty() ? name : title);
    ScheduleUpdate();
}

void CMPSControler::ScheduleUpdate()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame || m_addOn.strKeptCopy.IsEmpty())
        return;
    frame->SetFrameTimer(static_cast<UINT>(
        mps::RegistrationPeriod(m_pScript->m_strAddonUpdate == "yes", m_pScript->m_updateTime, time(nullptr))));
}

void CMPSControler::KeepRunning()
{
    StartHoverThread();
    ScheduleUpdate();
}

void CMPSControler::CheckUpdate(time_t now)
{
    const std::int64_t period = mps::RecheckPeriod(m_pScript->m_strAddonUpdate == "yes", m_pScript->m_updateTime, now);
    if (period == 0) {
        DownloadScript();
        return;
    }
    if (CMainFrame* frame = GetMainFrame())
        frame->SetFrameTimer(static_cast<UINT>(period));
}

BOOL CMPSControler::DownloadScript()
{
    const CString url = m_pScript->m_strAddonUrl;
    const BOOL bScript = UrlExtension(url) == "mps";
    // A script is saved in the add-on folder; without one it would land
    // at the root of a drive.
    if (url.IsEmpty() || (bScript && AddOnFolder().IsEmpty()))
        return FALSE;
    // The tips rest while the user is asked and the script downloads.
    StopHoverThread();
    const CString setting = AutoPullSetting();
    BOOL bLoad = setting == "TRUE";
    if (setting == "ASK") {
        CAddonDownloadDlg dialog(url, AfxGetMainWnd());
        bLoad = dialog.DoModal() == CAddonDownloadDlg::kLoad;
    }
    if (!bLoad || !bScript) {
        const BOOL bOpened =
            bLoad && mps::IsWebPage(url) && ShellExecute(0, "open", url, nullptr, nullptr, SW_SHOWNORMAL) > 32;
        KeepRunning();
        return bOpened;
    }
    // One download at a time: a new one replaces the one under way.
    m_addOn.pDownload = std::make_unique<CScriptDownload>(
        [this, url](BOOL bDone, const std::string& bytes) { OnScriptDownloaded(bDone, bytes, url); });
    // The program goes on while the server answers, or fails to: every
    // failure comes to OnScriptDownloaded.
    CFileException error;
    if (m_addOn.pDownload->Open(url, &error))
        return TRUE;
    m_addOn.pDownload.reset();
    FileMessageBox("%sがオープンできませんでした。", url, MB_ICONEXCLAMATION);
    KeepRunning();
    return FALSE;
}

// A download that failed, brought nothing or cannot be saved is told once,
// and the running script stays with its tips.
void CMPSControler::OnScriptDownloaded(BOOL bDone, const std::string& bytes, const CString& url)
{
    if (!bDone || bytes.empty()) {
        FileMessageBox("%sがオープンできませんでした。", url, MB_ICONEXCLAMATION);
        KeepRunning();
        return;
    }
    const CString folder = AddOnFolder() + kTemporaryFolder;
    std::error_code ignored;
    std::filesystem::create_directories(platform::files::NativePath(folder.str()), ignored);
    // Named after the process and the time; a second download within the
    // same second must not replace the file the running script came from.
    CString path;
    for (long long seconds = time(nullptr);; ++seconds) {
        path.Format("%s\\%d%lld.mps", folder.GetString(), static_cast<int>(getpid()), seconds);
        if (!std::filesystem::exists(platform::files::NativePath(path.str()), ignored))
            break;
    }
    if (platform::files::WriteFileAtomically(platform::files::NativePath(path.str()), WithTextLineEnds(bytes)) != 0) {
        FileMessageBox("%sに書き込めませんでした。", path, MB_ICONEXCLAMATION);
        KeepRunning();
        return;
    }
    PostRun(path);
}
