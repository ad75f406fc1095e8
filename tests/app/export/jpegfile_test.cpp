/*
 * Checks the JPEG loader on small files encoded by the tests, and the helpers that turn its rows
 * into a Windows bitmap. The loader returns an array the caller owns, with three bytes per pixel
 * from the top row down, and reports the size through its reference arguments. For a bitmap, red
 * and blue are swapped, then the rows are padded, then flipped. Failures have to give no picture,
 * a size of zero and at most one message box, which the recorder answers and keeps.
 */
#include "app/export/jpegfile.h"

#include "platform/win/messagebox.h"

#include "support/messageboxrecorder.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace photofixtures;

namespace {

// Every message box the loader shows, answered with OK.
class JpegFileTest : public ::testing::Test {
protected:
    // Writes the bytes and returns the full path, which the failure messages have to name.
    std::string Put(const std::string& name, const std::string& bytes)
    {
        m_folder.Write(name, bytes);
        return m_folder / name;
    }

    TempFolder m_folder;
    wintest::MessageBoxRecorder m_recorder;
    // Refers to the recorder's own list, so it has to be declared after the recorder, and a Clear
    // shows here at once.
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};

TEST_F(JpegFileTest, DecodesColourAndGreyIntoRedGreenBlueRowsFromTheTop)
{
    // The two upper of four rows are red and the lower two blue, so a picture read upside down or
    // with swapped colours is noticed.
    const std::string colour = Put("c.jpg", EncodeJpeg(5, 4, JCS_RGB, [](int, int y, std::uint8_t* s) {
                                       SolidRgb(s, y < 2 ? 250 : 0, 0, y < 2 ? 0 : 250);
                                   }));
    int width = -1, height = -1;
    std::unique_ptr<BYTE[]> picture(JpegFile(colour.c_str(), width, height));
    ASSERT_TRUE(picture);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4);
    EXPECT_GT(picture[0], 200);                 // top row red
    EXPECT_LT(picture[2], 50);
    // Row 3 of 5 pixels with 3 bytes each starts at 45, and its blue byte is at 47.
    EXPECT_GT(picture[3 * 5 * 3 + 2], 200);     // bottom row blue

    // Grey columns of about 0, 60 and 120; each grey value has to be repeated in the three colour
    // bytes.
    const std::string grey = Put("g.jpg", EncodeJpeg(3, 3, JCS_GRAYSCALE, [](int x, int, std::uint8_t* s) {
                                     s[0] = static_cast<std::uint8_t>(60 * x);
                                 }));
    picture.reset(JpegFile(grey.c_str(), width, height));
    ASSERT_TRUE(picture);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(picture[3 * i], picture[3 * i + 1]);
        EXPECT_EQ(picture[3 * i], picture[3 * i + 2]);
    }
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(GetJpegImageSize(colour.c_str(), width, height), 1);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4);
}

TEST_F(JpegFileTest, FailuresGiveNoPictureAndTheirMessages)
{
    const std::string missing = m_folder / "none.jpg";
    // Starts at -1, so the zeros below prove that the loader resets the size on failure.
    int width = -1, height = -1;
    EXPECT_EQ(JpegFile(missing.c_str(), width, height), nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "JPEG :\n " + missing + "を開けません\n");
    EXPECT_EQ(GetJpegImageSize(missing.c_str(), width, height), 0);

    // CMYK: no picture and no made-up pixels; the caller tells its status.
    m_recorder.Clear();
    const std::string cmyk = Put("k.jpg", EncodeJpeg(4, 4, JCS_CMYK, [](int, int, std::uint8_t* s) {
                                     s[0] = s[1] = s[2] = s[3] = 0;
                                 }));
    int status = 0;
    EXPECT_EQ(JpegFile(cmyk.c_str(), width, height, &status), nullptr);
    EXPECT_EQ(status, 1003);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(m_boxes.empty());

    // Not JPEG data: one message naming the file in the user's words, and
    // in them alone (libjpeg's own reason goes to the log).
    const std::string text = Put("t.jpg", "this is no picture");
    EXPECT_EQ(JpegFile(text.c_str(), width, height, &status), nullptr);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(m_boxes.size(), 1u);
    const std::string told = m_boxes[0];
    // Found at position 0, the message has to begin with the file's path.
    EXPECT_EQ(told.find(text + "を読み込めません。"), 0u) << told;
    EXPECT_EQ(told.find("Not a JPEG file"), std::string::npos) << told;
    EXPECT_EQ(m_recorder.Types()[0] & MB_ICONSTOP, MB_ICONSTOP);
    EXPECT_EQ(GetJpegImageSize(text.c_str(), width, height), 0);
}

TEST_F(JpegFileTest, ATruncatedFileShowsWhatItHolds)
{
    const std::string whole = SolidJpeg(32, 32, 10, 200, 10);
    int width = 0, height = 0;
    // Cut after the two-byte start marker, within the headers, 20 bytes past the start of the
    // scan, and just before the two-byte end marker. Whether a picture comes back is left open; it
    // must agree with a reported size of 32 x 32.
    for (size_t cut : {size_t{2}, size_t{30}, ScanStart(whole) + 20, whole.size() - 2}) {
        SCOPED_TRACE(cut);
        const std::string path = Put("t.jpg", whole.substr(0, cut));
        std::unique_ptr<BYTE[]> picture(JpegFile(path.c_str(), width, height));
        EXPECT_EQ(picture != nullptr, width == 32 && height == 32);
    }
}

TEST(JpegRows, DibRowsArePaddedSwappedAndFlipped)
{
    // 3 x 3 pixels: (row, column, 0) red, green, blue.
    BYTE picture[27];
    // Reds run from 0 to 8 and blues from 200 to 208, so a byte's value tells which pixel it came
    // from.
    for (int i = 0; i < 9; ++i) {
        picture[3 * i] = static_cast<BYTE>(i);
        picture[3 * i + 1] = 100;
        picture[3 * i + 2] = static_cast<BYTE>(200 + i);
    }
    EXPECT_EQ(SwapRedBlue(picture, 3, 3), 1);
    EXPECT_EQ(picture[0], 200);
    EXPECT_EQ(picture[2], 0);
    int rowLength = 0;
    // Bitmap rows are a multiple of 4 bytes long: 3 pixels take 9 bytes, rounded up to 12. Bytes 9
    // to 11 are padding and the second row starts at 12 with pixel 3, whose blue is 203.
    std::unique_ptr<BYTE[]> bits(MakeDibRows(picture, 3, 3, rowLength));
    ASSERT_TRUE(bits);
    EXPECT_EQ(rowLength, 12);
    EXPECT_EQ(bits[9], 0);  // padding
    EXPECT_EQ(bits[12], 203);
    // Flipping exchanges whole rows in place, padding included, so the first pixel of the last
    // row, blue 206, comes first.
    EXPECT_EQ(FlipRows(bits.get(), rowLength, 3), 1);
    EXPECT_EQ(bits[0], 206);   // the last row first
    EXPECT_EQ(bits[12], 203);  // the middle row stays
    EXPECT_EQ(bits[24], 200);

    // Without data the helpers report failure and touch nothing, so a failed load can be passed
    // on.
    EXPECT_EQ(SwapRedBlue(nullptr, 3, 3), 0);
    EXPECT_EQ(MakeDibRows(nullptr, 3, 3, rowLength), nullptr);
    EXPECT_EQ(FlipRows(nullptr, 12, 3), 0);
}

} // namespace
