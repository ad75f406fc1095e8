/*
 * Checks that a page is configured, hands it to the desktop's opener and turns a failure into a
 * message box, so a caller needs no message of its own.
 */
#include "desktopopen.h"

#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "platform/win/shellexecute.h"
#include "platform/win/wnd.h"

using platform::text::Cp932Literal;

BOOL OpenPageWithDesktop(CWnd* pOwner, const CString& page, const char* utf8What)
{
    if (page.IsEmpty()) {
        AfxMessageBox((Cp932Literal(utf8What) + Cp932Literal("が設定されていません。")).c_str(), MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Results from kShellExecuted upwards mean success; lower ones are error codes, of which
    // SE_ERR_FNF gets its own text.
    const int result =
        ShellExecute(pOwner ? pOwner->GetSafeHwnd() : 0, "open", page, nullptr, nullptr, SW_SHOWNORMAL);
    if (result >= kShellExecuted)
        return TRUE;
    // Anything else than a missing file: it is there, and no opener took it.
    const char* format = result == SE_ERR_FNF
                             ? "%s %s が見つかりません。"
                             : "%s %s を開けません。\nこのコンピュータには、ファイルを開くデスクトップのプログラムがありません。";
    CString message;
    // Both formats take the same two strings, the page's name and then its path, so one call
    // serves either.
    message.Format(Cp932Literal(format).c_str(), Cp932Literal(utf8What).c_str(),
                   platform::files::ShownPath(page.view()).c_str());
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    return FALSE;
}
