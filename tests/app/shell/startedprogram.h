#pragma once
// The program started on a machine of its own (programmachine.h), closed
// again when the test ends.

#include "app/programmachine.h"
#include "app/programrun.h"

#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class StartedProgram {
public:
    explicit StartedProgram(const std::string& environ = "", std::vector<CString> arguments = {})
        : m_machine(environ), m_run(std::move(arguments))
    {
    }

    BOOL Start() { return m_run.Start(); }
    CMainFrame* Frame() const { return m_run.Frame(); }
    void Close() { m_run.Close(); }

    ProgramMachine m_machine;
    ProgramRun m_run;
    CKivApp& m_app = m_run.m_app;
};
