// The figure list dialog and the figure sheet over a figure store of
// their own: new names, saving and its refusals, a damaged file, the
// sheet's live edits put back without "登録(&R)", and its checks.

#include "support/archived.h"
#include "support/dialogdriver.h"
#include "support/figurerecordbytes.h"
#include "support/listchoice.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"

#include "app/overlays/userfigure.h"
#include "app/points/archivepointfile.h"
#include "app/points/custompointfile.h"
#include "app/points/figlistdlg.h"
#include "app/points/figmaindlg.h"
#include "platform/gdi/dc.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"

#include <QtGui/QFontInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

std::string Sjis(std::string_view utf8) { return Cp932Literal(utf8); }

FigureRecordBytes Named(std::string name)
{
    return FigureRecordBytes{1, std::move(name), 0, 0, 0, 126000000, 500400000, 126000000, 500400000,
                             {{35.0, 139.0}}};
}

class FigureDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dialog.SetFigureStore(&m_store);
    }
    void TearDown() override
    {
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
        SetFileDialogAnswerer(nullptr);
    }
    // The dialog on a file holding figures of these names.
    void OpenWith(std::initializer_list<std::string> names, const std::string& file = "figures.rds")
    {
        ByteWriter bytes;
        bytes.i32(static_cast<std::int32_t>(names.size()));
        for (const std::string& name : names)
            WriteFigureRecord(bytes, Named(name));
        m_folder.Write(file, std::string(bytes.bytes().begin(), bytes.bytes().end()));
        m_dialog.SetFileName((m_folder / file).c_str());
        ASSERT_TRUE(m_dialog.Create(nullptr));
    }
    void OpenNew()
    {
        m_dialog.SetOpenFile(FALSE);
        ASSERT_TRUE(m_dialog.Create(nullptr));
    }
    QWidget* Window() const { return m_dialog.GetWidget(); }
    QListWidget* List() const { return wintest::Find<QListWidget>(Window(), CKivFigListDlg::IDC_LIST); }
    CKivFigMainDlg* Sheet() const { return m_dialog.GetSheet(); }
    // A new figure with two points, registered under its default name.
    void DrawNewFigure()
    {
        wintest::Click(Window(), CKivFigListDlg::IDC_ADD);
        ASSERT_NE(Sheet()->GetSafeHwnd(), HWND(0));
        EXPECT_EQ(m_dialog.OnMapClick(CLatLong(35.0, 139.0)), 1);
        EXPECT_EQ(m_dialog.OnMapClick(CLatLong(35.1, 139.1)), 1);
        wintest::Click(Sheet()->GetWidget(), CKivFigMainDlg::IDC_REGISTER);
        ASSERT_EQ(Sheet()->GetSafeHwnd(), HWND(0));
    }
    // File dialogs answered with this path (CP932), or cancelled for an
    // empty one; the requests are counted.
    void AnswerFileDialogs(std::string path)
    {
        SetFileDialogAnswerer([this, path](const CFileDialogRequest&, CString& chosen) {
            ++m_fileDialogs;
            if (path.empty())
                return IDCANCEL;
            chosen = path.c_str();
            return IDOK;
        });
    }
    std::string Title() const
    {
        CString title;
        m_dialog.GetWindowText(title);
        return Cp932ToUtf8(title.str());
    }

    TempFolder m_folder;
    CKivArchivePointFile m_store{nullptr};
    CKivFigListDlg m_dialog;
    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    int m_fileDialogs = 0;
};

