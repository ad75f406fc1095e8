#pragma once
// The program started in the test's own process, as its main starts it;
// closed again, as the user closes it, when the test ends. ProgramRun
// (programrun.h) runs it on a machine the test keeps, so that a second run
// finds what the first one left; StartedProgram brings a machine of its own.

#include "app/programmachine.h"
#include "programrun.h"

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
