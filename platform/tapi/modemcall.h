#pragma once
// The dialogue with the modem of a call: initialise and dial, and hang up.
// Each step waits within the device's time limits. Private to the
// telephony layer; runs on a call's own thread, or on the user-interface
// thread for the hang-up of a line that closes.

#include "serialport.h"
#include "telephonyconfig.h"

#include <atomic>
#include <functional>
#include <string>

namespace platform::tapi {

// Tells the line's application of a message (LINE_REPLY, LINE_CALLSTATE)
// with its two parameters.
using CCallPoster = std::function<void(DWORD message, DWORD param1, DWORD param2)>;

// Initialises the modem (a modem that does not answer OK within its time
// fails the request with LINEERR_OPERATIONFAILED), replies, dials and posts
// the states of the call: dialling, then connected on CONNECT (or, for a
// voice call, on the OK of a modem back in command mode), or disconnected
// with the mode of the modem's answer; a modem that gives none within the
// dial time is taken as no answer. online becomes true when a data call
// got its carrier. A cancel ends it without a word.
void DialCall(CSerialPort& port, const CModemDevice& device, const std::string& dialCommand, DWORD requestId,
              std::atomic<bool>& online, const CCallPoster& post);

// "+++" between guard times when the modem is online, then "ATH", then DTR.
void HangUpCall(CSerialPort& port, const CModemDevice& device, bool online);

} // namespace platform::tapi
