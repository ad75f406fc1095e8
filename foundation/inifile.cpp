#include "inifile.h"

#include "platform/core/file.h"
#include "platform/files/fileattributes.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"

#include <string>

namespace {

constexpr DWORD kValueBufferSize = 256;

// The file by its path on this machine, and what is wrong (CP932).
CString Describe(LONG cause, const CString& file, const CString& key)
{
    using platform::text::Cp932Literal;
    const CString shown = CString(platform::files::ShownPath(file.GetString()).c_str()) + ": ";
    // The cause stands for any file a settings or book file names (a page
    // list, a sheet), not only INI files.
    if (cause == CINIFileException::fileNotFound)
        return shown + Cp932Literal("ファイルが見つかりません").c_str();
    if (cause == CINIFileException::fileUnreadable)
        return shown + Cp932Literal("ファイルを読み込めません").c_str();
    if (cause == CINIFileException::userCancelled)
        return shown + Cp932Literal("地図帳の読み込みが取り消されました").c_str();
    return shown + Cp932Literal("必要な値 \"").c_str() + key + Cp932Literal("\" がないか、使えない値です").c_str();
}

struct Names {
    CString section;
    CString key;
};

// Loaded at every access: the string table is the names' only home.
Names LoadNames(UINT sectionId, UINT keyId)
{
    Names names;
    names.section.LoadString(sectionId);
    names.key.LoadString(keyId);
    return names;
}

} // namespace

CINIFileException::CINIFileException(LONG cause, const char* file, const char* key)
    : m_cause(cause), m_strFile(file), m_strKey(key), m_strMessage(Describe(cause, m_strFile, m_strKey))
{
}

CINIFile::CINIFile(const char* path)
{
    // A folder of that name is no INI file either.
    CFileStatus status;
    if (!CFile::GetStatus(path, status) || (status.m_attribute & CFile::directory))
        throw CINIFileException(CINIFileException::fileNotFound,
                                platform::files::FullStoredPath(path ? path : "").c_str());
    m_strPath = status.m_szFullName;
    m_strDirectory = platform::files::FolderOf(m_strPath);
}

void CINIFile::ThrowMissing(const CString& key) const
{
    // The profile functions read a file they may not open as an empty one:
    // the file is named for that, not its first required key. Asked only
    // here, so a file that reads costs no further open.
    if (CFile probe; !probe.Open(m_strPath, CFile::modeRead | CFile::shareDenyNone))
        throw CINIFileException(CINIFileException::fileUnreadable, m_strPath);
    throw CINIFileException(CINIFileException::valueMissing, m_strPath, key);
}

void CINIFile::GetString(UINT sectionId, UINT keyId, CString& value, BOOL optional) const
{
    const Names names = LoadNames(sectionId, keyId);
    char buffer[kValueBufferSize];
    GetPrivateProfileString(names.section, names.key, "", buffer, kValueBufferSize, m_strPath);
    if (!optional && buffer[0] == '\0')
        ThrowMissing(names.key);
    value = buffer;
}

void CINIFile::GetPath(UINT sectionId, UINT keyId, CString& value, BOOL optional) const
{
    GetString(sectionId, keyId, value, optional);
    value = platform::files::StoredPathFrom(m_strDirectory.view(), value.view()).c_str();
}

BOOL CINIFile::WriteString(UINT sectionId, UINT keyId, const char* value) const
{
    const Names names = LoadNames(sectionId, keyId);
    return WritePrivateProfileString(names.section, names.key, value, m_strPath);
}

int CINIFile::GetInt(UINT sectionId, UINT keyId, BOOL optional, int defaultValue) const
{
    const Names names = LoadNames(sectionId, keyId);
    const int value = static_cast<int>(GetPrivateProfileInt(names.section, names.key, -1, m_strPath));
    if (value >= 0)
        return value;
    if (!optional)
        ThrowMissing(names.key);
    return defaultValue;
}

BOOL CINIFile::WriteInt(UINT sectionId, UINT keyId, int value) const
{
    CString text;
    text.Format("%d", value);
    return WriteString(sectionId, keyId, text);
}

void ReadRegistryString(const char* keyPath, const char* valueName, CString& value)
{
    HKEY key = nullptr;
    if (const LONG result = RegOpenKeyEx(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key); result != ERROR_SUCCESS) {
        // A damaged hive is named with its line, not taken for a missing key.
        const std::string fault =
            result == ERROR_REGISTRY_CORRUPT ? platform::registry::HiveErrorText(HKEY_LOCAL_MACHINE) : std::string();
        if (!fault.empty())
            throw CFileException(CFileException::badPath, -1, nullptr, fault.c_str());
        throw CFileException(CFileException::badPath, -1);
    }
    BYTE buffer[kValueBufferSize];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LONG result = RegQueryValueEx(key, valueName, nullptr, &type, buffer, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        throw CFileException(CFileException::badPath, -1);
    value = CString(reinterpret_cast<const char*>(buffer), static_cast<int>(size - 1));
}

BOOL IsDirectory(const char* path)
{
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
