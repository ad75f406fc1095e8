#pragma once
// The user's runtime and configuration folders pointed at folders of the
// test for its life, so that the program's socket, profile and settings
// stay inside it; processes the test starts inherit them.

#include "platform/win/remotewindow.h"
#include "support/scopedenvironment.h"
#include "support/tempfolder.h"

#include <string>
#include <sys/stat.h>

class UserFolders {
public:
    UserFolders() { ::chmod(m_runtime.Path().c_str(), 0700); }
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    // Where a window-class name is served (on the display the test is on).
    std::string Socket(const std::string& className) const
    {
        return platform::win::WindowClassSocketPath(className.c_str());
    }

private:
    TempFolder m_runtime;
    TempFolder m_config;
    ScopedEnvironment m_runtimeVariable{"XDG_RUNTIME_DIR", m_runtime.Path().string()};
    ScopedEnvironment m_configVariable{"XDG_CONFIG_HOME", m_config.Path().string()};
};
