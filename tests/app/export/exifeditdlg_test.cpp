/*
 * Drives the EXIF edit dialog through its parent information dialog, on JPEGs in a temporary
 * folder, and judges it by widget texts, message boxes and the tags read back from disk. Edit()
 * writes the photo, opens the information dialog and clicks its edit button; a test then types or
 * clicks, saves, and reads the file at m_strSource or m_strTarget. The file dialog is replaced by
 * a lambda that reads the fixture's members, so m_strTarget must be set before the click that
 * saves. Positions are whole thousandths of a second of arc. A successful save closes the edit
 * dialog, while the information dialog stays open and reads the photo again.
 */
#include "app/export/exifeditdlg.h"

#include "app/export/exifformats.h"
#include "app/export/exifinfodlg.h"
#include "fakephotodocument.h"

#include "foundation/datumshift.h"

#include "platform/files/atomicfile.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"

#include "support/dialogdriver.h"
#include "support/exiftags.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

using namespace photofixtures;
using platform::text::Cp932ToUtf8;

namespace {

// The base class supplies m_recorder, which answers message boxes, and m_boxes, which holds their
// texts. m_document is declared before m_info, which is given its address, so it is destroyed
// after the dialog that points to it.
class ExifEditDlgTest : public wintest::BoxAnsweringTest {
protected:
    void SetUp() override
    {
        wintest::BoxAnsweringTest::SetUp();
        // The members are read when the dialog is asked for, not when the lambda is installed.
        // With m_strTarget empty the path is left as it came, so the save goes to the offered
        // name, the photo itself.
        SetFileDialogAnswerer([this](const CFileDialogRequest&, CString& path) {
            ++m_nFileDialogs;
            if (!m_strTarget.empty())
                path = CString(m_strTarget.c_str());
            return m_nFileDialogAnswer;
        });
    }
    void TearDown() override
    {
        // Also covers a test that ends before its own reset, so that no later test inherits the
        // failing writes.
        platform::files::testing::FailTemporaryFilesAfter(-1);
        // The installed lambda captured this fixture, so it has to go before the fixture is
        // destroyed.
        SetFileDialogAnswerer(nullptr);
        // Closed as Cancel closes it: the close box would ask about the edits.
        if (CExifEditDlg* edit = m_info.GetEditDialog(); edit && edit->GetSafeHwnd())
            edit->DestroyWindow();
        if (m_info.GetSafeHwnd())
            m_info.DestroyWindow();
        wintest::BoxAnsweringTest::TearDown();
    }
    // Opens the information dialog on the photo and its edit dialog.
    CExifEditDlg* Edit(const std::string& name, const std::string& bytes)
    {
        // Null means that one of the two windows did not open, so callers assert on the result
        // before using it. The pointer comes from m_info, and after a save tests still ask it for
        // GetSafeHwnd(), where null means closed.
        m_folder.Write(name, bytes);
        m_strSource = m_folder / name;
        // The document holds its path as CP932 text, while m_strSource stays UTF-8 for reading the
        // file and for comparing messages.
        m_document.m_strPhotoPath = CString(platform::text::Utf8ToCp932(m_strSource).c_str());
        m_info.SetDocument(&m_document);
        if (!m_info.Create(CExifInfoDlg::IDD, nullptr))
            return nullptr;
        // The click makes m_info open the edit dialog itself, which ties the two together: a
        // picked position reaches the editor through m_info, and a save makes m_info read the
        // photo again.
        wintest::Click(m_info.GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
        CExifEditDlg* edit = m_info.GetEditDialog();
        return edit && edit->GetSafeHwnd() ? edit : nullptr;
    }
    // Converts the control's CP932 text to UTF-8, so that it compares equal to the literals in
    // this source.
    static std::string Item(const CWnd& wnd, int nID)
    {
        CString text;
        wnd.GetDlgItemText(nID, text);
        return Cp932ToUtf8(text.view());
    }

    TempFolder m_folder;
    CFakePhotoDocument m_document;
    CExifInfoDlg m_info;
    std::string m_strSource;
    std::string m_strTarget;  // empty: the name the dialog offers
    int m_nFileDialogAnswer = IDOK;
    int m_nFileDialogs = 0;
};

TEST_F(ExifEditDlgTest, APickedPositionIsSavedOnTheTokyoDatumAndShownAgain)
{
    CExifEditDlg* edit = Edit("a.jpg", ExifJpeg(64, 48, ExifFields{}));
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->GetDlgItem(CExifEditDlg::IDC_SAVE)->IsWindowEnabled());
    EXPECT_TRUE(m_info.m_bPhotoWgs84);
    // Drops the calls made while opening, so the list compared below holds only what the pick
    // causes.
    m_document.m_calls.clear();
    // 35°26'30.5" and 139°37'40.0": 30500 thousandths of a second show as "30.5". The latitude
    // adds up to 127590500.
    m_info.SetPickedPosition(35 * 3600000 + 26 * 60000 + 30500, 139 * 3600000 + 37 * 60000 + 40000);
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_LATITUDE_LABEL), "北緯");
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_LATITUDE_DEGREES), "35");
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_LATITUDE_MINUTES), "26");
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_LATITUDE_SECONDS), "30.5");
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_LONGITUDE_SECONDS), "40.0");
    EXPECT_TRUE(edit->GetDlgItem(CExifEditDlg::IDC_SAVE)->IsWindowEnabled());
    // The map is moved in decimal degrees: 127590500 / 3600000 = 35.4418 to four places.
    EXPECT_EQ(m_document.Calls("move"), std::vector<std::string>{"move 35.4418 139.6278"});

    // Has to be read before the save, which writes over this same file.
    const std::string before = m_folder.Read("a.jpg");
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
    EXPECT_EQ(m_nFileDialogs, 1);
    EXPECT_FALSE(edit->GetSafeHwnd());
    const auto tags = ExifTagsOf(m_strSource);
    // Degrees and minutes are written over 1 and seconds in thousandths, so 30.5" becomes
    // 30500/1000.
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSLatitude"), "35/1 26/1 30500/1000");
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSLongitude"), "139/1 37/1 40000/1000");
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSLatitudeRef"), "N");
    // A picked position is on the Tokyo datum, so the datum tag has to change with it. With the
    // photo's world datum left in place, the next reading would shift the position a second time.
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSMapDatum"), "TOKYO");
    // The direction was not edited, so its 90.5 degrees stay, although the dialog shows whole
    // degrees.
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSImgDirection"), "9050/100");
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSImgDirectionRef"), "T");  // the photo's own
    EXPECT_EQ(tags.at("Exif.Image.ImageDescription"), "Yokohama");
    const std::string after = m_folder.Read("a.jpg");
    // The compressed picture is copied, not encoded again. The headers before it may change
    // length, so each file's scan is found by its own offset.
    EXPECT_EQ(after.substr(ScanStart(after)), before.substr(ScanStart(before)));

    // The information dialog read the photo again.
    ASSERT_TRUE(m_info.GetSafeHwnd());
    EXPECT_EQ(Item(m_info, CExifInfoDlg::IDC_LATITUDE_MINUTES), "26");
    EXPECT_EQ(Item(m_info, CExifInfoDlg::IDC_LATITUDE_SECONDS), "30.5");
    EXPECT_FALSE(m_info.m_bPhotoWgs84);
    // With TOKYO in the file no shift is applied on reading, so the value returns exactly as
    // picked.
    EXPECT_EQ(m_info.m_nPhotoLatitude, 35 * 3600000 + 26 * 60000 + 30500);
    EXPECT_TRUE(m_info.GetDlgItem(CExifInfoDlg::IDC_EDIT_DATA)->IsWindowEnabled());
    EXPECT_TRUE(m_boxes.empty());
}

