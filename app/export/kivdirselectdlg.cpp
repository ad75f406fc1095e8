/*
 * Asks for the folder a cut-out goes into and refuses one that already holds its Layer.Lst.
 * DoModal takes a ready answer from AnsweredFileDialog if there is one, else runs the Qt chooser,
 * and passes the result through CheckTarget before accepting it. An accepted folder is written
 * both to m_strDirectory and to the remembered folder, which CurrentFolder offers again for as
 * long as it exists.
 */
#include "kivdirselectdlg.h"

#include "platform/files/fileattributes.h"
#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"
#include "platform/win/qttranslations.h"
#include "platform/win/wnd.h"

#include <QtWidgets/QFileDialog>

#include <filesystem>

int GetPathKind(const char* path)
{
    const DWORD attributes = GetFileAttributes(path);
    // Any failure of the query counts as nothing there, so 1 does not tell a missing path from one
    // that cannot be read.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 1;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 2;
}

namespace {

// The chooser's last folder, kept for the run as the current directory
// was, without changing the directory every relative path of the process
// is read from.
CString& LastChosenFolder()
{
    static CString folder;
    return folder;
}

} // namespace

CString CKivDirSelectDlg::CurrentFolder()
{
    // A folder removed since is no place to save in.
    if (!LastChosenFolder().IsEmpty() && GetPathKind(LastChosenFolder()) == 0)
        return LastChosenFolder();
    // With the error object given, current_path does not throw; a failure yields an empty path
    // instead.
    std::error_code error;
    return CString(platform::text::Utf8ToCp932(std::filesystem::current_path(error).string()).c_str());
}

CKivDirSelectDlg::CKivDirSelectDlg(const char* startDirectory, const char* cutOutName, Refusal refuse, CWnd* pParent)
    : m_strStart(startDirectory), m_strCutOutName(cutOutName), m_refuse(std::move(refuse)), m_pParentWnd(pParent)
{
}

BOOL CKivDirSelectDlg::CheckTarget(const CString& folder) const
{
    if (GetPathKind(folder + "\\" + m_strCutOutName + "\\Layer.Lst") == 1)
        return TRUE;
    m_refuse(platform::text::Cp932Literal("切り出しエラー").c_str(),
             platform::text::Cp932Literal("指定したﾃﾞｨﾚｸﾄﾘにはすでに切り出しデータが存在します。切り出しできません。").c_str());
    return FALSE;
}

int CKivDirSelectDlg::DoModal()
{
    m_strDirectory.Empty();
    const CFileDialogRequest request{FALSE, OFN_HIDEREADONLY, platform::win::QtFileFilter("*.|*.||")};
    CString chosen = m_strStart;
    // An answer given here replaces the chooser: a refused folder then ends in IDCANCEL, with no
    // second try.
    if (const std::optional<int> answered = platform::win::AnsweredFileDialog(request, chosen)) {
        if (*answered == IDOK && CheckTarget(chosen))
            m_strDirectory = LastChosenFolder() = chosen;
        return m_strDirectory.IsEmpty() ? IDCANCEL : IDOK;
    }
    QFileDialog dialog(m_pParentWnd ? m_pParentWnd->GetWidget() : nullptr,
                       QString::fromUtf8("切り出しﾃﾞｨﾚｸﾄﾘ"),
                       QString::fromStdString(platform::files::NativePath(m_strStart.view())));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    ShowFileListInJapanese(dialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8("確定"));
    dialog.setLabelText(QFileDialog::Reject, QString::fromUtf8("ｷｬﾝｾﾙ"));
    // A refused folder keeps the chooser open for another.
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        CString folder;
        // The folder is checked only once its path could be taken; after either failure the loop
        // shows the chooser again.
        if (platform::win::TakeChosenPath(dialog.selectedFiles().front(), folder) && CheckTarget(folder)) {
            m_strDirectory = LastChosenFolder() = folder;
            return IDOK;
        }
    }
    return IDCANCEL;
}
