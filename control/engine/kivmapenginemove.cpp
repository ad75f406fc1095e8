// The engine's moves and layer changes: by position, by rectangle (also
// across every installed area), by position at a window point, by scale,
// one layer finer or wider, and the magnification.

#include "kivmapengine.h"

#include "bookmodel.h"
#include "heldbooks.h"
#include "kivbookcatalog.h"
#include "kivbookshelf.h"
#include "kivmapsite.h"
#include "mapscroller.h"

#include "foundation/arcmsec.h"
#include "foundation/kivbook.h"
#include "foundation/projection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vstrnct2 {

namespace {

constexpr double kRequiredScaleFactor = 10000.0;

LONG ScaleOf(const CKivLayer* layer)
{
    return layer ? SaturatedTrunc(layer->m_dScale) : 0;
}

// The centre of a rectangle (corners in degrees, x latitude, y longitude),
// taken between its corners in whole milliseconds of arc.
CLatLong RectCentre(const CDblPoint& corner1, const CDblPoint& corner2)
{
    const auto middle = [](double first, double second) {
        return static_cast<LONG>((std::int64_t{DegreesToMsec(first)} + DegreesToMsec(second)) / 2);
    };
    return MsecToLatLong(middle(corner1.x, corner2.x), middle(corner1.y, corner2.y));
}

// Opens the book of every code of the catalogue, held until the search
// ends however it ends; false when one cannot be opened.
bool OpenAll(CHeldBooks& held, const CKivBookCatalog* catalogue, std::vector<std::pair<CString, CKivBook*>>& books)
{
    CStringArray codes;
    if (catalogue)
        catalogue->CopyNames(codes);
    for (int i = 0; i < codes.GetSize(); ++i) {
        CKivBook* book = held.Open(codes[i]);
        if (!book)
            return false;
        books.emplace_back(codes[i], book);
    }
    return true;
}

struct CAreaFind {
    CString code;
    CKivLayer* layer = nullptr;
    CShownBlocks blocks;  // of the area's book, as the search left them
};

} // namespace

CKivLayer* CKivMapEngine::ChooseLayer(const CLatLong& point, LONG layerMode, LONG layerScale)
{
    if (layerMode == lmNoChange) {
        CKivLayer* const layer = layerScale == 0 ? m_pCurrentLayer : FindLayerByScale(*m_pBook, layerScale);
        // Nor a place the layer's projection cannot place: the wide sheets'
        // Mercator answers a pole with its origin, amid Japan.
        const CKivLayerBlock* block = layer ? ShownBlock(*layer) : nullptr;
        return block && block->m_pProjection && !block->m_pProjection->Places(point) ? nullptr : layer;
    }
    const double target = layerScale != 0 ? layerScale : (m_pCurrentLayer ? m_pCurrentLayer->m_dScale : 0.0);
    // A move that finds no layer leaves the view as it was.
    CShownBlocks found = m_shownBlocks;
    CKivLayer* const layer = FindLayerBlock(found, *m_pBook, point, layerMode, target);
    if (layer)
        m_shownBlocks = found;
    return layer;
}

BOOL CKivMapEngine::ShowLayerAt(CKivLayer* layer, const CLatLong& point, bool force, const CDblPoint& offset,
                                const CKivLayer* old)
{
    const LONG oldScale = ScaleOf(old);
    // Asking whether the layer holds the point shows the block that holds
    // it, so that a point in another block of the current layer moves the
    // view to that block.
    if (ContainsPoint(m_shownBlocks, *layer, point) || force)
        SwitchLayer(layer, TRUE);
    CDblPoint sheet;
    if (LatLongToSheet(*layer, point, sheet)) {
        sheet.Set(sheet.x - offset.x, sheet.y - offset.y);
        m_pScroller->ScrollMapWindow(sheet, TRUE, m_bScrollValid);
    }
    m_bScrollValid = TRUE;
    Invalidate();
    const unsigned area = GetAreaSerial();
    UpdatePage();
    if (GetAreaSerial() != area)
        return FALSE;
    if (m_pCurrentLayer != old)
        m_pControl->FireLayerChanged(oldScale, ScaleOf(m_pCurrentLayer));
    return TRUE;
}

BOOL CKivMapEngine::MoveTo(LONG latitude, LONG longitude, LONG layerMode, LONG layerScale)
{
    if (!m_pScroller || !m_pBook)
        return FALSE;
    const CLatLong point = MsecToLatLong(latitude, longitude);
    // Not even lmNoChange shows a position beyond a pole: it is nowhere.
    CKivLayer* const layer = IsOnTheEarth(point) ? ChooseLayer(point, layerMode, layerScale) : nullptr;
    if (!layer)
        return FALSE;
    return ShowLayerAt(layer, point, layerMode == lmNoChange, CDblPoint(0.0, 0.0), m_pCurrentLayer);
}

