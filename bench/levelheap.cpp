// Holds the heap level for the whole run of a benchmark program, so that a
// baseline and the subject it bounds are timed on the same heap whatever
// order they run in. Left to itself, glibc hands large freed blocks back to
// the system after each iteration and maps new ones in at the next: the side
// that runs first, on a young heap, then mostly times page faults, and the
// ratio moves with the order. With trimming off and large blocks kept in the
// heap, every iteration after the first reuses the pages it already has.
//
// Linked into every benchmark program; it runs before main.

#include <malloc.h>

namespace {

struct LevelHeap {
    LevelHeap()
    {
        ::mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        // The largest threshold glibc takes on 64-bit (32 MiB); blocks
        // above it are mapped on their own, alike for both sides.
        ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    }
};

const LevelHeap levelHeap;

} // namespace
