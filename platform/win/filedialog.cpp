#include "filedialog.h"

#include "wnd.h"
#include "qttranslations.h"
#include "wndinternal.h"

#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/text/mbchar.h"

#include "platform/text/cp932.h"
#include "platform/text/qtext.h"
#include "messagebox.h"

#include <QtWidgets/QFileDialog>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

FileDialogAnswerer& Answerer()
{
    static FileDialogAnswerer answerer;
    return answerer;
}

} // namespace

void SetFileDialogAnswerer(FileDialogAnswerer answerer) { Answerer() = std::move(answerer); }

std::optional<int> platform::win::AnsweredFileDialog(const CFileDialogRequest& request, CString& path)
{
    const FileDialogAnswerer answerer = Answerer();
    if (!answerer)
        return std::nullopt;
    return answerer(request, path);
}

std::string platform::win::QtFileFilter(const char* filter)
{
    // The parts between the bars: text, patterns, text, patterns ... up to an empty one.
    std::vector<std::string> parts;
    const std::string all = text::Cp932ToUtf8(filter ? filter : "");
    for (size_t start = 0; start < all.size();) {
        const size_t bar = all.find('|', start);
        const std::string part = all.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (part.empty())
            break;
        parts.push_back(part);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    std::string result;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the parentheses that end the text, so
        // the text's own pattern list gives way to the real one.
        std::string label = parts[i];
        if (const size_t open = label.rfind('('); open != std::string::npos && label.back() == ')') {
            const size_t end = open == 0 ? std::string::npos : label.find_last_not_of(' ', open - 1);
            label.erase(end == std::string::npos ? 0 : end + 1);
        }
        // "*.*" matched every name, also one without a dot.
        std::string patterns;
        const std::string& list = parts[i + 1];
        for (size_t start = 0; start <= list.size();) {
            const size_t semicolon = std::min(list.find(';', start), list.size());
            const std::string pattern = list.substr(start, semicolon - start);
            if (!pattern.empty())
                patterns += (patterns.empty() ? "" : " ") + (pattern == "*.*" ? std::string("*") : pattern);
            start = semicolon + 1;
        }
        if (!result.empty())
            result += ";;";
        result += label + " (" + patterns + ")";
    }
    return result;
}

CString platform::win::WithDefaultExtension(const CString& path, const CString& extension)
{
    // Dots are looked for at character starts only, as separators are: the
    // walk begins at the name's start, never inside its first character
    // ("東.rdc" begins with two bytes). A dot that begins the name starts
    // no extension.
    const std::string_view name = files::FileNameOf(path.view());
    for (size_t i = 0; i < name.size(); i += text::CharBytesAt(name, i))
        if (i > 0 && name[i] == '.')
            return path;
    if (name.empty() || extension.IsEmpty())
        return path;
    return path + "." + extension;
}

bool platform::win::TakeChosenPath(const QString& chosen, CString& path)
{
    std::string held = text::FromQString(chosen);
    if (text::ToQString(held) == chosen) {
        path = held.c_str();
        return true;
    }
    // The name as far as the code page holds it, each character it lacks
    // shown as the geta mark and then named by its number.
    std::string shown;
    std::string lacking;
    for (const char32_t ch : chosen.toUcs4()) {
        const QString one = QString::fromUcs4(&ch, 1);
        const std::string bytes = text::FromQString(one);
        if (text::ToQString(bytes) == one) {
            shown += bytes;
            continue;
        }
        shown += text::Cp932Literal("〓");
        char number[16];
        std::snprintf(number, sizeof number, "%sU+%04X", lacking.empty() ? "" : " ", static_cast<unsigned>(ch));
        lacking += number;
    }
    CString message;
    message.Format(text::Cp932Literal("ﾌｧｲﾙ名 %s には、このﾌﾟﾛｸﾞﾗﾑで扱えない文字 (〓: %s) が含まれています。\n"
                                      "別の名前を指定してください。")
                       .c_str(),
                   shown.c_str(), lacking.c_str());
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt && *lpszDefExt == '.' ? lpszDefExt + 1 : lpszDefExt),
      m_strPathName(lpszFileName),
      m_dwFlags(dwFlags),
      m_strFilter(lpszFilter),
      m_pParentWnd(pParentWnd)
{
}

int CFileDialog::DoModal()
{
    const CFileDialogRequest request{m_bOpenFileDialog, m_dwFlags, platform::win::QtFileFilter(m_strFilter), m_strTitle,
                                     m_bExecutablesOnly};
    CString chosen = m_strPathName;
    const CPromptCursor arrow;
    const FileDialogAnswerer answerer = Answerer();
    if ((answerer ? answerer(request, chosen) : RunQtDialog(request, chosen)) != IDOK)
        return IDCANCEL;
    m_strPathName = platform::win::WithDefaultExtension(chosen, m_strDefExt);
    return IDOK;
}

int CFileDialog::RunQtDialog(const CFileDialogRequest& request, CString& path) const
{
    const std::string initial = path.IsEmpty() ? std::string() : platform::files::NativePath(path.view());
    QFileDialog dialog(OwnerWidget(m_pParentWnd), QString(), QString::fromStdString(initial),
                       QString::fromStdString(request.filter));
    dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    ShowFileListInJapanese(dialog);
    if (!request.title.IsEmpty())
        dialog.setWindowTitle(platform::text::ToQString(request.title.view()));
    if (request.executablesOnly)
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::Executable | QDir::NoDotAndDotDot);
    dialog.setFileMode(m_bOpenFileDialog && (m_dwFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                             : QFileDialog::AnyFile);
    // Qt adds it before it looks for a file to overwrite.
    if (!m_strDefExt.IsEmpty())
        dialog.setDefaultSuffix(platform::text::ToQString(m_strDefExt.view()));
    if (!(m_dwFlags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A name the code page cannot hold would be written or looked for under
    // another (café.rdc as caf?.rdc): it is refused, and the dialog stays
    // for another.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return IDCANCEL;
        CString chosen;
        if (!platform::win::TakeChosenPath(dialog.selectedFiles().front(), chosen))
            continue;
        // Qt adds its suffix only to a name without any dot; a name that our
        // rule gives the extension still ("~/.points" as ~/.points.rdc) was
        // not the one Qt asked about.
        const CString named = platform::win::WithDefaultExtension(chosen, m_strDefExt);
        std::error_code error;
        if (!m_bOpenFileDialog && (m_dwFlags & OFN_OVERWRITEPROMPT) && named != chosen &&
            std::filesystem::exists(platform::files::NativePath(named.view()), error) &&
            FileMessageBox("%s は既に存在します。\n上書きしますか?", named, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            continue;
        path = chosen;
        return IDOK;
    }
}
