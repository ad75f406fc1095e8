/*
 * Opens small photos from a temporary folder and checks the metadata, sizes and pixels read from
 * them. Photo bytes built in memory are stored with Put, whose path goes to OpenPhoto; the handle
 * it returns then feeds ReadPhotoPreview and ReadPhotoPicture, which fill a DIB. Word and PixelOf
 * read that DIB by raw offsets, so the tests also pin its header layout, row padding and bottom-up
 * order. Bad input is covered as well: opening gives no handle, or reading gives an error status
 * and an empty DIB.
 */
#include "platform/photo/photolibrary.h"

#include "support/photofixtures.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::photo;
using namespace photofixtures;

namespace {

// Reads four bytes, lowest first. The last byte is widened before its shift, because a value of
// 128 or more moved up 24 bits would not fit a signed int.
std::uint32_t Word(const PhotoDib& dib, size_t at)
{
    return dib[at] | dib[at + 1] << 8 | dib[at + 2] << 16 | std::uint32_t{dib[at + 3]} << 24;
}

// Blue, green, red of the pixel (x, y from the top) of a 24-bit DIB.
std::array<int, 3> PixelOf(const PhotoDib& dib, std::uint32_t x, std::uint32_t y)
{
    const std::uint32_t width = Word(dib, 4);
    const std::uint32_t height = Word(dib, 8);
    // Rows are padded to a multiple of 4 bytes: a width of 3 gives 9 + 3 = 12, a width of 5 gives
    // 15 + 3 = 18, cut to 16.
    const size_t row = (width * 3 + 3) & ~3u;
    // Pixels follow the 40-byte header with the bottom row first. In a 40 x 30 picture, pixel (5,
    // 5) is at 40 + 120 * 24 + 15 = 2935.
    const size_t at = 40 + row * (height - 1 - y) + 3 * x;
    return {dib[at], dib[at + 1], dib[at + 2]};
}

// Takes blue, green, red, the reverse of SolidJpeg's colour arguments. The tolerance of 6 absorbs
// JPEG loss.
void ExpectNear(const std::array<int, 3>& bgr, int b, int g, int r)
{
    EXPECT_NEAR(bgr[0], b, 6);
    EXPECT_NEAR(bgr[1], g, 6);
    EXPECT_NEAR(bgr[2], r, 6);
}

class PhotoReadTest : public ::testing::Test {
protected:
    // Returns the full path, so the call can stand directly inside OpenPhoto.
    std::string Put(const std::string& name, const std::string& bytes)
    {
        m_folder.Write(name, bytes);
        return m_folder / name;
    }
    TempFolder m_folder;
};

TEST_F(PhotoReadTest, GivesTheExifFieldsAndTheGpsRecordAtItsOffsets)
{
    ExifFields fields;
    fields.thumbnail = SolidJpeg(40, 30, 30, 60, 220);
    const auto handle = OpenPhoto(Put("a.jpg", ExifJpeg(64, 48, fields)));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->exif.title, "Yokohama");
    EXPECT_EQ(handle->exif.date, "2026:05:04 10:20:30");
    EXPECT_EQ(handle->fullSize.width, 64u);
    EXPECT_EQ(handle->fullSize.height, 48u);
    EXPECT_EQ(handle->fullSize.formatCode, kFormatJpeg);
    EXPECT_FALSE(handle->bSecondSize);

    // The record's bytes as the program reads them by offset.
    unsigned char raw[352];
    // Copies 352 bytes from the record, so the record may not become shorter than that.
    std::memcpy(raw, &handle->exif.gps, sizeof raw);
    EXPECT_STREQ(reinterpret_cast<char*>(raw + 4), "N");
    EXPECT_STREQ(reinterpret_cast<char*>(raw + 32), "E");
    EXPECT_STREQ(reinterpret_cast<char*>(raw + 196), "T");
    EXPECT_STREQ(reinterpret_cast<char*>(raw + 208), "WGS84");
    const auto at = [&](size_t offset) {
        std::uint32_t v;
        std::memcpy(&v, raw + offset, 4);
        return v;
    };
    // A fraction is a numerator and a denominator of 4 bytes each, and a coordinate is three
    // fractions. Latitude starts at 8, so its seconds are at 8 + 2 * 8 = 24, here 1234/100;
    // longitude starts at 36, with its seconds at 52.
    EXPECT_EQ(at(8), 35u);
    EXPECT_EQ(at(12), 1u);
    EXPECT_EQ(at(24), 1234u);
    EXPECT_EQ(at(28), 100u);
    EXPECT_EQ(at(36), 139u);
    EXPECT_EQ(at(52), 5678u);
    EXPECT_EQ(at(200), 9050u);
    EXPECT_EQ(at(204), 100u);
    EXPECT_EQ(raw[0], 2);  // the version, kept though not read
    for (int tag : {0, 1, 2, 3, 4, 16, 17, 18})
        EXPECT_EQ(handle->exif.tagsPresent[tag], 1) << tag;
    EXPECT_EQ(handle->exif.tagsPresent[5], 0);
}

