// The point registration, detail and genre dialogs over the fake map: the
// genre names proposed, the genre dialog's questions and its copy, the
// detail dialog's double clicks, its hyperlink check and Cancel, the save
// question, and links resolved from the point file's folder.

#include "fakemapfixture.h"

#include "app/menuuser.h"
#include "support/dialogdriver.h"
#include "support/listchoice.h"
#include "support/pointrecordbytes.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"

#include "app/points/genredlgs.h"
#include "app/points/pointdetaildlg.h"
#include "app/points/pointhost.h"
#include "app/points/pointregisterdlg.h"
#include "platform/text/cp932.h"
#include "platform/win/filedialog.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <climits>
#include <set>
#include <sys/stat.h>

namespace {

using platform::text::Cp932Literal;
using platform::text::Cp932ToUtf8;

// Drives the dialogs through their own widgets and checks the point file behind them, m_file,
// often by saving it and importing the result into a second file object. FakePointHost takes the
// place of the program around the dialogs, and At() turns a window position into a latitude and
// longitude. Message boxes are recorded and answered by m_recorder, file dialogs by a callback. A
// modal dialog is handled by a function given to WhileModal() before the click that opens it,
// because that click returns only once the dialog has ended.
CString Sjis(const char* utf8) { return Cp932Literal(utf8).c_str(); }

// A host with a mark the test can set and a memory of what the dialogs told it. The remaining
// calls do nothing or report that nothing was entered, so they leave a dialog's state alone.
class FakePointHost : public IPointHost {
public:
    explicit FakePointHost(CKivMap* pMap) : m_pMap(pMap) {}

    CKivMap* GetPointMap() override { return m_pMap; }
    // Returns whether there is a mark and fills in the position only if there is one; a null
    // pointer just asks the question. Without a mark the caller's position keeps its old value.
    BOOL GetMarkPosition(CLatLong* pPosition) override
    {
        if (m_bMark && pPosition)
            *pPosition = m_mark;
        return m_bMark;
    }
    void EraseMark() override { m_bMark = FALSE; }
    void EndInputMode(CMapObject*) override {}
    void SetPointUnderEdit(CPointRecord* pPoint) override { m_pUnderEdit = pPoint; }
    void ShowPosition(const CLatLong&) override {}
    void OpenHyperlink(const CString& target, const CString&) override { m_opened.push_back(target.GetString()); }
    BOOL EditHyperlink(CString&, CString&) override { return FALSE; }
    CRect ReadDialogRect() override { return CRect(); }
    void WriteDialogRect(const CRect&) override {}

    CKivMap* m_pMap;
    BOOL m_bMark = FALSE;
    CLatLong m_mark;
    // The point the detail dialog is editing, null when there is none; tests read it to see that
    // an edit began or ended.
    CPointRecord* m_pUnderEdit = nullptr;
    std::vector<std::string> m_opened;
};

class PointDialogsTest : public FakeMapTest {
protected:
    void TearDown() override
    {
        // The dialog works on m_file and m_host, so it goes while both still exist.
        m_dialog.reset();
        // The answerer is set through a free function and outlasts the test, while the lambdas
        // given to it refer to the test's local variables. Left in place, it could be called by a
        // later test after those are gone.
        SetFileDialogAnswerer(nullptr);
        FakeMapTest::TearDown();
    }
    // The registration dialog on a new file with one point at (100, 100).
    CPointRecord* OpenWithPoint()
    {
        m_dialog = std::make_unique<CPointRegisterDialog>();
        EXPECT_TRUE(m_dialog->Create(FALSE, &m_file, &m_host, &m_parent));
        // Once added, the point is in m_file, whose count is then 1; the pointer returned to the
        // test is for looking at and changing it, not for deleting it.
        auto* point = new CPointRecord(At(100, 100), "P", 1, 0, "", "", "");
        m_dialog->AddListItem(point);
        // A row just added may have its name editor open. Escape closes it with the name "P"
        // unchanged, so that the following clicks do not meet a half-finished edit.
        if (CEdit* edit = m_dialog->GetList().GetEditControl())
            wintest::SendKey(edit->GetWidget(), Qt::Key_Escape);
        return point;
    }
    // Selects the first row, as the detail button acts on the selected point, and clicks the
    // button. The registration dialog keeps the object returned: after the detail has closed, the
    // pointer can still be asked for GetSafeHwnd(), which is then 0.
    CPointDetailDialog* OpenDetail()
    {
        m_dialog->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        wintest::Click(m_dialog->GetWidget(), CPointRegisterDialog::IDC_DETAIL);
        return m_dialog->GetDetailDialog();
    }

