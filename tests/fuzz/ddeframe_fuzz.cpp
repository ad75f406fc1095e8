// Fuzz target for the frames read from a DDE conversation's socket
// (platform/dde/ddeframe.h). Any input must be read as whole frames, then
// at most one refusal or an unfinished frame, without an access outside
// the bytes (run it under the sanitizers); a frame read is written back to
// the same bytes, and a frame is told the same way however few of its
// bytes have come.
//
// Without libFuzzer (KIV_LIBFUZZER) the program drives itself
// (support/fuzzdriver.h) from valid conversations.

#include "platform/dde/ddeframe.h"
#include "support/fuzzdriver.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckPrefixes(std::span<const BYTE> bytes, DdeFrameRead whole, size_t wholeUsed)
{
    const size_t last = std::min(bytes.size(), whole == DdeFrameRead::complete ? wholeUsed : bytes.size());
    for (size_t length = 0; length < last; length += 1 + length / 16) {
        CDdeFrame frame;
        size_t used = 0;
        const DdeFrameRead part = ReadDdeFrame(bytes.first(length), frame, used);
        if (part == DdeFrameRead::complete && (whole != DdeFrameRead::complete || used != wholeUsed))
            Fail("a part of the bytes read as another frame");
        if (part == DdeFrameRead::refused && whole != DdeFrameRead::refused)
            Fail("a part of the bytes was refused and the whole not");
    }
}

std::vector<std::uint8_t> Conversation()
{
    std::vector<std::uint8_t> bytes;
    for (const CDdeFrame& frame : {CDdeFrame{WM_DDE_INITIATE, 0, CF_TEXT, "CURRENT_DATA", ""},
                                   CDdeFrame{WM_DDE_ADVISE, DDE_FACKREQ, CF_TEXT, "POSITION", ""},
                                   CDdeFrame{WM_DDE_DATA, DDE_FACKREQ, CF_TEXT, "POSITION", "RID=1\r\nSTS=2\r\n"},
                                   CDdeFrame{WM_DDE_TERMINATE, 0, CF_TEXT, "", ""}}) {
        const std::vector<BYTE> one = DdeFrameBytes(frame);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const BYTE> bytes(data, size);
    for (;;) {
        CDdeFrame frame;
        size_t used = 0;
        const DdeFrameRead read = ReadDdeFrame(bytes, frame, used);
        CheckPrefixes(bytes, read, used);
        if (read != DdeFrameRead::complete)
            return 0;
        if (used > bytes.size() || frame.item.size() > kDdeMaxItemBytes || frame.data.size() > kDdeMaxDataBytes)
            Fail("a frame larger than its bytes or its limits");
        const std::vector<BYTE> written = DdeFrameBytes(frame);
        if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(used)) ||
            written.size() != used)
            Fail("a frame read is not its bytes");
        bytes = bytes.subspan(used);
    }
}

#ifndef KIV_LIBFUZZER
int main(int argc, char** argv)
{
    const std::vector<std::uint8_t> conversation = Conversation();
    return RunFuzzDriver(argc, argv, {conversation, DdeFrameBytes(CDdeFrame{WM_DDE_EXECUTE, 0, CF_TEXT, "", "quit"})},
                         1107u);
}
#endif
