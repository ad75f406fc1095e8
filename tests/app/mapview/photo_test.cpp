// A photograph taken in Yokohama opened by the program on the sample
// atlas with the real map control: its dialog, its place marked on the
// map, its picture window, a new place double-clicked on the map and saved
// into the file.

#include "sampleprogramtest.h"

#include "app/handingover.h"
#include "app/mapseen.h"
#include "app/menuuser.h"
#include "app/refusedend.h"

#include "app/export/datumselectdlg.h"
#include "app/export/exifeditdlg.h"
#include "app/export/exifformats.h"
#include "app/export/exifinfodlg.h"
#include "app/shell/mainframe.h"
#include "platform/files/nativepath.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "support/dialogdriver.h"
#include "support/imagecheck.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace programtest;
using namespace photofixtures;

// Yokohama's harbour on the world datum.
ExifFields YokohamaPhoto()
{
    ExifFields fields;
    fields.title = "Yokohama";
    fields.position.latitude = {{35, 1}, {26, 1}, {3000, 100}};    // 35°26'30"N
    fields.position.longitude = {{139, 1}, {38, 1}, {2400, 100}};  // 139°38'24"E
    fields.position.datum = "WGS84";
    fields.thumbnail = SolidJpeg(40, 30, 200, 40, 40);
    return fields;
}

// A question of the program, a modal dialog with its title, which comes
// inside an open, a save or the program's closing: answered whenever it
// shows, as the person answers it, and counted.
class QuestionAnswerer {
public:
    QuestionAnswerer(const char* title, std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this, title = QString::fromUtf8(title)] {
            if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->windowTitle() == title) {
                ++m_nAsked;
                m_answer(dialog);
            }
        });
        m_poll.start(10);
    }

    int m_nAsked = 0;

private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_poll;
};

// The edit dialog's question (dialog 143 "EXIF編集").
class EditQuestionAnswerer : public QuestionAnswerer {
public:
    explicit EditQuestionAnswerer(int nAnswer)
        : QuestionAnswerer("EXIF編集", [this](QWidget* dialog) { wintest::Click(dialog, m_nAnswer); }),
          m_nAnswer(nAnswer)
    {
    }

    int m_nAnswer;  // IDOK "はい", IDCANCEL "いいえ"
};

// The question a photo with a place and no datum tag asks as it is read
// (dialog 198), answered with the datum's check button and OK.
class DatumQuestionAnswerer : public QuestionAnswerer {
public:
    explicit DatumQuestionAnswerer(int nDatum)
        : QuestionAnswerer("測地系ﾃﾞｰﾀがありません！", [nDatum](QWidget* dialog) {
              wintest::Find<QAbstractButton>(dialog, nDatum)->click();
              wintest::Click(dialog, IDOK);
          })
    {
    }
};

// A photo's place as its file writes it: the references and the rationals.
std::string PlaceTags(const platform::photo::ExifGpsRecord& gps)
{
    std::string tags;
    const auto axis = [&tags](const char* ref, const platform::photo::ExifRational* parts) {
        tags += std::string(ref, strnlen(ref, 4));
        for (int i = 0; i < 3; ++i)
            tags += " " + std::to_string(parts[i].numerator) + "/" + std::to_string(parts[i].denominator);
        tags += "; ";
    };
    axis(gps.latitudeRef, gps.latitude);
    axis(gps.longitudeRef, gps.longitude);
    return tags;
}

class PhotoProgramTest : public SampleProgramTest {
protected:
    void TearDown() override
    {
        SetFileDialogAnswerer(nullptr);
    }
    CExifInfoDlg& Dialog() const { return m_frame->m_dlgExifInfo; }
    // The Yokohama photo written into the test's folder: its path.
    std::string WriteYokohamaPhoto()
    {
        m_folder.Write("yokohama.jpg", ExifJpeg(320, 240, YokohamaPhoto()));
        return m_folder / "yokohama.jpg";
    }
    // The Yokohama photo, written and chosen in the file dialog that the
    // open command of the File menu shows.
    void OfferYokohamaPhoto()
    {
        const std::string path = WriteYokohamaPhoto();
        SetFileDialogAnswerer([path](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return IDOK;
        });
    }
    // Open dialogs choose the photo; the save's file dialog, keeping the
    // name it offers, is answered so.
    void AnswerFileDialogs(const std::string& opened, int nSave)
    {
        SetFileDialogAnswerer([opened, nSave](const CFileDialogRequest& request, CString& chosen) -> int {
            if (!request.bOpenFileDialog)
                return nSave;
            chosen = opened.c_str();
            return IDOK;
        });
    }
    // "ﾃﾞｰﾀ編集" on the photo's dialog and the title typed in its edit
    // dialog: that dialog, or none when it did not open or take the title.
    CExifEditDlg* EditTitle(const char* text) const
    {
        if (!Dialog().GetSafeHwnd())
            return nullptr;
        wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
        CExifEditDlg* edit = Dialog().GetEditDialog();
        if (!edit || !edit->GetSafeHwnd())
            return nullptr;
        TitleField(*edit)->setText(text);
        return edit->m_bModified ? edit : nullptr;
    }
    static QLineEdit* TitleField(const CExifEditDlg& edit)
    {
        return wintest::Find<QLineEdit>(edit.GetWidget(), CExifEditDlg::IDC_TITLE);
    }
    // The texts of the dialog's items, one blank between each.
    static std::string TextsOf(const CWnd& dialog, std::initializer_list<int> items)
    {
        std::string texts;
        for (const int nID : items) {
            CString text;
            dialog.GetDlgItemText(nID, text);
            texts += (texts.empty() ? "" : " ") + text.str();
        }
        return texts;
    }
    // The map as drawn, marks included.
    QImage Drawn() const
    {
        Map().Invalidate(FALSE);
        Map().UpdateWindow();
        return Map().GetBackingImage()->copy();
    }
    CKivView* View() const
    {
        POSITION position = m_doc->GetFirstViewPosition();
        return dynamic_cast<CKivView*>(m_doc->GetNextView(position));
    }
    // Whether the view's blue mark is drawn at the pixel.
    static bool MarkAt(const QImage& image, POINT pixel) { return image.pixel(pixel.x, pixel.y) == qRgb(0, 0, 255); }
    // Whether the application's pick icon is drawn centred on the pixel
    // (give or take the mouse's rounding): its opaque pixels in place,
    // but for the marks drawn over its middle.
    static bool PickIconAt(const QImage& image, POINT pixel)
    {
        const QImage icon = QImage(QStringLiteral(":/vstrn98/icons/130")).convertToFormat(QImage::Format_ARGB32);
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
                int opaque = 0, same = 0;
                for (int y = 0; y < icon.height(); ++y)
                    for (int x = 0; x < icon.width(); ++x) {
                        const int ix = pixel.x + ox - 16 + x, iy = pixel.y + oy - 16 + y;
                        if (qAlpha(icon.pixel(x, y)) < 200 || (std::abs(x - 16) <= 6 && std::abs(y - 16) <= 6) ||
                            !image.valid(ix, iy))
                            continue;
                        ++opaque;
                        same += (image.pixel(ix, iy) & 0xFFFFFF) == (icon.pixel(x, y) & 0xFFFFFF);
                    }
                if (opaque > 50 && same * 100 >= opaque * 95)
                    return true;
            }
        return false;
    }

    TempFolder m_folder;
};