    CKivCustomPointFile m_file{&m_map};
    FakePointHost m_host{&m_map};
    std::unique_ptr<CPointRegisterDialog> m_dialog;
    wintest::MessageBoxRecorder m_recorder;
    // A reference to the recorder's own list, so boxes shown later appear in it too. It has to be
    // declared after m_recorder, from which it is initialised.
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
};

TEST(GenreNameTest, TheFirstNameNoGenreBearsIsProposed)
{
    const CString plain = Sjis("新しいジャンル");
    const CString one = Sjis("新しいジャンル(1)");
    struct Case {
        std::vector<CString> names;
        const char* proposed;
    };
    // A name counts as taken only when it matches exactly. With just (1) in use the plain name is
    // still free; with the plain name and (1) in use, in whatever order, the next one is (2).
    const Case cases[] = {
        {{""}, "新しいジャンル"},
        {{"", one}, "新しいジャンル"},
        {{"", plain}, "新しいジャンル(1)"},
        {{"", one, plain}, "新しいジャンル(2)"},
        {{plain}, "新しいジャンル(1)"},  // the no-genre entry counts too
    };
    for (const Case& c : cases) {
        // The genres all get code 0 here, because the proposal depends on the names alone.
        std::vector<PointGenre> genres;
        for (const CString& name : c.names)
            genres.push_back(PointGenre{0, name, 0, 1});
        EXPECT_EQ(Cp932ToUtf8(CGenreEditDialog::ProposedName(genres).view()), c.proposed);
    }
}

TEST_F(PointDialogsTest, ACancelledGenreDialogKeepsTheGenresButNotTheNextCode)
{
    m_file.StartNew();
    wintest::WhileModal({[](QWidget* genres) {
        EXPECT_FALSE(wintest::Find<QPushButton>(genres, CGenreEditDialog::IDC_COLOR)->isEnabled());
        EXPECT_FALSE(wintest::Find<QPushButton>(genres, CGenreEditDialog::IDC_RENAME)->isEnabled());
        // Handed over inside the outer function, before the click on Add, so it is ready when the
        // name dialog opens on top of the genre dialog. It accepts the proposed name as it stands.
        wintest::WhileModal({[](QWidget* name) { wintest::Click(name, IDOK); }});
        wintest::Click(genres, CGenreEditDialog::IDC_ADD);
        wintest::Click(genres, IDCANCEL);
    }});
    CGenreEditDialog dialog(&m_file);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_file.m_genres.size(), 1u);
    // The added genre is thrown away with the dialog's copy, leaving just the no-genre entry, but
    // the code it was given stays used up. The file's counter therefore moves on even though its
    // genres do not.
    EXPECT_EQ(m_file.m_nNextGenre, 2);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "ジャンル情報が変更されています。\nこのまま破棄してもいいですか？");
}

TEST_F(PointDialogsTest, DeletingAsksForOneOrForMany)
{
    m_file.StartNew();
    m_file.m_genres.push_back(PointGenre{3, "a", 0, 1});
    m_file.m_genres.push_back(PointGenre{4, "b", 0, 1});
    m_file.m_genres.push_back(PointGenre{5, "c", 0, 0});
    wintest::WhileModal({[](QWidget* genres) {
        auto* list = wintest::Find<QListWidget>(genres, CGenreEditDialog::IDC_GENRES);
        // The file has four genres, the no-genre entry among them. The list leaves that entry out,
        // so row 0 is "a" and it cannot be picked for deletion.
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked) << "a hidden genre";
        list->clearSelection();
        list->item(0)->setSelected(true);
        wintest::Click(genres, CGenreEditDialog::IDC_DELETE);
        // With "a" gone the rows have moved up, so 0 and 1 are now "b" and "c". Two selected rows
        // bring the question in its plural form.
        list->item(0)->setSelected(true);
        list->item(1)->setSelected(true);
        wintest::Click(genres, CGenreEditDialog::IDC_DELETE);
        wintest::Click(genres, IDOK);
    }});
    CGenreEditDialog dialog(&m_file);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(m_boxes.size(), 2u);
    EXPECT_EQ(m_boxes[0], "このジャンルのデータはジャンル指定無しに変更されます。よろしいですか？");
    EXPECT_EQ(m_boxes[1], "これらのジャンルのデータはジャンル指定無しに変更されます。よろしいですか？");
    // OK carries the dialog's copy over to the file. The entry with code 0 remains, as points
    // whose genre was deleted fall back to it.
    ASSERT_EQ(m_file.m_genres.size(), 1u);
    EXPECT_EQ(m_file.m_genres[0].code, 0);
}

