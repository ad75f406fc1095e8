/*
 * Writes new Exif fields into photos with WritePhotoExif and checks that nothing else in them
 * changes. Results are read back mainly through Exiv2, libtiff and plain file bytes, so a mistake
 * shared by the library's reader and writer would still show. NewFields and kWritten hold the same
 * edit, one as the input and one as the text expected from the tags, and must be changed together.
 * The failure tests compare the status, the error number and the folder's contents.
 * FailTemporaryFilesAfter is a process-wide switch, so it has to be turned off again after use.
 */
#include "platform/files/atomicfile.h"
#include "platform/photo/photolibrary.h"

#include "support/boundsocket.h"
#include "support/exiftags.h"
#include "support/namedpipe.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

using namespace platform::photo;
using namespace photofixtures;
using namespace std::string_literals;

namespace {

// The embedded thumbnail's bytes.
std::string ThumbnailOf(const std::string& path)
{
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    Exiv2::ExifThumbC thumb(image->exifData());
    const Exiv2::DataBuf bytes = thumb.copy();
    // The string copies the bytes while the buffer that owns them is still alive.
    return {reinterpret_cast<const char*>(bytes.pData_), static_cast<size_t>(bytes.size_)};
}

// The bytes of a tag's value as stored; empty when the photo has no such tag.
std::string RawValueOf(const std::string& path, const char* key)
{
    auto image = Exiv2::ImageFactory::open(path);
    image->readMetadata();
    const auto datum = image->exifData().findKey(Exiv2::ExifKey(key));
    if (datum == image->exifData().end())
        return {};
    std::string bytes(datum->size(), '\0');
    // Both photos are read out in the same byte order, so equal values give equal bytes. The size
    // includes the NUL that ends a stored text.
    datum->copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::littleEndian);
    return bytes;
}

// The tags whose values are offsets into the file, which move when the
// metadata grow.
bool IsOffset(const std::string& key)
{
    return key == "Exif.Image.ExifTag" || key == "Exif.Image.GPSTag" || key == "Exif.Thumbnail.JPEGInterchangeFormat" ||
           key == "Exif.Image.StripOffsets";
}

// The letters differ from those the fixture photos carry (S for N, W for E, M for T), so a field
// that was not written shows up.
PhotoExif NewFields()
{
    PhotoExif exif;
    exif.title = "Minato Mirai";
    exif.date = "2026:06:07 08:09:10";
    ExifGpsRecord& gps = exif.gps;
    std::strcpy(gps.latitudeRef, "S");
    gps.latitude[0] = {33, 1};
    gps.latitude[1] = {5, 1};
    gps.latitude[2] = {12345, 1000};
    std::strcpy(gps.longitudeRef, "W");
    // 0/0 has no numeric value, so it survives only if the two integers are carried as they are,
    // without being divided or reduced.
    gps.longitude[0] = {0, 0};
    gps.longitude[1] = {0, 0};
    gps.longitude[2] = {0, 0};
    std::strcpy(gps.imgDirectionRef, "M");
    gps.imgDirection = {27050, 100};
    std::strcpy(gps.mapDatum, "TOKYO");
    // The marks decide which GPS tags are written. The version, tag 0, is not marked, so the
    // source's own must stay.
    for (int tag : {1, 2, 3, 4, 16, 17, 18})
        exif.tagsPresent[tag] = 1;
    return exif;
}

const std::map<std::string, std::string> kWritten = {
    {"Exif.Image.ImageDescription", "Minato Mirai"},
    {"Exif.Photo.DateTimeOriginal", "2026:06:07 08:09:10"},
    {"Exif.GPSInfo.GPSLatitudeRef", "S"},
    {"Exif.GPSInfo.GPSLatitude", "33/1 5/1 12345/1000"},
    {"Exif.GPSInfo.GPSLongitudeRef", "W"},
    {"Exif.GPSInfo.GPSLongitude", "0/0 0/0 0/0"},
    {"Exif.GPSInfo.GPSImgDirectionRef", "M"},
    {"Exif.GPSInfo.GPSImgDirection", "27050/100"},
    {"Exif.GPSInfo.GPSMapDatum", "TOKYO"},
};