TEST_F(PhotoProgramTest, APhotoIsShownOnTheMapAndGetsItsNewPlace)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    const wintest::MessageBoxRecorder boxes;
    const std::string path = WriteYokohamaPhoto();
    ASSERT_TRUE(m_doc->OnOpenDocument(path.c_str()));
    ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
    EXPECT_TRUE(Dialog().m_bHasPosition);

    // "位置表示": the map shows the photo's place (Tokyo datum) at its centre,
    // with the mark there.
    const POINT place{Dialog().m_nPhotoLatitude, Dialog().m_nPhotoLongitude};
    wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_SHOW_POSITION);
    CRect client;
    Map().GetClientRect(&client);
    const POINT shown = PixelOf(place);
    EXPECT_LE(std::abs(shown.x - client.Width() / 2), 2);
    EXPECT_LE(std::abs(shown.y - client.Height() / 2), 2);
    EXPECT_TRUE(View()->m_bViewMark);
    EXPECT_TRUE(MarkAt(Drawn(), shown));

    // "画像表示": the picture at its size, then closed again.
    wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_SHOW_PICTURE);
    CExifWindow& window = Dialog().GetPictureWindow();
    ASSERT_NE(window.GetSafeHwnd(), 0u);
    window.MoveWindow(0, 0, 400, 300);
    window.Invalidate(TRUE);
    window.UpdateWindow();
    EXPECT_EQ(window.GetBackingImage()->pixel(39, 30), qRgb(192, 192, 192));
    EXPECT_NEAR(QColor(window.GetBackingImage()->pixel(40, 30)).red(), 200, 8);
    window.SendMessage(WM_CLOSE);

    // "ﾃﾞｰﾀ編集", then a double click on the map: the mark goes there.
    wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
    CExifEditDlg* edit = Dialog().GetEditDialog();
    ASSERT_TRUE(edit && edit->GetSafeHwnd());
    const POINT clicked{client.Width() / 2 + 60, client.Height() / 2 - 40};
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(clicked.x, clicked.y));
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(clicked.x, clicked.y));
    const POINT picked = GroundAt(clicked);
    EXPECT_NEAR(Dialog().m_nPickedLatitude, picked.x, 2);  // the mouse's own rounding
    EXPECT_NEAR(Dialog().m_nPickedLongitude, picked.y, 2);
    EXPECT_TRUE(MarkAt(Drawn(), clicked));
    EXPECT_TRUE(edit->m_bModified);

    // Saved into the photo itself and read again: the new place, on the
    // Tokyo datum now.
    SetFileDialogAnswerer([](const CFileDialogRequest&, CString&) { return IDOK; });
    wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
    ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
    EXPECT_FALSE(Dialog().m_bPhotoWgs84);
    EXPECT_NEAR(Dialog().m_nPhotoLatitude, picked.x, 100);  // seconds to a tenth
    EXPECT_NEAR(Dialog().m_nPhotoLongitude, picked.y, 100);
    const auto handle = platform::photo::OpenPhoto(path);
    ASSERT_TRUE(handle);
    EXPECT_STREQ(handle->exif.gps.mapDatum, "TOKYO");
    EXPECT_EQ(handle->exif.title, "Yokohama");
    EXPECT_TRUE(boxes.Texts().empty());
    Dialog().DestroyWindow();
    EXPECT_FALSE(View()->m_bViewMark);
}

// A photo's datum as the program comes to read it: the file's tag, or the
// answer to the question that a place without one asks.
struct DatumOfAPhoto {
    const char* name;
    const char* tag;    // the file's GPSMapDatum; "" none
    int nAnswer;        // the question's check button; 0: no question
    const char* saved;  // the file's datum after a title edit
};

const DatumOfAPhoto kDatumsOfPhotos[] = {
    {"no tag, answered WGS84", "", CDatumSelectDlg::IDC_WGS84, "WGS84"},
    {"no tag, answered TOKYO", "", CDatumSelectDlg::IDC_TOKYO, "TOKYO"},
    {"tag WGS84", "WGS84", 0, "WGS84"},
    {"tag WGS-84", "WGS-84", 0, "WGS-84"},
    {"tag TOKYO", "TOKYO", 0, "TOKYO"},
};

