// The second-edition map view over a copy of the sample atlas and a book
// of the test's own whose sheet files are not there, in a
// 640 x 480 window that paints itself as the control's does: the picture
// of no area, the map against what the sheets themselves draw, the picture
// and text where no layer qualifies, pages that cannot be read, the
// hatching of detailed areas, rendering into other contexts, the map as a
// packed DIB, and the cursors of automatic scrolling.

#include "enginesupport.h"

#include "control/engine/bookmodel.h"
#include "control/engine/kivmapview.h"
#include "control/engine/mapcoord.h"
#include "control/engine/mapscroller.h"

#include "foundation/blrfile.h"
#include "foundation/kivbook.h"
#include "foundation/kivpalettefile.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/win/globalmemory.h"
#include "platform/win/windowdc.h"
#include "platform/win/wnd.h"
#include "support/sampleatlas.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace enginetest;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kSentinel = 0xFFFF00FF;

// A window that paints with the view and hands its size to it.
class CMapWindow : public CWnd {
public:
    CKivMapView* m_pView = nullptr;

protected:
    void OnPaint() override
    {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        if (m_pView)
            m_pView->Draw(&dc, &client, &dc.m_ps.rcPaint);
    }
    void OnSize(UINT type, int cx, int cy) override
    {
        if (m_pView)
            m_pView->OnSize(type, cx, cy);
    }
};

class CWindowSite : public CFakeSite {
public:
    explicit CWindowSite(CWnd& window) : m_window(window) {}
    CWnd* GetWindow() override { return &m_window; }
    BOOL GetClientRect(RECT* rect) override
    {
        m_window.GetClientRect(rect);
        return TRUE;
    }

private:
    CWnd& m_window;
};

