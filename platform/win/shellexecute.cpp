#include "shellexecute.h"

#include "platform/files/nativepath.h"
#include "platform/text/qtext.h"

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

#include <cstring>

int ShellExecute(HWND, const char* lpszVerb, const char* lpszFile, const char*, const char*, int)
{
    if (lpszVerb && std::strcmp(lpszVerb, "open") != 0)
        return SE_ERR_NOASSOC;
    if (!lpszFile || !*lpszFile)
        return SE_ERR_FNF;
    const QString text = platform::text::ToQString(lpszFile);
    // Addresses as people type and store them, blanks and quotes included:
    // the old platform's browsers took those, so they are encoded, not refused.
    QUrl url(text, QUrl::TolerantMode);
    // A drive letter reads as a one-letter scheme: that is a stored path.
    if (!url.isValid() || url.scheme().size() < 2) {
        const QString path = QString::fromStdString(platform::files::NativePath(lpszFile));
        if (path.isEmpty() || !QFileInfo::exists(path))
            return SE_ERR_FNF;
        url = QUrl::fromLocalFile(path);
    }
    return QDesktopServices::openUrl(url) ? kShellExecuted : SE_ERR_NOASSOC;
}