// A place double-clicked on the map that no edit takes (none is open, or the
// one open is cancelled afterwards) changes nothing of the photo: a title
// edit saved afterwards writes its place and datum as they were read, and
// the photo is read again at its place to the millisecond, the map centred
// there, without a word.
TEST_F(PhotoProgramTest, APickNoEditTookLeavesThePhotoInItsPlaceThroughATitleEdit)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    const wintest::MessageBoxRecorder boxes;
    CRect client;
    Map().GetClientRect(&client);
    const POINT middle{client.Width() / 2, client.Height() / 2};
    const auto doubleClick = [this, middle] {
        const QPoint clicked(middle.x + 60, middle.y - 40);
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, clicked);
        Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, clicked);
    };
    struct Pick {
        const char* what;
        std::function<void()> pick;
    };
    const Pick picks[] = {
        {"picked with no edit open", doubleClick},
        {"picked in an edit then cancelled",
         [&] {
             wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
             CExifEditDlg* edit = Dialog().GetEditDialog();
             ASSERT_TRUE(edit && edit->GetSafeHwnd());
             doubleClick();
             EXPECT_TRUE(edit->m_bModified) << "the edit took the place";
             wintest::Click(edit->GetWidget(), IDCANCEL);
             ASSERT_FALSE(edit->GetSafeHwnd());
         }},
    };
    int round = 0;
    for (const DatumOfAPhoto& datum : kDatumsOfPhotos)
        for (const Pick& pick : picks) {
            SCOPED_TRACE(std::string(datum.name) + ", " + pick.what);
            ExifFields fields = YokohamaPhoto();
            fields.position.datum = datum.tag;
            const std::string name = "photo" + std::to_string(++round) + ".jpg";
            m_folder.Write(name, ExifJpeg(320, 240, fields));
            const std::string path = m_folder / name;
            AnswerFileDialogs(path, IDOK);  // the save keeps the photo's name
            const DatumQuestionAnswerer question(datum.nAnswer);
            const int asked = datum.nAnswer ? 1 : 0;
            PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
            ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
            EXPECT_EQ(question.m_nAsked, asked);
            const POINT place{Dialog().m_nPhotoLatitude, Dialog().m_nPhotoLongitude};
            const auto read = platform::photo::OpenPhoto(path);
            ASSERT_TRUE(read);

            pick.pick();
            CExifEditDlg* edit = EditTitle("Harbour");
            ASSERT_TRUE(edit);
            wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
            ASSERT_FALSE(edit->GetSafeHwnd());

            // The program read the photo again: at its place, the map
            // centred there, and asked nothing more.
            ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
            EXPECT_EQ(TextsOf(Dialog(), {CExifInfoDlg::IDC_TITLE}), "Harbour");
            EXPECT_EQ(Dialog().m_nPhotoLatitude, place.x);
            EXPECT_EQ(Dialog().m_nPhotoLongitude, place.y);
            const POINT shown = PixelOf(place);
            EXPECT_LE(std::abs(shown.x - middle.x), 2);
            EXPECT_LE(std::abs(shown.y - middle.y), 2);
            EXPECT_EQ(question.m_nAsked, asked);
            // The file: its place as it was, and its datum.
            const auto written = platform::photo::OpenPhoto(path);
            ASSERT_TRUE(written);
            EXPECT_EQ(written->exif.title, "Harbour");
            EXPECT_EQ(PlaceTags(written->exif.gps), PlaceTags(read->exif.gps));
            EXPECT_STREQ(written->exif.gps.mapDatum, datum.saved);
            wintest::Click(Dialog().GetWidget(), IDOK);  // "閉じる"
            ASSERT_EQ(Dialog().GetSafeHwnd(), 0u);
        }
    EXPECT_TRUE(boxes.Texts().empty()) << ::testing::PrintToString(boxes.Texts());
}

// The same title edit saved by "はい" at the program's end, which a later
// question then refuses: the photo is read again at its place too.
TEST_F(PhotoProgramTest, APickNoEditTookLeavesThePhotoInItsPlaceThroughASaveAtARefusedEnd)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ExifFields fields = YokohamaPhoto();
    fields.position.datum = "";
    m_folder.Write("yokohama.jpg", ExifJpeg(320, 240, fields));
    const std::string path = m_folder / "yokohama.jpg";
    AnswerFileDialogs(path, IDOK);
    const DatumQuestionAnswerer datum(CDatumSelectDlg::IDC_WGS84);
    PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
    ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
    ASSERT_EQ(datum.m_nAsked, 1);
    const POINT place{Dialog().m_nPhotoLatitude, Dialog().m_nPhotoLongitude};
    const auto read = platform::photo::OpenPhoto(path);
    ASSERT_TRUE(read);
    CRect client;
    Map().GetClientRect(&client);
    const QPoint clicked(client.Width() / 2 + 60, client.Height() / 2 - 40);
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, clicked);
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, clicked);
    CExifEditDlg* edit = EditTitle("Harbour");
    ASSERT_TRUE(edit);
    {
        DocumentAskedAtTheEnd end(run);
        {
            EditQuestionAnswerer question(IDOK);
            ASSERT_TRUE(end.End(IDCANCEL));
            EXPECT_EQ(question.m_nAsked, 1);
        }
        EXPECT_EQ(end.Asked().size(), 1u) << ::testing::PrintToString(end.Asked());  // the document's
        ASSERT_EQ(run.m_app.m_pMainWnd, m_frame);
        ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
        EXPECT_EQ(TextsOf(Dialog(), {CExifInfoDlg::IDC_TITLE}), "Harbour");
        EXPECT_EQ(Dialog().m_nPhotoLatitude, place.x);
        EXPECT_EQ(Dialog().m_nPhotoLongitude, place.y);
        EXPECT_EQ(datum.m_nAsked, 1);
        const auto written = platform::photo::OpenPhoto(path);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->exif.title, "Harbour");
        EXPECT_EQ(PlaceTags(written->exif.gps), PlaceTags(read->exif.gps));
        EXPECT_STREQ(written->exif.gps.mapDatum, "WGS84");
        ASSERT_TRUE(edit->GetSafeHwnd());
        wintest::Click(edit->GetWidget(), IDCANCEL);  // nothing left to ask
    }
}

