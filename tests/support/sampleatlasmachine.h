#pragma once
// A machine of the test's own with the sample atlas installed as a fresh
// machine has it: its registry file (Sample.reg) imported, drive K: the
// checkout's data folder, which holds the book's folder SAMPLE, as
// scripts/run maps it, and C: the test's own. The checkout is only read:
// when the machine goes it checks that the atlas's folder is as it was.

#include "support/sampleatlas.h"
#include "support/testmachine.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

class SampleAtlasMachine : public TestMachine {
public:
    SampleAtlasMachine() : TestMachine({{'C', "fixed"}, {'K', "fixed|" + DataFolder()}})
    {
        std::string error;
        EXPECT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, ReadSampleFile("Sample.reg"), error),
                  ERROR_SUCCESS)
            << error;
    }
    ~SampleAtlasMachine() { EXPECT_TRUE(Snapshot() == m_before) << "the test wrote into " KIV_SAMPLE_DIR; }

    // The folder that drive K: stands for.
    static std::string DataFolder() { return std::filesystem::canonical(KIV_SAMPLE_DIR "/..").string(); }

private:
    using FolderState = std::map<std::string, std::tuple<std::uintmax_t, std::filesystem::file_time_type>>;

    // Every file of the atlas's folder with its size and time of change.
    static FolderState Snapshot()
    {
        FolderState files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(KIV_SAMPLE_DIR))
            files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0,
                                            entry.last_write_time()};
        return files;
    }

    const FolderState m_before = Snapshot();
};
