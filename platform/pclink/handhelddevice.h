#pragma once
// CHandheldDevice: the handheld at the other end of the PC link, simulated
// over a folder that stands for its storage: "F0" its memory, "F1" its
// memory card. It takes the command frames of the PC-link protocol one by
// one ("C" + code + NUL opens a command, "R" + code + data carries it) and
// gives the reply the handheld gives: "DOK" or "DER" to an opening frame;
// "A" + code + data, "AEX", "ANG" + reason or "ZZZ" + reason to a data
// frame; nothing after "LE" (the end of the session).
//
// Files arrive by "FD" (cable: the drive prefix, then the name in its fixed
// 8.3 length of 12 bytes, then the bytes) or "DL" (infrared: prefix, name,
// "|", the length in decimal, then the bytes) and are written whole through
// a temporary name, so that a handheld never shows half a file. "FF" lists
// the drive in records of 41 bytes: the name padded with blanks to 8 bytes,
// the extension to 3, an attribute byte ('A'), the size in 10 decimal
// digits, the modification time "YYYYMMDDhhmmss" and 5 zero bytes.
//
// One per link; user-interface thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::pclink {

// What a test makes the handheld do wrong.
struct HandheldFaults {
    bool switchedOff = false;      // every frame answered "ZZZ80"
    bool silent = false;           // no reply at all
    int cutRepliesTo = -1;         // replies cut to so many bytes (-1: whole)
    std::uint64_t quotaBytes = 0;  // the most the two drives may hold (0: no limit)
};

class CHandheldDevice {
public:
    static constexpr std::size_t kRecordSize = 41;

    CHandheldDevice(std::string folder, HandheldFaults faults);

    // The reply to a whole frame; none when the handheld stays silent.
    std::optional<std::string> Receive(std::string_view frame);

private:
    std::string Answer(std::string_view frame);
    std::string List(std::string_view drive) const;
    std::string Store(std::string_view drive, std::string_view name, std::string_view bytes) const;
    // The drive's folder for "F0:"/"F1:"; empty for any other prefix.
    std::string DriveFolder(std::string_view prefix) const;
    std::uint64_t StoredBytes() const;

    std::string m_folder;
    HandheldFaults m_faults;
    std::string m_openCode;  // the command the last opening frame opened
};

} // namespace platform::pclink
