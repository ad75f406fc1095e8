// The painting side of the map view: the control's window, the map
// rendered into any context, the memory picture for map images, the
// palette, and the pictures shown when no map can be drawn.

#include "kivmapview.h"

#include "bookmodel.h"

#include "kivmapengine.h"
#include "kivmapsite.h"
#include "kivscriptcontrol.h"
#include "mapcoord.h"
#include "mapscroller.h"

#include "controlcore/mapviewpainting.h"

#include "foundation/mapcaption.h"
#include "foundation/memorybitmap.h"

#include "foundation/blrfile.h"
#include "foundation/kivbook.h"
#include "foundation/kivpalettefile.h"
#include "foundation/projection.h"

#include "platform/core/exceptions.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/rgn.h"
#include "platform/win/wnd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace vstrnct2 {

using controlcore::CFlagScope;
using controlcore::FillClipBoxWhite;
using controlcore::PaletteOf;
using controlcore::RectsMeet;

namespace {

constexpr const char* kModule = "vstrnct2ocx";
constexpr COLORREF kWhite = 0xFFFFFF;
// COLORREF stores its bytes as 0x00BBGGRR, so the high byte FF here is blue, and the low byte FF
// of the next constant is red.
constexpr COLORREF kLevel1Hatch = 0xFF4040;  // blue
constexpr COLORREF kLevel2Hatch = 0x4040FF;  // red
// A layer is drawn stretched at most this much.
constexpr double kMostEnlargement = 8.0;
// Extra points along each long edge of a page outline drawn in a plane of
// another projection type, which bends its edges.
constexpr int kEdgePoints = 8;
// Four corners plus 8 extra points on each of two edges make 20. GetPageOutline writes without a
// bounds check, so an array passed to it must hold this many.
constexpr int kMostOutlinePoints = 4 + 2 * kEdgePoints;

// Two blocks are drawn together when their projections have one origin,
// compared, as always, by the low 32 bits of the origin latitudes.
bool SameOrigin(const CKivLayerBlock& a, const CKivLayerBlock& b)
{
    // A block without a projection matches nothing, so both drawing loops pass it over.
    if (!a.m_pProjection || !b.m_pProjection)
        return false;
    const auto low = [](double value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return static_cast<std::uint32_t>(bits);
    };
    return low(a.m_pProjection->origin.latitude) == low(b.m_pProjection->origin.latitude);
}

// Gives the mapper its scale, centre and rectangle back however a borrowing
// drawing ends.
class CMapperScope {
public:
    // Must be constructed before the first change to the mapper, because it restores whatever it
    // finds here.
    explicit CMapperScope(CMapCoord& mapper)
        : m_mapper(mapper), m_dScale(mapper.GetScale()), m_center(mapper.GetCenter()), m_rect(mapper.GetRect())
    {
    }
    // Runs on early returns and exceptions too. The null arguments say that the values being
    // replaced are not wanted back.
    ~CMapperScope()
    {
        m_mapper.ExchangeRect(nullptr, m_rect);
        m_mapper.SetScale(m_dScale);
        m_mapper.ExchangeCenter(nullptr, m_center);
    }
    // A copy would restore the mapper a second time, when its own scope ended.
    CMapperScope(const CMapperScope&) = delete;
    CMapperScope& operator=(const CMapperScope&) = delete;

private:
    CMapCoord& m_mapper;
    double m_dScale;
    CDblPoint m_center;
    RECT m_rect;
};

// The plane rectangle a window rectangle shows.
CDblRect PlaneOf(const CMapCoord& mapper, const RECT& window)
{
    // Pixels become sheet coordinates first, then the two sheet corners become plane coordinates.
    // The answer depends on the mapper's present scale, centre and rectangle, so RenderMap calls
    // this only after setting them.
    CDblRect sheet;
    mapper.LogToWorldRect(sheet, window);
    CDblRect plane;
    mapper.PlaneToWorldRect(plane, CDblPoint(sheet.left, sheet.top), CDblPoint(sheet.right, sheet.bottom));
    return plane;
}

bool ClipEmpty(CDC* pDC)
{
    // The clip region is the record of what is still to be painted: a drawn page leaves it, so an
    // empty region tells the drawing loops that deeper layers would not show.
    RECT box;
    return pDC->GetClipBox(&box) == NULLREGION;
}

} // namespace