TEST_F(FigureDialogsTest, ANewFigureIsNamedOneAboveTheLargestNumber)
{
    struct Case {
        std::vector<std::string> names;
        std::string expected;
    };
    const Case cases[] = {
        {{Sjis("登録図形1"), Sjis("登録図形7"), Sjis("線")}, "登録図形8"},
        {{}, "登録図形1"},
        {{Sjis("登録図形"), Sjis("x登録図形x")}, "登録図形1"},
        // A file written elsewhere with the largest number there is, or more.
        {{Sjis("登録図形2147483647")}, "登録図形1"},
        {{Sjis("登録図形1"), Sjis("登録図形99999999999"), Sjis("登録図形3")}, "登録図形2"},
    };
    for (const Case& c : cases) {
        ByteWriter bytes;
        bytes.i32(static_cast<std::int32_t>(c.names.size()));
        for (const std::string& name : c.names)
            WriteFigureRecord(bytes, Named(name));
        m_folder.Write("names.rds", std::string(bytes.bytes().begin(), bytes.bytes().end()));
        m_dialog.SetFileName((m_folder / "names.rds").c_str());
        ASSERT_TRUE(m_dialog.Create(nullptr));
        EXPECT_EQ(List()->count(), static_cast<int>(c.names.size()));
        wintest::Click(Window(), CKivFigListDlg::IDC_ADD);
        EXPECT_EQ(Cp932ToUtf8(Sheet()->GetFigure()->m_strName.str()), c.expected);
        // Closed unregistered and without points: the new figure is gone.
        Sheet()->SendMessage(WM_CLOSE);
        EXPECT_EQ(m_store.GetCount(), static_cast<int>(c.names.size()));
        m_recorder.Clear();
        wintest::Click(Window(), CKivFigListDlg::IDC_CLOSE);
        EXPECT_TRUE(m_boxes.empty()) << "nothing changed, nothing asked";
        EXPECT_EQ(m_dialog.GetSafeHwnd(), HWND(0));
        EXPECT_EQ(m_store.GetCount(), 0);
    }
}

// A drawn figure is saved after Yes; ".rds" is added only to a name
// without it.
TEST_F(FigureDialogsTest, SavingOnCloseWritesTheListUnderTheChosenName)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    for (const Case c : {Case{"plan", "plan.rds"}, Case{"PLAN.RDS", "PLAN.RDS"}}) {
        OpenNew();
        EXPECT_EQ(Title(), "図形登録 [新規]");
        DrawNewFigure();
        ASSERT_EQ(List()->count(), 1);
        EXPECT_EQ(List()->item(0)->text(), QStringLiteral("登録図形1"));
        m_recorder.Answer(IDYES);
        AnswerFileDialogs(m_folder / c.chosen);
        m_recorder.Clear();
        wintest::Click(Window(), CKivFigListDlg::IDC_CLOSE);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0], "ﾌｧｲﾙ:default.rdsには変更があります保存しますか");
        EXPECT_EQ(m_dialog.GetSafeHwnd(), HWND(0));
        EXPECT_EQ(m_store.GetCount(), 0);

        CKivArchivePointFile reread(nullptr);
        reread.SetFileName((m_folder / c.written).c_str());
        ASSERT_EQ(reread.Load(), 1) << c.written;
        ASSERT_EQ(reread.GetCount(), 1);
        EXPECT_EQ(reread.FigureAt(0)->GetPointCount(), 2);
    }
}

// Whether a figure shows is kept in the file: unticking "図形表示(&V)"
// is a change that closing asks to save, and the file read back has it.
TEST_F(FigureDialogsTest, AFigureHiddenFromTheListIsSavedHidden)
{
    OpenWith({"a"});
    wintest::ChooseLine(List(), "a");
    QCheckBox* shown = wintest::Find<QCheckBox>(Window(), CKivFigListDlg::IDC_SHOW);
    ASSERT_TRUE(shown->isChecked());
    shown->click();
    ASSERT_EQ(m_store.FigureAt(0)->m_bVisible, 0);
    m_recorder.Answer(IDYES);
    AnswerFileDialogs(m_folder / "hidden.rds");
    wintest::Click(Window(), CKivFigListDlg::IDC_CLOSE);
    ASSERT_EQ(m_boxes.size(), 1u) << "the hidden figure is a change to save";

    CKivArchivePointFile reread(nullptr);
    reread.SetFileName((m_folder / "hidden.rds").c_str());
    ASSERT_EQ(reread.Load(), 1);
    ASSERT_EQ(reread.GetCount(), 1);
    EXPECT_EQ(reread.FigureAt(0)->m_bVisible, 0);
}