BOOL CKivMapEngine::MoveToWithPos(LONG xPos, LONG yPos, LONG latitude, LONG longitude, LONG layerMode,
                                  LONG layerScale)
{
    RECT client;
    if (!m_pScroller || !m_pBook || !GetClientRect(client))
        return FALSE;
    if (xPos < client.left || xPos >= client.right || yPos < client.top || yPos >= client.bottom)
        return FALSE;
    const CLatLong point = MsecToLatLong(latitude, longitude);
    CKivLayer* const layer = IsOnTheEarth(point) ? ChooseLayer(point, layerMode, layerScale) : nullptr;
    if (!layer)
        return FALSE;
    // Sheet units do not depend on the layer's scale: the offset holds
    // whichever layer is shown.
    CDblPoint centre;
    CDblPoint at;
    GetMapCoord()->LogToWorld(centre, POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2});
    GetMapCoord()->LogToWorld(at, POINT{xPos, yPos});
    return ShowLayerAt(layer, point, layerMode == lmNoChange, CDblPoint(at.x - centre.x, at.y - centre.y),
                       m_pCurrentLayer);
}

BOOL CKivMapEngine::MoveToRect(const CDblPoint& corner1, const CDblPoint& corner2, LONG scale, LONG layerMode,
                               BOOL crossArea, bool* areaLost)
{
    const CLatLong centre = RectCentre(corner1, corner2);
    const CLatLong first(corner1.x, corner1.y);
    const CLatLong second(corner2.x, corner2.y);
    unsigned ownSerial = GetAreaSerial();
    const BOOL moved = crossArea ? MoveToRectAcrossAreas(centre, first, second, ownSerial)
                                 : MoveToRectHere(centre, first, second, scale, layerMode);
    if (areaLost)
        *areaLost = GetAreaSerial() != ownSerial;
    return moved;
}

BOOL CKivMapEngine::MoveToRectHere(const CLatLong& centre, const CLatLong& corner1, const CLatLong& corner2,
                                   LONG scale, LONG layerMode)
{
    if (!m_pScroller || !m_pBook)
        return FALSE;
    CKivLayer* layer = nullptr;
    if (layerMode == lmNoChange) {
        layer = scale == 0 ? m_pCurrentLayer : FindLayerByScale(*m_pBook, scale);
    } else {
        // The scale that shows the rectangle's width in the window; a window
        // of no width shows nothing.
        RECT client;
        CDblPoint size;
        if (!GetClientRect(client) || client.right <= client.left || !PlaneSize(corner1, corner2, size))
            return FALSE;
        const double across = size.x / (client.right - client.left);
        CShownBlocks found = m_shownBlocks;
        layer = FindLayerForRect(found, *m_pBook, corner1, corner2, SaturatedTrunc(across * kRequiredScaleFactor));
        if (layer)
            m_shownBlocks = found;
    }
    if (!layer)
        return FALSE;
    return ShowLayerAt(layer, centre, true, CDblPoint(0.0, 0.0), m_pCurrentLayer);
}

