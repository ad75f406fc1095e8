// Starting the server's program and asking the user where it is.

#include "ddeclientwnd.h"

#include "platform/dde/ddeclient.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/text/qtext.h"
#include "platform/win/cursor.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"
#include "platform/win/winapp.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kBadFormat = 11;
constexpr int kOutOfResources = 0;

// The program a stored path names: a bare name is looked for on PATH, as
// the old platform looked in its search path.
QString ProgramFile(const CString& path)
{
    if (path.IsEmpty())
        return {};
    // A path with no folder part is a bare name. findExecutable gives an empty string when PATH
    // has no such program, and StartProgram takes that as a missing file.
    if (platform::files::FolderOf(path.view()).empty())
        return QStandardPaths::findExecutable(platform::text::ToQString(path.view()));
    return QString::fromStdString(platform::files::NativePath(path.view()));
}

} // namespace

// Each test relies on the ones before it, so the order matters: the file exists, can be read, is a
// regular file that may be executed, and begins like a program. A readable script without the
// execute bit stops at the third test and gives 11, although its "#!" would have passed the last
// one.
int StartFailureOf(const CString& nativePath)
{
    const std::string path = platform::text::Cp932ToUtf8(nativePath.view());
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return kFileNotFound;
    // The regular-file condition keeps an unreadable folder out of this case; it falls through to
    // the next test and counts as a bad format.
    if (::access(path.c_str(), R_OK) != 0 && S_ISREG(status.st_mode))
        return kAccessDenied;
    if (!S_ISREG(status.st_mode) || ::access(path.c_str(), X_OK) != 0)
        return kBadFormat;
    // A program begins with the mark of a binary or of a script.
    char head[4] = {};
    // The array starts as zeros, so an empty or very short file matches neither mark and needs no
    // check of how much was read.
    std::ifstream(path, std::ios::binary).read(head, sizeof head);
    const bool program = (head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') ||
                         (head[0] == '#' && head[1] == '!');
    return program ? kOutOfResources : kBadFormat;
}

// The arguments go to the process as a list, with no shell between, so one containing spaces stays
// whole. *pRetry starts as TRUE and is cleared just for results 0 and 11.
BOOL CDdeClientWnd::StartProgram(const char* lpszPath, const std::vector<CString>& arguments, BOOL* pRetry)
{
    const CWaitCursor wait;
    if (pRetry)
        *pRetry = TRUE;
    const QString program = ProgramFile(lpszPath);
    QStringList list;
    for (const CString& argument : arguments)
        list << platform::text::ToQString(argument.view());
    QProcess process;
    process.setProgram(program);
    process.setArguments(list);
    qint64 pid = 0;
    // An empty program name is not handed to QProcess; it counts as missing, so *pRetry stays TRUE
    // and the caller may go on to ask the user.
    if (program.isEmpty() || !process.startDetached(&pid)) {
        const int error = program.isEmpty() ? kFileNotFound
                                            : StartFailureOf(platform::text::FromQString(program).c_str());
        if (error == kOutOfResources)
            AfxMessageBox(platform::text::Cp932Literal("メモリまたはリソース不足のため起動できません。").c_str(), MB_OK);
        if (pRetry && (error == kOutOfResources || error == kBadFormat))
            *pRetry = FALSE;
        return FALSE;
    }
    // Until the program serves this window's application, or has ended,
    // within the time allowed.
    QElapsedTimer clock;
    clock.start();
    // Signal 0 delivers nothing and merely tests that the process exists, so a program that exits
    // early ends the wait before the time is up.
    while (!IsDdeServiceServed(m_strApplication) && clock.elapsed() < DdeWaitMilliseconds() &&
           ::kill(static_cast<pid_t>(pid), 0) == 0)
        QThread::msleep(20);
    // TRUE means that the program was started, even when the wait ran out or the program has
    // already ended. Whether a server answers is learned from Initiate.
    return TRUE;
}

CString CDdeClientWnd::LocateProgram(const char* lpszDisplayName, int* pAnswer)
{
    const CString name(lpszDisplayName);
    const CString question = name + platform::text::Cp932Literal("が見つかりません。\n自分で探しますか？").c_str();
    // Any answer but Yes, a failed message box included, counts as declined.
    if (AfxMessageBox(question, MB_YESNO) != IDYES) {
        if (pAnswer)
            *pAnswer = kDeclined;
        return {};
    }
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       platform::text::Cp932Literal("実行ファイル|*|すべて (*.*)|*.*||").c_str(), AfxGetMainWnd());
    dialog.SetTitle(name + platform::text::Cp932Literal("起動").c_str());
    dialog.OfferExecutables();
    // Leaving the file dialog is reported apart from declining the question, so the caller can
    // tell the two empty paths apart.
    if (dialog.DoModal() != IDOK) {
        if (pAnswer)
            *pAnswer = kCancelled;
        return {};
    }
    if (pAnswer)
        *pAnswer = kLocated;
    return dialog.GetPathName();
}