TEST_F(FigureDialogsTest, AnEmptiedListIsSavedAsFourBytes)
{
    OpenWith({"a"});
    wintest::ChooseLine(List(), "a");
    wintest::Click(Window(), CKivFigListDlg::IDC_DELETE);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(m_store.GetCount(), 0);
    m_recorder.Answer(IDYES);
    AnswerFileDialogs(m_folder / "empty.rds");
    wintest::Click(Window(), CKivFigListDlg::IDC_CLOSE);
    EXPECT_EQ(m_folder.Read("empty.rds"), std::string(4, '\0'));
}

// After Yes, a cancelled file dialog or a save that fails keeps the
// dialog, its figures and its file's name.
TEST_F(FigureDialogsTest, ASaveThatDidNotHappenKeepsTheDialog)
{
    m_folder.Write("blocker", "not a folder");
    for (const std::string& path : {std::string(), m_folder / "blocker/x.rds"}) {
        OpenWith({"a", "b"});
        wintest::ChooseLine(List(), "b");
        wintest::Click(Window(), CKivFigListDlg::IDC_DELETE);
        m_recorder.Answer(IDYES);
        AnswerFileDialogs(path);
        m_recorder.Clear();
        wintest::Click(Window(), CKivFigListDlg::IDC_CLOSE);
        EXPECT_NE(m_dialog.GetSafeHwnd(), HWND(0)) << path;
        EXPECT_EQ(m_store.GetCount(), 1) << path;
        EXPECT_EQ(List()->count(), 1) << path;
        EXPECT_EQ(m_boxes.size(), path.empty() ? 1u : 2u) << path;

        // Asked again, the question names the list's own file, not the
        // name that could not be written.
        m_recorder.Clear();
        m_recorder.Answer(IDNO);
        wintest::Click(Window(), CKivFigListDlg::IDC_CLOSE);
        EXPECT_EQ(m_boxes, std::vector<std::string>{"ﾌｧｲﾙ:" + (m_folder / "figures.rds") +
                                                    "には変更があります保存しますか"})
            << path;
        EXPECT_EQ(m_dialog.GetSafeHwnd(), HWND(0));
        EXPECT_EQ(m_store.GetCount(), 0);
    }
    // The frame's question with Cancel keeps the dialog as well.
    OpenWith({"a"});
    wintest::ChooseLine(List(), "a");
    wintest::Click(Window(), CKivFigListDlg::IDC_DELETE);
    m_recorder.Answer(IDCANCEL);
    EXPECT_FALSE(m_dialog.QueryClose(TRUE));
    EXPECT_NE(m_dialog.GetSafeHwnd(), HWND(0));
}

TEST_F(FigureDialogsTest, ADamagedFileIsToldAndTheListOpensEmptyUnderItsName)
{
    m_folder.Write("bad.rds", std::string("\x02\x00\x00\x00\x01", 5));
    m_dialog.SetFileName((m_folder / "bad.rds").c_str());
    ASSERT_TRUE(m_dialog.Create(nullptr));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "ﾌｧｲﾙ: " + (m_folder / "bad.rds") + " の読み込みに失敗しました。");
    EXPECT_EQ(List()->count(), 0);
    EXPECT_EQ(m_store.GetCount(), 0);
    EXPECT_EQ(Title(), "図形登録 [" + (m_folder / "bad.rds") + "]");
}

TEST_F(FigureDialogsTest, OpeningAsksForTheFileAndACancelMakesNoWindow)
{
    m_dialog.SetOpenFile(TRUE);
    AnswerFileDialogs("");
    EXPECT_FALSE(m_dialog.Create(nullptr));
    EXPECT_EQ(m_dialog.GetSafeHwnd(), HWND(0));
    EXPECT_EQ(m_fileDialogs, 1);
}