// A photo without a place opened after one on the world datum: its title
// edit writes the datum of a place it has none of as the maps' datum, not
// the photo before it's.
TEST_F(PhotoProgramTest, APhotoWithoutAPlaceIsGivenNoDatumOfThePhotoBefore)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    const wintest::MessageBoxRecorder boxes;
    ExifFields noPlace;
    noPlace.title = "Park";
    noPlace.gps = false;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"park.jpg", ExifJpeg(64, 48, noPlace)},
        {"plain.jpg", SolidJpeg(64, 48, 40, 120, 200)},  // no EXIF data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferYokohamaPhoto();
        PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
        ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
        ASSERT_TRUE(Dialog().m_bHasPosition);
        m_folder.Write(c.name, c.bytes);
        AnswerFileDialogs(m_folder / c.name, IDOK);
        PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(TextsOf(Dialog(), {CExifInfoDlg::IDC_FILE_NAME}), c.name);
        CExifEditDlg* edit = EditTitle("Harbour");
        ASSERT_TRUE(edit);
        wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
        ASSERT_FALSE(edit->GetSafeHwnd());
        const auto written = platform::photo::OpenPhoto(m_folder / c.name);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->exif.title, "Harbour");
        EXPECT_STREQ(written->exif.gps.mapDatum, "TOKYO");
        wintest::Click(Dialog().GetWidget(), IDOK);
        ASSERT_EQ(Dialog().GetSafeHwnd(), 0u);
    }
    EXPECT_TRUE(boxes.Texts().empty()) << ::testing::PrintToString(boxes.Texts());
}

// An answer to the edit dialog's question at the program's end (or the
// photo dialog's closing), and to the file dialog of its save.
struct EndWithAnEdit {
    const char* name;
    int nConfirm;     // IDOK "はい", IDCANCEL "いいえ"
    int nFileDialog;  // the save's file dialog, after "はい"
    bool bReadOnly;   // the photo cannot be written over
    bool bEnds;       // the question lets the program end (the dialog close)
    const char* datum;  // the photo's afterwards, its place edited
};

void PrintTo(const EndWithAnEdit& way, std::ostream* out) { *out << way.name; }

const EndWithAnEdit kEndsWithAnEdit[] = {
    {"YesSaves", IDOK, IDOK, false, true, "TOKYO"},
    {"NoLeavesThePhoto", IDCANCEL, IDOK, false, true, "WGS84"},
    {"SaveCancelled", IDOK, IDCANCEL, false, false, "WGS84"},
    {"PhotoReadOnly", IDOK, IDOK, true, false, "WGS84"},
};

class PhotoEndTest : public PhotoProgramTest, public ::testing::WithParamInterface<EndWithAnEdit> {};

// The program ended (ファイル > 終了) while the edit dialog holds a new
// place: the dialog asks as its close box does, once. "はい" saves into the
// photo and "いいえ" leaves it, and the program ends; a save that is not
// made (its file dialog cancelled, a photo that cannot be written) keeps
// the program with the dialog and its place, as the dialog's own "OK" keeps
// the dialog.
TEST_P(PhotoEndTest, TheEditDialogAsksOnceAndASaveNotMadeKeepsTheProgram)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    const wintest::MessageBoxRecorder boxes;
    const std::string path = WriteYokohamaPhoto();
    ASSERT_TRUE(m_doc->OnOpenDocument(path.c_str()));
    wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
    CExifEditDlg* edit = Dialog().GetEditDialog();
    ASSERT_TRUE(edit && edit->GetSafeHwnd());
    CRect client;
    Map().GetClientRect(&client);
    const POINT clicked{client.Width() / 2 + 60, client.Height() / 2 - 40};
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(clicked.x, clicked.y));
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(clicked.x, clicked.y));
    ASSERT_TRUE(edit->m_bModified);
    const auto placeShown = [edit] {
        return TextsOf(*edit, {CExifEditDlg::IDC_LATITUDE_DEGREES, CExifEditDlg::IDC_LATITUDE_MINUTES,
                               CExifEditDlg::IDC_LATITUDE_SECONDS});
    };
    const std::string picked = placeShown();

    if (GetParam().bReadOnly)
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const int nFileDialog = GetParam().nFileDialog;
    SetFileDialogAnswerer([nFileDialog](const CFileDialogRequest&, CString&) { return nFileDialog; });
    EditQuestionAnswerer question(GetParam().nConfirm);
    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_APP_EXIT));
    if (GetParam().bEnds) {
        ASSERT_TRUE(wintest::PumpUntil([&] { return run.m_app.m_pMainWnd == nullptr; }));
        EXPECT_EQ(question.m_nAsked, 1);
    } else {
        EXPECT_EQ(question.m_nAsked, 1);
        ASSERT_EQ(run.m_app.m_pMainWnd, m_frame);
        ASSERT_EQ(Dialog().GetEditDialog(), edit);
        EXPECT_TRUE(edit->GetSafeHwnd() && edit->IsWindowVisible());
        EXPECT_EQ(placeShown(), picked);
        EXPECT_TRUE(MarkAt(Drawn(), clicked));
        // Asked again, "いいえ" ends the program.
        question.m_nAnswer = IDCANCEL;
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_APP_EXIT));
        ASSERT_TRUE(wintest::PumpUntil([&] { return run.m_app.m_pMainWnd == nullptr; }));
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    const auto handle = platform::photo::OpenPhoto(path);
    ASSERT_TRUE(handle);
    EXPECT_STREQ(handle->exif.gps.mapDatum, GetParam().datum);
    const std::vector<std::string> told =
        GetParam().bReadOnly ? std::vector<std::string>{"このﾌｧｲﾙは読取専用です。"} : std::vector<std::string>{};
    EXPECT_EQ(boxes.Texts(), told);
}

INSTANTIATE_TEST_SUITE_P(Answers, PhotoEndTest, ::testing::ValuesIn(kEndsWithAnEdit),
                         [](const ::testing::TestParamInfo<EndWithAnEdit>& info) {
                             return std::string(info.param.name);
                         });

