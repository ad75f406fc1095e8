#include "installationwriter.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

namespace {

std::string Cp932(const std::string& utf8)
{
    return platform::text::Utf8ToCp932(utf8);
}

TEST(InstallationWriter, WritesTheEnvironmentThePaletteListAndTheRegistryEntries)
{
    TempFolder folder;
    WriteInstallation(SampleAtlasPlan(), folder.Path().string(), "Q:\\ATLAS\\KANTO");

    // Both versions as the settings records expect them, so that reading
    // the file never rewrites it; every file the records require named.
    EXPECT_EQ("[kivbook]\r\n"
              "version=2.1\r\n"
              "details=KV90\r\n"
              "\r\n"
              "[environ]\r\n"
              "version=2.2\r\n"
              "blrpalettelist=Q:\\ATLAS\\KANTO\\Palette.Lst\r\n"
              "mpsstockfile=Q:\\ATLAS\\KANTO\\DATA\\Genre.stk\r\n"
              "searchdbfile=Q:\\ATLAS\\KANTO\\DATA\\Search.mdb\r\n"
              "highwaytolldbfile=Q:\\ATLAS\\KANTO\\DATA\\Toll.mdb\r\n",
              folder.Read("Kiv.ini"));
    EXPECT_EQ(Cp932("# name, file\r\n"
                    "標準 Normal.pal\r\n"
                    "夜間 Night.pal\r\n"),
              folder.Read("Palette.Lst"));

    // The registry file as the registry imports it: the installation's
    // environment file and the book under the area code KIV900, for the
    // program and for the second-edition control.
    ScopedRegistryFolder registry;
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, folder.Read("Sample.reg"), error), ERROR_SUCCESS)
        << error;
    const auto value = [](const char* key) {
        char text[256] = {};
        DWORD size = sizeof text;
        HKEY handle = nullptr;
        if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS)
            return std::string("(no key)");
        RegQueryValueEx(handle, "inifile", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(handle);
        return std::string(text);
    };
    for (const std::string key : {"SOFTWARE\\KORU\\KIV30", "SOFTWARE\\KORU\\KIV20"}) {
        EXPECT_EQ(value(key.c_str()), "Q:\\ATLAS\\KANTO\\Kiv.ini") << key;
        EXPECT_EQ(value((key + "\\KV90-Sample\\Directories").c_str()), "Q:\\ATLAS\\KANTO\\Sample.ini") << key;
    }
    EXPECT_NE(folder.Read("Sample.reg").find("; The sample atlas on drive Q:"), std::string::npos);
}

} // namespace
