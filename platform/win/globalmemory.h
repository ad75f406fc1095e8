#pragma once
// Global memory blocks: the blocks of bytes, known by handle, in which the
// clipboard takes and gives its data. A block keeps its size and its place
// from GlobalAlloc to GlobalFree (blocks never move), and it always starts
// zero-filled. Safe from any thread; one thread at a time per block.

#include "platform/core/wintypes.h"

using HGLOBAL = HANDLE;

enum : UINT {
    GMEM_FIXED = 0x0000,
    GMEM_MOVEABLE = 0x0002,
    GMEM_ZEROINIT = 0x0040,
    GMEM_DDESHARE = 0x2000,
    GHND = GMEM_MOVEABLE | GMEM_ZEROINIT,
};

// 0 when the memory cannot be had. The flags make no difference.
HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes);
// The block's bytes; NULL for a handle that is no block. Each lock wants
// its GlobalUnlock.
LPVOID GlobalLock(HGLOBAL hMem);
// TRUE while other locks of the block remain.
BOOL GlobalUnlock(HGLOBAL hMem);
// 0 for a handle that is no block.
size_t GlobalSize(HGLOBAL hMem);
// The block whose bytes begin at the pointer (what GlobalLock gave); 0 for
// any other pointer.
HGLOBAL GlobalHandle(LPCVOID pMem);
// NULL once the block is freed (locked or not); the handle itself when it
// is no block.
HGLOBAL GlobalFree(HGLOBAL hMem);
