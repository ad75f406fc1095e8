#include "platform/core/fixedalloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Each block filled with a byte of its own: a block that overlapped another
// or the link between chunks would lose its byte.
bool Whole(const std::vector<unsigned char*>& blocks, size_t size)
{
    for (size_t i = 0; i < blocks.size(); ++i)
        if (!std::all_of(blocks[i], blocks[i] + size, [&](unsigned char b) { return b == static_cast<unsigned char>(i + 1); }))
            return false;
    return true;
}

TEST(FixedAlloc, BlocksStayApartAcrossChunksAndFreedOnesComeBackFirst)
{
    // Static, as a class's store is: its chunks live for the whole run.
    static CFixedAlloc tiny(1, 4), small(24, 4), mark(200, 4);
    struct Case { CFixedAlloc& store; size_t size; size_t servedToo; size_t notServed; };
    const Case cases[] = {
        {tiny, 1, 16, 17},      // below a link's size: a block still holds one
        {small, 24, 32, 33},    // rounded up to the heap's alignment
        {mark, 200, 208, 192},  // a mark's size, and a derived class's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        CFixedAlloc& store = c.store;
        EXPECT_TRUE(store.Serves(c.size));
        EXPECT_TRUE(store.Serves(c.servedToo));
        EXPECT_FALSE(store.Serves(c.notServed));

        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 11; ++i) {
            auto* block = static_cast<unsigned char*>(store.Alloc());
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
            blocks.push_back(block);
        }
        for (size_t i = 0; i < blocks.size(); ++i)
            std::memset(blocks[i], static_cast<int>(i + 1), c.size);
        EXPECT_TRUE(Whole(blocks, c.size));

        std::set<unsigned char*> freed;
        for (size_t i = 1; i < blocks.size(); i += 2) {
            freed.insert(blocks[i]);
            store.Free(blocks[i]);
        }
        std::set<unsigned char*> again;
        for (size_t i = 0; i < freed.size(); ++i)
            again.insert(static_cast<unsigned char*>(store.Alloc()));
        EXPECT_EQ(again, freed);
        for (size_t i = 1; i < blocks.size(); i += 2)
            std::memset(blocks[i], static_cast<int>(i + 1), c.size);
        EXPECT_TRUE(Whole(blocks, c.size));
        store.Free(nullptr);
        for (unsigned char* block : blocks)
            store.Free(block);
    }
}

} // namespace
