// The map-server wizard's controller on pages of the test's own: which
// page follows which, the previews becoming objects, closing, where a
// page stands, and opening a file for editing.

#include "wizardfixture.h"

#include "support/figurerecordbytes.h"
#include "support/filenode.h"
#include "support/pointrecordbytes.h"
#include "support/tempfolder.h"

#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "app/points/mpsscript.h"
#include "platform/win/dlgtemplate.h"

#include <fstream>
#include <memory>

namespace {

using wintest::AnswerFileDialogs;

// The least a dialog needs to exist: one static control. What the controller does with the pages
// doesn't depend on their contents.
const CDlgItem kFakeItems[] = {{IDC_STATIC, CDlgItem::Static, "page", 0, 0, 0}};
const CDlgTemplate kFakeTemplate{900, "fake", kFakeItems, {120, 80}};

// A page that answers what the test sets and counts what it is asked.
class FakePage : public CWizPage {
public:
    // Every fake page is made from the same template, so only its index in the wizard tells one
    // from another.
    explicit FakePage(CMPSWizard* pWizard) : CWizPage(kFakeTemplate, {0, 0, 0}, pWizard) {}

    // The count runs on for the page's whole life, and earlier steps may have added to it. A test
    // that wants the effect of one step has to compare it with a count taken before.
    void Reset() override { ++m_nResets; }
    // The controller picks its branch by this answer. A test sets m_nChoice on the page being
    // left, before it calls Next.
    int GetChoice() const override { return m_nChoice; }
    int GetTextPosition() const override { return m_nTextPosition; }
    CLatLong GetCentre() const override { return m_centre; }
    void SetCentre(const CLatLong& centre) override { m_centre = centre; }
    void Refresh() override { ++m_nRefreshes; }
    void GetTexts(CString& theme, CString& message) const override
    {
        theme = m_strTheme;
        message = m_strMessage;
    }
    // Stored texts are handed back by GetTexts, and a test can read in the fields what the
    // controller put on the page when it opened a file.
    void SetTexts(const CString& theme, const CString& message) override
    {
        m_strTheme = theme;
        m_strMessage = message;
    }
    // Positions are kept in order of arrival, so both their number and which input came can be
    // checked.
    void OnMapPosition(const CLatLong& position) override { m_positions.push_back(position); }

    int m_nResets = 0;
    int m_nRefreshes = 0;
    int m_nChoice = 0;
    int m_nTextPosition = 0;
    CLatLong m_centre;
    CString m_strTheme;
    CString m_strMessage;
    std::vector<CLatLong> m_positions;
};

// Puts fake pages under the real controller and opens to the tests what they need to jump about in
// it. Page changes, previews and files still run through CMPSWizard's own code.
class FakePageWizard : public CMPSWizard {
public:
    // The cast holds because MakePage makes nothing but FakePage. Call it only while the wizard
    // runs: once it has ended GetPage gives null, and this would dereference it.
    FakePage& Page(int nIndex) const { return *static_cast<FakePage*>(GetPage(nIndex)); }
    // Jumps to a page without the rules of Next and Back, but with the effects of showing it.
    // Going to the list page this way ends the first pass too.
    void GoTo(int nIndex) { ShowPage(nIndex); }

    // The index of the page that cannot be made; -1 for none.
    int m_nFailing = -1;

protected:
    // A null result plays the part of a page that could not be made. Start asks for the pages, so
    // m_nFailing must be set before it is called.
    std::unique_ptr<CWizPage> MakePage(int nIndex) override
    {
        return nIndex == m_nFailing ? nullptr : std::make_unique<FakePage>(this);
    }
};

class WizardControllerTest : public WizardTest {
protected:
    // The host must be in place before a test calls Start. Tests look at the previews through the
    // same m_wizardHost that the controller works on.
    void SetUp() override
    {
        WizardTest::SetUp();
        m_wizard.SetHost(&m_wizardHost);
    }
    // A failed ASSERT, or a test that simply stops, can leave the wizard running. Its pages go
    // before the base fixture takes down what it set up.
    void TearDown() override
    {
        if (m_wizard.IsRunning())
            m_wizard.DestroyPages();
        WizardTest::TearDown();
    }