// A place picked on the map whose seconds read "60.0" to the tenth is
// shown and saved with them carried into the minutes (and the degrees):
// seconds of 60 would leave the saved photo with no place the program
// reads.
TEST_F(ExifEditDlgTest, APickedPositionIsSavedWithItsSecondsCarried)
{
    CExifEditDlg* edit = Edit("a.jpg", ExifJpeg(64, 48, ExifFields{}));
    ASSERT_TRUE(edit);
    // 59.96" rounds to 60.0", which makes 35°27'0.0". In the longitude 59.99" carries into minute
    // 59 and that into the degrees, giving 140°0'0.0".
    m_info.SetPickedPosition(35 * 3600000 + 26 * 60000 + 59960, 139 * 3600000 + 59 * 60000 + 59990);
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_LATITUDE_MINUTES), "27");
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_LATITUDE_SECONDS), "0.0");
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_LONGITUDE_DEGREES), "140");
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_LONGITUDE_MINUTES), "0");
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_LONGITUDE_SECONDS), "0.0");

    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
    const auto tags = ExifTagsOf(m_strSource);
    // The file gets the carried value the dialog shows, not the 59.96" that was picked.
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSLatitude"), "35/1 27/1 0/1000");
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSLongitude"), "140/1 0/1 0/1000");
    ASSERT_TRUE(m_info.GetSafeHwnd());
    EXPECT_TRUE(m_info.m_bHasPosition);
    EXPECT_EQ(m_info.m_nPhotoLatitude, 35 * 3600000 + 27 * 60000);
    EXPECT_TRUE(m_info.GetDlgItem(CExifInfoDlg::IDC_SHOW_POSITION)->IsWindowEnabled());
    EXPECT_TRUE(m_boxes.empty());
}

