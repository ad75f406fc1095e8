// The standard dialogs: files and colours.

#include "support/tempfolder.h"

#include "platform/text/cp932.h"
#include "platform/win/colordialog.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

namespace {

// Each pair of text and patterns becomes one Qt filter, "text (patterns)". The ';' between
// patterns turns into a space, pairs are joined by ";;", and "*.*" becomes "*". Parentheses ending
// the text are dropped for the pair's own patterns, so these are not shown twice. An empty text
// still leaves its space, as in " (*.x)", a text with no patterns gives no filter at all, and a
// missing "||" at the end does no harm.
TEST(FileDialog, FiltersBecomeQtsWithThePatternsOfEachPair)
{
    struct Case { const char* filter; const char* expect; };
    const Case cases[] = {
        {"JPEG画像ﾌｧｲﾙ (*.jpg *.jpe *.jpeg)|*.jpg;*.jpe;*.jpeg|すべてのﾌｧｲﾙ (*.*)|*.*||",
         "JPEG画像ﾌｧｲﾙ (*.jpg *.jpe *.jpeg);;すべてのﾌｧｲﾙ (*)"},
        {"実行ファイル (*.exe;*.com)|*.exe;*.com|すべて(*.*)|*.*||", "実行ファイル (*.exe *.com);;すべて (*)"},
        {"Points|*.rdc||", "Points (*.rdc)"},
        {"*.rds|*.rds||", "*.rds (*.rds)"},                 // a filter built from an extension
        {"ポイント(*.rdc)|*.rdc||", "ポイント (*.rdc)"},   // ポ's second byte is '|'
        {"Pictures|*.bmp;*.*||", "Pictures (*.bmp *)"},     // "*.*" also takes names without a dot
        {"Lists (old)|*.csv", "Lists (*.csv)"},             // the text's own parentheses give way
        {"(*.x)|*.x||", " (*.x)"},
        {"No patterns||", ""},
        {"", ""},
    };
    // The filter goes in as code page 932 bytes and the result is compared with UTF-8 text, so the
    // conversion is tested along with the form.
    for (const Case& c : cases)
        EXPECT_EQ(platform::win::QtFileFilter(Cp932Literal(c.filter).c_str()), c.expect) << c.filter;
}

// Only the last component of the path decides, and a dot that begins it starts no extension:
// ".points" becomes ".points.rdc". An empty extension, or a path that ends in a separator and so
// has no name, leaves the path as it was.
TEST(FileDialog, TheDefaultExtensionIsAddedToANameWithoutOne)
{
    struct Case { const char* path; const char* extension; const char* expect; };
    const Case cases[] = {
        {"C:\\KIV\\points", "rdc", "C:\\KIV\\points.rdc"},
        {"C:\\KIV\\points.csv", "rdc", "C:\\KIV\\points.csv"},
        {"/home/user/map.v2/points", "rdc", "/home/user/map.v2/points.rdc"},  // the folder's dot is not the name's
        {"C:\\KIV\\地図表", "rdc", "C:\\KIV\\地図表.rdc"},                    // 表's second byte is '\'
        {"/home/user/東.rdc", "rdc", "/home/user/東.rdc"},                    // the dot right after a kanji
        {"東.mps", "mps", "東.mps"},
        {"/home/user/東", "rdc", "/home/user/東.rdc"},
        {"/home/user/.points", "rdc", "/home/user/.points.rdc"},
        {"points", "", "points"},
        {"C:\\KIV\\", "rdc", "C:\\KIV\\"},
    };
    // Both sides are code page 932 bytes. A search for '\' byte by byte would take 地図表 for a path
    // that ends in a separator, like the last case, and add nothing to it.
    for (const Case& c : cases)
        EXPECT_EQ(platform::win::WithDefaultExtension(Cp932Literal(c.path).c_str(), c.extension),
                  CString(Cp932Literal(c.expect).c_str()))
            << c.path;
}

// The default extension is given here with its dot, ".rds", and must still add only one: "mine"
// becomes "mine.rds". The answerer is called in place of the dialog, with the path the dialog
// would start at.
TEST(FileDialog, ATestAnswersInPlaceOfTheUserWhoTypedNoExtension)
{
    CFileDialogRequest seen{};
    CString offered;
    // The answerer refers to this variable, so one answerer can cancel the first run and accept
    // the second.
    int answer = IDOK;
    SetFileDialogAnswerer([&](const CFileDialogRequest& request, CString& path) {
        seen = request;
        offered = path;
        // The path is written on Cancel too, so the first run shows that the dialog object takes
        // it over only with IDOK.
        path = "C:\\KIV\\mine";
        return answer;
    });
    CFileDialog dialog(FALSE, ".rds", "C:\\KIV\\figures.rds", OFN_OVERWRITEPROMPT, "Figures|*.rds||");
    answer = IDCANCEL;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetPathName(), CString("C:\\KIV\\figures.rds")) << "a cancelled dialog changes nothing";
    answer = IDOK;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The answerer refers to locals of this test, so it is taken back before they go.
    SetFileDialogAnswerer(nullptr);
    // This is what the second run was offered, so it also shows that the cancelled run did not
    // move the starting name.
    EXPECT_EQ(offered, CString("C:\\KIV\\figures.rds")) << "the dialog starts at the initial name";
    EXPECT_EQ(dialog.GetPathName(), CString("C:\\KIV\\mine.rds"));
    EXPECT_FALSE(seen.bOpenFileDialog);
    EXPECT_EQ(seen.dwFlags, static_cast<DWORD>(OFN_OVERWRITEPROMPT));
    // The request carries the filter already in Qt's form, not as it was given to the constructor.
    EXPECT_EQ(seen.filter, "Figures (*.rds)");
}