    FakePageWizard m_wizard;
};

// Each row is one step on a fresh wizard, with the page left, its answer and the pass set by hand,
// so a wrong row can't disturb the ones after it.
TEST_F(WizardControllerTest, NextAndBackLeadFromEachPageAsTheTablesSay)
{
    enum Way { kNext, kBack };
    struct Case {
        int from;
        Way way;
        int choice;     // of the page left
        int firstPass;  // before the step
        int to;         // -1: the wizard ended
    };
    // The numbers are page indexes. From page 1 the choice opens a branch: 0 leads to 2, 1 to 3
    // and 4, 2 to 5 and 6, 3 to 7 through 9, 4 to 10 and 11. The last page of each branch goes on
    // to 12, and Back walks a branch page by page until it reaches 1 again.
    const Case cases[] = {
        {0, kNext, CMPSWizard::kNewScript, 1, 1},
        {0, kBack, 0, 1, 0},
        {1, kNext, 0, 1, 2},
        {1, kNext, 1, 1, 3},
        {1, kNext, 2, 1, 5},
        {1, kNext, 3, 1, 7},
        {1, kNext, 4, 1, 10},
        {1, kBack, 0, 1, 0},   // first pass: back to the start
        {1, kBack, 0, 0, 12},  // later passes: back to the list
        {2, kNext, 0, 1, 12},
        {2, kBack, 0, 1, 1},
        {3, kNext, 0, 1, 4},
        {3, kBack, 0, 1, 1},
        {4, kNext, 0, 1, 12},
        {4, kBack, 0, 1, 3},
        {5, kNext, 0, 1, 6},
        {5, kBack, 0, 1, 1},
        {6, kNext, 0, 1, 12},
        {6, kBack, 0, 1, 5},
        {7, kNext, 0, 1, 8},
        {7, kBack, 0, 1, 1},
        {8, kNext, 0, 1, 9},
        {8, kBack, 0, 1, 7},
        {9, kNext, 0, 1, 12},
        {9, kBack, 0, 1, 8},
        {10, kNext, 0, 1, 11},
        {10, kBack, 0, 1, 1},
        {11, kNext, 0, 1, 12},
        {11, kBack, 0, 1, 10},
        {12, kNext, 0, 0, 13},
        {12, kBack, 0, 0, 12},
        {13, kNext, 0, 0, 13},  // the save dialog cancelled
        {13, kBack, 0, 0, 12},
        {14, kNext, 0, 0, -1},
        {14, kBack, 0, 0, 0},
    };
    // One answer set before the loop serves the step forward from page 13, the row marked as a
    // cancelled save dialog.
    AnswerFileDialogs("");
    for (const Case& c : cases) {
        ASSERT_TRUE(m_wizard.Start());
        m_wizard.GoTo(c.from);
        // Set after GoTo, since showing page 12 clears the flag itself and a value set earlier
        // would be lost. The page's choice likewise has to be in place before the step reads it.
        m_wizard.m_bFirstPass = c.firstPass;
        m_wizard.Page(c.from).m_nChoice = c.choice;
        if (c.way == kNext)
            m_wizard.Next();
        else
            m_wizard.Back();
        // Names the row in a failure, such as "1 back". The two rows for that step differ only in
        // the pass, so the page reached has to tell them apart.
        const std::string step = std::to_string(c.from) + (c.way == kNext ? " next" : " back");
        EXPECT_EQ(m_wizard.GetCurrent(), c.to) << step;
        EXPECT_EQ(m_wizard.IsRunning(), c.to >= 0) << step;
        // After the last step forward from page 14 there are no pages left, and Page(i) would
        // dereference null. Otherwise exactly one page may be visible, so the page left must have
        // been hidden.
        if (c.to >= 0) {
            for (int i = 0; i < CMPSWizard::kPageCount; ++i)
                EXPECT_EQ(m_wizard.Page(i).IsWindowVisible(), i == c.to) << step << " page " << i;
            m_wizard.DestroyPages();
        }
    }
    // No step in the table, not even the one that ends the wizard, may put up a message box.
    EXPECT_TRUE(m_boxes.empty());
}

// The flag decides where Back leads from the kind page, so it has to stay cleared once the list
// has been seen, whatever pages are shown afterwards.
TEST_F(WizardControllerTest, TheListEndsTheFirstPassAndCommittingResetsTheKindsPages)
{
    ASSERT_TRUE(m_wizard.Start());
    EXPECT_EQ(m_wizard.m_bFirstPass, 1);
    m_wizard.GoTo(CMPSWizard::kDataListPage);
    EXPECT_EQ(m_wizard.m_bFirstPass, 0);
    // Goes on to page 13 and back to the list, then to the kind page. Back from there leads to the
    // list only if the first pass is still over; in the first pass it would lead to page 0.
    m_wizard.Next();
    m_wizard.Back();
    m_wizard.GoTo(CMPSWizard::kKindPage);
    m_wizard.Back();
    EXPECT_EQ(m_wizard.GetCurrent(), CMPSWizard::kDataListPage);

    // A circle: its three pages are reset, no others.
    std::vector<int> before;
    // Pages may have been reset before this point, so the check below looks at the difference the
    // commit makes and not at the totals.
    for (int i = 0; i < CMPSWizard::kPageCount; ++i)
        before.push_back(m_wizard.Page(i).m_nResets);
    m_wizard.GoTo(CMPSWizard::kCircleTitlePage);
    m_wizard.Next();
    for (int i = 0; i < CMPSWizard::kPageCount; ++i)
        EXPECT_EQ(m_wizard.Page(i).m_nResets - before[static_cast<size_t>(i)],
                  i >= CMPSWizard::kCircleCentrePage && i <= CMPSWizard::kCircleTitlePage ? 1 : 0)
            << "page " << i;
    // The list page has been shown four times by now but refreshed once, so showing it is not what
    // refreshes it.
    EXPECT_EQ(m_wizard.Page(CMPSWizard::kDataListPage).m_nRefreshes, 1);
}

// Follows a preview from the host's holder into an object of the list. The same pointer must turn
// up in the object and be gone from the holder, or two owners would later delete it.
TEST_F(WizardControllerTest, CommittedPreviewsBecomeObjectsThatOwnThem)
{
    ASSERT_TRUE(m_wizard.Start());
    CWizardPreviews& previews = m_wizardHost.m_previews;

    m_wizard.GoTo(CMPSWizard::kPointPage);
    // The raw pointer is kept only to compare it with the object's mark after the commit. It does
    // not own the mark.
    CMapShape* mark = m_wizard.MakePointMark(CLatLong(35.5, 139.5), "Station");
    m_wizard.Next();
    ASSERT_EQ(m_list.GetObjects().size(), 1u);
    const CGenreObject& point = *m_list.GetObjects().back();
    EXPECT_EQ(point.m_nKind, CGenreObject::kPoint);
    // Comparing addresses shows that the mark was handed over and not copied.
    EXPECT_EQ(point.m_pMark, mark);
    EXPECT_EQ(point.m_strName, "Station");
    EXPECT_EQ(point.m_llGenre, 0);
    EXPECT_EQ(previews.m_pMark, nullptr);

    // A circle takes its title's place from the title page.
    m_wizard.GoTo(CMPSWizard::kCircleTitlePage);
    // The figure and its title are separate previews, and one commit takes both into a single
    // object.
    CMapGeoRect* circle = m_wizard.MakeCircleFigure();
    circle->SetCircle(CLatLong(35.5, 139.5), 500);
    m_wizard.MakePointMark(CLatLong(35.51, 139.5), "Ring");
    // Only the title page answers 3 while the other pages answer 0, so a layout of 3 can't have
    // come from another page.
    m_wizard.Page(CMPSWizard::kCircleTitlePage).m_nTextPosition = 3;
    m_wizard.Next();
    const CGenreObject& ring = *m_list.GetObjects().back();
    EXPECT_EQ(ring.m_nKind, CGenreObject::kCircle);
    EXPECT_EQ(ring.m_pFigure, circle);
    EXPECT_EQ(ring.m_nLayout, 3);
    EXPECT_EQ(previews.m_pCircle, nullptr);

    // An area figure is drawn in the default style, filled when it says so.
    m_table.Lookup(0).m_nAreaStyle = 6;
    // The style is read when the figure is made, so the table has to be changed before each call.
    // Style 6 fills the figure; style 2 leaves it unfilled and hatched, with 2 as the hatch style.
    EXPECT_EQ(m_wizard.MakeAreaFigure()->m_bFill, 1);
    m_table.Lookup(0).m_nAreaStyle = 2;
    CUserFigure* area = m_wizard.MakeAreaFigure();
    EXPECT_EQ(area->m_bFill, 0);
    EXPECT_EQ(area->m_bHatch, 1);
    EXPECT_EQ(area->m_nHatchStyle, 2);
    EXPECT_EQ(area->m_bVertex, 1);

    // Another object dropped: its previews go, the kind page follows.
    m_wizard.GoTo(CMPSWizard::kAreaPage);
    // Going back from the area page gives up the object being made. The pointer in area must not
    // be used after this.
    m_wizard.Back();
    EXPECT_EQ(previews.m_pFigure, nullptr);
    EXPECT_EQ(m_wizard.GetCurrent(), CMPSWizard::kKindPage);

    // Ending empties the list.
    m_wizard.DestroyPages();
    // The objects go with the pages, so the references point and ring are dead from here on.
    EXPECT_TRUE(m_list.GetObjects().empty());
    EXPECT_FALSE(m_wizard.IsRunning());
}

TEST_F(WizardControllerTest, CancelAsksExceptOnTheFirstPage)
{
    ASSERT_TRUE(m_wizard.Start());
    // The answer is set to No before the first close. The wizard ends all the same, which shows
    // that page 0 closes without asking.
    m_recorder.Answer(IDNO);
    m_wizard.QueryClose();
    EXPECT_FALSE(m_wizard.IsRunning());
    EXPECT_TRUE(m_boxes.empty());

    ASSERT_TRUE(m_wizard.Start());
    m_wizard.GoTo(CMPSWizard::kThemePage);
    // The answer is still No, so the question is put once and the wizard stays where it is. Only
    // after Yes does the same call end it.
    m_wizard.QueryClose();
    EXPECT_TRUE(m_wizard.IsRunning());
    ASSERT_EQ(m_boxes, std::vector<std::string>{"終了してよろしいですか？"});
    m_recorder.Answer(IDYES);
    m_wizard.QueryClose();
    EXPECT_FALSE(m_wizard.IsRunning());
    EXPECT_EQ(m_wizard.GetPage(0), nullptr);

    // A page that cannot be made: nothing starts.
    m_wizard.m_nFailing = 9;
    // Page 9 fails when others may already have been made. Those have to go as well: a half-built
    // wizard must neither run nor hand out page 0.
    EXPECT_FALSE(m_wizard.Start());
    EXPECT_FALSE(m_wizard.IsRunning());
    EXPECT_EQ(m_wizard.GetPage(0), nullptr);
}

// Every page is shown in turn and given both kinds of input. Counting only after the whole round
// also catches input that reached a page other than the one shown.
TEST_F(WizardControllerTest, MapInputReachesOnlyThePagesThatTakeIt)
{
    ASSERT_TRUE(m_wizard.Start());
    for (int page = 0; page < CMPSWizard::kPageCount; ++page) {
        m_wizard.GoTo(page);
        // The two inputs carry different positions, so the stored value tells which one a page
        // took.
        m_wizard.OnMapDoubleClick(35.5, 139.5);
        m_wizard.OnMapMouseDown(CLatLong(35.6, 139.6));
    }
    for (int page = 0; page < CMPSWizard::kPageCount; ++page) {
        const size_t expected = page == CMPSWizard::kPointPage || page == CMPSWizard::kCircleCentrePage ||
                                        page == CMPSWizard::kCircleRadiusPage || page == CMPSWizard::kLinePage ||
                                        page == CMPSWizard::kAreaPage
                                    ? 1u
                                    : 0u;
        EXPECT_EQ(m_wizard.Page(page).m_positions.size(), expected) << "page " << page;
    }
    // 35.6 is the mouse press and 35.5 the double click. The line page must have taken the press.
    EXPECT_EQ(m_wizard.Page(CMPSWizard::kLinePage).m_positions.at(0).latitude, 35.6);
}

TEST_F(WizardControllerTest, ANewPageTakesTheOldOnesBottomRightCorner)
{
    ASSERT_TRUE(m_wizard.Start());
    CWizPage& first = m_wizard.Page(0);
    CRect old;
    first.GetWindowRect(&old);
    first.MoveWindow(300, 200, old.Width(), old.Height());
    // Read again after the move, because the right and bottom edges to compare with are those of
    // the new place.
    first.GetWindowRect(&old);
    m_wizard.Next();
    CRect shown;
    m_wizard.Page(1).GetWindowRect(&shown);
    EXPECT_EQ(shown.right, old.right);
    EXPECT_EQ(shown.bottom, old.bottom);
    EXPECT_FALSE(first.IsWindowVisible());

    // Near the screen's origin the page keeps within the screen.
    m_wizard.Page(1).MoveWindow(0, 0, 10, 10);
    // The page left was just asked to shrink to 10 by 10 at the origin. A page of the usual size
    // set against its bottom right corner would start at a negative left and top, so it has to be
    // pushed back in.
    m_wizard.GoTo(2);
    m_wizard.Page(2).GetWindowRect(&shown);
    EXPECT_GE(shown.left, 0);
    EXPECT_GE(shown.top, 0);
}

TEST_F(WizardControllerTest, OpeningAFileTellsExtensionsItCannotRead)
{
    TempFolder folder;
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of its
    // statement, so the file is complete before the path goes back to the caller.
    const auto write = [&folder](const char* name, const std::string& text) {
        std::ofstream(folder.Path() / name, std::ios::binary) << text;
        return (folder.Path() / name).string();
    };
    // The last statement ends with its line and has no semicolon, yet both points are expected in
    // the list.
    const std::string script = "zazodoraz script;\r\ntheme str=\"Tour\";\r\n"
                               "point pos=\"35/30/00.0,139/30/00.0\" str=\"Gate\";\r\n"
                               "point pos=\"35/31/00.0,139/31/00.0\" str=\"Hall\"\r\n";
    struct Case {
        const char* name;
        const char* box;       // "" for none
        int current;           // the page after Next
        const char* fileName;  // the base name kept
    };
    // The extension is matched by case, so "MAP.MPS" is refused, though its base name is kept. The
    // base name ends at the first dot: "a.b.mps" gives "a", not "a.b".
    const Case cases[] = {
        {"MAP.MPS", "認識できない拡張子です。", CMPSWizard::kModePage, "MAP"},
        {"a.b.mps", "", CMPSWizard::kDataListPage, "a"},
    };
    // A script that cannot be read is told, and the wizard stays.
    m_recorder.Clear();
    // The dialog names a file that was never written, so the extension passes and the reading
    // fails.
    AnswerFileDialogs((folder.Path() / "gone.mps").string());
    ASSERT_TRUE(m_wizard.Start());
    m_wizard.Page(0).m_nChoice = CMPSWizard::kEditFile;
    m_wizard.Next();
    EXPECT_EQ(m_wizard.GetCurrent(), CMPSWizard::kModePage);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find("gone.mps"), std::string::npos);
    m_wizard.DestroyPages();

