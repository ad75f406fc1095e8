// The program's icon cache: filled from the program's own icon groups at
// start, drawn by the icon objects over the map, and an icon added by URL
// from a server the test runs, whose download the status bar follows to
// its end; the icon chooser shows the document's icons.

#include "app/mapseen.h"
#include "app/programrun.h"
#include "app/sampleprogrammachine.h"

#include "app/map/mapcoordadapter.h"
#include "app/overlays/overlaycontainer.h"
#include "app/points/iconsettingdlg.h"
#include "app/shell/kivapp.h"
#include "app/shell/kivdoc.h"
#include "foundation/iconcache.h"
#include "platform/text/cp932.h"
#include "support/dialogdriver.h"
#include "support/iconbytes.h"
#include "support/imagecheck.h"
#include "support/testhttpserver.h"
#include "support/widgetinput.h"
#include "support/winsupport.h"

#include <QtGui/QImage>
#include <QtWidgets/QListView>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::text::Cp932ToUtf8;

// Runs the whole program on a sample machine and checks its icon cache from the raw records up to
// the pixels on the map, the status bar text and the icon dialog. Start must succeed before a test
// touches the frame or the document, since both pointers are null until then. The tests follow one
// known icon, the red pin under key 10010, through the cache, the map's backing image and the
// dialog's image list, by probing the same spot of it each time. The download test instead serves
// a made-up icon file and records the status texts as they change.
class ProgramIconsTest : public ::testing::Test {
protected:
    // Reports failure by its result, so each test wraps it in ASSERT_TRUE and stops there. The
    // cast gives null for a document of another type, and the last line tests that before it reads
    // the cache.
    bool Start()
    {
        if (!m_run.Start())
            return false;
        m_frame = m_run.Frame();
        m_doc = dynamic_cast<CKivDoc*>(m_frame->GetActiveDocument());
        return m_doc && m_doc->m_pIconCache;
    }
    // The pane's text is CP932 and the literals here are UTF-8, so it is converted before it is
    // compared.
    std::string StatusText() const { return Cp932ToUtf8(m_frame->m_wndStatusBar.GetPaneText(0).GetString()); }

    // Declared before the run, so it is built first and destroyed last: the program never outlives
    // the machine it runs on.
    SampleProgramMachine m_machine;
    ProgramRun m_run;
    CMainFrame* m_frame = nullptr;
    CKivDoc* m_doc = nullptr;
};

TEST_F(ProgramIconsTest, TheCacheHoldsTheProgramsIconGroupsUnderTheirKeysAfterStart)
{
    ASSERT_TRUE(Start());
    CNamedIconCache& cache = *m_doc->m_pIconCache;
    // The whole vector is compared, so order and count matter too: an icon group added to the
    // program needs its key here in its place.
    EXPECT_EQ(cache.m_aIconIds, (std::vector<DWORD>{10010, 10020, 10030, 10040, 10050, 10060, 14510, 14511, 14512,
                                                    14513, 93000, 93010, 93020, 93030, 93032, 93040}));
    for (DWORD key : cache.m_aIconIds) {
        SIZE small{};
        SIZE large{};
        // The second argument picks the size by index: 0 must give 16 pixels across and 1 must
        // give 32.
        const CIconRecord* record = cache.GetIcon(key, 0, &small);
        ASSERT_NE(record, nullptr) << key;
        EXPECT_NE(record->m_hIcon, 0u) << key;
        EXPECT_EQ(small.cx, 16);
        ASSERT_NE(cache.GetIcon(key, 1, &large), nullptr) << key;
        EXPECT_EQ(large.cx, 32);
    }
    // The red pin: red inside, transparent in its corners at both sizes.
    for (int index : {0, 1}) {
        const QImage* pin = platform::gdi::GetIconImage(cache.GetIcon(10010, index)->m_hIcon);
        ASSERT_NE(pin, nullptr);
        // Scales the probe with the image: 16 pixels give 1 and the point (8, 7), 32 pixels give 2
        // and the point (16, 14).
        const int scale = pin->width() / 16;
        EXPECT_EQ(qAlpha(pin->pixel(0, 0)), 0);
        EXPECT_EQ(pin->pixel(8 * scale, 7 * scale), qRgb(0xE0, 0x20, 0x20));
    }
    const QImage* fallback = platform::gdi::GetIconImage(CIconCache::GetDefaultIcon());
    ASSERT_NE(fallback, nullptr) << "icon 301 published";
    EXPECT_EQ(fallback->width(), 32);
    // Windows gives one number to one message name, so equality shows that the cache registered
    // these very names.
    EXPECT_EQ(cache.m_nMsgDataReady, RegisterWindowMessage("WM_ICONDATAREADY"));
    EXPECT_EQ(cache.m_nMsgProgress, RegisterWindowMessage("WM_ICONPROGRESS"));
}

