#include "clipboardprogram.h"

#include "apppaths.h"

#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"
#include "platform/text/qtext.h"
#include "platform/win/messagebox.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>

namespace {

constexpr const char* kProgramName = "kivclip.exe";

// The file of the program: a setting with a folder is a stored path; a
// bare name is found as installed programs are.
QString ProgramFile(const CString& setting)
{
    CString path;
    if (setting.Find('\\') >= 0 || setting.Find('/') >= 0)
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
    CString message;
    message.Format(platform::text::Cp932Literal("クリップボードプログラム %s を起動できません。").c_str(),
                   setting.IsEmpty() ? LinuxProgramName(kProgramName).GetString() : setting.GetString());
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    return FALSE;
}
