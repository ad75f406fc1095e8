/*
 * Drives the EXIF information dialog, its edit dialog and its picture window against real photo
 * files and compares texts, positions, painted pixels and recorded document calls. A test builds
 * JPEG bytes from chosen tags, Open writes them to a temporary folder and creates the dialog on
 * them, and the dialog reports its map marks to the fake document. Positions are counted in
 * thousandths of an arc second and compared with the same datum shift the map uses. The dialog
 * object is reused within a test, so its window has to be destroyed before Open creates it again.
 * Message boxes collect in m_boxes, and modal questions need their answers queued beforehand.
 */
#include "app/export/exifinfodlg.h"

#include "app/export/datumselectdlg.h"
#include "app/export/exifeditdlg.h"
#include "app/export/exifformats.h"
#include "fakephotodocument.h"

#include "foundation/datumshift.h"

#include "platform/text/cp932.h"
#include "platform/win/controltext.h"

#include "support/dialogdriver.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"

#include <QAbstractButton>
#include <QImage>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

using namespace photofixtures;
using platform::text::Cp932ToUtf8;

namespace {

// Holds one folder, one document and one dialog per test. The dialog is handed the document's
// address, so the document is declared before it and outlives it.
class ExifInfoDlgTest : public wintest::BoxAnsweringTest {
protected:
    void TearDown() override
    {
        // A failed Open or a test that closed the dialog itself leaves no window, hence the check.
        // The window goes before the base class ends its own part.
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
        wintest::BoxAnsweringTest::TearDown();
    }
    // Opens the dialog on a photo file written from the bytes.
    BOOL Open(const std::string& name, const std::string& bytes)
    {
        // The order matters: the photo has to be on disk and its path in the document before
        // Create, because the dialog loads the photo while it is being created. The result is
        // FALSE when the photo cannot be read.
        m_folder.Write(name, bytes);
        m_document.m_strPhotoPath = CString((m_folder / name).c_str());
        m_dialog.SetDocument(&m_document);
        return m_dialog.Create(CExifInfoDlg::IDD, nullptr);
    }
    // The controls hold CP932 text, while the literals in these tests are UTF-8, so the text is
    // converted before it is compared.
    std::string Item(int nID) const
    {
        CString text;
        m_dialog.GetDlgItemText(nID, text);
        return Cp932ToUtf8(text.view());
    }
    bool Enabled(int nID) const { return m_dialog.GetDlgItem(nID)->IsWindowEnabled(); }
    QImage Painted()
    {
        // Invalidate merely marks the area; UpdateWindow paints it at once, so the copy of the
        // backing image returned here is up to date.
        m_dialog.Invalidate(TRUE);
        m_dialog.UpdateWindow();
        return *m_dialog.GetBackingImage();
    }

