#pragma once
// The locale of a German desktop, whose numbers have a decimal comma, set
// for the whole process as Qt sets the environment's locale when the
// application object is made (or as a host sets its own before it loads a
// control), and the locale the process had put back at the end. A machine
// without that locale gets it built by localedef into a folder of the test
// run; where that cannot be done, IsSet() is false and Why() says why, for
// the test to skip with.

#include "scopedenvironment.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class DecimalCommaLocale {
public:
    DecimalCommaLocale() : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_set = Comma(std::setlocale(LC_ALL, kName));
        if (m_set)
            return;
        const std::filesystem::path& folder = BuiltFolder();
        if (folder.empty()) {
            m_why = "no German locale on this machine and localedef cannot build one";
            return;
        }
        const ScopedEnvironment path("LOCPATH", folder.string());
        m_set = Comma(std::setlocale(LC_ALL, kName));
        if (!m_set)
            m_why = "the German locale built by localedef cannot be set";
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool IsSet() const { return m_set; }
    const std::string& Why() const { return m_why; }

private:
    static constexpr const char* kName = "de_DE.UTF-8";

    static bool Comma(const char* set) { return set && std::localeconv()->decimal_point == std::string(","); }

    // Built once for the test program and removed when it ends; empty when
    // localedef (or the locale's sources) is missing.
    static const std::filesystem::path& BuiltFolder()
    {
        struct Built {
            Built()
            {
                std::error_code error;
                folder = std::filesystem::temp_directory_path(error) / ("kiv-locale-" + std::to_string(::getpid()));
                std::filesystem::create_directories(folder, error);
                const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / kName).string() +
                                            "' >/dev/null 2>&1";
                // localedef reports warnings by its exit code while the
                // locale is made: the files decide.
                [[maybe_unused]] const int ignored = std::system(command.c_str());
                if (!std::filesystem::exists(folder / kName / "LC_NUMERIC", error))
                    Remove();
            }
            ~Built() { Remove(); }
            void Remove()
            {
                std::error_code error;
                std::filesystem::remove_all(folder, error);
                folder.clear();
            }
            std::filesystem::path folder;
        };
        static Built built;
        return built.folder;
    }

    std::string m_previous;
    bool m_set = false;
    std::string m_why;
};
