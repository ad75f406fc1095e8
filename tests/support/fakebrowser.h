#pragma once
// A browser program for tests: a script in a folder of its own that writes
// the address it was given to a file, whole or not at all.

#include "support/tempfolder.h"

#include <filesystem>
#include <fstream>

class FakeBrowser {
public:
    FakeBrowser()
    {
        std::ofstream(m_program) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << m_opened.string() << ".part' && mv '"
                                 << m_opened.string() << ".part' '" << m_opened.string() << "'\n";
        std::filesystem::permissions(m_program, std::filesystem::perms::owner_all);
    }

    const std::filesystem::path& Program() const { return m_program; }
    // The file holding the address of the last start.
    const std::filesystem::path& Opened() const { return m_opened; }

private:
    TempFolder m_folder;
    std::filesystem::path m_program = m_folder.Path() / "browser";
    std::filesystem::path m_opened = m_folder.Path() / "opened";
};
