/*
 * Keeps each block as a heap object found through a handle table, from GlobalAlloc until
 * GlobalFree deletes it. A second map leads from a block's first byte back to its handle, so
 * allocating and freeing must change both. That map has its own mutex, held just while the map is
 * used.
 */
#include "globalmemory.h"

#include "platform/core/handletable.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <unordered_map>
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

// The block of each block's first byte, for GlobalHandle.
struct CBlockStarts {
    std::mutex lock;
    std::unordered_map<LPCVOID, HGLOBAL> handles;
};

CBlockStarts& BlockStarts()
{
    static auto* starts = new CBlockStarts;
    return *starts;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, size_t dwBytes)
{
    try {
        auto block = std::make_unique<CGlobalBlock>();
        // The resize zero-fills the bytes. The vector is not resized again, so its address can
        // serve as the map's key.
        block->bytes.resize(dwBytes);
        const LPCVOID start = block->bytes.data();
        const HGLOBAL handle = BlockTable().Add(block.release());
        // An empty vector may have a null data pointer; such a block gets a handle but no entry
        // here.
        if (start) {
            CBlockStarts& starts = BlockStarts();
            std::lock_guard guard(starts.lock);
            starts.handles[start] = handle;
        }
        return handle;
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
    // With two locks, the first unlock leaves 1 and gives TRUE, the second leaves 0 and gives
    // FALSE.
    return --block->locks > 0;
}

size_t GlobalSize(HGLOBAL hMem)
{
    const CGlobalBlock* block = BlockTable().Lookup(hMem);
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalHandle(LPCVOID pMem)
{
    CBlockStarts& starts = BlockStarts();
    std::lock_guard guard(starts.lock);
    const auto found = starts.handles.find(pMem);
    return found == starts.handles.end() ? 0 : found->second;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    CGlobalBlock* block = BlockTable().Lookup(hMem);
    if (!block)
        return hMem;
    {
        CBlockStarts& starts = BlockStarts();
        std::lock_guard guard(starts.lock);
        // The entry goes before the bytes do: the key is read from the block, and a later block
        // may get the same address.
        starts.handles.erase(block->bytes.data());
    }
    BlockTable().Remove(hMem);
    delete block;
    return 0;
}