CKivMapView::CKivMapView(CKivMapSite* control, CKivMapEngine* engine)
    : m_pControl(control), m_pEngine(engine)
{
    m_pEngine->SetView(this);
}

// Paints front to back. Layers are taken from the head of the list, each page takes its area out
// of the clip region, and later layers reach only what is left. White fills the rest, then the
// clip is opened again for the overlays, which lie on top.
void CKivMapView::Draw(CDC* pDC, const RECT* bounds, const RECT* invalid)
{
    if (!pDC || !bounds || !invalid)
        return;
    CKivBook* const book = m_pEngine->GetBook();
    if (!book) {
        DrawMapPlaceholder(pDC, bounds);
        return;
    }
    CMapScroller* const scroller = m_pEngine->GetScroller();
    CMapCoord* const mapper = m_pEngine->GetMapCoord();
    const CKivLayerBlock* current = m_pEngine->GetCurrentBlock();
    if (!scroller || !mapper)
        return;
    const CRect client(*bounds);
    // The mapper works in window coordinates that begin at 0,0, while the bounds may lie elsewhere
    // in the context. DrawPage adds the bounds' corner to each page.
    const CDblRect view = PlaneOf(*mapper, CRect(0, 0, client.Width(), client.Height()));

    // Besides limiting the painting, this lets the loop stop as soon as the invalid part alone is
    // covered.
    pDC->IntersectClipRect(invalid);
    // The second argument forces the palette into the background, so it is the negated foreground
    // flag that RealizePalette last stored.
    CPalette* const previous = pDC->SelectPalette(PaletteOf(m_pEngine->GetCurrentPalette()), !m_bPaletteForeground);
    const double s = mapper->GetScale();
    const double limit = m_pEngine->GetMagnifyLimit() / mapper->GetFactor();
    bool drawn = false;
    bool covered = false;
    for (POSITION pos = book->m_layers.GetHeadPosition(); pos && !covered;) {
        CKivLayer* const layer = book->m_layers.GetNext(pos);
        const CKivLayerBlock* block = m_pEngine->ShownBlock(*layer);
        // Scales are denominators: a larger number means a coarser map. A layer whose largest
        // scale is below the window's is too detailed to draw here.
        if (!block || !current || layer->m_dMaxScale < s)
            continue;
        const BOOL enlarge = s < layer->m_dMinScale ? TRUE : FALSE;
        // At s = 10000 a layer with a least scale of 50000 is stretched 5 times and passes the
        // first limit, while one of 100000 fails because 80000 is less. The engine's own limit can
        // be stricter: with a limit of 2, 20000 is less than 50000 and that layer is skipped as
        // well.
        if (!RectsMeet(block->m_rcPlane, view) || s * kMostEnlargement < layer->m_dMinScale ||
            limit * s < layer->m_dMinScale || !SameOrigin(*block, *current))
            continue;
        for (POSITION p = block->m_pages.GetHeadPosition(); p;) {
            CKivPage* const page = block->m_pages.GetNext(p);
            if (!page->m_pImage || !RectsMeet(page->m_rcBounds, view))
                continue;
            {
                // The hatch flag belongs to the page's image, so it is set for this one drawing
                // only; the inner braces end the scope before the clip is tested.
                const CFlagScope hatch(page->m_pImage->m_bHatch, enlarge);
                // DrawPage must stand to the left of the ||. The other way round, the first
                // success would keep every later page from being drawn.
                drawn = DrawPage(pDC, *page, bounds) || drawn;
            }
            if (ClipEmpty(pDC)) {
                covered = true;
                break;
            }
        }
    }
    // Only when not one page was drawn; a map with some pages missing gets white gaps instead of
    // the picture.
    if (!drawn)
        DrawNoMap(pDC, bounds);
    FillClipBoxWhite(pDC);
    pDC->SelectPalette(previous, TRUE);

    // The page loop has used up the clip region, and overlays must draw over the pages, so the
    // whole bounds are selected again. SelectClipRgn copies the region, so the local object may go
    // out of scope.
    CRgn whole;
    whole.CreateRectRgnIndirect(bounds);
    pDC->SelectClipRgn(&whole);
    // The overlays are drawn with the mapper's rectangle moved to the bounds.
    const RECT kept = mapper->GetRect();
    // Only the position changes, the size is kept: with bounds starting at 30,40 a rectangle of
    // 0,0,400,300 becomes 30,40,430,340.
    mapper->ExchangeRect(nullptr, CRect(client.left, client.top, client.left + (kept.right - kept.left),
                                        client.top + (kept.bottom - kept.top)));
    if (m_pControl->GetDetailedArea() && !m_bTracking)
        DrawDetailedArea(pDC, bounds, invalid);
    DrawOverlays(pDC);
    mapper->ExchangeRect(nullptr, kept);
    DrawInputMark(pDC);
    DrawScrollOrigin(pDC);
}