// A camera's tags: seconds and a direction in other denominators than the
// dialog shows, a true-north direction, the datum spelt "WGS-84".
ExifFields CameraPhoto()
{
    ExifFields fields;
    // These values would not survive being rewritten in the dialog's own units: 12.3456" does not
    // fit in thousandths, nor 12.345 degrees in hundredths. An untouched field that was written
    // anew would therefore show up in a comparison of tags.
    fields.position.latitude = {{35, 1}, {27, 1}, {123456, 10000}};
    fields.position.longitude = {{139, 1}, {38, 1}, {567891, 10000}};
    fields.position.direction = {12345, 1000};
    fields.position.datum = "WGS-84";
    return fields;
}

// Only what the person changed is written: a new title leaves every other
// tag as the camera wrote it, and the photo stays placed on the world datum.
TEST_F(ExifEditDlgTest, ATitleEditKeepsEveryOtherTagAsItWas)
{
    CExifEditDlg* edit = Edit("cam.jpg", ExifJpeg(64, 48, CameraPhoto()));
    ASSERT_TRUE(edit);
    // Read before the save replaces the file. The test then changes the one edited tag in this
    // copy and requires all the others to match.
    auto expected = ExifTagsOf(m_strSource);
    ASSERT_EQ(expected.at("Exif.GPSInfo.GPSImgDirectionRef"), "T");
    edit->SetDlgItemText(CExifEditDlg::IDC_TITLE, "Harbour at dusk");
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
    ASSERT_FALSE(edit->GetSafeHwnd());

    expected["Exif.Image.ImageDescription"] = "Harbour at dusk";
    auto written = ExifTagsOf(m_strSource);
    // Where the directories begin moves with the longer title.
    for (const char* offset : {"Exif.Image.ExifTag", "Exif.Image.GPSTag"}) {
        // erase() returns how many entries it removed, so 1 also shows that the saved file still
        // has this pointer.
        EXPECT_EQ(written.erase(offset), 1u);
        expected.erase(offset);
    }
    EXPECT_EQ(written, expected);
    // The rationals cut to whole thousandths: 123456/10000 is 12.3456", hence 12345, and 56.7891"
    // gives 56789. ShiftDatum() then moves the pair in place, because the information dialog keeps
    // its position on the Tokyo datum even for a photo on the world datum.
    LONG latitude = 35 * 3600000 + 27 * 60000 + 12345, longitude = 139 * 3600000 + 38 * 60000 + 56789;
    ASSERT_EQ(ShiftDatum(wgs84ToTokyo, &latitude, &longitude, 0), 0);
    ASSERT_TRUE(m_info.GetSafeHwnd());
    EXPECT_TRUE(m_info.m_bPhotoWgs84);
    EXPECT_EQ(m_info.m_nPhotoLatitude, latitude);
    EXPECT_EQ(m_info.m_nPhotoLongitude, longitude);
    EXPECT_TRUE(m_boxes.empty());
}

