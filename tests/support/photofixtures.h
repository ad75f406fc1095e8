#pragma once
// Photographs for the photo tests: pictures compressed with libjpeg and
// libtiff, and EXIF blocks spelled out byte by byte from the TIFF layout
// (little-endian header, directories of 12-byte entries, values of more
// than four bytes placed after their directory).

#include "bytewriter.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace photofixtures {

// A pixel's samples for (x, y): 1, 3 or 4 of them.
using PixelFunction = std::function<void(int x, int y, std::uint8_t* samples)>;

inline void SolidRgb(std::uint8_t* s, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    s[0] = r;
    s[1] = g;
    s[2] = b;
}

// A baseline JPEG; colour JCS_RGB (3), JCS_GRAYSCALE (1) or JCS_CMYK (4).
inline std::string EncodeJpeg(int width, int height, J_COLOR_SPACE space, const PixelFunction& pixel,
                              int quality = 95)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<size_t>(width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x)
            pixel(x, static_cast<int>(info.next_scanline), &row[static_cast<size_t>(x) * info.input_components]);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

inline std::string SolidJpeg(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return EncodeJpeg(width, height, JCS_RGB, [=](int, int, std::uint8_t* s) { SolidRgb(s, r, g, b); });
}

// TIFF field types.
enum : std::uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

struct IfdEntry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::string data;  // the value's bytes; for a link, none
    int link = -1;     // >= 0: the value is the offset of directory `link`; <= -2: of blob -2 - link
};

struct Ifd {
    std::vector<IfdEntry> entries;  // in tag order
    int next = -1;                  // the directory that follows, or none
};

inline IfdEntry Ascii(std::uint16_t tag, const std::string& text)
{
    return {tag, kAscii, static_cast<std::uint32_t>(text.size() + 1), text + '\0'};
}
inline IfdEntry Rationals(std::uint16_t tag, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& values)
{
    ByteWriter w;
    for (const auto& [n, d] : values)
        w.u32(n).u32(d);
    return {tag, kRational, static_cast<std::uint32_t>(values.size()), {w.bytes().begin(), w.bytes().end()}};
}
inline IfdEntry Bytes(std::uint16_t tag, std::uint16_t type, const std::string& bytes)
{
    return {tag, type, static_cast<std::uint32_t>(bytes.size()), bytes};
}
inline IfdEntry Short(std::uint16_t tag, std::uint16_t value)
{
    ByteWriter w;
    w.u16(value).u16(0);
    return {tag, kShort, 1, {w.bytes().begin(), w.bytes().end()}};
}
inline IfdEntry Link(std::uint16_t tag, int target) { return {tag, kLong, 1, {}, target}; }
inline IfdEntry LongValue(std::uint16_t tag, std::uint32_t value)
{
    ByteWriter w;
    w.u32(value);
    return {tag, kLong, 1, {w.bytes().begin(), w.bytes().end()}};
}

// A little-endian TIFF structure: directory 0 first, the others after it
// in order, then the blobs.
inline std::string BuildTiff(const std::vector<Ifd>& ifds, const std::vector<std::string>& blobs = {})
{
    const auto blockSize = [](const Ifd& ifd) {
        std::uint32_t size = 2 + 12 * static_cast<std::uint32_t>(ifd.entries.size()) + 4;
        for (const IfdEntry& e : ifd.entries)
            if (e.data.size() > 4)
                size += static_cast<std::uint32_t>((e.data.size() + 1) & ~size_t{1});
        return size;
    };
    std::vector<std::uint32_t> ifdOffset;
    std::uint32_t at = 8;
    for (const Ifd& ifd : ifds) {
        ifdOffset.push_back(at);
        at += blockSize(ifd);
    }
    std::vector<std::uint32_t> blobOffset;
    for (const std::string& blob : blobs) {
        blobOffset.push_back(at);
        at += static_cast<std::uint32_t>(blob.size());
    }
    ByteWriter w;
    w.text("II").u16(42).u32(8);
    for (size_t i = 0; i < ifds.size(); ++i) {
        const Ifd& ifd = ifds[i];
        std::uint32_t dataAt = ifdOffset[i] + 2 + 12 * static_cast<std::uint32_t>(ifd.entries.size()) + 4;
        std::string overflow;
        w.u16(static_cast<std::uint16_t>(ifd.entries.size()));
        for (const IfdEntry& e : ifd.entries) {
            w.u16(e.tag).u16(e.type).u32(e.count);
            if (e.link >= 0)
                w.u32(ifdOffset[static_cast<size_t>(e.link)]);
            else if (e.link <= -2)
                w.u32(blobOffset[static_cast<size_t>(-2 - e.link)]);
            else if (e.data.size() <= 4)
                w.text(e.data).repeat(0, 4 - e.data.size());
            else {
                w.u32(dataAt + static_cast<std::uint32_t>(overflow.size()));
                overflow += e.data;
                if (overflow.size() % 2)
                    overflow += '\0';
            }
        }
        w.u32(ifd.next >= 0 ? ifdOffset[static_cast<size_t>(ifd.next)] : 0);
        w.text(overflow);
    }
    for (const std::string& blob : blobs)
        w.text(blob);
    return {w.bytes().begin(), w.bytes().end()};
}

