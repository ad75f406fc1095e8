/*
 * Checks how drawing contexts behave for windows shown through Qt: the one handed to OnDraw during
 * a paint, and those got from GetDC or CClientDC outside one. The fixture makes a popup with a
 * child view that has painted itself blue; the drawing tests then draw in another colour and
 * compare single pixels, both in the view's backing image and in what its Qt widget shows. The
 * handle tests follow a context through CDC::FromHandle, which must give nullptr once the context
 * is gone. Tests that destroy their window midway build their own instead of using the fixture.
 */
#include "support/winsupport.h"

#include "platform/gdi/gdiobject.h"
#include "platform/win/view.h"
#include "platform/win/windowdc.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtGui/QPaintEvent>
#include <QtGui/QPixmap>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A COLORREF keeps red in its low byte, so the channels are taken out one by one. The result is
// opaque, and comparing it with a pixel compares the alpha as well.
QColor Color(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

// Fills a rectangle with a colour and no outline.
void Fill(CDC* pDC, const RECT& rect, COLORREF color)
{
    // The brush lives only as long as this call, so it has to be out of the context again before
    // the function returns. For a rectangle from 10 to 20, Rectangle gets 21 and fills pixels 10
    // to 19, which keeps the right and bottom edges exclusive as in RECT.
    CBrush brush(color);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
    // The null pen leaves the right and bottom pixels of the figure.
    pDC->Rectangle(rect.left, rect.top, rect.right + 1, rect.bottom + 1);
    // Puts back what was selected before, so that the context holds no pointer to the local brush
    // and the caller finds its own pen and brush.
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

// A view that fills its whole client area in one colour on every paint, so
// that only the paint's clipping keeps the rest as it was.
class CFillView : public CView {
public:
    COLORREF m_color = kBlue;
    bool m_bDropClip = false;  // selects no clip region before drawing
    int m_nDraws = 0;
    // The clip box as OnDraw saw it, taken after the clip region was dropped if m_bDropClip is
    // set.
    CRect m_clipBox;
    HDC m_hDC = 0;
    // Whether the handle led back to this very context while the paint was running; it has to be
    // noted here because the handle is expected to be gone afterwards.
    bool m_bHandleResolved = false;

    void OnDraw(CDC* pDC) override
    {
        ++m_nDraws;
        m_hDC = pDC->GetSafeHdc();
        m_bHandleResolved = CDC::FromHandle(m_hDC) == pDC;
        if (m_bDropClip)
            pDC->SelectClipRgn(nullptr);
        pDC->GetClipBox(&m_clipBox);
        CRect client;
        GetClientRect(&client);
        Fill(pDC, client, m_color);
    }
};

// The regions Qt asks a widget to paint on the screen.
class CPaintRecorder : public QObject {
public:
    QRegion m_painted;
    int m_nPaints = 0;

protected:
    // Watches without interfering: the regions of successive paints are united until a test resets
    // them.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            m_painted += static_cast<QPaintEvent*>(event)->region();
            ++m_nPaints;
        }
        // False lets the event go on to the widget, which still has to paint itself.
        return false;
    }
};

// A frame-less window holding a view of 100 x 80 that has painted itself blue.
class WindowDCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, 0, 0));
        m_view = new CFillView;  // deleted with its window
        ASSERT_TRUE(m_view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &m_parent, 1));
        // Paints at once instead of waiting for the event loop, so the tests start from a blue
        // image with nothing left to draw.
        m_view->UpdateWindow();
        ASSERT_EQ(m_view->m_nDraws, 1);
        // Tests count from zero, so a draw count of 0 later means that OnDraw has not run since
        // the set-up.
        m_view->m_nDraws = 0;
    }
    void TearDown() override
    {
        // Destroying the parent takes the child view with it, so m_view must not be used after
        // this.
        m_parent.DestroyWindow();
        wintest::FlushDeletes();
    }

    QColor Backing(int x, int y) { return m_view->GetBackingImage()->pixelColor(x, y); }
    // Grabbing makes the widget paint into a pixmap. An installed recorder sees that paint too, so
    // look at the recorded region before calling this.
    QColor Screen(int x, int y) const { return m_view->GetWidget()->grab().toImage().pixelColor(x, y); }

    // Lets Qt show what is pending, then starts recording what it shows.
    void RecordScreenUpdates()
    {
        // Installing the same filter again for the next case does not double the count, as Qt
        // keeps one entry per filter object.
        m_view->GetWidget()->installEventFilter(&m_recorder);
        QCoreApplication::processEvents();
        // Cleared after the pending events have run, so that paints left over from earlier steps
        // are not taken for the effect of the drawing under test.
        m_recorder.m_painted = QRegion();
        m_recorder.m_nPaints = 0;
    }

    CWnd m_parent;
    CFillView* m_view = nullptr;
    CPaintRecorder m_recorder;
};

