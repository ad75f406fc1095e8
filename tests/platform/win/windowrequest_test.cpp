// The requests of other processes read from the bytes on a served window's
// socket: whole requests of the messages and record kinds the window takes,
// more bytes waited for, and everything else refused.

#include "platform/win/windowrequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kAsk = 0x7E9;
// Each record kind is given as its number, its largest length in bytes and whether it is text.
// Kind 33 takes text of up to 8 bytes, kind 40 takes up to 4 bytes of any content.
const CServedMessages kServed{{kAsk}, {{33, 8, true}, {40, 4, false}}};

// A request's bytes spelled out: three little-endian words, then the record.
std::vector<BYTE> Words(std::vector<DWORD> words, const std::string& record = "")
{
    // The lowest byte goes first, so 0x4A becomes 4A 00 00 00, and three words make the 12-byte
    // header.
    std::vector<BYTE> bytes;
    for (DWORD word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<BYTE>(word >> shift));
    bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

TEST(WindowRequest, WholeRequestsAreReadAndEverythingElseRefused)
{
    using enum WindowRequestRead;
    // For this message the third word is a plain value, not a length: the request is complete with
    // 12 bytes although that word is 2.
    const std::vector<BYTE> ask = Words({kAsk, 1, 2});
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        WindowRequestRead expect;
        // Bytes the caller may drop from its buffer: 12 for the header plus the record, so 15 for
        // "abc". It stays 0 unless the request is complete.
        size_t used;
        std::string record;
    };
    // A length above the limit is refused from the header alone, without waiting for the record;
    // with 0xFFFFFFFF, adding 12 in 32 bits would wrap round to 11. Text has to end in its one
    // zero, which is why those records are built with an explicit size.
    const Case cases[] = {
        {"nothing", {}, incomplete, 0, ""},
        {"a header cut short", std::vector<BYTE>(ask.begin(), ask.end() - 1), incomplete, 0, ""},
        {"a message it takes", ask, complete, 12, ""},
        {"followed by more", Words({kAsk, 1, 2, 0x4A}), complete, 12, ""},
        {"a message it does not take", Words({0x10, 0, 0}), refused, 0, ""},
        {"a record whole", Words({0x4A, 40, 3}, "abc"), complete, 15, "abc"},
        {"a record with its largest length", Words({0x4A, 40, 4}, "abcd"), complete, 16, "abcd"},
        {"a record still coming", Words({0x4A, 40, 3}, "ab"), incomplete, 0, ""},
        {"a record longer than its kind allows", Words({0x4A, 40, 5}), refused, 0, ""},
        {"a record of the largest length there is", Words({0x4A, 40, 0xFFFFFFFF}), refused, 0, ""},
        {"a record of another kind", Words({0x4A, 41, 1}, "a"), refused, 0, ""},
        {"a text record", Words({0x4A, 33, 4}, std::string("a:b\0", 4)), complete, 16, std::string("a:b\0", 4)},
        {"a text record without its zero", Words({0x4A, 33, 3}, "a:b"), refused, 0, ""},
        {"a text record with a zero inside", Words({0x4A, 33, 4}, std::string("a\0b\0", 4)), refused, 0, ""},
        {"an empty text record", Words({0x4A, 33, 0}), refused, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWindowRequest request;
        size_t used = 0;
        EXPECT_EQ(ReadWindowRequest(c.bytes, kServed, request, used), c.expect);
        EXPECT_EQ(used, c.used);
        // The record is compared for complete requests alone; after the other results its content
        // is not checked.
        if (c.expect == complete) {
            EXPECT_EQ(std::string(request.record.begin(), request.record.end()), c.record);
        }
    }
}

TEST(WindowRequest, WrittenRequestsAndAnswersReadBack)
{
    // The path has 16 characters; the size 17 takes in the closing zero that a text record must
    // have.
    const std::string path("/home/user/a.mps", 17);
    const std::vector<BYTE> bytes = WindowRequestBytes(
        0x4A, 33, static_cast<DWORD>(path.size()),
        std::span(reinterpret_cast<const BYTE*>(path.data()), path.size()));
    EXPECT_EQ(bytes, Words({0x4A, 33, 17}, path));
    // A list of its own, because the 8 bytes that kServed allows for kind 33 are too few for this
    // path.
    const CServedMessages paths{{}, {{33, 260, true}}};
    CWindowRequest request;
    size_t used = 0;
    ASSERT_EQ(ReadWindowRequest(bytes, paths, request, used), WindowRequestRead::complete);
    EXPECT_EQ(request.message, 0x4Au);
    EXPECT_EQ(request.first, 33u);
    EXPECT_EQ(request.second, 17u);

    // An answer travels as four bytes, so these are the ends of the signed 32-bit range and the
    // values around zero; negative ones must come back with their sign.
    for (LRESULT result : {LRESULT{0}, LRESULT{1}, LRESULT{-1}, LRESULT{0x7FFFFFFF}, LRESULT{-0x7FFFFFFF - 1}})
        EXPECT_EQ(ReadWindowAnswer(WindowAnswerBytes(result)), result);
    // Reading back what was written would also succeed with the bytes swapped, so the order is
    // pinned here: lowest byte first.
    EXPECT_EQ(WindowAnswerBytes(0x01020304), (std::array<BYTE, 4>{4, 3, 2, 1}));
}

} // namespace
