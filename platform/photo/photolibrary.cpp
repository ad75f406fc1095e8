/*
 * Opens JPEG and TIFF photos through exiv2 and turns the full picture or a preview into a 24-bit
 * DIB. OpenPhoto and OpenPhotoBytes end in HandleOf, which gathers sizes, texts, GPS fields and a
 * usable JPEG thumbnail in the handle. The reading functions decode against the sizes noted there,
 * and a picture of another size is a file error. The preview comes from the thumbnail when the
 * handle has one, otherwise from the full picture shrunk to the size fixed at opening.
 */
#include "photolibrary.h"

#include "exivsupport.h"
#include "jpegdecoder.h"
#include "photodib.h"

#include "platform/files/regularfile.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <tiffio.h>

namespace platform::photo {

namespace {

constexpr std::uint32_t kPreviewWidth = 160;
constexpr std::uint32_t kPreviewHeight = 120;

// Decoded JPEG rows straight into a DIB of the expected size.
class DibSink final : public JpegRowSink {
public:
    DibSink(PhotoDib& dib, std::uint32_t width, std::uint32_t height) : m_dib(dib), m_width(width), m_height(height) {}

    // Can only answer yes or no to the decoder, so the reason for a refusal is kept in m_status,
    // which the caller reads after JpegResult::Refused. The DIB is allocated last, once size and
    // components are accepted.
    bool Begin(std::uint32_t width, std::uint32_t height, int components) noexcept override
    {
        // The size was noted when the photo was opened; the file may have been replaced since
        // then.
        if (width != m_width || height != m_height) {
            m_status = kPhotoFileError;
            return false;
        }
        // Row can place grey and three-colour samples only; pictures of four components are
        // refused.
        if (components != 1 && components != 3) {
            m_status = kPhotoUnsupported;
            return false;
        }
        if (!AllocateDib(m_dib, width, height)) {
            m_status = kPhotoNoMemory;
            return false;
        }
        m_components = components;
        return true;
    }
    void Row(std::uint32_t rowNumber, const std::uint8_t* samples) noexcept override
    {
        std::uint8_t* out = DibRow(m_dib, m_height, rowNumber);
        for (std::uint32_t x = 0; x < m_width; ++x, out += 3, samples += m_components) {
            // JPEG samples come red first and the DIB wants blue first, so 10, 20, 30 is stored as
            // 30, 20, 10. A grey sample goes into all three bytes.
            out[0] = samples[m_components == 3 ? 2 : 0];
            out[1] = samples[m_components == 3 ? 1 : 0];
            out[2] = samples[0];
        }
    }
    int Status() const { return m_status; }

private:
    PhotoDib& m_dib;
    std::uint32_t m_width;
    std::uint32_t m_height;
    int m_components = 0;
    int m_status = kPhotoOk;
};

// Only the size of a JPEG's header.
class SizeSink final : public JpegRowSink {
public:
    bool Begin(std::uint32_t width, std::uint32_t height, int) noexcept override
    {
        m_width = width;
        m_height = height;
        return true;
    }
    // Not reached in a header-only decoding, the one use of this sink.
    void Row(std::uint32_t, const std::uint8_t*) noexcept override {}
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
};

int DecodeJpegDib(const std::string& path, PhotoDib& dib, std::uint32_t width, std::uint32_t height)
{
    std::FILE* file = files::OpenRegularStream(path, "rb");
    if (!file)
        return kPhotoFileError;
    DibSink sink(dib, width, height);
    const JpegResult result = DecodeJpegFile(file, sink, false, nullptr);
    std::fclose(file);
    if (result == JpegResult::Ok)
        return kPhotoOk;
    // Drops the rows decoded before the failure, so the caller gets no partial picture.
    dib.clear();
    // The sink has a reason only when it refused; an error of libjpeg itself is reported as a file
    // error.
    return result == JpegResult::Refused ? sink.Status() : kPhotoFileError;
}

void SilenceTiff(const char*, const char*, va_list) {}

int DecodeTiffDib(const std::string& path, PhotoDib& dib, std::uint32_t width, std::uint32_t height)
{
    // These handlers hold for the whole process, not just for this file.
    TIFFSetErrorHandler(SilenceTiff);
    TIFFSetWarningHandler(SilenceTiff);
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (!tiff)
        return kPhotoFileError;
    // A missing size tag leaves 0, which cannot match the expected size, as HandleOf accepts no
    // zero sizes.
    std::uint32_t fileWidth = 0;
    std::uint32_t fileHeight = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &fileWidth);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &fileHeight);
    int status = kPhotoOk;
    std::vector<std::uint32_t> raster;
    if (fileWidth != width || fileHeight != height)
        status = kPhotoFileError;
    else if (DibByteCount(width, height) == 0 || !AllocateDib(dib, width, height))
        status = kPhotoNoMemory;
    else {
        try {
            // The raster takes 4 bytes a pixel beside the DIB: for 4000 x 3000, 48 million bytes
            // next to 36 million.
            raster.resize(std::size_t{width} * height);
        } catch (const std::bad_alloc&) {
            status = kPhotoNoMemory;
        }
    }
    // Bottom-left orientation gives the DIB's bottom-up rows.
    if (status == kPhotoOk && !TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_BOTLEFT, 0))
        status = kPhotoUnsupported;
    // The raster holds the whole picture by now, so the file can be closed before the status is
    // looked at, on one path for success and failure.
    TIFFClose(tiff);
    if (status != kPhotoOk) {
        dib.clear();
        return status;
    }
    // Raster and DIB both start with the bottom row, so y means the same in both. Only the DIB
    // rows are padded, hence the two different strides.
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* out = dib.data() + 40 + DibRowBytes(width) * y;
        const std::uint32_t* in = raster.data() + std::size_t{width} * y;
        for (std::uint32_t x = 0; x < width; ++x, out += 3) {
            // Each raster element packs the colours into 32 bits; its alpha is left out.
            out[0] = static_cast<std::uint8_t>(TIFFGetB(in[x]));
            out[1] = static_cast<std::uint8_t>(TIFFGetG(in[x]));
            out[2] = static_cast<std::uint8_t>(TIFFGetR(in[x]));
        }
    }
    return kPhotoOk;
}