    for (const Case& c : cases) {
        m_recorder.Clear();
        AnswerFileDialogs(write(c.name, script));
        ASSERT_TRUE(m_wizard.Start());
        m_wizard.Page(0).m_nChoice = CMPSWizard::kEditFile;
        m_wizard.Next();
        EXPECT_EQ(m_wizard.GetCurrent(), c.current) << c.name;
        EXPECT_EQ(m_wizard.m_strFileName, c.fileName) << c.name;
        EXPECT_EQ(m_boxes, *c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.name;
        // Only a script that was read fills the list, refreshes it and hands its theme to the
        // theme page.
        if (c.current == CMPSWizard::kDataListPage) {
            EXPECT_EQ(m_list.GetObjects().size(), 2u);
            EXPECT_EQ(m_wizard.Page(CMPSWizard::kDataListPage).m_nRefreshes, 1);
            EXPECT_EQ(m_wizard.Page(CMPSWizard::kThemePage).m_strTheme, "Tour");
        }
        // Ending the wizard empties the list as well, so objects of one case are not counted in
        // the next.
        m_wizard.DestroyPages();
    }
}

// A file that breaks off or holds something not accepted must leave the list as it was, even if
// its beginning could be read.
TEST_F(WizardControllerTest, PointAndFigureFilesAreReadWholeOrNotAtAll)
{
    TempFolder folder;
    ByteWriter points;
    points.i32(-1).i32(1).i32(2).i32(0);
    ArchiveString(points, "").u32(0x00FF00).i32(1).i32(3);
    ArchiveString(points, "Shops").u32(0x0000FF).i32(1);
    points.i32(2);
    // The case below expects both points to be added and one of them to be reported as having no
    // title.
    WritePoint(points, {5, 3, 126000000, 500400000, "Tokyo"});
    WritePoint(points, {6, 0, 126100000, 500500000, ""});
    ByteWriter lines;
    WriteFigureRecord(lines.i32(1), {1, "Road", 0, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}, {35.1, 139.0}}});
    // A circle is no figure the wizard takes from a figure file.
    ByteWriter circle;
    WriteFigureRecord(circle.i32(1), {3, "Pond", 0, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}, {35.1, 139.1}}});
    // Gives the written bytes without their last cut ones. With cut at 3 or 5 the file is good up
    // to its last record and breaks off inside it.
    const auto bytes = [](const ByteWriter& w, size_t cut = 0) {
        return std::string(w.bytes().begin(), w.bytes().end() - static_cast<std::ptrdiff_t>(cut));
    };
    const std::string failed = "の読み込みに失敗しました。";
    struct Case {
        const char* name;
        std::string content;
        size_t added;
        std::string box;  // "" for none; the failure's ends with `failed`
        // Follows the number through the import: genre 3 in the file becomes 13 in the table. The
        // next case expects 13 to be gone, so an imported genre may not outlast its run.
        bool genre13;     // the file's genre 3 became a script genre
    };
    const Case cases[] = {
        {"points.rdc", bytes(points), 2, "タイトルのないポイントが 1 件ありました。［ポイント…］のタイトルで読み込みました。", true},
        {"cut.rdc", bytes(points, 3), 0, failed, false},
        {"lines.rds", bytes(lines), 1, "", false},
        {"cut.rds", bytes(lines, 5), 0, failed, false},
        {"circle.rds", bytes(circle), 0, failed, false},
    };
    // An object that is there already shows that opening a file adds to the list: the first case
    // goes from 1 to 3. The list owns the object, and ending that run removes it, so later cases
    // start from 0.
    m_list.AddTail(new CGenreObject);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_recorder.Clear();
        folder.Write(c.name, c.content);
        AnswerFileDialogs((folder / c.name).c_str());
        const size_t before = m_list.GetObjects().size();
        ASSERT_TRUE(m_wizard.Start());
        m_wizard.Page(0).m_nChoice = CMPSWizard::kEditFile;
        m_wizard.Next();
        // A failed file keeps the wizard on the page where it was chosen, so another can be tried.
        EXPECT_EQ(m_wizard.GetCurrent(), c.added > 0 ? CMPSWizard::kDataListPage : CMPSWizard::kModePage);
        EXPECT_EQ(m_list.GetObjects().size(), before + c.added);
        if (c.box.empty()) {
            EXPECT_TRUE(m_boxes.empty());
        } else {
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_TRUE(m_boxes[0].ends_with(c.box)) << m_boxes[0];
        }
        EXPECT_EQ(m_table.Contains(13), c.genre13);
        m_wizard.DestroyPages();
    }
}

