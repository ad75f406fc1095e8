/*
 * Paints the map window from the page images of a book's layers, and renders the same map into a
 * context that a caller supplies. Draw and RenderMap both walk the layers from the head of the
 * list and let the clip region keep account: a drawn page leaves it, so wider layers fill just
 * what remains, until nothing is left. The engine supplies the book, the mapper, the palette and
 * the choice of one shown block per layer; PageRect places the pages for both paths. RenderMap
 * changes the engine's mapper while it works and must put it back. Figures, texts and the hatching
 * of detailed areas go over the finished map through a separate window context.
 */
#include "kivmapview.h"

#include "bookmodel.h"
#include "controlbitmap.h"
#include "kivmapengine.h"
#include "kivmapsite.h"
#include "layerintersect.h"
#include "mapcoord.h"
#include "mapobject.h"
#include "mapscroller.h"

#include "controlcore/mapviewpainting.h"

#include "foundation/arcmsec.h"
#include "foundation/blrfile.h"
#include "foundation/blrlayout.h"
#include "foundation/kivbook.h"
#include "foundation/kivpalettefile.h"
#include "foundation/projection.h"

#include "platform/core/exceptions.h"
#include "platform/files/nativepath.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/rgn.h"
#include "platform/text/cp932.h"
#include "platform/win/wnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace control98 {

using controlcore::CFlagScope;
using controlcore::FillClipBoxWhite;
using controlcore::PaletteOf;
using controlcore::RectsMeet;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
// Blue hatching marks what the first more detailed layer covers, red what the layers after it
// cover.
constexpr COLORREF kDetailedHatch = RGB(64, 64, 255);
constexpr COLORREF kMoreDetailedHatch = RGB(255, 64, 64);
// A wider layer is drawn stretched at most this much.
constexpr double kStretchLimit = 8.0;
// One division of a page outline that crosses planes per this many metres.
constexpr int kOutlineStep = 500000;
// More divisions than this cannot come from a page on the earth.
constexpr int kMostOutlineSteps = 100;
// Two edges of an outline are divided and four corners are added, so at most 2 * 100 + 4 = 204
// points are written. PageOutline does not check the array's size, so this must grow with any
// further divided edge.
constexpr int kMostOutlinePoints = 2 * kMostOutlineSteps + 4;

// Gives a context its palette back however drawing ends.
class CPaletteScope {
public:
    // SelectPalette asks whether to force the palette into the background, hence the negated flag.
    // The palette it returns is kept for the destructor.
    CPaletteScope(CDC* pDC, const CKivPaletteFile* palette, BOOL foreground)
        : m_pDC(pDC), m_pOld(pDC->SelectPalette(PaletteOf(palette), !foreground))
    {
    }
    ~CPaletteScope() { m_pDC->SelectPalette(m_pOld, TRUE); }
    CPaletteScope(const CPaletteScope&) = delete;
    CPaletteScope& operator=(const CPaletteScope&) = delete;

private:
    CDC* m_pDC;
    CPalette* m_pOld;
};

// Puts the mapper's scale, rectangle and origin back however rendering ends.
class CMapperScope {
public:
    // Must be made before the first change to the mapper, because it saves the values it finds at
    // that moment.
    explicit CMapperScope(CMapCoord& mapper)
        : m_mapper(mapper), m_dScale(mapper.GetScale()), m_rect(mapper.GetRect()), m_origin(mapper.GetPlaneOrigin())
    {
    }
    ~CMapperScope()
    {
        // The scale goes back first, so the saved rectangle and origin are written last and are
        // what remains.
        if (m_mapper.GetScale() != m_dScale)
            m_mapper.SetScale(m_dScale);
        m_mapper.ExchangeRect(nullptr, m_rect);
        m_mapper.SetPlaneOrigin(nullptr, m_origin);
    }
    CMapperScope(const CMapperScope&) = delete;
    CMapperScope& operator=(const CMapperScope&) = delete;

private:
    CMapCoord& m_mapper;
    double m_dScale;
    RECT m_rect;
    CDblPoint m_origin;
};

