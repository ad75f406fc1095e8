/*
 * Keeps decoded tiles in a list ordered by last use, with a multimap from hash to list position
 * beside it. Drawing asks for a colouring number, looks a tile up with it, and hands back the
 * pixels or the picture it had to make itself. Both containers and the byte count change together
 * under one mutex, while hashing is done before it is taken. Methods whose names end in Locked,
 * and MakeRoom, expect the caller to hold that mutex.
 */
#include "blrtilecache.h"

#include "platform/gdi/bitmap.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

constexpr size_t kModuleLimit = size_t{64} << 20;
// Colourings kept apart before the cache starts over: a map is shown in a
// handful of them.
constexpr size_t kMostColourings = 16;

size_t PictureBytes(const CBitmap& picture)
{
    return static_cast<size_t>(picture.GetImage().sizeInBytes());
}

} // namespace

CBlrTileCache::CBlrTileCache(size_t limitBytes) : m_nLimit(limitBytes) {}

CBlrTileCache::~CBlrTileCache() = default;

CBlrTileCache& CBlrTileCache::Get()
{
    static CBlrTileCache cache(kModuleLimit);
    return cache;
}

// Equal tiles hash alike; different ones may collide, which is harmless because Matches compares
// the fields and bytes in full.
std::uint64_t CBlrTileCache::HashOf(const Tile& tile)
{
    const std::uint64_t bytes =
        std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(tile.data), tile.size));
    return bytes ^ (std::uint64_t{tile.method} << 56 ^ std::uint64_t{tile.width} << 32 ^ tile.height);
}

// The size test comes before memcmp, so that the comparison cannot run past the shorter data;
// empty data skips it altogether.
bool CBlrTileCache::Matches(const Entry& entry, const Tile& tile)
{
    return entry.method == tile.method && entry.width == tile.width && entry.height == tile.height &&
           entry.data.size() == tile.size &&
           (tile.size == 0 || std::memcmp(entry.data.data(), tile.data, tile.size) == 0);
}

int CBlrTileCache::ColouringOf(const Colours& colours)
{
    const std::lock_guard lock(m_mutex);
    for (const auto& [number, known] : m_colourings)
        if (known == colours)
            return number;
    // A seventeenth colouring empties the whole cache, decoded pixels included, and then becomes
    // the first of a new set.
    if (m_colourings.size() == kMostColourings)
        ClearLocked();
    // Numbers are not given again, so that a picture added under a number
    // the cache forgot meanwhile is never found for other colours.
    m_colourings.emplace_back(m_nNextColouring, colours);
    return m_nNextColouring++;
}

CBlrTileCache::Entries::iterator CBlrTileCache::FindLocked(const Tile& tile, std::uint64_t hash)
{
    const auto [first, last] = m_byHash.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (Matches(*it->second, tile))
            return it->second;
    return m_entries.end();
}

CBlrTileCache::Found CBlrTileCache::Find(const Tile& tile, int colouring)
{
    const std::uint64_t hash = HashOf(tile);
    const std::lock_guard lock(m_mutex);
    const auto found = FindLocked(tile, hash);
    if (found == m_entries.end())
        return {};
    // Splicing moves the node without invalidating iterators, so the positions stored in m_byHash
    // stay right.
    m_entries.splice(m_entries.begin(), m_entries, found);
    Found result{found->pixels, nullptr};
    for (const auto& [number, picture] : found->pictures)
        if (number == colouring)
            result.picture = picture;
    return result;
}

void CBlrTileCache::MakeRoom(size_t bytes, Entries::const_iterator keep)
{
    while (m_nSize + bytes > m_nLimit && !m_entries.empty()) {
        const auto oldest = std::prev(m_entries.end());
        // AddPicture moves its entry to the front first, so the kept entry is the oldest only when
        // it is the last one left.
        if (oldest == keep)
            break;
        const auto [first, last] = m_byHash.equal_range(oldest->hash);
        // Several entries can share a hash, so the item is picked by its list position; erasing by
        // key would drop the others too.
        m_byHash.erase(std::find_if(first, last, [&](const auto& item) { return item.second == oldest; }));
        m_nSize -= oldest->bytes;
        m_entries.erase(oldest);
    }
}

void CBlrTileCache::AddPixels(const Tile& tile, std::shared_ptr<const Pixels> pixels)
{
    if (!pixels)
        return;
    const size_t bytes = tile.size + pixels->size();
    const std::uint64_t hash = HashOf(tile);
    const std::lock_guard lock(m_mutex);
    // Two threads may decode the same tile at once; the first to arrive is kept and the second
    // copy ignored.
    if (bytes > m_nLimit || FindLocked(tile, hash) != m_entries.end())
        return;
    MakeRoom(bytes, m_entries.end());
    m_entries.push_front(Entry{hash, Pixels(tile.data, tile.data + tile.size), tile.method, tile.width, tile.height,
                               std::move(pixels), {}, bytes});
    m_byHash.emplace(hash, m_entries.begin());
    m_nSize += bytes;
}

void CBlrTileCache::AddPicture(const Tile& tile, int colouring, std::shared_ptr<CBitmap> picture)
{
    if (!picture)
        return;
    const size_t bytes = PictureBytes(*picture);
    const std::uint64_t hash = HashOf(tile);
    const std::lock_guard lock(m_mutex);
    const auto found = FindLocked(tile, hash);
    // The entry may have been evicted since its pixels were added. The size test refuses a picture
    // that would not fit even with every other tile gone.
    if (found == m_entries.end() || found->bytes + bytes > m_nLimit)
        return;
    for (const auto& held : found->pictures)
        if (held.first == colouring)
            return;
    m_entries.splice(m_entries.begin(), m_entries, found);
    MakeRoom(bytes, found);
    if (m_nSize + bytes > m_nLimit)
        return;
    found->pictures.emplace_back(colouring, std::move(picture));
    found->bytes += bytes;
    m_nSize += bytes;
}

void CBlrTileCache::Clear()
{
    const std::lock_guard lock(m_mutex);
    ClearLocked();
}

void CBlrTileCache::ClearLocked()
{
    // The colouring counter is left alone here, since ColouringOf relies on numbers never
    // repeating.
    m_byHash.clear();
    m_entries.clear();
    m_colourings.clear();
    m_nSize = 0;
}

size_t CBlrTileCache::GetSize() const
{
    const std::lock_guard lock(m_mutex);
    return m_nSize;
}