// The photo's dialog closed by the person (閉じる, Escape, its close box)
// while its edit dialog holds a new title: the edit dialog asks as at the
// program's end. "いいえ" and a save made close both dialogs; a save not
// made (its file dialog cancelled, a photo that cannot be written) keeps
// both with the title typed, and the photo as it was.
TEST_F(PhotoProgramTest, ClosingThePhotoDialogKeepsAnEditWhoseSaveWasNotMade)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    wintest::MessageBoxRecorder boxes;
    const std::string path = WriteYokohamaPhoto();
    const auto escape = [](CWnd& dialog) { wintest::Type(dialog.GetWidget(), Qt::Key_Escape); };
    const auto closeBox = [](CWnd& dialog) { dialog.GetWidget()->close(); };
    const auto closeButton = [](CWnd& dialog) { wintest::Click(dialog.GetWidget(), IDOK); };
    struct Closing {
        const char* what;
        std::function<void(CWnd&)> close;
    };
    const Closing closings[] = {{"閉じる", closeButton}, {"Escape", escape}, {"close box", closeBox}};
    for (const Closing& closing : closings)
        for (const EndWithAnEdit& answer : kEndsWithAnEdit) {
            SCOPED_TRACE(std::string(closing.what) + ", " + answer.name);
            const bool saved = answer.bEnds && answer.nConfirm == IDOK;
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
            m_folder.Write("yokohama.jpg", ExifJpeg(320, 240, YokohamaPhoto()));
            const std::string photo = m_folder.Read("yokohama.jpg");
            AnswerFileDialogs(path, answer.nFileDialog);
            PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
            CExifEditDlg* edit = EditTitle("Harbour");
            ASSERT_TRUE(edit);
            QLineEdit* title = TitleField(*edit);
            if (answer.bReadOnly)
                std::filesystem::permissions(path, std::filesystem::perms::owner_read);

            boxes.Clear();
            {
                EditQuestionAnswerer question(answer.nConfirm);
                closing.close(Dialog());
                EXPECT_EQ(question.m_nAsked, 1);
            }
            const std::vector<std::string> told =
                answer.bReadOnly ? std::vector<std::string>{"このﾌｧｲﾙは読取専用です。"} : std::vector<std::string>{};
            EXPECT_EQ(boxes.Texts(), told);

            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
            if (saved) {
                const auto handle = platform::photo::OpenPhoto(path);
                ASSERT_TRUE(handle);
                EXPECT_EQ(handle->exif.title, "Harbour");
            } else {
                EXPECT_EQ(m_folder.Read("yokohama.jpg"), photo);
            }
            if (answer.bEnds) {
                EXPECT_EQ(Dialog().GetSafeHwnd(), 0u);
                EXPECT_FALSE(edit->GetSafeHwnd());
                continue;
            }
            EXPECT_NE(Dialog().GetSafeHwnd(), 0u);
            EXPECT_EQ(Dialog().GetEditDialog(), edit);
            EXPECT_TRUE(edit->GetSafeHwnd());
            if (!Dialog().GetSafeHwnd() || !edit->GetSafeHwnd())
                continue;
            EXPECT_TRUE(Dialog().IsWindowVisible());
            EXPECT_TRUE(edit->IsWindowVisible());
            EXPECT_EQ(title->text(), "Harbour");
            EXPECT_TRUE(edit->m_bModified);
            // The edit dropped by its ｷｬﾝｾﾙ: nothing is left to ask.
            wintest::Click(edit->GetWidget(), IDCANCEL);
            closeButton(Dialog());
            ASSERT_EQ(Dialog().GetSafeHwnd(), 0u);
        }
}

// The program's end asked for while the edit dialog holds a new title and
// place, "はい" saving them into the photo, and the end then refused by a
// later question (the document's, cancelled): the photo's dialog shows what
// was saved, the map stays where the end found it (the place an end
// stores), and the edit, ended, puts the mark on the photo's new place.
TEST_F(PhotoProgramTest, APhotoSavedAtAnEndThatIsRefusedShowsWhatWasSaved)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    OfferYokohamaPhoto();  // and saved over itself
    PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
    CExifEditDlg* edit = EditTitle("Harbour");
    ASSERT_TRUE(edit);
    CRect client;
    Map().GetClientRect(&client);
    const POINT middle{client.Width() / 2, client.Height() / 2};
    const POINT clicked{middle.x + 60, middle.y - 40};
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(clicked.x, clicked.y));
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(clicked.x, clicked.y));
    ASSERT_TRUE(edit->m_bModified);
    const POINT pickedGround = GroundAt(clicked);
    const std::string picked = TextsOf(*edit, {CExifEditDlg::IDC_LATITUDE_DEGREES, CExifEditDlg::IDC_LATITUDE_MINUTES,
                                               CExifEditDlg::IDC_LATITUDE_SECONDS});
    const POINT centre = GroundAt(middle);
    {
        DocumentAskedAtTheEnd end(run);
        {
            EditQuestionAnswerer question(IDOK);
            ASSERT_TRUE(end.End(IDCANCEL));
            EXPECT_EQ(question.m_nAsked, 1);
        }
        // The document's question, which names its file, and no other box.
        EXPECT_EQ(end.Asked().size(), 1u) << ::testing::PrintToString(end.Asked());
        ASSERT_EQ(run.m_app.m_pMainWnd, m_frame);
        const auto handle = platform::photo::OpenPhoto(m_folder / "yokohama.jpg");
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->exif.title, "Harbour");

        ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
        EXPECT_EQ(TextsOf(Dialog(), {CExifInfoDlg::IDC_TITLE}), "Harbour");
        EXPECT_EQ(TextsOf(Dialog(), {CExifInfoDlg::IDC_LATITUDE_DEGREES, CExifInfoDlg::IDC_LATITUDE_MINUTES,
                                     CExifInfoDlg::IDC_LATITUDE_SECONDS}),
                  picked);
        const POINT after = GroundAt(middle);
        EXPECT_EQ(after.x, centre.x);
        EXPECT_EQ(after.y, centre.y);

        ASSERT_TRUE(edit->GetSafeHwnd());
        wintest::Click(edit->GetWidget(), IDCANCEL);  // nothing left to ask
        const POINT place = PixelOf(POINT{Dialog().m_nPhotoLatitude, Dialog().m_nPhotoLongitude});
        EXPECT_LE(std::abs(place.x - middle.x), 2);
        EXPECT_LE(std::abs(place.y - middle.y), 2);
        EXPECT_TRUE(MarkAt(Shown(), place)) << SavedAs(Shown(), "saved-at-refused-end");
        EXPECT_NEAR(Dialog().m_nPhotoLatitude, pickedGround.x, 100);  // seconds to a tenth
    }
}

