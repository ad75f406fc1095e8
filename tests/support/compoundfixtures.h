#pragma once
// Compound files for the tests of the structured storage and of the
// compound-file reader, written from the format's byte layout
// (tools/compoundfilewriter.h), and the few byte edits that damage them.

#include "tools/compoundfilewriter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline std::vector<std::uint8_t> BytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// count lines of 16 bytes each: the prefix (four characters), a blank, the
// line's number in ten digits and a line feed, so that any line tells where
// it lies in the stream.
inline std::string NumberedLines(const char* prefix, int count)
{
    std::string lines;
    char line[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "%.4s %010d\n", prefix, i);
        lines += line;
    }
    return lines;
}

inline void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint32_t Get32(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes.at(offset + static_cast<std::size_t>(i));
    return value;
}

// The texts of the sample file's streams.
inline const std::string kRootText = "a\nbc\n";
inline const std::string kDeepText = "deep in two storages\n";
inline const std::string kMiniText = NumberedLines("mini", 12);    // 192 bytes: three mini sectors
inline const std::string kBigText = NumberedLines("long", 640);    // 10,240 bytes: twenty sectors
inline const std::string kKanjiText = "\x93\x8c\x8b\x9e\n";        // a town name in CP932

// The streams and storages of the sample file, each at its directory entry.
struct SampleCompoundFile {
    CompoundFileWriter writer;
    int root1 = 0;
    int dir1 = 0;
    int dir2 = 0;
    int deep = 0;
    int mini = 0;
    int big = 0;
    int empty = 0;
    int kanjiStorage = 0;
    std::vector<std::uint8_t> bytes;

    // "Root1", "Mini" (in the mini stream), "Big" (in sectors of its own)
    // and "Empty" in the root; "Deep" in "Dir1\Dir2", beside "Dir1\Other";
    // the storage 表 (whose CP932 form ends in a backslash byte) holding
    // the stream 住所. Enough siblings that the root's tree has depth.
    explicit SampleCompoundFile(int majorVersion = 3) : writer(majorVersion)
    {
        root1 = writer.AddStream(CompoundFileWriter::kRoot, u"Root1", BytesOf(kRootText));
        dir1 = writer.AddStorage(CompoundFileWriter::kRoot, u"Dir1");
        dir2 = writer.AddStorage(dir1, u"Dir2");
        deep = writer.AddStream(dir2, u"Deep", BytesOf(kDeepText));
        writer.AddStream(dir1, u"Other", BytesOf("other\n"));
        mini = writer.AddStream(CompoundFileWriter::kRoot, u"Mini", BytesOf(kMiniText));
        big = writer.AddStream(CompoundFileWriter::kRoot, u"Big", BytesOf(kBigText));
        empty = writer.AddStream(CompoundFileWriter::kRoot, u"Empty", {});
        kanjiStorage = writer.AddStorage(CompoundFileWriter::kRoot, u"表");
        writer.AddStream(kanjiStorage, u"住所", BytesOf(kKanjiText));
        bytes = writer.Bytes();
    }
};

// A file whose allocation table needs 237 sectors, so that two extension
// sectors list its sectors beyond the header's 109: the long stream "Near"
// runs across the last sector the header lists into the first one the
// first extension lists, "Far" across the last one of the first extension
// into the second. Free sectors before each keep the file sparse on disk
// (about 15 MB long, a few hundred kilobytes written).
struct ExtendedTableCompoundFile {
    static constexpr std::uint32_t kPerFatSector = 128;
    CompoundFileWriter writer;
    int nearStream = 0;
    int farStream = 0;
    std::vector<std::uint8_t> bytes;

    ExtendedTableCompoundFile()
    {
        constexpr std::uint32_t nearStart = 109 * kPerFatSector - 8;
        constexpr std::uint32_t farStart = (109 + 127) * kPerFatSector - 8;
        writer.LeaveFreeSectors(nearStart);
        nearStream = writer.AddStream(CompoundFileWriter::kRoot, u"Near", BytesOf(NumberedLines("near", 512)));
        writer.LeaveFreeSectors(farStart - nearStart - 16);
        farStream = writer.AddStream(CompoundFileWriter::kRoot, u"Far", BytesOf(NumberedLines("far_", 512)));
        bytes = writer.Bytes();
    }
};
