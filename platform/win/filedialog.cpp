#include "filedialog.h"

#include "wnd.h"

#include "platform/text/cp932.h"
#include "platform/text/qtext.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <vector>

namespace {

FileDialogAnswerer& Answerer()
{
    static FileDialogAnswerer answerer;
    return answerer;
}

} // namespace

void SetFileDialogAnswerer(FileDialogAnswerer answerer) { Answerer() = std::move(answerer); }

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
        std::string patterns = parts[i + 1];
        for (char& ch : patterns)
            if (ch == ';')
                ch = ' ';
        if (patterns == "*.*")
            patterns = "*";
        if (!result.empty())
            result += ";;";
        result += label + " (" + patterns + ")";
    }
    return result;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt),
      m_strPathName(lpszFileName),
      m_dwFlags(dwFlags),
      m_strFilter(lpszFilter),
      m_pParentWnd(pParentWnd)
{
}

int CFileDialog::DoModal()
{
    const CFileDialogRequest request{m_bOpenFileDialog, m_dwFlags, platform::win::QtFileFilter(m_strFilter)};
    if (const FileDialogAnswerer& answerer = Answerer())
        return answerer(request, m_strPathName);
    QWidget* parent = m_pParentWnd && m_pParentWnd->GetWidget() ? m_pParentWnd->GetWidget()
                                                                 : QApplication::activeWindow();
    QFileDialog dialog(parent, QString(), platform::text::ToQString(m_strPathName.view()),
                       QString::fromStdString(request.filter));
    dialog.setAcceptMode(m_bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_bOpenFileDialog && (m_dwFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                             : QFileDialog::AnyFile);
    if (!m_strDefExt.IsEmpty())
        dialog.setDefaultSuffix(platform::text::ToQString(m_strDefExt.view()));
    if (!(m_dwFlags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    m_strPathName = platform::text::FromQString(dialog.selectedFiles().front()).c_str();
    return IDOK;
}
