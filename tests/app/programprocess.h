#pragma once
// The program as a process of its own (a second start, as a person starts
// it beside the first, or a start in an environment of the test's), killed
// if the test leaves it running. The test program names the program's file
// in KIV_PROGRAM.

#include "support/winsupport.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStringList>

class ProgramProcess {
public:
    explicit ProgramProcess(const QStringList& arguments,
                            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(KIV_PROGRAM));
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
    }
    ~ProgramProcess()
    {
        if (m_process.state() != QProcess::NotRunning)
            Kill();
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Ended() const { return m_process.state() == QProcess::NotRunning; }
    // Waits, serving this process's windows meanwhile, until it ends;
    // starting under the memory checks takes long, the bound only keeps a
    // broken test from hanging.
    bool WaitForEnd() { return wintest::PumpUntil([this] { return Ended(); }); }
    int ExitCode() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};
