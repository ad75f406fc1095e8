#pragma once
// The frames of a DDE conversation over a local socket (ddeclient.h,
// ddeserver.h). A service is a socket in the user's runtime folder named
// "dde-" and the service name; each connection is one conversation.
//
// A frame, all numbers little-endian:
//   offset 0  4 bytes  length of the rest of the frame (8 + item + data)
//          4  2 bytes  opcode: the WM_DDE_* message number (0x3E0..0x3E8)
//          6  2 bytes  status: WM_DDE_ACK: 0x8000 positive, 0 negative;
//                      WM_DDE_DATA: fAckReq 0x8000, fRelease 0x2000,
//                      fResponse 0x1000; WM_DDE_ADVISE: fAckReq 0x8000,
//                      fDeferUpd 0x4000; otherwise 0
//          8  2 bytes  clipboard format (CF_TEXT = 1)
//         10  2 bytes  item length n (at most 255, as an atom's name)
//         12  n bytes  item name (CP932, no terminating zero); for
//                      WM_DDE_INITIATE and its acknowledgement the topic
//     12 + n  the rest data, as they are (CF_TEXT: CP932 bytes, no
//                      terminating zero added)
// A conversation starts with the client's WM_DDE_INITIATE naming the topic,
// which the server answers with a positive or negative WM_DDE_ACK; after
// that the client sends WM_DDE_ADVISE, WM_DDE_UNADVISE, WM_DDE_REQUEST,
// WM_DDE_POKE and WM_DDE_EXECUTE, the server answers with WM_DDE_ACK or
// WM_DDE_DATA, and either side may send WM_DDE_TERMINATE, which the other
// answers once. Pure functions over bytes.

#include "platform/core/wintypes.h"
#include "platform/win/clipboard.h"  // CF_TEXT

#include <cstddef>
#include <span>
#include <string>
#include <vector>

enum : UINT {
    WM_DDE_INITIATE = 0x3E0,
    WM_DDE_TERMINATE = 0x3E1,
    WM_DDE_ADVISE = 0x3E2,
    WM_DDE_UNADVISE = 0x3E3,
    WM_DDE_ACK = 0x3E4,
    WM_DDE_DATA = 0x3E5,
    WM_DDE_REQUEST = 0x3E6,
    WM_DDE_POKE = 0x3E7,
    WM_DDE_EXECUTE = 0x3E8,
};

enum : WORD {
    DDE_FACK = 0x8000,
    DDE_FACKREQ = 0x8000,
    DDE_FDEFERUPD = 0x4000,
    DDE_FRELEASE = 0x2000,
    DDE_FRESPONSE = 0x1000,
};

struct CDdeFrame {
    UINT opcode = 0;
    WORD status = 0;
    WORD format = static_cast<WORD>(CF_TEXT);
    std::string item;
    std::string data;

    bool operator==(const CDdeFrame&) const = default;
};

inline constexpr size_t kDdeFrameHeaderBytes = 12;
inline constexpr size_t kDdeMaxItemBytes = 255;
// Larger frames are refused as soon as their length is there.
inline constexpr size_t kDdeMaxDataBytes = 65536;

enum class DdeFrameRead { incomplete, complete, refused };

// Reads the frame at the front of the bytes. complete: frame holds it and
// used its length. incomplete: more bytes must come before it can be told.
// refused: no frame (a length out of range, an unknown opcode, an item
// longer than the frame or than an atom).
DdeFrameRead ReadDdeFrame(std::span<const BYTE> bytes, CDdeFrame& frame, size_t& used);

// The frame's bytes; an item longer than an atom is cut to 255 bytes.
std::vector<BYTE> DdeFrameBytes(const CDdeFrame& frame);
