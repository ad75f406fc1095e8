// What a person sees of each dialog of the program on the sample atlas, on
// a screen of 1280 x 800: every dialog opened the way its user opens it
// (its menu row, a button of the dialog before it), looked at at the size
// it opens with (each tab of a sheet in turn), photographed, and closed. A
// control that is cut, crushed or lies over another is named with its
// dialog; so is a window that reaches past the screen where it opens or
// after a button changed its size, and one with a window's style drawn
// inside another.

#include "databaseatlasmachine.h"
#include "samplecentre.h"
#include "smallarea.h"

#include "app/mapmouse.h"
#include "app/menuuser.h"
#include "app/programrun.h"

#include "app/export/cutoutdetaildlg.h"
#include "app/export/cutoutdlg.h"
#include "app/export/exifeditdlg.h"
#include "app/export/exifinfodlg.h"
#include "app/export/zaurussenddlg.h"
#include "app/export/zaurussendingdlg.h"
#include "app/points/figlistdlg.h"
#include "app/points/genredlgs.h"
#include "app/points/mpswizard.h"
#include "app/points/pointdetaildlg.h"
#include "app/points/pointregisterdlg.h"
#include "app/points/wizcirclepages.h"
#include "app/points/wizdatalistpage.h"
#include "app/points/wizgenreassign.h"
#include "app/points/wizgenreedit.h"
#include "app/points/wizkindpages.h"
#include "app/points/wizrectpages.h"
#include "app/points/wizshapepages.h"
#include "app/points/wizstylepage.h"
#include "app/points/wizthemepages.h"
#include "app/search/searchconditiondlg.h"
#include "app/search/searchresultdlg.h"
#include "app/search/urlresultlists.h"
#include "app/shell/aboutdlg.h"
#include "app/shell/docsearchhost.h"
#include "app/shell/internetinfo.h"
#include "app/shell/kivapp.h"
#include "app/shell/kivdoc.h"
#include "app/shell/kivview.h"
#include "app/shell/mainframe.h"
#include "app/shell/navigationdlgs.h"
#include "app/shell/resourceids.h"
#include "app/traffic/atisinfodlg.h"
#include "app/traffic/atisinfosheet.h"
#include "app/traffic/atisoverlay.h"
#include "app/traffic/atiscentre.h"
#include "app/traffic/atispopupdlgs.h"
#include "app/traffic/atisrecords.h"
#include "app/shell/docatishost.h"
#include "app/traffic/highwaytolldlg.h"
#include "app/traffic/modemsettingsdlg.h"
#include "foundation/arcmsec.h"
#include "platform/com/propertyframe.h"
#include "platform/files/drives.h"
#include "platform/gdi/printerdefaults.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "platform/win/commandids.h"
#include "platform/win/filedialog.h"
#include "platform/win/propertysheet.h"
#include "resources/vstrn98ocx/controlguids.h"
#include "resources/vstrnct2ocx/controlguids.h"
#include "support/controlmodule.h"
#include "support/dialogdriver.h"
#include "support/kivdbfixture.h"
#include "support/layoutcheck.h"
#include "support/listchoice.h"
#include "support/modemdevice.h"
#include "support/modempeer.h"
#include "support/photofixtures.h"
#include "support/tempfolder.h"
#include "support/widgetinput.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where the pictures of the dialogs go, for a person to look at.
const QString kPictures = QStringLiteral(KIV_SCREENSHOT_DIR "/dialogs");

std::vector<QWidget*> ShownWindows()
{
    std::vector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            shown.push_back(widget);
    return shown;
}

// The windows seen so far, held by guarded pointers: a window of the way
// is destroyed when it closes, and the next window may be made at its
// address, which must not pass for one already seen.
class SeenWindows {
public:
    void Add(QWidget* window) { m_windows.emplace_back(window); }
    bool Has(const QWidget* window) const
    {
        return std::any_of(m_windows.begin(), m_windows.end(),
                           [window](const QPointer<QWidget>& seen) { return seen.data() == window; });
    }

private:
    std::vector<QPointer<QWidget>> m_windows;
};

// A second user area, over central Yokohama at 1:150,000, which the
// atlas's own city map shows in more detail; listed after the small area.
void WriteYokohamaArea(const SampleProgramMachine& machine)
{
    CAtlasPlan plan = SmallAreaPlan();
    CLayerPlan& layer = plan.layers[0];
    CBlockPlan& block = layer.blocks[0];
    block.name = layer.name = plan.title = "横浜";
    block.code = "YOKO";
    block.centreLatitude = plan.defaultLatitude = 35.4534;
    block.centreLongitude = plan.defaultLongitude = 139.6491;
    block.pages = {{0, 0, "1", "横浜"}};
    plan.details = "KV91";
    WriteUserArea(machine, plan, "C:\\CUT2");
    std::ofstream(machine.Native("C:\\KIV\\cut.lst"), std::ios::binary | std::ios::app)
        << "\"KIV991\" \"C:\\CUT2\"\r\n";
}