// Edits go to the figure at once; closing without "登録(&R)" puts it back
// byte for byte.
TEST_F(FigureDialogsTest, ClosingTheSheetUnregisteredRestoresTheFigure)
{
    OpenWith({"road"});
    CUserFigure& figure = *m_store.FigureAt(0);
    const std::vector<std::uint8_t> before = Archived(figure);
    wintest::ChooseLine(List(), "road");
    wintest::Click(Window(), CKivFigListDlg::IDC_EDIT);
    ASSERT_NE(Sheet()->GetSafeHwnd(), HWND(0));
    EXPECT_FALSE(List()->isEnabled());

    m_dialog.OnMapClick(CLatLong(36.0, 140.0));
    m_dialog.OnMapPosition(129600000, 504000000);
    Sheet()->SetActivePage(0);
    QWidget* page = Sheet()->GetActivePage()->GetWidget();
    wintest::Find<QLineEdit>(page, CKivFigString::IDC_NAME)->setText(QStringLiteral("道"));
    wintest::Click(page, CKivFigString::IDC_TAKE_POSITION);
    EXPECT_EQ(wintest::Find<QLineEdit>(page, CKivFigString::IDC_LATITUDE)->text(), QStringLiteral("北緯36度00分00秒"));
    Sheet()->SetActivePage(1);
    wintest::ChooseLine(wintest::Find<QComboBox>(Sheet()->GetActivePage()->GetWidget(), CKivFigAttr::IDC_WIDTH),
                        QStringLiteral("極太"));
    EXPECT_EQ(figure.m_nLineWidth, 5);
    EXPECT_EQ(figure.GetPointCount(), 2);
    EXPECT_EQ(Cp932ToUtf8(figure.m_strName.str()), "道");

    Sheet()->SendMessage(WM_CLOSE);
    EXPECT_EQ(Sheet()->GetSafeHwnd(), HWND(0));
    EXPECT_EQ(Archived(figure), before);
    EXPECT_TRUE(List()->isEnabled());
    EXPECT_EQ(List()->item(0)->text(), QStringLiteral("road"));
}

// The list closed while the sheet edits a figure - by its close box, by
// Escape (its buttons are off then, the dialog is not), or by the frame's
// question at the program's end - and saved: the file has the figure as it
// was before the edit, as the sheet's own close leaves it, not half an edit.
TEST_F(FigureDialogsTest, ClosingTheListDuringAnEditSavesTheFigureAsItWas)
{
    struct Way {
        const char* name;
        void (*close)(CKivFigListDlg& dialog);
    };
    const Way ways[] = {
        {"close box", [](CKivFigListDlg& dialog) { dialog.GetWidget()->close(); }},
        {"Escape", [](CKivFigListDlg& dialog) { wintest::SendKey(dialog.GetWidget(), Qt::Key_Escape); }},
        {"program's end",
         [](CKivFigListDlg& dialog) {
             EXPECT_TRUE(dialog.QueryClose(TRUE));
             dialog.ReleaseFigures();
         }},
    };
    for (const Way& way : ways) {
        OpenWith({"road", "lane"});
        // A change the file does not have yet: the close asks to save.
        wintest::ChooseLine(List(), "lane");
        wintest::Click(Window(), CKivFigListDlg::IDC_DELETE);
        ASSERT_EQ(m_store.GetCount(), 1);
        const std::vector<std::uint8_t> before = Archived(*m_store.FigureAt(0));
        wintest::ChooseLine(List(), "road");
        wintest::Click(Window(), CKivFigListDlg::IDC_EDIT);
        ASSERT_NE(Sheet()->GetSafeHwnd(), HWND(0));
        m_dialog.OnMapClick(CLatLong(36.0, 140.0));
        Sheet()->SetActivePage(1);
        wintest::ChooseLine(wintest::Find<QComboBox>(Sheet()->GetActivePage()->GetWidget(), CKivFigAttr::IDC_WIDTH),
                            QStringLiteral("極太"));
        ASSERT_NE(Archived(*m_store.FigureAt(0)), before) << way.name;

        m_recorder.Clear();
        m_recorder.Answer(IDYES);
        AnswerFileDialogs(m_folder / "saved.rds");
        way.close(m_dialog);
        EXPECT_EQ(m_boxes, std::vector<std::string>{"ﾌｧｲﾙ:" + (m_folder / "figures.rds") + "には変更があります保存しますか"})
            << way.name;
        CKivArchivePointFile reread(nullptr);
        reread.SetFileName((m_folder / "saved.rds").c_str());
        ASSERT_EQ(reread.Load(), 1) << way.name;
        ASSERT_EQ(reread.GetCount(), 1) << way.name;
        EXPECT_EQ(Archived(*reread.FigureAt(0)), before) << way.name;
        if (m_dialog.GetSafeHwnd())
            m_dialog.DestroyWindow();
    }
}