// Reads the little-endian field that AllocateDib wrote: the bytes 44, 1, 0, 0 give 300. The buffer
// must hold a header.
std::uint32_t DibWidth(const PhotoDib& dib) { return dib[4] | dib[5] << 8 | dib[6] << 16 | std::uint32_t{dib[7]} << 24; }
std::uint32_t DibHeight(const PhotoDib& dib) { return dib[8] | dib[9] << 8 | dib[10] << 16 | std::uint32_t{dib[11]} << 24; }

// The picture shrunk (never grown) to fit the preview box, nearest pixel.
PhotoSizes PreviewSizeOf(std::uint32_t width, std::uint32_t height)
{
    PhotoSizes size;
    // Stays unknown for a preview that has to be made from the full picture; HandleOf puts in
    // another size with the JPEG code when it finds a thumbnail.
    size.formatCode = kFormatUnknown;
    if (width == 0 || height == 0)
        return size;
    // The tighter side decides: 4000 x 3000 gives 0.04 and a preview of 160 x 120. The 1.0 keeps
    // small pictures at their own size.
    const double scale = std::min({1.0, double(kPreviewWidth) / width, double(kPreviewHeight) / height});
    // At least one pixel each way: 4000 x 10 scales to a height of 0.4, which would be cut to 0.
    size.width = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(width * scale));
    size.height = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(height * scale));
    size.secondWidth = size.width;
    size.secondHeight = size.height;
    return size;
}

void CopyAscii(const Exiv2::ExifData& data, const char* key, char* out, std::size_t capacity)
{
    const auto it = data.findKey(Exiv2::ExifKey(key));
    // An absent tag leaves the field as it was.
    if (it == data.end())
        return;
    const std::string text = it->toString();
    // Copies at most capacity - 1 bytes and writes no terminator, so the field must be zeroed
    // beforehand.
    std::memcpy(out, text.data(), std::min(text.size(), capacity - 1));
}

