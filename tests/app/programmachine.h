#pragma once
// A machine with the program installed, all of the test's own: the registry
// names the environment file "C:\KIV\Kiv.ini" with its palette list and
// holds the fake map control's registration (no atlas installed), and
// the user's runtime and configuration folders are folders of the test, so
// that the program's socket, profile and settings stay inside it. Processes
// the test starts inherit it.

#include "support/controlmodule.h"
#include "support/kivfiles.h"
#include "support/testmachine.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

class ProgramMachine : public TestMachine {
public:
    // environ: further lines of the environment file's section "environ".
    explicit ProgramMachine(const std::string& environ = "")
    {
        WriteEnvironment(environ);
        Write("C:\\KIV\\Palette.lst", "Normal Normal.pal\r\n");
        Write("C:\\KIV\\Normal.pal", AsText(PaletteFileBytes({0x102030})));
        SetRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n" + RegValue("inifile", "C:\\KIV\\Kiv.ini"));
        EXPECT_EQ(CallEntry(KIV_FAKEMAP_MODULE, "DllRegisterServer"), S_OK);
        ::chmod(m_runtime.Path().c_str(), 0700);
        Redirect("XDG_RUNTIME_DIR", m_runtime.Path().string(), m_previousRuntime);
        Redirect("XDG_CONFIG_HOME", m_config.Path().string(), m_previousConfig);
    }
    ~ProgramMachine()
    {
        Restore("XDG_RUNTIME_DIR", m_previousRuntime);
        Restore("XDG_CONFIG_HOME", m_previousConfig);
    }

    void WriteEnvironment(const std::string& environ) const
    {
        Write("C:\\KIV\\Kiv.ini", "[environ]\r\nversion=2.2\r\nmpsstockfile=C:\\KIV\\stock.mps\r\n"
                                  "blrpalettelist=C:\\KIV\\Palette.lst\r\n" + environ);
    }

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
