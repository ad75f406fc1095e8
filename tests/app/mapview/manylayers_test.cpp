// More layers or map colours than the program has commands for: the map's
// menu, the View menu and the layer bar list the first 20 of the map's
// layers, each of which shows its own layer, and leave out the others,
// whose commands would be the map colours' and the search text's; the map
// colour menu lists the first 11 palettes, past which the commands are
// the map menu's layers.

#include "samplecentre.h"
#include "sampleprogramtest.h"
#include "smallarea.h"

#include "app/menuuser.h"
#include "app/shell/docatishost.h"
#include "app/traffic/atisinfodlg.h"
#include "app/traffic/atisinfosheet.h"
#include "platform/com/cocreate.h"
#include "platform/registry/registry.h"
#include "support/dialogdriver.h"
#include "support/menuchooser.h"
#include "support/modempeer.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace programtest;

constexpr int kLayers = 25;
constexpr int kListed = 20;

// The small area's one sheet at 25 scales, 1:100,000 (L01) to 1:340,000
// (L25), each layer its own block.
struct ManyLayersBook {
    ManyLayersBook()
    {
        plan = SmallAreaPlan();
        const CLayerPlan first = plan.layers[0];
        plan.layers.clear();
        for (int i = 0; i < kLayers; ++i) {
            const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
            names.push_back("L" + number);
            codes.push_back("B" + number);
        }
        for (int i = 0; i < kLayers; ++i) {
            CLayerPlan layer = first;
            layer.scale = 100000 + 10000 * i;
            layer.name = names[i].c_str();
            layer.blocks[0].code = codes[i].c_str();
            plan.layers.push_back(layer);
        }
        plan.defaultScale = 100000;
    }

    // Written as the installed book's folder at path, its settings the
    // folder's Kiv.ini.
    void Write(const SampleProgramMachine& machine, const std::string& path) const
    {
        const std::string folder = machine.Native(path);
        WriteBookDescription(plan, folder, path);
        std::filesystem::rename(folder + "/" + kBookIniFile, folder + "/Kiv.ini");
        for (const CLayerPlan& layer : plan.layers)
            WriteFirstSheet(folder, layer, layer.blocks[0]);
    }

    CAtlasPlan plan;
    std::vector<std::string> names;
    std::vector<std::string> codes;
};

class ManyLayersTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        // The map control reads the installed books once a process.
        CoFreeUnusedLibraries();
        ManyLayersBook().Write(*m_machine, "C:\\MANY");
        std::string error;
        ASSERT_EQ(platform::registry::ImportRegFile(
                      HKEY_LOCAL_MACHINE,
                      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30\\KV99-Many\\Directories]\r\n" +
                          RegValue("inifile", "C:\\MANY\\Kiv.ini"),
                      error),
                  ERROR_SUCCESS)
            << error;
        ASSERT_TRUE(Start(m_run));
        ASSERT_TRUE(ChooseMenuRow(m_frame, 40941));
        ASSERT_EQ(Map().GetAreaCode(), "KIV990");
        // Where every layer has its map, at the most detailed one.
        ASSERT_TRUE(
            Map().MoveTo(Msec(kSmallAreaCentre.latitude), Msec(kSmallAreaCentre.longitude), lmNoChange, 100000));
    }
    void TearDown() override
    {
        m_run.Close();
        CoFreeUnusedLibraries();
    }

    // The layer items of the map's menu as a right click in the middle of
    // the map shows it, the one of the command chosen.
    std::vector<wintest::MenuItem> MapMenuLayers(UINT choose) const
    {
        std::vector<wintest::MenuItem> shown;
        wintest::ChooseWhenShown(choose, shown);
        const QPoint at(Widget()->width() / 2, Widget()->height() / 2);
        Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
        Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
        QCoreApplication::sendPostedEvents();
        std::erase_if(shown, [](const wintest::MenuItem& item) { return item.text.find(" L") == std::string::npos; });
        return shown;
    }
    // "&<n> L<layer>" of the n-th item: the map's layers go from the widest.
    static std::string ItemText(int n)
    {
        const int layer = kLayers + 1 - n;
        return "&" + std::to_string(n) + " L" + (layer < 10 ? "0" : "") + std::to_string(layer);
    }
    static LONG ScaleOfItem(int n) { return 100000 + 10000 * (kLayers - n); }

    ProgramRun m_run;
};