// The logical rectangle in world metres of the mapper's plane.
CDblRect WorldRectOf(const CMapCoord& mapper, const RECT& logical)
{
    // Goes by way of the sheet: logical units to the mapper's plane, then the plane to world
    // metres. The result can be compared with page and block bounds of the same projection.
    CDblRect sheet;
    mapper.LogRectToPlane(&sheet, logical);
    CDblRect world;
    mapper.PlaneRectToWorld(&world, CDblPoint(sheet.left, sheet.top), CDblPoint(sheet.right, sheet.bottom));
    return world;
}

bool MissingCause(int cause)
{
    // None of these causes proves by itself that a disc is absent, so both callers also require a
    // drive kind of 1.
    return cause == CFileException::fileNotFound || cause == CFileException::badPath ||
           cause == CFileException::hardIO;
}

// Whether the layer is drawn at the scale under the magnification, and
// whether hatched as stretched.
bool DrawnAtScale(const CKivLayer& layer, double scale, double magnification, double limit, bool& hatch)
{
    // For a layer with a least scale of 50000, scale 25000 is hatched and within the stretch
    // limit, as 8 * 25000 is 200000; scale 6000 is not, as it reaches just 48000. The last test
    // narrows this further: at 25000 with magnification 1, a limit of 1 refuses the layer and a
    // limit of 4 lets it through.
    hatch = scale < layer.m_dMinScale;
    return scale <= layer.m_dMaxScale && layer.m_dMinScale <= kStretchLimit * scale &&
           scale / magnification * limit >= layer.m_dMinScale;
}

} // namespace

bool SamePlane(const CKivLayerBlock& first, const CKivLayerBlock& second)
{
    // A block without a projection shares a plane with no block, not even with itself. World
    // metres of two blocks may be compared only when this function returns true.
    if (!first.m_pProjection || !second.m_pProjection)
        return false;
    const CLatLong& a = first.m_pProjection->origin;
    const CLatLong& b = second.m_pProjection->origin;
    return a.latitude == b.latitude && a.longitude == b.longitude;
}

// Both pointers are used later without a test for NULL, so they must be valid and outlive the
// view's use of them.
CKivMapView::CKivMapView(CKivMapSite* control, CKivMapEngine* engine) : m_pControl(control), m_pEngine(engine) {}

// Works in two stages, the map into the given context and then the overlays into one of the
// window. Without a book the no-area picture replaces both stages; with a book but no mapper
// nothing is drawn.
void CKivMapView::Draw(CDC* pDC, const RECT* bounds, const RECT* invalid)
{
    if (!pDC || !bounds || !invalid)
        return;
    CKivBook* const book = m_pEngine->GetBook();
    if (!book) {
        DrawNoArea(pDC, bounds);
        return;
    }
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    if (!mapper)
        return;
    const CRect client(*bounds);
    // The mapper is asked for a rectangle that starts at zero; the true corner of the bounds comes
    // back as the offset given to DrawPage.
    const CDblRect view = WorldRectOf(*mapper, CRect(0, 0, client.Width(), client.Height()));
    const CKivLayerBlock* currentBlock = m_pEngine->GetCurrentBlock();

    // These last for one paint. They limit it to one message and decide at its end whether a
    // message still showing has become needless.
    m_bToldThisPaint = false;
    m_bUnreadableThisPaint = false;
    m_bReadAgainThisPaint = false;
    pDC->IntersectClipRect(invalid);
    bool drawn = false;
    {
        const CPaletteScope palette(pDC, m_pEngine->GetCurrentPalette(), m_bPaletteForeground);
        const double scale = mapper->GetScale();
        bool covered = false;
        for (POSITION pos = book->m_layers.GetHeadPosition(); pos && !covered;) {
            CKivLayer* const layer = book->m_layers.GetNext(pos);
            const CKivLayerBlock* block = m_pEngine->ShownBlock(*layer);
            bool hatch = false;
            // Bounds in metres can overlap by chance when two blocks have different projection
            // origins, so SamePlane must hold as well as RectsMeet.
            if (!block || !currentBlock || !RectsMeet(block->m_rcPlane, view) ||
                !DrawnAtScale(*layer, scale, mapper->GetMagnification(), m_pEngine->GetMagnifyLimit(), hatch) ||
                !SamePlane(*block, *currentBlock))
                continue;
            for (POSITION p = block->m_pages.GetHeadPosition(); p;) {
                CKivPage* const page = block->m_pages.GetNext(p);
                if (!RectsMeet(page->m_rcBounds, view) || !page->m_pImage)
                    continue;
                {
                    // The flag belongs to the page's image, which RenderMap uses too, so it is set
                    // for this one drawing.
                    const CFlagScope hatched(page->m_pImage->m_bHatch, hatch);
                    DrawPage(pDC, *page, client.TopLeft());
                }
                // Set even when DrawPage could not read the sheet, so the no-map picture stands
                // for a view that no page with an image meets, not for a failed read.
                drawn = true;
                CRect box;
                if (pDC->GetClipBox(&box) == NULLREGION) {
                    covered = true;
                    break;
                }
            }
        }
        // A sheet that failed before has now been read and no other failed in this paint, so the
        // request for the disc is settled. One remaining failure keeps the message open.
        if (m_bReadAgainThisPaint && !m_bUnreadableThisPaint)
            m_pEngine->GetModule()->CloseMediaMessage();
        if (!drawn)
            DrawNoMap(pDC, bounds);
        FillClipBoxWhite(pDC);
    }

    CWnd* const window = m_pControl->GetWindow();
    // The overlays cannot use pDC: the drawn pages have left its clip region, so figures lying
    // over them would not appear.
    if (CDC* overlay = window->GetDC()) {
        if (m_bDetailedArea && !m_bScrolling)
            DrawAreaCoverage(overlay, bounds, invalid);
        DrawOverlays(overlay);
        DrawScrollOrigin(overlay);
        window->ReleaseDC(overlay);
    }
}