// A direction set anew is written, against the photo's own reference; the
// position the person did not touch keeps its rationals and its datum.
TEST_F(ExifEditDlgTest, ADirectionEditWritesTheDirectionOnly)
{
    CExifEditDlg* edit = Edit("cam.jpg", ExifJpeg(64, 48, CameraPhoto()));
    ASSERT_TRUE(edit);
    auto expected = ExifTagsOf(m_strSource);
    edit->SetDlgItemText(CExifEditDlg::IDC_DIRECTION, "200");
    // Confirming takes the typed number over as the dialog's direction; the save then writes it in
    // hundredths, 200 as 20000/100.
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_CONFIRM);
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
    ASSERT_FALSE(edit->GetSafeHwnd());
    expected["Exif.GPSInfo.GPSImgDirection"] = "20000/100";
    // Here the directory offsets need no exception: the new rational fills the same eight bytes as
    // the old one.
    EXPECT_EQ(ExifTagsOf(m_strSource), expected);
}

// Keeps the GPS directory apart from the others, whose title and offsets may change with an edit.
std::map<std::string, std::string> GpsTagsOf(const std::string& path)
{
    std::map<std::string, std::string> gps;
    for (const auto& [key, value] : ExifTagsOf(path))
        if (key.starts_with("Exif.GPSInfo."))
            gps[key] = value;
    return gps;
}

// A photo placed but never given a direction gets one only from the person:
// an edit of something else leaves its GPS directory as it was.
TEST_F(ExifEditDlgTest, APhotoWithoutDirectionGetsOneOnlyWhenThePersonSetsIt)
{
    ExifFields placed;
    placed.position.direction.reset();
    const std::string photo = ExifJpeg(64, 48, placed);
    // A separate copy for reference, since each case below saves over placed.jpg.
    m_folder.Write("before.jpg", photo);
    const auto before = GpsTagsOf(m_folder / "before.jpg");
    // With either tag already present, the title case could not show that the save adds none.
    ASSERT_EQ(before.count("Exif.GPSInfo.GPSImgDirection"), 0u);
    ASSERT_EQ(before.count("Exif.GPSInfo.GPSImgDirectionRef"), 0u);

    const auto typeDirection = [](CExifEditDlg* edit) {
        edit->SetDlgItemText(CExifEditDlg::IDC_DIRECTION, "200");
        wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_CONFIRM);
    };
    // Twenty pixels right of the centre is due east, bearing 90. The mouse event goes to the
    // dialog, not to the compass control, so the control's screen rectangle is first turned into
    // the dialog's coordinates.
    const auto clickCompassEast = [](CExifEditDlg* edit) {
        CRect compass;
        edit->GetDlgItem(CExifEditDlg::IDC_COMPASS)->GetWindowRect(&compass);
        edit->ScreenToClient(&compass);
        const QPoint east(compass.left + compass.Width() / 2 + 20, compass.top + compass.Height() / 2);
        wintest::SendMouse(edit->GetWidget(), QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, east);
    };
    struct Case {
        const char* what;
        std::function<void(CExifEditDlg*)> change;
        const char* direction;  // GPSImgDirection written, or none
        const char* shown;      // the direction the reopened dialog names
    };
    const Case cases[] = {
        {"title", [](CExifEditDlg* edit) { edit->SetDlgItemText(CExifEditDlg::IDC_TITLE, "New title"); }, nullptr,
         ""},
        {"typed direction", typeDirection, "20000/100", "南南西"},
        {"compass", clickCompassEast, "9000/100", "東"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The information dialog outlives a save, so the one from the previous case has to go
        // before Edit() creates it again. On the first pass there is none.
        if (m_info.GetSafeHwnd())
            m_info.DestroyWindow();
        // Starts each case with no recorded boxes, so exactly one question is expected, and has it
        // answered with Yes.
        m_recorder.Clear();
        m_recorder.Answer(IDYES);
        CExifEditDlg* edit = Edit("placed.jpg", photo);
        ASSERT_TRUE(edit);
        c.change(edit);
        wintest::Click(edit->GetWidget(), IDOK);  // "保存しますか？" Yes, then the file offered
        EXPECT_EQ(m_boxes, std::vector<std::string>{"内容が変更されています。\n保存しますか？"});
        ASSERT_FALSE(edit->GetSafeHwnd());

        auto expected = before;
        // A photo without a reference gets "M", magnetic north, along with its first direction.
        // Where a reference exists, as in the tests above, it is kept.
        if (c.direction) {
            expected["Exif.GPSInfo.GPSImgDirection"] = c.direction;
            expected["Exif.GPSInfo.GPSImgDirectionRef"] = "M";
        }
        EXPECT_EQ(GpsTagsOf(m_strSource), expected);
        ASSERT_TRUE(m_info.GetSafeHwnd());
        // 200 degrees lies in the sector from 191.25 to 213.75, hence 南南西. After the title edit
        // there is still no direction, so the name is empty.
        EXPECT_EQ(Item(m_info, CExifInfoDlg::IDC_DIRECTION_NAME), c.shown);
    }
}