// Takes the page's plane bounds to the sheet, snaps the two corners, converts them to pixels and
// adds the offset. Returns false, leaving the rectangle unset, when there is no scroller.
bool CKivMapView::PageRect(const CKivPage& page, POINT offset, RECT& rect) const
{
    const CMapScroller* scroller = m_pEngine->GetScroller();
    if (!scroller)
        return false;
    const CMapCoord& mapper = *scroller->GetMapCoord();
    const CDblRect& bounds = page.m_rcBounds;
    CDblRect sheet;
    mapper.WorldToPlaneRect(sheet, CDblPoint(bounds.left, bounds.top), CDblPoint(bounds.right, bounds.bottom));
    // The sheet's vertical order is not relied on: the smaller value goes to the lower corner, the
    // larger to the upper.
    CDblPoint lowerLeft(sheet.left, std::min(sheet.top, sheet.bottom));
    CDblPoint upperRight(sheet.right, std::max(sheet.top, sheet.bottom));
    // Snapping happens before the conversion to pixels. Pages that share a corner get the same
    // snapped point, so their edges stay in line.
    scroller->SnapPoint(lowerLeft);
    scroller->SnapPoint(upperRight);
    mapper.WorldToLogRect(rect, lowerLeft, upperRight);
    rect.left += offset.x;
    rect.right += offset.x;
    rect.top += offset.y;
    rect.bottom += offset.y;
    return true;
}

// A page that cannot be read is caught here, page by page: its rectangle
// stays in the clip region for the layers beneath.
int CKivMapView::DrawPageAt(CDC* pDC, CKivPage& page, POINT offset)
{
    RECT rect;
    // Returns 0 when the page is not attempted, 1 when it was drawn and 2 when it could not be
    // read. RenderMap reports the difference; DrawPage treats 0 and 2 alike.
    if (page.m_nMode != 0 || !PageRect(page, offset, rect))
        return 0;
    // The image is not tested here; both drawing loops skip pages without one before calling.
    CBlrFile& image = *page.m_pImage;
    image.m_crHatch = kWhite;
    CPalette* const palette = PaletteOf(m_pEngine->GetCurrentPalette());
    // The alternative path of a page on a CD-ROM the user moved to another
    // drive: the image path on the entry's data root.
    const CString root = m_pEngine->GetDataRoot();
    if (!root.IsEmpty()) {
        const BOOL old = image.m_bUseAltPath;
        image.m_bUseAltPath = FALSE;
        image.m_strAltPath = root + image.GetPath().Mid(3);
        image.m_bUseAltPath = old;
    }
    // With an empty root the flag is set to the value it already has, which leaves the image's own
    // choice in force. The scope lasts until the return, so it spans the drawing.
    const CFlagScope altPath(image.m_bUseAltPath, root.IsEmpty() ? image.m_bUseAltPath : TRUE);
    try {
        return image.DrawBlock(pDC, palette, &rect, nullptr) == CBlrFile::tilesUnreadable ? 2 : 1;
    } catch (const CException&) {
        return 2;
    }
}