BOOL CKivMapEngine::MoveToRectAcrossAreas(const CLatLong& centre, const CLatLong& corner1, const CLatLong& corner2,
                                          unsigned& ownSerial)
{
    const CKivBookShelf* shelf = m_pModule->GetBookShelf();
    if (!shelf)
        return FALSE;
    // A handler that builds the shared data afresh frees these books and
    // changes the area, after which the search reads none of them.
    CHeldBooks opened(*m_pModule);
    std::vector<std::pair<CString, CKivBook*>> installed;
    std::vector<std::pair<CString, CKivBook*>> users;
    if (!OpenAll(opened, shelf->m_pInstalled.get(), installed) || !OpenAll(opened, shelf->m_pAdded.get(), users))
        return FALSE;
    // Without an area the first one is opened to measure the rectangle in;
    // a search that then fails closes it again, so that nothing changed.
    const CString startCode = m_strAreaCode;
    // The area set up for the move; FALSE when PageChanged's handler then
    // closed or changed it, which leaves the area the host's.
    const auto setUp = [&](const CString& code, const CShownBlocks& blocks) {
        if (!SetArea(code))
            return false;
        ownSerial = GetAreaSerial();
        m_shownBlocks = blocks;
        InitAreaView();
        return GetAreaSerial() == ownSerial && m_pBook;
    };
    const auto fail = [&] {
        if (m_strAreaCode != startCode && CloseArea()) {
            ownSerial = GetAreaSerial();
            InitAreaView();
        }
        return FALSE;
    };
    if (m_strAreaCode.IsEmpty()) {
        const CString firstCode = !installed.empty() ? installed.front().first
                                                     : (!users.empty() ? users.front().first : CString());
        if (firstCode.IsEmpty())
            return FALSE;
        if (!setUp(firstCode, CShownBlocks()))
            return GetAreaSerial() == ownSerial ? fail() : FALSE;
    }
    const CKivLayer* const oldLayer = m_pCurrentLayer;

    // The scale that shows the whole rectangle in the window; a window of
    // no size shows nothing.
    RECT client;
    CDblPoint size;
    const bool sized = GetClientRect(client) && client.right > client.left && client.bottom > client.top;
    if (!m_pScroller || !sized || !PlaneSize(corner1, corner2, size))
        return fail();
    const double across = std::max(size.x / (client.right - client.left), size.y / (client.bottom - client.top));
    const LONG required = SaturatedTrunc(across * kRequiredScaleFactor);

    CAreaFind own;
    CAreaFind best;
    const auto search = [&](const std::vector<std::pair<CString, CKivBook*>>& books) {
        for (const auto& [code, book] : books) {
            // The search shows, in the area it moves to, the blocks it chose.
            CShownBlocks blocks = code == m_strAreaCode ? m_shownBlocks : CShownBlocks();
            CKivLayer* layer = FindLayerForRect(blocks, *book, corner1, corner2, required);
            if (ScaleOf(layer) <= 0)
                continue;
            if (code == m_strAreaCode)
                own = {code, layer, blocks};
            if (!best.layer || ScaleOf(layer) < ScaleOf(best.layer))
                best = {code, layer, blocks};
        }
    };
    search(installed);
    if (!best.layer)
        search(users);
    if (!best.layer)
        return fail();

    CKivLayer* layer = own.layer;
    if (!own.layer || ScaleOf(best.layer) < ScaleOf(own.layer)) {
        if (!setUp(best.code, best.blocks))
            return GetAreaSerial() == ownSerial ? fail() : FALSE;
        layer = best.layer;
    } else {
        m_shownBlocks = own.blocks;
    }
    if (m_strAreaCode != startCode) {
        const CString shown = m_strAreaCode;
        m_pControl->FireAreaChanged(startCode, shown);
        if (GetAreaSerial() != ownSerial)
            return FALSE;
    }

    // The books opened above keep the old area's layer alive until the end.
    return ShowLayerAt(layer, centre, false, CDblPoint(0.0, 0.0), oldLayer);
}

BOOL CKivMapEngine::SetLayerScale(double scale)
{
    const CMapCoord* mapper = GetMapCoord();
    const CKivProjection* projection = GetProjection();
    if (!m_pBook || !mapper || !projection)
        return FALSE;
    const RECT& window = mapper->GetRect();
    CDblPoint sheet1, sheet2, plane1, plane2;
    mapper->PlaneToWorld(plane1, mapper->LogToWorld(sheet1, POINT{window.left, window.top}));
    mapper->PlaneToWorld(plane2, mapper->LogToWorld(sheet2, POINT{window.right, window.bottom}));
    const CLatLong middle = projection->PlaneToLatLong(CDblPoint((plane1.x + plane2.x) / 2, (plane1.y + plane2.y) / 2));
    CKivLayer* const layer = FindLayerByScale(*m_pBook, scale);
    if (!layer)
        return FALSE;
    if (!SwitchLayer(layer, FALSE))
        return FALSE;
    CDblPoint target;
    if (LatLongToSheet(*layer, middle, target))
        m_pScroller->ScrollMapWindow(target, TRUE, FALSE);
    return TRUE;
}

CKivLayer* CKivMapEngine::BestLayerAtCentre(bool smallest)
{
    RECT client;
    GetClientRect(client);
    CLatLong centre;
    if (!m_pBook || !WindowToLatLong(POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2}, centre))
        return nullptr;
    return FindLayerBlock(m_shownBlocks, *m_pBook, centre, smallest ? lmMostNarrow : lmMostWide, 0.0);
}

BOOL CKivMapEngine::Zoom()
{
    CKivLayer* const layer = m_pScroller ? BestLayerAtCentre(true) : nullptr;
    return layer && layer != m_pCurrentLayer ? SwitchLayer(layer, FALSE) : FALSE;
}

BOOL CKivMapEngine::Wide()
{
    CKivLayer* const layer = m_pScroller ? BestLayerAtCentre(false) : nullptr;
    return layer && layer != m_pCurrentLayer ? SwitchLayer(layer, FALSE) : FALSE;
}

BOOL CKivMapEngine::SwitchLayer(CKivLayer* layer, BOOL noUpdate)
{
    if (!layer)
        return FALSE;
    CMapCoord* const mapper = GetMapCoord();
    const CKivProjection* const projection = GetProjection();
    CLatLong kept;
    if (mapper && projection) {
        CDblPoint plane;
        kept = projection->PlaneToLatLong(mapper->PlaneToWorld(plane, mapper->GetCenter()));
    }
    m_pCurrentLayer = layer;
    if (const CKivLayerBlock* block = ShownBlock(*layer); mapper && block) {
        mapper->SetScale(block->m_dScale);
        CDblPoint sheet;
        if (projection && LatLongToSheet(*layer, kept, sheet))
            mapper->ExchangeCenter(nullptr, sheet);
        SetScrollExtent(*layer);
    }
    if (!noUpdate) {
        const unsigned area = GetAreaSerial();
        UpdatePage();
        if (GetAreaSerial() != area)
            return FALSE;
        Invalidate();
    }
    return TRUE;
}

