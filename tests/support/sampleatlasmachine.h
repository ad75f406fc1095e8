#pragma once
// A machine of the test's own with the sample atlas installed as a fresh
// machine has it: its registry file (Sample.reg) imported, drive K: the
// checkout's data folder, which holds the book's folder SAMPLE, as
// scripts/run maps it, or a drive of the test's own with a copy of the
// atlas, which the test may damage; C: the test's own. The checkout is only
// read: when the machine goes it checks that the atlas's folder is as it
// was.
//
// The program opens its databases as Jet did, locked for itself alone, so
// test programs running side by side would lock each other out of the
// search: drive K: is the checkout's data folder seen through links, with a
// copy of each database for this process.

#include "support/sampleatlas.h"
#include "support/testmachine.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <tuple>

#include <unistd.h>

// Overwrites the tile data of a block image file with zeros, keeping its
// header and tile index: the file opens, its tiles are damaged. Read from
// the layout: the columns and rows at offsets 20 and 24, the index of 8
// bytes a tile from offset 1368.
inline void ZeroSheetTiles(const std::string& path)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(file), {}};
    const auto field = [&bytes](size_t offset) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<std::uint8_t>(bytes[offset + static_cast<size_t>(i)]);
        return value;
    };
    const size_t data = 1368 + size_t{8} * field(20) * field(24);
    ASSERT_LT(data, bytes.size()) << path;
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(data), bytes.end(), '\0');
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SampleAtlasMachine : public TestMachine {
public:
    SampleAtlasMachine() : TestMachine({{'C', "fixed"}, {'K', "fixed|" + DataFolder()}}) { Install(); }
    // The copy in "K:\SAMPLE", on a drive of the kind ("fixed", "cdrom").
    explicit SampleAtlasMachine(const std::string& kind) : TestMachine({{'C', "fixed"}, {'K', kind}})
    {
        std::filesystem::create_directories(Native("K:\\"));
        std::filesystem::copy(KIV_SAMPLE_DIR, Native("K:\\SAMPLE"), std::filesystem::copy_options::recursive);
        for (const char* settings : {"Sample.ini", "Kiv.ini"})
            std::filesystem::copy_file(SampleFilePath(settings), CopyOf(settings),
                                       std::filesystem::copy_options::overwrite_existing);
        Install();
    }
    ~SampleAtlasMachine() { EXPECT_TRUE(Snapshot() == m_before) << "the test wrote into " KIV_SAMPLE_DIR; }

    // The folder that drive K: stands for when the atlas is not copied.
    static std::string DataFolder() { return ProcessDataFolder().Path().string(); }
    // A file of the copy, named below the book's folder ("Kivbook.srl").
    std::filesystem::path CopyOf(const std::string& name) const { return Native("K:\\SAMPLE\\" + name); }

private:
    // The data folder mirrored by links, each database copied; made once a
    // process and removed when it ends.
    class CMirroredDataFolder {
    public:
        CMirroredDataFolder()
            : m_path(std::filesystem::temp_directory_path() / ("kiv-sample-" + std::to_string(::getpid())))
        {
            std::filesystem::remove_all(m_path);
            Mirror(std::filesystem::canonical(KIV_SAMPLE_DIR "/.."), m_path);
            // The settings as committed, not as the checkout's may stand.
            for (const char* settings : {"Sample.ini", "Kiv.ini"}) {
                std::filesystem::remove(Sample() / settings);
                std::filesystem::create_symlink(SampleFilePath(settings), Sample() / settings);
            }
        }
        ~CMirroredDataFolder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
        const std::filesystem::path& Path() const { return m_path; }
        std::filesystem::path Sample() const { return m_path / std::filesystem::path(KIV_SAMPLE_DIR).filename(); }

    private:
        static void Mirror(const std::filesystem::path& from, const std::filesystem::path& to)
        {
            std::filesystem::create_directories(to);
            for (const auto& entry : std::filesystem::directory_iterator(from)) {
                const std::filesystem::path target = to / entry.path().filename();
                if (entry.is_directory())
                    Mirror(entry.path(), target);
                else if (entry.path().extension() == ".mdb")
                    std::filesystem::copy_file(entry.path(), target);
                else
                    std::filesystem::create_symlink(entry.path(), target);
            }
        }

        std::filesystem::path m_path;
    };

    static const CMirroredDataFolder& ProcessDataFolder()
    {
        static const CMirroredDataFolder folder;
        return folder;
    }

    static void Install()
    {
        std::string error;
        EXPECT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, ReadSampleFile("Sample.reg"), error),
                  ERROR_SUCCESS)
            << error;
    }

    using FolderState = std::map<std::string, std::tuple<std::uintmax_t, std::filesystem::file_time_type>>;

    // Every file of the atlas's folder as drive K: shows it, with its size
    // and time of change (through the links, those of the checkout's files).
    static FolderState Snapshot()
    {
        FolderState files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ProcessDataFolder().Sample()))
            files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                            entry.last_write_time()};
        return files;
    }

    const FolderState m_before = Snapshot();
};