// The JPEG with an APP1 EXIF segment holding the TIFF structure right
// after its start marker.
inline std::string WithExif(const std::string& jpeg, const std::string& tiff)
{
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    const size_t length = payload.size() + 2;
    std::string out = jpeg.substr(0, 2);
    out += '\xFF';
    out += '\xE1';
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
    out += payload;
    out += jpeg.substr(2);
    return out;
}

struct GpsFields {
    std::string latitudeRef = "N";
    std::vector<std::pair<std::uint32_t, std::uint32_t>> latitude = {{35, 1}, {27, 1}, {1234, 100}};
    std::string longitudeRef = "E";
    std::vector<std::pair<std::uint32_t, std::uint32_t>> longitude = {{139, 1}, {38, 1}, {5678, 100}};
    // None: no direction tags (16, 17).
    std::optional<std::pair<std::uint32_t, std::uint32_t>> direction =
        std::pair<std::uint32_t, std::uint32_t>{9050, 100};
    std::string datum = "WGS84";  // empty: no datum tag
};

struct ExifFields {
    std::string title = "Yokohama";
    std::string date = "2026:05:04 10:20:30";
    bool gps = true;
    GpsFields position;
    std::string makerNote = std::string("KIVNOTE\0\x01\x02\x03\x04\xFE\xFF", 14);
    std::string thumbnail;  // a JPEG, or none
};

inline std::string ExifTiff(const ExifFields& f)
{
    // 0: IFD0, 1: Exif IFD, 2: GPS IFD (when wanted), 3 or 2: IFD1 (thumbnail).
    std::vector<Ifd> ifds(2);
    const int gps = f.gps ? 2 : -1;
    const int thumb = f.thumbnail.empty() ? -1 : (f.gps ? 3 : 2);
    ifds[0].entries.push_back(Ascii(0x010E, f.title));
    ifds[0].entries.push_back(Ascii(0x0110, "KIV-CAM 1"));
    ifds[0].entries.push_back(Link(0x8769, 1));
    if (gps >= 0)
        ifds[0].entries.push_back(Link(0x8825, gps));
    ifds[0].next = thumb;
    ifds[1].entries.push_back(Ascii(0x9003, f.date));
    ifds[1].entries.push_back(Bytes(0x927C, kUndefined, f.makerNote));
    if (gps >= 0) {
        Ifd g;
        const GpsFields& p = f.position;
        g.entries.push_back(Bytes(0x0000, kByte, std::string("\x02\x02\x00\x00", 4)));
        g.entries.push_back(Ascii(0x0001, p.latitudeRef));
        g.entries.push_back(Rationals(0x0002, p.latitude));
        g.entries.push_back(Ascii(0x0003, p.longitudeRef));
        g.entries.push_back(Rationals(0x0004, p.longitude));
        if (p.direction) {
            g.entries.push_back(Ascii(0x0010, "T"));
            g.entries.push_back(Rationals(0x0011, {*p.direction}));
        }
        if (!p.datum.empty())
            g.entries.push_back(Ascii(0x0012, p.datum));
        ifds.push_back(g);
    }
    std::vector<std::string> blobs;
    if (thumb >= 0) {
        Ifd t;
        t.entries.push_back(Short(0x0103, 6));
        t.entries.push_back(Link(0x0201, -2));
        t.entries.push_back(LongValue(0x0202, static_cast<std::uint32_t>(f.thumbnail.size())));
        ifds.push_back(t);
        blobs.push_back(f.thumbnail);
    }
    return BuildTiff(ifds, blobs);
}

// A photograph: a solid picture with the EXIF block.
inline std::string ExifJpeg(int width, int height, const ExifFields& fields, std::uint8_t r = 200,
                            std::uint8_t g = 40, std::uint8_t b = 40)
{
    return WithExif(SolidJpeg(width, height, r, g, b), ExifTiff(fields));
}

// Where the compressed picture of a baseline JPEG starts: its start-of-scan
// marker, the last in the file (an embedded thumbnail has one before it; the
// compressed data never hold the marker's bytes).
inline size_t ScanStart(const std::string& jpeg) { return jpeg.rfind("\xFF\xDA"); }

// An uncompressed RGB TIFF with a title, written with libtiff.
inline bool WriteRgbTiff(const std::string& path, int width, int height, const PixelFunction& pixel,
                         const std::string& title)
{
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, title.c_str());
    std::vector<std::uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixel(x, y, &row[static_cast<size_t>(x) * 3]);
        TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
    }
    TIFFClose(tiff);
    return true;
}

} // namespace photofixtures