class DialogLayoutTest : public wintest::BoxAnsweringTest {
protected:
    void SetUp() override
    {
        BoxAnsweringTest::SetUp();
        // A printer, so that the print sheet shows its figures.
        UsePdfPrinter(QString::fromStdString(FileHere("kiv-layout.pdf")), 9, DMORIENT_PORTRAIT, 300);
        QDir().mkpath(kPictures);
        // A second area, listed in the cut-outs' index, which scripts/run
        // names too; and the handheld link's setting, which keeps the
        // handheld export's menu row.
        WriteSmallArea(m_machine);
        WriteYokohamaArea(m_machine);
        ASSERT_TRUE(WritePrivateProfileString("environ", "zaurusconnect", "4206593", "C:\\KIV\\Kiv.ini"));
        ASSERT_TRUE(WritePrivateProfileString("environ", "bookmarkfile", "C:\\KIV\\Bookmark.txt", "C:\\KIV\\Kiv.ini"));
        // The telephone numbers' change of the atlas's area, not due yet (no
        // notice at the start), which keeps the row that updates them.
        ASSERT_TRUE(WritePrivateProfileString("environ", "phonenochangearea", "3", "K:\\SAMPLE\\Sample.ini"));
        ASSERT_TRUE(WritePrivateProfileString("environ", "phonenochangedate",
                                              platform::text::Utf8ToCp932("2099年01月01日02:00").c_str(),
                                              "K:\\SAMPLE\\Sample.ini"));
        // A modem, so that the modem's and the traffic's settings open.
        const std::string modem = ModemDeviceSection(0, "/nonexistent/modem", "modem", 0x14);
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, "REGEDIT4\r\n\r\n" + modem, error),
                  ERROR_SUCCESS)
            << error;
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1280, 800)) << "the test's screen";
        ASSERT_TRUE(m_run.Start());
        m_frame = m_run.Frame();
        m_doc = dynamic_cast<CKivDoc*>(m_frame->GetActiveDocument());
        ASSERT_NE(m_doc, nullptr);
    }
    void TearDown() override
    {
        m_run.Close();
        UseSystemDefaultPrinter();
        BoxAnsweringTest::TearDown();
    }

    // Looks at the window and each page of its tabs; the faults found.
    std::vector<std::string> Look(QWidget* window, const std::string& name)
    {
        QCoreApplication::sendPostedEvents();
        std::vector<std::string> faults;
        // Qt's own dialogs (files, colours) are Qt's to lay out.
        const bool ours = !window->inherits("QFileDialog") && !window->inherits("QColorDialog");
        const auto lookNow = [&](const std::string& page) {
            const std::vector<std::string> found =
                ours ? wintest::LayoutFaults(window, page) : std::vector<std::string>{};
            faults.insert(faults.end(), found.begin(), found.end());
            window->grab().save(kPictures + "/" + QString::fromStdString(page) + ".png");
        };
        lookNow(name);
        // Each tab: a tab widget's, or a bare tab bar's whose owner shows
        // the page of the tab chosen.
        for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
            if (!tabs->isVisibleTo(window))
                continue;
            const int first = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == first)
                    continue;
                tabs->setCurrentIndex(i);
                QCoreApplication::sendPostedEvents();
                lookNow(name + "-" + std::to_string(i));
            }
            tabs->setCurrentIndex(first);
        }
        m_looked.push_back(name);
        return faults;
    }

    // Closes the window as its user does (Esc, then the close box); false
    // when it stays open, and then it is ended all the same: a modal
    // dialog that refuses to close would hold the run in its loop for ever.
    static bool CloseWindow(QWidget* window)
    {
        const QPointer<QWidget> held(window);
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->reject();
            // A dialog whose cancel first stops the work it watches closes
            // when the work has stopped, however long a busy machine takes.
            wintest::PumpUntil([&] { return !held || !held->isVisible(); });
        }
        if (held && held->isVisible())
            held->close();
        QCoreApplication::sendPostedEvents();
        if (!held || !held->isVisible())
            return true;
        if (auto* dialog = qobject_cast<QDialog*>(held.data()))
            dialog->QDialog::done(QDialog::Rejected);
        else
            held->hide();
        return false;
    }

    using Step = std::function<void(QWidget*)>;

    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Runs open(), which should bring up a window (modal or not); each step
    // then acts in the newest window to bring up the next. The last window
    // is looked at, and the windows of the way are closed, the last first
    // (one whose step still waits for a modal window it opened, after that
    // returned). The faults, or where nothing opened.
    std::vector<std::string> OpenLookClose(const std::string& name, const std::function<bool()>& open,
                                           const std::vector<Step>& steps = {}, const Step& before = {})
    {
        SeenWindows known;
        for (QWidget* window : ShownWindows())
            known.Add(window);
        std::cerr << "opening " << name << std::endl;
        std::vector<QPointer<QWidget>> opened;
        const auto returned = std::make_shared<std::vector<bool>>(steps.size(), false);
        std::vector<std::string> faults;
        bool looked = false;
        bool closed = false;
        const auto newWindow = [&]() -> QWidget* {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && !known.Has(modal))
                return modal;
            for (QWidget* window : ShownWindows())
                if (!known.Has(window))
                    return window;
            return nullptr;
        };
        const auto closeDown = [&] {
            while (!opened.empty()) {
                const size_t index = opened.size() - 1;
                if (index < steps.size() && !(*returned)[index])
                    return;
                const QPointer<QWidget> window = opened.back();
                opened.pop_back();
                if (window && !CloseWindow(window))
                    faults.push_back(name + ": " + window->windowTitle().toStdString() + " does not close");
            }
            closed = true;
        };
        // Each window on the way inside the screen where it opened and
        // wherever a button put it, and its own windows windows of their
        // own; each fault told once.
        std::set<std::string> placeFaults;
        const auto checkPlaces = [&] {
            for (const QPointer<QWidget>& window : opened) {
                if (!window || !window->isVisible())
                    continue;
                const std::string seen = name + " (" + window->windowTitle().toStdString() + ")";
                for (const std::vector<std::string>& found :
                     {wintest::PlaceFaults(window, Screen(), seen), wintest::OwnWindowFaults(window, seen)})
                    for (const std::string& fault : found)
                        if (placeFaults.insert(fault).second)
                            faults.push_back(fault);
            }
        };
        // A path held in a modal window that never came as a new one
        // would hold the run until CTest ends it: at the bound, the window
        // is named and closed.
        const QDeadlineTimer bound(wintest::kWaitBoundMs);
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && !looked && bound.hasExpired()) {
                faults.push_back(name + ": held in " + modal->windowTitle().toStdString() + ", never seen as new");
                CloseWindow(modal);
                return;
            }
            checkPlaces();
            if (!looked) {
                QWidget* window = newWindow();
                if (!window)
                    return;
                known.Add(window);
                opened.emplace_back(window);
                checkPlaces();
                const size_t index = opened.size() - 1;
                if (index < steps.size()) {
                    QTimer::singleShot(0, [step = steps[index], target = QPointer<QWidget>(window), returned, index] {
                        if (target)
                            step(target);
                        (*returned)[index] = true;
                    });
                    return;
                }
                looked = true;
                if (before)
                    before(window);
                checkPlaces();
                const std::vector<std::string> found = Look(window, name);
                faults.insert(faults.end(), found.begin(), found.end());
            } else if (QWidget* window = newWindow()) {
                // What closing opens (a question) is closed unlooked at.
                known.Add(window);
                CloseWindow(window);
            }
            closeDown();
        });
        poll.start();
        if (!open())
            return {name + ": its row or button is disabled or missing"};
        // A path that works ends as soon as its last window closes.
        wintest::PumpUntil([&] { return closed; });
        poll.stop();
        if (!looked) {
            // Which windows came and whether their steps came back, for a
            // path that stops half-way.
            std::string seen;
            for (size_t i = 0; i < opened.size(); ++i)
                seen += std::string(" \"") + (opened[i] ? opened[i]->windowTitle().toStdString() : "(gone)") + "\"" +
                        (i < steps.size() && !(*returned)[i] ? " (its step still running)" : "");
            faults.push_back(opened.empty() ? name + ": nothing opened"
                                             : name + ": step " + std::to_string(opened.size()) + " opened nothing after" +
                                                   seen);
            std::fill(returned->begin(), returned->end(), true);
            closeDown();
        }
        return faults;
    }

    // A step: the button of the window clicked.
    static Step Click(int nID)
    {
        return [nID](QWidget* window) {
            if (auto* button = window->findChild<QPushButton*>(QString::number(nID)); button && button->isEnabled())
                button->click();
        };
    }

    // A step: the radio button or check box of the window clicked.
    static Step Choose(int nID)
    {
        return [nID](QWidget* window) {
            if (auto* button = window->findChild<QAbstractButton*>(QString::number(nID)))
                button->click();
        };
    }

    QWidget* MapWidget() const { return m_doc->m_map.GetWidget(); }
    // A point of the map, a number of pixels from its centre.
    QPoint OnMap(QPoint offset) const { return QPoint(MapWidget()->width() / 2, MapWidget()->height() / 2) + offset; }
    void DoubleClickMap(QPoint offset) const { programtest::DoubleClick(MapWidget(), OnMap(offset)); }
    void CtrlClickMap(QPoint offset) const { programtest::ClickWith(MapWidget(), Qt::ControlModifier, OnMap(offset)); }
    // A band dragged over the map in the area mode; a band chosen before
    // goes with the first press.
    void DragABand() const
    {
        CRect before;
        if (auto* view = dynamic_cast<CKivView*>(m_frame->GetActiveView()))
            view->GetSelectionRect(before);
        if (!before.IsRectEmpty()) {
            programtest::PointerMouse(MapWidget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, OnMap({}));
            programtest::PointerMouse(MapWidget(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, OnMap({}));
        }
        programtest::Drag(MapWidget(), OnMap(QPoint(-60, -40)), OnMap(QPoint(60, 40)));
    }

    // A keyword searched for in the keyword bar, its search item chosen.
    bool SearchKeyword(LONG kind, const char* keyword)
    {
        CSearchKeywordBar& bar = m_frame->m_wndSearchBar;
        for (int i = 0; i < bar.m_itemCombo.GetCount(); ++i)
            if (static_cast<LONG>(bar.m_itemCombo.GetItemData(i)) == kind)
                bar.m_itemCombo.SetCurSel(i);
        auto* combo = qobject_cast<QComboBox*>(bar.m_keywordCombo.GetWidget());
        combo->lineEdit()->setText(QString::fromUtf8(keyword));
        return programtest::ChooseMenuRow(m_frame, 41115);
    }

    std::vector<std::string> ByMenu(const std::string& name, UINT nID, const std::vector<Step>& steps = {},
                                    const Step& before = {})
    {
        return OpenLookClose(name, [&] { return programtest::ChooseMenuRow(m_frame, nID); }, steps, before);
    }

    std::vector<std::string> ByToolButton(const std::string& name, CToolBar& bar, UINT nID)
    {
        return OpenLookClose(name, [&] {
            auto* tool = qobject_cast<QToolBar*>(bar.GetWidget());
            const int index = bar.CommandToIndex(nID);
            if (!tool || index < 0 || index >= tool->actions().size() || !tool->actions()[index]->isEnabled())
                return false;
            tool->actions()[index]->trigger();
            return true;
        });
    }

    // The files a path opens, in a folder of the test's own: the same test
    // may run in another build at the same time.
    std::string FileHere(const char* name) const { return (m_files.Path() / name).string(); }

    TempFolder m_files;
    DatabaseAtlasMachine m_machine;
    ProgramRun m_run;
    CMainFrame* m_frame = nullptr;
    CKivDoc* m_doc = nullptr;
    std::vector<std::string> m_looked;
};