// The user selects the point and clicks 削除: its title and position go
// from the header, and the buttons that act on a point are disabled.
TEST_F(PointDialogsTest, ADeletedPointLeavesNoHeaderAndNoPointButtons)
{
    m_file.StartNew();
    OpenWithPoint();
    QWidget* dialog = m_dialog->GetWidget();
    m_dialog->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The title and the button are checked before the deletion as well; otherwise the checks after
    // it could pass on a dialog that had never shown the point.
    ASSERT_FALSE(wintest::Find<QLabel>(dialog, CPointRegisterDialog::IDC_TITLE)->text().isEmpty());
    ASSERT_TRUE(wintest::Find<QPushButton>(dialog, CPointRegisterDialog::IDC_DELETE)->isEnabled());
    wintest::Click(dialog, CPointRegisterDialog::IDC_DELETE);
    ASSERT_EQ(m_dialog->GetList().GetItemCount(), 0);
    EXPECT_EQ(wintest::Find<QLabel>(dialog, CPointRegisterDialog::IDC_TITLE)->text(), QString());
    EXPECT_EQ(wintest::Find<QLabel>(dialog, CPointRegisterDialog::IDC_POSITION)->text(), QString());
    for (const int id : {CPointRegisterDialog::IDC_DELETE, CPointRegisterDialog::IDC_DETAIL,
                         CPointRegisterDialog::IDC_SHOW, CPointRegisterDialog::IDC_JUMP})
        EXPECT_FALSE(wintest::Find<QPushButton>(dialog, id)->isEnabled()) << id;
}

TEST_F(PointDialogsTest, DoubleClicksMoveTheLabelOrThePointAndCancelRestoresBoth)
{
    CPointRecord* point = OpenWithPoint();
    // A copy taken before the edit, since the double clicks below change the point itself and not
    // a draft of it.
    const CLatLong start = point->GetPosition();
    CPointDetailDialog* detail = OpenDetail();
    ASSERT_TRUE(detail && detail->GetSafeHwnd());
    EXPECT_EQ(m_host.m_pUnderEdit, point);

    // Shift: the label goes there with its leader line, checked in the dialog.
    m_dialog->OnMapDoubleClick(1, At(200, 50));
    CLatLong label;
    // The result is the flag for a label placed on its own with a leader line, and the position
    // comes back through the pointer. With null, as after the Cancel below, only the flag is asked
    // for.
    EXPECT_EQ(point->GetLabelPosition(&label), 1);
    EXPECT_NEAR(label.latitude, At(200, 50).latitude, 1e-9);
    EXPECT_TRUE(wintest::Find<QCheckBox>(detail->GetWidget(), CPointDetailDialog::IDC_LEADER)->isChecked());
    // A plain double click moves the point and leaves the label.
    m_dialog->OnMapDoubleClick(0, At(150, 150));
    EXPECT_NEAR(point->GetPosition().longitude, At(150, 150).longitude, 1e-9);
    point->GetLabelPosition(&label);
    EXPECT_NEAR(label.longitude, At(200, 50).longitude, 1e-9);

    wintest::Click(detail->GetWidget(), IDCANCEL);
    // Cancel takes back both edits, though they came from separate double clicks: the label loses
    // its own place and the point returns to where the detail dialog found it.
    EXPECT_EQ(point->GetLabelPosition(nullptr), 0);
    EXPECT_NEAR(point->GetPosition().longitude, start.longitude, 1e-9);
    EXPECT_EQ(m_host.m_pUnderEdit, nullptr);
}

