// The map-server wizard in the program on the sample atlas, driven as the
// user drives it: Ctrl+W, a point by double click, a line by Ctrl + clicks,
// a circle by its centre and radius, a rectangle by a dragged range, the
// theme and message, the script saved through the save dialog, and that
// script run on the map and opened in the wizard again.

#include "sampleprogramtest.h"

#include "support/decimalcommalocale.h"
#include "support/dialogdriver.h"
#include "support/iconbytes.h"
#include "support/imagecheck.h"
#include "support/layoutcheck.h"
#include "support/tempfolder.h"
#include "support/testhttpserver.h"

#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "app/points/wizcirclepages.h"
#include "app/points/wizdatalistpage.h"
#include "app/points/wizkindpages.h"
#include "app/points/wizpage.h"
#include "app/points/wizrectpages.h"
#include "app/points/wizshapepages.h"
#include "app/points/wizthemepages.h"
#include "app/shell/mainframe.h"
#include "foundation/iconcache.h"
#include "platform/profile/profile.h"
#include "platform/win/filedialog.h"
#include "platform/win/propertysheet.h"

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace programtest;

const std::vector<std::string> kTitles = {"Box", "Ring", "Road", "Station"};

class WizardProgramTest : public SampleProgramTest {
protected:
    // The program closes while the boxes are answered: a running wizard
    // asks first.
    void TearDown() override
    {
        m_run.Close();
        SetFileDialogAnswerer(nullptr);
    }
    // The program's template on drive C:, named in the environment file as
    // scripts/run names it.
    void InstallTemplate() const
    {
        std::ifstream source(std::string(KIV_SAMPLE_DIR) + "/../../resources/vstrn98/mpswizard.tpl", std::ios::binary);
        m_machine->Write("C:\\KIV\\mpswizard.tpl", std::string(std::istreambuf_iterator<char>(source), {}));
        ASSERT_TRUE(WritePrivateProfileString("environ", "templatefile", "C:\\KIV\\mpswizard.tpl", "C:\\KIV\\Kiv.ini"));
    }
    void StartOnTokyo()
    {
        InstallTemplate();
        ASSERT_TRUE(Start(m_run));
        ASSERT_TRUE(Map().MoveTo(Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), lmNoChange, 150000));
        Map().UpdateWindow();
        m_mapBefore = Shown().copy();
    }
    CMPSWizard& Wizard() const { return m_frame->m_wizard; }
    QWidget* Page() const { return Wizard().GetPage(Wizard().GetCurrent())->GetWidget(); }
    void Click(int nID)
    {
        auto* button = wintest::Find<QPushButton>(Page(), nID);
        ASSERT_NE(button, nullptr) << nID;
        ASSERT_TRUE(button->isEnabled()) << nID;
        button->click();
        LookAtNewPage();
    }
    // Each page the walk comes to is looked at once, as it opens: every
    // control whole, and its picture among the dialogs'.
    void LookAtNewPage()
    {
        if (!Wizard().IsRunning() || !m_looked.insert(Wizard().GetCurrent()).second)
            return;
        QCoreApplication::sendPostedEvents();
        const std::string name = "script-wizard-page-" + std::to_string(Wizard().GetCurrent());
        EXPECT_EQ(wintest::LayoutFaults(Page(), name), std::vector<std::string>{});
        QDir().mkpath(KIV_SCREENSHOT_DIR "/dialogs");
        Page()->grab().save(QString::fromStdString(KIV_SCREENSHOT_DIR "/dialogs/" + name + ".png"));
    }
    void Choose(int nID) const { wintest::Find<QRadioButton>(Page(), nID)->click(); }
    void Type(int nID, const char* utf8) const { wintest::Find<QLineEdit>(Page(), nID)->setText(QString::fromUtf8(utf8)); }
    void DoubleClick(QPoint at) const
    {
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, at);
        Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
    }
    // The page's mouse on a target of its picture (client coordinates).
    void ClickTarget(CWizTitlePlacePage& page, int nTarget) const
    {
        for (int y = 0; y < page.GetWidget()->height(); ++y)
            for (int x = 0; x < page.GetWidget()->width(); ++x)
                if (page.TargetAt(CPoint(x, y)) == nTarget) {
                    wintest::SendMouse(page.GetWidget(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(x, y));
                    wintest::SendMouse(page.GetWidget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                                       QPoint(x, y));
                    wintest::SendMouse(page.GetWidget(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton,
                                       QPoint(x, y));
                    return;
                }
        FAIL() << "no target " << nTarget;
    }
    // The pixel of a position (degrees) on the map.
    QPoint PixelOf(const CLatLong& position) const
    {
        const POINT pixel = SampleProgramTest::PixelOf(POINT{Msec(position.latitude), Msec(position.longitude)});
        return QPoint(pixel.x, pixel.y);
    }
    std::vector<std::string> ListTitles() const
    {
        auto* list = wintest::Find<QTreeWidget>(Page(), CWizDataListPage::IDC_LIST);
        std::vector<std::string> titles;
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            titles.push_back(list->topLevelItem(i)->text(0).toStdString());
        return titles;
    }
    void AnswerFileDialogs(const std::string& path)
    {
        SetFileDialogAnswerer([path](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return IDOK;
        });
    }
    // The map painted again whole, with the program's marks over it.
    QImage Drawn() const
    {
        QCoreApplication::sendPostedEvents();
        Map().Invalidate(FALSE);
        Map().UpdateWindow();
        return Map().GetBackingImage()->copy();
    }
    // Ctrl+W on the frame, as the user presses it there.
    void PressCtrlW() const
    {
        m_frame->GetWidget()->activateWindow();
        QCoreApplication::processEvents();
        QTest::keyClick(m_frame->GetWidget()->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    }
    // Ctrl+W, a script opened for editing, on to its data list.
    void EditScript(const std::string& path)
    {
        PressCtrlW();
        ASSERT_TRUE(Wizard().IsRunning());
        Choose(CWizScriptModePage::IDC_EDIT);
        AnswerFileDialogs(path);
        Click(ID_WIZNEXT);
        ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kDataListPage);
    }
    static std::vector<std::string> Sorted(const CGenreObjectList& list)
    {
        std::vector<std::string> names;
        for (const auto& object : list.GetObjects())
            names.push_back(object->m_strName.str());
        std::sort(names.begin(), names.end());
        return names;
    }
    static bool Near(QPoint a, QPoint b) { return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1; }

    wintest::MessageBoxRecorder m_recorder;
    const std::vector<std::string>& m_boxes = m_recorder.Texts();
    ProgramRun m_run;
    std::set<int> m_looked;
    QImage m_mapBefore;
    TempFolder m_folder;
};

TEST_F(WizardProgramTest, ObjectsPlacedOnTheMapAreListedAndSavedAsAScript)
{
    StartOnTokyo();
    PressCtrlW();
    ASSERT_TRUE(Wizard().IsRunning());
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kModePage);
    EXPECT_EQ(Page()->windowTitle().toStdString(), "ﾏｯﾌﾟｻｰﾊﾞｳｨｻﾞｰﾄﾞ  - スクリプトの新規作成・編集");
    Click(ID_WIZNEXT);

    // A point: its title first, then a double click where it stands.
    Click(ID_WIZNEXT);
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kPointPage);
    Type(CWizPointPage::IDC_TITLE, "Station");
    EXPECT_FALSE(wintest::Find<QPushButton>(Page(), CWizPointPage::IDC_NEXT)->isEnabled());
    const QPoint station(100, 80);
    DoubleClick(station);
    const CMapShape* mark = m_doc->m_wizardPreviews.m_pMark.get();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(Near(PixelOf(mark->GetPosition()), station));
    const CLatLong stationGround = mark->GetPosition();
    Click(CWizPointPage::IDC_NEXT);
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kDataListPage);
    EXPECT_EQ(ListTitles(), std::vector<std::string>{"Station"});

    // A line of two Ctrl + clicks, titled.
    Click(CWizDataListPage::IDC_ADD);
    Choose(CWizDataKindPage::IDC_LINE);
    Click(ID_WIZNEXT);
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kLinePage);
    ClickWith(Qt::ControlModifier, POINT{40, 150});
    ClickWith(Qt::ControlModifier, POINT{160, 150});
    ASSERT_NE(m_doc->m_wizardPreviews.m_pFigure, nullptr);
    EXPECT_EQ(m_doc->m_wizardPreviews.m_pFigure->GetPointCount(), 2);
    Click(CWizLinePage::IDC_NEXT);
    Type(CWizLineTitlePage::IDC_TITLE, "Road");
    Click(CWizLineTitlePage::IDC_NEXT);

    // A circle: its centre, a radius too large to show, then one that shows.
    Click(CWizDataListPage::IDC_ADD);
    Choose(CWizDataKindPage::IDC_CIRCLE);
    Click(ID_WIZNEXT);
    const QPoint centre(260, 180);
    DoubleClick(centre);
    Click(CWizCircleCenterPage::IDC_NEXT);
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kCircleRadiusPage);
    wintest::Find<QComboBox>(Page(), CWizCircleRadiusPage::IDC_UNIT)->setCurrentIndex(CWizCircleRadiusPage::kKilometres);
    Type(CWizCircleRadiusPage::IDC_RADIUS, "5000");
    Click(CWizCircleRadiusPage::IDC_APPLY);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"表示可能範囲を超えています。"});
    EXPECT_FALSE(wintest::Find<QPushButton>(Page(), CWizCircleRadiusPage::IDC_NEXT)->isEnabled());
    Type(CWizCircleRadiusPage::IDC_RADIUS, "1.5");
    Click(CWizCircleRadiusPage::IDC_APPLY);
    ASSERT_NE(m_doc->m_wizardPreviews.m_pCircle, nullptr);
    CLatLong circleCentre;
    double radius = 0;
    m_doc->m_wizardPreviews.m_pCircle->GetCenter(circleCentre, radius);
    EXPECT_DOUBLE_EQ(radius, 1500.0);
    EXPECT_TRUE(Near(PixelOf(circleCentre), centre));
    Click(CWizCircleRadiusPage::IDC_NEXT);
    Type(CWizCircleTitlePage::IDC_TITLE, "Ring");
    ClickTarget(*static_cast<CWizTitlePlacePage*>(Wizard().GetPage(CMPSWizard::kCircleTitlePage)), 1);
    Click(CWizCircleTitlePage::IDC_NEXT);

    // A rectangle by a range dragged on the map.
    Click(CWizDataListPage::IDC_ADD);
    Choose(CWizDataKindPage::IDC_RECT);
    Click(ID_WIZNEXT);
    Click(CWizRectRangePage::IDC_START);
    const QPoint from(60, 200), to(140, 250);
    // A click without a drag is no range: the page still waits for one.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from);
    EXPECT_EQ(m_doc->m_wizardPreviews.m_pFigure, nullptr);
    Drag(from, to);
    const CUserFigure* range = m_doc->m_wizardPreviews.m_pFigure.get();
    ASSERT_NE(range, nullptr);
    ASSERT_EQ(range->GetPointCount(), 5);
    CLatLong corner;
    range->GetPoint(0, corner);
    EXPECT_TRUE(Near(PixelOf(corner), from));
    range->GetPoint(2, corner);
    EXPECT_TRUE(Near(PixelOf(corner), to));
    EXPECT_FALSE(wintest::Find<QLineEdit>(Page(), CWizRectRangePage::IDC_WIDTH)->text().isEmpty());
    Click(CWizRectRangePage::IDC_NEXT);
    Type(CWizRectTitlePage::IDC_TITLE, "Box");
    ClickTarget(*static_cast<CWizTitlePlacePage*>(Wizard().GetPage(CMPSWizard::kRectTitlePage)), 9);
    Click(CWizRectTitlePage::IDC_NEXT);
    EXPECT_EQ(ListTitles(), (std::vector<std::string>{"Station", "Road", "Ring", "Box"}));
    // The list's objects are drawn: the line's pixels are no longer the map's.
    EXPECT_EQ(m_doc->m_pGenreObjects2->GetObjects().size(), 4u);

    // The theme and message, and the script saved where the test says.
    Click(CWizDataListPage::IDC_NEXT);
    Type(CWizThemePage::IDC_THEME, "Tour");
    wintest::Find<QPlainTextEdit>(Page(), CWizThemePage::IDC_MESSAGE)->setPlainText("Hello");
    const std::string saved = m_folder / "tour.mps";
    AnswerFileDialogs(saved);
    m_recorder.Clear();
    Click(CWizThemePage::IDC_NEXT);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kFinishPage);
    Click(CWizFinishPage::IDC_FINISH);
    EXPECT_FALSE(Wizard().IsRunning());
    EXPECT_TRUE(m_doc->m_pGenreObjects2->GetObjects().empty());
    EXPECT_EQ(m_doc->m_wizardPreviews.m_pMark, nullptr);

    // Run as a script, the saved objects stand where they were placed (to
    // the tenth of a second the script writes) and are drawn.
    ASSERT_TRUE(m_doc->OnOpenDocument(saved.c_str()));
    ASSERT_NE(m_doc->m_pScript, nullptr);
    CGenreObjectList& run = *m_doc->m_pGenreObjects;
    ASSERT_EQ(run.GetObjects().size(), 4u);
    EXPECT_EQ(Sorted(run), kTitles);
    for (const auto& object : run.GetObjects()) {
        if (object->m_nKind != CGenreObject::kPoint)
            continue;
        EXPECT_NEAR(object->m_pMark->GetPosition().latitude, stationGround.latitude, 0.05 / 3600);
        EXPECT_NEAR(object->m_pMark->GetPosition().longitude, stationGround.longitude, 0.05 / 3600);
    }
    EXPECT_EQ(run.m_strTheme, "Tour");
    run.m_bDisplay = 0;
    const QImage hidden = Drawn();
    run.m_bDisplay = 1;
    EXPECT_NE(Drawn(), hidden);

    // Ctrl+W asks before it ends the running script: No keeps the script
    // and starts no wizard.
    m_recorder.Clear();
    m_recorder.Answer(IDNO);
    PressCtrlW();
    EXPECT_FALSE(Wizard().IsRunning());
    EXPECT_NE(m_doc->m_pScript, nullptr);
    EXPECT_EQ(m_boxes,
              std::vector<std::string>{"開いているﾏｯﾌﾟｻｰﾊﾞｽｸﾘﾌﾟﾄを閉じて、ｽｸﾘﾌﾟﾄの新規作成・編集を始めますか？"});
    // Yes ends it; the script opened in the wizard lists its objects.
    m_recorder.Answer(IDOK);
    AnswerFileDialogs(saved);
    PressCtrlW();
    ASSERT_TRUE(Wizard().IsRunning());
    EXPECT_EQ(m_doc->m_pScript, nullptr);
    EXPECT_TRUE(run.GetObjects().empty());
    Choose(CWizScriptModePage::IDC_EDIT);
    Click(ID_WIZNEXT);
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kDataListPage);
    std::vector<std::string> listed = ListTitles();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, kTitles);
    EXPECT_EQ(Wizard().m_strFileName, "tour");

    // Closing the program asks first; No keeps both, Yes ends the wizard.
    m_recorder.Clear();
    m_recorder.Answer(IDNO);
    m_frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(Wizard().IsRunning());
    EXPECT_EQ(m_boxes, std::vector<std::string>{"マップサーバウィザードを終了してよろしいですか？"});
    m_recorder.Answer(IDOK);
    m_run.Close();
    EXPECT_EQ(m_boxes.size(), 2u);
}