struct MenuDialog {
    const char* name;  // the picture's name
    UINT row;          // the menu row that opens it
};

// Every dialog a menu row of the sample atlas opens at once.
const MenuDialog kMenuDialogs[] = {
    {"print-settings", 32792},
    {"display-scale", 32783},
    {"latitude-longitude", 32872},
    {"area-change", 32849},
    {"display-size", 32844},
    {"page-bookmark-add", 41118},
    {"page-bookmark-edit", 41119},
    {"bookmark-edit", 42199},
    {"script-wizard", ID_SCRIPT_WIZARD},
    {"measure", 41113},
    {"point-register", ID_POINTS_NEW},
    {"figure-list", ID_FIGURES_NEW},
    {"cut-out", 32812},
    {"handheld-send", 32850},
    {"modem-settings", 32882},
    {"gps-driver", 32841},
    {"gps-display", 32890},
    {"about", ID_APP_ABOUT},
    {"toll", ID_TOLL_DIALOG},
    {"traffic", ID_TRAFFIC_INFO},
    {"search-condition", 32855},
    {"address-search", 41116},
    {"geo-dictionary", ID_GEO_DICTIONARY},
    {"hyperlink-texts", ID_HYPERLINK_TEXTS},
    {"addon-setting", ID_ADDON_SETTING},
    {"bookmark-add", ID_BOOKMARK_FIRST_FOLDER + 1},
    {"phone-numbers", ID_PHONE_NUMBERS},
};

