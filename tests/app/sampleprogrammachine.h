#pragma once
// A machine with the program installed on the sample atlas as scripts/run
// installs it: the atlas's registry entries, drive K: the checkout's data
// folder (or a copy of the atlas, as SampleAtlasMachine makes it), the real
// map control module registered, and the environment file (which the
// program writes to) a copy of the atlas's own on drive C:, so that the
// checkout is only read. The user's folders are the test's own.

#include "userfolders.h"

#include "control98module/vstrn98module.h"
#include "support/controlmodule.h"
#include "support/sampleatlasmachine.h"

#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <string>

class SampleProgramMachine : public SampleAtlasMachine {
public:
    SampleProgramMachine() { InstallProgram(); }
    explicit SampleProgramMachine(const std::string& kind) : SampleAtlasMachine(kind) { InstallProgram(); }
    // A test may keep a machine of its own kind (DatabaseAtlasMachine) here.
    virtual ~SampleProgramMachine() = default;

private:
    void InstallProgram() const
    {
        Write("C:\\KIV\\Kiv.ini", ReadSampleFile("Kiv.ini"));
        std::string error;
        EXPECT_EQ(platform::registry::ImportRegFile(
                      HKEY_LOCAL_MACHINE,
                      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n" +
                          RegValue("inifile", "C:\\KIV\\Kiv.ini"),
                      error),
                  ERROR_SUCCESS)
            << error;
        EXPECT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), S_OK);
    }

    UserFolders m_userFolders;
};
