#pragma once
// The files of the sample atlas in data/sample, for the tests and
// benchmarks that read it (their target defines KIV_SAMPLE_DIR).

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>

inline std::string ReadSampleFile(const std::string& name)
{
    std::ifstream file(KIV_SAMPLE_DIR "/" + name, std::ios::binary);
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

// Every file of the sample atlas's folder with its size and time of change,
// to show that a test only read it.
using SampleFolderState = std::map<std::string, std::tuple<std::uintmax_t, std::filesystem::file_time_type>>;
inline SampleFolderState SampleFolderSnapshot()
{
    SampleFolderState files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KIV_SAMPLE_DIR))
        files[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
    return files;
}