QImage Resource(UINT id)
{
    return QImage(QStringLiteral(":/vstrnct2ocx/bitmaps/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

int Count(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

class MapViewTest : public ::testing::Test {
protected:
    MapViewTest() : m_atlas("fixed"), m_site(m_window)
    {
        m_atlas.WriteBook("T91", TokyoOsakaBook(), "KV91-Test");
        m_module.m_pShelf = &m_atlas.Shelf();
        EXPECT_TRUE(m_window.CreateEx(0, nullptr, "map", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, 0, 0));
        m_engine = std::make_unique<CKivMapEngine>(&m_module, &m_site, &m_objects);
        m_view = std::make_unique<CKivMapView>(&m_site, m_engine.get());
        m_window.m_pView = m_view.get();
    }
    ~MapViewTest() override
    {
        m_window.m_pView = nullptr;
        m_view.reset();
        m_engine.reset();
        m_window.DestroyWindow();
    }

    // The sample area at the place and layer scale, its window without
    // scroll bars so that the map fills it.
    void ShowAt(const SamplePlace& place, LONG scale)
    {
        ASSERT_TRUE(m_engine->SetArea("KIV900"));
        m_engine->InitAreaView();
        m_engine->GetScroller()->SetBarsEnabled(FALSE);
        m_engine->GetScroller()->UpdateScrollBars();
        m_engine->GetScroller()->OnSize(0, kWidth, kHeight);
        ASSERT_TRUE(m_engine->MoveTo(Msec(place.latitude), Msec(place.longitude), lmNoChange, scale));
    }
    QImage Paint()
    {
        m_window.Invalidate(FALSE);
        m_window.UpdateWindow();
        return m_window.GetBackingImage()->copy();
    }
    // The map rendered into a picture of the size, first filled with the
    // sentinel colour.
    LONG RenderInto(int width, int height, const CLatLong* centre, LONG scale, QImage* picture = nullptr)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(kSentinel);
        LONG result = 0;
        {
            CDC dc(&image);
            const CRect target(0, 0, width, height);
            result = m_view->RenderMap(&dc, &target, POINT{0, 0}, centre, scale);
        }
        if (picture)
            *picture = image;
        return result;
    }
    // Where the view puts a page: its bounds through the mapper, snapped.
    RECT PageRect(const CKivPage& page) const
    {
        const CMapCoord& mapper = *m_engine->GetMapCoord();
        CDblRect sheet;
        mapper.WorldToPlaneRect(sheet, CDblPoint(page.m_rcBounds.left, page.m_rcBounds.top),
                                CDblPoint(page.m_rcBounds.right, page.m_rcBounds.bottom));
        CDblPoint lowerLeft(sheet.left, std::min(sheet.top, sheet.bottom));
        CDblPoint upperRight(sheet.right, std::max(sheet.top, sheet.bottom));
        m_engine->GetScroller()->SnapPoint(lowerLeft);
        m_engine->GetScroller()->SnapPoint(upperRight);
        RECT rect;
        mapper.WorldToLogRect(rect, lowerLeft, upperRight);
        return rect;
    }

    EngineAtlas m_atlas;
    CFakeModule m_module;
    CMapWindow m_window;
    CWindowSite m_site;
    CFakeObjects m_objects;
    std::unique_ptr<CKivMapEngine> m_engine;
    std::unique_ptr<CKivMapView> m_view;
};

TEST_F(MapViewTest, WithoutAnAreaTheWindowShowsThePlaceholder)
{
    const QImage image = Paint();
    const QImage mark = Resource(IDB_NO_AREA);
    ASSERT_EQ(mark.size(), QSize(38, 40));
    EXPECT_EQ(image.copy(kWidth / 2 - 19, kHeight / 2 - 20, 38, 40), mark);
    EXPECT_EQ(image.pixel(3, 3), kWhite);
    EXPECT_EQ(image.pixel(kWidth - 3, kHeight - 3), kWhite);
}

// The finest layer's first page at Tokyo Station is drawn before any
// other: the window shows at each of its pixels what the sheet itself draws
// into the same rectangle.
TEST_F(MapViewTest, TheMapIsWhatItsSheetsDraw)
{
    ShowAt(kTokyoStation, 30000);
    const QImage image = Paint();
    CKivLayer* const layer = m_engine->GetCurrentLayer();
    ASSERT_EQ(layer->m_dScale, 30000.0);
    ASSERT_EQ(m_engine->GetBook()->m_layers.GetHead(), layer) << "the finest layer";
    CKivPage* page = nullptr;
    RECT rect{};
    for (POSITION pos = m_engine->GetCurrentBlock()->m_pages.GetHeadPosition(); pos && !page;) {
        CKivPage* const candidate = m_engine->GetCurrentBlock()->m_pages.GetNext(pos);
        rect = PageRect(*candidate);
        if (rect.right > 0 && rect.left < kWidth && rect.bottom > 0 && rect.top < kHeight && candidate->m_nMode == 0)
            page = candidate;
    }
    ASSERT_NE(page, nullptr);

    QImage expected(kWidth, kHeight, QImage::Format_RGB32);
    expected.fill(kSentinel);
    {
        CDC dc(&expected);
        page->m_pImage->DrawBlock(&dc, m_engine->GetCurrentPalette()->m_pPalette.get(), &rect, nullptr);
    }
    const QRect shown = QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top)
                            .intersected(QRect(0, 0, kWidth, kHeight));
    int compared = 0;
    for (int y = shown.top(); y <= shown.bottom(); y += 37)
        for (int x = shown.left() + 1; x <= shown.right(); x += 41)
            if (expected.pixel(x, y) != kSentinel) {
                EXPECT_EQ(image.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
                ++compared;
            }
    EXPECT_GT(compared, 20);
    // The sheet's first pixel column is never drawn: its window column
    // shows the stretched columns after it, as the sheet draws them.
    ASSERT_GE(rect.left, 0);
    for (int y = shown.top(); y <= shown.bottom(); y += 29)
        EXPECT_EQ(image.pixel(rect.left, y), expected.pixel(rect.left, y)) << y;
}

// More than eight times finer than every layer: nothing is drawn, and the
// window shows the 320 x 240 picture with the two lines of string 638.
TEST_F(MapViewTest, WhereNoLayerQualifiesThePictureAndTheTextShow)
{
    ShowAt(kTokyoStation, 30000);
    m_engine->GetMapCoord()->SetScale(1000.0);
    const QImage image = Paint();
    const QImage picture = Resource(IDB_NO_MAP);
    ASSERT_EQ(picture.size(), QSize(320, 240));
    const QPoint corner(kWidth / 2 - 160, kHeight / 2 - 120);
    // The text lies over the picture's middle rows.
    EXPECT_EQ(image.copy(corner.x(), corner.y(), 320, 60), picture.copy(0, 0, 320, 60));
    EXPECT_EQ(image.copy(corner.x(), corner.y() + 180, 320, 60), picture.copy(0, 180, 320, 60));
    EXPECT_NE(image.copy(corner.x(), corner.y() + 100, 320, 40), picture.copy(0, 100, 320, 40)) << "the text";
    EXPECT_EQ(image.pixel(3, 3), kWhite);
    EXPECT_EQ(RenderInto(10, 10, nullptr, 0), rmNothing);
}

// A sheet whose file is gone: its rectangle is left to the wider layer
// beneath, stretched and hatched, every other sheet is drawn, and a
// rendering says that a sheet could not be read.
TEST_F(MapViewTest, APageThatCannotBeReadLeavesItsRectangleToTheLayersBeneath)
{
    ShowAt(kTokyoStation, 30000);
    const QImage whole = Paint();
    CKivPage* const page = m_engine->GetCurrentPage();
    ASSERT_NE(page, nullptr);
    const RECT rect = PageRect(*page);
    std::filesystem::remove(m_atlas.Native(page->m_pImage->GetPath().str()));

    const QImage image = Paint();
    const QPoint centre(kWidth / 2, kHeight / 2);
    ASSERT_TRUE(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top).contains(centre));
    EXPECT_NE(image.copy(centre.x() - 20, centre.y() - 20, 40, 40), whole.copy(centre.x() - 20, centre.y() - 20, 40, 40));
    EXPECT_LT(Count(image.copy(centre.x() - 20, centre.y() - 20, 40, 40), kWhite), 1600) << "the wider layer shows";

    EXPECT_EQ(RenderInto(kWidth, kHeight, nullptr, 0), rmPageUnreadable);
}

// A book none of whose sheet files are there: the paint goes through every
// page and, with nothing drawn, shows the picture of "no map here".
TEST_F(MapViewTest, WhenNoPageCanBeReadThePictureShows)
{
    ASSERT_TRUE(m_engine->SetArea("KIV910"));
    m_engine->InitAreaView();
    const QImage image = Paint();
    const QImage picture = Resource(IDB_NO_MAP);
    // The window has its scroll bars.
    EXPECT_EQ(image.copy(image.width() / 2 - 160, image.height() / 2 - 120, 320, 60), picture.copy(0, 0, 320, 60));
    EXPECT_EQ(m_module.m_nNoticeCloses, 0) << "no page was drawn";
    EXPECT_EQ(RenderInto(kWidth, kHeight, nullptr, 0), rmPageUnreadable);
}

TEST_F(MapViewTest, RenderingTellsWhatItDrewAndGivesTheMapperBack)
{
    QImage rendered;
    EXPECT_EQ(RenderInto(200, 100, nullptr, 0, &rendered), rmNothing);
    EXPECT_EQ(rendered.pixel(5, 5), kWhite) << "without an area, white";

    ShowAt(kTokyoStation, 150000);
    const CMapCoord& mapper = *m_engine->GetMapCoord();
    const double scale = mapper.GetScale();
    const CDblPoint centre = mapper.GetCenter();
    const RECT window = mapper.GetRect();
    const CLatLong palace(kPalaceGardens.latitude, kPalaceGardens.longitude);
    const LONG result = RenderInto(200, 100, &palace, 30000);
    EXPECT_TRUE(result == rmExactCovered || result == rmExactAndCoarserCovered) << result;
    EXPECT_EQ(mapper.GetScale(), scale);
    EXPECT_EQ(mapper.GetCenter().x, centre.x);
    EXPECT_EQ(mapper.GetCenter().y, centre.y);
    EXPECT_EQ(CRect(mapper.GetRect()), CRect(window));
    EXPECT_EQ(RenderInto(200, 100, &palace, 1234), rmNothing)
        << "a scale no layer has";

    // Sheets left out (mode 1) count for nothing in the answer: without the
    // bay's own, only the wider maps drew.
    CKivLayerBlock* const own = m_engine->GetCurrentBlock();
    for (POSITION p = own->m_pages.GetHeadPosition(); p;)
        own->m_pages.GetNext(p)->m_nMode = 1;
    const LONG wider = RenderInto(200, 100, nullptr, 0);
    EXPECT_TRUE(wider == rmCoarserCovered || wider == rmCoarserWithGaps) << wider;
    for (POSITION p = own->m_pages.GetHeadPosition(); p;)
        own->m_pages.GetNext(p)->m_nMode = 0;
}

// The two finer levels over the bay layer: blue where the next finer level
// has sheets, none while a drag is under way.
TEST_F(MapViewTest, DetailedAreasAreHatchedUnlessTheMapIsDragged)
{
    ShowAt(kTokyoStation, 150000);
    const QRgb blue = qRgb(0x40, 0x40, 0xFF);
    const QImage plain = Paint();
    EXPECT_EQ(Count(plain, blue), 0);
    m_site.m_bDetailedArea = TRUE;
    const QImage hatched = Paint();
    EXPECT_GT(Count(hatched, blue), 100);

    m_view->OnLButtonDown(0, POINT{100, 100});
    EXPECT_TRUE(m_view->IsTracking());
    EXPECT_EQ(Count(Paint(), blue), 0);
    m_view->OnLButtonUp(0, POINT{100, 100});
    EXPECT_GT(Count(Paint(), blue), 100);
}

// The map as a packed DIB of 24-bit bottom-up rows: the window's picture,
// with the caption in its lower right corner.
TEST_F(MapViewTest, TheMapDibIsTheWindowsPicture)
{
    const CRect client(0, 0, kWidth, kHeight);
    EXPECT_EQ(m_view->GetMapDib(&client), HGLOBAL{0}) << "no area";
    ShowAt(kTokyoStation, 150000);
    const QImage image = Paint();
    const HGLOBAL dib = m_view->GetMapDib(&client);
    ASSERT_NE(dib, HGLOBAL{0});
    const auto* bytes = static_cast<const BYTE*>(GlobalLock(dib));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    EXPECT_EQ(header.biWidth, kWidth);
    EXPECT_EQ(header.biHeight, kHeight);
    ASSERT_EQ(header.biBitCount, 24);
    const BYTE* rows = bytes + header.biSize;
    const size_t stride = (kWidth * 3 + 3) / 4 * 4;
    for (int y = 10; y < kHeight / 2; y += 23)
        for (int x = 10; x < kWidth; x += 31) {
            const BYTE* pixel = rows + static_cast<size_t>(kHeight - 1 - y) * stride + static_cast<size_t>(x) * 3;
            EXPECT_EQ(qRgb(pixel[2], pixel[1], pixel[0]), image.pixel(x, y)) << x << "," << y;
        }
    GlobalUnlock(dib);
    GlobalFree(dib);
}

TEST(DirectionCursorTest, EachVectorShowsItsDirection)
{
    const struct {
        int dx;
        int dy;
        UINT cursor;
    } cases[] = {
        {0, 0, 215},   {0, -4, 219}, {0, 4, 222},   {-4, 0, 217},  {4, 0, 224},   // still and straight
        {-1, -4, 219}, {-4, -4, 220}, {-4, -1, 217},                             // up and left
        {1, -4, 219},  {4, -4, 218},  {4, -1, 224},                              // up and right
        {-1, 4, 222},  {-4, 4, 223},  {-4, 1, 217},                              // down and left
        {1, 4, 222},   {4, 4, 221},   {4, 1, 224},                               // down and right
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectionCursor(c.dx, c.dy), c.cursor) << c.dx << "," << c.dy;
}

} // namespace