bool CKivMapView::DrawPage(CDC* pDC, CKivPage& page, const RECT* bounds)
{
    if (DrawPageAt(pDC, page, POINT{bounds->left, bounds->top}) != 1)
        return false;
    // Reached only after a successful drawing. RenderMap calls DrawPageAt directly, so rendering a
    // picture does not close the notice.
    m_pEngine->GetModule()->CloseNotice();
    return true;
}

void CKivMapView::DrawNoMap(CDC* pDC, const RECT* bounds)
{
    CString text;
    text.LoadString(IDS_NO_MAP);
    controlcore::DrawNoMapPicture(pDC, bounds, kModule, IDB_NO_MAP, text);
}

void CKivMapView::DrawMapPlaceholder(CDC* pDC, const RECT* rect)
{
    controlcore::DrawNoAreaPicture(pDC, rect, kModule, IDB_NO_AREA);
}

// The figures first, then the texts and the results over them.
void CKivMapView::DrawOverlays(CDC* pDC)
{
    const CKivProjection* projection = m_pEngine->GetProjection();
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    // What is drawn later lies on top, so the script's objects are lowest. Both callers move the
    // mapper's rectangle beforehand, since the lists take their positions from the mapper.
    if (CKivScriptControl* script = m_pEngine->GetScriptControl())
        script->DrawObjects(pDC);
    if (m_pEngine->GetVisibleFigure())
        m_pEngine->GetFigureList().DrawStyled(pDC, projection, mapper, &m_pEngine->GetStyle());
    if (m_pEngine->GetVisibleText() && !m_pEngine->GetTextList().IsEmpty())
        m_pEngine->GetTextList().Draw(pDC, projection, mapper);
    if (m_pEngine->GetVisibleResult() && !m_pEngine->GetResultList().IsEmpty())
        m_pEngine->GetResultList().Draw(pDC, projection, mapper);
}

