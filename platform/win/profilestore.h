#pragma once
// Where the application's profile functions (GetProfileString and the
// like, the recent-file list, the bar state) read and write: the private
// profile functions on the file the application names. An interface, so the
// application can be given the profile functions and tests an in-memory
// store.

#include "platform/core/cstring.h"

class CProfileStore {
public:
    virtual ~CProfileStore() = default;

    virtual CString GetString(const char* file, const char* section, const char* key, const char* def) = 0;
    virtual int GetInt(const char* file, const char* section, const char* key, int def) = 0;
    // A NULL key deletes the section, a NULL value the key.
    virtual BOOL WriteString(const char* file, const char* section, const char* key, const char* value) = 0;
};

// The private profile functions on the named file: what an application uses
// unless it is given another store. Stateless; safe from any thread.
CProfileStore& PrivateProfileStore();
