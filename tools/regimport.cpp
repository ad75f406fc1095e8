// kiv_regimport: merges REGEDIT4 files into HKEY_LOCAL_MACHINE of the
// registry ($KIV_REGISTRY, else ~/.config/kiv/registry), as the original
// platform's editor imports them; "-" reads standard input. Keys and values
// the files do not name stay as they are, so importing again is harmless.
// scripts/run installs the sample atlas with it.
//
//   kiv_regimport FILE...

#include "platform/registry/registry.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kiv_regimport FILE...   (\"-\": standard input)\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        std::string text;
        if (name == "-") {
            text.assign(std::istreambuf_iterator<char>(std::cin), {});
        } else {
            std::ifstream file(name, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "kiv_regimport: %s cannot be read\n", name.c_str());
                return 1;
            }
            text.assign(std::istreambuf_iterator<char>(file), {});
        }
        std::string error;
        if (platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, text, error) != ERROR_SUCCESS) {
            std::fprintf(stderr, "kiv_regimport: %s: %s\n", name.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
