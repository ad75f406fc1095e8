#pragma once
// A machine with the program installed, all of the test's own: the registry
// names the environment file "C:\KIV\Kiv.ini" with its palette list and
// holds the fake map control's registration (no atlas installed), and
// the user's runtime and configuration folders are folders of the test, so
// that the program's socket, profile and settings stay inside it. Processes
// the test starts inherit it.

#include "userfolders.h"

#include "support/controlmodule.h"
#include "support/kivfiles.h"
#include "support/testmachine.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class ProgramMachine : public TestMachine {
public:
    // environ: further lines of the environment file's section "environ".
    explicit ProgramMachine(const std::string& environ = "")
    {
        WriteEnvironment(environ);
        Write("C:\\KIV\\stock.mps", "");  // the genre styles: the default only
        Write("C:\\KIV\\Palette.lst", "Normal Normal.pal\r\n");
        Write("C:\\KIV\\Normal.pal", AsText(PaletteFileBytes({0x102030})));
        SetRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n" + RegValue("inifile", "C:\\KIV\\Kiv.ini"));
        EXPECT_EQ(CallEntry(KIV_FAKEMAP_MODULE, "DllRegisterServer"), S_OK);
    }

    void WriteEnvironment(const std::string& environ) const
    {
        Write("C:\\KIV\\Kiv.ini", "[environ]\r\nversion=2.2\r\nmpsstockfile=C:\\KIV\\stock.mps\r\n"
                                  "blrpalettelist=C:\\KIV\\Palette.lst\r\n" + environ);
    }

    // Where a window-class name is served.
    std::string Socket(const std::string& className) const { return m_userFolders.Socket(className); }

    // The folders the program keeps files in on this machine: its drives,
    // its registry, the user's configuration folder. (The runtime folder
    // must stay its user's own: Qt refuses one owned by another.)
    std::vector<std::filesystem::path> Folders() const
    {
        std::vector<std::filesystem::path> folders{std::filesystem::path(Native("C:\\x")).parent_path()};
        for (const char* variable : {"KIV_REGISTRY", "XDG_CONFIG_HOME"})
            folders.emplace_back(std::getenv(variable));
        return folders;
    }

private:
    UserFolders m_userFolders;
};
