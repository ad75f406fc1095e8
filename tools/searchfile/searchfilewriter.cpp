/*
 * Builds the search file in memory as a compound file. Lists are stored as plain text, while town
 * records are joined by TownRecord, then scrambled and length-prefixed by TownStream.
 * SearchFileBytes puts the finished pieces into their storages and returns the bytes without
 * touching the disk.
 */
#include "searchfilewriter.h"

#include "foundation/dmstext.h"
#include "resources/searchdb/townrecordkey.h"
#include "tools/compoundfilewriter.h"

#include <cmath>
#include <utility>

namespace searchfile {

namespace {

// Widens char by char, which is right for ASCII names only, such as "CHO13101.dat".
std::u16string Ascii16(const std::string& name)
{
    return std::u16string(name.begin(), name.end());
}

std::vector<std::uint8_t> BytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

} // namespace

std::string ScrambleRecord(std::string plain)
{
    return ScrambleRecord(std::move(plain), std::string_view(kTownRecordKey, kTownRecordKeyLength));
}

std::string ScrambleRecord(std::string plain, std::string_view key)
{
    // The unscrambling runs the key from its last byte to its first, each
    // byte chained to the scrambled byte before it ('@' before the first):
    // undone from the first key byte on.
    for (const char keyByte : key) {
        // The chain restarts for each key byte, so every pass covers the whole record and keeps
        // its length. With key byte 1, "AB" becomes 0x00 ('A'^'@'^1), then 0x43 ('B'^0x00^1).
        char chain = '@';
        for (char& byte : plain)
            chain = byte = static_cast<char>(byte ^ chain ^ keyByte);
    }
    return plain;
}

std::string DmsText(double degrees) { return FormatDmsMsecText(degrees).str(); }

std::string TownRecord(const std::string& name, const std::string& reading, double latitude, double longitude)
{
    // Single spaces separate the four fields, so a space inside the name or reading would shift
    // those after it.
    return name + " " + reading + " " + DmsText(latitude) + " " + DmsText(longitude);
}

std::vector<std::uint8_t> TownStream(const std::vector<std::string>& records, std::uint32_t header)
{
    std::vector<std::uint8_t> bytes;
    // Writes the low byte first whatever the host's order: 0x0102 becomes 02 01 00 00.
    const auto put32 = [&bytes](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put32(header);
    for (const std::string& record : records) {
        // The length stays unscrambled, so a reader can step from record to record. One 10-byte
        // record makes a stream of 18 bytes.
        put32(static_cast<std::uint32_t>(record.size()));
        const std::string scrambled = ScrambleRecord(record);
        bytes.insert(bytes.end(), scrambled.begin(), scrambled.end());
    }
    return bytes;
}

std::string ListText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    // The end mark is added even when there are no lines.
    return text + '\x1a';
}

std::vector<std::uint8_t> SearchFileBytes(const SearchFileContents& contents)
{
    CompoundFileWriter writer;
    // The storage comes first because its id is needed to place the three lists; town streams go
    // directly under the root.
    const int data = writer.AddStorage(CompoundFileWriter::kRoot, u"Data");
    writer.AddStream(data, u"kindcho.lst", BytesOf(contents.kinds));
    writer.AddStream(data, u"fknname.lst", BytesOf(contents.prefectures));
    writer.AddStream(data, u"ctyname.lst", BytesOf(contents.cities));
    for (const auto& [name, bytes] : contents.towns)
        writer.AddStream(CompoundFileWriter::kRoot, Ascii16(name), bytes);
    return writer.Bytes();
}

} // namespace searchfile
