// The map-server wizard's genres in the program on the sample atlas: a
// point registration file opened in the wizard lists its points in their
// genres; the genre dialogs move titles, add a genre and give it a style,
// a cancelled edit changing nothing; the script written carries the style
// in its group line, and run, it draws the point in that style.

#include "sampleprogramtest.h"

#include "support/dialogdriver.h"
#include "support/imagecheck.h"
#include "support/listchoice.h"
#include "support/pointrecordbytes.h"
#include "support/tempfolder.h"
#include "support/wizardstyleanswer.h"

#include "app/overlays/mapshape.h"
#include "app/points/genreobjectlist.h"
#include "app/points/wizdatalistpage.h"
#include "app/points/wizgenreassign.h"
#include "app/points/wizgenreedit.h"
#include "app/points/wizkindpages.h"
#include "app/points/wizstylepage.h"
#include "app/points/wizthemepages.h"
#include "app/shell/mainframe.h"
#include "platform/win/colordialog.h"
#include "platform/win/filedialog.h"
#include "platform/win/propertysheet.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace programtest;
using wintest::Find;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

constexpr COLORREF kChosen = RGB(0, 128, 255);

class WizardGenresProgramTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        SetColorDialogAnswerer([](const CColorDialogRequest&, COLORREF& color) {
            color = kChosen;
            return IDOK;
        });
        // The template the wizard writes from, named in the settings as
        // scripts/run names it.
        std::ifstream source(KIV_SAMPLE_DIR "/../../resources/vstrn98/mpswizard.tpl", std::ios::binary);
        std::stringstream text;
        text << source.rdbuf();
        m_machine->Write("C:\\KIV\\mpswizard.tpl", text.str());
        std::string settings = m_machine->Read("C:\\KIV\\Kiv.ini");
        settings.insert(settings.find("mpsstockfile="), "templatefile=C:\\KIV\\mpswizard.tpl\r\n");
        m_machine->Write("C:\\KIV\\Kiv.ini", settings);
    }
    void TearDown() override
    {
        SetFileDialogAnswerer(nullptr);
        SetColorDialogAnswerer(nullptr);
    }

    CMPSWizard& Wizard() const { return m_frame->m_wizard; }
    QWidget* Page() const { return Wizard().GetPage(Wizard().GetCurrent())->GetWidget(); }
    void Click(int nID) const
    {
        auto* button = Find<QPushButton>(Page(), nID);
        ASSERT_NE(button, nullptr) << nID;
        ASSERT_TRUE(button->isEnabled()) << nID;
        button->click();
    }
    void AnswerFileDialogs(const std::string& path)
    {
        SetFileDialogAnswerer([path](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return IDOK;
        });
    }
    // The data list's lines: title and genre.
    QStringList ListLines() const
    {
        QStringList lines;
        const auto* list = Find<QTreeWidget>(Page(), CWizDataListPage::IDC_LIST);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            lines << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1);
        return lines;
    }
    // The genre dialog (256) opened from 254; its steps end it.
    static void EditGenres(QWidget* assign, std::vector<std::function<void(QWidget*)>> steps)
    {
        wintest::WhileModal(std::move(steps));
        wintest::Click(assign, CWizGenreAssignPage::IDC_EDIT);
    }
    // A genre added in 256 under its proposed name and styled in 257:
    // width 1 dashed, a horizontal hatch, every colour the chosen one.
    static void AddStyledGenre(QWidget* edit)
    {
        wintest::Click(edit, CWizGenreEditPage::IDC_ADD);
        QLineEdit* name = nullptr;
        for (QLineEdit* line : edit->findChildren<QLineEdit*>())
            name = line->isVisible() ? line : name;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), Q("新しいジャンル"));
        wintest::SendKey(name, Qt::Key_Return);
        wintest::WhileModal({wintest::AnswerStyleThinDashedHatched});
        wintest::Click(edit, CWizGenreEditPage::IDC_STYLE);
    }
    static QStringList GenreBoxLines(QWidget* assign)
    {
        QStringList lines;
        const auto* box = Find<QComboBox>(assign, CWizGenreAssignPage::IDC_GENRE);
        for (int i = 0; i < box->count(); ++i)
            lines << box->itemText(i);
        return lines;
    }
    static void Move(QWidget* assign, int nFrom, const QString& title, int nButton)
    {
        wintest::ChooseLine(Find<QListWidget>(assign, nFrom), title);
        wintest::Click(assign, nButton);
    }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
    TempFolder m_folder;
};