// The window around a place that no page of the layer holds may still show
// some of its pages: they are looked for by their bounds, since the
// coverage test answers "no overlap" for any rectangle whose centre lies
// on no page, which would never find one here.
CKivLayer* CKivMapEngine::FindLayerAt(CShownBlocks& shown, const CLatLong& point, double scale,
                                      const RECT& window) const
{
    if (!m_pBook)
        return nullptr;
    for (POSITION pos = m_pBook->m_layers.GetHeadPosition(); pos;) {
        CKivLayer* const layer = m_pBook->m_layers.GetNext(pos);
        if (layer->m_dScale == scale && ContainsPoint(shown, *layer, point))
            return layer;
    }
    const int resolution = m_pBook->m_nPixel > 0 ? static_cast<int>(m_pBook->m_nPixel) : 10;
    for (POSITION pos = m_pBook->m_layers.GetHeadPosition(); pos;) {
        CKivLayer* const layer = m_pBook->m_layers.GetNext(pos);
        const CKivLayerBlock* block = shown.Of(*layer);
        if (layer->m_dScale != scale || !block || !block->m_pProjection)
            continue;
        const CKivProjection& projection = *block->m_pProjection;
        CMapCoord mapper(scale, resolution, 1.0, nullptr, nullptr);
        CDblPoint centre;
        mapper.ExchangeCenter(nullptr, mapper.WorldToPlane(centre, projection.LatLongToPlane(point)));
        mapper.ExchangeRect(nullptr, window);
        CDblPoint sheet, plane1, plane2;
        mapper.PlaneToWorld(plane1, mapper.LogToWorld(sheet, POINT{window.left, window.top}));
        mapper.PlaneToWorld(plane2, mapper.LogToWorld(sheet, POINT{window.right, window.bottom}));
        if (OverlapsRect(*layer, projection.PlaneToLatLong(plane1), projection.PlaneToLatLong(plane2)))
            return layer;
    }
    return nullptr;
}

BOOL CKivMapEngine::ChangeBitmapMagnify(double magnification, BOOL update)
{
    if (!(magnification >= 0.25 && magnification <= 4.0))
        return FALSE;
    if (magnification != m_dMagnify)
        m_bScrollValid = FALSE;
    m_dMagnify = magnification;
    if (CMapCoord* mapper = GetMapCoord()) {
        mapper->SetFactor(magnification);
        if (update)
            Invalidate();
    }
    return TRUE;
}

void CKivMapEngine::SetScrollExtent(const CKivLayer& layer)
{
    const CMapCoord* mapper = GetMapCoord();
    if (!mapper || !m_pBook)
        return;
    const CDblRect plane = GetScrollRange(*m_pBook, ShownBlock(layer));
    CDblRect sheet;
    mapper->WorldToPlaneRect(sheet, CDblPoint(plane.left, plane.top), CDblPoint(plane.right, plane.bottom));
    m_pScroller->SetExtent(sheet);
}

bool CKivMapEngine::LatLongToSheet(const CKivLayer& layer, const CLatLong& position, CDblPoint& sheet) const
{
    const CMapCoord* mapper = GetMapCoord();
    const CKivLayerBlock* block = ShownBlock(layer);
    if (!mapper || !block || !block->m_pProjection)
        return false;
    mapper->WorldToPlane(sheet, block->m_pProjection->LatLongToPlane(position));
    return true;
}

bool CKivMapEngine::PlaneSize(const CLatLong& corner1, const CLatLong& corner2, CDblPoint& size) const
{
    const CKivProjection* projection = GetProjection();
    if (!projection)
        return false;
    const CDblPoint first = projection->LatLongToPlane(corner1);
    const CDblPoint second = projection->LatLongToPlane(corner2);
    size.Set(std::abs(second.x - first.x), std::abs(second.y - first.y));
    return true;
}

bool CKivMapEngine::WindowToLatLong(const POINT& point, CLatLong& position) const
{
    const CMapCoord* mapper = GetMapCoord();
    const CKivProjection* projection = GetProjection();
    if (!m_pBook || !mapper || !projection)
        return false;
    CDblPoint sheet;
    CDblPoint plane;
    position = projection->PlaneToLatLong(mapper->PlaneToWorld(plane, mapper->LogToWorld(sheet, point)));
    return true;
}

} // namespace vstrnct2