TEST_F(PhotoReadTest, PreviewIsTheThumbnailAndThePictureIsTheMainImage)
{
    ExifFields fields;
    fields.thumbnail = SolidJpeg(40, 30, 30, 60, 220);
    // The thumbnail is blue and the main image red, so the colours show which of the two was
    // decoded.
    const auto handle = OpenPhoto(Put("a.jpg", ExifJpeg(64, 48, fields, 200, 40, 40)));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->previewSize.width, 40u);
    EXPECT_EQ(handle->previewSize.height, 30u);

    PhotoDib preview;
    ASSERT_EQ(ReadPhotoPreview(*handle, preview), kPhotoOk);
    // A row of 40 pixels takes 120 bytes, already a multiple of 4, so no padding is added.
    EXPECT_EQ(preview.size(), 40 + 120 * 30u);
    EXPECT_EQ(Word(preview, 0), 40u);
    EXPECT_EQ(Word(preview, 4), 40u);
    EXPECT_EQ(Word(preview, 8), 30u);
    EXPECT_EQ(preview[14], 24);
    ExpectNear(PixelOf(preview, 5, 5), 220, 60, 30);

    PhotoDib picture;
    ASSERT_EQ(ReadPhotoPicture(*handle, picture), kPhotoOk);
    EXPECT_EQ(picture.size(), 40 + 192 * 48u);
    // The right end of the bottom row, which is the first row stored.
    ExpectNear(PixelOf(picture, 63, 47), 40, 40, 200);
}

TEST_F(PhotoReadTest, WithoutThumbnailThePreviewIsThePictureScaledIntoTheBox)
{
    ExifFields fields;
    // Top half green, bottom half blue, so a flipped scale would show.
    const std::string jpeg = WithExif(EncodeJpeg(320, 160, JCS_RGB,
                                                 [](int, int y, std::uint8_t* s) {
                                                     if (y < 80)
                                                         SolidRgb(s, 0, 200, 0);
                                                     else
                                                         SolidRgb(s, 0, 0, 200);
                                                 }),
                                      ExifTiff(fields));
    const auto handle = OpenPhoto(Put("a.jpg", jpeg));
    ASSERT_TRUE(handle);
    // The 2:1 shape is kept: 320 x 160 is halved to 160 x 80.
    EXPECT_EQ(handle->previewSize.width, 160u);
    EXPECT_EQ(handle->previewSize.height, 80u);
    PhotoDib preview;
    ASSERT_EQ(ReadPhotoPreview(*handle, preview), kPhotoOk);
    // The colours meet at y = 40 in the preview; rows 10 and 70 are far enough away not to be
    // blended by the scaling.
    ExpectNear(PixelOf(preview, 80, 10), 0, 200, 0);
    ExpectNear(PixelOf(preview, 80, 70), 200, 0, 0);
}

TEST_F(PhotoReadTest, GreyscaleAndOddSizesGivePaddedColourRows)
{
    ExifFields fields;
    const std::string jpeg =
        WithExif(EncodeJpeg(3, 5, JCS_GRAYSCALE, [](int, int, std::uint8_t* s) { s[0] = 90; }), ExifTiff(fields));
    const auto handle = OpenPhoto(Put("g.jpg", jpeg));
    ASSERT_TRUE(handle);
    PhotoDib picture;
    ASSERT_EQ(ReadPhotoPicture(*handle, picture), kPhotoOk);
    EXPECT_EQ(picture.size(), 40 + 12 * 5u);  // 9 bytes a row padded to 12
    const auto pixel = PixelOf(picture, 2, 4);
    EXPECT_NEAR(pixel[0], 90, 2);
    // The three colours must match exactly, since they come from one grey sample; only the
    // comparison with 90 needs room for JPEG loss.
    EXPECT_EQ(pixel[0], pixel[1]);
    EXPECT_EQ(pixel[1], pixel[2]);
}