TEST_F(WindowDCTest, AViewsPaintDrawsThroughOnDrawOnlyWhatWasInvalid)
{
    struct Case {
        const char* name;
        bool dropClip;
    };
    const Case cases[] = {
        {"the clip region as given", false},
        {"no clip region selected", true},  // still limited to what was invalid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the whole view blue again, as the previous case left green rectangles behind that
        // would hide a failure.
        m_view->m_color = kBlue;
        m_view->Invalidate(FALSE);
        m_view->UpdateWindow();

        m_view->m_color = kGreen;
        m_view->m_bDropClip = c.dropClip;
        // The blue repaint has counted one draw, which must not be mixed with the one checked
        // below.
        m_view->m_nDraws = 0;
        const CRect first(10, 10, 20, 30);
        const CRect second(50, 40, 70, 50);
        m_view->InvalidateRect(&first, FALSE);
        m_view->InvalidateRect(&second, FALSE);
        m_view->UpdateWindow();

        EXPECT_EQ(m_view->m_nDraws, 1);
        // Two separate rectangles lead to one draw, whose clip box encloses both: left and top 10
        // from the first, right 70 and bottom 50 from the second.
        EXPECT_EQ(m_view->m_clipBox, CRect(10, 10, 70, 50));
        EXPECT_EQ(Backing(10, 10), Color(kGreen));
        // The last pixel of the first rectangle, since its right edge 20 and bottom edge 30 are
        // exclusive.
        EXPECT_EQ(Backing(19, 29), Color(kGreen));
        EXPECT_EQ(Backing(60, 45), Color(kGreen));
        EXPECT_EQ(Backing(20, 10), Color(kBlue)) << "right of the first rectangle";
        EXPECT_EQ(Backing(30, 20), Color(kBlue)) << "inside the clip box, outside both rectangles";
        EXPECT_EQ(Backing(5, 5), Color(kBlue));
        EXPECT_EQ(Backing(99, 79), Color(kBlue));
        EXPECT_EQ(Screen(15, 15), Color(kGreen));
        EXPECT_EQ(Screen(30, 20), Color(kBlue));
        EXPECT_FALSE(m_view->GetUpdateRect(nullptr)) << "the paint validated what it drew";
    }
}

TEST_F(WindowDCTest, APaintContextsHandleLastsForThePaintOnly)
{
    m_view->Invalidate(FALSE);
    m_view->UpdateWindow();
    ASSERT_EQ(m_view->m_nDraws, 1);
    EXPECT_NE(m_view->m_hDC, 0u);
    EXPECT_TRUE(m_view->m_bHandleResolved);
    // The view still holds the number it saw in OnDraw, but it must no longer lead to a context
    // once UpdateWindow has returned.
    EXPECT_EQ(CDC::FromHandle(m_view->m_hDC), nullptr);
}

TEST_F(WindowDCTest, DrawingOutsideAPaintReachesTheImageAndShowsOnlyWhatWasDrawn)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below capture nothing and get the window and
        // rectangle as arguments. A failed ASSERT inside one leaves just that lambda.
        void (*draw)(CWnd* pWnd, const RECT& rect);
    };
    const Case cases[] = {
        {"GetDC and ReleaseDC",
         [](CWnd* pWnd, const RECT& rect) {
             CDC* pDC = pWnd->GetDC();
             ASSERT_NE(pDC, nullptr);
             Fill(pDC, rect, kRed);
             EXPECT_EQ(pWnd->GetBackingImage()->pixelColor(rect.left, rect.top), Color(kRed))
                 << "drawn before it is released";
             EXPECT_EQ(pWnd->ReleaseDC(pDC), 1);
         }},
        {"a client context in a scope",
         [](CWnd* pWnd, const RECT& rect) {
             // The context ends with the lambda, so by the time the caller checks the pixels it
             // has been given back.
             CClientDC dc(pWnd);
             Fill(&dc, rect, kRed);
         }},
    };
    int left = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordScreenUpdates();
        // The cases draw at x 10 to 19 and x 50 to 59, so the second cannot pass on red pixels
        // left by the first.
        const CRect drawn(left, 30, left + 10, 40);
        left += 40;
        c.draw(m_view, drawn);

        EXPECT_EQ(Backing(drawn.left + 5, 35), Color(kRed));
        EXPECT_EQ(Backing(drawn.left + 5, 45), Color(kBlue));
        // The image changes at once but the widget is repainted from the event loop, so the test
        // has to pump events before it can judge the region.
        ASSERT_TRUE(wintest::PumpUntil([&] { return m_recorder.m_nPaints > 0; })) << "the screen was not updated";
        EXPECT_TRUE(m_recorder.m_painted.contains(QRect(drawn.left, drawn.top, drawn.Width(), drawn.Height())));
        EXPECT_FALSE(m_recorder.m_painted.contains(QPoint(0, 0))) << "only the drawn part is shown again";
        EXPECT_EQ(Screen(drawn.left + 5, 35), Color(kRed));
        // The screen is refreshed from the image that already holds the drawing; running OnDraw
        // would have painted blue over it.
        EXPECT_EQ(m_view->m_nDraws, 0) << "no paint ran";
    }
}

