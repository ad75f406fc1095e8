#pragma once
// Blocks of one size for a class that is made and deleted by the
// thousand (a map-server script's objects and their marks), through the
// class's own operator new and delete. The general heap, fragmented by a
// long run of small blocks freed in any order, takes long to find each
// one; here a block comes off a list of freed ones, or out of a chunk of
// many taken from the heap at once. Chunks stay with their store until the
// process ends, so that a block never goes back to the general heap.
//
// A class's store is a static of its own source file, built as a constant
// before any code runs. One thread only: the classes that use a store are
// the user-interface thread's. Under AddressSanitizer a free block is
// poisoned, so that a use after delete is still reported.

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <new>

class CFixedAlloc {
public:
    // Blocks of nBlockSize bytes, rounded up to the heap's alignment.
    constexpr explicit CFixedAlloc(std::size_t nBlockSize, std::size_t nBlocksPerChunk = 256)
        : m_nBlockSize(RoundUp(nBlockSize)), m_nBlocksPerChunk(nBlocksPerChunk)
    {
    }
    CFixedAlloc(const CFixedAlloc&) = delete;
    CFixedAlloc& operator=(const CFixedAlloc&) = delete;

    // Whether a request of the size is served here; a class's operator new
    // and delete send other sizes (a derived class's) to the general heap.
    bool Serves(std::size_t nSize) const { return nSize != 0 && RoundUp(nSize) == m_nBlockSize; }

    // A class's operator new and delete: the sizes served here come from
    // the store, any other from the general heap.
    void* New(std::size_t nSize) { return Serves(nSize) ? Alloc() : ::operator new(nSize); }
    void Delete(void* pBlock, std::size_t nSize)
    {
        if (Serves(nSize))
            Free(pBlock);
        else
            ::operator delete(pBlock, nSize);
    }

    void* Alloc()
    {
        if (!m_pFree)
            AddChunk();
        Block* block = m_pFree;
        ASAN_UNPOISON_MEMORY_REGION(block, m_nBlockSize);
        m_pFree = block->pNext;
        return block;
    }

    void Free(void* pBlock)
    {
        if (!pBlock)
            return;
        Block* block = static_cast<Block*>(pBlock);
        block->pNext = m_pFree;
        m_pFree = block;
        ASAN_POISON_MEMORY_REGION(block, m_nBlockSize);
    }

private:
    struct Block {
        Block* pNext;
    };
    // A chunk's first block holds the link to the chunk before it, so that
    // every chunk stays reachable for the leak checker.
    struct Chunk {
        Chunk* pPrevious;
    };

    static constexpr std::size_t RoundUp(std::size_t nSize)
    {
        constexpr std::size_t alignment = alignof(std::max_align_t);
        return nSize < sizeof(Block) ? alignment : (nSize + alignment - 1) / alignment * alignment;
    }

    void AddChunk()
    {
        char* const memory = static_cast<char*>(::operator new(m_nBlockSize * (m_nBlocksPerChunk + 1)));
        auto* chunk = reinterpret_cast<Chunk*>(memory);
        chunk->pPrevious = m_pChunks;
        m_pChunks = chunk;
        // Handed out front to back, as the heap would.
        for (std::size_t i = m_nBlocksPerChunk; i > 0; --i)
            Free(memory + i * m_nBlockSize);
    }

    std::size_t m_nBlockSize;
    std::size_t m_nBlocksPerChunk;
    Block* m_pFree = nullptr;
    Chunk* m_pChunks = nullptr;
};
