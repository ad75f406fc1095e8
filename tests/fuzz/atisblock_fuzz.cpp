// Fuzz target for the blocks of the traffic centre: the bytes are decoded
// as a received block into an overlay without a map. Any input must end in
// a refused block or in the records that fit, never in an access outside
// the bytes, a hang or a leak (run it under the sanitizers).
//
// Without libFuzzer (KIV_LIBFUZZER) the program drives itself
// (support/fuzzdriver.h) from the sample block of every record kind.

#include "app/traffic/atisdecoder.h"
#include "app/traffic/atisoverlay.h"
#include "app/traffic/atissession.h"

#include "support/atisblocks.h"
#include "support/fuzzdriver.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CAtisSession session;
    CAtisOverlay overlay(nullptr);
    CAtisDecoder(overlay, &session).DecodeBlock(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

#ifndef KIV_LIBFUZZER
int main(int argc, char** argv)
{
    const std::string sample = atisblocks::SampleBlock();
    return RunFuzzDriver(argc, argv, {std::vector<std::uint8_t>(sample.begin(), sample.end())}, 4613u);
}
#endif
