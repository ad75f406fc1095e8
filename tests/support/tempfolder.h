#pragma once
// A folder of its own for one test, removed with everything in it; and the
// registry pointed at such a folder for the life of a test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

class TempFolder {
public:
    TempFolder()
    {
        static int counter = 0;
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "kiv-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        if (test)
            name += std::string("-") + test->name();
        for (char& ch : name)
            if (ch == '/')
                ch = '_';
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

    // Writes the bytes as they are, creating the folders on the way.
    void Write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path file = m_path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(m_path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_path;
};

// Points $KIV_REGISTRY at a fresh folder while it lives.
class ScopedRegistryFolder {
public:
    ScopedRegistryFolder()
    {
        if (const char* previous = std::getenv("KIV_REGISTRY"))
            m_previous = previous;
        ::setenv("KIV_REGISTRY", m_folder.Path().c_str(), 1);
    }
    ~ScopedRegistryFolder()
    {
        if (m_previous.empty())
            ::unsetenv("KIV_REGISTRY");
        else
            ::setenv("KIV_REGISTRY", m_previous.c_str(), 1);
    }

    const TempFolder& Folder() const { return m_folder; }

private:
    TempFolder m_folder;
    std::string m_previous;
};