// The rubber rectangle is part of the picture: drawn over the map at every
// paint (a frame 3 pixels wide that inverts what lies beneath), so that a
// repaint never leaves half of one behind.
void CKivMapView::DrawInputMark(CDC* pDC)
{
    // A top-left of -1,-1 means that no mark has been set yet; one coordinate alone at -1 is still
    // a valid position.
    if (!m_bInputOn || (m_rcInput.left == -1 && m_rcInput.top == -1))
        return;
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    const CKivProjection* projection = m_pEngine->GetProjection();
    if (!mapper || !projection)
        return;
    // The corners are kept as latitude and longitude and converted at each paint, so the mark
    // stays on its place on the map when the view scrolls or changes scale.
    POINT points[2];
    for (int i = 0; i < 2; ++i) {
        CDblPoint sheet;
        const CDblPoint plane =
            projection->LatLongToPlane(CLatLong(m_inputPositions[i].x, m_inputPositions[i].y));
        mapper->WorldToLog(points[i], mapper->WorldToPlane(sheet, plane));
    }
    if (m_nInputMode == 1) {
        CBrush red(0x0000FF);
        CBrush* const oldBrush = pDC->SelectObject(&red);
        CGdiObject* const oldPen = pDC->SelectStockObject(NULL_PEN);
        pDC->Rectangle(points[0].x - 4, points[0].y - 4, points[0].x + 4, points[0].y + 4);
        // The old objects go back before the brush leaves its scope, because GDI cannot delete a
        // brush that is still selected.
        pDC->SelectObject(oldPen);
        pDC->SelectObject(oldBrush);
    } else if (m_nInputMode == 2) {
        // The second corner may lie on any side of the first, so the edges are sorted before the
        // inner region is set 3 pixels in.
        const CRect frame(std::min(points[0].x, points[1].x), std::min(points[0].y, points[1].y),
                          std::max(points[0].x, points[1].x), std::max(points[0].y, points[1].y));
        CRgn outer;
        outer.CreateRectRgnIndirect(&frame);
        CRgn inner;
        inner.CreateRectRgn(frame.left + 3, frame.top + 3, frame.right - 3, frame.bottom - 3);
        outer.CombineRgn(&outer, &inner, RGN_DIFF);
        // R2_NOT inverts the pixels whatever brush is selected. Inverting twice restores them, so
        // the frame must be painted exactly once over a freshly drawn map.
        const int oldRop = pDC->SetROP2(R2_NOT);
        CGdiObject* const oldPen = pDC->SelectStockObject(NULL_PEN);
        pDC->PaintRgn(&outer);
        pDC->SelectObject(oldPen);
        pDC->SetROP2(oldRop);
    }
}

// Hatches the areas for which other layers have pages. It walks the layers from the tail and takes
// at most two, matched in turn against the two upper scales of the current block; an upper scale
// of 1.0 means there is nothing to show.
void CKivMapView::DrawDetailedArea(CDC* pDC, const RECT* bounds, const RECT* invalid)
{
    CKivBook* const book = m_pEngine->GetBook();
    const CKivLayer* current = m_pEngine->GetCurrentLayer();
    const CKivLayerBlock* currentBlock = m_pEngine->GetCurrentBlock();
    if (!book || !currentBlock || currentBlock->m_dUpperScale == 1.0)
        return;
    const double upper[2] = {currentBlock->m_dUpperScale, currentBlock->m_dUpperScale2};
    CRgn base;
    // The base reaches 5 pixels beyond the bounds, so where coverage runs past the window, the
    // region's edge falls outside the visible picture.
    base.CreateRectRgn(bounds->left - 5, bounds->top - 5, bounds->right + 5, bounds->bottom + 5);
    // This clip is not undone here, so the overlays drawn afterwards are held to the same
    // rectangle.
    pDC->IntersectClipRect(invalid);
    CLatLong centre;
    if (!m_pEngine->WindowToLatLong(WindowCentre(), centre))
        return;
    int level = 0;
    for (POSITION pos = book->m_layers.GetTailPosition(); pos && level < 2;) {
        CKivLayer* const layer = book->m_layers.GetPrev(pos);
        if (layer == current)
            continue;
        // The centre shows, of each layer, the block that holds it.
        m_pEngine->GetShownBlocks().FindBlock(*layer, centre);
        // FindBlock has just changed the engine's own set of shown blocks, not a copy as in
        // RenderMap, so the choice outlasts this paint. The result may be null.
        const CKivLayerBlock* const chosen = m_pEngine->ShownBlock(*layer);
        // A layer that fails leaves the level as it is. With upper scales 50000 and 10000 and
        // layers met as 200000, 50000, 25000, 10000, the second becomes level 0 and the fourth
        // level 1.
        if (!(layer->m_dScale <= upper[level]))
            continue;
        CRgn work;
        // CombineRgn needs an existing region as its destination, hence the empty rectangle first.
        // The region then starts as the whole base and each page of every block is cut out of it.
        work.CreateRectRgn(0, 0, 0, 0);
        work.CombineRgn(&base, nullptr, RGN_COPY);
        bool empty = false;
        for (POSITION b = layer->m_blocks.GetHeadPosition(); b && !empty;) {
            const CKivLayerBlock* const block = layer->m_blocks.GetNext(b);
            for (POSITION p = block->m_pages.GetHeadPosition(); p;) {
                const CKivPage* page = block->m_pages.GetNext(p);
                CPoint points[kMostOutlinePoints];
                int count = 0;
                GetPageOutline(*block, *page, points, count);
                CRgn outline;
                // An outline has no points when a projection or the mapper is missing; such a page
                // is left out of the coverage.
                if (count < 3 || !outline.CreatePolygonRgn(points, count, ALTERNATE))
                    continue;
                // Nothing left means the whole base is covered, so the remaining pages and blocks
                // cannot change the result.
                if (work.CombineRgn(&work, &outline, RGN_DIFF) == NULLREGION) {
                    empty = true;
                    break;
                }
            }
        }
        CRgn covered;
        covered.CreateRectRgn(0, 0, 0, 0);
        // What was cut away is the union of the pages within the base, without seams where pages
        // meet or overlap.
        covered.CombineRgn(&base, &work, RGN_DIFF);
        // The two levels slant in opposite directions, so both stay readable where they overlap.
        controlcore::PaintHatchedRegion(pDC, covered, level == 0 ? HS_FDIAGONAL : HS_BDIAGONAL,
                           level == 0 ? kLevel1Hatch : kLevel2Hatch);
        // The block at the centre has no upper scale of its own, so there is no second level to
        // look for.
        if (level == 0 && chosen && chosen->m_dUpperScale == 1.0)
            return;
        ++level;
    }
}

