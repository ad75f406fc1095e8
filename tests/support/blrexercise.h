#pragma once
// Damages block image files and puts them through what a view does with
// them, for the suite's mutation test and the fuzz target: whatever the
// bytes, opening fails with the file exception or drawing ends with a result,
// and the sanitizers see no access outside any buffer.

#include "foundation/blrfile.h"
#include "platform/core/exceptions.h"
#include "platform/core/rect.h"
#include "platform/gdi/dc.h"

#include <QImage>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

enum class BlrOutcome { refused, drawn, tilesUnreadable };

// One random kind of damage: bytes changed, a cut, a 32-bit field of the
// header or index set to an edge value, or a run of garbage.
inline std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> bytes, std::mt19937& random)
{
    if (bytes.empty())
        return bytes;
    const auto at = [&](std::size_t limit) { return static_cast<std::size_t>(random() % limit); };
    switch (random() % 4) {
    case 0:
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            bytes[at(bytes.size())] = static_cast<std::uint8_t>(random());
        break;
    case 1:
        bytes.resize(at(bytes.size()));
        break;
    case 2: {
        static const std::uint32_t edges[] = {0, 1, 3, 4, 255, 256, 0x7FFF, 0x10000, 0x7FFFFFFF, 0x80000000,
                                              0xFFFFFFFF};
        const std::uint32_t value = random() % 3 == 0 ? static_cast<std::uint32_t>(random())
                                                      : edges[random() % std::size(edges)];
        const std::size_t offset = bytes.size() < 4 ? 0 : at(bytes.size() / 4) * 4;
        for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i)
            bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        break;
    }
    default: {
        const std::size_t start = at(bytes.size());
        const std::size_t end = std::min(bytes.size(), start + 1 + at(64));
        for (std::size_t i = start; i < end; ++i)
            bytes[i] = static_cast<std::uint8_t>(random());
        break;
    }
    }
    return bytes;
}

// Opens the file and draws it into a small image, choosing size, clip, hatch
// and drawing path from the variant.
inline BlrOutcome ExerciseBlockImageFile(const std::string& path, std::uint32_t variant)
{
    CBlrFile file;
    try {
        file.Open(path.c_str());
    } catch (const CFileException&) {
        return BlrOutcome::refused;
    }
    QImage image(48, 24, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    CDC dc(&image);
    if (variant & 1)
        dc.ExcludeClipRect(10, 4, 20, 30);
    file.m_bHatch = (variant & 2) != 0;
    file.m_bViaDibSection = (variant & 4) != 0;
    const CRect dest(static_cast<LONG>(variant >> 8 & 7) - 3, static_cast<LONG>(variant >> 11 & 7) - 3,
                     1 + static_cast<LONG>(variant >> 14 & 63), 1 + static_cast<LONG>(variant >> 20 & 31));
    try {
        return file.DrawBlock(&dc, nullptr, (variant & 8) ? &dest : nullptr, nullptr) == CBlrFile::drawn
                   ? BlrOutcome::drawn
                   : BlrOutcome::tilesUnreadable;
    } catch (const CFileException&) {
        return BlrOutcome::refused;
    }
}