TEST_F(PhotoReadTest, RefusesWhatItCannotShow)
{
    ExifFields fields;
    const std::string cmyk = WithExif(
        EncodeJpeg(8, 8, JCS_CMYK, [](int, int, std::uint8_t* s) { s[0] = s[1] = s[2] = s[3] = 10; }),
        ExifTiff(fields));
    // Opening succeeds because the Exif data are readable; the colour format is refused when the
    // pixels are asked for.
    auto handle = OpenPhoto(Put("c.jpg", cmyk));
    ASSERT_TRUE(handle);
    PhotoDib picture;
    EXPECT_EQ(ReadPhotoPicture(*handle, picture), kPhotoUnsupported);
    EXPECT_TRUE(picture.empty());

    // A header that claims 60000 x 60000 pixels is beyond the cap.
    std::string huge = ExifJpeg(16, 16, fields);
    // FF C0 starts the frame header: two length bytes and one precision byte follow, then height
    // at +5 and width at +7, high byte first. EA 60 is 60000. The fields hold no thumbnail, whose
    // own frame header would be found first.
    const size_t sof = huge.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    huge[sof + 5] = huge[sof + 7] = static_cast<char>(0xEA);
    huge[sof + 6] = huge[sof + 8] = static_cast<char>(0x60);
    handle = OpenPhoto(Put("h.jpg", huge));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->fullSize.width, 60000u);
    EXPECT_EQ(ReadPhotoPicture(*handle, picture), kPhotoNoMemory);
    // Zero means the size is refused: 180000 bytes a row times 60000 rows is 10.8 billion, more
    // than 32 bits hold. The 10000 x 10000 picture needs no padding and is accepted.
    EXPECT_EQ(DibByteCount(60000, 60000), 0u);
    EXPECT_EQ(DibByteCount(10000, 10000), 40u + 30000u * 10000u);
}

TEST_F(PhotoReadTest, OpensOnlyJpegAndTiffWithExif)
{
    // A valid JPEG, but without Exif data it is refused like the text file.
    EXPECT_FALSE(OpenPhoto(Put("plain.jpg", SolidJpeg(16, 16, 1, 2, 3))));
    EXPECT_FALSE(OpenPhoto(Put("text.jpg", "not a picture at all")));
    EXPECT_FALSE(OpenPhoto(m_folder / "missing.jpg"));
}

TEST_F(PhotoReadTest, DamagedFilesNeverCrash)
{
    ExifFields fields;
    fields.thumbnail = SolidJpeg(16, 12, 1, 2, 3);
    const std::string whole = ExifJpeg(64, 48, fields);
    const size_t scan = ScanStart(whole);
    // The cuts fall in the first bytes, on both sides of the offset ScanStart gives, and near the
    // end; the last one drops just two bytes.
    for (size_t cut : {size_t{4}, size_t{20}, size_t{100}, scan - 10, scan + 8, whole.size() - 40, whole.size() - 2}) {
        SCOPED_TRACE(cut);
        const auto handle = OpenPhoto(Put("t.jpg", whole.substr(0, cut)));
        if (!handle)
            continue;
        PhotoDib dib;
        const int status = ReadPhotoPicture(*handle, dib);
        // Either outcome is accepted for a cut file, but success must bring a DIB of the full 64 x
        // 48 size and failure an empty one, never a partly filled buffer.
        EXPECT_TRUE(status == kPhotoOk ? dib.size() == DibByteCount(64, 48) : dib.empty());
        ReadPhotoPreview(*handle, dib);
    }
}

TEST_F(PhotoReadTest, ReadsATiff)
{
    const std::string path = m_folder / "p.tif";
    ASSERT_TRUE(WriteRgbTiff(path, 5, 3,
                             [](int x, int, std::uint8_t* s) { SolidRgb(s, x == 0 ? 255 : 10, 20, 30); },
                             "Tiff title"));
    const auto handle = OpenPhoto(path);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->fullSize.formatCode, kFormatTiff);
    EXPECT_EQ(handle->exif.title, "Tiff title");
    EXPECT_EQ(handle->exif.date, "");
    PhotoDib picture;
    ASSERT_EQ(ReadPhotoPicture(*handle, picture), kPhotoOk);
    EXPECT_EQ(picture.size(), 40 + 16 * 3u);
    // Compared without tolerance, since the TIFF's samples come back unchanged. The first column
    // alone has red 255, so a shifted column would show.
    EXPECT_EQ(PixelOf(picture, 0, 0), (std::array<int, 3>{30, 20, 255}));
    EXPECT_EQ(PixelOf(picture, 4, 2), (std::array<int, 3>{30, 20, 10}));
}

} // namespace