int CKivMapView::CountEdgePoints(const CKivLayerBlock& block, const CKivPage&) const
{
    const CKivLayerBlock* currentBlock = m_pEngine->GetCurrentBlock();
    return currentBlock && currentBlock->m_nProjType != block.m_nProjType ? kEdgePoints : 0;
}

// The page bounds lie in the block's own plane; each point goes through
// latitude and longitude into the current block's plane and the window.
void CKivMapView::GetPageOutline(const CKivLayerBlock& block, const CKivPage& page, CPoint* points, int& count) const
{
    // Set before any return, so that a failure gives an empty outline, which DrawDetailedArea
    // skips.
    count = 0;
    const CKivProjection* target = m_pEngine->GetProjection();
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    if (!block.m_pProjection || !target || !mapper)
        return;
    const CDblRect& r = page.m_rcBounds;
    const auto add = [&](double x, double y) {
        CDblPoint sheet;
        POINT window;
        mapper->WorldToLog(window, mapper->WorldToPlane(sheet, target->LatLongToPlane(
                                                                   block.m_pProjection->PlaneToLatLong(CDblPoint(x, y)))));
        points[count++] = CPoint(window.x, window.y);
    };
    const int n = CountEdgePoints(block, page);
    // The points go round the page: along the top from left to right, then back along the bottom.
    // Any other order would make the polygon cross itself.
    add(r.left, r.top);
    // The extra points divide the edge evenly: with n = 8 and a width of 900 they lie at 100, 200
    // and so on up to 800 from the left.
    for (int i = 1; i <= n; ++i)
        add(r.left + (r.right - r.left) * i / (n + 1), r.top);
    add(r.right, r.top);
    add(r.right, r.bottom);
    for (int i = n; i >= 1; --i)
        add(r.left + (r.right - r.left) * i / (n + 1), r.bottom);
    add(r.left, r.bottom);
}