// Titles the script language cannot hold as typed: a double quote would
// end the value (and the rest of the line read as a comment), a backslash
// would start an escape. The wizard says once what it wrote instead, and
// the script run reads back every title, theme and message as typed.
// A script opened for editing puts its objects on the map: the person sees
// them the moment the data list comes, not at the map's next repaint.
TEST_F(WizardProgramTest, AScriptOpenedForEditingShowsItsObjectsAtOnce)
{
    StartOnTokyo();
    const auto at = [&](int x, int y) {
        const POINT ground = GroundAt(POINT{x, y});
        char text[64];
        std::snprintf(text, sizeof text, "%.7f,%.7f", ground.x / double(kMsec), ground.y / double(kMsec));
        return std::string(text);
    };
    const std::string path = m_folder / "cyan.mps";
    std::ofstream(path, std::ios::binary)
        << "group gid=\"5\" areargb=\"0,255,255\" bodrrgb=\"0,255,255\" areastyle=\"fill\";\r\n"
           "rect pos=\"" + at(100, 100) + "," + at(200, 180) + "\" gid=\"5\" str=\"Box\";\r\n";
    const QRgb cyan = qRgb(0, 255, 255);
    ASSERT_EQ(CountOf(m_mapBefore, cyan), 0);

    EditScript(path);
    EXPECT_EQ(ListTitles(), std::vector<std::string>{"Box"});
    const QImage seen = Shown().copy();
    EXPECT_GT(CountOf(seen, cyan), 1000) << SavedAs(seen, "wizard-opened");
    EXPECT_EQ(DifferingPixels(seen, Drawn()), 0) << SavedAs(seen, "wizard-opened");
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// A script opened for editing whose point shows, by its number, an icon
// that the script run before (closed as the wizard starts) is still
// fetching: the wizard's point shows the icon once the server answers.
TEST_F(WizardProgramTest, AWizardPointShowsAnIconThatComesLater)
{
    nettest::CTestHttpServer server;
    bool answer = false;
    server.Answer(nettest::WholeWhen([&] { return answer; }, 200,
                                     icontest::Served(icontest::IconFile({icontest::Image16().AsEntry()}))));
    StartOnTokyo();
    const POINT ground = GroundAt(POINT{150, 120});
    char at[64];
    std::snprintf(at, sizeof at, "%.7f,%.7f", ground.x / double(kMsec), ground.y / double(kMsec));
    m_machine->Write("C:\\TOUR\\late.mps", "icon name=\"late\" file=\"" + server.Url("/late.ico") + "\";\r\n");
    ASSERT_TRUE(m_doc->OnOpenDocument(m_machine->Native("C:\\TOUR\\late.mps").c_str()));
    const DWORD late = m_doc->m_pIconCache->m_mapNames.at("late");
    const std::string path = m_folder / "pin.mps";
    std::ofstream(path, std::ios::binary) << "group gid=\"5\" pointstyle=\"mark#" + std::to_string(late) +
                                                 "\" iconsize=\"16\";\r\n"
                                                 "point pos=\"" + at + "\" gid=\"5\" str=\"Pin\";\r\n";
    EditScript(path);
    ASSERT_EQ(ListTitles(), std::vector<std::string>{"Pin"});
    const auto iconPixels = [&] {
        const POINT pixel = SampleProgramTest::PixelOf(ground);
        return icontest::PaletteColoursNear(Shown(), QPoint(pixel.x, pixel.y), 24, icontest::Image16());
    };
    EXPECT_LT(iconPixels(), 20) << "no icon while the server keeps it back";
    answer = true;
    EXPECT_TRUE(wintest::PumpUntil([&] { return iconPixels() > 200; })) << SavedAs(Shown(), "wizard-late-icon");
    EXPECT_EQ(m_boxes,
              std::vector<std::string>{"開いているﾏｯﾌﾟｻｰﾊﾞｽｸﾘﾌﾟﾄを閉じて、ｽｸﾘﾌﾟﾄの新規作成・編集を始めますか？"});
}

// A line or an area is drawn with its points' handles while it is entered;
// once titled it is the list's object, drawn as the script will draw it
// without them: the map the person sees is that picture at once.
TEST_F(WizardProgramTest, AFigureTitledShowsAsTheListsObjectAtOnce)
{
    struct Kind {
        const char* what;
        int choice;
        int shapeNext;
        int title;
        int titleNext;
        std::vector<POINT> points;
    };
    const Kind kinds[] = {
        {"line", CWizDataKindPage::IDC_LINE, CWizLinePage::IDC_NEXT, CWizLineTitlePage::IDC_TITLE,
         CWizLineTitlePage::IDC_NEXT, {{40, 150}, {160, 150}}},
        {"area", CWizDataKindPage::IDC_AREA, CWizAreaPage::IDC_NEXT, CWizAreaTitlePage::IDC_TITLE,
         CWizAreaTitlePage::IDC_NEXT, {{60, 250}, {200, 250}, {130, 310}}},
    };
    StartOnTokyo();
    PressCtrlW();
    ASSERT_TRUE(Wizard().IsRunning());
    Click(ID_WIZNEXT);
    Click(ID_WIZNEXT);
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kPointPage);
    Type(CWizPointPage::IDC_TITLE, "point");
    DoubleClick(QPoint(100, 80));
    Click(CWizPointPage::IDC_NEXT);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        Click(CWizDataListPage::IDC_ADD);
        Choose(kind.choice);
        Click(ID_WIZNEXT);
        for (const POINT& at : kind.points)
            ClickWith(Qt::ControlModifier, at);
        Click(kind.shapeNext);
        Type(kind.title, kind.what);
        // The map painted whole while the title is typed (a window passed
        // over it): the figure shows with its handles.
        Drawn();
        Click(kind.titleNext);
        ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kDataListPage);
        const QImage seen = Shown().copy();
        EXPECT_EQ(DifferingPixels(seen, Drawn()), 0) << SavedAs(seen, std::string("wizard-titled-") + kind.what);
    }
    EXPECT_EQ(ListTitles(), (std::vector<std::string>{"point", "line", "area"}));
}