TEST_F(ManyLayersTest, EachLayerItemShowsItsOwnLayerAndNoneRunsAnotherCommand)
{
    const std::vector<wintest::MenuItem> items = MapMenuLayers(1);
    ASSERT_EQ(items.size(), static_cast<size_t>(kListed));
    for (int n = 1; n <= kListed; ++n) {
        EXPECT_EQ(items[n - 1].id, 41000u + static_cast<UINT>(n - 1));
        EXPECT_EQ(items[n - 1].text, ItemText(n));
    }
    MapMenuLayers(41000 + kListed - 1);
    EXPECT_EQ(Map().GetLayerScale(), ScaleOfItem(kListed)) << "the map's menu";

    QMenuBar* const bar = MenuBarOf(m_frame);
    for (int n = 1; n <= kListed; ++n) {
        const QAction* row = MenuRow(bar, 40960 + static_cast<UINT>(n - 1));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text().toStdString(), ItemText(n));
    }
    // The first map colour's row is the colour's, as before.
    const QAction* colour = MenuRow(bar, 40980);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->text().toStdString().find(" L"), std::string::npos) << colour->text().toStdString();
    ASSERT_TRUE(ChooseMenuRow(m_frame, 40960 + kListed - 2));
    EXPECT_EQ(Map().GetLayerScale(), ScaleOfItem(kListed - 1)) << "the View menu";

    auto* tool = qobject_cast<QToolBar*>(m_frame->m_wndHierarchyBar.GetWidget());
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->actions().size(), kListed);
    tool->actions().back()->trigger();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Map().GetLayerScale(), ScaleOfItem(kListed)) << "the layer bar";
}

// The map control reads the palettes with the installed books, once a
// process.
// 22 palettes, P1 to P22.
class ManyPalettesTest : public SampleProgramTest {
protected:
    void SetUp() override
    {
        CoFreeUnusedLibraries();
        std::string list = "# name, file\r\n";
        for (int i = 1; i <= 22; ++i)
            list += "P" + std::to_string(i) + (i % 2 ? " Normal.pal" : " Night.pal") + "\r\n";
        m_machine->Write("C:\\KIV\\Palette.Lst", list);
        for (const char* palette : {"Normal.pal", "Night.pal"})
            m_machine->Write(std::string("C:\\KIV\\") + palette, ReadSampleFile(palette));
        std::string environment = ReadSampleFile("Kiv.ini");
        const std::string sampleList = "K:\\SAMPLE\\Palette.Lst";
        environment.replace(environment.find(sampleList), sampleList.size(), "C:\\KIV\\Palette.Lst");
        m_machine->Write("C:\\KIV\\Kiv.ini", environment);
    }
    void TearDown() override { CoFreeUnusedLibraries(); }
};

TEST_F(ManyPalettesTest, TheMapColourMenuListsThePalettesItsCommandsReach)
{
    ProgramRun run;
    ASSERT_TRUE(Start(run));

    QMenuBar* const bar = MenuBarOf(m_frame);
    for (int n = 1; n <= 11; ++n) {
        const QAction* row = MenuRow(bar, 40980 + static_cast<UINT>(n - 1));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->text().toStdString(), "&" + std::to_string(n) + " P" + std::to_string(n));
    }
    for (UINT id = 40991; id <= 41001; ++id)
        EXPECT_EQ(MenuRow(bar, id), nullptr) << id;
    const LONG scale = Map().GetLayerScale();
    ASSERT_TRUE(ChooseMenuRow(m_frame, 40990));
    EXPECT_EQ(Map().GetPaletteID(), 10);
    EXPECT_EQ(Map().GetLayerScale(), scale);
    run.Close();
}

// The traffic display page offers the map colours to show the traffic on
// as the commands that choose them: the same eleven.
TEST_F(ManyPalettesTest, TheTrafficPageOffersThePalettesTheMapColourCommandsReach)
{
    // A modem, never dialled, without which the settings are not offered.
    ModemPeer peer("", 1000);
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, CentreCallSettings(peer.Path()), error),
              ERROR_SUCCESS)
        << error;
    ProgramRun run;
    ASSERT_TRUE(Start(run));
    ASSERT_TRUE(m_doc->OpenTrafficInfo());
    QStringList offered;
    wintest::WhenModalHasTheKeyboard answer([&](QWidget* sheet) {
        sheet->findChild<QTabWidget*>()->setCurrentIndex(1);
        auto* palette = wintest::Find<QComboBox>(sheet, CAtisDisplayPage::IDC_PALETTE);
        for (int i = 0; i < palette->count(); ++i)
            offered << palette->itemText(i);
        wintest::Click(sheet, IDCANCEL);
    });
    wintest::Find<QPushButton>(m_doc->m_pAtisHost->GetDialog()->GetWidget(), CAtisInfoDlg::IDC_SETTINGS)->click();
    ASSERT_TRUE(answer.Came());
    ASSERT_EQ(offered.size(), 11) << offered.join("|").toStdString();
    EXPECT_EQ(offered.back(), "P11");
    run.Close();
}

} // namespace