TEST_F(ProgramIconsTest, IconObjectsOverTheMapDrawTheIconsOfTheDocumentsCache)
{
    ASSERT_TRUE(Start());
    COverlayContainer* overlays = GetAppOverlayContainer();
    ASSERT_NE(overlays, nullptr);
    // The same object, not an equal one: key 10010 below is looked up in the document's own cache.
    EXPECT_EQ(overlays->GetIconCache(), m_doc->m_pIconCache.get());
    IOverlayLayer* layer = overlays->CreateLayer(nullptr, false);
    const CLatLong centre = overlays->GetAdapter()->PointToLatLong(CPoint(100, 100));
    layer->Add(layer->GetFactory()->CreateIcon(centre, 10010, nullptr, nullptr));
    CKivMapEx& map = m_doc->m_map;
    // Invalidate only marks the map; UpdateWindow paints it at once, so the backing image is
    // current when it is read.
    map.Invalidate();
    map.UpdateWindow();
    // The red pin of 32 pixels about the point, transparent in its corner.
    const QImage shown = map.GetBackingImage()->copy();
    // The pin is centred on (100, 100), so its corner is at 84; adding (16, 14) gives (100, 98),
    // probed again after the layer is removed.
    EXPECT_EQ(shown.pixel(100 - 16 + 16, 100 - 16 + 14), qRgb(0xE0, 0x20, 0x20));
    // Read while the pin is still drawn; the same pixel without the pin must match, which proves
    // the corner transparent.
    const QRgb under = shown.pixel(100 - 16, 100 - 16);
    overlays->RemoveLayer(layer);
    map.Invalidate();
    map.UpdateWindow();
    EXPECT_EQ(map.GetBackingImage()->pixel(100 - 16, 100 - 16), under) << "the corner showed the map";
    EXPECT_NE(map.GetBackingImage()->pixel(100, 98), qRgb(0xE0, 0x20, 0x20)) << "the pin went with its layer";
}

// An icon of the usual 32 pixels, added to the map and taken away one by
// one as the traffic marks are: after each, the map the window shows is the
// one a fresh paint gives, the pin whole when it comes and gone whole with
// it, its edge with it.
TEST_F(ProgramIconsTest, AnIconComesAndGoesWholeWithoutARepaintOfTheMap)
{
    ASSERT_TRUE(Start());
    COverlayContainer* overlays = GetAppOverlayContainer();
    ASSERT_NE(overlays, nullptr);
    CKivMapEx& map = m_doc->m_map;
    const auto seen = [&] { return programtest::SeenMap(map); };
    const auto repainted = [&] { return programtest::RepaintedMap(map); };
    const QRgb pinRed = qRgb(0xE0, 0x20, 0x20);
    // Taken before the layer exists, as the picture to which the map must return.
    const QImage bare = repainted();
    IOverlayLayer* layer = overlays->CreateLayer(nullptr, false);
    IOverlayObject* icon = layer->GetFactory()->CreateIcon(
        overlays->GetAdapter()->PointToLatLong(CPoint(200, 150)), 10010, nullptr, nullptr);

    layer->Add(icon);
    // Captured before repainted() runs below, because a fresh paint would hide whatever the
    // partial update had missed.
    const QImage added = seen();
    // Compared with the bare map's count, not with zero, since the map may have pixels of this red
    // itself.
    EXPECT_GT(CountOf(added, pinRed), CountOf(bare, pinRed)) << SavedAs(added, "icon-added");
    EXPECT_EQ(DifferingPixels(added, repainted()), 0) << SavedAs(added, "icon-added");

    layer->Remove(icon);
    const QImage removed = seen();
    EXPECT_EQ(DifferingPixels(removed, bare), 0) << SavedAs(removed, "icon-removed");
    overlays->RemoveLayer(layer);
}

