// The program on a copy of the sample atlas on a CD-ROM drive whose sheet
// of central Tokyo, or whose palette, is damaged: what the user is told,
// what the map shows, and that the message neither comes back at every
// paint nor moves the map.

#include "sampleprogramtest.h"

#include "support/imagecheck.h"
#include "support/messageboxrecorder.h"
#include "support/sampleatlas.h"
#include "support/winsupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// The 1:30,000 sheet under the Imperial Palace's East Gardens, as the book
// names it.
constexpr const char* kSheet = "K:\\SAMPLE\\BLR\\T0030\\P14.BLR";

// Counts the paints the window system asks of a widget.
class CPaintCounter : public QObject {
public:
    explicit CPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int m_nPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_nPaints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class DamagedAtlasTest : public SampleProgramTest {
protected:
    DamagedAtlasTest() : SampleProgramTest(std::make_unique<SampleProgramMachine>("cdrom")) {}

    // The map control's disc message while it shows (its text is control
    // 218), else null.
    static QWidget* DiscMessage()
    {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == "218" && qobject_cast<QLabel*>(widget) && widget->window()->isVisible())
                return widget->window();
        return nullptr;
    }
    static QString TextOf(QWidget* message) { return message->findChild<QLabel*>("218")->text(); }
    // Lets what was posted happen, a bounded number of turns.
    static void Settle()
    {
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        wintest::FlushDeletes();
    }
    QImage Paint() const
    {
        Map().Invalidate(FALSE);
        Map().UpdateWindow();
        return Map().GetBackingImage()->copy();
    }
    std::string Sheet() const { return m_machine->Native(kSheet); }
};

// Each damage in turn, the sheet whole again after each: the message tells
// of it once, with the rest of the map drawn, and no later sheet of the
// same paint closes it; nothing paints over and over. Closing it (the close
// box: Cancel) repaints the map with the sheet left to the wider layer and
// keeps the map where the user moved it, not at the area's saved place.
TEST_F(DamagedAtlasTest, ADamagedSheetIsToldOfOnceAndTheMapStaysWhereItIs)
{
    {
        ProgramRun run;
        ASSERT_TRUE(Start(run));
        ASSERT_TRUE(Map().MoveTo(Msec(kMiddleOfTokyoBay.latitude), Msec(kMiddleOfTokyoBay.longitude), lmNoChange,
                                 600000));
        run.Close();
    }
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_EQ(Map().GetLayerScale(), 600000) << "the area's saved place";
    const POINT palace{Msec(kPalaceGardens.latitude), Msec(kPalaceGardens.longitude)};
    ASSERT_TRUE(Map().MoveTo(palace.x, palace.y, lmNoChange, 30000));
    const QImage whole = Paint();
    const POINT shown = PixelOf(palace);

    const QString unavailable =
        QString::fromUtf8("現在この地域は使用できません。\n") + QString::fromStdString(Sheet()) + ": ";
    struct Damage {
        const char* what;
        void (*apply)(const std::string& path);
        QString says;
    };
    const Damage damages[] = {
        {"removed", [](const std::string& path) { std::filesystem::remove(path); },
         QString::fromUtf8("ｳﾞｨｽﾄﾗｰﾉ98  の CD-ROM を挿入してください。"
                           "あるいは、現在挿入されているCD-ROMの地域に変更してください。")},
        {"truncated", [](const std::string& path) { std::filesystem::resize_file(path, 2000); },
         unavailable + QString::fromUtf8("ファイルが途中で切れています: タイルの索引がファイルの終わりを越えています")},
        {"tiles overwritten", ZeroSheetTiles,
         unavailable + QString::fromUtf8("タイルが壊れているか、ファイルの外を指しています")},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        damage.apply(Sheet());
        const QImage damaged = Paint();
        const QPointer<QWidget> message = DiscMessage();
        ASSERT_TRUE(message);
        EXPECT_EQ(TextOf(message).toStdString(), damage.says.toStdString());
        int changed = 0;
        int kept = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const bool same = damaged.pixel(x, y) == whole.pixel(x, y);
                changed += !same && std::abs(x - shown.x) < 20 && std::abs(y - shown.y) < 20;
                kept += same;
            }
        }
        EXPECT_GT(changed, 50) << "the wider layer shows where the sheet is " << SavedAs(damaged, "damaged");
        EXPECT_GT(kept, whole.width() * whole.height() / 4) << "the other sheets are drawn";

        Settle();
        const CPaintCounter paints(Widget());
        Settle();
        ASSERT_TRUE(message) << "closed by a sheet drawn after the damaged one";
        EXPECT_EQ(DiscMessage(), message.data()) << "no other message";
        EXPECT_EQ(paints.m_nPaints, 0);

        message->close();
        Settle();
        EXPECT_EQ(DiscMessage(), nullptr) << "not asked again";
        EXPECT_EQ(Map().GetLayerScale(), 30000) << "not at the saved place";
        EXPECT_EQ(PixelOf(palace).x, shown.x);
        EXPECT_EQ(PixelOf(palace).y, shown.y);
        EXPECT_TRUE(Map().GetBackingImage()->copy() == damaged) << "repainted as before";

        std::filesystem::copy_file(KIV_SAMPLE_DIR "/BLR/T0030/P14.BLR", Sheet(),
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_TRUE(Paint() == whole) << "whole again";
        Settle();
    }
}

// A palette cut short keeps the program from starting, and the message
// says which file and what is wrong with it.
TEST_F(DamagedAtlasTest, ADamagedPaletteIsNamedWithWhatIsWrongWithIt)
{
    std::filesystem::resize_file(m_machine->Native("K:\\SAMPLE\\Normal.pal"), 1000);
    const wintest::MessageBoxRecorder told;
    ProgramRun run;
    EXPECT_FALSE(run.Start());
    ASSERT_EQ(told.Texts().size(), 1u);
    EXPECT_EQ(told.Texts()[0], "設定を読み込めないため、ｳﾞｨｽﾄﾗｰﾉ98 を起動できません。\n" +
                                   m_machine->Native("K:\\SAMPLE\\Normal.pal") +
                                   ": ファイルが途中で切れています: 1368バイトのヘッダより短いファイルです");
}

} // namespace