TEST_F(DialogLayoutTest, EveryDialogShowsEachControlWholeAtItsOpeningSize)
{
    std::vector<std::string> faults;
    for (const MenuDialog& dialog : kMenuDialogs) {
        m_recorder.Clear();
        const std::vector<std::string> found = ByMenu(dialog.name, dialog.row);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    std::cout << "dialogs looked at: " << m_looked.size() << "\n";
    for (const std::string& name : m_looked)
        std::cout << "  " << name << "\n";
}

// The dialogs a button of another dialog opens, each reached the way its
// user reaches it, and the states a dialog opens into by a button of its
// own (the search conditions' further options).
TEST_F(DialogLayoutTest, EveryDialogOpenedFromAnotherShowsEachControlWhole)
{
    // The keyword bar's search of a town, and of the internet's links of a
    // city: without a condition it asks first, then shows the results.
    const auto searchKeyword = [this] { return SearchKeyword(kSearchTown, "みなとみらい"); };
    const auto searchLinks = [this] { return SearchKeyword(kSearchUrl, "横浜市"); };
    // The first link of the results connected.
    const Step connectFirst = [](QWidget* window) {
        if (auto* list = window->findChild<QTreeWidget*>(QString::number(CSearchResultDlg::IDC_LIST));
            list && list->topLevelItemCount() > 0)
            list->setCurrentItem(list->topLevelItem(0));
        QCoreApplication::processEvents();
        Click(CSearchResultDlg::IDC_CONNECT)(window);
    };
    // A photo opened by its menu row; the file chosen in the file dialog.
    const auto openPhotoAt = [this](const std::string& path) {
        return [this, path] {
            SetFileDialogAnswerer([path](const CFileDialogRequest&, CString& chosen) {
                chosen = path.c_str();
                return IDOK;
            });
            return programtest::ChooseMenuRow(m_frame, ID_FILE_OPEN);
        };
    };
    const std::string photo = FileHere("kiv-layout.jpg");
    std::ofstream(photo, std::ios::binary) << photofixtures::ExifJpeg(320, 240, photofixtures::ExifFields{});
    const auto openPhoto = openPhotoAt(photo);
    // A photo with a position but no datum: which one is asked.
    const std::string undated = FileHere("kiv-layout-undated.jpg");
    photofixtures::ExifFields noDatum;
    noDatum.position.datum.clear();
    std::ofstream(undated, std::ios::binary) << photofixtures::ExifJpeg(320, 240, noDatum);
    // A band dragged with the area command, then 図面切出し.
    const auto cutOutOfABand = [this] {
        // The command is a switch: on, unless a band is being chosen already.
        QAction* area = programtest::MenuRow(m_frame, 32791);
        if (!area || (!area->isChecked() && !programtest::ChooseMenuRow(m_frame, 32791)))
            return false;
        DragABand();
        return programtest::ChooseMenuRow(m_frame, 32812);
    };
    // In the cut-out dialog, 領域指定, a band, then 詳細.
    const Step detailsOfANewBand = [this](QWidget* window) {
        Click(CCutOutDialog::IDC_AREA)(window);
        DragABand();
        Click(IDOK)(window);
    };
    // In the details, a block the band ticked chosen, then its pages.
    const Step pagesOfATickedBlock = [](QWidget* window) {
        auto* blocks = window->findChild<QListWidget*>(QString::number(CCutOutDetailDlg::IDC_BLOCKS));
        for (int i = 0; blocks && i < blocks->count(); ++i)
            if (blocks->item(i)->checkState() == Qt::Checked) {
                wintest::ChooseLine(blocks, blocks->item(i)->text());
                break;
            }
        Click(CCutOutDetailDlg::IDC_PAGES)(window);
    };
    const auto menu = [this](UINT nID) { return [this, nID] { return programtest::ChooseMenuRow(m_frame, nID); }; };
    // A route between two interchanges, then 料金計算.
    const Step calculateToll = [](QWidget* window) {
        wintest::ChooseLine(window->findChild<QComboBox*>(QString::number(CHighwayTollDlg::IDC_DEPARTURE_ROAD)),
                            QString::fromUtf8("東名高速道路"));
        wintest::ChooseLine(window->findChild<QListWidget*>(QString::number(CHighwayTollDlg::IDC_DEPARTURE_IC)),
                            QString::fromUtf8("東京"));
        wintest::ChooseLine(window->findChild<QComboBox*>(QString::number(CHighwayTollDlg::IDC_ARRIVAL_ROAD)),
                            QString::fromUtf8("中央自動車道"));
        wintest::ChooseLine(window->findChild<QListWidget*>(QString::number(CHighwayTollDlg::IDC_ARRIVAL_IC)),
                            QString::fromUtf8("調布"));
        Click(IDOK)(window);
    };
    // A point added where the map was double-clicked, its proposed title
    // kept, and its details asked for.
    const Step pointDetails = [this](QWidget* window) {
        DoubleClickMap(QPoint(0, 0));
        Click(CPointRegisterDialog::IDC_ADD)(window);
        if (CEdit* edit = m_frame->m_pPointRegisterDlg->GetList().GetEditControl())
            wintest::SendKey(edit->GetWidget(), Qt::Key_Escape);
        m_frame->m_pPointRegisterDlg->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        Click(CPointRegisterDialog::IDC_DETAIL)(window);
    };
    // The wizard's first page left for the kind page, a kind chosen.
    const auto wizardKind = [](int nKind) {
        return std::vector<Step>{Click(ID_WIZNEXT), [nKind](QWidget* window) {
                                     Choose(nKind)(window);
                                     Click(ID_WIZNEXT)(window);
                                 }};
    };
    std::vector<Step> areaTitle = wizardKind(CWizDataKindPage::IDC_AREA);
    areaTitle.push_back([this](QWidget* window) {
        for (const QPoint corner : {QPoint(-60, -40), QPoint(60, -40), QPoint(0, 40)})
            CtrlClickMap(corner);
        Click(CWizAreaPage::IDC_NEXT)(window);
    });
    std::vector<Step> lineTitle = wizardKind(CWizDataKindPage::IDC_LINE);
    lineTitle.push_back([this](QWidget* window) {
        for (const QPoint corner : {QPoint(-60, -40), QPoint(60, 40)})
            CtrlClickMap(corner);
        Click(CWizLinePage::IDC_NEXT)(window);
    });
    // A circle's centre double-clicked, then its radius given.
    std::vector<Step> circleTitle = wizardKind(CWizDataKindPage::IDC_CIRCLE);
    circleTitle.push_back([this](QWidget* window) {
        DoubleClickMap(QPoint(0, 0));
        Click(CWizCircleCenterPage::IDC_NEXT)(window);
    });
    circleTitle.push_back([](QWidget* window) {
        if (auto* radius = window->findChild<QLineEdit*>(QString::number(CWizCircleRadiusPage::IDC_RADIUS)))
            radius->setText(QStringLiteral("500"));
        Click(CWizCircleRadiusPage::IDC_APPLY)(window);
        Click(CWizCircleRadiusPage::IDC_NEXT)(window);
    });
    // A rectangle's range dragged after 指定開始.
    std::vector<Step> rectTitle = wizardKind(CWizDataKindPage::IDC_RECT);
    rectTitle.push_back([this](QWidget* window) {
        Click(CWizRectRangePage::IDC_START)(window);
        DragABand();
        Click(CWizRectRangePage::IDC_NEXT)(window);
    });
    // A titled point placed, which brings the list of the script's objects,
    // then the genres of its objects, their editor, a genre's style and
    // the style's icon.
    std::vector<Step> wizardIcon = wizardKind(CWizDataKindPage::IDC_POINT);
    wizardIcon.push_back([this](QWidget* window) {
        if (auto* title = window->findChild<QLineEdit*>(QString::number(CWizPointPage::IDC_TITLE)))
            title->setText(QStringLiteral("Station"));
        DoubleClickMap(QPoint(0, 0));
        Click(CWizPointPage::IDC_NEXT)(window);
    });
    wizardIcon.push_back(Click(CWizDataListPage::IDC_GENRE));
    wizardIcon.push_back(Click(CWizGenreAssignPage::IDC_EDIT));
    wizardIcon.push_back(Click(CWizGenreEditPage::IDC_STYLE));
    wizardIcon.push_back(Click(CWizStylePage::IDC_ICON));
    // A latitude the atlas does not reach.
    const Step farSouth = [](QWidget* window) {
        if (auto* degrees = window->findChild<QLineEdit*>(QString::number(CLatLongDlg::IDC_LAT_DEGREES)))
            degrees->setText(QStringLiteral("10"));
        Click(IDOK)(window);
    };
    // A title changed, then the window closed.
    const Step editAndClose = [](QWidget* window) {
        if (auto* title = window->findChild<QLineEdit*>(QString::number(CExifEditDlg::IDC_TITLE)))
            title->setText(QStringLiteral("Kamakura"));
        window->close();
    };
    // In the handheld dialog, 領域指定, a band, then 送 信 (the scale shown
    // is ticked at once); with too little room for the pieces on the disk
    // too.
    const Step sendABand = [this](QWidget* window) {
        Click(CZaurusSendDlg::IDC_AREA)(window);
        DragABand();
        Click(CZaurusSendDlg::IDC_SEND)(window);
    };
    const Step sendWithoutRoom = [sendABand](QWidget* window) {
        platform::files::testing::SetFreeSpace(512000);
        sendABand(window);
        platform::files::testing::SetFreeSpace(std::nullopt);
    };
    // In the traffic settings, the connection chosen, then a button of the
    // sheet; and in the traffic dialog, the connection chosen in its
    // settings, then 情報更新.
    const auto chooseConnection = [](const char* connection, int nID) -> Step {
        return [connection, nID](QWidget* sheet) {
            wintest::ChooseLine(sheet->findChild<QComboBox*>(QString::number(CAtisCommPage::IDC_CONNECT)),
                                QString::fromUtf8(connection));
            Click(nID)(sheet);
        };
    };
    const auto updateBy = [chooseConnection](const char* connection) {
        return std::vector<Step>{[](QWidget* window) {
                                     Click(CAtisInfoDlg::IDC_SETTINGS)(window);
                                     Click(CAtisInfoDlg::IDC_UPDATE)(window);
                                 },
                                 chooseConnection(connection, IDOK)};
    };
    // In the About box, Ctrl, Shift and Backspace held and the icon
    // double-clicked; the keys let go once the dialog it opens has closed.
    const Step thankTheUser = [](QWidget* window) {
        QWindow* handle = window->windowHandle();
        const QWidget* icon = window->findChild<QWidget*>(QString::number(CAboutDlg::IDC_ICON));
        const Qt::KeyboardModifiers held = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::keyPress(handle, Qt::Key_Backspace, held);
        if (icon)
            QTest::mouseDClick(handle, Qt::LeftButton, held, icon->mapTo(window, icon->rect().center()));
        QTest::keyRelease(handle, Qt::Key_Backspace, Qt::NoModifier);
    };
    // A script opened by its row, then the step-by-step mode switched on.
    const std::string script = FileHere("kiv-layout.mps");
    std::ofstream(script, std::ios::binary) << "theme str=\"Steps\"\r\n";
    const auto stepAScript = [this, script] {
        SetFileDialogAnswerer([script](const CFileDialogRequest&, CString& chosen) {
            chosen = script.c_str();
            return IDOK;
        });
        return programtest::ChooseMenuRow(m_frame, ID_SCRIPT_OPEN) && programtest::ChooseMenuRow(m_frame, ID_SCRIPT_DEBUG);
    };
    // The second area shown, then a photo taken in Yokohama opened.
    const auto photoOutsideTheArea = [this, openPhoto] {
        return programtest::ChooseMenuRow(m_frame, 40941) && openPhoto();
    };
    // In a user area that shows Yokohama less finely than the atlas's own
    // city map, the photo taken in Yokohama opened.
    const auto photoInTheCoarseArea = [this, openPhoto] {
        return programtest::ChooseMenuRow(m_frame, 40942) && openPhoto();
    };
    // The handheld standing for a folder of the test's own; in the atlas's
    // own area about Tokyo Station, before any traffic mark is drawn where
    // the band is pressed, the handheld dialog's band sent and the
    // connection confirmed open the link's dialog of the transfer.
    const TempFolder handheld;
    const auto linkedHandheld = [this, &handheld] {
        std::string error;
        return platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE,
                                                 "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\PcLink]\r\n"
                                                 "\"Folder\"=\"" + handheld.Path().string() + "\"\r\n",
                                                 error) == ERROR_SUCCESS &&
               programtest::ChooseMenuRow(m_frame, 40940) &&
               m_doc->MoveMapTo(CLatLong(35.681236, 139.767125), lmNoChange, 30000) &&
               programtest::ChooseMenuRow(m_frame, 32850);
    };
    // The link's dialog looked at once it sends a piece, when its cancel
    // stops the transfer.
    const Step sendingAPiece = [](QWidget* window) {
        const auto* name = window->findChild<QWidget*>(QString::number(CZaurusSendingDlg::IDC_NAME));
        wintest::PumpUntil([name] { return name && !name->property("text").toString().isEmpty(); });
    };
    // The atlas's own area shown again (its traffic links are the area's),
    // the traffic centre played by the modem for one update, called with
    // the user's ID and password; when the update is done, its notices.
    std::unique_ptr<ModemPeer> centre;
    const auto trafficWithTheCentre = [this, &centre] {
        centre = std::make_unique<ModemPeer>(
            atistest::ConnectSteps() +
                atistest::CentreSteps("me/pw", "13", SampleBlock("koutuu.bin"), SampleBlock("jyuutai.bin")));
        std::string error;
        return platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, CentreCallSettings(centre->Path()), error) ==
                   ERROR_SUCCESS &&
               programtest::ChooseMenuRow(m_frame, 40940) && programtest::ChooseMenuRow(m_frame, ID_TRAFFIC_INFO);
    };
    const Step updateThenNotices = [this](QWidget* window) {
        Click(CAtisInfoDlg::IDC_SETTINGS)(window);
        Click(CAtisInfoDlg::IDC_UPDATE)(window);
        const CAtisInfoDlg* dialog = m_doc->m_pAtisHost->GetDialog();
        wintest::PumpUntil([dialog] { return !dialog->IsBusy(); });
        Click(CAtisInfoDlg::IDC_NOTICE)(window);
    };
    // In the traffic dialog, which shows the update stored, a mark pressed
    // on the map, shown about the mark at 1:30,000 where the marks are drawn.
    using MarkPlace = std::function<std::optional<CLatLong>(CAtisOverlay&)>;
    const auto pressMark = [this](const MarkPlace& place) -> Step {
        return [this, place](QWidget*) {
            CAtisOverlay* overlay = m_doc->m_pAtisHost->GetDialog()->GetOverlay();
            const std::optional<CLatLong> at = overlay ? place(*overlay) : std::nullopt;
            LONG x = 0, y = 0;
            if (!at || !m_doc->MoveMapTo(*at, lmNoChange, 30000))
                return;
            m_doc->m_map.UpdateWindow();
            if (!m_doc->m_map.GetLogPoint(DegreesToMsec(at->latitude), DegreesToMsec(at->longitude), &x, &y))
                return;
            const QPoint mark(x, y);
            programtest::PointerMouse(MapWidget(), QEvent::MouseMove, Qt::NoButton, Qt::NoButton, mark);
            programtest::PointerMouse(MapWidget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, mark);
            programtest::PointerMouse(MapWidget(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, mark);
        };
    };
    // The congestion of link 102, on which no regulation lies.
    const MarkPlace jam = [](CAtisOverlay& overlay) -> std::optional<CLatLong> {
        CAtisMarkList& jams = overlay.GetJamList();
        for (size_t i = 0; i < jams.GetCount(); ++i)
            if (auto& record = static_cast<CAtisJam&>(jams.GetItem(i)); record.m_nLinkNo == 102) {
                const std::vector<CLatLong>& shape = record.GetShape(overlay.GetDatabase(), overlay.GetDocument());
                if (shape.size() >= 2)
                    return CLatLong((shape[0].latitude + shape[1].latitude) / 2,
                                    (shape[0].longitude + shape[1].longitude) / 2);
            }
        return std::nullopt;
    };
    // A regulation's mark, at the start of its stretch.
    const auto regulation = [](bool withPlaceNames) -> MarkPlace {
        return [withPlaceNames](CAtisOverlay& overlay) -> std::optional<CLatLong> {
            CAtisMarkList& regulations = overlay.GetRegulationList();
            for (size_t i = 0; i < regulations.GetCount(); ++i) {
                auto& record = static_cast<CAtisRegulation&>(regulations.GetItem(i));
                if (record.HasPlaceNames() != withPlaceNames || record.m_nIconCode == 0)
                    continue;
                if (const std::vector<CLatLong>& shape = record.GetShape(overlay.GetDatabase(), overlay.GetDocument());
                    !shape.empty())
                    return shape.front();
            }
            return std::nullopt;
        };
    };
    const MarkPlace carPark = [](CAtisOverlay& overlay) -> std::optional<CLatLong> {
        CAtisMarkList& parks = overlay.GetParkingList();
        return parks.GetCount() > 0 ? std::optional(static_cast<CAtisParking&>(parks.GetItem(0)).GetPosition())
                                    : std::nullopt;
    };
    // The pop-up looked at is the record's own: its caption, and the place
    // names only a regulation with them shows.
    const auto popupOf = [](const char* caption, bool placeNames) -> Step {
        return [caption, placeNames](QWidget* window) {
            EXPECT_TRUE(window->windowTitle().startsWith(QString::fromUtf8(caption)))
                << caption << ": " << window->windowTitle().toStdString();
            EXPECT_EQ(window->findChild<QWidget*>(QString::number(CAtisRegulation2Dlg::IDC_DESCRIPTION)) != nullptr,
                      placeNames)
                << caption;
        };
    };
    const auto first = [](const std::vector<Step>& steps, size_t count) {
        return std::vector<Step>(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(count));
    };
    // The wizard's last pages: the list of a titled point left for the
    // theme, the script saved under a name of the file dialog, and from the
    // end 追加作成, which brings the mode page back.
    const std::string wizardScript = FileHere("kiv-layout-wizard.mps");
    // The script is written from the program's template, named in the
    // environment file as scripts/run names it.
    std::ifstream wizardTemplate(std::string(KIV_SAMPLE_DIR) + "/../../resources/vstrn98/mpswizard.tpl",
                                 std::ios::binary);
    m_machine.Write("C:\\KIV\\mpswizard.tpl", std::string(std::istreambuf_iterator<char>(wizardTemplate), {}));
    const auto wizardSavingTo = [this, wizardScript](bool fromTheKindPage) {
        return [this, wizardScript, fromTheKindPage] {
            if (!WritePrivateProfileString("environ", "templatefile", "C:\\KIV\\mpswizard.tpl", "C:\\KIV\\Kiv.ini"))
                return false;
            SetFileDialogAnswerer([wizardScript](const CFileDialogRequest&, CString& chosen) {
                chosen = wizardScript.c_str();
                return IDOK;
            });
            if (!programtest::ChooseMenuRow(m_frame, ID_SCRIPT_WIZARD))
                return false;
            // The mode page left at once, before it is looked at, so that
            // it counts as new when 追加作成 shows it again.
            if (fromTheKindPage)
                if (CWizPage* mode = m_frame->m_wizard.GetPage(CMPSWizard::kModePage))
                    Click(ID_WIZNEXT)(mode->GetWidget());
            return true;
        };
    };
    std::vector<Step> wizardTheme = first(wizardIcon, 3);
    wizardTheme.push_back(Click(CWizDataListPage::IDC_NEXT));
    std::vector<Step> wizardFinish = wizardTheme;
    wizardFinish.push_back([](QWidget* window) {
        if (auto* theme = window->findChild<QLineEdit*>(QString::number(CWizThemePage::IDC_THEME)))
            theme->setText(QStringLiteral("Stations"));
        Click(CWizThemePage::IDC_NEXT)(window);
    });
    std::vector<Step> wizardModeAgain(wizardFinish.begin() + 1, wizardFinish.end());
    wizardModeAgain.push_back(Click(CWizFinishPage::IDC_MORE));
    // A script with a message opened by its row: the message window shows
    // it over the map's corner.
    const std::string messageScript = FileHere("kiv-layout-message.mps");
    std::ofstream(messageScript, std::ios::binary)
        << "theme str=\"Stations\"; message str=\"Tokyo Station: the Marunouchi side\"\r\n";
    const auto openScript = [this](const std::string& path) {
        SetFileDialogAnswerer([path](const CFileDialogRequest&, CString& chosen) {
            chosen = path.c_str();
            return IDOK;
        });
        // The step mode left on before is switched off as its user can:
        // its row is grayed until a script is open, so the script is
        // opened once line by line, and then again to run whole.
        if (const QAction* steps = programtest::MenuRow(m_frame, ID_SCRIPT_DEBUG);
            steps && steps->isChecked() &&
            (!programtest::ChooseMenuRow(m_frame, ID_SCRIPT_OPEN) || !programtest::ChooseMenuRow(m_frame, ID_SCRIPT_DEBUG)))
            return false;
        return programtest::ChooseMenuRow(m_frame, ID_SCRIPT_OPEN);
    };
    // An add-on script (one that names its url) opened by its row, which
    // copies it into the add-on folder and lists it in the menu; downloads
    // asked for first.
    const std::string addOnScript = FileHere("kiv-layout-addon.mps");
    std::ofstream(addOnScript, std::ios::binary)
        << "addon url=\"http://127.0.0.1:9/w.mps\" title=\"Weather\" updatable=\"yes\";\r\ntheme str=\"v1\"\r\n";
    const auto addOnThen = [openScript, addOnScript, this](UINT nID) {
        return [openScript, addOnScript, this, nID] {
            for (const auto& [key, value] :
                 {std::pair{"addondirectory", "C:\\ADDON"}, {"addonlistfile", "addon.lst"}, {"autopullenable", "ASK"}})
                if (!WritePrivateProfileString("environ", key, value, "C:\\KIV\\Kiv.ini"))
                    return false;
            return openScript(addOnScript) && programtest::ChooseMenuRow(m_frame, nID);
        };
    };
    struct Reached {
        const char* name;
        std::function<bool()> open;
        std::vector<Step> steps;
        Step before;
    };
    const Reached dialogs[] = {
        {"search-condition-more", menu(32855), {}, Click(CSearchConditionDlg::IDC_MORE)},
        {"search-condition-folded-again",
         menu(32855),
         {},
         [](QWidget* window) {
             Click(CSearchConditionDlg::IDC_MORE)(window);
             Click(CSearchConditionDlg::IDC_MORE)(window);
         }},
        {"search-confirm", searchKeyword, {}, {}},
        {"search-results", searchKeyword, {Click(IDOK)}, {}},
        {"figure-sheet", menu(ID_FIGURES_NEW), {Click(CKivFigListDlg::IDC_ADD)}, {}},
        {"cut-out-folder", menu(32812), {Click(CCutOutDialog::IDC_DIRECTORY)}, {}},
        {"cut-out-detail", cutOutOfABand, {Click(IDOK)}, {}},
        {"cut-out-pages", menu(32812), {detailsOfANewBand, pagesOfATickedBlock}, {}},
        {"search-results-condition", searchKeyword, {Click(IDOK), Click(CSearchResultDlg::IDC_CONDITION)}, {}},
        {"handheld-settings", menu(32850), {Click(CZaurusSendDlg::IDC_SETTINGS)}, {}},
        {"genre-edit", menu(ID_POINTS_NEW), {Click(CPointRegisterDialog::IDC_GENRE_EDIT)}, {}},
        {"genre-name",
         menu(ID_POINTS_NEW),
         {Click(CPointRegisterDialog::IDC_GENRE_EDIT), Click(CGenreEditDialog::IDC_ADD)},
         {}},
        {"photo", openPhoto, {}, {}},
        {"photo-picture", openPhoto, {Click(CExifInfoDlg::IDC_SHOW_PICTURE)}, {}},
        {"photo-edit", openPhoto, {Click(CExifInfoDlg::IDC_EDIT_DATA)}, {}},
        {"toll-result", menu(ID_TOLL_DIALOG), {calculateToll}, {}},
        {"traffic-settings", menu(ID_TRAFFIC_INFO), {Click(CAtisInfoDlg::IDC_SETTINGS)}, {}},
        {"point-detail", menu(ID_POINTS_NEW), {pointDetails}, {}},
        {"script-wizard-kind", menu(ID_SCRIPT_WIZARD), first(areaTitle, 1), {}},
        {"script-wizard-point", menu(ID_SCRIPT_WIZARD), first(wizardIcon, 2), {}},
        {"script-wizard-data-list", menu(ID_SCRIPT_WIZARD), first(wizardIcon, 3), {}},
        {"script-wizard-line", menu(ID_SCRIPT_WIZARD), first(lineTitle, 2), {}},
        {"script-wizard-line-title", menu(ID_SCRIPT_WIZARD), lineTitle, {}},
        {"script-wizard-circle", menu(ID_SCRIPT_WIZARD), first(circleTitle, 2), {}},
        {"script-wizard-circle-radius", menu(ID_SCRIPT_WIZARD), first(circleTitle, 3), {}},
        {"script-wizard-circle-title", menu(ID_SCRIPT_WIZARD), circleTitle, {}},
        {"script-wizard-rect", menu(ID_SCRIPT_WIZARD), first(rectTitle, 2), {}},
        {"script-wizard-rect-title", menu(ID_SCRIPT_WIZARD), rectTitle, {}},
        {"script-wizard-area", menu(ID_SCRIPT_WIZARD), first(areaTitle, 2), {}},
        {"script-wizard-area-title", menu(ID_SCRIPT_WIZARD), areaTitle, {}},
        {"script-wizard-genres", menu(ID_SCRIPT_WIZARD), first(wizardIcon, 4), {}},
        {"script-wizard-genre-edit", menu(ID_SCRIPT_WIZARD), first(wizardIcon, 5), {}},
        {"script-wizard-genre-style", menu(ID_SCRIPT_WIZARD), first(wizardIcon, 6), {}},
        {"icon-setting", menu(ID_SCRIPT_WIZARD), wizardIcon, {}},
        {"hyperlink-container",
         menu(ID_POINTS_NEW),
         {pointDetails,
          [](QWidget* window) {
              Choose(CPointDetailDialog::IDC_LINK)(window);
              Click(CPointDetailDialog::IDC_LINK_EDIT)(window);
          }},
         {}},
        {"url-confirm", searchLinks, {Click(IDOK), connectFirst}, {}},
        {"out-of-range", menu(32872), {farSouth}, {}},
        {"photo-save-question", openPhoto, {Click(CExifInfoDlg::IDC_EDIT_DATA), editAndClose}, {}},
        {"photo-datum", openPhotoAt(undated), {}, {}},
        {"handheld-connect", menu(32850), {sendABand}, {}},
        {"handheld-no-space", menu(32850), {sendWithoutRoom}, {}},
        {"modem-properties", menu(32882), {Click(CModemSettingsDialog::IDC_MODEM_PROPERTIES)}, {}},
        {"dialing-properties", menu(32882), {Click(CModemSettingsDialog::IDC_DIALING_PROPERTIES)}, {}},
        {"traffic-dial-q2", menu(ID_TRAFFIC_INFO), updateBy("ﾀﾞｲｱﾙＱ２で接続"), {}},
        {"traffic-nifty", menu(ID_TRAFFIC_INFO), updateBy("ﾆﾌﾃｨｻｰﾌﾞ経由で接続"), {}},
        {"access-point-add",
         menu(ID_TRAFFIC_INFO),
         {Click(CAtisInfoDlg::IDC_SETTINGS), chooseConnection("ﾆﾌﾃｨｻｰﾌﾞ経由で接続", CAtisCommPage::IDC_ADD)},
         {}},
        {"access-point-delete",
         menu(ID_TRAFFIC_INFO),
         {Click(CAtisInfoDlg::IDC_SETTINGS), chooseConnection("ﾆﾌﾃｨｻｰﾌﾞ経由で接続", CAtisCommPage::IDC_DELETE)},
         {}},
        {"credits", menu(ID_APP_ABOUT), {thankTheUser}, {}},
        {"script-steps", stepAScript, {}, {}},
        // The map stays in the second area until the traffic rows go back to the atlas's own.
        {"area-question", photoOutsideTheArea, {}, {}},
        {"script-wizard-theme", menu(ID_SCRIPT_WIZARD), wizardTheme, {}},
        {"script-wizard-finish", wizardSavingTo(false), wizardFinish, {}},
        {"script-wizard-mode-again", wizardSavingTo(true), wizardModeAgain, {}},
        {"script-message", [openScript, messageScript] { return openScript(messageScript); }, {}, {}},
        {"addon-edit", addOnThen(ID_ADDON_EDIT), {}, {}},
        {"addon-download", addOnThen(ID_SCRIPT_RELOAD), {}, {}},
        {"handheld-link", linkedHandheld, {sendABand, Click(IDOK)}, sendingAPiece},
        {"traffic-notices",
         trafficWithTheCentre,
         {updateThenNotices, chooseConnection("ATISのIDとﾊﾟｽﾜｰﾄﾞで接続", IDOK)},
         {}},
        // The update of the notices' row, stored and shown again.
        {"traffic-jam", menu(ID_TRAFFIC_INFO), {pressMark(jam)}, popupOf("渋滞情報", false)},
        {"traffic-regulation", menu(ID_TRAFFIC_INFO), {pressMark(regulation(false))}, popupOf("規制情報", false)},
        {"traffic-car-park", menu(ID_TRAFFIC_INFO), {pressMark(carPark)}, popupOf("駐車場情報", false)},
        {"traffic-regulation-places",
         menu(ID_TRAFFIC_INFO),
         {pressMark(regulation(true))},
         popupOf("規制情報", true)},
        {"area-question-more-detail", photoInTheCoarseArea, {}, {}},
    };
    std::vector<std::string> faults;
    for (const Reached& dialog : dialogs) {
        m_recorder.Clear();
        const std::vector<std::string> found = OpenLookClose(dialog.name, dialog.open, dialog.steps, dialog.before);
        faults.insert(faults.end(), found.begin(), found.end());
    }
    SetFileDialogAnswerer(nullptr);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->Finish(), 0) << centre->Errors();
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    std::cout << "dialogs looked at: " << m_looked.size() << "\n";
    for (const std::string& name : m_looked)
        std::cout << "  " << name << "\n";
}

