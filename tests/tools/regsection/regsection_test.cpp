// scripts/regsection as scripts/run uses it: the drive table of a copy of
// the checkout, in a folder of any name CP932 holds, imported by
// kiv_regimport and read back by the file layer as the same folders.

#include "platform/files/drives.h"
#include "platform/files/nativepath.h"
#include "support/tempfolder.h"

#include <QtCore/QProcess>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The drive step of scripts/run, its commands as they stand there.
constexpr const char* kDriveStep =
    "set -o pipefail; drives=$(\"$0\" 'HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives' \"K:=fixed|$1\" "
    "\"R:=fixed|$2\") && printf '%s\\n' \"$drives\" | \"$3\" \"$4\" -";

struct StepRun {
    int exitCode = -1;
    std::string errors;
};

StepRun RunDriveStep(const std::filesystem::path& data, const std::filesystem::path& settings)
{
    QProcess step;
    step.start("bash", QStringList{"-c", kDriveStep, KIV_REGSECTION, QString::fromStdString(data.string()),
                                   QString::fromStdString(settings.string()), KIV_REGIMPORT,
                                   QString::fromStdString((data / "sample" / "Sample.reg").string())});
    if (!step.waitForFinished(60'000))
        return {};
    return {step.exitStatus() == QProcess::NormalExit ? step.exitCode() : -1,
            step.readAllStandardError().toStdString()};
}

TEST(RegSection, TheCheckoutsFoldersAreMappedUnderAnyNameCp932Holds)
{
    struct Case { const char* folder; bool mapped; };
    const Case cases[] = {
        {"表ソ能", true},       // second bytes 0x5C, a backslash to the importer
        {"ポート", true},       // second byte 0x7C, the bar before the folder
        {"say \"hi\"", true},
        {"plain", true},
        {"\xF0\x9F\x99\x82", false},  // no CP932 character: refused, nothing written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const ScopedRegistryFolder registry;
        const TempFolder temp;
        const std::filesystem::path checkout = temp.Path() / c.folder / "checkout";
        const std::filesystem::path data = checkout / "data";
        const std::filesystem::path settings = checkout / "build" / "settings";
        std::filesystem::create_directories(data / "sample");
        std::filesystem::create_directories(settings);
        std::filesystem::copy_file(KIV_SAMPLE_REG, data / "sample" / "Sample.reg");

        const StepRun run = RunDriveStep(data, settings);
        if (!c.mapped) {
            EXPECT_NE(run.exitCode, 0);
            EXPECT_NE(run.errors.find("cannot be written in CP932"), std::string::npos) << run.errors;
            EXPECT_FALSE(platform::files::FindMappedDrive('K'));
            EXPECT_FALSE(std::filesystem::exists(registry.Folder().Path() / "HKEY_LOCAL_MACHINE.reg"));
            continue;
        }
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(platform::files::NativePath("K:\\SAMPLE\\Sample.reg"), (data / "sample" / "Sample.reg").string());
        const auto r = platform::files::FindMappedDrive('R');
        ASSERT_TRUE(r);
        EXPECT_EQ(r->folder, settings.string());
        EXPECT_EQ(r->kind, static_cast<UINT>(DRIVE_FIXED));
    }
}

} // namespace