// The frame's question at the program's end while the detail dialog edits
// a point, answered with a save: the file has the point as it was before
// the edit, as the detail dialog's Cancel leaves it, not an edit nobody
// confirmed; the edit stands, for a later question may keep the program,
// and goes back only once the end is certain.
TEST_F(PointDialogsTest, SavingAtTheProgramsEndDuringAnEditSavesThePointAsItWas)
{
    TempFolder folder;
    CPointRecord* point = OpenWithPoint();
    const CLatLong start = point->GetPosition();
    // Adding the point counts as a change. Without one, closing would have nothing to ask and the
    // save below would not take place.
    ASSERT_TRUE(m_dialog->IsModified());
    CPointDetailDialog* detail = OpenDetail();
    ASSERT_TRUE(detail && detail->GetSafeHwnd());
    m_dialog->OnMapDoubleClick(0, At(150, 150));
    ASSERT_NEAR(point->GetPosition().longitude, At(150, 150).longitude, 1e-9);

    // The yes is for the question whether to save. A new file has not been given a path yet, so
    // the file dialog follows and is answered by the callback.
    m_recorder.Answer(IDYES);
    SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& path) {
        path = (folder / "saved.rdc").c_str();
        return IDOK;
    });
    EXPECT_TRUE(m_dialog->CanClose(TRUE));
    EXPECT_EQ(m_boxes, std::vector<std::string>{"ﾌｧｲﾙ:default.rdcには変更があります保存しますか"});
    // A second file object reads back what is on disk; m_file would show only what is in memory,
    // where the edit still stands.
    CKivCustomPointFile saved(&m_map);
    ASSERT_EQ(saved.ImportDialog((folder / "saved.rdc").c_str()), 1);
    ASSERT_EQ(saved.GetCount(), 1);
    // The tolerance is wider than the 1e-9 used in memory, because the file holds whole
    // thousandths of a second of arc. One such unit is 1 / 3600000 of a degree, about 2.8e-7, so
    // rounding stays below 1e-6.
    EXPECT_NEAR(saved.PointAt(0)->GetPosition().latitude, start.latitude, 1e-6);
    EXPECT_NEAR(saved.PointAt(0)->GetPosition().longitude, start.longitude, 1e-6);
    // The save has not ended the edit: the detail window is open, the host still knows the point,
    // and the point is where the double click put it.
    ASSERT_NE(detail->GetSafeHwnd(), 0u);
    EXPECT_EQ(m_host.m_pUnderEdit, point);
    EXPECT_NEAR(point->GetPosition().longitude, At(150, 150).longitude, 1e-9);

    // The step for when the end is certain. Only now does the point in memory return to its start,
    // which the saved file already has.
    m_dialog->CancelDetail();
    EXPECT_EQ(detail->GetSafeHwnd(), 0u);
    EXPECT_EQ(m_host.m_pUnderEdit, nullptr);
    EXPECT_NEAR(point->GetPosition().longitude, start.longitude, 1e-9);
}

TEST_F(PointDialogsTest, OkWithAnEmptyLinkIsRefusedAndALinkOffClearsItsTitle)
{
    CPointRecord* point = OpenWithPoint();
    // The link is on, but its target is two blanks, which the check treats like an empty one.
    point->SetLink(1, "  ", "loc", "P");
    CPointDetailDialog* detail = OpenDetail();
    ASSERT_TRUE(detail && detail->GetSafeHwnd());
    wintest::Click(detail->GetWidget(), IDOK);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "ﾊｲﾊﾟｰﾘﾝｸが有効になっていますが、ﾘﾝｸ先のﾌｧｲﾙ/URLが設定されていません。\r\n"
                          "ﾊｲﾊﾟｰﾘﾝｸの設定を無効にするか、ﾘﾝｸ先のﾌｧｲﾙ/URLを指定してください。");
    EXPECT_NE(detail->GetSafeHwnd(), 0u) << "stays open";

    // Switching the link off lifts the demand for a target, so the same OK now goes through.
    wintest::Find<QCheckBox>(detail->GetWidget(), CPointDetailDialog::IDC_LINK)->click();
    wintest::Click(detail->GetWidget(), IDOK);
    EXPECT_EQ(detail->GetSafeHwnd(), 0u);
    EXPECT_EQ(point->GetLinkFlag(), 0);
    EXPECT_TRUE(point->GetLinkTitle().IsEmpty());
    // Only the title is cleared with the link. Target and location stay, blanks included.
    EXPECT_EQ(point->GetLinkTarget(), CString("  "));
    EXPECT_EQ(point->GetLinkLocation(), CString("loc"));
}

TEST_F(PointDialogsTest, ACancelledSaveKeepsTheDialogOpenAndTheChanges)
{
    OpenWithPoint();
    ASSERT_TRUE(m_dialog->IsModified());
    m_recorder.Answer(IDYES);
    // The question is answered with yes, but the file dialog is then cancelled. That has to count
    // as not saved, or closing would lose the point.
    SetFileDialogAnswerer([](const CFileDialogRequest&, CString&) { return IDCANCEL; });
    m_dialog->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_NE(m_dialog->GetSafeHwnd(), 0u);
    EXPECT_TRUE(m_dialog->IsModified());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "ﾌｧｲﾙ:default.rdcには変更があります保存しますか");
    // Cancel at the question of "開く" stops there.
    m_recorder.Answer(IDCANCEL);
    m_dialog->SendMessage(WM_COMMAND, CPointRegisterDialog::ID_FILE_OPEN);
    // The point still being there shows that opening stopped at the question, before the file's
    // contents were replaced.
    EXPECT_EQ(m_file.GetCount(), 1);
    EXPECT_TRUE(m_dialog->IsModified());
}