TEST_F(WizardGenresProgramTest, APointFilesGenresAreEditedAndWrittenWithTheirStyles)
{
    ASSERT_TRUE(Start(m_run));
    ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
    const QImage before = Shown().copy();

    // A point registration file as its dialog saves it: genre 3 "Shops"
    // with the point "Tokyo", and "Gate" without a genre.
    const LONG latitude = Msec(kTokyoStation.latitude);
    const LONG longitude = Msec(kTokyoStation.longitude);
    ByteWriter w;
    w.i32(-1).i32(1).i32(2).i32(0);
    ArchiveString(w, "").u32(0x00FF00).i32(1).i32(3);
    ArchiveString(w, "Shops").u32(0x0000FF).i32(1);
    w.i32(2);
    WritePoint(w, {1, 3, latitude, longitude, "Tokyo"});
    WritePoint(w, {2, 0, latitude + 20000, longitude + 30000, "Gate"});
    m_folder.Write("points.rdc", std::string(w.bytes().begin(), w.bytes().end()));

    QTest::keyClick(m_frame->GetWidget()->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(Wizard().IsRunning());
    Find<QRadioButton>(Page(), CWizScriptModePage::IDC_EDIT)->click();
    AnswerFileDialogs(m_folder / "points.rdc");
    Click(ID_WIZNEXT);
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kDataListPage);
    EXPECT_EQ(ListLines(), (QStringList{"Tokyo|Shops", "Gate|"}));

    CGenreTable* const table = m_doc->m_pGenreTable2.get();
    wintest::WhileModal({[&](QWidget* assign) {
        // The file's genre beside the stock file's, by name.
        const QStringList genres = GenreBoxLines(assign);
        EXPECT_EQ(genres.front(), "Shops");
        EXPECT_EQ(wintest::Lines(Find<QListWidget>(assign, CWizGenreAssignPage::IDC_TITLES)), QStringList{"Tokyo"});
        Move(assign, CWizGenreAssignPage::IDC_UNASSIGNED, "Gate", CWizGenreAssignPage::IDC_ASSIGN);
        Move(assign, CWizGenreAssignPage::IDC_TITLES, "Tokyo", CWizGenreAssignPage::IDC_UNASSIGN);
        EXPECT_EQ(wintest::Lines(Find<QListWidget>(assign, CWizGenreAssignPage::IDC_TITLES)), QStringList{"Gate"});

        // A genre added and styled, then cancelled: nothing of it stays.
        EditGenres(assign, {[&](QWidget* edit) {
            AddStyledGenre(edit);
            wintest::Click(edit, IDCANCEL);
        }});
        EXPECT_EQ(GenreBoxLines(assign), genres);
        EXPECT_EQ(m_doc->m_pGenreTable2.get(), table);

        // Kept on OK, and Gate moves into it.
        EditGenres(assign, {[&](QWidget* edit) {
            AddStyledGenre(edit);
            wintest::Click(edit, IDOK);
        }});
        const QStringList edited = GenreBoxLines(assign);
        EXPECT_EQ(edited.size(), genres.size() + 1);
        EXPECT_TRUE(edited.contains(Q("新しいジャンル")));
        Move(assign, CWizGenreAssignPage::IDC_TITLES, "Gate", CWizGenreAssignPage::IDC_UNASSIGN);
        wintest::ChooseLine(Find<QComboBox>(assign, CWizGenreAssignPage::IDC_GENRE), Q("新しいジャンル"));
        Move(assign, CWizGenreAssignPage::IDC_UNASSIGNED, "Gate", CWizGenreAssignPage::IDC_ASSIGN);
        wintest::Click(assign, IDOK);
    }});
    Click(CWizDataListPage::IDC_GENRE);
    EXPECT_NE(m_doc->m_pGenreTable2.get(), table);
    EXPECT_EQ(ListLines(), (QStringList{"Tokyo|", "Gate|" + Q("新しいジャンル")}));

    // Written as a script: the genre's group line carries its style.
    Click(CWizDataListPage::IDC_NEXT);
    Find<QLineEdit>(Page(), CWizThemePage::IDC_THEME)->setText("Genres");
    const std::string saved = m_folder / "genres.mps";
    AnswerFileDialogs(saved);
    Click(CWizThemePage::IDC_NEXT);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kFinishPage);
    Click(CWizFinishPage::IDC_FINISH);
    const std::string script = platform::text::Cp932ToUtf8(m_folder.Read("genres.mps"));
    const size_t group = script.find("gname=\"新しいジャンル\"");
    ASSERT_NE(group, std::string::npos) << script;
    const std::string line = script.substr(group, script.find(';', group) - group);
    for (const char* field : {"textrgb=\"0,128,255\"", "linergb=\"0,128,255\"", "linestyle=\"line#1\"",
                              "linewidth=\"1\"", "areargb=\"0,128,255\"", "areastyle=\"hatch#0\""})
        EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;

    // Run, the script draws Gate in its genre's text colour.
    ASSERT_TRUE(m_doc->OnOpenDocument(saved.c_str()));
    const auto& objects = m_doc->m_pGenreObjects->GetObjects();
    ASSERT_EQ(objects.size(), 2u);
    const auto found = std::find_if(objects.begin(), objects.end(),
                                    [](const auto& object) { return object->m_strName == "Gate"; });
    ASSERT_NE(found, objects.end());
    const CGenreObject& gate = **found;
    const POINT pixel = PixelOf(POINT{Msec(gate.m_pMark->GetPosition().latitude),
                                      Msec(gate.m_pMark->GetPosition().longitude)});
    const QRect around(pixel.x - 60, pixel.y - 60, 120, 120);
    const QRgb frame = qRgb(0, 128, 255);
    EXPECT_EQ(CountOf(before.copy(around), frame), 0);
    const QImage& shown = Shown();
    EXPECT_GT(CountOf(shown.copy(around), frame), 0) << SavedAs(shown, "wizardgenres");
}

} // namespace
