#pragma once
// The photo library: opens a JPEG or TIFF photograph that carries EXIF data
// and hands out its sizes, its title and shooting date, the fields of its
// GPS directory in the 352-byte record the program reads and writes in
// place, and its preview and full picture as 24-bit device-independent
// bitmaps; and writes title, date and GPS fields back into a copy of a
// photo. EXIF goes through exiv2, JPEG pictures through libjpeg-turbo and
// TIFF pictures through libtiff.
//
// The title is EXIF's ImageDescription and the date its DateTimeOriginal;
// both are kept as the bytes the file holds (the program's texts are CP932).
//
// Results are the library's 16-bit statuses: 0 for success, else one of
// the values below. Safe from any thread; one thread at a time per handle.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::photo {

enum PhotoStatus : std::uint16_t {
    kPhotoOk = 0,
    kPhotoFileError = 1,         // unreadable or damaged file
    kPhotoNoMemory = 1002,       // a picture beyond the size the layer holds
    kPhotoUnsupported = 1003,    // a picture kind the decoders refuse (CMYK, ...)
    kPhotoUnknownFormat = 1100,  // neither JPEG nor TIFF
};

// The picture kinds of a size array's format code; 0 for a file the
// library cannot write back.
enum PhotoFormat : std::uint32_t {
    kFormatUnknown = 0,
    kFormatJpeg = 1,
    kFormatTiff = 3,
};

struct PhotoSizes {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t secondWidth = 0;   // the same as the first pair: the layer
    std::uint32_t secondHeight = 0;  // never sets the handle's flag
    std::uint32_t formatCode = kFormatUnknown;
};

struct ExifRational {
    std::uint32_t numerator;
    std::uint32_t denominator;
};

// The GPS directory's fields at the offsets the program reads; the bytes
// between them are kept as they are and not interpreted.
struct ExifGpsRecord {
    std::uint8_t versionId[4];
    char latitudeRef[4];  // 'N' or 'S', zero
    ExifRational latitude[3];
    char longitudeRef[4];  // 'E' or 'W', zero
    ExifRational longitude[3];
    std::uint8_t unnamed[136];
    char imgDirectionRef[4];
    ExifRational imgDirection;
    char mapDatum[144];  // zero-terminated: "TOKYO", "WGS84", ...
};
static_assert(sizeof(ExifGpsRecord) == 352);
static_assert(offsetof(ExifGpsRecord, latitudeRef) == 4 && offsetof(ExifGpsRecord, latitude) == 8);
static_assert(offsetof(ExifGpsRecord, longitudeRef) == 32 && offsetof(ExifGpsRecord, longitude) == 36);
static_assert(offsetof(ExifGpsRecord, imgDirectionRef) == 196 && offsetof(ExifGpsRecord, imgDirection) == 200);
static_assert(offsetof(ExifGpsRecord, mapDatum) == 208);

// GPS tag numbers the program writes.
enum GpsTag : std::uint8_t {
    kGpsLatitudeRef = 1,
    kGpsLatitude = 2,
    kGpsLongitudeRef = 3,
    kGpsLongitude = 4,
    kGpsImgDirectionRef = 16,
    kGpsImgDirection = 17,
    kGpsMapDatum = 18,
};

// The EXIF fields of a photo, as read or as to be written.
struct PhotoExif {
    std::string title;
    std::string date;
    ExifGpsRecord gps{};
    std::array<std::uint8_t, 32> tagsPresent{};  // one byte a GPS tag number; 1 = present
};

// A packed 24-bit DIB: a BITMAPINFOHEADER, then bottom-up rows of blue,
// green, red padded to 4 bytes.
using PhotoDib = std::vector<std::uint8_t>;

struct PhotoHandle {
    PhotoSizes fullSize;
    PhotoSizes previewSize;
    bool bSecondSize = false;
    PhotoExif exif;

    std::string path;
    std::vector<std::uint8_t> thumbnail;  // the embedded JPEG thumbnail, if any
};

// A handle for the photo at the native path; null when it is no JPEG or
// TIFF with EXIF data, or cannot be read.
std::unique_ptr<PhotoHandle> OpenPhoto(const std::string& nativePath);

// The preview as a DIB: the embedded thumbnail when there is one, else the
// picture scaled to fit 160 x 120.
int ReadPhotoPreview(const PhotoHandle& handle, PhotoDib& dib);
// The full picture as a DIB of fullSize.
int ReadPhotoPicture(const PhotoHandle& handle, PhotoDib& dib);

// Writes the title, the date and the GPS tags marked present into a copy of
// the photo at sourcePath, placed at targetPath through a temporary file in
// its folder and a rename: the picture data, the thumbnail, the maker note
// and every other tag keep their bytes. A JPEG without EXIF data gets its
// EXIF block added. An empty title or date removes its tag. The copy is
// read back before it is placed: one that does not open, or does not hold
// the title, date and GPS tags written, is not placed. Status 0, else
// kPhotoFileError with errnoValue set when the target could not be
// written (WriteFileAtomically's error: ENXIO for a pipe, a socket or a
// device in its place); 0 for a source that could not be read or is
// damaged and for a copy that did not read back.
int WritePhotoExif(const std::string& sourcePath, const std::string& targetPath, const PhotoExif& exif,
                   int* errnoValue = nullptr);

// The bytes a 24-bit DIB of that size takes, header included; 0 beyond the
// largest picture the layer holds (kMaxPicturePixels).
std::size_t DibByteCount(std::uint32_t width, std::uint32_t height);
inline constexpr std::uint64_t kMaxPicturePixels = 100'000'000;

} // namespace platform::photo