// A point file the person made read-only is kept as it is by 上書き保存
// from the dialog's menu, also for root, whom the permissions do not stop:
// the person is told and may save under another name, which must be
// writable too.
TEST_F(PointDialogsTest, SavingOverAReadOnlyFileKeepsItsBytesAndOffersAnotherName)
{
    TempFolder folder;
    const std::string kept = folder / "x.rdc";
    const std::string other = folder / "y.rdc";
    const std::string readOnly = "ﾌｧｲﾙ: " + kept + " は読取専用です。\n名前を付けて保存しますか？";
    // One way through the read-only question: the answer given, the path then chosen, the boxes
    // expected in order, and whether a second file should come of it.
    struct Case {
        const char* name;
        int answer;            // to the read-only question
        std::string chosen;    // in the save dialog that may follow
        std::vector<std::string> told;
        bool savedElsewhere;
    };
    const Case cases[] = {
        {"declined", IDNO, "", {readOnly}, false},
        {"the same file chosen", IDYES, kept, {readOnly, "ﾌｧｲﾙ: " + kept + " は読取専用です。"}, false},
        {"another name", IDYES, other, {readOnly}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case before this one may have saved under this name, and the check for the file
        // further down must see only this case's result.
        std::filesystem::remove(other);
        OpenWithPoint();
        // The first save writes x.rdc while it is still writable and makes it the dialog's file,
        // so the plain save later on aims at it without asking for a name.
        SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& path) {
            path = kept.c_str();
            return IDOK;
        });
        ASSERT_TRUE(programtest::ChooseMenuRow(m_dialog.get(), CPointRegisterDialog::ID_FILE_SAVE_AS));
        const std::string bytes = folder.Read("x.rdc");
        ASSERT_FALSE(bytes.empty());
        ::chmod(kept.c_str(), 0444);

        // With a mark set, the add button makes a second point there. The file now differs from
        // the one on disk, so a save that went through would change its bytes.
        m_host.m_bMark = TRUE;
        m_host.m_mark = At(120, 120);
        wintest::Click(m_dialog->GetWidget(), CPointRegisterDialog::IDC_ADD);
        ASSERT_EQ(m_file.GetCount(), 2);
        ASSERT_TRUE(m_dialog->IsModified());
        m_recorder.Clear();
        m_recorder.Answer(c.answer);
        // Replaces the callback that chose x.rdc. In the declined case no name is asked for, so
        // the empty path there is not used.
        SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& path) {
            path = c.chosen.c_str();
            return IDOK;
        });
        ASSERT_TRUE(programtest::ChooseMenuRow(m_dialog.get(), CPointRegisterDialog::ID_FILE_SAVE));

        EXPECT_EQ(m_boxes, c.told);
        EXPECT_EQ(folder.Read("x.rdc"), bytes) << "the read-only file keeps its bytes";
        struct stat info {};
        ::stat(kept.c_str(), &info);
        EXPECT_EQ(info.st_mode & 0777, 0444u);
        EXPECT_EQ(std::filesystem::exists(other), c.savedElsewhere);
        // Where nothing was written the changes must remain marked, so that closing still asks
        // about them.
        EXPECT_EQ(m_dialog->IsModified(), !c.savedElsewhere) << "only a save clears the changes";
        EXPECT_EQ(folder.Names().size(), c.savedElsewhere ? 2u : 1u) << "no temporary file is left";

        // The next case starts over with the same m_file: the dialog goes first, then the points
        // it showed, and last the file on disk, made writable again.
        m_dialog.reset();
        m_file.RemoveAll();
        ::chmod(kept.c_str(), 0644);
        std::filesystem::remove(kept);
    }
}

TEST_F(PointDialogsTest, InPointDisplayNoPointIsFoundUnderTheMouse)
{
    OpenWithPoint();
    CPoint at;
    m_file.PointAt(0)->GetWindowPoint(at, &m_map);
    // A place 20 pixels to the right of the point, not on it. It still finds the point in the
    // normal display, which the first check makes sure of before the mode is changed.
    at.x += 20;
    EXPECT_NE(m_file.HitTest(at, &m_map), nullptr);
    wintest::Find<QRadioButton>(m_dialog->GetWidget(), CPointRegisterDialog::IDC_DOT_MODE)->click();
    EXPECT_EQ(m_file.m_nDisplayMode, CKivCustomPointFile::kModeDots);
    EXPECT_EQ(m_file.HitTest(at, &m_map), nullptr);
}

