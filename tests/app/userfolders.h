#pragma once
// The user's runtime and configuration folders (XDG_RUNTIME_DIR,
// XDG_CONFIG_HOME) pointed at folders of their own while this lives, so
// that the program's socket, profile and settings stay inside them.
// Processes started meanwhile inherit them.

#include "support/tempfolder.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

class UserFolders {
public:
    UserFolders()
    {
        ::chmod(m_runtime.Path().c_str(), 0700);
        Redirect("XDG_RUNTIME_DIR", m_runtime.Path().string(), m_previousRuntime);
        Redirect("XDG_CONFIG_HOME", m_config.Path().string(), m_previousConfig);
    }
    ~UserFolders()
    {
        Restore("XDG_RUNTIME_DIR", m_previousRuntime);
        Restore("XDG_CONFIG_HOME", m_previousConfig);
    }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    // Where a window-class name is served.
    std::string Socket(const std::string& className) const { return m_runtime / className; }

private:
    static void Redirect(const char* name, const std::string& value, std::string& previous)
    {
        if (const char* old = std::getenv(name))
            previous = old;
        ::setenv(name, value.c_str(), 1);
    }
    static void Restore(const char* name, const std::string& previous)
    {
        if (previous.empty())
            ::unsetenv(name);
        else
            ::setenv(name, previous.c_str(), 1);
    }

    TempFolder m_runtime;
    TempFolder m_config;
    std::string m_previousRuntime;
    std::string m_previousConfig;
};