    // Members are destroyed in reverse order: the dialog first, then the document it points to,
    // then the folder with the photos.
    TempFolder m_folder;
    CFakePhotoDocument m_document;
    CExifInfoDlg m_dialog;
};

TEST_F(ExifInfoDlgTest, ShowsTheTextsAndMarksTheShiftedPosition)
{
    ExifFields fields;
    // A solid blue thumbnail differs from the photo itself, so the pixel test below can tell that
    // the preview comes from the thumbnail.
    fields.thumbnail = SolidJpeg(40, 30, 20, 40, 230);
    ASSERT_TRUE(Open("a.jpg", ExifJpeg(64, 48, fields)));
    EXPECT_EQ(Item(CExifInfoDlg::IDC_FILE_NAME), "a.jpg");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LATITUDE_LABEL), "北緯");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LONGITUDE_LABEL), "東経");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LATITUDE_DEGREES), "35");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LATITUDE_MINUTES), "27");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LATITUDE_SECONDS), "12.3");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LONGITUDE_DEGREES), "139");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LONGITUDE_SECONDS), "56.8");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_DIRECTION_NAME), "東");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_TITLE), "Yokohama");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_DATE), "2026:05:04 10:20:30");
    EXPECT_TRUE(Enabled(CExifInfoDlg::IDC_SHOW_POSITION));

    // WGS84 on the file, the Tokyo datum on the map.
    LONG latitude = 35 * 3600000 + 27 * 60000 + 12340, longitude = 139 * 3600000 + 38 * 60000 + 56780;
    // ShiftDatum changes both values in place and returns 0 on success; from here on they hold the
    // expected place on the map.
    ASSERT_EQ(ShiftDatum(wgs84ToTokyo, &latitude, &longitude, 0), 0);
    EXPECT_TRUE(m_dialog.m_bHasPosition);
    EXPECT_TRUE(m_dialog.m_bPhotoWgs84);
    EXPECT_EQ(m_dialog.m_nPhotoLatitude, latitude);
    EXPECT_EQ(m_dialog.m_nPhotoLongitude, longitude);
    char show[64];
    // The same format as the fake document's notes, so whole strings can be compared. Dividing by
    // 3600000 turns the units into degrees.
    std::snprintf(show, sizeof show, "show %.4f %.4f", latitude / 3600000.0, longitude / 3600000.0);
    EXPECT_EQ(m_document.Calls("show"), std::vector<std::string>{show});
    EXPECT_EQ(m_document.Calls("point3").size(), 1u);

    // The thumbnail in the preview frame, the red arrow over the compass.
    const QImage image = Painted();
    // GetWindowRect gives screen coordinates, but the image starts at the dialog's client corner,
    // so both frames are converted first.
    CRect preview, compass;
    m_dialog.GetDlgItem(CExifInfoDlg::IDC_PREVIEW)->GetWindowRect(&preview);
    m_dialog.ScreenToClient(&preview);
    m_dialog.GetDlgItem(CExifInfoDlg::IDC_COMPASS)->GetWindowRect(&compass);
    m_dialog.ScreenToClient(&compass);
    const QColor middle = image.pixelColor(preview.CenterPoint().x, preview.CenterPoint().y);
    // JPEG compression is lossy, so the thumbnail's colour may differ by a few levels. The arrow
    // below is drawn directly and has to match exactly.
    EXPECT_NEAR(middle.blue(), 230, 8);
    EXPECT_NEAR(middle.red(), 20, 8);
    // Bearing 90.5: the arrow's tip lies right of the centre.
    EXPECT_EQ(image.pixel(compass.CenterPoint().x + 12, compass.CenterPoint().y), qRgb(255, 0, 0));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ExifInfoDlgTest, SouthWestOnTheTokyoDatumIsNotShifted)
{
    // Southern and western places are stored as negative numbers. With the Tokyo datum on the
    // photo, the values come straight from the tags: 33 degrees 35.99 minutes south give
    // -(118800000 + 2100000 + 59400) = -120959400.
    ExifFields fields;
    fields.position.latitudeRef = "S";
    fields.position.longitudeRef = "W";
    fields.position.datum = "TOKYO";
    // Minutes with a fraction: 35.99 minutes are 35 minutes and 59.4 seconds more.
    fields.position.latitude = {{33, 1}, {3599, 100}, {0, 1}};
    ASSERT_TRUE(Open("s.jpg", ExifJpeg(16, 16, fields)));
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LATITUDE_LABEL), "南緯");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LONGITUDE_LABEL), "西経");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LATITUDE_MINUTES), "35");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LATITUDE_SECONDS), "59.4");
    EXPECT_FALSE(m_dialog.m_bPhotoWgs84);
    EXPECT_EQ(m_dialog.m_nPhotoLatitude, -(33 * 3600000 + 35 * 60000 + 59400 - 0));
    EXPECT_EQ(m_dialog.m_nPhotoLongitude, -(139 * 3600000 + 38 * 60000 + 56780));
}