// A ".rdc" file of the genres (code, name) after the no-genre entry, and
// of the points (ID, genre, title).
std::string RdcFile(const std::vector<std::pair<std::int32_t, std::string>>& genres,
                    const std::vector<std::tuple<std::int32_t, std::int32_t, std::string>>& points)
{
    ByteWriter w;
    // The genre count includes the no-genre entry, so three genres give 4. The 0 after it is that
    // entry's code, and the next line adds the rest of it in the same order as for the others:
    // name, colour, and a 1.
    w.i32(-1).i32(1).i32(static_cast<std::int32_t>(genres.size() + 1)).i32(0);
    ArchiveString(w, "").u32(0x00FF00).i32(1);
    for (const auto& [code, name] : genres) {
        w.i32(code);
        ArchiveString(w, name).u32(0x0000FF).i32(1);
    }
    w.i32(static_cast<std::int32_t>(points.size()));
    // The points share one position, as the tests using these files look at IDs, genres and
    // titles.
    for (const auto& [id, genre, title] : points)
        WritePoint(w, PointBytes{id, genre, 127800000, 503228000, title});
    return std::string(w.bytes().begin(), w.bytes().end());
}

QStringList BoxLines(QComboBox* box)
{
    QStringList lines;
    for (int i = 0; i < box->count(); ++i)
        lines << box->itemText(i);
    return lines;
}

// The line of the genre list selected, the only one.
void Select(QListWidget* list, const char* name)
{
    // An exact match, so that "A" does not also find "A2". If the name is missing or there twice,
    // the assertion leaves only this helper and the calling test goes on.
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    list->clearSelection();
    found.front()->setSelected(true);
}

// The genre name dialog answered with the name typed.
std::function<void(QWidget*)> NameTyped(const QString& name)
{
    // The name is captured by value, because the function runs later, when the dialog is up and
    // the argument of NameTyped() is gone.
    return [name](QWidget* dialog) {
        wintest::Find<QLineEdit>(dialog, CGenreNameDialog::IDC_NAME)->setText(name);
        wintest::Click(dialog, IDOK);
    };
}

// Genres renamed, added and deleted through "編集 ..." of the detail dialog
// are the file's, whether the detail then ends with OK or ｷｬﾝｾﾙ: the rows and
// the genre box of the registration dialog show them, the box gives the
// genre chosen, and "終了" asks to save them.
TEST_F(PointDialogsTest, GenresEditedFromTheDetailReachTheFileHoweverTheDetailEnds)
{
    TempFolder folder;
    const std::string path = folder / "genres.rdc";
    for (const int end : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(end == IDOK ? "OK" : "Cancel");
        // Written anew in each round, as the round before saved its renamed and deleted genres
        // over the same path.
        folder.Write("genres.rdc", RdcFile({{1, "A"}, {2, "B"}, {3, "C"}}, {{5, 1, "P"}}));
        m_dialog = std::make_unique<CPointRegisterDialog>();
        ASSERT_TRUE(m_dialog->CreateForFile(path.c_str(), &m_file, &m_host, &m_parent));
        CPointDetailDialog* detail = OpenDetail();
        ASSERT_TRUE(detail && detail->GetSafeHwnd());
        wintest::WhileModal({[](QWidget* genres) {
            auto* list = wintest::Find<QListWidget>(genres, CGenreEditDialog::IDC_GENRES);
            Select(list, "A");
            // Renaming and adding each open a name dialog, so each click has its answer handed
            // over just before it.
            wintest::WhileModal({NameTyped("A2")});
            wintest::Click(genres, CGenreEditDialog::IDC_RENAME);
            wintest::WhileModal({NameTyped("D")});
            wintest::Click(genres, CGenreEditDialog::IDC_ADD);
            Select(list, "B");
            wintest::Click(genres, CGenreEditDialog::IDC_DELETE);
            wintest::Click(genres, IDOK);
        }});
        wintest::Click(detail->GetWidget(), CPointDetailDialog::IDC_GENRE_EDIT);
        wintest::Click(detail->GetWidget(), end);
        ASSERT_EQ(detail->GetSafeHwnd(), 0u);

        QWidget* dialog = m_dialog->GetWidget();
        auto* box = wintest::Find<QComboBox>(dialog, CPointRegisterDialog::IDC_GENRE);
        // The renamed genre keeps its place, B is gone and D comes last. The no-genre entry,
        // stored with an empty name, has a text of its own in the box.
        EXPECT_EQ(BoxLines(box), (QStringList{"[ ジャンル指定無し ]", "A2", "C", "D"}));
        // Column 2 is the genre's name. The point refers to its genre by code 1, which the
        // renaming left alone, so the row follows to "A2".
        EXPECT_EQ(m_dialog->GetList().GetItemText(0, 2), CString("A2"));
        wintest::ChooseLine(box, "C");
        wintest::Click(dialog, CPointRegisterDialog::IDC_GENRE_CHANGE);
        EXPECT_EQ(m_dialog->GetList().GetItemText(0, 2), CString("C"));

        // Drops the question that deleting B brought up, leaving only the one asked on closing for
        // the comparison below.
        m_recorder.Clear();
        m_recorder.Answer(IDYES);
        SetFileDialogAnswerer([&](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return IDOK;
        });
        wintest::Click(dialog, IDCANCEL);
        EXPECT_EQ(m_boxes, std::vector<std::string>{"ﾌｧｲﾙ:" + path + "には変更があります保存しますか"});
        ASSERT_EQ(m_dialog->GetSafeHwnd(), 0u);
        CKivCustomPointFile saved(&m_map);
        ASSERT_EQ(saved.ImportDialog(path.c_str()), 1);
        std::vector<std::string> names;
        for (const PointGenre& genre : saved.m_genres)
            names.push_back(genre.name.GetString());
        EXPECT_EQ(names, (std::vector<std::string>{"", "A2", "C", "D"}));
        ASSERT_EQ(saved.GetCount(), 1);
        // C has code 3 from the file, although it stands at index 2 both in the box and among the
        // saved genres. This tells a stored code from a stored index.
        EXPECT_EQ(saved.PointAt(0)->m_nGenre, 3);
        // Sets the answer back to OK for the next round, where deleting B asks its question again.
        m_recorder.Answer(IDOK);
    }
}

