/*
 * Keeps the state behind one map: the open area, the layer and page shown, the palette, and the
 * texts and figures laid over the map. A position goes from latitude and longitude to plane metres
 * by the projection of the layer's shown block, then to the sheet and to window pixels by the map
 * coordinate object, and back the same way. That object is reached through the scroller, so
 * without a scroller nothing converts. InitAreaView builds the scroller and the rest of the view
 * for the area at hand. Layer changes and moves lead to UpdatePage, whose PageChanged event may
 * make the host change the area, so the callers compare the area serial before they go on.
 */
#include "kivmapengine.h"

#include "bookmodel.h"
#include "kivbookshelf.h"
#include "kivmapsite.h"
#include "kivmapview.h"
#include "longarrayaccess.h"
#include "mapscroller.h"
#include "mapshape.h"
#include "userpolygon.h"

#include "controlcore/spheremeasure.h"

#include "foundation/arcmsec.h"
#include "foundation/geodesic.h"
#include "foundation/kivbook.h"
#include "foundation/layermenu.h"
#include "foundation/projection.h"

#include "platform/com/idispatch.h"
#include "platform/com/variant.h"
#include "platform/win/menu.h"
#include "platform/win/wnd.h"

#include <cmath>

namespace control98 {

namespace {

constexpr double kDegreesPerRadian = 57.295779578552306;
// What the view is set up with while no area is open.
constexpr double kNoAreaScale = 10000.0;
// Also used for an open book whose m_nPixel is not positive, so it must itself stay above zero.
constexpr int kNoAreaResolution = 10;

// The host's "keep attributes" argument: left out counts as FALSE; a BOOL
// or short (also by reference) or a long as its value; any other type is
// refused (false).
bool ReadKeepAttrib(const VARIANT& value, BOOL& keep)
{
    switch (value.vt) {
    // Automation passes an omitted optional argument as VT_ERROR with DISP_E_PARAMNOTFOUND.
    // Another error code also sets keep to FALSE, but the argument is refused.
    case VT_ERROR:
        keep = FALSE;
        return value.scode == DISP_E_PARAMNOTFOUND;
    case VT_BOOL: keep = value.boolVal != 0; return true;
    case VT_I2: keep = value.iVal != 0; return true;
    case VT_I4: keep = value.lVal != 0; return true;
    case VT_BYREF | VT_BOOL:
        // A null reference sets keep to FALSE and is refused, so AddFigure adds nothing and
        // answers 0.
        keep = value.pboolVal && *value.pboolVal != 0;
        return value.pboolVal != nullptr;
    case VT_BYREF | VT_I2:
        keep = value.piVal && *value.piVal != 0;
        return value.piVal != nullptr;
    default: return false;
    }
}

// The scale as the layer events report it: the fraction is cut off, so 25000.7 gives 25000, and no
// layer gives 0.
LONG ScaleOf(const CKivLayer* layer)
{
    return layer ? SaturatedTrunc(layer->m_dScale) : 0;
}

} // namespace

// Deleter of the pointer that holds the context menu. It gives up a reference instead of deleting,
// because the host may still hold the menu object.
void CKivMapEngine::MenuObjectRelease::operator()(CKivMenuObject* menu) const
{
    // FALSE asks for the interface without adding a reference, so the Release below takes away the
    // one the engine holds.
    if (IDispatch* dispatch = menu->GetIDispatch(FALSE))
        dispatch->Release();
}

// Outside user mode only the area collections are made here: no menu, no palette and no scroller.
// In user mode the order counts: InitAreaView fills the layer items of the context menu and passes
// m_dBitmapMagnify to the scroller, so both must be there before it runs.
CKivMapEngine::CKivMapEngine(CKivBookSource* module, CKivMapSite* control)
    : CMapEngineBase(kDegreesPerRadian), m_pModule(module), m_pControl(control)
{
    MakeCollections();
    if (m_pControl->IsUserModeEnabled()) {
        SetBitmapMagnify(1.0, TRUE);
        MakeContextMenuAndPalettes();
        InitAreaView();
    }
}

// The scroller goes first, so while the area closes GetMapCoord answers null and the conversions
// refuse instead of using layers that are going away.
CKivMapEngine::~CKivMapEngine()
{
    m_pScroller.reset();
    m_pContextMenu.reset();
    CloseArea();
    ReleaseCollections();
}

// Both collections are released before the shelf is looked for, so without a shelf they end up
// empty rather than left over from an earlier call.
void CKivMapEngine::MakeCollections()
{
    m_areaCollect.ReleaseDispatch();
    m_userAreaCollect.ReleaseDispatch();
    if (!m_pModule->GetBookShelf())
        return;
    m_areaCollect.AttachDispatch(m_pControl->CreateAreaCollection());
    m_userAreaCollect.AttachDispatch(m_pControl->CreateUserAreaCollection());
}

// The menu is made even without a shelf, while the palettes need one. The first palette of the
// shelf becomes the current one, which GetPaletteID reports as 0; an empty list leaves no current
// palette, reported as -1.
void CKivMapEngine::MakeContextMenuAndPalettes()
{
    m_pContextMenu.reset(m_pControl->CreateContextMenu(kContextMenuId));
    const CKivBookShelf* shelf = m_pModule->GetBookShelf();
    if (!shelf)
        return;
    m_paletteCollect.AttachDispatch(m_pControl->CreatePaletteCollection(this));
    const auto& palettes = shelf->GetPaletteList();
    m_pCurrentPalette = palettes.IsEmpty() ? nullptr : palettes.GetHead();
}

bool CKivMapEngine::IsAreaFiled(const CString& code) const
{
    const CKivBookShelf* shelf = m_pModule->GetBookShelf();
    return shelf && shelf->GetEntryData(code);
}

CKivBook* CKivMapEngine::OpenAreaBook(const CString& code) { return m_pModule->OpenBook(code); }

void CKivMapEngine::ReleaseAreaBook(const CString& code) { m_pModule->ReleaseBook(code); }

// Sets the view up afresh for the book now open, or for none. The scroller has to exist before the
// extent and the start position are worked out, because both are converted through its map
// coordinate object.
void CKivMapEngine::InitAreaView()
{
    RebuildLayerMenu();
    m_layerCollect.AttachDispatch(m_pControl->CreateLayerCollection(m_pBook, this));

    m_pScroller.reset();
    m_pCurrentLayer = m_pBook ? m_pBook->m_pDefLayer : nullptr;
    const double scale = m_pCurrentLayer ? m_pCurrentLayer->m_dScale : kNoAreaScale;
    // A book without a resolution of its own would make every conversion
    // divide by zero.
    const int resolution = m_pBook && m_pBook->m_nPixel > 0 ? static_cast<int>(m_pBook->m_nPixel) : kNoAreaResolution;
    m_pScroller = std::make_unique<CMapScroller>(m_pControl->GetWindow(), scale, resolution, m_dBitmapMagnify,
                                                 nullptr, nullptr);

    // Stays at the sheet's zero point when there is no layer, or when the layer has no shown block
    // with a projection to convert the default position.
    CDblPoint start(0.0, 0.0);
    if (m_pCurrentLayer) {
        SetScrollExtent(*m_pCurrentLayer);
        LatLongToSheet(*m_pCurrentLayer, m_pBook->m_defPos, start);
    } else {
        m_pScroller->SetExtent(CDblRect());
    }
    // Live tracking is a setting of the scroller, so it went with the old one and is switched on
    // again for each new one.
    SetMouseScroll(TRUE);
    CRect client(0, 0, 0, 0);
    // The window sends no size message just because its scroller was replaced, so the size is
    // passed on by hand. Without a window it is 0 by 0.
    if (HasWindow())
        m_pControl->GetWindow()->GetClientRect(&client);
    m_pScroller->OnSize(2, client.Width(), client.Height());
    GetMapCoord()->SetPlaneOrigin(nullptr, start);
    m_pScroller->UpdateScrollBars();

    // Forgotten before the update, so that UpdatePage reports an empty old page and does not read
    // a page of an area that may be closed. If no page lies under the new centre either, no event
    // is fired.
    m_pCurrentPage = nullptr;
    UpdatePage();
    if (CKivMapView* view = m_pControl->GetView())
        view->ForgetUnreadableSheets();
}

void CKivMapEngine::RebuildLayerMenu()
{
    RefreshLayerMenu(m_pContextMenu ? m_pContextMenu->GetPopupMenu() : nullptr, kFirstLayerItem, m_pBook);
}

// Answers false and leaves world alone when no area is open or the layer's shown block is missing
// or has no projection. The edges may come in either order, so a caller that compares them must
// sort them first.
bool CKivMapEngine::GetScrollRange(const CKivLayer& layer, CDblRect& world) const
{
    const CKivLayerBlock* block = ShownBlock(layer);
    if (!m_pBook || !block || !block->m_pProjection)
        return false;
    world = controlcore::GetScrollRange(*m_pBook, block);
    return true;
}

// The extent is in sheet units, so it has to be set again after each change of scale or layer. If
// the range cannot be found, the former extent stays.
void CKivMapEngine::SetScrollExtent(CKivLayer& layer)
{
    const CMapCoord* mapper = GetMapCoord();
    CDblRect world;
    if (!mapper || !GetScrollRange(layer, world))
        return;
    CDblRect sheet;
    mapper->WorldRectToPlane(&sheet, CDblPoint(world.left, world.top), CDblPoint(world.right, world.bottom));
    m_pScroller->SetExtent(sheet);
}

// Combines the projection of the given layer with the map coordinate object as it now stands. When
// the layer changes, the new scale must therefore be set before this is called.
bool CKivMapEngine::LatLongToSheet(const CKivLayer& layer, const CLatLong& position, CDblPoint& sheet) const
{
    const CKivLayerBlock* block = ShownBlock(layer);
    const CKivProjection* projection = block ? block->m_pProjection.get() : nullptr;
    const CMapCoord* mapper = GetMapCoord();
    if (!projection || !mapper)
        return false;
    mapper->WorldToPlane(&sheet, projection->LatLongToPlane(position));
    return true;
}

controlcore::CMapScrollerBase* CKivMapEngine::GetScrollerBase() const { return m_pScroller.get(); }

BOOL CKivMapEngine::GetMouseScroll() const
{
    return m_pScroller ? m_pScroller->GetLiveTracking() : FALSE;
}

// The identifier is the palette's place in the shelf's list, counted from 0: the third palette
// answers 2. No palette, no shelf or a palette that is not in the list answers -1.
SHORT CKivMapEngine::GetPaletteID() const
{
    const CKivBookShelf* shelf = m_pModule->GetBookShelf();
    if (!m_pCurrentPalette || !shelf)
        return -1;
    SHORT id = 0;
    // GetNext itself moves pos on, so the loop's last part only counts.
    for (POSITION pos = shelf->GetPaletteList().GetHeadPosition(); pos; ++id)
        if (shelf->GetPaletteList().GetNext(pos) == m_pCurrentPalette)
            return id;
    return -1;
}

// TRUE means that the palette really changed. A negative or too large number, and the palette
// already in use, answer FALSE without a repaint.
BOOL CKivMapEngine::SetPaletteID(SHORT id)
{
    const CKivBookShelf* shelf = m_pModule->GetBookShelf();
    if (!shelf || id < 0)
        return FALSE;
    const POSITION pos = shelf->GetPaletteList().FindIndex(id);
    if (!pos || shelf->GetPaletteList().GetAt(pos) == m_pCurrentPalette)
        return FALSE;
    m_pCurrentPalette = shelf->GetPaletteList().GetAt(pos);
    Invalidate(TRUE);
    return TRUE;
}

// Changes the layer but keeps the map's origin at the same place on the earth: the origin is
// turned into latitude and longitude by the old projection and back into sheet units by the new
// one. With quiet set, the page event and the repainting are left to the caller.
BOOL CKivMapEngine::SetLayer(CKivLayer* layer, BOOL quiet)
{
    if (!layer)
        return FALSE;
    CMapCoord* const mapper = GetMapCoord();
    const CKivProjection* projection = GetProjection();
    CLatLong origin;
    const bool originKnown = mapper && projection;
    // Has to be read before the layer and the scale change below, because the sheet position of
    // the origin has its meaning only under the old ones.
    if (originKnown) {
        CDblPoint world;
        mapper->PlaneToWorld(&world, mapper->GetPlaneOrigin());
        origin = projection->PlaneToLatLong(world);
    }
    m_pCurrentLayer = layer;
    if (mapper) {
        // The scale comes first, since the origin and the scroll extent below are both converted
        // with it.
        if (const CKivLayerBlock* block = ShownBlock(*layer))
            mapper->SetScale(block->m_dScale);
        CDblPoint sheet;
        if (originKnown && LatLongToSheet(*layer, origin, sheet))
            mapper->SetPlaneOrigin(nullptr, sheet);
        SetScrollExtent(*layer);
    }
    if (!quiet) {
        // Compared after the event to see whether the area is still the same. The FALSE that
        // follows a change tells SetLayerScale and ChangeLayer not to touch the layer again, as it
        // may be gone.
        const unsigned area = GetAreaSerial();
        UpdatePage();
        // PageChanged's handler closed or changed the area.
        if (GetAreaSerial() != area)
            return FALSE;
        Invalidate(FALSE);
    }
    return TRUE;
}

// Picks a layer, shows it, scrolls to the point and only then fires PageChanged and LayerChanged.
// With lmNoChange the layer is the current one or the one found for layerScale; the other modes
// search for a layer that has a map at the point.
BOOL CKivMapEngine::MoveTo(LONG latitude, LONG longitude, LONG layerMode, LONG layerScale)
{
    if (!m_pScroller || !m_pBook)
        return FALSE;
    const CLatLong point = MsecToLatLong(latitude, longitude);
    // Not even lmNoChange shows a position beyond a pole: it is nowhere.
    if (!IsOnTheEarth(point))
        return FALSE;
    CKivLayer* layer = nullptr;
    // A move that finds no layer leaves the view as it was.
    CShownBlocks found = m_shownBlocks;
    if (layerMode == lmNoChange) {
        layer = layerScale == 0 ? m_pCurrentLayer : m_pBook->FindLayerByScale(layerScale);
        // Nor a place the layer's projection cannot place: the wide sheets'
        // Mercator answers a pole with its origin, amid Japan.
        const CKivLayerBlock* block = layer ? ShownBlock(*layer) : nullptr;
        if (block && block->m_pProjection && !block->m_pProjection->Places(point))
            return FALSE;
    } else {
        // A scale of 0 stands for the current layer's: on a 25000 layer, 0 searches from 25000 and
        // 50000 searches from 50000.
        const double wanted = layerScale != 0 ? layerScale : (m_pCurrentLayer ? m_pCurrentLayer->m_dScale : 0.0);
        layer = FindLayerBlock(found, *m_pBook, point, layerMode, wanted);
    }
    if (!layer)
        return FALSE;
    m_shownBlocks = found;

    const CKivLayer* const old = m_pCurrentLayer;
    const LONG oldScale = ScaleOf(old);
    // Asking whether the layer holds the point shows the block that holds it.
    if (ContainsPoint(m_shownBlocks, *layer, point) || layerMode == lmNoChange) {
        // Quiet, because the map has not been scrolled yet: a page event now would report the page
        // at the old position. UpdatePage runs after the scroll instead.
        SetLayer(layer, TRUE);
        Invalidate(FALSE);
    }
    CDblPoint sheet;
    if (LatLongToSheet(*layer, point, sheet) && !m_pScroller->ScrollMapWindow(sheet, TRUE, TRUE))
        Invalidate(FALSE);
    // If the handler of PageChanged changes the area, the layers used here may no longer exist, so
    // the move ends without LayerChanged.
    const unsigned area = GetAreaSerial();
    UpdatePage();
    if (GetAreaSerial() != area)
        return FALSE;
    if (m_pCurrentLayer != old)
        FireLayerChanged(oldScale);
    return TRUE;
}

// SetLayer keeps the origin, not the centre, so the centre is taken beforehand and scrolled back
// to afterwards. GetViewCentre also makes sure that a book and a scroller exist, which the lines
// after it rely on. LayerChanged is not fired here.
BOOL CKivMapEngine::SetLayerScale(double scale)
{
    CLatLong centre;
    if (!GetViewCentre(centre))
        return FALSE;
    CKivLayer* const layer = m_pBook->FindLayerByScale(scale);
    if (!layer || !SetLayer(layer, FALSE))
        return FALSE;
    CDblPoint target;
    if (LatLongToSheet(*layer, centre, target))
        m_pScroller->ScrollMapWindow(target, TRUE, TRUE);
    return TRUE;
}

// Searches with m_shownBlocks itself and not with a copy, so the block found at the centre becomes
// the one shown for its layer. AddText, which must not move the view, searches with a copy.
CKivLayer* CKivMapEngine::BestLayerAtCentre(bool narrowest)
{
    CLatLong centre;
    if (!m_pBook || !GetCentreLatLong(centre))
        return nullptr;
    return FindLayerBlock(m_shownBlocks, *m_pBook, centre, narrowest ? lmMostNarrow : lmMostWide, 0.0);
}

// Goes straight to the narrowest layer that has a map at the centre, not one step at a time, and
// answers FALSE if that layer is already shown.
BOOL CKivMapEngine::Zoom()
{
    CKivLayer* const layer = BestLayerAtCentre(true);
    return layer && layer != m_pCurrentLayer ? SetLayer(layer, FALSE) : FALSE;
}

BOOL CKivMapEngine::Wide()
{
    CKivLayer* const layer = BestLayerAtCentre(false);
    return layer && layer != m_pCurrentLayer ? SetLayer(layer, FALSE) : FALSE;
}

// Looks up the page under the window's centre and fires PageChanged if it is another one than
// before. A missing window, area, layer or centre counts as no page, so leaving a page is reported
// too, with an empty new number and title.
void CKivMapEngine::UpdatePage()
{
    CKivPage* page = nullptr;
    CLatLong centre;
    if (HasWindow() && m_pBook && m_pCurrentLayer && GetCentreLatLong(centre))
        page = m_shownBlocks.FindBlock(*m_pCurrentLayer, centre);
    if (page == m_pCurrentPage)
        return;
    const CKivLayerBlock* block = GetCurrentBlock();
    // Page numbers are passed on only where the current block has m_nParam9 set; otherwise both
    // numbers are empty while the titles are still given.
    const bool numbered = block && block->m_nParam9;
    const auto number = [numbered](const CKivPage* p) { return p && numbered ? p->m_strName : CString(); };
    const auto title = [](const CKivPage* p) { return p ? p->m_strTitle : CString(); };
    const CKivPage* const old = m_pCurrentPage;
    // Stored first: the handler may close the area, which forgets it.
    m_pCurrentPage = page;
    m_pControl->FirePageChanged(number(old), title(old), number(page), title(page));
}

void CKivMapEngine::FireLayerChanged(LONG oldScale)
{
    m_pControl->FireLayerChanged(oldScale, ScaleOf(m_pCurrentLayer));
}

// Answers the identifier of the new text, or 0 if no area is open or no layer has a map at its
// position. The text's own latitude and longitude count only with pullout, where a leader joins
// them to the position.
LONG CKivMapEngine::AddText(LONG latitude, LONG longitude, LPCTSTR title, SHORT position, BOOL pullout,
                            LONG textLatitude, LONG textLongitude)
{
    if (!m_pScroller || !m_pBook)
        return 0;
    auto text = std::make_unique<CMapShape>(MsecToLatLong(latitude, longitude), CString(title), 1, nullptr, nullptr);
    text->SetPlacement(static_cast<UINT>(position));
    if (pullout) {
        const CLatLong textPoint = MsecToLatLong(textLatitude, textLongitude);
        text->SetLeader(TRUE, &textPoint);
    }
    // Only where the book has a map; the view stays on its blocks.
    CShownBlocks asked = m_shownBlocks;
    if (!FindLayerBlock(asked, *m_pBook, text->GetPosition(), lmMostWide, 0.0))
        return 0;
    // The list takes the text over from here, which is why DeleteText removes it without deleting
    // it. The pointer is given up only after the last refusal, so a refused text is freed.
    CMapShape* const added = text.release();
    m_textList.Add(added);
    Invalidate(TRUE);
    return static_cast<LONG>(m_textList.GetObjectId(added));
}

BOOL CKivMapEngine::DeleteText(LONG id)
{
    // 0 is what AddText answers on failure, so it is refused without a search.
    CMapObject* const object = m_pBook && id ? m_textList.FromObjectId(static_cast<DWORD>(id)) : nullptr;
    if (!object)
        return FALSE;
    // Dropped before the removal, or the selection would point to a text that no longer exists.
    if (m_pSelectedText == object)
        m_pSelectedText = nullptr;
    // Has to come before Remove, because the view needs the object to find what to repaint.
    InvalidateGraphic(object);
    m_textList.Remove(object);
    return TRUE;
}

LONG CKivMapEngine::AddPolyline(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                                const VARIANT& keepAttrib)
{
    return AddFigure(false, latitudes, longitudes, points, keepAttrib);
}

LONG CKivMapEngine::AddPolygon(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                               const VARIANT& keepAttrib)
{
    return AddFigure(true, latitudes, longitudes, points, keepAttrib);
}

// Polylines and polygons differ only in how they are created, in their list and in their
// visibility flag. Each refusal before the figure is added answers 0 and leaves the map unchanged.
LONG CKivMapEngine::AddFigure(bool polygon, const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                              const VARIANT& keepAttrib)
{
    BOOL keep = FALSE;
    if (!m_pBook || points < 1 || !ReadKeepAttrib(keepAttrib, keep))
        return 0;
    CLongArrayAccess latitudeArray(latitudes, points);
    CLongArrayAccess longitudeArray(longitudes, points);
    if (!latitudeArray.IsLocked() || !longitudeArray.IsLocked())
        return 0;
    std::unique_ptr<CUserPointFigure> figure =
        polygon ? CUserPolygon::Create(latitudeArray.GetData(), longitudeArray.GetData(), points)
                : CUserPointFigure::Create(latitudeArray.GetData(), longitudeArray.GetData(), points);
    if (!figure)
        return 0;
    // Without keep the figure is given no style of its own.
    if (keep)
        figure->SetOwnStyle(TRUE, &m_style);
    CKivFigureList& list = polygon ? m_polygonList : m_polylineList;
    CUserPointFigure* const added = figure.release();
    list.Add(added);
    // A figure of a hidden kind is still added and gets its identifier; only the repainting is
    // spared.
    if (polygon ? m_bVisiblePolygon : m_bVisiblePolyline)
        InvalidateGraphic(added);
    // Unlocked in two statements, so that a failure with the first array does not leave the second
    // one locked.
    const bool latitudesUnlocked = latitudeArray.Unlock();
    const bool longitudesUnlocked = longitudeArray.Unlock();
    return latitudesUnlocked && longitudesUnlocked ? static_cast<LONG>(list.GetObjectId(added)) : 0;
}

BOOL CKivMapEngine::DeletePolyline(LONG id)
{
    return DeleteFigure(m_polylineList, m_pSelectedPolyline, id);
}

BOOL CKivMapEngine::DeletePolygon(LONG id)
{
    return DeleteFigure(m_polygonList, m_pSelectedPolygon, id);
}

// The selection comes by reference so that one routine serves both kinds: deleting the selected
// polygon clears m_pSelectedPolygon and leaves the selected polyline alone.
BOOL CKivMapEngine::DeleteFigure(CKivFigureList& list, CMapObject*& selected, LONG id)
{
    CMapObject* const object = m_pBook && id ? list.FromObjectId(static_cast<DWORD>(id)) : nullptr;
    if (!object)
        return FALSE;
    if (selected == object)
        selected = nullptr;
    InvalidateGraphic(object);
    list.Remove(object);
    return TRUE;
}

CMapCoord* CKivMapEngine::GetMapCoord() const
{
    return m_pScroller ? m_pScroller->GetMapCoord() : nullptr;
}

bool CKivMapEngine::PointToLatLong(POINT point, CLatLong& position) const
{
    const CKivProjection* projection = GetProjection();
    const CMapCoord* mapper = GetMapCoord();
    if (!m_pBook || !projection || !mapper)
        return false;
    position = LogicalToLatLong(point, projection, mapper);
    return true;
}

// The centre is a whole pixel: a client area 801 pixels wide gives 400. Without a window the
// rectangle of the map coordinate object is used.
bool CKivMapEngine::GetCentreLatLong(CLatLong& position) const
{
    const CMapCoord* mapper = GetMapCoord();
    if (!mapper)
        return false;
    CRect client(mapper->GetRect());
    if (HasWindow())
        m_pControl->GetWindow()->GetClientRect(&client);
    return PointToLatLong(CPoint((client.left + client.right) / 2, (client.top + client.bottom) / 2), position);
}

// Unlike GetCentreLatLong this takes the middle in plane metres, so the centre is not rounded to a
// pixel before a change of layer.
bool CKivMapEngine::GetViewCentre(CLatLong& position) const
{
    const CMapCoord* mapper = GetMapCoord();
    const CKivProjection* projection = GetProjection();
    if (!m_pBook || !mapper || !projection)
        return false;
    CDblRect sheet;
    mapper->LogRectToPlane(&sheet, mapper->GetRect());
    CDblRect world;
    mapper->PlaneRectToWorld(&world, CDblPoint(sheet.left, sheet.top), CDblPoint(sheet.right, sheet.bottom));
    position = projection->PlaneToLatLong(CDblPoint((world.left + world.right) / 2, (world.top + world.bottom) / 2));
    return true;
}

// The two outputs are written only on success; a null pointer for either one is refused.
BOOL CKivMapEngine::GetLogPoint(LONG latitude, LONG longitude, LONG* x, LONG* y) const
{
    const CKivProjection* projection = GetProjection();
    const CMapCoord* mapper = GetMapCoord();
    if (!m_pBook || !projection || !mapper || !x || !y)
        return FALSE;
    CDblPoint sheet;
    mapper->WorldToPlane(&sheet, projection->LatLongToPlane(MsecToLatLong(latitude, longitude)));
    POINT point;
    mapper->WorldToLog(&point, sheet);
    *x = point.x;
    *y = point.y;
    return TRUE;
}

BOOL CKivMapEngine::GetLatLongPoint(LONG x, LONG y, LONG* latitude, LONG* longitude) const
{
    CLatLong position;
    if (!latitude || !longitude || !PointToLatLong(CPoint(x, y), position))
        return FALSE;
    LatLongToMsec(position, latitude, longitude);
    return TRUE;
}

LONG CKivMapEngine::GetLogPointArray(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points, VARIANT* x,
                                     VARIANT* y) const
{
    return ConvertPoints(latitudes, longitudes, points, x, y, &CKivMapEngine::GetLogPoint);
}

LONG CKivMapEngine::GetLatLongPointArray(const VARIANT& x, const VARIANT& y, SHORT points, VARIANT* latitudes,
                                         VARIANT* longitudes) const
{
    return ConvertPoints(x, y, points, latitudes, longitudes, &CKivMapEngine::GetLatLongPoint);
}

// Both directions share this loop, as each takes two numbers and gives two. The checks at the
// start cover what the two point methods test for themselves, so neither can refuse within the
// loop and their answers need no look.
LONG CKivMapEngine::ConvertPoints(const VARIANT& in1, const VARIANT& in2, SHORT points, VARIANT* out1, VARIANT* out2,
                                  BOOL (CKivMapEngine::*convert)(LONG, LONG, LONG*, LONG*) const) const
{
    if (points < 1 || !out1 || !out2 || !GetProjection() || !GetMapCoord() || !m_pBook)
        return 0;
    // The results are written through locked arrays like the inputs, so all four must be locked
    // before the first point is converted.
    CLongArrayAccess inputs[2] = {{in1, points}, {in2, points}};
    CLongArrayAccess outputs[2] = {{*out1, points}, {*out2, points}};
    if (!inputs[0].IsLocked() || !inputs[1].IsLocked() || !outputs[0].IsLocked() || !outputs[1].IsLocked())
        return 0;
    for (int i = 0; i < points; ++i) {
        LONG first = 0;
        LONG second = 0;
        (this->*convert)(inputs[0].GetData()[i], inputs[1].GetData()[i], &first, &second);
        outputs[0].GetData()[i] = first;
        outputs[1].GetData()[i] = second;
    }
    bool unlocked = true;
    // Unlock stands before the && so that it is called for each array even after one has failed;
    // the other way round the rest would stay locked.
    for (CLongArrayAccess* array : {&inputs[0], &inputs[1], &outputs[0], &outputs[1]})
        unlocked = array->Unlock() && unlocked;
    return unlocked ? points : 0;
}

// Answers 0 without an open area, although the measure itself needs no map. The azimuth comes with
// the distance and is not used here.
double CKivMapEngine::GetDistance(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const
{
    double distance = 0.0;
    double azimuth = 0.0;
    if (m_pBook)
        controlcore::MeasureOnSphere(latitude1, longitude1, latitude2, longitude2, distance, azimuth);
    return distance;
}


int CKivMapEngine::BuildMenu(CMenu* menu, UINT position, UINT firstId)
{
    return menu ? BuildLayerMenu(*menu, position, firstId, m_pBook) : 0;
}

// Without a point the test passes for each layer. With a point it passes for the layers that have
// a map there, and for none if the point cannot be converted.
void CKivMapEngine::OnInitMenuPopup(CMenu* menu, UINT firstId, const POINT* point)
{
    if (!m_pBook || !menu)
        return;
    CLatLong position;
    const bool located = point && PointToLatLong(*point, position);
    UpdateLayerItems(*menu, firstId, [&](CShownBlocks& shown, const CKivLayer& layer) {
        return !point || (located && ContainsPoint(shown, layer, position));
    });
    if (m_pContextMenu)
        m_pContextMenu->EnableUserItems(kFirstLayerItem, static_cast<UINT>(m_pBook->m_layers.GetCount()));
}

BOOL CKivMapEngine::OnMenuCommand(int index, const POINT* point)
{
    CKivLayer* const layer = m_pBook ? LayerOfMenuIndex(*m_pBook, index) : nullptr;
    if (!layer)
        return FALSE;
    CLatLong position;
    const bool located = point && PointToLatLong(*point, position);
    // Called for its effect, not its answer: it makes the layer's block that holds the clicked
    // point the shown one. It must come before ChangeLayer, which takes the scale and the
    // projection from that block.
    if (located)
        ContainsPoint(m_shownBlocks, *layer, position);
    return ChangeLayer(layer, located ? &position : nullptr);
}

// Without a centre the map keeps its origin. SetLayer may fire PageChanged on the way;
// LayerChanged comes last, after the scroll, and only if the layer is another one than before.
BOOL CKivMapEngine::ChangeLayer(CKivLayer* layer, const CLatLong* centre)
{
    const CKivLayer* const old = m_pCurrentLayer;
    const LONG oldScale = ScaleOf(old);
    if (!SetLayer(layer, FALSE))
        return FALSE;
    CDblPoint sheet;
    if (centre && LatLongToSheet(*layer, *centre, sheet))
        m_pScroller->ScrollMapWindow(sheet, TRUE, TRUE);
    if (m_pCurrentLayer != old)
        FireLayerChanged(oldScale);
    return TRUE;
}

BOOL CKivMapEngine::SetBitmapMagnify(double magnification, BOOL redraw)
{
    // Written as a negated range so that a value that is not a number is refused too. The limits
    // themselves are accepted: 0.25 passes and 0.2 does not.
    if (!(magnification >= 0.25 && magnification <= 4.0))
        return FALSE;
    // Stored as well as passed on, since InitAreaView gives it to each new scroller. It can
    // therefore be set while there is no map.
    m_dBitmapMagnify = magnification;
    if (CMapCoord* mapper = GetMapCoord())
        mapper->SetMagnification(magnification);
    if (redraw)
        Invalidate(FALSE);
    return TRUE;
}

// The control exists before its window does, so both the window object and its handle are tested.
bool CKivMapEngine::HasWindow() const
{
    const CWnd* window = m_pControl->GetWindow();
    return window && window->GetSafeHwnd();
}

void CKivMapEngine::Invalidate(BOOL erase) const
{
    if (HasWindow())
        m_pControl->GetWindow()->Invalidate(erase);
}

// Does nothing as long as the control has no view, since nothing of the object is on the screen
// then.
void CKivMapEngine::InvalidateGraphic(CMapObject* object) const
{
    if (CKivMapView* view = m_pControl->GetView())
        view->InvalidateGraphic(object);
}

} // namespace control98
