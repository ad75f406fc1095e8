#include "photolibrary.h"

#include "exivsupport.h"

#include "platform/files/atomicfile.h"
#include "platform/files/wholefile.h"

#include <cstring>

namespace platform::photo {

namespace {

std::string TextIn(const char* field, std::size_t capacity) { return {field, strnlen(field, capacity)}; }

bool SameText(const char* a, const char* b, std::size_t capacity) { return TextIn(a, capacity) == TextIn(b, capacity); }

bool SameRationals(const ExifRational* a, const ExifRational* b, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (a[i].numerator != b[i].numerator || a[i].denominator != b[i].denominator)
            return false;
    return true;
}

void SetText(Exiv2::ExifData& data, const char* key, const std::string& text)
{
    const auto it = data.findKey(Exiv2::ExifKey(key));
    if (text.empty()) {
        if (it != data.end())
            data.erase(it);
        return;
    }
    Exiv2::AsciiValue value;
    value.read(text);
    data[key] = value;
}

void SetRationals(Exiv2::ExifData& data, const char* key, const ExifRational* rationals, std::size_t count)
{
    Exiv2::URationalValue value;
    for (std::size_t i = 0; i < count; ++i)
        value.value_.emplace_back(rationals[i].numerator, rationals[i].denominator);
    data[key] = value;
}

// Sets the fields that differ from what the source was read as (all of them
// when it was read as nothing): a tag the person did not change keeps its
// bytes, also one the reading could not take whole (a text with a NUL byte
// inside, which reads as the text before it).
void FillChanged(Exiv2::ExifData& data, const PhotoExif& exif, const PhotoExif* before)
{
    if (!before || exif.title != before->title)
        SetText(data, "Exif.Image.ImageDescription", exif.title);
    if (!before || exif.date != before->date)
        SetText(data, "Exif.Photo.DateTimeOriginal", exif.date);
    const ExifGpsRecord& gps = exif.gps;
    const auto changed = [&](GpsTag tag, bool same) {
        return exif.tagsPresent[tag] == 1 && (!before || before->tagsPresent[tag] != 1 || !same);
    };
    const ExifGpsRecord* was = before ? &before->gps : &gps;
    if (changed(kGpsLatitudeRef, SameText(gps.latitudeRef, was->latitudeRef, sizeof gps.latitudeRef)))
        SetText(data, "Exif.GPSInfo.GPSLatitudeRef", TextIn(gps.latitudeRef, sizeof gps.latitudeRef));
    if (changed(kGpsLatitude, SameRationals(gps.latitude, was->latitude, 3)))
        SetRationals(data, "Exif.GPSInfo.GPSLatitude", gps.latitude, 3);
    if (changed(kGpsLongitudeRef, SameText(gps.longitudeRef, was->longitudeRef, sizeof gps.longitudeRef)))
        SetText(data, "Exif.GPSInfo.GPSLongitudeRef", TextIn(gps.longitudeRef, sizeof gps.longitudeRef));
    if (changed(kGpsLongitude, SameRationals(gps.longitude, was->longitude, 3)))
        SetRationals(data, "Exif.GPSInfo.GPSLongitude", gps.longitude, 3);
    if (changed(kGpsImgDirectionRef,
                SameText(gps.imgDirectionRef, was->imgDirectionRef, sizeof gps.imgDirectionRef)))
        SetText(data, "Exif.GPSInfo.GPSImgDirectionRef", TextIn(gps.imgDirectionRef, sizeof gps.imgDirectionRef));
    if (changed(kGpsImgDirection, SameRationals(&gps.imgDirection, &was->imgDirection, 1)))
        SetRationals(data, "Exif.GPSInfo.GPSImgDirection", &gps.imgDirection, 1);
    if (changed(kGpsMapDatum, SameText(gps.mapDatum, was->mapDatum, sizeof gps.mapDatum)))
        SetText(data, "Exif.GPSInfo.GPSMapDatum", TextIn(gps.mapDatum, sizeof gps.mapDatum));
}

// The source with the new fields, in memory: exiv2 rewrites only the
// metadata and copies the picture data as they are.
int Rewrite(const std::string& source, const PhotoExif& exif, std::string& result)
{
    const std::unique_ptr<PhotoHandle> before = OpenPhotoBytes(source);
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(source.data()),
                                           static_cast<long>(source.size()));
    const int type = image->imageType();
    if (type != Exiv2::ImageType::jpeg && type != Exiv2::ImageType::tiff)
        return kPhotoUnknownFormat;
    image->readMetadata();
    FillChanged(image->exifData(), exif, before ? &before->exif : nullptr);
    image->writeMetadata();

    Exiv2::BasicIo& io = image->io();
    if (io.open() != 0)
        return kPhotoFileError;
    const Exiv2::DataBuf bytes = io.read(io.size());
    io.close();
    result.assign(reinterpret_cast<const char*>(bytes.pData_), static_cast<std::size_t>(bytes.size_));
    return kPhotoOk;
}

// Whether the bytes open as a photo holding what was written. exiv2 writes
// some damaged sources (a value whose offset lies in the TIFF header) into a
// file that does not open, or that has lost its fields, and says nothing.
bool HoldsWhatWasWritten(const std::string& bytes, const PhotoExif& exif)
{
    const std::unique_ptr<PhotoHandle> written = OpenPhotoBytes(bytes);
    if (!written || written->exif.title != exif.title || written->exif.date != exif.date)
        return false;
    const ExifGpsRecord& want = exif.gps;
    const ExifGpsRecord& got = written->exif.gps;
    const auto present = [&](GpsTag tag) { return exif.tagsPresent[tag] == 1; };
    return (!present(kGpsLatitudeRef) || SameText(got.latitudeRef, want.latitudeRef, sizeof want.latitudeRef)) &&
           (!present(kGpsLatitude) || SameRationals(got.latitude, want.latitude, 3)) &&
           (!present(kGpsLongitudeRef) || SameText(got.longitudeRef, want.longitudeRef, sizeof want.longitudeRef)) &&
           (!present(kGpsLongitude) || SameRationals(got.longitude, want.longitude, 3)) &&
           (!present(kGpsImgDirectionRef) ||
            SameText(got.imgDirectionRef, want.imgDirectionRef, sizeof want.imgDirectionRef)) &&
           (!present(kGpsImgDirection) || SameRationals(&got.imgDirection, &want.imgDirection, 1)) &&
           (!present(kGpsMapDatum) || SameText(got.mapDatum, want.mapDatum, sizeof want.mapDatum));
}

} // namespace

int WritePhotoExif(const std::string& sourcePath, const std::string& targetPath, const PhotoExif& exif,
                   int* errnoValue)
{
    PrepareExiv2();
    if (errnoValue)
        *errnoValue = 0;
    // Read as every file a person names is, so that a pipe put in the
    // photo's place is refused instead of waited on.
    std::string source;
    if (platform::files::ReadWholeFile(sourcePath, source) != 0)
        return kPhotoFileError;
    std::string written;
    try {
        if (const int status = Rewrite(source, exif, written))
            return status;
    } catch (const std::exception&) {
        return kPhotoFileError;
    }
    // Read back before the photo is replaced: a copy that does not hold
    // what was written would take the photo's place as if it did.
    if (!HoldsWhatWasWritten(written, exif))
        return kPhotoFileError;
    if (const int error = platform::files::WriteFileAtomically(targetPath, written)) {
        if (errnoValue)
            *errnoValue = error;
        return kPhotoFileError;
    }
    return kPhotoOk;
}

} // namespace platform::photo