TEST_F(WindowDCTest, ClientContextHandlesResolveUntilReleased)
{
    // Two contexts of one window may be open together, each with a handle of its own.
    CDC* first = m_view->GetDC();
    CDC* second = m_view->GetDC();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const HDC hFirst = first->GetSafeHdc();
    const HDC hSecond = second->GetSafeHdc();
    EXPECT_NE(hFirst, 0u);
    EXPECT_NE(hFirst, hSecond);
    EXPECT_EQ(CDC::FromHandle(hFirst), first);
    EXPECT_EQ(CDC::FromHandle(hSecond), second);
    EXPECT_EQ(CDC::FromHandle(0), nullptr);

    // A refused release must leave the context alive, as the next line releases it through the
    // right window.
    EXPECT_EQ(m_parent.ReleaseDC(first), 0) << "not the parent's context";
    EXPECT_EQ(m_view->ReleaseDC(first), 1);
    EXPECT_EQ(CDC::FromHandle(hFirst), nullptr);
    EXPECT_EQ(m_view->ReleaseDC(first), 0) << "released once only";
    CDC* third = m_view->GetDC();
    // If the number were reused at once, a stale copy of hFirst would resolve to the new context.
    EXPECT_NE(third->GetSafeHdc(), hFirst) << "a released handle is not handed out again at once";
    EXPECT_EQ(m_view->ReleaseDC(second), 1);
    EXPECT_EQ(m_view->ReleaseDC(third), 1);
    EXPECT_EQ(CDC::FromHandle(hSecond), nullptr);
}

TEST(WindowDC, ContextsOutliveTheirWindowSafely)
{
    auto window = std::make_unique<CWnd>();
    ASSERT_TRUE(window->CreateEx(0, nullptr, "gone", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, 0, 0));
    CDC* released = window->GetDC();
    CDC* kept = window->GetDC();
    // Read in advance, because the kept context is freed with the window object and its pointer
    // may not be followed after that.
    const HDC hKept = kept->GetSafeHdc();
    // This ends the window but not the CWnd object, which still has to accept the release of a
    // context it gave out.
    window->DestroyWindow();
    wintest::FlushDeletes();

    EXPECT_TRUE(released->Rectangle(0, 0, 10, 10)) << "draws on an image nobody shows";
    EXPECT_EQ(window->ReleaseDC(released), 1);
    EXPECT_EQ(window->GetDC(), nullptr) << "no window, no context";
    window.reset();
    EXPECT_EQ(CDC::FromHandle(hKept), nullptr) << "freed with the window object";
}

TEST(WindowDC, AWindowThatDoesNotPaintItselfGivesAContextThatDrawsNothing)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, 0, 0));
    // A bare QWidget wrapped as a CWnd has no painting of ours behind it. Its Qt parent owns it,
    // so it goes when the parent's widget does.
    CWnd* control = CWnd::FromWidget(new QWidget(parent.GetWidget()));
    CDC* pDC = control->GetDC();
    ASSERT_NE(pDC, nullptr);
    // Callers get a usable pointer rather than nullptr, and the drawing call reports failure
    // instead.
    EXPECT_FALSE(pDC->Rectangle(0, 0, 10, 10));
    EXPECT_EQ(control->ReleaseDC(pDC), 1);
    parent.DestroyWindow();
    wintest::FlushDeletes();
}

} // namespace

TEST_F(WindowDCTest, AWindowsContextMeasuresTheScreenNotTheWindow)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    CClientDC dc(m_view);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), screen.width());
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), screen.height());
    // The view's image is 100 pixels wide, so this tells the two measures apart on a screen of
    // another width.
    EXPECT_NE(dc.GetDeviceCaps(HORZRES), m_view->GetBackingImage()->width()) << "the window is smaller";
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
}