// A file written elsewhere may hold the largest ID and genre code there
// are: the points and the genre added after them get numbers of their own.
TEST_F(PointDialogsTest, NumbersHandedOutAfterTheLargestAreNumbersOfTheirOwn)
{
    TempFolder folder;
    const std::string path = folder / "largest.rdc";
    // One more than INT_MAX does not fit a 32-bit int, so counting on from the largest number
    // cannot work. Starting again at 0 would not do either: Q already has ID 0, and the no-genre
    // entry has code 0.
    folder.Write("largest.rdc", RdcFile({{INT_MAX, "Top"}}, {{INT_MAX, INT_MAX, "P"}, {0, 0, "Q"}}));
    m_dialog = std::make_unique<CPointRegisterDialog>();
    ASSERT_TRUE(m_dialog->CreateForFile(path.c_str(), &m_file, &m_host, &m_parent));
    QWidget* dialog = m_dialog->GetWidget();
    m_host.m_bMark = TRUE;
    m_host.m_mark = At(120, 120);
    for (int i = 0; i < 2; ++i) {
        wintest::Click(dialog, CPointRegisterDialog::IDC_ADD);
        if (CEdit* edit = m_dialog->GetList().GetEditControl())
            wintest::SendKey(edit->GetWidget(), Qt::Key_Escape);
    }
    ASSERT_EQ(m_file.GetCount(), 4);
    wintest::WhileModal({[](QWidget* genres) {
        wintest::WhileModal({NameTyped("New")});
        wintest::Click(genres, CGenreEditDialog::IDC_ADD);
        wintest::Click(genres, IDOK);
    }});
    wintest::Click(dialog, CPointRegisterDialog::IDC_GENRE_EDIT);
    // Index -1 stands for every row, so this clears the whole selection. The genre change below
    // then reaches only row 2, the first of the two added points.
    m_dialog->GetList().SetItemState(-1, 0, LVIS_SELECTED);
    m_dialog->GetList().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    wintest::ChooseLine(wintest::Find<QComboBox>(dialog, CPointRegisterDialog::IDC_GENRE), "New");
    wintest::Click(dialog, CPointRegisterDialog::IDC_GENRE_CHANGE);
    // P had the largest code and must keep its genre. Had "New" been given the same code, the two
    // rows could not be told apart.
    EXPECT_EQ(m_dialog->GetList().GetItemText(0, 2), CString("Top"));
    EXPECT_EQ(m_dialog->GetList().GetItemText(2, 2), CString("New"));
    ASSERT_TRUE(programtest::ChooseMenuRow(m_dialog.get(), CPointRegisterDialog::ID_FILE_SAVE));

    CKivCustomPointFile saved(&m_map);
    ASSERT_EQ(saved.ImportDialog(path.c_str()), 1);
    // A set drops duplicates, so its size equals the number of points only if no two share an ID.
    // The codes are checked the same way: no genre, "Top" and "New" make 3.
    std::set<LONG> ids;
    for (int i = 0; i < saved.GetCount(); ++i)
        ids.insert(saved.PointAt(i)->m_nID);
    EXPECT_EQ(ids.size(), 4u) << "every point has an ID of its own";
    std::set<LONG> codes;
    for (const PointGenre& genre : saved.m_genres)
        codes.insert(genre.code);
    ASSERT_EQ(codes.size(), 3u) << "every genre has a code of its own";
    ASSERT_EQ(saved.GetCount(), 4);
    // Goes from the saved points back to their genres by code, which shows that the new numbers
    // also survived the writing and reading. The result can be null, hence the check before the
    // names are read.
    const PointGenre* top = saved.FindGenre(saved.PointAt(0)->m_nGenre);
    const PointGenre* added = saved.FindGenre(saved.PointAt(2)->m_nGenre);
    ASSERT_TRUE(top && added);
    EXPECT_EQ(top->name, CString("Top"));
    EXPECT_EQ(added->name, CString("New"));
}

