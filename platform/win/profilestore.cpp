/*
 * Passes the application's profile calls to the private profile functions, giving each the file
 * name with the call. Reading a string is the one call with work of its own, a buffer that grows
 * until nothing is cut off.
 */
#include "profilestore.h"

#include "platform/profile/profile.h"

#include <string>

namespace {

class CPrivateProfileStore : public CProfileStore {
public:
    CString GetString(const char* file, const char* section, const char* key, const char* def) override
    {
        // Values such as a saved bar layout can be long: grow the buffer
        // until the value fits with room to spare.
        std::string buffer(256, '\0');
        for (;;) {
            DWORD copied = GetPrivateProfileString(section, key, def, buffer.data(),
                                                   static_cast<DWORD>(buffer.size()), file);
            // A cut value is reported as the size less 1, a cut list of names as the size less 2,
            // so only a smaller count is surely whole. With 256 bytes, 253 is accepted; 254 tries
            // again with 1024.
            if (copied + 2 < buffer.size()) {
                buffer.resize(copied);
                return CString(std::move(buffer));
            }
            buffer.assign(buffer.size() * 4, '\0');
        }
    }

    int GetInt(const char* file, const char* section, const char* key, int def) override
    {
        return static_cast<int>(GetPrivateProfileInt(section, key, def, file));
    }

    BOOL WriteString(const char* file, const char* section, const char* key, const char* value) override
    {
        return WritePrivateProfileString(section, key, value, file);
    }
};

} // namespace

CProfileStore& PrivateProfileStore()
{
    static CPrivateProfileStore store;
    return store;
}