TEST_F(ExifEditDlgTest, AJpegWithoutExifGetsItWithItsPictureAsItWas)
{
    // Neither side is a multiple of the eight-pixel JPEG block, so a size rounded to whole blocks
    // would show in the last two checks.
    const std::string plain = SolidJpeg(1023, 767, 30, 90, 150);
    CExifEditDlg* edit = Edit("plain.jpg", plain);
    ASSERT_TRUE(edit);
    edit->SetDlgItemText(CExifEditDlg::IDC_TITLE, "Harbour");
    // Saving under another name also shows that the source is left alone: plain.jpg is compared
    // byte for byte below.
    m_strTarget = m_folder / "out.jpg";
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
    const auto tags = ExifTagsOf(m_strTarget);
    EXPECT_EQ(tags.at("Exif.Image.ImageDescription"), "Harbour");
    // A zero denominator gives no number at all, whereas 0/1 would read as a place on the equator.
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSLatitude"), "0/0 0/0 0/0");  // no position
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSLongitude"), "0/0 0/0 0/0");
    EXPECT_EQ(tags.at("Exif.GPSInfo.GPSMapDatum"), "TOKYO");
    const std::string written = m_folder.Read("out.jpg");
    EXPECT_EQ(written.substr(ScanStart(written)), plain.substr(ScanStart(plain)));
    EXPECT_EQ(m_folder.Read("plain.jpg"), plain);
    const auto handle = platform::photo::OpenPhoto(m_strTarget);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->fullSize.width, 1023u);
    EXPECT_EQ(handle->fullSize.height, 767u);
}

// A name typed without an extension takes the photo's own, and none when
// the photo's name has none: never the last bytes of its name, which may
// cut a double-byte character in two.
TEST_F(ExifEditDlgTest, ACopyNamedWithoutAnExtensionTakesThePhotosOwn)
{
    // In CP932 the last name is five bytes: two for 写, one for the half-width ｱ, two for 真. Its
    // last four bytes would begin in the middle of 写.
    const struct {
        const char* photo;
        const char* copy;
    } cases[] = {
        {"x.jpeg", "copy.jpeg"},
        {"x.JPG", "copy.JPG"},
        {"photo", "copy"},
        {"写ｱ真", "copy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        CExifEditDlg* edit = Edit(c.photo, ExifJpeg(16, 16, ExifFields{}));
        ASSERT_TRUE(edit);
        edit->SetDlgItemText(CExifEditDlg::IDC_TITLE, "Harbour");
        m_strTarget = m_folder / "copy";
        wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
        const std::string copy = m_folder / c.copy;
        ASSERT_TRUE(std::filesystem::exists(copy));
        EXPECT_EQ(ExifTagsOf(copy)["Exif.Image.ImageDescription"], "Harbour");
        // Two cases expect the same name "copy", so a file left by one would let the next pass
        // without writing anything.
        for (const auto& file : std::filesystem::directory_iterator(m_folder.Path()))
            std::filesystem::remove(file.path());
        m_info.DestroyWindow();
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

TEST_F(ExifEditDlgTest, AFailedWriteKeepsTheDialogAndTheEdits)
{
    const std::string photo = ExifJpeg(32, 32, ExifFields{});
    CExifEditDlg* edit = Edit("a.jpg", photo);
    ASSERT_TRUE(edit);
    edit->SetDlgItemText(CExifEditDlg::IDC_TITLE, "New title");

    // A read-only target.
    m_folder.Write("ro.jpg", "keep");
    // Only reading is left, so the save has to stop at this target with its own message.
    std::filesystem::permissions(m_folder / "ro.jpg", std::filesystem::perms::owner_read);
    m_strTarget = m_folder / "ro.jpg";
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
    // A full disk.
    m_strTarget.clear();
    // With the target cleared, the save aims at the photo itself. The failure comes while a
    // temporary file is written, so the photo keeps its bytes, as checked below.
    platform::files::testing::FailTemporaryFilesAfter(10);
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
    platform::files::testing::FailTemporaryFilesAfter(-1);
    // A folder where the file should go: it is not replaced.
    std::filesystem::create_directories(m_folder.Path() / "taken.jpg" / "inside");
    // The folder has a folder inside it, so it cannot pass for an empty one that a rename might
    // replace.
    m_strTarget = m_folder / "taken.jpg";
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);

    // The file that could not be written is named.
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"このﾌｧｲﾙは読取専用です。", "画像ファイルエラー\n" + m_strSource,
                                                 "画像ファイルエラー\n" + m_folder / "taken.jpg"}));
    ASSERT_TRUE(edit->GetSafeHwnd());
    // Still modified and not saved: the edits remain to be saved elsewhere, and closing would
    // still ask about them.
    EXPECT_TRUE(edit->m_bModified);
    EXPECT_FALSE(edit->m_bSaved);
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_TITLE), "New title");
    EXPECT_EQ(m_folder.Read("a.jpg"), photo);
    EXPECT_EQ(m_folder.Read("ro.jpg"), "keep");
    // Gives the write permission back, as some systems refuse to delete a read-only file.
    std::filesystem::permissions(m_folder / "ro.jpg", std::filesystem::perms::owner_all);
}

