#pragma once
// A machine for the path tests: a registry whose drive table maps
// C: (fixed) to a folder "disk", Q: to "cd" (CD-ROM, labelled "VS20_30_X"),
// N: to "net" (remote, kind written in mixed case, labelled in CP932), F: to
// "f" (kind given as fixed), X: to a kind that does not exist, and J: (no
// kind) and P: (remote) to folders named in CP932 with a trail byte of the
// value of "|" (ポ is 0x83 0x7C); the hive file is spelled out in its text
// form.

#include "platform/text/cp932.h"
#include "support/tempfolder.h"

class DriveTableTest : public ::testing::Test {
protected:
    DriveTableTest()
    {
        const std::string root = m_machine.Path().string();
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg",
                                  "REGEDIT4\r\n"
                                  "\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n"
                                  "\"C:\"=\"" + root + "/disk\"\r\n"
                                  "\"Q:\"=\"cdrom|" + root + "/cd/\"\r\n"
                                  "\"Q:label\"=\"VS20_30_X\"\r\n"
                                  "\"N:label\"=\"" + platform::text::Utf8ToCp932("地図ab") + "\"\r\n"
                                  "\"N:\"=\"Remote|" + root + "/net\"\r\n"
                                  "\"F:\"=\"fixed|" + root + "/f\"\r\n"
                                  "\"X:\"=\"floppy|" + root + "/x\"\r\n"
                                  "\"J:\"=\"" + root + platform::text::Utf8ToCp932("/レポート") + "\"\r\n"
                                  "\"P:\"=\"remote|" + root + platform::text::Utf8ToCp932("/ポスト") + "\"\r\n");
        m_machine.Write("disk/kiv/data/tokyo.blr", "tokyo");
        m_machine.Write("cd/KIV.INI", "[kivbook]\r\n");
    }

    ScopedRegistryFolder m_registry;
    TempFolder m_machine;
};
