#pragma once
// Drive K: as the program sees it in these tests: the atlas's folder with
// its own copies of the search, toll and traffic link databases (which each program
// opens exclusively, so that programs of other tests running at the same
// time are no hindrance) and of its settings (which a test changes); its
// other files are the atlas's own.

#include "app/sampleprogrammachine.h"

#include "platform/registry/registry.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

class DatabaseAtlasMachine : public SampleProgramMachine {
public:
    DatabaseAtlasMachine()
    {
        namespace fs = std::filesystem;
        const fs::path atlas = m_drive.Path() / "sample";
        fs::create_directories(atlas / "DATA");
        for (const auto& entry : fs::directory_iterator(KIV_SAMPLE_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "Sample.ini")
                fs::copy_file(SampleFilePath(name), atlas / name);
            else if (name != "DATA")
                fs::create_symlink(entry.path(), atlas / name);
        }
        for (const auto& entry : fs::directory_iterator(KIV_SAMPLE_DIR "/DATA")) {
            const std::string name = entry.path().filename().string();
            if (name == "Search.mdb" || name == "Toll.mdb" || name == "Atis.mdb")
                fs::copy_file(entry.path(), atlas / "DATA" / name);
            else
                fs::create_symlink(entry.path(), atlas / "DATA" / name);
        }
        std::string error;
        EXPECT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE,
                                                    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n"
                                                    "\"K:\"=\"fixed|" + m_drive.Path().string() + "\"\r\n",
                                                    error),
                  ERROR_SUCCESS)
            << error;
    }

    // A file of drive K: ("sample/Sample.ini").
    std::string ReadAtlasFile(const std::string& name) const { return m_drive.Read(name); }
    void WriteAtlasFile(const std::string& name, const std::string& bytes) const { m_drive.Write(name, bytes); }

    // The atlas's settings without the line of the key ("searchdbfile").
    void DropSetting(const std::string& key) const
    {
        std::string ini = m_drive.Read("sample/Sample.ini");
        const size_t line = ini.find(key + "=");
        ini.erase(line, ini.find('\n', line) + 1 - line);
        m_drive.Write("sample/Sample.ini", ini);
    }

private:
    TempFolder m_drive;
};