// Another photo opened while the edit dialog holds a new title, in each way
// a person opens one: the edit dialog asks as its own close does, once. A
// save not made (its file dialog cancelled, a photo that cannot be written)
// keeps the photo shown, both dialogs with the title typed, the frame's
// title and the recent files as they were; "いいえ" and a save made open the
// other photo.
TEST_F(PhotoProgramTest, AnotherPhotoOpenedOverAnEditAsksAsTheEditsCloseDoes)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    wintest::MessageBoxRecorder boxes;
    const std::string path = m_folder / "yokohama.jpg";
    std::string other;  // the other photo of the case
    struct Way {
        const char* what;
        std::function<void()> open;
    };
    const Way byKey{"Ctrl+O", [&] { PressKey(m_frame, Qt::Key_O, Qt::ControlModifier); }};
    // Opened before the edited one, the other photo's row is the second.
    const Way byRow{"its recent-file row", [&] { ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FILE_MRU_FILE1 + 1)); }};
    const Way byHandOver{"handed over", [&] { EXPECT_EQ(HandOver(other), std::optional<LRESULT>(TRUE)); }};
    struct Case {
        const Way& way;
        const EndWithAnEdit& answer;
    };
    const Case cases[] = {
        {byKey, kEndsWithAnEdit[0]}, {byKey, kEndsWithAnEdit[1]},      {byKey, kEndsWithAnEdit[2]},
        {byKey, kEndsWithAnEdit[3]}, {byRow, kEndsWithAnEdit[2]}, {byHandOver, kEndsWithAnEdit[2]},
    };
    int round = 0;
    for (const Case& c : cases) {
        const EndWithAnEdit& answer = c.answer;
        SCOPED_TRACE(std::string(c.way.what) + ", " + answer.name);
        // A photo of its own in each round: one the document has open
        // already would only bring the frame forward.
        const std::string otherName = "park" + std::to_string(++round) + ".jpg";
        other = m_folder / otherName;
        ExifFields park;
        park.title = "Park";
        m_folder.Write(otherName, ExifJpeg(64, 48, park));
        m_folder.Write("yokohama.jpg", ExifJpeg(320, 240, YokohamaPhoto()));
        const std::string photo = m_folder.Read("yokohama.jpg");
        AnswerFileDialogs(other, answer.nFileDialog);
        PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
        AnswerFileDialogs(path, answer.nFileDialog);
        PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
        AnswerFileDialogs(other, answer.nFileDialog);
        CExifEditDlg* edit = EditTitle("Harbour");
        ASSERT_TRUE(edit);
        QLineEdit* title = TitleField(*edit);
        if (answer.bReadOnly)
            std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        const auto recentRows = [this] {
            return MenuRow(m_frame, ID_FILE_MRU_FILE1)->text() + " | " + MenuRow(m_frame, ID_FILE_MRU_FILE1 + 1)->text();
        };
        const QString rowsBefore = recentRows();
        const QString frameTitle = m_frame->GetWidget()->windowTitle();
        const auto shownFile = [this] { return TextsOf(Dialog(), {CExifInfoDlg::IDC_FILE_NAME}); };

        boxes.Clear();
        {
            EditQuestionAnswerer question(answer.nConfirm);
            c.way.open();
            ASSERT_TRUE(wintest::PumpUntil([&] { return question.m_nAsked > 0; })) << "no question";
            EXPECT_EQ(question.m_nAsked, 1);
        }
        const std::vector<std::string> told =
            answer.bReadOnly ? std::vector<std::string>{"このﾌｧｲﾙは読取専用です。"} : std::vector<std::string>{};
        EXPECT_EQ(boxes.Texts(), told);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        if (answer.bEnds && answer.nConfirm == IDOK) {
            const auto handle = platform::photo::OpenPhoto(path);
            ASSERT_TRUE(handle);
            EXPECT_EQ(handle->exif.title, "Harbour");
        } else {
            EXPECT_EQ(m_folder.Read("yokohama.jpg"), photo);
        }
        ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
        if (answer.bEnds) {
            EXPECT_EQ(shownFile(), otherName);
            EXPECT_FALSE(Dialog().GetEditDialog() && Dialog().GetEditDialog()->GetSafeHwnd());
            EXPECT_TRUE(recentRows().startsWith(QString::fromStdString("&1 " + other)));
            EXPECT_TRUE(m_frame->GetWidget()->windowTitle().startsWith(QString::fromStdString(otherName)));
        } else {
            EXPECT_EQ(shownFile(), "yokohama.jpg");
            ASSERT_EQ(Dialog().GetEditDialog(), edit);
            ASSERT_TRUE(edit->GetSafeHwnd());
            EXPECT_TRUE(edit->IsWindowVisible());
            EXPECT_EQ(title->text(), "Harbour");
            EXPECT_TRUE(edit->m_bModified);
            EXPECT_EQ(recentRows(), rowsBefore);
            EXPECT_EQ(m_frame->GetWidget()->windowTitle(), frameTitle);
            // The edit dropped by its ｷｬﾝｾﾙ: nothing is left to ask.
            wintest::Click(edit->GetWidget(), IDCANCEL);
        }
        wintest::Click(Dialog().GetWidget(), IDOK);
        ASSERT_EQ(Dialog().GetSafeHwnd(), 0u);
    }
}