// The position texts of the information dialog and of its edit dialog
// read the place the mark stands at, however the tags write it, with
// seconds to the tenth carried into the minutes rather than read "60.0".
// The same rationals go into both axes; the photos are on the Tokyo datum,
// so the mark stands where the tags say.
TEST_F(ExifInfoDlgTest, ThePositionReadsAsThePlaceItMarks)
{
    using Rationals = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    // One way of writing a place in the tags, with the texts and the mark expected from it. The
    // axis is used for latitude and longitude alike, so one set of texts serves both.
    struct Case {
        const char* what;
        Rationals axis;
        const char* latitudeRef;
        const char* longitudeRef;
        const char* degrees;
        const char* minutes;
        const char* seconds;
        double mark;  // degrees, either axis, signed by its hemisphere
    };
    // Fractions move down to the next unit: 35.4534278 degrees leave 27.205668 minutes, and those
    // leave 12.34 seconds. Rounding moves up again: 59.96 seconds would read 60.0, so 27 minutes
    // become 28 and the seconds 0.0. With 59 minutes and 59.99 seconds the carry goes through to
    // 36 degrees. The mark keeps the unrounded place, which to four decimals is 35.4667 in the
    // 59.96 case.
    const Case cases[] = {
        {"decimal degrees", {{354534278, 10000000}, {0, 1}, {0, 1}}, "N", "E", "35", "27", "12.3", 35.4534},
        {"degrees and decimal minutes", {{35, 1}, {264567, 10000}, {0, 1}}, "N", "E", "35", "26", "27.4", 35.4409},
        {"degrees, minutes and seconds", {{35, 1}, {27, 1}, {1234, 100}}, "N", "E", "35", "27", "12.3", 35.4534},
        {"seconds that show as 60", {{35, 1}, {27, 1}, {5996, 100}}, "N", "E", "35", "28", "0.0", 35.4667},
        {"decimal minutes whose seconds show as 60", {{35, 1}, {279995, 10000}, {0, 1}}, "N", "E", "35", "28", "0.0",
         35.4667},
        {"minutes carried into the degrees", {{35, 1}, {59, 1}, {5999, 100}}, "N", "E", "36", "0", "0.0", 36.0},
        {"south and west", {{354534278, 10000000}, {0, 1}, {0, 1}}, "S", "W", "35", "27", "12.3", -35.4534},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExifFields fields;
        fields.position.latitude = fields.position.longitude = c.axis;
        fields.position.latitudeRef = c.latitudeRef;
        fields.position.longitudeRef = c.longitudeRef;
        fields.position.datum = "TOKYO";
        // The document outlives the loop's dialogs; without clearing, the marks of earlier photos
        // would still be in the list and the comparison with a single call would fail.
        m_document.m_calls.clear();
        ASSERT_TRUE(Open("p.jpg", ExifJpeg(16, 16, fields)));
        char show[64];
        std::snprintf(show, sizeof show, "show %.4f %.4f", c.mark, c.mark);
        // Comparing the whole list also proves that the mark is set exactly once per photo.
        EXPECT_EQ(m_document.Calls("show"), std::vector<std::string>{show});

        // The edit dialog is modeless: the click returns while it is open, so both dialogs can be
        // read side by side.
        wintest::Click(m_dialog.GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
        CExifEditDlg* edit = m_dialog.GetEditDialog();
        ASSERT_TRUE(edit && edit->GetSafeHwnd());
        // Joins the three fields of one axis as "35 27 12.3". The control numbers are passed in
        // because the two dialogs have their own.
        const auto shown = [](const CWnd& dialog, int nDegrees, int nMinutes, int nSeconds) {
            CString degrees, minutes, seconds;
            dialog.GetDlgItemText(nDegrees, degrees);
            dialog.GetDlgItemText(nMinutes, minutes);
            dialog.GetDlgItemText(nSeconds, seconds);
            return degrees.str() + " " + minutes.str() + " " + seconds.str();
        };
        const std::string expected = std::string(c.degrees) + " " + c.minutes + " " + c.seconds;
        EXPECT_EQ(shown(m_dialog, CExifInfoDlg::IDC_LATITUDE_DEGREES, CExifInfoDlg::IDC_LATITUDE_MINUTES,
                        CExifInfoDlg::IDC_LATITUDE_SECONDS),
                  expected);
        EXPECT_EQ(shown(m_dialog, CExifInfoDlg::IDC_LONGITUDE_DEGREES, CExifInfoDlg::IDC_LONGITUDE_MINUTES,
                        CExifInfoDlg::IDC_LONGITUDE_SECONDS),
                  expected);
        EXPECT_EQ(shown(*edit, CExifEditDlg::IDC_LATITUDE_DEGREES, CExifEditDlg::IDC_LATITUDE_MINUTES,
                        CExifEditDlg::IDC_LATITUDE_SECONDS),
                  expected);
        EXPECT_EQ(shown(*edit, CExifEditDlg::IDC_LONGITUDE_DEGREES, CExifEditDlg::IDC_LONGITUDE_MINUTES,
                        CExifEditDlg::IDC_LONGITUDE_SECONDS),
                  expected);
        // The digits carry no sign; the hemisphere is told by the label alone, so a negative mark
        // has to go with south and west.
        EXPECT_EQ(Item(CExifInfoDlg::IDC_LATITUDE_LABEL), c.mark < 0 ? "南緯" : "北緯");
        EXPECT_EQ(Item(CExifInfoDlg::IDC_LONGITUDE_LABEL), c.mark < 0 ? "西経" : "東経");
        EXPECT_TRUE(Enabled(CExifInfoDlg::IDC_SHOW_POSITION));
        // The edit dialog is closed before the dialog that opened it, which leaves a clean start
        // for the next Open.
        wintest::Click(edit->GetWidget(), IDCANCEL);
        m_dialog.DestroyWindow();
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ExifInfoDlgTest, AMissingDatumIsAskedOnceAndCancelMeansTokyo)
{
    ExifFields fields;
    fields.position.datum = "";
    int asked = 0;
    // The answer is queued before Open, since the question comes up modally inside it and the test
    // could not act until it is closed. WGS84 is chosen and then cancelled, so the TOKYO result
    // shows that Cancel discards the choice.
    wintest::WhileModal({[&](QWidget* dialog) {
        ++asked;
        wintest::Find<QAbstractButton>(dialog, CDatumSelectDlg::IDC_WGS84)->click();
        wintest::Click(dialog, IDCANCEL);
    }});
    ASSERT_TRUE(Open("d.jpg", ExifJpeg(16, 16, fields)));
    // The counter proves that the question was really asked, and a single time for one load.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m_dialog.m_strDatum, "TOKYO");
    EXPECT_FALSE(m_dialog.m_bPhotoWgs84);

    // The same choice confirmed with OK. The earlier answer is not remembered: loading the photo
    // again asks again and brings the count to 2.
    wintest::WhileModal({[&](QWidget* dialog) {
        ++asked;
        wintest::Find<QAbstractButton>(dialog, CDatumSelectDlg::IDC_WGS84)->click();
        wintest::Click(dialog, IDOK);
    }});
    // Reloads the photo into the window that is already open, without a new Create.
    ASSERT_TRUE(m_dialog.OpenPhoto(FALSE));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(m_dialog.m_strDatum, "WGS84");
    EXPECT_TRUE(m_dialog.m_bPhotoWgs84);
}

TEST_F(ExifInfoDlgTest, LowerCaseWgs84IsShiftedToo)
{
    ExifFields fields;
    fields.position.datum = "wgs84";
    ASSERT_TRUE(Open("w.jpg", ExifJpeg(16, 16, fields)));
    EXPECT_TRUE(m_dialog.m_bPhotoWgs84);
    // Checks merely that the latitude moved away from the tag's value; the exact shift is compared
    // in the other tests.
    EXPECT_NE(m_dialog.m_nPhotoLatitude, 35 * 3600000 + 27 * 60000 + 12340);
}

// The EXIF standard spells the world datum "WGS-84", as cameras write it:
// such a photo is shifted onto the maps' datum and marked there.
TEST_F(ExifInfoDlgTest, TheWorldDatumInEitherSpellingIsShifted)
{
    // Worked out once for the loop: the photos differ in the datum's spelling, not in their place.
    LONG shiftedLatitude = 35 * 3600000 + 27 * 60000 + 12340, shiftedLongitude = 139 * 3600000 + 38 * 60000 + 56780;
    ASSERT_EQ(ShiftDatum(wgs84ToTokyo, &shiftedLatitude, &shiftedLongitude, 0), 0);
    struct Case { const char* datum; bool wgs84; };
    // Letter case, the hyphen and surrounding blanks make no difference, but a name cut short
    // does: "WGS-8" is not taken for the world datum, and its position stays as written.
    const Case cases[] = {
        {"WGS-84", true}, {"wgs-84", true}, {" WGS-84 ", true}, {"WGS84 ", true}, {"TOKYO", false}, {"WGS-8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datum);
        ExifFields fields;
        fields.position.datum = c.datum;
        m_document.m_calls.clear();
        ASSERT_TRUE(Open("w.jpg", ExifJpeg(16, 16, fields)));
        EXPECT_EQ(m_dialog.m_bPhotoWgs84, c.wgs84);
        // A photo that is not on the world datum is expected at exactly the tag's values, without
        // any rounding difference.
        const LONG latitude = c.wgs84 ? shiftedLatitude : 35 * 3600000 + 27 * 60000 + 12340;
        const LONG longitude = c.wgs84 ? shiftedLongitude : 139 * 3600000 + 38 * 60000 + 56780;
        EXPECT_EQ(m_dialog.m_nPhotoLatitude, latitude);
        EXPECT_EQ(m_dialog.m_nPhotoLongitude, longitude);
        char show[64];
        std::snprintf(show, sizeof show, "show %.4f %.4f", latitude / 3600000.0, longitude / 3600000.0);
        EXPECT_EQ(m_document.Calls("show"), std::vector<std::string>{show});
        m_dialog.DestroyWindow();
    }
}

// A photo without a usable position still opens. It has no mark and its position button is
// disabled, so the dialog cannot send the map to a made-up place.
TEST_F(ExifInfoDlgTest, PhotosWithoutAPositionShowNoMark)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    ExifFields damaged;
    // The largest 32-bit number as degrees is far outside the range of a latitude; the position
    // has to be refused, not wrapped or clipped into range.
    damaged.position.latitude = {{4294967295u, 1}, {0, 1}, {0, 1}};
    ExifFields noGps;
    noGps.gps = false;
    const Case cases[] = {
        {"plain.jpg", SolidJpeg(32, 16, 10, 200, 10)},  // no EXIF: the JPEG loader
        {"damaged.jpg", ExifJpeg(16, 16, damaged)},
        {"nogps.jpg", ExifJpeg(16, 16, noGps)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_document.m_calls.clear();
        ASSERT_TRUE(Open(c.name, c.bytes));
        EXPECT_FALSE(Enabled(CExifInfoDlg::IDC_SHOW_POSITION));
        EXPECT_FALSE(m_dialog.m_bHasPosition);
        EXPECT_TRUE(m_document.Calls("show").empty());
        m_dialog.DestroyWindow();
    }
    // Opened once more to read the texts for missing data: north, zeros, a title saying there are
    // no data, and no direction name.
    ASSERT_TRUE(Open("plain.jpg", SolidJpeg(32, 16, 10, 200, 10)));
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LATITUDE_LABEL), "北緯");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LATITUDE_DEGREES), "0");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_LONGITUDE_SECONDS), "0.0");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_TITLE), "データがありません");
    EXPECT_EQ(Item(CExifInfoDlg::IDC_DIRECTION_NAME), "");
    // The photo is 32 pixels wide, so the preview was made from the picture itself, as there is no
    // EXIF thumbnail to take.
    EXPECT_EQ(m_dialog.m_record.nPreviewWidth, 32);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ExifInfoDlgTest, UnreadablePhotosTellWhyAndOpenNothing)
{
    // The first is no picture at all; the second is a valid JPEG in four-component CMYK. They fail
    // for different reasons and have different messages.
    const std::pair<std::string, std::string> cases[] = {
        {"t.tif", "no picture"},
        {"c.jpg", EncodeJpeg(8, 8, JCS_CMYK, [](int, int, std::uint8_t* s) { s[0] = s[1] = s[2] = s[3] = 0; })},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(Open(name, bytes)) << name;
    // A failed load also makes Create fail, so no empty dialog is left behind.
    EXPECT_FALSE(m_dialog.GetSafeHwnd());
    // Comparing the whole list proves one message per file, in the order the files were opened.
    EXPECT_EQ(m_boxes, (std::vector<std::string>{"処理できない画像フォーマットです", "サポートされていない画像形式です"}));
}

TEST_F(ExifInfoDlgTest, ThePictureWindowShowsThePictureCentredOnGrey)
{
    ASSERT_TRUE(Open("p.jpg", ExifJpeg(200, 100, ExifFields{}, 200, 40, 40)));
    wintest::Click(m_dialog.GetWidget(), CExifInfoDlg::IDC_SHOW_PICTURE);
    CExifWindow& window = m_dialog.GetPictureWindow();
    ASSERT_TRUE(window.GetSafeHwnd());
    // The dialog registers the picture window with the document when it opens, and takes it back
    // when the window closes, as checked at the end.
    EXPECT_EQ(m_document.m_pExifWindow, &window);
    // While the picture is open, neither a second picture window nor the edit dialog can be
    // started.
    EXPECT_FALSE(Enabled(CExifInfoDlg::IDC_SHOW_PICTURE));
    EXPECT_FALSE(Enabled(CExifInfoDlg::IDC_EDIT_DATA));
    CRect client;
    window.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(200, 100));

    window.MoveWindow(0, 0, 640, 480);
    window.Invalidate(TRUE);
    window.UpdateWindow();
    const QImage image = *window.GetBackingImage();
    // The spare room is halved: (640 - 200) / 2 = 220 and (480 - 100) / 2 = 190. The picture
    // therefore covers columns 220 to 419 and rows 190 to 289, and the pixels checked below lie
    // just inside and just outside those edges.
    EXPECT_EQ(window.PictureOrigin(), CPoint(220, 190));
    EXPECT_EQ(image.pixel(219, 190), qRgb(192, 192, 192));
    EXPECT_EQ(image.pixel(220, 189), qRgb(192, 192, 192));
    EXPECT_NEAR(QColor(image.pixel(220, 190)).red(), 200, 8);
    EXPECT_NEAR(QColor(image.pixel(419, 289)).red(), 200, 8);
    EXPECT_EQ(image.pixel(420, 289), qRgb(192, 192, 192));

    // A second photo closes the window first.
    m_folder.Write("q.jpg", ExifJpeg(16, 16, ExifFields{}));
    m_document.m_strPhotoPath = CString((m_folder / "q.jpg").c_str());
    ASSERT_TRUE(m_dialog.OpenPhoto(FALSE));
    EXPECT_FALSE(window.GetSafeHwnd());
    EXPECT_EQ(m_document.m_pExifWindow, nullptr);
    EXPECT_TRUE(Enabled(CExifInfoDlg::IDC_SHOW_PICTURE));
}