TEST_F(ExifEditDlgTest, DirectionFromTheCompassOrTyped)
{
    // An odd side gives the frame an exact centre pixel, (50, 50). Window y grows downwards, so
    // (50, 10) is due north and bearings run clockwise from there.
    const CRect frame(0, 0, 101, 101);
    struct Case {
        CPoint point;
        bool has;
        float direction;
    };
    const Case cases[] = {
        {{50, 10}, true, 0},  {{90, 50}, true, 90}, {{50, 90}, true, 180}, {{10, 50}, true, 270},
        {{90, 10}, true, 45}, {{10, 10}, true, 315}, {{50, 50}, false, 0},  // the centre has none
    };
    for (const Case& c : cases) {
        // A value no bearing can have, so a direction left unset fails the comparison.
        float direction = -1;
        EXPECT_EQ(CExifEditDlg::DirectionFromPoint(frame, c.point, direction), c.has) << c.point.x << "," << c.point.y;
        if (c.has) {
            EXPECT_NEAR(direction, c.direction, 0.001) << c.point.x << "," << c.point.y;
        }
    }

    CExifEditDlg* edit = Edit("a.jpg", ExifJpeg(16, 16, ExifFields{}));
    ASSERT_TRUE(edit);
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_DIRECTION), "90");
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_DIRECTION_NAME), "東");
    // Out of range: confirming shows the message, puts the old number back and disables the button
    // until something is typed again.
    edit->SetDlgItemText(CExifEditDlg::IDC_DIRECTION, "400");
    EXPECT_TRUE(edit->GetDlgItem(CExifEditDlg::IDC_CONFIRM)->IsWindowEnabled());
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_CONFIRM);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"0から360までの整数を入力してください"});
    EXPECT_EQ(edit->m_fDirection, 90);
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_DIRECTION), "90");
    EXPECT_FALSE(edit->GetDlgItem(CExifEditDlg::IDC_CONFIRM)->IsWindowEnabled());
    edit->SetDlgItemText(CExifEditDlg::IDC_DIRECTION, "360");
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_CONFIRM);
    // 360 is the top of the range and is kept as typed, not folded to 0, though both are named
    // north.
    EXPECT_EQ(edit->m_fDirection, 360);
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_DIRECTION_NAME), "北");

    // A double click on the compass's centre changes nothing.
    CRect compass;
    edit->GetDlgItem(CExifEditDlg::IDC_COMPASS)->GetWindowRect(&compass);
    edit->ScreenToClient(&compass);
    const CPoint centre(compass.left + compass.Width() / 2, compass.top + compass.Height() / 2);
    // The message goes to the dialog with its client coordinates, x in the low word and y in the
    // high one. At the centre there is no angle to take.
    edit->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(edit->m_fDirection, 360);
    // The same message twenty pixels to the right does set a direction, so the unchanged 360 above
    // comes from the centre and not from an ignored click.
    edit->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(centre.x + 20, centre.y));
    EXPECT_NEAR(edit->m_fDirection, 90, 0.001);
}

