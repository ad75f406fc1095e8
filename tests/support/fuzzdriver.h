#pragma once
// The main program of a fuzz target built without libFuzzer: with file
// arguments it runs each file once through LLVMFuzzerTestOneInput;
// otherwise it runs the given number of seeded mutations of the valid seeds
// (first argument, default 20000; second argument: the random seed).

#include "support/blrexercise.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

inline int RunFuzzDriver(int argc, char** argv, const std::vector<std::vector<std::uint8_t>>& seeds,
                         std::uint32_t defaultSeed)
{
    if (argc > 1 && !std::isdigit(static_cast<unsigned char>(argv[1][0]))) {
        for (int i = 1; i < argc; ++i) {
            std::ifstream in(argv[i], std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        }
        return 0;
    }
    const long rounds = argc > 1 ? std::atol(argv[1]) : 20000;
    std::mt19937 random(argc > 2 ? static_cast<std::uint32_t>(std::atol(argv[2])) : defaultSeed);
    for (long round = 0; round < rounds; ++round) {
        std::vector<std::uint8_t> bytes = seeds[static_cast<std::size_t>(round) % seeds.size()];
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            bytes = Mutate(std::move(bytes), random);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%ld inputs, no fault\n", rounds);
    return 0;
}
