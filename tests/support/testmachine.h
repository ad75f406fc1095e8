#pragma once
// A machine of the test's own: drive letters mapped to folders of a
// TempFolder through a registry of the test's own, files written and read at
// their stored paths ("C:\KIV\Kiv.ini"), and further registry keys in the
// REGEDIT4 text form.

#include "support/tempfolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>

class TestMachine {
public:
    // Each drive letter with its kind: "fixed", "remote" or "cdrom" for a
    // folder of the test, or "kind|folder" for a folder of its own.
    explicit TestMachine(std::map<char, std::string> drives = {{'C', "fixed"}}) : m_drives(std::move(drives))
    {
        WriteRegistry();
    }

    // Replaces the keys beside the drive table: REGEDIT4 sections, each
    // "[HKEY_LOCAL_MACHINE\...]" followed by its values.
    void SetRegistry(const std::string& sections)
    {
        m_sections = sections;
        WriteRegistry();
    }

    void Write(const std::string& stored, const std::string& bytes) const { m_disks.Write(Relative(stored), bytes); }
    std::string Read(const std::string& stored) const { return m_disks.Read(Relative(stored)); }
    bool Exists(const std::string& stored) const { return std::filesystem::exists(Native(stored)); }
    void Remove(const std::string& stored) const { std::filesystem::remove_all(Native(stored)); }
    std::string Native(const std::string& stored) const { return m_disks / Relative(stored); }

private:
    // "C:\KIV\x.ini" -> "c/KIV/x.ini"
    static std::string Relative(const std::string& stored)
    {
        std::string relative = std::string(1, static_cast<char>(std::tolower(stored[0]))) + "/" + stored.substr(3);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return relative;
    }

    void WriteRegistry() const
    {
        std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n";
        for (const auto& [letter, kind] : m_drives) {
            const std::string folder = m_disks / std::string(1, static_cast<char>(std::tolower(letter)));
            const std::string value = kind.find('|') != std::string::npos ? kind : kind + "|" + folder;
            text += std::string("\"") + letter + ":\"=\"" + value + "\"\r\n";
        }
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg", text + "\r\n" + m_sections);
    }

    ScopedRegistryFolder m_registry;
    TempFolder m_disks;
    std::map<char, std::string> m_drives;
    std::string m_sections;
};

// A string value of a REGEDIT4 section, with its backslashes escaped.
inline std::string RegValue(const std::string& name, const std::string& value)
{
    std::string escaped;
    for (char ch : value) {
        if (ch == '\\' || ch == '"')
            escaped += '\\';
        escaped += ch;
    }
    return "\"" + name + "\"=\"" + escaped + "\"\r\n";
}