// The circle's centre stays chosen when the person, asked whether to end
// the wizard, answers No: its mark stays on the map as well, on the centre
// page and on the radius page, pressed ｷｬﾝｾﾙ or Escape. Answered Yes, the
// wizard ends and the mark goes with it.
TEST_F(WizardProgramTest, TheCirclesCentreStaysShownWhenTheWizardIsKept)
{
    struct Case {
        const char* what;
        bool onRadiusPage;
        bool escape;
        int answer;
    };
    const Case cases[] = {
        {"centre page, ｷｬﾝｾﾙ, No", false, false, IDNO},
        {"centre page, Escape, No", false, true, IDNO},
        {"radius page, ｷｬﾝｾﾙ, No", true, false, IDNO},
        {"radius page, Escape, No", true, true, IDNO},
        {"centre page, ｷｬﾝｾﾙ, Yes", false, false, IDYES},
        {"radius page, Escape, Yes", true, true, IDYES},
    };
    // The centre's mark is a red square; the blue one inside it is the
    // map's own mark of the double click, which stays.
    const QRgb kCentreRed = qRgb(255, 0, 0);
    const QPoint centre(260, 180);
    const QRect markArea(centre - QPoint(8, 8), QSize(17, 17));
    StartOnTokyo();
    ASSERT_EQ(CountOf(m_mapBefore.copy(markArea), kCentreRed), 0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        PressCtrlW();
        ASSERT_TRUE(Wizard().IsRunning());
        Click(ID_WIZNEXT);
        Choose(CWizDataKindPage::IDC_CIRCLE);
        Click(ID_WIZNEXT);
        ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kCircleCentrePage);
        DoubleClick(centre);
        if (test.onRadiusPage)
            Click(CWizCircleCenterPage::IDC_NEXT);
        const int page = Wizard().GetCurrent();
        const QImage marked = Shown().copy(markArea);
        ASSERT_GT(CountOf(marked, kCentreRed), 0) << "the centre shows";

        m_recorder.Clear();
        m_recorder.Answer(test.answer);
        if (test.escape)
            wintest::SendKey(Page(), Qt::Key_Escape);
        else
            Click(test.onRadiusPage ? int(IDCANCEL) : int(CWizCircleCenterPage::IDC_CANCEL));
        EXPECT_EQ(m_boxes, std::vector<std::string>{"終了してよろしいですか？"});
        const QImage seen = Shown().copy();
        if (test.answer == IDNO) {
            ASSERT_TRUE(Wizard().IsRunning());
            EXPECT_EQ(Wizard().GetCurrent(), page);
            EXPECT_EQ(DifferingPixels(seen.copy(markArea), marked), 0) << SavedAs(seen, "wizard-kept-centre");
            m_recorder.Answer(IDYES);
            wintest::SendKey(Page(), Qt::Key_Escape);
        } else {
            EXPECT_EQ(CountOf(seen.copy(markArea), kCentreRed), 0) << SavedAs(seen, "wizard-ended-centre");
        }
        ASSERT_FALSE(Wizard().IsRunning());
    }
}

