#include "globalmemory.h"

#include "platform/core/handletable.h"

#include <atomic>
#include <exception>
#include <memory>
#include <vector>

namespace {

struct CGlobalBlock {
    std::vector<BYTE> bytes;
    std::atomic<int> locks = 0;
};

// The table stays reachable to the end of the process, as do the blocks
// a program never frees.
CHandleTable<CGlobalBlock>& BlockTable()
{
    static auto* table = new CHandleTable<CGlobalBlock>;
    return *table;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, size_t dwBytes)
{
    try {
        auto block = std::make_unique<CGlobalBlock>();
        block->bytes.resize(dwBytes);
        return BlockTable().Add(block.release());
    } catch (const std::exception&) {  // no memory, or more than a vector holds
        return 0;
    }
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    CGlobalBlock* block = BlockTable().Lookup(hMem);
    if (!block)
        return nullptr;
    ++block->locks;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    CGlobalBlock* block = BlockTable().Lookup(hMem);
    if (!block || block->locks == 0)
        return FALSE;
    return --block->locks > 0;
}

size_t GlobalSize(HGLOBAL hMem)
{
    const CGlobalBlock* block = BlockTable().Lookup(hMem);
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    CGlobalBlock* block = BlockTable().Lookup(hMem);
    if (!block)
        return hMem;
    BlockTable().Remove(hMem);
    delete block;
    return 0;
}