// Gives false, with rect untouched, while the engine has no scroller. Otherwise the page's bounds
// go from world metres to the sheet, are snapped there by the scroller, and only then become
// logical units shifted by the offset.
bool CKivMapView::PageRect(const CKivPage& page, POINT offset, RECT& rect) const
{
    const CMapScroller* scroller = m_pEngine->GetScroller();
    if (!scroller)
        return false;
    const CMapCoord* mapper = scroller->GetMapCoord();
    const CDblRect& bounds = page.m_rcBounds;
    CDblRect sheet;
    mapper->WorldRectToPlane(&sheet, CDblPoint(bounds.left, bounds.top), CDblPoint(bounds.right, bounds.bottom));
    CDblRect snapped;
    scroller->SnapRect(&snapped, sheet);
    mapper->PlaneRectToLog(&rect, CDblPoint(snapped.left, snapped.top), CDblPoint(snapped.right, snapped.bottom));
    rect.left += offset.x;
    rect.right += offset.x;
    rect.top += offset.y;
    rect.bottom += offset.y;
    return true;
}

void CKivMapView::DrawPage(CDC* pDC, CKivPage& page, POINT offset)
{
    RECT rect;
    // A page of mode 1 is not available.
    if (page.m_nMode == 1 || !PageRect(page, offset, rect))
        return;
    // The caller must have checked that the page has an image.
    CBlrFile& image = *page.m_pImage;
    image.m_crHatch = kWhite;
    // What the sheet does not draw stays in the clip region for the wider
    // layers, and white in the end.
    int result = CBlrFile::drawn;
    try {
        // A failure can come back in two ways, as an exception or as the result tilesUnreadable.
        // Both end in ReportUnreadable and a normal return, so one bad sheet does not stop the
        // paint and wider layers can still fill its place.
        result = image.DrawBlock(pDC, PaletteOf(m_pEngine->GetCurrentPalette()), &rect, nullptr);
    } catch (const CException& error) {
        ReportUnreadable(page, UnreadableMessage(image, error));
        return;
    }
    if (result == CBlrFile::tilesUnreadable) {
        CString message;
        message.LoadString(IDS_AREA_UNAVAILABLE);
        ReportUnreadable(page, message + "\n" + platform::files::ShownPath(image.GetPath().GetString()).c_str() + ": " +
                                   platform::text::Cp932Literal("タイルが壊れているか、ファイルの外を指しています").c_str());
        return;
    }
    // Reaching this line means the sheet was read. Erasing it gives 1 only if it had been reported
    // before, and also lets a later failure be reported anew.
    if (m_unreadablePages.erase(&page) > 0)
        m_bReadAgainThisPaint = true;
}