// A script that cannot be written where the person chose it (a pipe or a
// socket there, or a link to one) is told with its name under the
// writer's message; the wizard stays on its theme page, and the pipe or
// socket stays as it was.
TEST_F(WizardControllerTest, AScriptThatCannotBeWrittenIsToldWithItsName)
{
    TempFolder folder;
    const FileNode pipe(folder.Path() / "pipe.mps", "pipe");
    const FileNode socket(folder.Path() / "socket.mps", "socket");
    ASSERT_TRUE(pipe.Made() && socket.Made());
    // The target is relative and is looked up from the link's own folder, so it leads to the
    // socket beside it.
    std::filesystem::create_symlink("socket.mps", folder.Path() / "link.mps");
    // Writing a script needs the template, so without it the step could fail for another reason
    // than the one tested.
    m_wizardHost.m_strTemplate = KIV_WIZARD_TEMPLATE;
    ASSERT_TRUE(m_wizard.Start());
    m_wizard.GoTo(CMPSWizard::kThemePage);
    for (const char* name : {"pipe.mps", "socket.mps", "link.mps"}) {
        AnswerFileDialogs(folder / name);
        m_recorder.Clear();
        m_wizard.Next();
        // The box names the path that was chosen. For the link that is the link itself, not the
        // socket it leads to.
        EXPECT_EQ(m_boxes, std::vector<std::string>{"ＭＰＳファイル作成エラー\n" + folder / name});
        EXPECT_EQ(m_wizard.GetCurrent(), CMPSWizard::kThemePage) << name;
    }
    EXPECT_FALSE(pipe.WaitedOn());
    // The list of names is exact, so a half-written or temporary file left behind would show here.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"link.mps", "pipe.mps", "socket.mps"}));
    // The names alone wouldn't show a pipe or socket replaced by an ordinary file, so the kinds
    // are checked too.
    EXPECT_EQ(KindAt(folder.Path() / "pipe.mps"), "pipe");
    EXPECT_EQ(KindAt(folder.Path() / "socket.mps"), "socket");
}

