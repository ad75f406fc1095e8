#pragma once
// A machine of the test's own with the sample atlas installed as a fresh
// machine has it: its registry file (Sample.reg) imported, drive K: the
// folder that holds the book's folder SAMPLE, as scripts/run maps it, and
// C: the test's own. Drive K: is the checkout's data folder, which is only
// read: when the machine goes it checks that the atlas's folder is as it
// was; or else a copy of the atlas of the test's own, which the test may
// damage.

#include "support/sampleatlas.h"
#include "support/tempfolder.h"
#include "support/testmachine.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

enum class SampleAtlasDrive { checkout, copy };

// The copy of the atlas's folder, made before the machine's drives are.
class SampleAtlasCopy {
protected:
    explicit SampleAtlasCopy(SampleAtlasDrive drive)
    {
        if (drive != SampleAtlasDrive::copy)
            return;
        m_pCopy = std::make_unique<TempFolder>();
        std::filesystem::copy(KIV_SAMPLE_DIR, m_pCopy->Path() / "SAMPLE", std::filesystem::copy_options::recursive);
    }

    std::unique_ptr<TempFolder> m_pCopy;
};

class SampleAtlasMachine : private SampleAtlasCopy, public TestMachine {
public:
    explicit SampleAtlasMachine(SampleAtlasDrive drive = SampleAtlasDrive::checkout)
        : SampleAtlasCopy(drive), TestMachine({{'C', "fixed"}, {'K', "fixed|" + DriveK()}})
    {
        std::string error;
        EXPECT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, ReadSampleFile("Sample.reg"), error),
                  ERROR_SUCCESS)
            << error;
    }
    ~SampleAtlasMachine() { EXPECT_TRUE(Snapshot() == m_before) << "the test wrote into " KIV_SAMPLE_DIR; }

    // The checkout's folder that holds the atlas's folder.
    static std::string DataFolder() { return std::filesystem::canonical(KIV_SAMPLE_DIR "/..").string(); }

    // A file of the copy, named below the book's folder ("Kivbook.srl").
    std::filesystem::path CopyOf(const std::string& name) const { return m_pCopy->Path() / "SAMPLE" / name; }

private:
    using FolderState = std::map<std::string, std::tuple<std::uintmax_t, std::filesystem::file_time_type>>;

    std::string DriveK() const { return m_pCopy ? m_pCopy->Path().string() : DataFolder(); }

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