// With only the photo's dialog open, a double click on the map is the
// photo's new place, and the mark is drawn there, not where it stood.
TEST_F(PhotoProgramTest, ADoubleClickMovesTheMarkToThePlaceClicked)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_TRUE(m_doc->OnOpenDocument(WriteYokohamaPhoto().c_str()));
    ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
    wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_SHOW_POSITION);
    const POINT before = PixelOf(POINT{Dialog().m_nPhotoLatitude, Dialog().m_nPhotoLongitude});
    ASSERT_TRUE(MarkAt(Drawn(), before));

    const POINT clicked{before.x + 60, before.y - 40};
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(clicked.x, clicked.y));
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(clicked.x, clicked.y));
    const POINT picked = GroundAt(clicked);
    EXPECT_NEAR(Dialog().m_nPickedLatitude, picked.x, 2);
    EXPECT_NEAR(Dialog().m_nPickedLongitude, picked.y, 2);
    const QImage drawn = Drawn();
    EXPECT_TRUE(MarkAt(drawn, clicked)) << SavedAs(drawn, "picked-mark");
    EXPECT_FALSE(MarkAt(drawn, before));
    EXPECT_TRUE(PickIconAt(drawn, clicked)) << SavedAs(drawn, "picked-mark");
    EXPECT_FALSE(PickIconAt(drawn, before));
    // The picked place goes with the photo.
    Dialog().DestroyWindow();
    EXPECT_FALSE(PickIconAt(Drawn(), clicked));
}

// The map as the person sees it: the photo's mark goes the moment its
// dialog closes, and the old mark the moment a new place is picked, with
// no scroll or other repaint of the map in between.
TEST_F(PhotoProgramTest, TheMarkLeavesTheMapWithTheDialogAndForTheNewPlace)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    const wintest::MessageBoxRecorder boxes;
    OfferYokohamaPhoto();

    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FILE_OPEN));
    ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
    const POINT photo = PixelOf(POINT{Dialog().m_nPhotoLatitude, Dialog().m_nPhotoLongitude});
    ASSERT_TRUE(MarkAt(Shown(), photo)) << SavedAs(Shown(), "photo-mark");
    wintest::Click(Dialog().GetWidget(), IDOK);  // "閉じる"
    ASSERT_EQ(Dialog().GetSafeHwnd(), 0u);
    EXPECT_FALSE(MarkAt(Shown(), photo)) << SavedAs(Shown(), "photo-closed");

    ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FILE_OPEN));
    ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
    ASSERT_TRUE(MarkAt(Shown(), photo));
    const POINT clicked{photo.x + 60, photo.y - 40};
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(clicked.x, clicked.y));
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(clicked.x, clicked.y));
    const QImage picked = Shown().copy();
    EXPECT_TRUE(PickIconAt(picked, clicked)) << SavedAs(picked, "photo-picked");
    EXPECT_FALSE(MarkAt(picked, photo)) << SavedAs(picked, "photo-picked");
    wintest::Click(Dialog().GetWidget(), IDOK);
    EXPECT_FALSE(PickIconAt(Shown(), clicked)) << SavedAs(Shown(), "photo-picked-closed");
    EXPECT_TRUE(boxes.Texts().empty()) << ::testing::PrintToString(boxes.Texts());
}

// A new place picked for a photo, step by step as the person goes: the
// photo opened with Ctrl+O, "ﾃﾞｰﾀ編集", a place double-clicked on the map,
// the edit ended, the dialog closed, each in every way the windows end.
// After every step the map shows what a fresh paint of it shows: the pick
// icon goes with the edit and the photo's mark with the dialog. (The blue
// square of the double click itself is the map's mark of it, which the next
// click takes away.)
TEST_F(PhotoProgramTest, EveryStepOfAPickedPlaceShowsTheMapAsAFreshPaintDoes)
{
    struct Case {
        const char* what;
        std::function<void(QWidget*, wintest::MessageBoxRecorder&)> endEdit;
        bool saved;
        std::function<void(QWidget*)> closeDialog;
    };
    const auto click = [](int nID) { return [nID](QWidget* window) { wintest::Click(window, nID); }; };
    const auto escape = [](QWidget* window) { wintest::SendKey(window, Qt::Key_Escape); };
    const auto closeBox = [](QWidget* window) { window->close(); };
    const Case cases[] = {
        {"ｷｬﾝｾﾙ, 閉じる", [&](QWidget* edit, auto&) { click(IDCANCEL)(edit); }, false, click(IDOK)},
        {"Escape, Escape", [&](QWidget* edit, auto&) { escape(edit); }, false, escape},
        {"close box answered いいえ, close box",
         [&](QWidget* edit, auto&) {
             wintest::WhileModal({[](QWidget* question) { wintest::Click(question, IDCANCEL); }});
             closeBox(edit);
         },
         false, closeBox},
        {"OK answered No, 閉じる",
         [&](QWidget* edit, wintest::MessageBoxRecorder& boxes) {
             boxes.Answer(IDNO);
             click(IDOK)(edit);
         },
         false, click(IDOK)},
        {"保存, 閉じる", [&](QWidget* edit, auto&) { click(CExifEditDlg::IDC_SAVE)(edit); }, true, click(IDOK)},
    };
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    // Saved over itself: the save dialog keeps the name it offers.
    const std::string path = m_folder / "yokohama.jpg";
    SetFileDialogAnswerer([path](const CFileDialogRequest& request, CString& chosen) {
        if (request.bOpenFileDialog)
            chosen = path.c_str();
        return IDOK;
    });
    const auto fresh = [this] { return RepaintedMap(Map()); };
    const auto expectAsFresh = [&](const char* step) {
        const QImage seen = Shown().copy();
        EXPECT_EQ(DifferingPixels(seen, fresh()), 0) << step << ": " << SavedAs(seen, "photo-step");
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        wintest::MessageBoxRecorder boxes;
        WriteYokohamaPhoto();
        PressKey(m_frame, Qt::Key_O, Qt::ControlModifier);
        ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
        const POINT photo = PixelOf(POINT{Dialog().m_nPhotoLatitude, Dialog().m_nPhotoLongitude});
        ASSERT_TRUE(MarkAt(Shown(), photo));
        expectAsFresh("opened");

        wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
        CExifEditDlg* edit = Dialog().GetEditDialog();
        ASSERT_TRUE(edit && edit->GetSafeHwnd());
        expectAsFresh("edit opened");

        const POINT clicked{photo.x + 60, photo.y - 40};
        QWidget* window = Widget()->window();
        const QPoint at = Widget()->mapTo(window, QPoint(clicked.x, clicked.y));
        QCursor::setPos(window->mapToGlobal(at));
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(edit->m_bModified);
        ASSERT_TRUE(PickIconAt(Shown(), clicked)) << SavedAs(Shown(), "photo-step");
        expectAsFresh("picked");

        test.endEdit(edit->GetWidget(), boxes);
        ASSERT_FALSE(Dialog().GetEditDialog() && Dialog().GetEditDialog()->GetSafeHwnd());
        ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
        // The photo's mark back on the photo, which a save moved to the
        // place picked and the map's centre.
        const POINT shown = PixelOf(POINT{Dialog().m_nPhotoLatitude, Dialog().m_nPhotoLongitude});
        const POINT picked = test.saved ? shown : clicked;
        EXPECT_FALSE(PickIconAt(Shown(), picked)) << SavedAs(Shown(), "photo-step");
        EXPECT_TRUE(MarkAt(Shown(), shown)) << SavedAs(Shown(), "photo-step");
        expectAsFresh("edit ended");

        test.closeDialog(Dialog().GetWidget());
        ASSERT_EQ(Dialog().GetSafeHwnd(), 0u);
        if (!test.saved) {
            EXPECT_FALSE(MarkAt(Shown(), photo)) << SavedAs(Shown(), "photo-step");
        }
        expectAsFresh("closed");
        EXPECT_EQ(boxes.Texts(), test.what[0] == 'O' ? std::vector<std::string>{"内容が変更されています。\n保存しますか？"}
                                                     : std::vector<std::string>{});
        // A click takes the double click's mark away for the next case.
        ClickWith(Qt::NoModifier, POINT{5, 5});
    }
}