// Runs the dialog as a user would see it, and has look() see it shown.
template <class Dialog>
void WhileShown(const std::function<void(Dialog*)>& look)
{
    // The timer is set before the modal loop starts and fires inside it, so a caller must go on to
    // DoModal() or to an accept() within a running dialog. Something must also end the dialog in
    // the end, or DoModal() does not return. The capture is by copy because this function has
    // returned by the time look is called.
    QTimer::singleShot(0, [=] {
        auto* shown = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // A failed assertion leaves only this lambda, not the test that set the timer.
        ASSERT_NE(shown, nullptr);
        look(shown);
    });
}

TEST(FileDialog, TheRealDialogTakesTheFlagsAndStartsAtTheInitialName)
{
    TempFolder folder;
    const std::string existing = (folder.Path() / "points.rdc").string();
    // The unnamed stream is closed at the end of this statement, so the file is on disk before a
    // dialog opens.
    std::ofstream(existing) << "x";
    struct Case {
        const char* name;
        BOOL open;
        DWORD flags;
        QFileDialog::FileMode mode;
        bool confirmsOverwrite;  // of a save dialog
    };
    const Case cases[] = {
        {"open an existing file", TRUE, OFN_FILEMUSTEXIST, QFileDialog::ExistingFile, false},
        {"open any name", TRUE, 0, QFileDialog::AnyFile, false},
        {"save after asking", FALSE, OFN_OVERWRITEPROMPT, QFileDialog::AnyFile, true},
        {"save without asking", FALSE, 0, QFileDialog::AnyFile, false},
    };
    for (const Case& c : cases) {
        CFileDialog dialog(c.open, "rdc", existing.c_str(), c.flags, "Points|*.rdc||");
        WhileShown<QFileDialog>([&](QFileDialog* shown) {
            EXPECT_EQ(shown->acceptMode(), c.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave) << c.name;
            EXPECT_EQ(shown->fileMode(), c.mode) << c.name;
            if (!c.open) {
                // Qt's option is a refusal, so OFN_OVERWRITEPROMPT has to leave it off, and its
                // absence has to set it.
                EXPECT_EQ(!shown->testOption(QFileDialog::DontConfirmOverwrite), c.confirmsOverwrite) << c.name;
            }
            EXPECT_EQ(shown->defaultSuffix(), "rdc") << c.name;
            EXPECT_EQ(shown->nameFilters(), QStringList{"Points (*.rdc)"}) << c.name;
            EXPECT_EQ(shown->selectedFiles(), QStringList{QString::fromStdString(existing)}) << c.name;
            // This ends the modal loop, and DoModal() below returns IDCANCEL.
            shown->reject();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.name;
    }

    CFileDialog save(FALSE, "rdc", existing.c_str(), 0, "Points|*.rdc||");
    WhileShown<QFileDialog>([](QFileDialog* shown) {
        shown->selectFile("mine");
        // accept() is protected in QFileDialog but public in QDialog. The cast makes the call
        // possible, and as the method is virtual, QFileDialog's own version still runs.
        static_cast<QDialog*>(shown)->accept();
    });
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), CString((folder.Path() / "mine.rdc").string().c_str()));
}

