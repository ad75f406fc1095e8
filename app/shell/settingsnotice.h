#pragma once
// The settings the program keeps for the person (the profile, the recent
// files, the registration of its file types) are written at many moments:
// one that cannot be written is told once a session for each file, not at
// every write that fails. User-interface thread only.

#include "platform/win/profilestore.h"

#include <set>
#include <string>

class CSettingsNotice {
public:
    // Tells, the first time for the file (a stored path) in this session,
    // that settings could not be saved to it.
    void TellUnsaved(const char* lpszFile);

private:
    std::set<std::string> m_told;
};

// The application's profile functions on the private profile files (the
// recent files, the bars), telling the notice of each write that fails.
class CNoticingProfileStore : public CProfileStore {
public:
    explicit CNoticingProfileStore(CSettingsNotice& notice) : m_notice(notice) {}

    CString GetString(const char* file, const char* section, const char* key, const char* def) override;
    int GetInt(const char* file, const char* section, const char* key, int def) override;
    BOOL WriteString(const char* file, const char* section, const char* key, const char* value) override;

private:
    CSettingsNotice& m_notice;
};
