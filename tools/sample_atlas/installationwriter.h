#pragma once
// Writes what installs the book on a machine, beside its description: the
// environment INI file ("Kiv.ini"), the palette list and the registry
// entries that announce both, as a REGEDIT4 file. Every path in them is a
// stored path under storedRoot, like the description's; the drive table
// entry of the root's drive is the machine's own (where the checkout lies),
// so the registry file leaves it out and whoever installs the book adds it.
//
// The book's folder, besides the description:
//   Kiv.ini      the environment: versions, the palette list, the style
//                stock file and the databases, all required by the system
//   Palette.Lst  "name file" lines, the files beside the list
//   Sample.reg   below HKEY_LOCAL_MACHINE\SOFTWARE\KORU\KIV30 (the
//                program's installation) and ...\KIV20 (the second-edition
//                control's) alike: "inifile" naming Kiv.ini, and the area
//                subkey "KV<n>-Sample" whose "Directories" names the book's
//                INI file

#include "atlasplan.h"

#include <string>

inline constexpr char kEnvironmentIniFile[] = "Kiv.ini";
inline constexpr char kPaletteListFile[] = "Palette.Lst";
inline constexpr char kRegistryFile[] = "Sample.reg";
inline constexpr char kNormalPaletteFile[] = "Normal.pal";
inline constexpr char kNightPaletteFile[] = "Night.pal";
inline constexpr char kStyleStockFile[] = "DATA\\Genre.stk";

// The registry subkey that announces the book: its "details" and the book's
// name, "KV90-Sample", which the system files under the area code KIV900.
std::string AreaKeyName(const CAtlasPlan& plan);

// Writes the files into the native folder; throws std::runtime_error naming
// a file that cannot be written.
void WriteInstallation(const CAtlasPlan& plan, const std::string& folder, const std::string& storedRoot);
