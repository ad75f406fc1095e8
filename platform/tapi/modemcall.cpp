/*
 * Sends a modem its commands and turns its answers into the messages an application gets. DialCall
 * sends the initialisation string, posts the reply, dials and posts how the dial ended; HangUpCall
 * takes the same port back to command mode and hangs up. Both read answers through ReadResult, and
 * no other thread may use the port meanwhile.
 */
#include "modemcall.h"

#include "hayesresult.h"
#include "tapi.h"

#include <chrono>
#include <optional>

namespace platform::tapi {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The modem's next result within the limit, passing over its other lines
// (the echo of a command before echo was turned off).
std::optional<HayesResult> ReadResult(CSerialPort& port, milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    for (;;) {
        // The limit covers all lines together: of 1000 ms, an echo that came after 300 leaves 700
        // for the next.
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        const std::optional<std::string> line = port.ReadLine(left);
        if (!line)
            return std::nullopt;
        if (const std::optional<HayesResult> result = ParseHayesResult(*line))
            return result;
    }
}

DWORD DisconnectMode(std::optional<HayesResult> result)
{
    if (!result)
        return LINEDISCONNECTMODE_NOANSWER;
    switch (*result) {
    case HayesResult::busy:
        return LINEDISCONNECTMODE_BUSY;
    case HayesResult::noAnswer:
        return LINEDISCONNECTMODE_NOANSWER;
    case HayesResult::noCarrier:
        return LINEDISCONNECTMODE_UNREACHABLE;
    case HayesResult::noDialtone:
        return LINEDISCONNECTMODE_UNAVAIL;
    default:
        return LINEDISCONNECTMODE_BADADDRESS;  // the modem refused the number
    }
}

} // namespace

void DialCall(CSerialPort& port, const CModemDevice& device, const std::string& dialCommand, DWORD requestId,
              std::atomic<bool>& online, const CCallPoster& post)
{
    const milliseconds commandTime(device.commandTimeout);
    const bool initialised =
        port.Write(device.init + "\r", commandTime) && ReadResult(port, commandTime) == HayesResult::ok;
    // Tested before the outcome, because a cancel makes the write or the read fail as well and
    // would otherwise be reported as an error.
    if (port.IsCancelled())
        return;
    if (!initialised) {
        post(LINE_REPLY, requestId, static_cast<DWORD>(LINEERR_OPERATIONFAILED));
        return;
    }
    post(LINE_REPLY, requestId, 0);
    post(LINE_CALLSTATE, LINECALLSTATE_DIALING, 0);
    const bool voice = dialCommand.ends_with(';');
    std::optional<HayesResult> result;
    if (port.Write(dialCommand + "\r", commandTime))
        result = ReadResult(port, milliseconds(device.dialTimeout));
    if (port.IsCancelled())
        return;
    if (result == HayesResult::connect || (voice && result == HayesResult::ok)) {
        // Set before the state is posted, so that lineGetID finds the call online when the
        // application asks on the connected message.
        online = result == HayesResult::connect;
        post(LINE_CALLSTATE, LINECALLSTATE_CONNECTED, 0);
    } else {
        post(LINE_CALLSTATE, LINECALLSTATE_DISCONNECTED, DisconnectMode(result));
    }
}

void HangUpCall(CSerialPort& port, const CModemDevice& device, bool online)
{
    const milliseconds commandTime(device.commandTimeout);
    const milliseconds guardTime(device.guardTime);
    // Without a data connection the modem is still in command mode and takes ATH without the
    // escape.
    if (online && (!port.Pause(guardTime) || !port.Write("+++", commandTime) || !port.Pause(guardTime)))
        return;
    // The answer is read but not judged; DTR is dropped whatever it was.
    if (port.Write("ATH\r", commandTime))
        ReadResult(port, commandTime);
    port.DropDtr();
}

} // namespace platform::tapi