// A number typed beyond 32 bits is out of range, not the small number its
// low bits make.
TEST_F(ExifEditDlgTest, ADirectionTypedBeyondThirtyTwoBitsIsRefused)
{
    CExifEditDlg* edit = Edit("a.jpg", ExifJpeg(16, 16, ExifFields{}));
    ASSERT_TRUE(edit);
    // These are 2^32, 2^32 + 90 and 2^64 + 90, whose low 32 bits are 0, 90 and 90. As 90 is also
    // the direction already set, the three messages counted at the end are what tells a refusal
    // from a wrapped number.
    for (const char* typed : {"4294967296", "4294967386", "18446744073709551706"}) {
        edit->SetDlgItemText(CExifEditDlg::IDC_DIRECTION, typed);
        wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_CONFIRM);
        EXPECT_EQ(edit->m_fDirection, 90) << typed;
        EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_DIRECTION), "90") << typed;
    }
    EXPECT_EQ(m_boxes, std::vector<std::string>(3, "0から360までの整数を入力してください"));
}

TEST_F(ExifEditDlgTest, TextsBeyondTheirLimitsAreRefused)
{
    CExifEditDlg* edit = Edit("a.jpg", ExifJpeg(16, 16, ExifFields{}));
    ASSERT_TRUE(edit);
    // Setting the text is enough to run the check; no save is needed. The date below has 22
    // characters, three more than the 19 of an EXIF date and time.
    edit->SetDlgItemText(CExifEditDlg::IDC_TITLE, std::string(257, 'x').c_str());
    edit->SetDlgItemText(CExifEditDlg::IDC_DATE, "2026:05:04 10:20:30 +9");
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"タイトルが不正です", "撮影日付データが不正です"}));
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_TITLE), "Yokohama");
    EXPECT_EQ(Item(*edit, CExifEditDlg::IDC_DATE), "2026:05:04 10:20:30");
    // The photo's texts are back, yet the dialog counts as modified.
    EXPECT_TRUE(edit->m_bModified);
}

TEST_F(ExifEditDlgTest, ClosingAModifiedDialogAsks)
{
    CExifEditDlg* edit = Edit("a.jpg", ExifJpeg(16, 16, ExifFields{}));
    ASSERT_TRUE(edit);
    edit->SetDlgItemText(CExifEditDlg::IDC_TITLE, "Changed");
    m_recorder.Clear();
    m_recorder.Answer(IDNO);
    // No closes the dialog without saving, so the file dialog must not have been asked for.
    wintest::Click(edit->GetWidget(), IDOK);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"内容が変更されています。\n保存しますか？"});
    EXPECT_EQ(m_recorder.Captions(), std::vector<std::string>{"EXIF編集"});
    EXPECT_FALSE(edit->GetSafeHwnd());
    EXPECT_EQ(m_nFileDialogs, 0);

    // The close box asks with its own dialog; "いいえ" closes.
    wintest::Click(m_info.GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
    // Fetched again after reopening, without relying on the earlier pointer.
    edit = m_info.GetEditDialog();
    ASSERT_TRUE(edit->GetSafeHwnd());
    edit->SetDlgItemText(CExifEditDlg::IDC_TITLE, "Changed");
    int confirmations = 0;
    // Has to be in place before WM_CLOSE is sent, because SendMessage does not return until the
    // modal question is answered.
    wintest::WhileModal({[&](QWidget* dialog) {
        ++confirmations;
        wintest::Click(dialog, IDCANCEL);
    }});
    edit->SendMessage(WM_CLOSE);
    // Shows that the question really came up; the dialog closing by itself would satisfy the next
    // check too.
    EXPECT_EQ(confirmations, 1);
    EXPECT_FALSE(edit->GetSafeHwnd());
    EXPECT_EQ(m_nFileDialogs, 0);
}

} // namespace