// With a centre, the picture is laid out around it and the anchor is ignored; without one, the
// window's layout is used and the anchor is the window point that lands on the target's top-left.
// A scale of 0 or less keeps the window's scale and blocks.
LONG CKivMapView::RenderMap(CDC* pDC, const RECT* target, POINT anchor, const CLatLong* centre, LONG scale)
{
    if (!pDC || !target)
        return rmNothing;
    CKivBook* const book = m_pEngine->GetBook();
    if (!book) {
        pDC->FillRect(target, static_cast<CBrush*>(GetStockObject(WHITE_BRUSH)));
        return rmNothing;
    }
    CMapCoord* const mapper = m_pEngine->GetMapCoord();
    const CKivLayer* current = m_pEngine->GetCurrentLayer();
    const CKivProjection* projection = m_pEngine->GetProjection();
    if (!mapper || !current || !m_pEngine->GetCurrentBlock() || !projection)
        return rmNothing;
    // Stands before the first change to the mapper, so every return below gives the window its own
    // view back.
    const CMapperScope keep(*mapper);
    // A picture at another scale chooses blocks the window does not show;
    // the window keeps its own.
    CShownBlocks drawn = m_pEngine->GetShownBlocks();
    const CRect dest(*target);
    if (scale > 0) {
        CLatLong place;
        if (centre)
            place = *centre;
        else if (!m_pEngine->WindowToLatLong(WindowCentre(), place))
            return rmNothing;
        // Chooses blocks for the new scale in the local copy. On failure nothing has been painted
        // on the target.
        if (!m_pEngine->FindLayerAt(drawn, place, scale, CRect(0, 0, dest.Width(), dest.Height())))
            return rmNothing;
        mapper->SetScale(scale);
    }
    POINT a = anchor;
    if (centre) {
        CDblPoint sheet;
        mapper->ExchangeCenter(nullptr, mapper->WorldToPlane(sheet, projection->LatLongToPlane(*centre)));
        // The mapper now describes the picture instead of the window, from 0,0 in the target's
        // size, so the anchor becomes 0,0 too.
        mapper->ExchangeRect(nullptr, CRect(0, 0, dest.Width(), dest.Height()));
        a = POINT{0, 0};
    }
    const CDblRect area = PlaneOf(*mapper, CRect(a, CSize(dest.Width(), dest.Height())));
    // A page at window point p goes to p - A + the target's top-left.
    const POINT offset{dest.left - a.x, dest.top - a.y};

    pDC->IntersectClipRect(target);
    CPalette* const previous = pDC->SelectPalette(PaletteOf(m_pEngine->GetCurrentPalette()), !m_bPaletteForeground);
    const double s = mapper->GetScale();
    bool unreadable = false;
    bool covered = false;
    bool exact = false;
    bool other = false;
    for (POSITION pos = book->m_layers.GetHeadPosition(); pos && !covered;) {
        CKivLayer* const layer = book->m_layers.GetNext(pos);
        const CKivLayerBlock* block = drawn.Of(*layer);
        if (!block)
            continue;
        const double b = block->m_dScale;
        // The block's own scale decides here. At s = 25000 a block of 10000 is too detailed, 25000
        // is exact, 50000 is coarser and drawn hatched, and 250000 is skipped because 8 times s is
        // only 200000.
        if (b < s || !RectsMeet(block->m_rcPlane, area) || s * kMostEnlargement < b ||
            !SameOrigin(*block, *drawn.Of(*current)))
            continue;
        const BOOL enlarge = b > s ? TRUE : FALSE;
        for (POSITION p = block->m_pages.GetHeadPosition(); p;) {
            CKivPage* const page = block->m_pages.GetNext(p);
            if (!page->m_pImage || !RectsMeet(page->m_rcBounds, area))
                continue;
            int result = 0;
            {
                const CFlagScope hatch(page->m_pImage->m_bHatch, enlarge);
                result = DrawPageAt(pDC, *page, offset);
            }
            // An unreadable page does not stop the drawing; coarser layers may still fill its
            // place.
            unreadable = unreadable || result == 2;
            // The conditional picks which of the two flags is set.
            if (result == 1)
                (b == s ? exact : other) = true;
            if (ClipEmpty(pDC)) {
                covered = true;
                break;
            }
        }
    }
    FillClipBoxWhite(pDC);
    pDC->SelectPalette(previous, TRUE);
    // One unreadable page outranks the other results, even when coarser layers covered the whole
    // target.
    if (unreadable)
        return rmPageUnreadable;
    if (covered)
        return exact ? (other ? rmExactAndCoarserCovered : rmExactCovered) : (other ? rmCoarserCovered : rmNothing);
    return exact ? (other ? rmExactAndCoarserWithGaps : rmExactWithGaps) : (other ? rmCoarserWithGaps : rmNothing);
}