CString CKivMapView::UnreadableMessage(const CBlrFile& image, const CException& error) const
{
    const auto* fileError = dynamic_cast<const CFileException*>(&error);
    CString message;
    // Asking for the disc makes sense only when the file is missing and its drive is of kind 1; a
    // damaged file, or one missing elsewhere, gets the general message with the error's own text.
    if (fileError && MissingCause(fileError->m_cause) && image.GetDriveKind() == 1) {
        CString format;
        format.LoadString(IDS_INSERT_DISC);
        message.Format(format, CKivMapEngine::AreaCodeToName(m_pEngine->GetAreaCode()).GetString());
        return message;
    }
    message.LoadString(IDS_AREA_UNAVAILABLE);
    return message + "\n" + error.what();
}

void CKivMapView::ReportUnreadable(const CKivPage& page, const CString& message)
{
    // Set before the early return, because a sheet that was reported in an earlier paint must
    // still keep the message from being closed.
    m_bUnreadableThisPaint = true;
    // The insertion comes before the test of the flag, so a sheet is recorded even when its
    // message is withheld. If two sheets fail in one paint, the first shows the message and both
    // are recorded; the next paint shows none for either.
    if (!m_unreadablePages.insert(&page).second || m_bToldThisPaint)
        return;
    m_bToldThisPaint = true;
    m_pEngine->GetModule()->ShowMediaMessage(message, m_pControl->GetWindow());
}

// After this, sheets that still fail are reported again. The set holds page addresses, so it must
// be cleared when pages are destroyed, or a new page at an old address would count as already
// reported.
void CKivMapView::ForgetUnreadableSheets() { m_unreadablePages.clear(); }

void CKivMapView::DrawNoMap(CDC* pDC, const RECT* bounds)
{
    CRgn whole;
    whole.CreateRectRgnIndirect(bounds);
    // Replaces the clip region that Draw narrowed to the invalid part, so the picture can cover
    // the whole bounds. GDI keeps a copy, so the local region may end with this method.
    pDC->SelectClipRgn(&whole);
    CString text;
    text.LoadString(IDS_NO_MAP);
    controlcore::DrawNoMapPicture(pDC, bounds, kPictureModule, IDB_NO_MAP, text);
}

void CKivMapView::DrawNoArea(CDC* pDC, const RECT* rect)
{
    controlcore::DrawNoAreaPicture(pDC, rect, kPictureModule, IDB_NO_AREA);
}

// Looks for a layer of exactly the wanted scale in two passes: first one that holds the position
// itself, then one that merely touches the destination around it. Gives NULL when neither exists.
CKivLayer* CKivMapView::RenderLayer(CShownBlocks& drawn, LONG scale, const CLatLong& position,
                                    const RECT& destination) const
{
    CKivBook* const book = m_pEngine->GetBook();
    for (POSITION pos = book->m_layers.GetHeadPosition(); pos;) {
        CKivLayer* const layer = book->m_layers.GetNext(pos);
        // ContainsPoint also records in drawn the block that holds the position, and RenderMap
        // afterwards takes the layer's block from there.
        if (layer->m_dScale == scale && ContainsPoint(drawn, *layer, position))
            return layer;
    }
    // Else a layer of the scale that covers some of the destination placed
    // with its centre on the position.
    CMapCoord sheetOf(scale, m_pEngine->GetMapCoord()->GetResolution(), 1.0, nullptr, nullptr);
    CDblPoint half;
    // Half the destination in sheet units, so a destination of 800 by 600 reaches 400 and 300
    // logical units to either side of the position.
    sheetOf.LogSizeToPlane(&half, CPoint((destination.right - destination.left) / 2,
                                         (destination.bottom - destination.top) / 2));
    for (POSITION pos = book->m_layers.GetHeadPosition(); pos;) {
        CKivLayer* const layer = book->m_layers.GetNext(pos);
        const CKivLayerBlock* block = drawn.Of(*layer);
        const CKivProjection* projection = block ? block->m_pProjection.get() : nullptr;
        // Places must be asked before the position is projected, as the projection gives no usable
        // point for a place it cannot hold.
        if (layer->m_dScale != scale || !projection || !projection->Places(position))
            continue;
        CDblPoint centre;
        sheetOf.WorldToPlane(&centre, projection->LatLongToPlane(position));
        CDblPoint corners[2];
        sheetOf.PlaneToWorld(&corners[0], CDblPoint(centre.x - half.x, centre.y - half.y));
        sheetOf.PlaneToWorld(&corners[1], CDblPoint(centre.x + half.x, centre.y + half.y));
        const CLatLong low = projection->PlaneToLatLong(corners[0]);
        const CLatLong high = projection->PlaneToLatLong(corners[1]);
        // These points carry latitude in x and longitude in y, unlike the metre points above.
        if (IntersectRect(drawn, *layer, CDblPoint(low.latitude, low.longitude), CDblPoint(high.latitude, high.longitude)) !=
            irNolap)
            return layer;
    }
    return nullptr;
}