void CopyRationals(const Exiv2::ExifData& data, const char* key, ExifRational* out, std::size_t count)
{
    const auto it = data.findKey(Exiv2::ExifKey(key));
    if (it == data.end())
        return;
    // Null when the tag is stored as another type than unsigned rationals; the field then keeps
    // its values.
    const auto* value = dynamic_cast<const Exiv2::URationalValue*>(&it->value());
    if (!value)
        return;
    // A tag with fewer values than asked for fills only the first ones.
    for (std::size_t i = 0; i < count && i < value->value_.size(); ++i)
        out[i] = {value->value_[i].first, value->value_[i].second};
}

std::string TextOf(const Exiv2::ExifData& data, const char* key)
{
    const auto it = data.findKey(Exiv2::ExifKey(key));
    if (it == data.end())
        return {};
    std::string text = it->toString();
    // Cuts the text at its first NUL, since the stored value can carry padding.
    text.resize(std::strlen(text.c_str()));
    return text;
}

void ReadGps(const Exiv2::ExifData& data, PhotoExif& exif)
{
    // Notes each GPS tag by its number, also those not read below; a number beyond the array is
    // passed over.
    for (const auto& datum : data)
        if (datum.groupName() == "GPSInfo" && datum.tag() < exif.tagsPresent.size())
            exif.tagsPresent[datum.tag()] = 1;
    ExifGpsRecord& gps = exif.gps;
    const auto version = data.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSVersionID"));
    if (version != data.end())
        for (long i = 0; i < 4 && i < version->count(); ++i)
            gps.versionId[i] = static_cast<std::uint8_t>(version->toLong(i));
    CopyAscii(data, "Exif.GPSInfo.GPSLatitudeRef", gps.latitudeRef, sizeof gps.latitudeRef);
    CopyRationals(data, "Exif.GPSInfo.GPSLatitude", gps.latitude, 3);
    CopyAscii(data, "Exif.GPSInfo.GPSLongitudeRef", gps.longitudeRef, sizeof gps.longitudeRef);
    CopyRationals(data, "Exif.GPSInfo.GPSLongitude", gps.longitude, 3);
    CopyAscii(data, "Exif.GPSInfo.GPSImgDirectionRef", gps.imgDirectionRef, sizeof gps.imgDirectionRef);
    CopyRationals(data, "Exif.GPSInfo.GPSImgDirection", &gps.imgDirection, 1);
    CopyAscii(data, "Exif.GPSInfo.GPSMapDatum", gps.mapDatum, sizeof gps.mapDatum);
}