// The search database of the atlas holds no telephone number and gives
// each place one link: a database of the test's own has a facility with a
// telephone number and a place by Tokyo Station, where the map opens, with
// two links.
class DialogLayoutOwnSearchTest : public DialogLayoutTest {
protected:
    void SetUp() override
    {
        KivDbFixture search("search/schema.txt", "Search.mdb");
        search.SetRows("categories.tsv", "1\t町・大字\n2\t郵便番号\n3\t電話番号\n4\t施設\n5\tインターネット\n");
        search.SetRows("prefectures.tsv", "13\t東京都\t1\t13\n");
        search.SetRows("cities.tsv", "13\t101\t千代田区\t1\t1\n");
        search.SetRows("majorgenres.tsv", "4\t官公庁\n5\t地域情報\n");
        search.SetRows("genres.tsv", "31\t案内所\t3\t4\n51\t駅\t5\t5\n");
        search.SetRows("details.tsv", "1\t03-0000-0000\n");
        search.SetRows("facilities.tsv", "東京駅案内所\t35.681236\t139.767125\t13\t101\t31\t1\n");
        search.SetRows("urls.tsv", "1\t0\t東京駅\t35.681236\t139.767125\t13\t101\t1\t0\n");
        search.SetRows("slaveurls.tsv", "1\t丸の内口\thttps://example.org/marunouchi\t51\n"
                                        "1\t八重洲口\thttps://example.org/yaesu\t51\n");
        search.SetRows("internetgenres.tsv", "51\t0\t0\t3000000\n");
        std::ifstream built(search.Build(), std::ios::binary);
        std::ostringstream bytes;
        bytes << built.rdbuf();
        m_machine.WriteAtlasFile("sample/DATA/Search.mdb", bytes.str());
        DialogLayoutTest::SetUp();
    }