// 画像表示 opens a window of its own, owned by the dialog, titled with the
// file's name and at most 640 x 480; the dialog keeps showing the photo's
// information, and the person closes the picture with its close box.
TEST_F(ExifInfoDlgTest, ThePictureIsAWindowOfItsOwnThatItsCloseBoxCloses)
{
    ASSERT_TRUE(Open("large.jpg", ExifJpeg(2000, 1500, ExifFields{})));
    QWidget* dialog = m_dialog.GetWidget();
    wintest::Click(dialog, CExifInfoDlg::IDC_SHOW_PICTURE);
    CExifWindow& window = m_dialog.GetPictureWindow();
    ASSERT_TRUE(window.GetSafeHwnd());
    QWidget* picture = window.GetWidget();
    EXPECT_TRUE(picture->isWindow());
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->parentWidget(), dialog) << "owned by the dialog";
    EXPECT_EQ(picture->windowTitle(), QStringLiteral("large.jpg"));
    CRect client;
    window.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(640, 480)) << "beside its scroll bars";
    EXPECT_TRUE(dialog->isVisible());
    // The controls' Qt object names are their numbers, which is how a child can be found by its
    // ID.
    EXPECT_TRUE(dialog->findChild<QWidget*>(QString::number(CExifInfoDlg::IDC_SHOW_POSITION))->isVisible());

    picture->close();
    // No event loop runs in the test, so deletions put off by Qt are delivered by hand before the
    // window's handle is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window.GetSafeHwnd());
    EXPECT_TRUE(Enabled(CExifInfoDlg::IDC_SHOW_PICTURE));
    EXPECT_TRUE(Enabled(CExifInfoDlg::IDC_EDIT_DATA));
}

