#pragma once
// The tiles of block image files that drawing decoded last, kept so that a
// map painted again, or scrolled by a few pixels, copies its tiles instead
// of decoding them anew. A tile is found by what decoding it depends on:
// its stored bytes (compared in full), their method and the tile's size; so
// a file written anew or another disc in the drive can never show an old
// picture, and tiles alike in several sheets (open sea) are decoded once.
// The cache keeps a tile's decoded pixels from its first drawing, and from
// its second on also its picture in each colouring it was drawn in (32-bit,
// rows from the top), which a drawing only copies. It holds at most a
// number of bytes; the tiles used longest ago go first.
//
// One per module (the program and each control draw on their own); safe
// from any thread. What it hands out stays valid while it is held, even
// when the cache lets go of it.

#include "platform/core/wintypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

class CBitmap;

class CBlrTileCache {
public:
    // The colours of a colouring, as 0x00RRGGBB.
    using Colours = std::array<DWORD, 256>;
    using Pixels = std::vector<BYTE>;

    // What a tile's pixels are made of: its stored bytes (not owned), the
    // method, and the tile's width and height.
    struct Tile {
        const BYTE* data;
        size_t size;
        DWORD method;
        DWORD width;
        DWORD height;
    };
    // What the cache holds of a tile: its decoded pixels (rows from the
    // bottom, as stored), and its picture in the colouring asked for; each
    // null when not held.
    struct Found {
        std::shared_ptr<const Pixels> pixels;
        std::shared_ptr<CBitmap> picture;
    };

    explicit CBlrTileCache(size_t limitBytes);
    ~CBlrTileCache();
    CBlrTileCache(const CBlrTileCache&) = delete;
    CBlrTileCache& operator=(const CBlrTileCache&) = delete;

    // The module's cache, of 64 MB.
    static CBlrTileCache& Get();

    // A number that stands for the colours while the cache keeps pictures
    // of them; never given to other colours. Many colourings in turn make
    // the cache start over.
    int ColouringOf(const Colours& colours);
    Found Find(const Tile& tile, int colouring);
    // Keeps the tile's decoded pixels.
    void AddPixels(const Tile& tile, std::shared_ptr<const Pixels> pixels);
    // Keeps the tile's picture in the colouring, when its pixels are held.
    void AddPicture(const Tile& tile, int colouring, std::shared_ptr<CBitmap> picture);
    void Clear();
    // The bytes held.
    size_t GetSize() const;

private:
    struct Entry {
        std::uint64_t hash;
        Pixels data;
        DWORD method;
        DWORD width;
        DWORD height;
        std::shared_ptr<const Pixels> pixels;
        std::vector<std::pair<int, std::shared_ptr<CBitmap>>> pictures;
        size_t bytes;
    };
    using Entries = std::list<Entry>;  // most recently used first

    static std::uint64_t HashOf(const Tile& tile);
    static bool Matches(const Entry& entry, const Tile& tile);
    Entries::iterator FindLocked(const Tile& tile, std::uint64_t hash);
    // Lets go of the tiles used longest ago, but for the one given, until
    // the bytes fit.
    void MakeRoom(size_t bytes, Entries::const_iterator keep);
    void ClearLocked();

    mutable std::mutex m_mutex;
    size_t m_nLimit;
    size_t m_nSize = 0;
    Entries m_entries;
    std::unordered_multimap<std::uint64_t, Entries::iterator> m_byHash;
    std::vector<std::pair<int, Colours>> m_colourings;
    int m_nNextColouring = 0;
};
