// Fuzz target for the requests read from a served window's socket
// (platform/win/windowrequest.h), with the requests the program's main
// frame takes: message 0x7E9 and the hand-over record of kind 33, a path of
// at most 4096 bytes with its terminating zero. Any input must be read as
// whole requests of those kinds, then at most one refusal or an unfinished
// request, without an access outside the bytes (run it under the
// sanitizers). A request is told the same way however few of its bytes
// have come: a refusal or a whole request never changes its mind.
//
// Without libFuzzer (KIV_LIBFUZZER) the program drives itself
// (support/fuzzdriver.h) from valid hand-overs.

#include "platform/win/windowrequest.h"
#include "support/fuzzdriver.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr UINT kAllowMultiInstance = 0x7E9;
constexpr DWORD kOpenFile = 33;
constexpr DWORD kMaxPath = 4096;
const CServedMessages kFrame{{kAllowMultiInstance}, {{kOpenFile, kMaxPath, true}}};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckRequest(const CWindowRequest& request, size_t used, size_t available)
{
    if (used < 12 || used > available || used != 12 + request.record.size())
        Fail("a request's length is not its bytes");
    if (request.message == kAllowMultiInstance) {
        if (!request.record.empty())
            Fail("a plain message with a record");
        return;
    }
    if (request.message != WM_COPYDATA || request.first != kOpenFile || request.second != request.record.size() ||
        request.second > kMaxPath)
        Fail("a request the frame does not take was read");
    if (std::find(request.record.begin(), request.record.end(), 0) != request.record.end() - 1)
        Fail("a path that is not one string was read");
}

// The request at the front, read again from each shorter part of its bytes
// as they may come: nothing that was told changes.
void CheckPrefixes(std::span<const BYTE> bytes, WindowRequestRead whole, size_t wholeUsed)
{
    const size_t last = std::min(bytes.size(), whole == WindowRequestRead::complete ? wholeUsed : bytes.size());
    for (size_t length = 0; length < last; length += 1 + length / 16) {
        CWindowRequest request;
        size_t used = 0;
        const WindowRequestRead part = ReadWindowRequest(bytes.first(length), kFrame, request, used);
        if (part == WindowRequestRead::complete && (whole != WindowRequestRead::complete || used != wholeUsed))
            Fail("a part of the bytes read as another request");
        if (part == WindowRequestRead::refused && whole != WindowRequestRead::refused)
            Fail("a part of the bytes was refused and the whole not");
    }
}

std::vector<std::uint8_t> HandOver(const std::string& path)
{
    const std::string record = path + '\0';
    return WindowRequestBytes(WM_COPYDATA, kOpenFile, static_cast<DWORD>(record.size()),
                              std::span(reinterpret_cast<const BYTE*>(record.data()), record.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const BYTE> bytes(data, size);
    for (;;) {
        CWindowRequest request;
        size_t used = 0;
        const WindowRequestRead read = ReadWindowRequest(bytes, kFrame, request, used);
        CheckPrefixes(bytes, read, used);
        if (read != WindowRequestRead::complete)
            return 0;
        CheckRequest(request, used, bytes.size());
        bytes = bytes.subspan(used);
    }
}

#ifndef KIV_LIBFUZZER
int main(int argc, char** argv)
{
    std::vector<std::uint8_t> both = WindowRequestBytes(kAllowMultiInstance, 0, 0);
    const std::vector<std::uint8_t> handOver = HandOver("/home/user/tour.mps");
    both.insert(both.end(), handOver.begin(), handOver.end());
    return RunFuzzDriver(argc, argv, {both, handOver, HandOver(std::string(kMaxPath - 1, 'p'))}, 1106u);
}
#endif