// Compares in three passes: the written tags have their new values, no earlier tag is lost or
// altered, and no tag appears beyond the written ones. Offsets must still exist but may have
// another value. A failed ASSERT_TRUE leaves this helper, not the calling test.
void ExpectOnlyWrittenTagsChanged(const std::map<std::string, std::string>& before,
                                  const std::map<std::string, std::string>& after)
{
    for (const auto& [key, value] : kWritten) {
        ASSERT_TRUE(after.count(key)) << key;
        EXPECT_EQ(after.at(key), value) << key;
    }
    for (const auto& [key, value] : before) {
        ASSERT_TRUE(after.count(key)) << key << " was lost";
        if (!kWritten.count(key) && !IsOffset(key)) {
            EXPECT_EQ(after.at(key), value) << key;
        }
    }
    for (const auto& [key, value] : after)
        EXPECT_TRUE(before.count(key) || kWritten.count(key)) << key << " was added";
}

class PhotoWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ExifFields fields;
        fields.thumbnail = SolidJpeg(40, 30, 30, 60, 220);
        // An empty datum leaves GPSMapDatum out of the source, so writing NewFields has to add a
        // tag as well as replace others.
        fields.position.datum = "";
        m_source = ExifJpeg(120, 90, fields);
        m_folder.Write("a.jpg", m_source);
    }
    // Runs even when an ASSERT ends a test early, so a failure that was switched on cannot leak
    // into the next test.
    void TearDown() override { platform::files::testing::FailTemporaryFilesAfter(-1); }

    TempFolder m_folder;
    std::string m_source;
};

TEST_F(PhotoWriteTest, WritesTheFieldsAndKeepsEverythingElse)
{
    ASSERT_EQ(WritePhotoExif(m_folder / "a.jpg", m_folder / "b.jpg", NewFields()), kPhotoOk);
    ExpectOnlyWrittenTagsChanged(ExifTagsOf(m_folder / "a.jpg"), ExifTagsOf(m_folder / "b.jpg"));
    const std::string written = m_folder.Read("b.jpg");
    // From the scan to the end of the file the bytes must be identical, which shows that the
    // picture was copied and not encoded again.
    EXPECT_EQ(written.substr(ScanStart(written)), m_source.substr(ScanStart(m_source)));
    // The length 8 is given because the marker holds a NUL byte, where a plain literal would end.
    EXPECT_NE(written.find(std::string("\xFF\xE0\x00\x10JFIF", 8)), std::string::npos);
    EXPECT_EQ(ThumbnailOf(m_folder / "b.jpg"), ThumbnailOf(m_folder / "a.jpg"));
    EXPECT_EQ(m_folder.Read("a.jpg"), m_source);
    // The exact list also proves that no temporary file stays behind.
    EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"a.jpg", "b.jpg"}));

    // Read back through the library itself, too.
    const auto handle = OpenPhoto(m_folder / "b.jpg");
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->exif.title, "Minato Mirai");
    EXPECT_EQ(handle->exif.gps.longitude[0].denominator, 0u);
    EXPECT_STREQ(handle->exif.gps.mapDatum, "TOKYO");
}

TEST_F(PhotoWriteTest, ReplacesTheSourceInPlace)
{
    // Taken before the write, which replaces the file it is read from.
    const auto before = ExifTagsOf(m_folder / "a.jpg");
    ASSERT_EQ(WritePhotoExif(m_folder / "a.jpg", m_folder / "a.jpg", NewFields()), kPhotoOk);
    ExpectOnlyWrittenTagsChanged(before, ExifTagsOf(m_folder / "a.jpg"));
    EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"a.jpg"}));
}