// The frame's question at the program's end answered with a save, and the
// program kept by a later one (the wizard's): the file has the figure as it
// was, while the list, its figures and the sheet with its edit stand as the
// person left them, and the edit is registered after all.
TEST_F(FigureDialogsTest, AListKeptByALaterQuestionOfTheProgramsEndStandsWithItsEdit)
{
    OpenWith({"road", "lane"});
    wintest::ChooseLine(List(), "lane");
    wintest::Click(Window(), CKivFigListDlg::IDC_DELETE);
    wintest::ChooseLine(List(), "road");
    wintest::Click(Window(), CKivFigListDlg::IDC_EDIT);
    ASSERT_NE(Sheet()->GetSafeHwnd(), HWND(0));
    EXPECT_EQ(m_dialog.OnMapClick(CLatLong(36.0, 140.0)), 1);

    m_recorder.Answer(IDYES);
    AnswerFileDialogs(m_folder / "saved.rds");
    ASSERT_TRUE(m_dialog.QueryClose(TRUE));
    CKivArchivePointFile saved(nullptr);
    saved.SetFileName((m_folder / "saved.rds").c_str());
    ASSERT_EQ(saved.Load(), 1);
    ASSERT_EQ(saved.GetCount(), 1);
    EXPECT_EQ(saved.FigureAt(0)->GetPointCount(), 1);
    ASSERT_NE(Sheet()->GetSafeHwnd(), HWND(0));
    ASSERT_EQ(List()->count(), 1);
    ASSERT_EQ(m_store.GetCount(), 1);
    EXPECT_EQ(m_store.FigureAt(0)->GetPointCount(), 2);

    wintest::Click(Sheet()->GetWidget(), CKivFigMainDlg::IDC_REGISTER);
    EXPECT_EQ(m_store.FigureAt(0)->GetPointCount(), 2);
    DrawNewFigure();
    EXPECT_EQ(List()->count(), 2);
}

// An edit put back so leaves an unchanged list unchanged: closed, it asks
// nothing and writes nothing.
TEST_F(FigureDialogsTest, ClosingAnUnchangedListDuringAnEditAsksNothing)
{
    OpenWith({"road"});
    const std::string file = m_folder.Read("figures.rds");
    wintest::ChooseLine(List(), "road");
    wintest::Click(Window(), CKivFigListDlg::IDC_EDIT);
    m_dialog.OnMapClick(CLatLong(36.0, 140.0));
    AnswerFileDialogs(m_folder / "saved.rds");
    Window()->close();
    EXPECT_EQ(m_dialog.GetSafeHwnd(), HWND(0));
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    EXPECT_EQ(m_fileDialogs, 0);
    EXPECT_EQ(m_folder.Read("figures.rds"), file);
}

TEST_F(FigureDialogsTest, TheSheetsButtonsWriteInTenPointGothic)
{
    OpenNew();
    wintest::Click(Window(), CKivFigListDlg::IDC_ADD);
    ASSERT_NE(Sheet()->GetSafeHwnd(), HWND(0));
    CDC display;
    const int pixels = 10 * display.GetDeviceCaps(LOGPIXELSY) / 72;
    for (const int nID : {CKivFigMainDlg::IDC_CLEAR, CKivFigMainDlg::IDC_BACK, CKivFigMainDlg::IDC_REGISTER}) {
        const QFont font = wintest::Find<QPushButton>(Sheet()->GetWidget(), nID)->font();
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAGothic")) << nID;
        EXPECT_EQ(font.pixelSize(), pixels) << nID;
        EXPECT_FALSE(font.bold()) << nID;
    }
}