    // A double click on the mark, where it answers a click near its place.
    bool DoubleClickMark(IOverlayObject* mark, bool hitOption) const
    {
        const auto* anchored = OverlayQuery<IOverlayAnchored>(mark);
        auto* drawn = OverlayQuery<IOverlayDrawable>(mark);
        auto* app = dynamic_cast<CKivApp*>(AfxGetApp());
        if (!anchored || !drawn || !app)
            return false;
        LONG latitude = 0, longitude = 0;
        LatLongToMsec(anchored->GetPosition(), &latitude, &longitude);
        LONG x = 0, y = 0;
        if (!m_doc->m_map.GetLogPoint(latitude, longitude, &x, &y))
            return false;
        for (int dy = -30; dy <= 30; ++dy)
            for (int dx = -30; dx <= 30; ++dx)
                if (const POINT at{x + dx, y + dy}; drawn->HitTest(at, app->m_pCoordAdapter.get(), hitOption)) {
                    programtest::DoubleClick(MapWidget(), QPoint(at.x, at.y));
                    return true;
                }
        return false;
    }
};

TEST_F(DialogLayoutOwnSearchTest, TheCallingDialogAndTheUrlListShowEachControlWhole)
{
    // 接続 on a facility with a telephone number calls it (the call fails
    // on the modem the test gives, and says so in a box answered).
    const auto searchTelephones = [this] { return SearchKeyword(kSearchPhoneFacility, "案内所"); };
    // The places with internet links shown on the map, then the mark of
    // the place with two links double-clicked.
    const auto clickAMarkOfTwoLinks = [this] {
        CInternetGenreList* places = m_doc->m_pSearchHost->GetInternetGenreList();
        if (!places || !programtest::ChooseMenuRow(m_frame, 102))
            return false;
        QCoreApplication::processEvents();
        m_doc->m_map.UpdateWindow();
        IOverlayLayer* layer = places->GetLayer();
        layer->MoveFirst();
        IOverlayObject* mark = layer->GetNext();
        return mark && DoubleClickMark(mark, layer->GetHitOption());
    };
    std::vector<std::string> faults =
        OpenLookClose("calling", searchTelephones, {Click(IDOK), Click(CSearchResultDlg::IDC_CONNECT)});
    const std::vector<std::string> found = OpenLookClose("url-list", clickAMarkOfTwoLinks);
    faults.insert(faults.end(), found.begin(), found.end());
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    EXPECT_EQ(m_looked, (std::vector<std::string>{"calling", "url-list"}));
}