// exiv2 writes some damaged photos (the title's value placed inside the
// TIFF header) into a copy that does not open, or that has lost its
// fields, and says it succeeded, when the edit changes that title. The
// edit reads its copy back first: the save is told as failed, and the
// photo stays as it was.
TEST_F(PhotoProgramTest, ASaveWhoseCopyDoesNotReadBackKeepsThePhoto)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    wintest::MessageBoxRecorder boxes;
    ShowImageError(platform::photo::kPhotoFileError);
    const std::vector<std::string> told = boxes.Texts();
    SetFileDialogAnswerer([](const CFileDialogRequest&, CString&) { return IDOK; });
    for (const char offset : {'\x02', '\x08'}) {
        SCOPED_TRACE(static_cast<int>(offset));
        std::string tiff = ExifTiff(YokohamaPhoto());
        tiff[10 + 8] = offset;  // IFD0's first entry, the title: its value's offset
        m_folder.Write("damaged.jpg", WithExif(SolidJpeg(320, 240, 40, 120, 200), tiff));
        const std::string photo = m_folder.Read("damaged.jpg");
        ASSERT_TRUE(m_doc->OnOpenDocument((m_folder / "damaged.jpg").c_str()));
        ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
        wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
        CExifEditDlg* edit = Dialog().GetEditDialog();
        ASSERT_TRUE(edit && edit->GetSafeHwnd());
        // A new title and a new place double-clicked on the map, then saved
        // into the photo.
        wintest::Find<QLineEdit>(edit->GetWidget(), CExifEditDlg::IDC_TITLE)->setText("Harbour");
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(200, 150));
        Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(200, 150));
        ASSERT_TRUE(edit->m_bModified);
        boxes.Clear();
        wintest::Click(edit->GetWidget(), CExifEditDlg::IDC_SAVE);
        EXPECT_EQ(boxes.Texts(), told);
        EXPECT_EQ(m_folder.Read("damaged.jpg"), photo);
        EXPECT_TRUE(edit->GetSafeHwnd()) << "the edit stays open with its fields";
        edit->DestroyWindow();
        Dialog().DestroyWindow();
    }
}

// After the photo's windows were open and closed again, the area command
// still arms the rubber band: a drag marks an area instead of moving the
// map.
TEST_F(PhotoProgramTest, AnAreaIsSelectedAfterThePhotoWindowsClosed)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    const wintest::MessageBoxRecorder boxes;
    OfferYokohamaPhoto();
    // Two photos, the second taking the first one's windows.
    for (int photo = 0; photo < 2; ++photo) {
        ASSERT_TRUE(ChooseMenuRow(m_frame, ID_FILE_OPEN));
        ASSERT_NE(Dialog().GetSafeHwnd(), 0u);
        wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_SHOW_POSITION);
        wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_SHOW_PICTURE);
        ASSERT_NE(Dialog().GetPictureWindow().GetSafeHwnd(), 0u);
        QWidget* picture = Dialog().GetPictureWindow().GetWidget();
        QCursor::setPos(picture->mapToGlobal(QPoint(20, 20)));
        wintest::SendMouse(picture, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(20, 20));
        Dialog().GetPictureWindow().SendMessage(WM_CLOSE);
    }
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(150, 150));
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, QPoint(150, 150));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(150, 150));
    wintest::Click(Dialog().GetWidget(), CExifInfoDlg::IDC_EDIT_DATA);
    ASSERT_TRUE(Dialog().GetEditDialog() && Dialog().GetEditDialog()->GetSafeHwnd());
    Dialog().GetEditDialog()->SendMessage(WM_CLOSE);
    Dialog().SendMessage(WM_CLOSE);
    ASSERT_EQ(Dialog().GetSafeHwnd(), 0u);
    QCoreApplication::processEvents();
    EXPECT_EQ(CWnd::GetCapture(), nullptr) << "no window keeps the mouse";

    ASSERT_TRUE(ChooseMenuRow(m_frame, 32791));
    EXPECT_FALSE(Map().GetMouseScroll()) << "the mouse draws the band";
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(100, 80));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(200, 160));
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(300, 240));
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(300, 240));
    CRect selected;
    View()->GetSelectionRect(selected);
    EXPECT_LE(std::abs(selected.left - 100), 1);
    EXPECT_LE(std::abs(selected.bottom - 240), 1);
    EXPECT_TRUE(boxes.Texts().empty()) << ::testing::PrintToString(boxes.Texts());
}

} // namespace