TEST_F(PhotoWriteTest, AddsExifToAJpegWithoutItAndKeepsItsSize)
{
    // Neither side is a multiple of 8, so a size rounded up to whole JPEG blocks would show as
    // 1024 x 768.
    const std::string plain = SolidJpeg(1023, 767, 10, 120, 200);
    m_folder.Write("plain.jpg", plain);
    ASSERT_EQ(WritePhotoExif(m_folder / "plain.jpg", m_folder / "out.jpg", NewFields()), kPhotoOk);
    const auto tags = ExifTagsOf(m_folder / "out.jpg");
    for (const auto& [key, value] : kWritten)
        EXPECT_EQ(tags.count(key) ? tags.at(key) : "(none)", value) << key;
    const std::string written = m_folder.Read("out.jpg");
    EXPECT_EQ(written.substr(ScanStart(written)), plain.substr(ScanStart(plain)));
    const auto handle = OpenPhoto(m_folder / "out.jpg");
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->fullSize.width, 1023u);
    EXPECT_EQ(handle->fullSize.height, 767u);
}

TEST_F(PhotoWriteTest, WritesOnlyTheGpsTagsMarkedPresent)
{
    PhotoExif exif = NewFields();
    // Clears the marks but leaves the values in the record: the latitude must stay the source's,
    // and the datum must not be added.
    exif.tagsPresent = {};
    ASSERT_EQ(WritePhotoExif(m_folder / "a.jpg", m_folder / "b.jpg", exif), kPhotoOk);
    const auto before = ExifTagsOf(m_folder / "a.jpg");
    const auto after = ExifTagsOf(m_folder / "b.jpg");
    EXPECT_EQ(after.at("Exif.GPSInfo.GPSLatitude"), before.at("Exif.GPSInfo.GPSLatitude"));
    EXPECT_FALSE(after.count("Exif.GPSInfo.GPSMapDatum"));
}

// An edit of the title leaves every other tag as it was, byte for byte,
// also those the reading could not take whole: a date with a NUL byte
// inside reads as the text before it, and the edit does not write that.
TEST_F(PhotoWriteTest, AnEditKeepsTheBytesOfTheTagsItDidNotChange)
{
    ExifFields fields;
    // The s suffix keeps the text after the NUL; without it the string would end there.
    fields.date = "2026:12:01\0 10:20:30"s;
    fields.position.datum = "TOKYO\0junk"s;
    m_folder.Write("nul.jpg", ExifJpeg(120, 90, fields));
    const auto handle = OpenPhoto(m_folder / "nul.jpg");
    ASSERT_TRUE(handle);
    ASSERT_EQ(handle->exif.date, "2026:12:01");
    // The edit starts from the fields as read, so it carries the shortened date. Writing that back
    // would lose the rest of the stored bytes.
    PhotoExif edited = handle->exif;
    edited.title = "Edited";
    ASSERT_EQ(WritePhotoExif(m_folder / "nul.jpg", m_folder / "out.jpg", edited), kPhotoOk);
    EXPECT_EQ(RawValueOf(m_folder / "out.jpg", "Exif.Image.ImageDescription"), "Edited\0"s);
    for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.GPSInfo.GPSMapDatum", "Exif.GPSInfo.GPSLatitude",
                            "Exif.GPSInfo.GPSLongitudeRef"})
        EXPECT_EQ(RawValueOf(m_folder / "out.jpg", key), RawValueOf(m_folder / "nul.jpg", key)) << key;
}

TEST_F(PhotoWriteTest, KeepsTheStripsOfATiff)
{
    const std::string path = m_folder / "p.tif";
    ASSERT_TRUE(WriteRgbTiff(path, 7, 5,
                             [](int x, int y, std::uint8_t* s) { SolidRgb(s, x * 30, y * 40, 77); }, "Tiff"));
    const auto rawStrip = [](const std::string& file) {
        TIFF* tiff = TIFFOpen(file.c_str(), "r");
        // 7 x 5 pixels of 3 bytes make 105. The raw read skips decoding, so the strips are
        // compared as stored, cut to the length that was read.
        std::string bytes(105, '\0');
        bytes.resize(static_cast<size_t>(TIFFReadRawStrip(tiff, 0, bytes.data(), 105)));
        TIFFClose(tiff);
        return bytes;
    };
    ASSERT_EQ(WritePhotoExif(path, m_folder / "q.tif", NewFields()), kPhotoOk);
    EXPECT_EQ(rawStrip(m_folder / "q.tif"), rawStrip(path));
    const auto tags = ExifTagsOf(m_folder / "q.tif");
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSImgDirection"), "27050/100");
    EXPECT_EQ(tags.at("Exif.Image.ImageDescription"), "Minato Mirai");
}

