#pragma once
// The files of the sample atlas in data/sample, for the tests and
// benchmarks that read it (their target defines KIV_SAMPLE_DIR). Its
// settings files are taken as committed, from the folder the environment
// variable KIV_COMMITTED_SAMPLE names (CTest sets it, cmake/testing.cmake):
// a person's run or edit of the checkout's copy does not change what the
// tests start from.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The file of the atlas the tests start from ("Sample.ini", "BLR/...").
inline std::filesystem::path SampleFilePath(const std::string& name)
{
    if (const char* folder = std::getenv("KIV_COMMITTED_SAMPLE"); folder && *folder) {
        const std::filesystem::path committed = std::filesystem::path(folder) / name;
        if (std::filesystem::is_regular_file(committed))
            return committed;
    }
    return std::filesystem::path(KIV_SAMPLE_DIR) / name;
}

// Public positions the sample atlas shows, WGS84 degrees.
struct SamplePlace {
    const char* name;
    double latitude;
    double longitude;
};
inline constexpr SamplePlace kTokyoStation{"Tokyo Station", 35.681236, 139.767125};
inline constexpr SamplePlace kPalaceGardens{"the Imperial Palace's East Gardens", 35.6885, 139.7565};
inline constexpr SamplePlace kMiddleOfTokyoBay{"the middle of Tokyo Bay", 35.55, 139.90};
// In the 1:30,000 layer's other block, central Yokohama.
inline constexpr SamplePlace kYokohamaStation{"Yokohama Station", 35.465833, 139.622778};

inline std::string ReadSampleFile(const std::string& name)
{
    std::ifstream file(SampleFilePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The book's INI file without the line that names its archive: the book as
// it is before its first load, built from its description.
inline std::string SampleIniWithoutArchive()
{
    std::string text = ReadSampleFile("Sample.ini");
    const size_t line = text.find("serialfile=");
    if (line != std::string::npos)
        text.erase(line, text.find('\n', line) + 1 - line);
    return text;
}