TEST_F(ExifInfoDlgTest, ThePictureWindowScrollsWhatDoesNotFit)
{
    ASSERT_TRUE(Open("wide.jpg", ExifJpeg(2000, 100, ExifFields{})));
    wintest::Click(m_dialog.GetWidget(), CExifInfoDlg::IDC_SHOW_PICTURE);
    CExifWindow& window = m_dialog.GetPictureWindow();
    ASSERT_TRUE(window.GetSafeHwnd());
    // The window is 640 x 480 including its bars. The width needs scrolling and the height does
    // not, so the horizontal bar takes its room from the height alone.
    window.MoveWindow(0, 0, 640, 480);
    CRect client;
    window.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 640);  // no vertical bar
    EXPECT_LT(client.Height(), 480);  // the horizontal one
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(window.GetScrollInfo(SB_HORZ, &info));
    // The range ends where the last column reaches the right edge: 2000 - 640 = 1360, not at the
    // picture's width.
    EXPECT_EQ(info.nMax, 2000 - 640);
    // The axis that fits stays centred, within the height that the bar leaves.
    EXPECT_EQ(window.PictureOrigin().y, (client.Height() - 100) / 2);
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so one line to the right is scrolled: three
    // steps of 9, which is 27 pixels.
    window.SendMessage(WM_HSCROLL, SB_LINEDOWN);
    EXPECT_EQ(window.m_nScrollX, 3 * CExifWindow::ScrollStep(2000, 640));
    window.SendMessage(WM_HSCROLL, SB_BOTTOM);
    EXPECT_EQ(window.m_nScrollX, 2000 - 640);
    window.SendMessage(WM_CLOSE);
    EXPECT_FALSE(window.GetSafeHwnd());
}