// A position takes precedence over mapOrigin, and without either the map starts at logical zero. A
// layerScale above zero picks another layer, otherwise the current one serves. The result tells
// which scales were drawn and whether they filled the destination.
LONG CKivMapView::RenderMap(CDC* pDC, const RECT* destination, const POINT* mapOrigin, const CLatLong* position,
                            LONG layerScale)
{
    if (!pDC || !destination)
        return gmiNoDraw;
    if (!m_pEngine->GetBook()) {
        pDC->FillRect(destination, static_cast<CBrush*>(GetStockObject(WHITE_BRUSH)));
        return gmiNoDraw;
    }
    CMapCoord* const mapper = m_pEngine->GetMapCoord();
    if (!mapper)
        return gmiNoDraw;
    // From here on the mapper may be changed, and each return or exception gives the window its
    // own scale, rectangle and origin back.
    const CMapperScope keep(*mapper);
    // A picture at another scale or place chooses blocks the window does
    // not show; the window keeps its own.
    CShownBlocks drawn = m_pEngine->GetShownBlocks();

    CKivLayer* layer = m_pEngine->GetCurrentLayer();
    CLatLong centre;
    if (position)
        centre = *position;
    if (layerScale > 0) {
        // Without a position the engine's centre serves just to choose the layer; the picture is
        // still placed by mapOrigin or at zero.
        if (!position && !m_pEngine->GetCentreLatLong(centre))
            return gmiNoDraw;
        layer = RenderLayer(drawn, layerScale, centre, *destination);
        if (!layer)
            return gmiNoDraw;
        mapper->SetScale(layerScale);
    }
    const CKivLayerBlock* layerBlock = layer ? drawn.Of(*layer) : nullptr;
    if (!layerBlock || !layerBlock->m_pProjection)
        return gmiNoDraw;
    // A place at or beyond a pole is on no map, wherever the projection's
    // series would put it (amid Japan, for the wide sheets' Mercator).
    if (position && !layerBlock->m_pProjection->Places(*position))
        return gmiNoDraw;

    const CRect dest(*destination);
    CPoint origin(0, 0);
    if (position) {
        CDblPoint sheet;
        // Must follow SetScale, since the sheet point depends on the mapper's scale.
        mapper->WorldToPlane(&sheet, layerBlock->m_pProjection->LatLongToPlane(*position));
        mapper->ExchangeRect(nullptr, CRect(0, 0, dest.Width(), dest.Height()));
        mapper->SetPlaneOrigin(nullptr, sheet);
    } else if (mapOrigin) {
        origin = *mapOrigin;
    }
    const CDblRect mapRect = WorldRectOf(*mapper, CRect(origin, dest.Size()));
    // Moves the map's origin to the destination's corner: with a left edge of 100 and an origin of
    // 30 the offset is 70, so logical 30 lands on 100.
    const CPoint offset(dest.left - origin.x, dest.top - origin.y);

    pDC->IntersectClipRect(destination);
    bool missing = false;
    bool onScale = false;
    bool otherScale = false;
    bool complete = false;
    {
        const CPaletteScope palette(pDC, m_pEngine->GetCurrentPalette(), m_bPaletteForeground);
        const double scale = mapper->GetScale();
        CKivBook* const book = m_pEngine->GetBook();
        for (POSITION pos = book->m_layers.GetHeadPosition(); pos && !complete;) {
            const CKivLayerBlock* block = drawn.Of(*book->m_layers.GetNext(pos));
            // Takes blocks of the wanted scale or wider, up to eight times. At 25000 a block of
            // 25000 is drawn plain and one of 100000 hatched, while 10000 is too detailed and
            // 250000 lies beyond the limit of 200000.
            if (!block || scale > block->m_dScale || !RectsMeet(block->m_rcPlane, mapRect) ||
                block->m_dScale > kStretchLimit * scale || !SamePlane(*block, *layerBlock))
                continue;
            const bool hatch = scale < block->m_dScale;
            for (POSITION p = block->m_pages.GetHeadPosition(); p;) {
                CKivPage* const page = block->m_pages.GetNext(p);
                if (!RectsMeet(page->m_rcBounds, mapRect) || !page->m_pImage)
                    continue;
                // 0 for nothing drawn, 1 for drawn, 2 for a missing disc. Inside this loop the
                // name hides the block choice that is also called drawn.
                int drawn = 0;
                {
                    const CFlagScope hatched(page->m_pImage->m_bHatch, hatch);
                    drawn = RenderPage(pDC, *page, offset);
                }
                missing = drawn == 2 || missing;
                if (drawn == 1)
                    (block->m_dScale == scale ? onScale : otherScale) = true;
                CRect box;
                if (pDC->GetClipBox(&box) == NULLREGION) {
                    complete = true;
                    break;
                }
            }
        }
        FillClipBoxWhite(pDC);
    }
    // A missing disc outranks the other results, though the remaining pages were still drawn.
    if (missing)
        return kRenderMissingMedia;
    // If a 25000 page and a stretched 100000 page together fill a picture at 25000, the result is
    // gmiDrawComplete; with a gap left it is gmiDrawWithSpace. The 25000 page alone with a gap
    // gives gmiDrawOnScaleWithSpace.
    if (complete)
        return onScale ? (otherScale ? gmiDrawComplete : gmiDrawOnScaleComplete)
                       : (otherScale ? gmiDrawLargeScale : gmiNoDraw);
    return onScale ? (otherScale ? gmiDrawWithSpace : gmiDrawOnScaleWithSpace)
                   : (otherScale ? gmiDrawLargeScaleWithSpace : gmiNoDraw);
}