TEST_F(FigureDialogsTest, RegisteringNeedsANameBesidesBlanks)
{
    OpenNew();
    wintest::Click(Window(), CKivFigListDlg::IDC_ADD);
    m_dialog.OnMapClick(CLatLong(35.0, 139.0));
    QWidget* page = Sheet()->GetActivePage()->GetWidget();
    auto* name = wintest::Find<QLineEdit>(page, CKivFigString::IDC_NAME);
    name->setText(QStringLiteral("   "));
    wintest::Click(Sheet()->GetWidget(), CKivFigMainDlg::IDC_REGISTER);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "図形名称がありません。または図形名称がブランク文字です。\n"
                          "ブランク文字以外で図形名称を入力してください。");
    EXPECT_NE(Sheet()->GetSafeHwnd(), HWND(0));

    name->setText(QStringLiteral(" 川"));
    wintest::Click(Sheet()->GetWidget(), CKivFigMainDlg::IDC_REGISTER);
    EXPECT_EQ(Sheet()->GetSafeHwnd(), HWND(0));
    ASSERT_EQ(List()->count(), 1);
    EXPECT_EQ(List()->item(0)->text(), QStringLiteral(" 川"));

    // The sheet opens again for the next figure.
    DrawNewFigure();
    EXPECT_EQ(List()->count(), 2);
}

// A pen wider than 1 pixel draws solid: choosing one sets the style back
// to solid and locks the style box; 1 pixel unlocks it.
TEST_F(FigureDialogsTest, AWiderPenTakesTheSolidStyle)
{
    OpenWith({"road"});
    CUserFigure& figure = *m_store.FigureAt(0);
    figure.m_nLineWidth = 1;
    figure.m_nPenStyle = 1;
    wintest::ChooseLine(List(), "road");
    wintest::Click(Window(), CKivFigListDlg::IDC_EDIT);
    Sheet()->SetActivePage(1);
    QWidget* page = Sheet()->GetActivePage()->GetWidget();
    auto* style = wintest::Find<QComboBox>(page, CKivFigAttr::IDC_STYLE);
    EXPECT_EQ(style->currentText(), QStringLiteral("破線"));
    EXPECT_TRUE(style->isEnabled());
    wintest::ChooseLine(wintest::Find<QComboBox>(page, CKivFigAttr::IDC_WIDTH), QStringLiteral("太"));
    EXPECT_EQ(figure.m_nLineWidth, 3);
    EXPECT_EQ(figure.m_nPenStyle, 0);
    EXPECT_EQ(style->currentText(), QStringLiteral("実線"));
    EXPECT_FALSE(style->isEnabled());
    wintest::ChooseLine(wintest::Find<QComboBox>(page, CKivFigAttr::IDC_WIDTH), QStringLiteral("細"));
    EXPECT_TRUE(style->isEnabled());
}

TEST(FigurePositionTextTest, SecondsOf59Point95CarryIntoTheMinute)
{
    struct Case {
        bool latitude;
        LONG msec;
        const char* text;
    };
    const Case cases[] = {
        {true, 129599960, "北緯36度00分00秒"},    // 35° 59′ 59.96″
        {true, 129599940, "北緯35度59分59秒"},    // 59.94″ stays
        {true, -1800000, "南緯 0度30分00秒"},
        {false, 503999950, "東経140度00分00秒"},  // 139° 59′ 59.95″
        {false, 648000001, "西経180度00分00秒"},  // beyond 180 shown west
    };
    for (const Case& c : cases) {
        const CString text = c.latitude ? FormatLatitudeDms(c.msec) : FormatLongitudeDms(c.msec);
        EXPECT_EQ(Cp932ToUtf8(text.str()), c.text) << c.msec;
    }
}

} // namespace
