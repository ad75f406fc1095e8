// The document and the view as the program makes them, hosting the real map
// control made by its class identifier through vstrn98.ocx's registration,
// over the sample atlas installed as its registry file installs it.

#include "app/mapmouse.h"
#include "app/shell/kivdoc.h"
#include "app/shell/kivview.h"
#include "app/shell/mapdrivers.h"
#include "control98module/vstrn98module.h"
#include "platform/com/cocreate.h"
#include "support/controlmodule.h"
#include "support/imagecheck.h"
#include "support/sampleatlasmachine.h"
#include "support/winsupport.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

class MapViewTest : public ::testing::Test {
protected:
    MapViewTest()
    {
        EXPECT_EQ(CallEntry(kVstrn98Module, "DllRegisterServer"), S_OK);
        EXPECT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0));
        m_doc.m_bAutoDelete = FALSE;  // the test's own
        m_view = new CKivView;
        m_doc.AddView(m_view);
        EXPECT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 480), &m_host, 1));
    }
    ~MapViewTest() override
    {
        m_host.DestroyWindow();
        wintest::FlushDeletes();
        m_doc.m_map.DestroyWindow();
        wintest::FlushDeletes();
        CoFreeUnusedLibraries();
    }

    SampleAtlasMachine m_machine;
    CWnd m_host;
    CKivDoc m_doc;
    CKivView* m_view = nullptr;  // deleted with its window
};

TEST_F(MapViewTest, TheControlIsChild1012OfTheViewAndKeepsItsSize)
{
    CKivMapEx& map = m_doc.m_map;
    ASSERT_NE(map.GetSafeHwnd(), 0u);
    EXPECT_EQ(map.GetDlgCtrlID(), 1012);
    EXPECT_EQ(map.GetParent(), m_view);
    EXPECT_TRUE(map.GetMouseScroll());

    m_view->MoveWindow(0, 0, 500, 300);
    CRect window;
    map.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 500);
    EXPECT_EQ(window.Height(), 300);
}

TEST_F(MapViewTest, TheFirstInstalledAreaShowsAndTheDocumentFollowsTheControl)
{
    m_view->OnInitialUpdate();
    CKivMapEx& map = m_doc.m_map;
    EXPECT_EQ(map.GetAreaCode(), "KIV900");
    EXPECT_TRUE(map.IsWindowVisible());
    const CAreaCollect areas(map.GetAreaCollect());
    const CDispArea first(areas.GetItem(0));
    EXPECT_FALSE(first.GetTitle().IsEmpty());
    EXPECT_EQ(m_doc.m_strTitleBase, first.GetTitle()) << "the area's title";
    EXPECT_EQ(m_doc.GetTitle().Find(first.GetTitle()), 0) << "the page shown follows it";

    // A layer switch and a step of scrolling reach the document.
    map.SetLayerScale(600000);
    EXPECT_EQ(map.GetLayerScale(), 600000);
    map.UpdateWindow();
    map.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    EXPECT_EQ(m_doc.m_strAreaCode, "KIV900");
    EXPECT_EQ(m_doc.m_nLastLayerScale, 600000);
}

TEST_F(MapViewTest, TheViewsMarksAreDrawnOverTheMapAfterEachPaint)
{
    m_view->OnInitialUpdate();
    CKivMapEx& map = m_doc.m_map;
    map.UpdateWindow();
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_EQ(CountOf(*map.GetBackingImage(), red), 0);

    m_view->m_bClickDot = TRUE;
    m_view->m_ptClickDot = CPoint(100, 80);
    map.Invalidate();
    map.UpdateWindow();
    const QImage shown = map.GetBackingImage()->copy();
    EXPECT_EQ(shown.pixel(100, 80), red);
    EXPECT_TRUE(QRect(96, 76, 8, 8).contains(BoundsOf(shown, red)));
}

// The help tells that a double click marks the place: the mark is drawn
// there, a blue square, and the next click takes it away.
TEST_F(MapViewTest, ADoubleClickMarksThePlaceUntilTheNextClick)
{
    m_view->OnInitialUpdate();
    CKivMapEx& map = m_doc.m_map;
    map.UpdateWindow();
    const QRgb blue = qRgb(0, 0, 255);
    ASSERT_EQ(CountOf(*map.GetBackingImage(), blue), 0);

    const QPoint place(200, 150);
    programtest::DoubleClick(map.GetWidget(), place);
    map.UpdateWindow();
    const QImage marked = map.GetBackingImage()->copy();
    EXPECT_EQ(marked.pixel(place), blue) << SavedAs(marked, "double-click-mark");
    EXPECT_TRUE(QRect(place - QPoint(4, 4), QSize(9, 9)).contains(BoundsOf(marked, blue)));

    const QPoint elsewhere(320, 100);
    programtest::PointerMouse(map.GetWidget(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, elsewhere);
    programtest::PointerMouse(map.GetWidget(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, elsewhere);
    map.UpdateWindow();
    EXPECT_EQ(CountOf(*map.GetBackingImage(), blue), 0) << "a click takes the mark away";
}

} // namespace