TEST_F(ProgramIconsTest, AnIconByUrlShowsItsProgressInTheStatusBarUntilItsEnd)
{
    ASSERT_TRUE(Start());
    icontest::Bytes bytes = icontest::IconFile({icontest::Image16().AsEntry()});
    const QByteArray file(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    nettest::CTestHttpServer server;
    std::vector<std::string> shown;
    // Notes a text only when it differs from the last one, so repeated polling of A, A, B leaves
    // A, B.
    const auto note = [&] {
        const std::string text = StatusText();
        if (shown.empty() || shown.back() != text)
            shown.push_back(text);
        return false;
    };
    // The second half waits until the status bar told of the first.
    server.Answer({nettest::Send(nettest::Header(200, file.size()) + file.left(100)),
                   nettest::WaitUntil([&] {
                       // The header announces the full size but only 100 bytes have gone out, so
                       // the download cannot end before the start message is noted.
                       note();
                       return !shown.empty() && shown.back().ends_with("の受信を開始しました。");
                   }),
                   nettest::Send(file.mid(100))});
    const std::string url = server.Url("/icons/pin.ico");

    const DWORD id = m_doc->m_pIconCache->AddIcon(url.c_str(), "pin", FALSE, nullptr);
    ASSERT_NE(id, 0u);
    // Notes the text before testing it, so the closing message is already the last entry when the
    // wait ends.
    ASSERT_TRUE(wintest::PumpUntil([&] {
        note();
        return StatusText() == "アイコンの読み込みを完了しました";
    }));
    // Searched for by value, since other texts may come before it; the message begins with a
    // blank.
    const auto begun = std::find(shown.begin(), shown.end(), " " + url + " の受信を開始しました。");
    EXPECT_NE(begun, shown.end()) << "the progress was shown";
    EXPECT_EQ(shown.back(), "アイコンの読み込みを完了しました");
    EXPECT_NE(m_doc->m_pIconCache->GetIcon("pin", 16, 16), nullptr);
    EXPECT_NE(m_doc->m_pIconCache->GetIcon("pin", 16, 16)->m_hIcon, 0u);
}

TEST_F(ProgramIconsTest, TheIconChooserShowsTheDocumentsPointIconsAndGivesTheChosenOne)
{
    ASSERT_TRUE(Start());
    CIconSettingDlg dialog(m_frame);
    // Set up before DoModal, which returns only once the dialog has closed; the steps run while it
    // is open.
    wintest::WhileModal({[&](QWidget* window) {
        auto* bar = dialog.GetTab().GetWidget()->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        QStringList titles;
        for (int t = 0; t < bar->count(); ++t)
            titles << bar->tabText(t);
        EXPECT_EQ(titles, QStringList({QString::fromUtf8("単純図形"), QString::fromUtf8("施設"),
                                       QString::fromUtf8("その他")}));
        EXPECT_EQ(dialog.m_pIconCache, m_doc->m_pIconCache.get()) << "the active document's icons";
        // The red pin, large, first on the first tab.
        CListCtrl& list = dialog.GetIconList();
        // The extracted icon belongs to the caller, so its image is copied before the handle is
        // destroyed.
        const HICON shown = list.GetImageList(LVSIL_NORMAL)->ExtractIcon(0);
        const QImage pin = *platform::gdi::GetIconImage(shown);
        DestroyIcon(shown);
        EXPECT_EQ(pin.pixel(16, 14), qRgb(0xE0, 0x20, 0x20));
        EXPECT_EQ(qAlpha(pin.pixel(0, 0)), 0);

        // The user picks the second tab's icon.
        const QPoint tab = bar->tabRect(1).center();
        wintest::SendMouse(bar, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, tab);
        wintest::SendMouse(bar, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, tab);
        // With a single icon on this tab, item 0 is sure to be the one clicked.
        ASSERT_EQ(list.GetItemCount(), 1);
        CRect icon;
        ASSERT_TRUE(list.GetItemRect(0, &icon, LVIR_ICON));
        auto* view = list.GetWidget()->findChild<QListView*>();
        // The item's rectangle is in the list's coordinates but the mouse events go to the
        // viewport, so the point is mapped across.
        const QPoint at = view->viewport()->mapFrom(list.GetWidget(), QPoint(icon.CenterPoint().x, icon.CenterPoint().y));
        wintest::SendMouse(view->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        wintest::SendMouse(view->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        wintest::Click(window, IDOK);
    }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nIconId, 10040u) << "the hospital";
    // No step touches a size, so 32 is what the dialog gives when only an icon is picked.
    EXPECT_EQ(dialog.m_nIconSize, 32);
}

} // namespace
