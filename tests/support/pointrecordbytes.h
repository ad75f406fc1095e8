#pragma once
// The point record of the ".rdc" point registration file spelled out from
// its layout: id, genre, position, title, shape kind 1, placement, label,
// memo, link flag, link target, an empty location and the link title (the
// title while linked).

#include "bytewriter.h"

#include <cstdint>
#include <string>
#include <string_view>

// An archive string: a one-byte length below 255.
inline ByteWriter& ArchiveString(ByteWriter& w, std::string_view bytes)
{
    return w.u8(static_cast<std::uint8_t>(bytes.size())).text(bytes);
}

struct PointBytes {
    std::int32_t id;
    std::int32_t genre;
    std::int32_t latitude;
    std::int32_t longitude;
    std::string title;
    std::int32_t placement = 1;
    std::int32_t labelMode = 0;
    std::int32_t labelLatitude = 0;
    std::int32_t labelLongitude = 0;
    std::string memo{};
    std::int32_t link = 0;
    std::string target{};
};

inline void WritePoint(ByteWriter& w, const PointBytes& p)
{
    w.i32(p.id).i32(p.genre).i32(p.latitude).i32(p.longitude);
    ArchiveString(w, p.title).i32(1).i32(p.placement).i32(p.labelMode).i32(p.labelLatitude).i32(p.labelLongitude);
    ArchiveString(w, p.memo).i32(p.link);
    ArchiveString(w, p.target);
    ArchiveString(w, "");
    ArchiveString(w, p.link ? p.title : "");
}