// The overlays and marks follow the window's coordinates: the mapper's
// rectangle is moved so that the rectangle's corner is the picture's.
void CKivMapView::DrawOffScreen(CDC* pDC, const RECT& rect)
{
    const CRect picture(0, 0, rect.right - rect.left, rect.bottom - rect.top);
    // No centre and scale 0 reproduce the window as it stands. A rectangle of 100,50,300,200 gives
    // a picture of 200 by 150 whose corner is window point 100,50.
    RenderMap(pDC, &picture, POINT{rect.left, rect.top}, nullptr, 0);
    CRgn clip;
    clip.CreateRectRgnIndirect(&picture);
    // RenderMap leaves the clip region reduced to what its pages did not cover, so it is opened
    // again for the overlays.
    pDC->SelectClipRgn(&clip);
    CMapCoord* const mapper = m_pEngine->GetMapCoord();
    const RECT kept = mapper->GetRect();
    // With the same rectangle, a window of 0,0,640,480 becomes -100,-50,540,430, which puts the
    // overlays on the places the pages were shifted to.
    mapper->ExchangeRect(nullptr,
                         CRect(kept.left - rect.left, kept.top - rect.top, kept.right - rect.left, kept.bottom - rect.top));
    if (m_pControl->GetDetailedArea() && !m_bTracking)
        DrawDetailedArea(pDC, &picture, &picture);
    // Unlike Draw, no input mark or scroll origin follows: they belong to the window, not to a map
    // image.
    DrawOverlays(pDC);
    mapper->ExchangeRect(nullptr, kept);
    DrawMapCaption(pDC, picture, 0, 8, 0);
}

// Returns 0 when there is no rectangle, window handle or open book, or when a step of the making
// fails.
HGLOBAL CKivMapView::GetMapDib(const RECT* rect)
{
    CWnd* const window = m_pControl->GetWindow();
    if (!rect || !window || !window->GetSafeHwnd() || !m_pEngine->GetBook())
        return 0;
    // From here on there is no early return, so the context is always given back below.
    CDC* const windowDC = window->GetDC();
    if (!windowDC)
        return 0;
    CMemoryBitmap memory;
    CDC memoryDC;
    HGLOBAL dib = 0;
    const std::unique_ptr<CBitmap> bitmap(memory.Create(windowDC, &memoryDC, CRect(*rect)));
    // A bitmap that could not be made leaves the handle at 0 and still reaches the release.
    if (bitmap) {
        DrawOffScreen(&memoryDC, *rect);
        dib = memory.BitmapToDib(&memoryDC, bitmap.get(), CRect(*rect),
                                 PaletteOf(m_pEngine->GetCurrentPalette()), 0, FALSE);
    }
    window->ReleaseDC(windowDC);
    return dib;
}

UINT CKivMapView::RealizePalette(BOOL foreground)
{
    // Realizing a palette can make Windows send palette messages that lead back here. The helper
    // receives the flag by reference, and a nested call ends at once.
    if (m_bRealizing)
        return 0;
    // Kept for later paints: Draw and RenderMap select the palette as foreground or background by
    // it.
    m_bPaletteForeground = foreground;
    return controlcore::RealizeWindowPalette(m_pControl->GetWindow(), PaletteOf(m_pEngine->GetCurrentPalette()),
                                             foreground, m_bRealizing);
}

} // namespace vstrnct2
