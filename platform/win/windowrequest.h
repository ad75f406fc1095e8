#pragma once
// The requests a window serving its class name takes from other processes
// (remotewindow.h), as bytes on its socket. A request is three 32-bit
// little-endian words, the message and its two parameters, or for
// WM_COPYDATA the record's dwData and byte count, then the record's bytes;
// the answer is the handler's result as one such word.
//
// A served window names the requests it takes; anything else is a stranger
// on the socket (a wrong message, a record of another kind or larger than
// its kind allows, a text record that is not one string), and its
// connection is closed unanswered. Pure functions over bytes.

#include "winmsg.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

// What a served window takes: plain messages with their two parameters,
// and WM_COPYDATA records of the kinds listed.
struct CServedMessages {
    struct Record {
        DWORD dwData;
        DWORD maxBytes;
        // The record is a string with its terminating zero as its last byte
        // and no other zero.
        bool text;
    };
    std::vector<UINT> messages;
    std::vector<Record> records;
};

// One request read whole.
struct CWindowRequest {
    UINT message = 0;
    DWORD first = 0;   // wParam, or the record's dwData
    DWORD second = 0;  // lParam, or the record's byte count
    std::vector<BYTE> record;
};

enum class WindowRequestRead { incomplete, complete, refused };

// Reads the request at the front of the bytes. complete: request holds it
// and used its length. incomplete: more bytes must come before it can be
// told. refused: the bytes are no request the window takes; a record too
// large is refused as soon as its header is there.
WindowRequestRead ReadWindowRequest(std::span<const BYTE> bytes, const CServedMessages& served,
                                    CWindowRequest& request, size_t& used);

std::vector<BYTE> WindowRequestBytes(UINT message, DWORD first, DWORD second, std::span<const BYTE> record = {});

inline constexpr size_t kWindowAnswerBytes = 4;
std::array<BYTE, kWindowAnswerBytes> WindowAnswerBytes(LRESULT result);
// The answer as the handler's 32-bit result, sign extended.
LRESULT ReadWindowAnswer(std::span<const BYTE, kWindowAnswerBytes> answer);
