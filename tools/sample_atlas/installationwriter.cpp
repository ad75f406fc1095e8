/*
 * Composes the environment file, the palette list and the registry file with CTextFile, and calls
 * Write on them only when all three are complete. The folder argument says where the files go,
 * while the paths inside them are built from storedRoot. The registry entries point to the
 * environment file written here and to the book's INI file.
 */
#include "installationwriter.h"

#include "bookwriter.h"
#include "textfile.h"

namespace {

// The program's installation, then the second-edition control's.
constexpr const char* kInstallationKeys[] = {"HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30",
                                             "HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV20"};

// A string value of a REGEDIT4 file, its backslashes and quotes escaped.
std::string RegistryString(const std::string& name, const std::string& value)
{
    // A value K:\SAMPLE is written as K:\\SAMPLE. Only the value is escaped, so a name must hold
    // no quote or backslash.
    std::string escaped;
    for (const char ch : value) {
        if (ch == '\\' || ch == '"')
            escaped += '\\';
        escaped += ch;
    }
    return "\"" + name + "\"=\"" + escaped + "\"";
}

} // namespace

std::string AreaKeyName(const CAtlasPlan& plan)
{
    return std::string(plan.details) + "-Sample";
}

void WriteInstallation(const CAtlasPlan& plan, const std::string& folder, const std::string& storedRoot)
{
    // The separator is added here, so storedRoot must come without a backslash at its end.
    const std::string stored = storedRoot + "\\";

    // The program's records read both sections of the environment file: the
    // book version "2.1" and the environment version "2.2" as they expect
    // them, so that opening the file never rewrites it.
    CTextFile environment(folder + "/" + kEnvironmentIniFile);
    environment.Line("[kivbook]")
        .Line(std::string("version=") + plan.version)
        .Line(std::string("details=") + plan.details)
        .Line("")
        .Line("[environ]")
        .Line("version=2.2")
        .Line("blrpalettelist=" + stored + kPaletteListFile)
        .Line("mpsstockfile=" + stored + kStyleStockFile)
        .Line("searchdbfile=" + stored + kSearchDbFile)
        .Line("highwaytolldbfile=" + stored + kHighwayTollDbFile);

    CTextFile palettes(folder + "/" + kPaletteListFile);
    palettes.Line("# name, file")
        .Line(std::string("標準 ") + kNormalPaletteFile)
        .Line(std::string("夜間 ") + kNightPaletteFile);

    // The part before the first backslash: K:\SAMPLE gives "K:". A root without a backslash is
    // taken whole.
    const std::string drive = storedRoot.substr(0, storedRoot.find('\\'));
    CTextFile registry(folder + "/" + kRegistryFile);
    registry.Line("REGEDIT4")
        .Line("")
        .Line("; The sample atlas on drive " + drive + ", which the drive table maps to the folder")
        .Line("; that holds the book's folder: add")
        .Line(";   [HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives] \"" + drive + "\"=\"fixed|<that folder>\"");
    // Both installations get the same two entries, one for the environment and one for the book's
    // area.
    for (const char* key : kInstallationKeys) {
        registry.Line("")
            .Line(std::string("[") + key + "]")
            .Line(RegistryString("inifile", stored + kEnvironmentIniFile))
            .Line("")
            .Line(std::string("[") + key + "\\" + AreaKeyName(plan) + "\\Directories]")
            .Line(RegistryString("inifile", stored + kBookIniFile));
    }
    // The record key goes below the first installation only, so the order of kInstallationKeys
    // matters.
    registry.Line("")
        .Line(std::string("[") + kInstallationKeys[0] + "\\OldPoints]")
        .Line(RegistryString("RecordKey", kDictionaryRecordKey));

    environment.Write();
    palettes.Write();
    registry.Write();
}