// The property pages of both map controls, in the property frame a host
// shows them in: the program's own map control for the first edition, a
// second-edition control made in a window of its own.
TEST_F(DialogLayoutTest, BothControlsPropertyPagesShowEachControlWhole)
{
    std::vector<std::string> faults;
    const auto showPages = [&](const std::string& name, IUnknown* control, std::vector<CLSID> pages) {
        ASSERT_NE(control, nullptr) << name;
        const std::vector<std::string> found = OpenLookClose(name, [&] {
            OleCreatePropertyFrame(m_frame->GetSafeHwnd(), "地図", 1, &control, static_cast<ULONG>(pages.size()),
                                   pages.data());
            return true;
        });
        faults.insert(faults.end(), found.begin(), found.end());
    };
    showPages("vstrn98-properties", m_doc->m_map.GetControlUnknown(),
              {CLSID_VstrnMapPropPage, CLSID_VstrnMapPropPageShape});

    ASSERT_EQ(CallEntry(KIV_VSTRNCT2_OCX, "DllRegisterServer"), S_OK);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0));
    CWnd map;
    ASSERT_TRUE(map.CreateControl(CLSID_VstrnMap2, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1012));
    showPages("vstrnct2-properties", map.GetControlUnknown(),
              {CLSID_VstrnMap2PropPage, CLSID_VstrnMap2PropPageShape});
    map.DestroyWindow();
    host.DestroyWindow();
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// The cut-out and the handheld dialogs from their tool buttons too, on a
// program just started: they open (or say why not) at once.
TEST_F(DialogLayoutTest, TheCutOutAndHandheldButtonsOpenTheirDialogsOnAFreshStart)
{
    EXPECT_EQ(ByToolButton("cut-out-button", m_frame->m_wndIconBar, 32812), std::vector<std::string>{});
    EXPECT_EQ(ByToolButton("handheld-send-button", m_frame->m_wndIconBar, 32850), std::vector<std::string>{});
}

} // namespace