// Takes two figures from a binary file through the list into a script, reads that script into a
// second list, and compares the lists object by object.
TEST_F(WizardControllerTest, AFigureFileWrittenAsAScriptReadsBackWithItsShapesAndLabels)
{
    TempFolder folder;
    ByteWriter figures;
    figures.i32(2);
    WriteFigureRecord(figures, {1, "Road", 1, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}, {35.02, 139.0}, {35.02, 139.03}}});
    WriteFigureRecord(figures, {2, "Park", 1, 0, 0, 0, 0, 0, 0, {{35.0, 139.0}, {35.0, 139.2}, {35.2, 139.2}}});
    folder.Write("figures.rds", std::string(figures.bytes().begin(), figures.bytes().end()));
    AnswerFileDialogs(folder / "figures.rds");
    ASSERT_TRUE(m_wizard.Start());
    m_wizard.Page(0).m_nChoice = CMPSWizard::kEditFile;
    m_wizard.Next();
    ASSERT_EQ(m_wizard.GetCurrent(), CMPSWizard::kDataListPage);
    m_wizardHost.m_strTemplate = KIV_WIZARD_TEMPLATE;
    ASSERT_TRUE(m_wizard.GenerateScript((folder / "figures.mps").c_str()));

    CGenreTable table{""};
    // A list and table of their own keep the objects read back apart from those in m_list. The
    // table is declared first because the list holds a pointer to it and must be destroyed before
    // it.
    CGenreObjectList read{&table, &m_host};
    CMPSScript script((folder / "figures.mps").c_str(), &read, &m_host, TRUE);
    script.RunAll();
    // The loop below moves through both lists in step, so with unequal sizes the iterator could
    // run past the end.
    ASSERT_EQ(read.GetObjects().size(), m_list.GetObjects().size());
    // Positions are written to the tenth of a second.
    const auto expectNear = [](const CLatLong& actual, const CLatLong& expected) {
        // Rounding to 0.1 second moves a value by at most 0.05 second. A degree has 3600 seconds,
        // so the limit is 0.05 / 3600, about 0.000014 degrees.
        EXPECT_NEAR(actual.latitude, expected.latitude, 0.05 / 3600);
        EXPECT_NEAR(actual.longitude, expected.longitude, 0.05 / 3600);
    };
    auto original = m_list.GetObjects().begin();
    for (const auto& object : read.GetObjects()) {
        SCOPED_TRACE((*original)->m_strName.GetString());
        EXPECT_EQ(object->m_nKind, (*original)->m_nKind);
        EXPECT_EQ(object->m_strName, (*original)->m_strName);
        // The cast to a reference throws if the figure is of another type, so a wrong kind of
        // shape fails the test and is never read as a user figure.
        const std::vector<CLatLong> shape = dynamic_cast<const CUserFigure&>(*object->m_pFigure).GetPoints();
        const std::vector<CLatLong> expected = dynamic_cast<const CUserFigure&>(*(*original)->m_pFigure).GetPoints();
        ASSERT_EQ(shape.size(), expected.size());
        for (size_t i = 0; i < shape.size(); ++i)
            expectNear(shape[i], expected[i]);
        // The label's mark has to come back as well as the outline, and at the same place within
        // the same rounding.
        ASSERT_NE(object->m_pMark, nullptr);
        expectNear(object->m_pMark->GetPosition(), (*original)->m_pMark->GetPosition());
        ++original;
    }
}

} // namespace