// Shows no message, unlike DrawPage: a missing disc becomes the result 2, and other exceptions
// pass through RenderMap to its caller, with the scopes restoring mapper and palette on the way.
int CKivMapView::RenderPage(CDC* pDC, CKivPage& page, POINT offset)
{
    RECT rect;
    if (page.m_nMode == 1 || !PageRect(page, offset, rect))
        return 0;
    CBlrFile& image = *page.m_pImage;
    image.m_crHatch = kWhite;
    // Straight into the host's context, not through a picture of our own.
    const CFlagScope direct(image.m_bViaDibSection, FALSE);
    try {
        image.DrawBlock(pDC, PaletteOf(m_pEngine->GetCurrentPalette()), &rect, nullptr);
    } catch (const CFileException& error) {
        if (MissingCause(error.m_cause) && image.GetDriveKind() == 1)
            return 2;
        throw;
    }
    return 1;
}

// Polylines come first, then polygons, then texts, so a later kind lies over an earlier one. The
// selected object is drawn again after its own list and thus lies above its kind.
void CKivMapView::DrawOverlays(CDC* pDC)
{
    const CKivProjection* projection = m_pEngine->GetProjection();
    const CMapCoord* mapper = m_pEngine->GetMapCoord();
    CGenreStyle& style = m_pEngine->GetStyle();
    const auto drawFigures = [&](CKivFigureList& list, CMapObject* selected) {
        if (list.GetCount() > 0)
            list.DrawStyled(pDC, projection, mapper, &style);
        if (!selected)
            return;
        // The object is marked selected just for this drawing and then gets its own state back.
        // Drawn outside the list, it needs the style applied and restored around it.
        const BOOL old = selected->IsSelected();
        selected->SetSelected(TRUE);
        style.Apply(pDC);
        selected->Draw(pDC, projection, mapper);
        style.Restore(pDC);
        selected->SetSelected(old);
    };
    if (m_pEngine->GetVisiblePolyline())
        drawFigures(m_pEngine->GetPolylineList(), m_pEngine->GetSelectedPolyline());
    if (m_pEngine->GetVisiblePolygon())
        drawFigures(m_pEngine->GetPolygonList(), m_pEngine->GetSelectedPolygon());
    if (m_pEngine->GetVisibleText()) {
        if (m_pEngine->GetTextList().GetCount() > 0)
            m_pEngine->GetTextList().Draw(pDC, projection, mapper);
        if (CMapObject* selected = m_pEngine->GetSelectedText()) {
            const BOOL old = selected->IsSelected();
            selected->SetSelected(TRUE);
            selected->Draw(pDC, projection, mapper);
            selected->SetSelected(old);
        }
    }
}

