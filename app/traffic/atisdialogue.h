#pragma once
// The dialogue of one traffic-information update with the ATIS centre, as
// tables: the 34 steps (one per login state), the three openings of the
// online service's gateway by the way its network answers (the access
// mode), the headers that begin the two data blocks, and the error texts.
// Texts are CP932 bytes as they go over the line. Pure data and matching;
// safe from any thread.

#include "platform/core/wintypes.h"

#include <string>
#include <string_view>

namespace atis {

// Login states of note.
enum : int {
    kFirstGatewayState = 0,  // via the online service, the dialogue begins here
    kGatewayAnswered = 14,   // a new link waits here; direct calls go on at 15
    kFirstCentreState = 15,
    kTrafficLastHeader = 22,
    kCongestionRequest = 25,
    kCongestionLastHeader = 28,
    kAllSent = 32,           // after the last send: success; at a thread's end: failure
    kFailed = 33,
    kStateCount = 34,
};

// How the online service's network answered the call.
enum : int { kPacketNetwork = 1, kHostNamePrompt = 2, kLoginPrompt = 3 };

// Error codes the program sets itself; the centre's come as two digits.
enum : int {
    kErrorReadTimeout = 98,
    kErrorGatewayLogin = 250,
    kErrorMemory = 251,
    kErrorWrite = 252,
    kErrorRead = 253,
    kErrorGateway = 254,
};

struct CStep {
    bool send;          // a send step (in the window) or a wait step (in the receive thread)
    int length;         // what each read of a wait step asks for
    bool stop;          // a match ends the receive thread (else the state moves on)
    bool header;        // the step waits for a 12-byte block header
    bool collect;       // what is read goes into the block
};

const CStep& Step(int state);
// The text to send or to wait for in the state; states 0 to 3 by the
// access mode (empty for "anything" and for a skipped step). The formatted
// sends (ids, passwords, area code) are not here.
const std::string& StepText(int state, int accessMode);
// The text shown when the state is entered; empty for most.
const std::string& StepMessage(int state);

// The 12 bytes that begin a data block: the traffic information before the
// congestion request, the congestion and parking information from it on.
std::string_view BlockHeader(int state);

// The text of an error code; the closing text for a code not listed.
const std::string& ErrorText(int code);

// The centre's error code after "ERROR(": two digits, or 0 when fewer than
// two digits follow within the bytes given.
int HostErrorCode(std::string_view reply);
// Whether the bytes begin the centre's "TIMEOUT\r" or "ERROR(" with its two
// digits but stop before their end.
bool BeginsHostError(std::string_view reply);

// The last DLE STX of a block that begins a complete last header (byte 10
// is 1 and at least 40 bytes lie from it to the end), the block's opening
// one left out: its 12 bytes, or empty.
std::string_view LastBlockHeader(std::string_view block);

} // namespace atis
