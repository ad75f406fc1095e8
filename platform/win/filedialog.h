#pragma once
// CFileDialog: the dialogs that ask for a file to open or a name to save
// under, with the framework's filter strings: pairs of a text and its
// patterns, each part ended by '|', the list by "||"
// ("Pictures (*.jpg)|*.jpg;*.jpe|All files (*.*)|*.*||"). The dialog starts
// at the initial name (a stored path, which may have a drive letter); the
// default extension is added to a chosen name that has none; an open
// dialog with OFN_FILEMUSTEXIST takes only an existing file, a save dialog
// with OFN_OVERWRITEPROMPT asks before it names an existing one. As with
// message boxes, a test can answer them: with an answerer set, no dialog
// shows, and the answer is taken as the name the user chose.
// User-interface thread only.

#include "winmsg.h"

#include "platform/core/cstring.h"

#include <functional>
#include <optional>

class CWnd;
class QString;

enum : DWORD {
    OFN_READONLY = 0x00000001,
    OFN_OVERWRITEPROMPT = 0x00000002,
    OFN_HIDEREADONLY = 0x00000004,
    OFN_NOCHANGEDIR = 0x00000008,
    OFN_EXTENSIONDIFFERENT = 0x00000400,
    OFN_PATHMUSTEXIST = 0x00000800,
    OFN_FILEMUSTEXIST = 0x00001000,
    OFN_CREATEPROMPT = 0x00002000,
    OFN_NONETWORKBUTTON = 0x00020000,
};

struct CFileDialogRequest {
    BOOL bOpenFileDialog;
    DWORD dwFlags;
    // The filter as Qt's file dialogs take it, UTF-8: "Pictures (*.jpg *.jpe);;All files (*)".
    std::string filter;
    // The dialog's title (CP932); empty: the window system's own.
    CString title{};
    // Only programs (and folders) are offered.
    bool executablesOnly = false;
};

// Answers a file dialog with IDOK and the chosen path (CP932; it comes
// with the initial name) or IDCANCEL; an empty answerer brings the real
// dialogs back.
using FileDialogAnswerer = std::function<int(const CFileDialogRequest&, CString& path)>;
void SetFileDialogAnswerer(FileDialogAnswerer answerer);

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);

    // IDOK with a path chosen, else IDCANCEL (the path stays as it was).
    int DoModal();
    // The chosen file (CP932); before DoModal, the initial name.
    CString GetPathName() const { return m_strPathName; }
    void SetTitle(const char* lpszTitle) { m_strTitle = lpszTitle; }
    // Offers only files the user may run, whatever their names.
    void OfferExecutables() { m_bExecutablesOnly = true; }

private:
    int RunQtDialog(const CFileDialogRequest& request, CString& path) const;

    BOOL m_bOpenFileDialog;
    CString m_strDefExt;  // without a leading dot
    CString m_strPathName;
    DWORD m_dwFlags;
    CString m_strFilter;
    CWnd* m_pParentWnd;
    CString m_strTitle;
    bool m_bExecutablesOnly = false;
};

namespace platform::win {

// A test's answer to a file dialog of its own kind (a folder chooser):
// none when no answerer is set and the real dialog is to show.
std::optional<int> AnsweredFileDialog(const CFileDialogRequest& request, CString& path);

// The framework's filter string as Qt's file dialogs take it (UTF-8).
std::string QtFileFilter(const char* filter);

// The path (UTF-8) chosen in a Qt dialog, in the code page; false, and the
// person told with the name, when the code page cannot hold it (café.rdc
// would be written or looked for as caf?.rdc).
bool TakeChosenPath(const QString& chosen, CString& path);

// The path (CP932) with '.' and the extension (given without its dot)
// added when its file name has none.
CString WithDefaultExtension(const CString& path, const CString& extension);

} // namespace platform::win