TEST_F(WizardProgramTest, TitlesWithQuotesAndBackslashesComeBackFromTheSavedScript)
{
    struct Place { const char* title; const char* read; QPoint at; };
    const Place places[] = {
        {"q\"; // x", "q＂; // x", QPoint(100, 80)},
        {"C:\\temp\\表ソ能", "C:\\temp\\表ソ能", QPoint(200, 160)},
    };
    StartOnTokyo();
    PressCtrlW();
    ASSERT_TRUE(Wizard().IsRunning());
    Click(ID_WIZNEXT);
    for (const Place& place : places) {
        if (Wizard().GetCurrent() == CMPSWizard::kDataListPage) {
            Click(CWizDataListPage::IDC_ADD);
            Choose(CWizDataKindPage::IDC_POINT);
        }
        Click(ID_WIZNEXT);
        ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kPointPage);
        Type(CWizPointPage::IDC_TITLE, place.title);
        DoubleClick(place.at);
        Click(CWizPointPage::IDC_NEXT);
        ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kDataListPage);
    }
    Click(CWizDataListPage::IDC_NEXT);
    Type(CWizThemePage::IDC_THEME, "\"Tour\" \\n");
    wintest::Find<QPlainTextEdit>(Page(), CWizThemePage::IDC_MESSAGE)->setPlainText("C:\\new\nline");
    const std::string saved = m_folder / "quoted.mps";
    AnswerFileDialogs(saved);
    m_recorder.Clear();
    Click(CWizThemePage::IDC_NEXT);
    EXPECT_EQ(m_boxes, std::vector<std::string>{"「\"」はスクリプトに書けないため、全角の「＂」に置き換えて保存しました。"});
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kFinishPage);
    Click(CWizFinishPage::IDC_FINISH);

    m_recorder.Clear();
    ASSERT_TRUE(m_doc->OnOpenDocument(saved.c_str()));
    ASSERT_NE(m_doc->m_pScript, nullptr);
    const CGenreObjectList& run = *m_doc->m_pGenreObjects;
    std::vector<std::string> titles;
    for (const auto& object : run.GetObjects())
        titles.push_back(platform::text::Cp932ToUtf8(object->m_strName.str()));
    std::sort(titles.begin(), titles.end());
    std::vector<std::string> expected = {places[0].read, places[1].read};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(platform::text::Cp932ToUtf8(run.m_strTheme.str()), "＂Tour＂ \\n");
    EXPECT_EQ(platform::text::Cp932ToUtf8(run.m_strMessage.str()), "C:\\new\r\nline");
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

