// The frames of a DDE conversation as bytes on its socket: frames written
// here by hand from the layout decode to what they say, more bytes are
// waited for, and what is no frame is refused.

#include "platform/dde/ddeframe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A frame's bytes spelled out: the length of the rest, then opcode,
// status, format and item length as 16-bit words, then item and data.
std::vector<BYTE> Bytes(DWORD length, std::vector<WORD> words, const std::string& rest)
{
    std::vector<BYTE> bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<BYTE>(length >> shift));
    for (WORD word : words) {
        bytes.push_back(static_cast<BYTE>(word));
        bytes.push_back(static_cast<BYTE>(word >> 8));
    }
    bytes.insert(bytes.end(), rest.begin(), rest.end());
    return bytes;
}

TEST(DdeFrame, HandWrittenFramesDecode)
{
    using enum DdeFrameRead;
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        DdeFrameRead expect;
        CDdeFrame frame;
        size_t used;
    };
    const std::string sjis = "\x82\xa0";  // a double-byte character, kept as it is
    const Case cases[] = {
        {"initiate naming the topic", Bytes(8 + 12, {0x3E0, 0, 1, 12}, "CURRENT_DATA"), complete,
         {WM_DDE_INITIATE, 0, 1, "CURRENT_DATA", ""}, 24},
        {"positive acknowledgement", Bytes(8 + 8, {0x3E4, 0x8000, 1, 8}, "POSITION"), complete,
         {WM_DDE_ACK, DDE_FACK, 1, "POSITION", ""}, 20},
        {"data asking for an acknowledgement", Bytes(8 + 8 + 9, {0x3E5, 0x8000, 1, 8}, "POSITIONRID=1\r\nST"),
         complete, {WM_DDE_DATA, DDE_FACKREQ, 1, "POSITION", "RID=1\r\nST"}, 29},
        {"terminate, nothing else", Bytes(8, {0x3E1, 0, 0, 0}, ""), complete, {WM_DDE_TERMINATE, 0, 0, "", ""}, 12},
        {"execute, data only, CP932 kept", Bytes(8 + 2, {0x3E8, 0, 1, 0}, sjis), complete,
         {WM_DDE_EXECUTE, 0, 1, "", sjis}, 14},
        {"a second frame behind stays", [&] {
             std::vector<BYTE> two = Bytes(8, {0x3E1, 0, 0, 0}, "");
             const std::vector<BYTE> second = Bytes(8, {0x3E4, 0, 1, 0}, "");
             two.insert(two.end(), second.begin(), second.end());
             return two;
         }(),
         complete, {WM_DDE_TERMINATE, 0, 0, "", ""}, 12},
        {"nothing", {}, incomplete, {}, 0},
        {"part of the length", {8, 0, 0}, incomplete, {}, 0},
        {"header without its item", Bytes(8 + 4, {0x3E6, 0, 1, 4}, "PO"), incomplete, {}, 0},
        {"length below a header", Bytes(7, {0x3E1, 0, 0}, ""), refused, {}, 0},
        {"length beyond any frame", Bytes(8 + 255 + 65537, {0x3E5, 0, 1, 0}, ""), refused, {}, 0},
        {"opcode below the range", Bytes(8, {0x3DF, 0, 1, 0}, ""), refused, {}, 0},
        {"opcode above the range", Bytes(8, {0x3E9, 0, 1, 0}, ""), refused, {}, 0},
        {"item longer than the frame", Bytes(8 + 3, {0x3E6, 0, 1, 4}, "POS"), refused, {}, 0},
        {"item longer than an atom", Bytes(8 + 256, {0x3E6, 0, 1, 256}, std::string(256, 'i')), refused, {}, 0},
    };
    for (const Case& c : cases) {
        CDdeFrame frame;
        size_t used = 0;
        EXPECT_EQ(ReadDdeFrame(c.bytes, frame, used), c.expect) << c.what;
        EXPECT_EQ(used, c.used) << c.what;
        if (c.expect == complete) {
            EXPECT_EQ(frame, c.frame) << c.what;
        }
    }
}

TEST(DdeFrame, WrittenFramesAreTheLayout)
{
    EXPECT_EQ(DdeFrameBytes(CDdeFrame{WM_DDE_POKE, DDE_FRELEASE, 1, "WWW_Exit", ""}),
              Bytes(8 + 8, {0x3E7, 0x2000, 1, 8}, "WWW_Exit"));
    EXPECT_EQ(DdeFrameBytes(CDdeFrame{WM_DDE_DATA, 0, 1, "", std::string(300, 'd')}),
              Bytes(8 + 300, {0x3E5, 0, 1, 0}, std::string(300, 'd')));
    // An item can be no longer than an atom's name.
    EXPECT_EQ(DdeFrameBytes(CDdeFrame{WM_DDE_REQUEST, 0, 1, std::string(300, 'i'), ""}),
              Bytes(8 + 255, {0x3E6, 0, 1, 255}, std::string(255, 'i')));
}

} // namespace
