#pragma once
// A machine for the installation tables' tests: drive C: a fixed disk and
// drive Q: a CD-ROM, both folders of the test, and the registry in a folder
// of its own holding the drive table and what a test adds below
// HKEY_LOCAL_MACHINE.

#include "support/tempfolder.h"

#include <algorithm>
#include <string>

class CInstallationMachine {
public:
    CInstallationMachine() { WriteRegistry(""); }

    // The hive HKEY_LOCAL_MACHINE: the drive table, then the given keys in
    // REGEDIT4 form.
    void WriteRegistry(const std::string& keys) const
    {
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg",
                                  "REGEDIT4\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n"
                                  "\"C:\"=\"" + Native("c") + "\"\r\n"
                                  "\"Q:\"=\"cdrom|" + Native("q") + "\"\r\n\r\n" + keys);
    }

    // The native path of a stored one on C: or Q:.
    std::string Native(const std::string& stored) const
    {
        std::string native = stored.size() > 3 ? stored.substr(3) : "";
        std::replace(native.begin(), native.end(), '\\', '/');
        const char drive = static_cast<char>(stored[0] == 'Q' || stored[0] == 'q' ? 'q' : 'c');
        return (m_machine.Path() / std::string(1, drive) / native).string();
    }
    void Write(const std::string& stored, const std::string& bytes) const
    {
        m_machine.Write(Native(stored).substr(m_machine.Path().string().size() + 1), bytes);
    }
    std::string Read(const std::string& stored) const
    {
        return m_machine.Read(Native(stored).substr(m_machine.Path().string().size() + 1));
    }
    bool Exists(const std::string& stored) const { return std::filesystem::exists(Native(stored)); }

private:
    ScopedRegistryFolder m_registry;
    TempFolder m_machine;
};
