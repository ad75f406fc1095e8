#pragma once
// The traffic-information centre as the scripted modem plays it: the
// scripts of its dialogue (tools/modem_peer/peerscript.h) and the blocks it
// sends, written from the frame layout.

#include "support/modemdevice.h"

#include "platform/text/cp932.h"

#include <cstdio>
#include <string>

namespace atistest {

// One frame of a block: DLE STX, the header of a one-record "情報メニュー"
// group (frame length 0x22; byte 10, the record count, 1), 24 bytes of the
// record, DLE ETX and two bytes. kind 0x40 begins a traffic block, 0x00 a
// congestion one.
inline std::string Frame(char kind, char fill)
{
    std::string frame = std::string("\x10\x02\x00\x22\x00\x00", 6) + kind + std::string("\x00\x00\x00\x01\x00", 5);
    frame += std::string(24, fill);
    frame += std::string("\x10\x03\x00\x00", 4);
    return frame;
}
inline const std::string kTrafficBlock = Frame('\x40', 'a') + Frame('\x40', 'b');
inline const std::string kCongestionBlock = Frame('\x00', 'c') + Frame('\x00', 'd');

// The bytes as a script's send step writes them.
inline std::string Escaped(const std::string& bytes)
{
    std::string text;
    for (unsigned char byte : bytes) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", byte);
        text += hex;
    }
    return text;
}

inline std::string Sjis(const char* utf8) { return platform::text::Utf8ToCp932(utf8); }

// A block sent after "OK": its first frame with the OK, the last one
// after a pause, so that the two arrive as reads of their own.
inline std::string BlockSteps(const std::string& block)
{
    const size_t half = block.size() / 2;
    return "send OK\\r" + Escaped(block.substr(0, half)) + "\npause 150\nsend " + Escaped(block.substr(half)) + "\n";
}

// The modem: initialised, dialled, connected.
inline std::string ConnectSteps() { return "expect ATE0V1\nreply OK\nexpect ATDT*\nreply CONNECT 9600\n"; }

// The modem's hang-up after the host's last byte (the host's "+++" joins
// what it sent last on one line).
inline std::string HangUpSteps(const std::string& before = "")
{
    return "expect " + before + "+++" + (before.empty() ? "\nexpect ATH" : "ATH") + "\nreply OK\n";
}

// The centre from "\CONNECT ATIS" on: the login, both blocks, the end of
// the session and the hang-up.
inline std::string CentreSteps(const std::string& login, const std::string& areaCode,
                               const std::string& trafficBlock = kTrafficBlock,
                               const std::string& congestionBlock = kCongestionBlock)
{
    // The host's bare "\r" after a block is no line: a pause gives it time.
    return "expect \\CONNECT ATIS\nsend USER-ID:\\r\nexpect " + login + "\nsend COMMAND:\\r\n" +
           "expect RI -K6202718D\n" + BlockSteps(trafficBlock) + "pause 200\nsend COMMAND:\\r\n" +
           "expect TI -K5127093C -A" + areaCode + "\n" + BlockSteps(congestionBlock) +
           "pause 200\nsend COMMAND:\\r\n" + HangUpSteps("\x04");
}

// The gateway of the online service, from the first prompt after the
// access-point network's opening to the gateway's connection.
inline std::string GatewaySteps(const std::string& id, const std::string& password)
{
    return "send Connection-ID:\\r\nexpect " + Sjis("ＳＶＣ") + "\nsend User-ID:\\r\nexpect " + id +
           "\nsend Password:\\r\nexpect " + password + "\nsend " + Sjis("ＮＩＦＴＹ＞") +
           "\nexpect GO GWATIS2\nsend " + Sjis("ＧＡＴＥＷＡＹ＞") + "\npause 200\nsend " +
           Sjis("ＡＴＩＳに接続されました。") + "\\r\n";
}

} // namespace atistest
