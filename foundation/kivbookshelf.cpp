#include "kivbookshelf.h"

#include "environsettings.h"
#include "kivbookcatalog.h"
#include "kivpalettefile.h"
#include "mbstring.h"
#include "stringids.h"

#include "platform/core/stdiofile.h"
#include "platform/files/nativepath.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSuffixMode = 2;

} // namespace

CKivBookShelf::CKivBookShelf(const char* keyPath, const char* group, const char* valueName, const char* subKey)
{
    CString path(keyPath);
    if (subKey && *subKey)
        path += CString("\\") + subKey;
    ReadRegistryString(path, valueName, m_strIniPath);
    LoadEnvironment(m_strIniPath);
    m_pInstalled = std::make_unique<CKivBookCatalog>();
    m_pInstalled->Build(path, group, valueName);
    m_pAdded = std::make_unique<CKivBookCatalog>();
}

CKivBookShelf::~CKivBookShelf() = default;

void CKivBookShelf::LoadEnvironment(const char* iniPath)
{
    const CEnvironSettings environment(iniPath);
    environment.GetString(IDS_SEC_ENVIRON, IDS_KEY_BLRPALETTELIST, m_strPaletteList, FALSE);
    ReadPaletteList();
}

void CKivBookShelf::ReadPaletteList()
{
    m_palettes.clear();
    CStdioFile list(m_strPaletteList, CFile::modeRead | CFile::typeText);
    const CString listPath(platform::files::FullStoredPath(m_strPaletteList.view()));
    const int separator = std::max(listPath.ReverseFind('\\'), listPath.ReverseFind('/'));
    const CString listName = listPath.Mid(separator + 1);

    CString line;
    while (list.ReadString(line)) {
        if (line.Left(1) == "#")
            continue;
        // Each field can be as long as the line.
        std::vector<char> name(static_cast<size_t>(line.GetLength()) + 1);
        std::vector<char> file(name.size());
        const int fields = std::sscanf(line, "%s %s", name.data(), file.data());
        if (fields <= 0)
            continue;
        if (fields != 2)
            throw CFileException(CFileException::generic, -1, listPath, "damaged: a palette is named without its file");
        CString palettePath;
        MbsReplace(listPath, palettePath, listName, file.data(), kSuffixMode);
        m_palettes.push_back(std::make_unique<CKivPaletteFile>(palettePath, name.data()));
    }
}

CKivBookInfo* CKivBookShelf::GetEntryData(const char* code) const
{
    if (CKivBookInfo* info = m_pInstalled->GetEntryData(code))
        return info;
    return m_pAdded->GetEntryData(code);
}

BOOL CKivBookShelf::AddBook(const char* code, const char* iniPath)
{
    return m_pAdded->AddEntry(code, iniPath);
}

BOOL CKivBookShelf::IsAddedBook(const char* code) const
{
    return !m_pInstalled->GetEntryInfo(code) && m_pAdded->GetEntryInfo(code);
}
