#include "commandlineinfo.h"

#include "platform/files/nativepath.h"

#include <string_view>

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL)
{
    if (bFlag) {
        const CString flag(pszParam);
        if (flag.CompareNoCase("Embedding") == 0 || flag.CompareNoCase("Automation") == 0) {
            (flag.CompareNoCase("Embedding") == 0 ? m_bRunEmbedded : m_bRunAutomated) = TRUE;
            m_bShowSplash = FALSE;
            m_nShellCommand = FileNothing;
        }
        return;
    }
    if (!m_strFileName.IsEmpty())
        return;
    // The running instance a file may be handed to has a folder of its own:
    // the name is made absolute here, where it was given. A file URI (what
    // the desktop hands for a link, its place in the fragment) is whole as
    // it is: taken for a relative name it would be one in that folder.
    const std::string_view parameter(pszParam);
    m_strFileName = parameter.starts_with("file:") ? CString(parameter)
                                                   : CString(platform::files::FullStoredPath(parameter).c_str());
    if (m_nShellCommand == FileNew)
        m_nShellCommand = FileOpen;
}