// The handle of an image exiv2 opened; null when it is no photo.
std::unique_ptr<PhotoHandle> HandleOf(Exiv2::Image& image, const std::string& nativePath)
{
    try {
        image.readMetadata();
        const int type = image.imageType();
        const Exiv2::ExifData& data = image.exifData();
        // A picture without any Exif data is turned down here even if it could be decoded.
        if ((type != Exiv2::ImageType::jpeg && type != Exiv2::ImageType::tiff) || data.empty())
            return nullptr;
        auto handle = std::make_unique<PhotoHandle>();
        handle->path = nativePath;
        PhotoSizes& full = handle->fullSize;
        full.formatCode = type == Exiv2::ImageType::jpeg ? kFormatJpeg : kFormatTiff;
        full.width = full.secondWidth = static_cast<std::uint32_t>(image.pixelWidth());
        full.height = full.secondHeight = static_cast<std::uint32_t>(image.pixelHeight());
        // From here on neither side is zero, which the scaling and the row arithmetic rely on.
        if (full.width == 0 || full.height == 0)
            return nullptr;
        handle->exif.title = TextOf(data, "Exif.Image.ImageDescription");
        handle->exif.date = TextOf(data, "Exif.Photo.DateTimeOriginal");
        ReadGps(data, handle->exif);

        // The size for a shrunken picture, replaced below when the embedded thumbnail can be used.
        handle->previewSize = PreviewSizeOf(full.width, full.height);
        Exiv2::ExifThumbC thumb(data);
        const Exiv2::DataBuf bytes = thumb.copy();
        if (bytes.size_ > 0 && std::string(thumb.mimeType()) == "image/jpeg") {
            SizeSink size;
            // Only the header is decoded here, to learn the size that DibSink will later insist
            // on. Damage further on in the thumbnail shows up in ReadPhotoPreview.
            if (DecodeJpegBytes(bytes.pData_, bytes.size_, size, true, nullptr) == JpegResult::Ok && size.m_width &&
                size.m_height) {
                // The handle gets its own copy, as the buffer from exiv2 ends with this block.
                handle->thumbnail.assign(bytes.pData_, bytes.pData_ + bytes.size_);
                handle->previewSize = {size.m_width, size.m_height, size.m_width, size.m_height, kFormatJpeg};
            }
        }
        return handle;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

std::unique_ptr<PhotoHandle> OpenPhoto(const std::string& nativePath)
{
    PrepareExiv2();
    // exiv2 opens the path itself, and would wait on a pipe in its place.
    const int fd = files::OpenRegularFile(nativePath, O_RDONLY);
    if (fd < 0)
        return nullptr;
    ::close(fd);
    // exiv2 reports a file it cannot open or recognise by throwing; callers get null instead.
    try {
        const auto image = Exiv2::ImageFactory::open(nativePath);
        return HandleOf(*image, nativePath);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<PhotoHandle> OpenPhotoBytes(const std::string& bytes)
{
    PrepareExiv2();
    try {
        const auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.data()),
                                                     static_cast<long>(bytes.size()));
        // The handle copies what it keeps, so the caller's bytes are needed only during this call.
        // With an empty path, only a preview from the thumbnail can be read without a file.
        return HandleOf(*image, std::string());
    } catch (const std::exception&) {
        return nullptr;
    }
}

int ReadPhotoPicture(const PhotoHandle& handle, PhotoDib& dib)
{
    const PhotoSizes& size = handle.fullSize;
    // A picture beyond the pixel cap is turned away before its file is opened.
    if (DibByteCount(size.width, size.height) == 0)
        return kPhotoNoMemory;
    if (size.formatCode == kFormatJpeg)
        return DecodeJpegDib(handle.path, dib, size.width, size.height);
    if (size.formatCode == kFormatTiff)
        return DecodeTiffDib(handle.path, dib, size.width, size.height);
    return kPhotoUnknownFormat;
}

int ReadPhotoPreview(const PhotoHandle& handle, PhotoDib& dib)
{
    const PhotoSizes& size = handle.previewSize;
    // Once a thumbnail was kept, its failure is the result; the full picture is not tried in its
    // place.
    if (!handle.thumbnail.empty()) {
        DibSink sink(dib, size.width, size.height);
        const JpegResult result =
            DecodeJpegBytes(handle.thumbnail.data(), handle.thumbnail.size(), sink, false, nullptr);
        if (result == JpegResult::Ok)
            return kPhotoOk;
        dib.clear();
        return result == JpegResult::Refused ? sink.Status() : kPhotoFileError;
    }
    // The whole picture is decoded into a buffer of its own, and the caller's DIB is allocated
    // only after that has worked.
    PhotoDib full;
    // Any status but 0 is passed on, which relies on kPhotoOk being 0.
    if (const int status = ReadPhotoPicture(handle, full))
        return status;
    if (!AllocateDib(dib, size.width, size.height))
        return kPhotoNoMemory;
    const std::uint32_t fullWidth = DibWidth(full);
    const std::uint32_t fullHeight = DibHeight(full);
    for (std::uint32_t y = 0; y < size.height; ++y) {
        // Takes the nearest row at or below the exact position: from 3000 rows to 120, row 119
        // reads row 2975. Both DIBs are bottom-up, so no flip is needed, and the 64-bit product
        // cannot overflow.
        const std::uint8_t* in = full.data() + 40 + DibRowBytes(fullWidth) * (std::uint64_t{y} * fullHeight / size.height);
        std::uint8_t* out = dib.data() + 40 + DibRowBytes(size.width) * y;
        for (std::uint32_t x = 0; x < size.width; ++x, out += 3)
            std::memcpy(out, in + 3 * (std::uint64_t{x} * fullWidth / size.width), 3);
    }
    return kPhotoOk;
}

} // namespace platform::photo
