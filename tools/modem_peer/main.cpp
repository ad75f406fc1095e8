// A scripted Hayes modem on a pseudo-terminal, in place of a modem and the
// telephone line behind it: prints the terminal's path on its first line,
// follows the script, keeps every byte the host sends in the record file,
// and ends when the script is done and the host has let go of the
// terminal. Exit status 0 when all went as the script says, 2 for a script
// it cannot read, 3 when the host sent another line than expected, 4 when
// the host kept it waiting longer than the time limit (long by default,
// so that only a host that never comes reaches it on a busy machine).
//
//   modem_peer <script> <record> [<time limit in ms, 60000>]

#include "peerscript.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <iterator>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using modempeer::CStep;

class CModemTerminal {
public:
    CModemTerminal(int master, std::FILE* record, std::chrono::milliseconds limit)
        : m_master(master), m_record(record), m_limit(limit)
    {
    }

    // The host's next line; none when it does not come within the limit or
    // the host let go.
    bool NextLine(std::string& line)
    {
        const Clock::time_point deadline = Clock::now() + m_limit;
        while (m_lines.empty()) {
            if (!Take(deadline))
                return false;
        }
        line = m_lines.front();
        m_lines.erase(m_lines.begin());
        return true;
    }

    bool Write(const std::string& bytes)
    {
        const size_t piece = m_pieceBytes > 0 ? m_pieceBytes : bytes.size();
        for (size_t at = 0; at < bytes.size(); at += piece) {
            if (at > 0)
                Pause(m_piecePause);
            const size_t size = std::min(piece, bytes.size() - at);
            if (::write(m_master, bytes.data() + at, size) != static_cast<ssize_t>(size))
                return false;
        }
        return true;
    }
    void CutWrites(size_t bytes, std::chrono::milliseconds pause)
    {
        m_pieceBytes = bytes;
        m_piecePause = pause;
    }

    // Takes in what comes for the time.
    void Pause(std::chrono::milliseconds time)
    {
        const Clock::time_point deadline = Clock::now() + time;
        while (Clock::now() < deadline)
            if (!Take(deadline))
                std::this_thread::sleep_until(std::min(deadline, Clock::now() + std::chrono::milliseconds(10)));
    }

    // Waits until the host closes the terminal; false after the limit.
    bool WaitForHangUp()
    {
        const Clock::time_point deadline = Clock::now() + m_limit;
        while (Clock::now() < deadline)
            if (!Take(deadline) && m_bHostGone)
                return true;
        return false;
    }

private:
    // Reads what is there before the deadline; false when nothing came.
    bool Take(Clock::time_point deadline)
    {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            pollfd wait{m_master, POLLIN, 0};
            const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 10)));
            if (ready > 0 && (wait.revents & POLLIN)) {
                char buffer[256];
                const ssize_t count = ::read(m_master, buffer, sizeof buffer);
                if (count > 0) {
                    m_bHostSeen = true;
                    std::fwrite(buffer, 1, static_cast<size_t>(count), m_record);
                    std::fflush(m_record);
                    m_pending.append(buffer, static_cast<size_t>(count));
                    for (std::string& line : modempeer::TakeLines(m_pending))
                        m_lines.push_back(std::move(line));
                    return true;
                }
            }
            if (ready > 0 && (wait.revents & POLLHUP)) {
                // Before the host opens the terminal it hangs up too.
                if (m_bHostSeen) {
                    m_bHostGone = true;
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else if (ready == 0) {
                m_bHostSeen = true;
            }
        }
    }

    int m_master;
    std::FILE* m_record;
    std::chrono::milliseconds m_limit;
    std::string m_pending;
    std::vector<std::string> m_lines;
    size_t m_pieceBytes = 0;
    std::chrono::milliseconds m_piecePause{0};
    bool m_bHostSeen = false;
    bool m_bHostGone = false;
};

int Run(const std::vector<CStep>& steps, CModemTerminal& terminal)
{
    for (const CStep& step : steps) {
        switch (step.kind) {
        case CStep::Kind::expect: {
            std::string line;
            if (!terminal.NextLine(line)) {
                std::cerr << "modem_peer: waited in vain for " << step.text << "\n";
                return 4;
            }
            if (!modempeer::LineMatches(step.text, line)) {
                std::cerr << "modem_peer: expected " << step.text << ", got " << line << "\n";
                return 3;
            }
            break;
        }
        case CStep::Kind::write:
            terminal.Write(step.text);
            break;
        case CStep::Kind::pause:
            terminal.Pause(std::chrono::milliseconds(step.milliseconds));
            break;
        case CStep::Kind::pieces:
            terminal.CutWrites(static_cast<size_t>(step.bytes), std::chrono::milliseconds(step.milliseconds));
            break;
        }
    }
    return terminal.WaitForHangUp() ? 0 : 4;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: modem_peer <script> <record> [<time limit in ms>]\n";
        return 2;
    }
    std::ifstream scriptFile(argv[1], std::ios::binary);
    const std::string script{std::istreambuf_iterator<char>(scriptFile), {}};
    int badLine = 0;
    const auto steps = modempeer::ParseScript(script, badLine);
    if (!scriptFile || !steps) {
        std::cerr << "modem_peer: " << argv[1] << ": cannot read line " << badLine << "\n";
        return 2;
    }
    std::FILE* record = std::fopen(argv[2], "wb");
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (!record || master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        std::cerr << "modem_peer: no pseudo-terminal\n";
        return 2;
    }
    std::cout << ::ptsname(master) << std::endl;
    CModemTerminal terminal(master, record, std::chrono::milliseconds(argc == 4 ? std::atoi(argv[3]) : 60000));
    const int status = Run(*steps, terminal);
    std::fclose(record);
    ::close(master);
    return status;
}
