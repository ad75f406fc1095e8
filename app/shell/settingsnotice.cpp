/*
 * Passes profile reads and writes to the private profile store and reports failed writes, once for
 * each file name.
 */
#include "settingsnotice.h"

#include "platform/win/messagebox.h"

void CSettingsNotice::TellUnsaved(const char* lpszFile)
{
    // The insertion succeeds just for a name not yet told. Null counts as the empty name, since a
    // std::string cannot be built from null.
    if (m_told.insert(lpszFile ? lpszFile : "").second)
        FileMessageBox("%sに設定を保存できませんでした。", lpszFile, MB_ICONEXCLAMATION);
}

CString CNoticingProfileStore::GetString(const char* file, const char* section, const char* key, const char* def)
{
    return PrivateProfileStore().GetString(file, section, key, def);
}

int CNoticingProfileStore::GetInt(const char* file, const char* section, const char* key, int def)
{
    return PrivateProfileStore().GetInt(file, section, key, def);
}

BOOL CNoticingProfileStore::WriteString(const char* file, const char* section, const char* key, const char* value)
{
    const BOOL written = PrivateProfileStore().WriteString(file, section, key, value);
    if (!written)
        m_notice.TellUnsaved(file);
    return written;
}