// Walks the layers from the tail, the widest, towards the detailed ones. The first accepted layer
// is hatched blue at once; the later ones are gathered and hatched red together.
void CKivMapView::DrawAreaCoverage(CDC* pDC, const RECT* bounds, const RECT* invalid)
{
    CKivBook* const book = m_pEngine->GetBook();
    const CKivLayerBlock* currentBlock = m_pEngine->GetCurrentBlock();
    CLatLong centre;
    if (!book || !currentBlock || !m_pEngine->GetViewCentre(centre))
        return;
    CRect grown(*bounds);
    grown.InflateRect(5, 5);
    CRgn view;
    view.CreateRectRgnIndirect(&grown);
    CRgn notDetailed;  // what no layer after the first covers
    notDetailed.CreateRectRgnIndirect(&grown);
    pDC->IntersectClipRect(invalid);
    const double first = currentBlock->m_dUpperScale;
    const double second = currentBlock->m_dUpperScale2;
    // An upper scale of 1.0 marks the end of the more detailed layers, here for the current block
    // and below for the chosen one.
    if (first == 1.0)
        return;

    int k = 0;
    for (POSITION pos = book->m_layers.GetTailPosition(); pos;) {
        const CKivLayer* const layer = book->m_layers.GetPrev(pos);
        // The centre shows, of each layer, the block that holds it.
        ContainsPoint(m_pEngine->GetShownBlocks(), *layer, centre);
        // Must follow ContainsPoint, whose choice it reads.
        const CKivLayerBlock* const chosen = m_pEngine->ShownBlock(*layer);
        // k counts the accepted layers. With first 50000 and second 25000, layers of 100000,
        // 50000, 25000 and 10000 go as follows: the first is skipped, the next two are accepted as
        // k 0 and 1, and the last needs no scale test.
        if (!((k == 0 && layer->m_dScale <= first) || (k == 1 && layer->m_dScale <= second) || k >= 2))
            continue;
        CRgn covered;
        LayerCoverage(*layer, view, covered);
        if (k == 0)
            controlcore::PaintHatchedRegion(pDC, covered, HS_FDIAGONAL, kDetailedHatch);
        else
            notDetailed.CombineRgn(&notDetailed, &covered, RGN_DIFF);
        if (chosen && chosen->m_dUpperScale == 1.0) {
            if (k >= 1) {
                CRgn detailed;
                detailed.CreateRectRgn(0, 0, 0, 0);
                detailed.CombineRgn(&view, &notDetailed, RGN_DIFF);
                controlcore::PaintHatchedRegion(pDC, detailed, HS_BDIAGONAL, kMoreDetailedHatch);
            }
            return;
        }
        ++k;
    }
}

// Cuts the outline of each page, from all blocks and not just the shown one, out of a copy of the
// view; what was cut away is the coverage. The caller passes covered without a region in it, as it
// is created here.
void CKivMapView::LayerCoverage(const CKivLayer& layer, const CRgn& view, CRgn& covered) const
{
    CRgn rest;
    rest.CreateRectRgn(0, 0, 0, 0);
    rest.CombineRgn(&view, nullptr, RGN_COPY);
    for (POSITION b = layer.m_blocks.GetTailPosition(); b;) {
        const CKivLayerBlock* const block = layer.m_blocks.GetPrev(b);
        for (POSITION p = block->m_pages.GetHeadPosition(); p;) {
            const CKivPage* page = block->m_pages.GetNext(p);
            CPoint points[kMostOutlinePoints];
            int count = 0;
            PageOutline(*block, *page, points, count);
            CRgn outline;
            // A page whose outline makes no region, such as one with no points, is passed over and
            // covers nothing.
            if (!outline.CreatePolygonRgn(points, count, ALTERNATE))
                continue;
            if (rest.CombineRgn(&rest, &outline, RGN_DIFF) == NULLREGION)
                break;
        }
    }
    covered.CreateRectRgn(0, 0, 0, 0);
    covered.CombineRgn(&view, &rest, RGN_DIFF);
}

