#include "clipboardprogram.h"

#include "apppaths.h"

#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/text/qtext.h"
#include "platform/win/messagebox.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

namespace {

constexpr const char* kProgramName = "kivclip.exe";

// A setting with a folder is a stored path; a bare name is found as
// installed programs are.
bool IsStoredPath(const CString& setting) { return !platform::files::FolderOf(setting.view()).empty(); }

QString ProgramFile(const CString& setting)
{
    CString path;
    if (IsStoredPath(setting))
        path = setting;
    else if (!FindAppPath(setting.IsEmpty() ? kProgramName : setting.GetString(), path))
        return {};
    const QFileInfo file(QString::fromStdString(platform::files::NativePath(path.view())));
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

} // namespace

BOOL StartClipboardProgram(const CString& setting)
{
    const QString program = ProgramFile(setting);
    if (!program.isEmpty() && QProcess::startDetached(program, {}))
        return TRUE;
    // A stored path is named as the person finds it on this machine, not
    // by its drive letter; a bare name as it is looked for.
    CString shown;
    if (setting.IsEmpty())
        shown = LinuxProgramName(kProgramName);
    else if (IsStoredPath(setting))
        shown = platform::files::ShownPath(setting.view()).c_str();
    else
        shown = setting;
    CString message;
    message.Format(platform::text::Cp932Literal("クリップボードプログラム %s を起動できません。").c_str(),
                   shown.GetString());
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    return FALSE;
}
