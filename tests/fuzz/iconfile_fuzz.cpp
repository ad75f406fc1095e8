// Fuzz target for icon files: the bytes are read as a local icon file and
// every image its directory lists is made into an icon. Any input must end
// in absent images or a refused file, never in an access outside the
// bytes, an allocation beyond the checked sizes, a hang or a leak (run it
// under the sanitizers).
//
// Without libFuzzer (KIV_LIBFUZZER) the program drives itself
// (support/fuzzdriver.h) from the three-image file and a file of sizes.

#include "support/fuzzdriver.h"
#include "support/iconchoices.h"
#include "support/iconexercise.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("kiv-fuzz-" + std::to_string(::getpid()) + "-input.ico")).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ExerciseIconFile(path);
    return 0;
}

#ifndef KIV_LIBFUZZER
int main(int argc, char** argv)
{
    return RunFuzzDriver(argc, argv,
                         {icontest::ThreeImageFile(), icontest::IconFileOfSizes({{8, 8}, {1, 1}, {256, 256}})}, 1125u);
}
#endif