// On a desktop whose numbers have a decimal comma, a script's point in
// degrees, minutes and seconds with tenths is read where its text puts it,
// written back by the wizard with a decimal point that every other reader
// takes, and run at the same place again.
TEST_F(WizardProgramTest, ASecondsFractionKeepsItsDecimalPointOnAGermanDesktop)
{
    const DecimalCommaLocale german;
    if (!german.IsSet())
        GTEST_SKIP() << german.Why();
    StartOnTokyo();
    const std::string path = m_folder / "pin.mps";
    std::ofstream(path, std::ios::binary) << "point pos=\"35/40/52.5,139/46/1.7\" str=\"Pin\";\r\n";
    const CLatLong typed(35 + 40 / 60.0 + 52.5 / 3600, 139 + 46 / 60.0 + 1.7 / 3600);
    const auto placedAt = [&](const CGenreObjectList& list) {
        EXPECT_EQ(list.GetObjects().size(), 1u);
        return list.GetObjects().empty() ? POINT{} : POINT{Msec(list.GetObjects()[0]->m_corner1.latitude),
                                                           Msec(list.GetObjects()[0]->m_corner1.longitude)};
    };

    EditScript(path);
    ASSERT_EQ(ListTitles(), std::vector<std::string>{"Pin"});
    POINT placed = placedAt(*Wizard().GetObjects());
    EXPECT_EQ(placed.x, Msec(typed.latitude));
    EXPECT_EQ(placed.y, Msec(typed.longitude));
    Click(CWizDataListPage::IDC_NEXT);
    const std::string saved = m_folder / "saved.mps";
    AnswerFileDialogs(saved);
    Click(CWizThemePage::IDC_NEXT);
    ASSERT_EQ(Wizard().GetCurrent(), CMPSWizard::kFinishPage);
    Click(CWizFinishPage::IDC_FINISH);
    EXPECT_NE(m_folder.Read("saved.mps").find("pos=\"35/40/52.5,139/46/01.7\""), std::string::npos)
        << m_folder.Read("saved.mps");

    ASSERT_TRUE(m_doc->OnOpenDocument(saved.c_str()));
    placed = placedAt(*m_doc->m_pGenreObjects);
    EXPECT_EQ(placed.x, Msec(typed.latitude));
    EXPECT_EQ(placed.y, Msec(typed.longitude));
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

} // namespace