// The save dialogs of the point file ask before they name a file already
// there, as the framework's save dialog does.
TEST_F(PointDialogsTest, SavingUnderANameAsksBeforeWritingOverAFile)
{
    TempFolder folder;
    OpenWithPoint();
    // Gathers the flags of each save dialog in turn; they are checked at the end, once both ways
    // to such a dialog have been taken.
    std::vector<DWORD> flags;
    SetFileDialogAnswerer([&](const CFileDialogRequest& request, CString& path) {
        flags.push_back(request.dwFlags);
        path = (folder / "saved.rdc").c_str();
        return IDOK;
    });
    ASSERT_TRUE(programtest::ChooseMenuRow(m_dialog.get(), CPointRegisterDialog::ID_FILE_SAVE_AS));
    // The first save cleared the changes, so another point is added to make closing ask again and
    // lead to the second save dialog.
    m_host.m_bMark = TRUE;
    wintest::Click(m_dialog->GetWidget(), CPointRegisterDialog::IDC_ADD);
    if (CEdit* edit = m_dialog->GetList().GetEditControl())
        wintest::SendKey(edit->GetWidget(), Qt::Key_Escape);
    m_recorder.Answer(IDYES);
    m_dialog->SendMessage(WM_COMMAND, IDCANCEL);
    // The count is checked first, since the loop over the flags would also pass if no dialog had
    // come up.
    ASSERT_EQ(flags.size(), 2u) << "名前を付けて保存, and the question at 終了";
    for (const DWORD seen : flags)
        EXPECT_TRUE(seen & OFN_OVERWRITEPROMPT);
}

TEST(ResolveLinkTargetTest, RelativeTargetsStartAtThePointFilesFolder)
{
    struct Case {
        const char* target;
        const char* file;
        const char* resolved;
    };
    // A relative target is joined to everything up to the point file's last separator; a URL, a
    // drive path or a path from the root stays as it is, and so does a target whose point file has
    // no folder. In code page 932 the second byte of 表 is 0x5C, the same as a backslash. A search
    // going byte by byte would cut 予定表.rdc inside that character, so the last two cases need one
    // that knows double-byte characters.
    const Case cases[] = {
        {"a.htm", "C:\\KIV\\points.rdc", "C:\\KIV\\a.htm"},
        {"sub/a.htm", "/home/u/points.rdc", "/home/u/sub/a.htm"},
        {"http://example.com/", "/home/u/points.rdc", "http://example.com/"},
        {"D:\\x.htm", "C:\\KIV\\points.rdc", "D:\\x.htm"},
        {"/abs/x.htm", "/home/u/points.rdc", "/abs/x.htm"},
        {"a.htm", "points.rdc", "a.htm"},
        {"a.htm", "C:\\地図\\表\\points.rdc", "C:\\地図\\表\\a.htm"},
        {"a.htm", "/home/u/予定表.rdc", "/home/u/a.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveLinkTarget(c.target, Cp932Literal(c.file).c_str()), CString(Cp932Literal(c.resolved).c_str()))
            << c.target << " " << c.file;
}

} // namespace