// A name typed in the save dialog keeps the extension it has, and one
// already there is asked about before it is written over, also where Qt's
// rule for a missing extension is not ours (a name that begins with a dot).
TEST(FileDialog, ATypedNameIsSavedAsItIsAndAnExistingOneOnlyWhenThePersonSaysSo)
{
    TempFolder folder;
    const std::string east = Cp932ToUtf8(Cp932Literal("東.rdc"));
    folder.Write(east, "x");
    folder.Write(".points.rdc", "x");
    struct Case {
        const char* typed;     // UTF-8
        const char* expected;  // the file the dialog gives, in the folder
        bool qtAsks;           // Qt's own overwrite question
        int answer;            // to our question, where we ask
    };
    // "東.rdc" has its extension and exists, so Qt asks. For Qt ".points" has an extension too: it
    // looks for that very name, finds no file and stays silent. By our rule the name becomes
    // ".points.rdc", which exists, so the question is ours, and its answer decides between the
    // second and the third case.
    const Case cases[] = {
        {"東.rdc", "東.rdc", true, 0},
        {".points", ".points.rdc", false, IDYES},
        {".points", "", false, IDNO},  // the dialog stays, and is cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<std::string> asked;
        SetMessageBoxAnswerer([&](const CMessageBoxRequest& request) {
            asked.push_back(Cp932ToUtf8(request.text.view()));
            return c.answer;
        });
        bool qtAsked = false;
        CFileDialog dialog(FALSE, "rdc", (folder / "x.rdc").c_str(), OFN_OVERWRITEPROMPT, "Points|*.rdc||");
        WhileShown<QFileDialog>([&](QFileDialog* shown) {
            shown->selectFile(QString::fromUtf8(c.typed));
            if (c.qtAsks) {
                // Qt's question runs a modal loop of its own inside the accept() below, so the
                // click that answers it has to be queued first.
                QTimer::singleShot(0, [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    ASSERT_NE(box, nullptr);
                    qtAsked = true;
                    box->button(QMessageBox::Yes)->click();
                });
            }
            // After a No the file dialog stays open when accept() returns. This second look,
            // queued beforehand, then cancels it, without which DoModal() would go on waiting.
            if (!*c.expected)
                WhileShown<QFileDialog>([](QFileDialog* again) { again->reject(); });
            static_cast<QDialog*>(shown)->accept();
        });
        const int result = dialog.DoModal();
        SetMessageBoxAnswerer(nullptr);
        EXPECT_EQ(qtAsked, c.qtAsks);
        if (!c.qtAsks) {
            // Exactly one question of ours is expected, and it names the file with the extension
            // added, not the name as typed.
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0], (folder / ".points.rdc") + " は既に存在します。\n上書きしますか?");
        }
        if (!*c.expected) {
            EXPECT_EQ(result, IDCANCEL);
            continue;
        }
        ASSERT_EQ(result, IDOK);
        // The path comes back in code page 932 and is turned into UTF-8 to compare with the
        // folder's.
        EXPECT_EQ(Cp932ToUtf8(dialog.GetPathName().view()), folder / c.expected);
    }
}

// A name the code page cannot hold would be written or looked for under
// another: it is refused with a message naming it, and the dialog stays.
TEST(FileDialog, ANameTheCodePageCannotHoldIsRefused)
{
    TempFolder folder;
    // With flags of 0 the open dialog does not insist on an existing file, so in both rounds the
    // refusal comes from the name alone.
    for (const BOOL open : {FALSE, TRUE}) {
        std::vector<std::string> told;
        SetMessageBoxAnswerer([&](const CMessageBoxRequest& request) {
            told.push_back(Cp932ToUtf8(request.text.view()));
            return IDOK;
        });
        CFileDialog dialog(open, "rdc", (folder / "x.rdc").c_str(), 0, "Points|*.rdc||");
        WhileShown<QFileDialog>([&](QFileDialog* shown) {
            shown->selectFile(QString::fromUtf8("café.rdc"));
            // The refused name leaves the dialog open, so a second look is queued to cancel it.
            WhileShown<QFileDialog>([](QFileDialog* again) { again->reject(); });
            static_cast<QDialog*>(shown)->accept();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << open;
        SetMessageBoxAnswerer(nullptr);
        // Comparing the whole list also checks that the message comes just once. Its text is
        // itself in code page 932 and cannot hold the é, so 〓 stands in its place and the code
        // point U+00E9 tells which character is meant.
        EXPECT_EQ(told, std::vector<std::string>{"ﾌｧｲﾙ名 " + (folder / "caf〓.rdc") +
                                                 " には、このﾌﾟﾛｸﾞﾗﾑで扱えない文字 (〓: U+00E9) が含まれています。\n"
                                                 "別の名前を指定してください。"})
            << open;
    }
}

TEST(ColorDialog, StartsAtTheColourGivenAndKeepsItUnlessChosen)
{
    COLORREF offered = 0;
    int answer = IDCANCEL;
    SetColorDialogAnswerer([&](const CColorDialogRequest& request, COLORREF& color) {
        EXPECT_TRUE(request.dwFlags & CC_RGBINIT);
        offered = color;
        // As with the file dialog, the value is written on Cancel too, to show that only IDOK
        // makes the dialog keep it.
        color = RGB(0x12, 0x34, 0x56);
        return answer;
    });
    CColorDialog dialog(RGB(0xFF, 0x80, 0x00));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(offered, RGB(0xFF, 0x80, 0x00));
    EXPECT_EQ(dialog.GetColor(), RGB(0xFF, 0x80, 0x00));
    answer = IDOK;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // With no answerer set, the next DoModal() opens Qt's dialog.
    SetColorDialogAnswerer(nullptr);
    EXPECT_EQ(dialog.GetColor(), RGB(0x12, 0x34, 0x56));

    // The real dialog, with the red and blue of a COLORREF in their places.
    WhileShown<QColorDialog>([](QColorDialog* shown) {
        // The dialog starts at the colour chosen in the run before. RGB(0x12, 0x34, 0x56) is the
        // number 0x563412, with red in the low byte, so a conversion that merely copied the number
        // would show QColor(0x56, 0x34, 0x12).
        EXPECT_EQ(shown->currentColor(), QColor(0x12, 0x34, 0x56));
        shown->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
        shown->accept();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(0xAB, 0xCD, 0xEF));
}

} // namespace