// Leaves count at 0 when the image, the projection or the current block is missing. Otherwise it
// writes the page's corners in order round the page, in logical units of the window.
void CKivMapView::PageOutline(const CKivLayerBlock& block, const CKivPage& page, CPoint* points, int& count) const
{
    count = 0;
    const CKivLayerBlock* currentBlock = m_pEngine->GetCurrentBlock();
    if (!page.m_pImage || !block.m_pProjection || !currentBlock)
        return;
    const CBlrFile& image = *page.m_pImage;
    const CKivProjection& projection = *block.m_pProjection;
    // The corners lie on the block's own sheet, so they need a mapper at the block's scale;
    // latitude and longitude then carry them to the window's projection.
    const CMapCoord sheetOf(block.m_dScale, m_pEngine->GetMapCoord()->GetResolution(),
                            m_pEngine->GetBitmapMagnify(), nullptr, nullptr);
    CDblPoint origin;
    sheetOf.WorldToPlane(&origin, projection.LatLongToPlane(CLatLong(
                                      MsecToDegrees(static_cast<LONG>(image.GetInfoField(CBlrLayout::kOriginLatitudeOffset))),
                                      MsecToDegrees(static_cast<LONG>(image.GetInfoField(CBlrLayout::kOriginLongitudeOffset))))));
    // A width field of 400000 becomes 401 sheet units.
    const double width = image.GetInfoField(CBlrLayout::kPaperWidthOffset) / 1000.0 + 1.0;
    const double height = image.GetInfoField(CBlrLayout::kPaperHeightOffset) / 1000.0 + 1.0;
    const CDblPoint corners[4] = {origin, CDblPoint(origin.x + width, origin.y),
                                  CDblPoint(origin.x + width, origin.y + height), CDblPoint(origin.x, origin.y + height)};
    const auto latLongOf = [&](const CDblPoint& sheet) {
        CDblPoint world;
        sheetOf.PlaneToWorld(&world, sheet);
        return projection.PlaneToLatLong(world);
    };
    const auto add = [&](const CDblPoint& sheet) {
        points[count++] = LatLongToLogical(latLongOf(sheet), m_pEngine->GetProjection(), m_pEngine->GetMapCoord());
    };
    const auto addBetween = [&](const CDblPoint& from, const CDblPoint& to, int steps) {
        // Dividing by steps + 1 leaves out both ends, which are added separately: three steps give
        // points at 1/4, 1/2 and 3/4, and zero steps give none.
        for (int i = 1; i <= steps; ++i)
            add(CDblPoint(from.x + (to.x - from.x) * i / (steps + 1), from.y + (to.y - from.y) * i / (steps + 1)));
    };
    int steps = 0;
    // On the same plane straight edges stay straight and four corners suffice. On another plane
    // they may bend, so the page's diagonal sets the divisions: 1200000 metres give 2 steps and 8
    // points in all.
    if (!SamePlane(block, *currentBlock)) {
        const CLatLong a = latLongOf(corners[0]);
        const CLatLong c = latLongOf(corners[2]);
        const double distance = std::fabs(m_pEngine->GetDistance(DegreesToMsec(a.latitude), DegreesToMsec(a.longitude),
                                                                 DegreesToMsec(c.latitude), DegreesToMsec(c.longitude)));
        steps = std::min(SaturatedTrunc(distance) / kOutlineStep, kMostOutlineSteps);
    }
    add(corners[0]);
    addBetween(corners[0], corners[1], steps);
    add(corners[1]);
    add(corners[2]);
    addBetween(corners[2], corners[3], steps);
    add(corners[3]);
}

void CKivMapView::InvalidateGraphic(CMapObject* object)
{
    CWnd* const window = m_pControl->GetWindow();
    // The object's place can be worked out only with a book open, and there is nothing to
    // invalidate before the window exists.
    if (object && window->GetSafeHwnd() && m_pEngine->GetBook())
        object->Invalidate(window, m_pEngine->GetProjection(), m_pEngine->GetMapCoord());
}

UINT CKivMapView::RealizePalette(BOOL foreground)
{
    // Realizing a palette can send palette messages that lead back here; the flag, handed on
    // below, ends such a nested call with 0.
    if (m_bRealizing)
        return 0;
    // Kept for later paints, which select the palette in the same foreground or background mode.
    m_bPaletteForeground = foreground;
    return controlcore::RealizeWindowPalette(m_pControl->GetWindow(), PaletteOf(m_pEngine->GetCurrentPalette()),
                                             foreground, m_bRealizing);
}

} // namespace control98