// Every row and column of a picture can be brought into the window: the
// window opens with the picture's size (at most 640 x 480) beside the bars it
// needs, and a bar that takes the room of the last rows (or columns) brings
// the other bar with it.
TEST_F(ExifInfoDlgTest, EveryPartOfThePictureCanBeScrolledTo)
{
    // The client size is compared for windows left as opened; for resized ones it stays empty and
    // the bars are what counts.
    struct Case {
        int width, height;
        QSize resized;  // the person's size for the window; empty: as opened
        CSize client;
        bool horizontal, vertical;
    };
    // In the last two cases the picture fits one way by 5 pixels: 100 rows in a height of 105. The
    // bar for the other axis is thicker than that and covers the last rows, so a second bar has to
    // appear.
    const Case cases[] = {
        {2000, 100, {}, {640, 100}, true, false},
        {100, 1500, {}, {100, 480}, false, true},
        {2000, 1500, {}, {640, 480}, true, true},
        {320, 240, {}, {320, 240}, false, false},
        {2000, 100, {640, 105}, {}, true, true},
        {100, 1500, {105, 480}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.resized.width() << "x"
                                        << c.resized.height());
        ASSERT_TRUE(Open("p.jpg", ExifJpeg(c.width, c.height, ExifFields{})));
        wintest::Click(m_dialog.GetWidget(), CExifInfoDlg::IDC_SHOW_PICTURE);
        CExifWindow& window = m_dialog.GetPictureWindow();
        ASSERT_TRUE(window.GetSafeHwnd());
        if (!c.resized.isEmpty())
            window.MoveWindow(0, 0, c.resized.width(), c.resized.height());
        CRect client;
        window.GetClientRect(&client);
        if (c.resized.isEmpty()) {
            EXPECT_EQ(client.Size(), c.client);
        }
        // Looks for a visible scroll bar, so a hidden one counts as absent.
        const auto shown = [&window](Qt::Orientation orientation) {
            for (const QScrollBar* bar : window.GetWidget()->findChildren<QScrollBar*>())
                if (bar->orientation() == orientation && bar->isVisible())
                    return true;
            return false;
        };
        EXPECT_EQ(shown(Qt::Horizontal), c.horizontal);
        EXPECT_EQ(shown(Qt::Vertical), c.vertical);
        // Scrolled to the end, the picture's last pixels are in the window.
        window.SendMessage(WM_HSCROLL, SB_BOTTOM);
        window.SendMessage(WM_VSCROLL, SB_BOTTOM);
        // The origin moves left and up as the window scrolls: for 2000 columns in a client of 640
        // it ends at -1360, and -1360 + 2000 = 640 just reaches the edge. A picture that fits has
        // nothing to scroll and passes as it stands.
        const CPoint origin = window.PictureOrigin();
        EXPECT_LE(origin.x + c.width, client.Width());
        EXPECT_LE(origin.y + c.height, client.Height());
        // The picture window is closed before its owner, and both before the next Open.
        window.SendMessage(WM_CLOSE);
        m_dialog.DestroyWindow();
    }
}

TEST(ExifWindowScrollStep, ThreeTimesThePicturesShareOfTheClient)
{
    // The step is 3 * picture / client in whole numbers, but at least 1: 6000 / 640 gives 9, and
    // 300 / 480 would give 0, which would make the bar's buttons do nothing. A client of 0 must
    // not be divided by.
    const std::tuple<int, int, int> cases[] = {
        {1440, 480, 9},  // three client heights: lines of 27, pages of 90 pixels
        {2000, 640, 9},
        {100, 480, 1},   // a share below one third
        {500, 0, 1},     // no client at all (minimised)
    };
    for (const auto& [picture, client, step] : cases)
        EXPECT_EQ(CExifWindow::ScrollStep(picture, client), step) << picture << " " << client;
}

} // namespace