TEST_F(PhotoWriteTest, AFailedWriteLeavesEveryFileAsItWas)
{
    m_folder.Write("b.jpg", "old target");
    int error = 0;
    // With this limit the temporary file fails part way and reports ENOSPC, as a full disk would;
    // b.jpg must keep its old text.
    platform::files::testing::FailTemporaryFilesAfter(100);
    EXPECT_EQ(WritePhotoExif(m_folder / "a.jpg", m_folder / "b.jpg", NewFields(), &error), kPhotoFileError);
    EXPECT_EQ(error, ENOSPC);
    platform::files::testing::FailTemporaryFilesAfter(-1);
    // The same kind of write succeeds once the switch is off. It changes a.jpg, so the source is
    // put back for the comparison at the end.
    EXPECT_EQ(WritePhotoExif(m_folder / "a.jpg", m_folder / "a.jpg", NewFields(), &error), kPhotoOk);
    m_folder.Write("a.jpg", m_source);

    // A folder where the file should go: it is not replaced.
    std::filesystem::create_directories(m_folder.Path() / "dir" / "inside");
    EXPECT_EQ(WritePhotoExif(m_folder / "a.jpg", m_folder / "dir", NewFields(), &error), kPhotoFileError);
    EXPECT_NE(error, 0);

    m_folder.Write("bad.jpg", "no picture");
    EXPECT_EQ(WritePhotoExif(m_folder / "bad.jpg", m_folder / "c.jpg", NewFields(), &error), kPhotoFileError);
    EXPECT_EQ(WritePhotoExif(m_folder / "none.jpg", m_folder / "c.jpg", NewFields(), &error), kPhotoFileError);

    EXPECT_EQ(m_folder.Read("a.jpg"), m_source);
    EXPECT_EQ(m_folder.Read("b.jpg"), "old target");
    // c.jpg is missing from the list: a source that cannot be read must not leave a target behind.
    EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"a.jpg", "b.jpg", "bad.jpg", "dir"}));
}

// A pipe or a socket where the photo or its copy should be is no photo:
// refused at once, without waiting on the pipe, and left as it was; a
// target that could not be written gives its error.
TEST_F(PhotoWriteTest, APipeOrASocketInThePhotosPlaceIsRefusedAndStays)
{
    const NamedPipe pipe(m_folder.Path() / "pipe.jpg");
    const BoundSocket socket(m_folder.Path() / "socket.jpg");
    ASSERT_TRUE(pipe.Made());
    ASSERT_TRUE(socket.Bound());
    // The link's target is relative and resolves inside the test's folder, so this case reaches
    // the pipe through a link.
    std::filesystem::create_symlink("pipe.jpg", m_folder.Path() / "link.jpg");
    // The error tells the two sides apart: a refused source gives 0, a refused target ENXIO.
    const struct {
        const char* source;
        const char* target;
        int error;
    } cases[] = {
        {"pipe.jpg", "b.jpg", 0},
        {"a.jpg", "pipe.jpg", ENXIO},
        {"a.jpg", "link.jpg", ENXIO},
        {"a.jpg", "socket.jpg", ENXIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " to " + c.target);
        // Starts at -1, so the 0 expected for a refused source must have been set by the call.
        int error = -1;
        EXPECT_EQ(WritePhotoExif(m_folder / c.source, m_folder / c.target, NewFields(), &error), kPhotoFileError);
        EXPECT_EQ(error, c.error);
    }
    EXPECT_FALSE(pipe.HadToFree()) << "the write waited on the pipe";
    EXPECT_TRUE(pipe.StillAPipe());
    EXPECT_TRUE(socket.StillASocket());
    // The link is still there and b.jpg was not created.
    EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"a.jpg", "link.jpg", "pipe.jpg", "socket.jpg"}));
}

} // namespace
