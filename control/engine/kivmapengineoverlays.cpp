// The engine's overlays: the host's texts and figures with their handles,
// enabled flags and data words, the search results, and the copy of the
// map to the clipboard.

#include "kivmapengine.h"

#include "argconvert.h"
#include "bookmodel.h"
#include "kivmapsite.h"
#include "kivmapview.h"
#include "kivscriptcontrol.h"
#include "longarrayaccess.h"
#include "mapcoord.h"
#include "mapscroller.h"
#include "mapshape.h"
#include "userfigure.h"

#include "foundation/arcmsec.h"
#include "foundation/kivbook.h"
#include "foundation/kivlayer.h"
#include "foundation/projection.h"

#include "platform/text/cp932.h"
#include "platform/win/clipboard.h"
#include "platform/win/messagebox.h"
#include "platform/win/wnd.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vstrnct2 {

namespace {

// Texts, figures and search results are kept in separate lists, and the affected part of the
// window is invalidated as they change. Texts and figures are wrapped in a CKivOverlayRef whose
// handle goes back to the host, and later calls find the entry again by that handle. A text whose
// icon has not arrived shows the default record and notes what it awaits, until OnIconDataReady
// lets it take the real one. Selected entries are held by plain pointers, so deletion has to clear
// those first.
constexpr LONG kSmallIcon = 1;
constexpr int kSmallIconSide = 16;
constexpr int kLargeIconSide = 32;

CLatLong FoldedMsec(LONG latitude, LONG longitude) { return Folded(MsecToLatLong(latitude, longitude)); }

// A host's value on a text or figure; FALSE for an unknown id.
BOOL SetEntryData(CKivOverlayList& list, LONG id, LONG data)
{
    // The cast gives null both for an unknown id and for an entry of another type, so one test
    // covers the two.
    auto* const entry = dynamic_cast<CKivOverlayRef*>(list.FromHandle(id));
    if (!entry)
        return FALSE;
    entry->SetData(data);
    return TRUE;
}

void ShowClipboardFailure(const char* text)
{
    AfxMessageBox(platform::text::Cp932Literal(text).c_str(), MB_OK);
}

} // namespace

void CKivMapEngine::SetSelectedText(int slot, CMapObject* text)
{
    CMapObject*& held = m_pSelectedText[slot];
    // Both slots may hold the same text. If slots 0 and 1 hold A and slot 0 is given B, A keeps
    // its selected flag because slot 1 still holds it. The slot must be 0 or 1 for 1 - slot to
    // name the other.
    if (held && held != m_pSelectedText[1 - slot])
        held->SetSelected(FALSE);
    held = text;
    if (text)
        text->SetSelected(TRUE);
}

void CKivMapEngine::SetSelectedFigure(CMapObject* figure)
{
    // Clearing comes before setting, so choosing the same figure again leaves it selected.
    if (m_pSelectedFigure)
        m_pSelectedFigure->SetSelected(FALSE);
    m_pSelectedFigure = figure;
    if (figure)
        figure->SetSelected(TRUE);
}

void CKivMapEngine::RedrawEntry(CMapObject* entry, BOOL erase)
{
    CWnd* const window = m_pControl->GetWindow();
    if (!entry || !window || !window->GetSafeHwnd())
        return;
    // Without a view there is nothing to work out the entry's own area, so the whole window is
    // redrawn, as it is when erasing is asked for.
    if (erase || !m_pView)
        window->Invalidate(erase);
    else
        m_pView->InvalidateGraphic(entry);
}

LONG CKivMapEngine::AddText(LONG latitude, LONG longitude, const CString& title, SHORT position, BOOL pullout,
                            LONG textLatitude, LONG textLongitude, LONG iconId, LONG iconType)
{
    if (!m_pScroller || !m_pBook)
        return 0;
    const CLatLong point = FoldedMsec(latitude, longitude);
    // Held by a unique_ptr so that the return below, for a place without a map, frees the shape.
    auto shape = std::make_unique<CMapShape>(point, title, TRUE, nullptr);
    // Icon id 0 means no icon. An iconType other than 1 gives the 32-pixel size.
    if (iconId != 0)
        GiveIcon(*shape, static_cast<DWORD>(iconId), iconType == kSmallIcon ? kSmallIconSide : kLargeIconSide);
    shape->SetAlignment(static_cast<UINT>(position));
    if (pullout)
        shape->SetLabelPosition(TRUE, FoldedMsec(textLatitude, textLongitude));
    // Only where the book has a map; the view stays on its blocks.
    CShownBlocks asked = m_shownBlocks;
    if (!FindLayerBlock(asked, *m_pBook, point, lmMostWide, 0.0))
        return 0;
    // The shape is released to its entry only here, after the last check that can refuse the text.
    auto* const entry = new CKivOverlayRef(shape.release());
    m_textList.Add(entry);
    RedrawEntry(entry, TRUE);
    return m_textList.GetHandle(entry);
}

const CIconRecord* CKivMapEngine::GiveIcon(CMapMark& label, DWORD id, int side)
{
    const CIconRecord* const icon = UseIcon(id, side, side);
    if (!icon)
        return nullptr;
    label.SetIconMark(icon);
    // The default record stands in for an icon still to come, so the mark notes the id and side to
    // ask for again.
    if (icon == &m_pIconCache->m_defaultIcon)
        label.GetIconMark()->Await(id, side);
    return icon;
}

BOOL CKivMapEngine::TakeArrivedIcon(CMapMark& label, DWORD id)
{
    CMapIconMark* const mark = label.GetIconMark();
    const DWORD awaited = mark ? mark->GetAwaitedIcon() : 0;
    if (awaited == 0)
        return FALSE;
    const auto& ids = m_pIconCache->m_aIconIds;
    // binary_search relies on m_aIconIds being in ascending order. An awaited id no longer in the
    // list is given up here, before it is compared with the arrived one, so an arrival also ends
    // waits for icons that have since been removed.
    if (!std::binary_search(ids.begin(), ids.end(), awaited)) {
        mark->Await(0, 0);
        return FALSE;
    }
    if (awaited != id)
        return FALSE;
    // The awaited side is read before GiveIcon runs and sets a new icon on the label, so the icon
    // comes in the size first asked for.
    return GiveIcon(label, id, mark->GetAwaitedSide()) != nullptr;
}

// A download ends after the labels that show the icon were made: they
// show the default record until it comes, and each takes it here.
LRESULT CKivMapEngine::OnIconDataReady(WPARAM wParam, LPARAM)
{
    const auto id = static_cast<DWORD>(wParam);
    for (int i = 0; i < m_textList.GetCount(); ++i) {
        auto* const entry = dynamic_cast<CKivOverlayRef*>(m_textList.GetAt(i));
        // Entries that are not refs, or whose object is not a mark, yield null and are passed
        // over.
        auto* const label = entry ? dynamic_cast<CMapMark*>(entry->GetObject()) : nullptr;
        if (label && TakeArrivedIcon(*label, id))
            RedrawEntry(entry, TRUE);
    }
    if (m_pScriptControl)
        m_pScriptControl->IconArrived(id);
    return 0;
}

const CIconRecord* CKivMapEngine::UseIcon(DWORD id, int cx, int cy)
{
    const CIconRecord* icon = m_pIconCache->GetIcon(id, cx, cy);
    // The id counts as used even when the record is the default one, which keeps
    // ForgetRegisteredIcons from removing an icon that a label awaits.
    if (icon)
        m_usedIcons.insert(id);
    return icon;
}

// Texts and marks point into the cache's records, so an icon once given
// out stays until the engine ends, whether or not what showed it lives.
void CKivMapEngine::ForgetRegisteredIcons()
{
    // A copy is walked, so that removing icons cannot disturb the loop.
    const std::vector<DWORD> ids = m_pIconCache->m_aIconIds;
    for (const DWORD id : ids)
        if (id >= CNamedIconCache::kFirstId && id <= CNamedIconCache::kLastId && !m_usedIcons.contains(id))
            m_pIconCache->RemoveIcon(id);
}

LONG CKivMapEngine::ListFigure(CUserFigure* figure, BOOL keepStyle)
{
    // With keepStyle the figure takes the engine's style of this moment; otherwise it is given
    // none here.
    if (keepStyle)
        figure->SetStyle(TRUE, m_style);
    auto* const entry = new CKivOverlayRef(figure);
    m_figureList.Add(entry);
    // Hidden figures are listed too and get their handle, but need no redraw.
    if (m_pView && m_bVisibleFigure)
        m_pView->InvalidateGraphic(entry);
    return m_figureList.GetHandle(entry);
}

LONG CKivMapEngine::AddPointFigure(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                                   const VARIANT& keepStyle, bool polygon)
{
    const std::optional<BOOL> keep = VariantToKeepStyle(keepStyle);
    // An empty optional means the keepStyle argument could not be read, which refuses the figure.
    // One point is enough, for a polygon as well.
    if (!m_pBook || !keep || points < 1)
        return 0;
    const CLongArrayAccess latitudeArray(latitudes, points);
    const CLongArrayAccess longitudeArray(longitudes, points);
    if (!latitudeArray.IsLocked() || !longitudeArray.IsLocked() || !latitudeArray.HoldsLongs() ||
        !longitudeArray.HoldsLongs())
        return 0;
    // The figure constructors take plain LONG arrays; these copies live only until this call
    // returns.
    std::vector<LONG> lats(static_cast<size_t>(points));
    std::vector<LONG> longs(static_cast<size_t>(points));
    for (LONG i = 0; i < points; ++i) {
        lats[static_cast<size_t>(i)] = latitudeArray.Get(i);
        longs[static_cast<size_t>(i)] = longitudeArray.Get(i);
    }
    // Casting one branch to the base class gives the conditional expression its common type.
    CUserFigure* const figure = polygon ? static_cast<CUserFigure*>(new CUserPolygon(lats.data(), longs.data(), points))
                                        : new CUserPolyline(lats.data(), longs.data(), points);
    return ListFigure(figure, *keep);
}

LONG CKivMapEngine::AddPolyline(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                                const VARIANT& keepStyle)
{
    return AddPointFigure(latitudes, longitudes, points, keepStyle, false);
}

LONG CKivMapEngine::AddPolygon(const VARIANT& latitudes, const VARIANT& longitudes, SHORT points,
                               const VARIANT& keepStyle)
{
    return AddPointFigure(latitudes, longitudes, points, keepStyle, true);
}

LONG CKivMapEngine::AddCircle(LONG latitude, LONG longitude, double radius, const VARIANT& keepStyle)
{
    const std::optional<BOOL> keep = VariantToKeepStyle(keepStyle);
    const CKivProjection* projection = GetProjection();
    if (!m_pBook || !keep || !projection)
        return 0;
    const CDblPoint centre = projection->LatLongToPlane(FoldedMsec(latitude, longitude));
    // The circle is stored as the corners of the square around it. A plane centre of (1000, 2000)
    // with radius 500 gives (500, 1500) and (1500, 2500), each turned back into degrees.
    const CLatLong corner1 = Folded(projection->PlaneToLatLong(CDblPoint(centre.x - radius, centre.y - radius)));
    const CLatLong corner2 = Folded(projection->PlaneToLatLong(CDblPoint(centre.x + radius, centre.y + radius)));
    return ListFigure(new CUserCircle(corner1, corner2), *keep);
}

LONG CKivMapEngine::AddRect(LONG topLatitude, LONG leftLongitude, LONG bottomLatitude, LONG rightLongitude,
                            const VARIANT& keepStyle)
{
    const std::optional<BOOL> keep = VariantToKeepStyle(keepStyle);
    if (!m_pBook || !keep)
        return 0;
    // The corners are used as given, so unlike AddCircle this needs no projection.
    return ListFigure(
        new CUserRect(FoldedMsec(topLatitude, leftLongitude), FoldedMsec(bottomLatitude, rightLongitude)), *keep);
}

BOOL CKivMapEngine::DeleteText(LONG textId)
{
    CMapObject* const entry = m_textList.FromHandle(textId);
    if (!entry)
        return FALSE;
    // Both slots are checked, since they may hold the same text. A pointer left behind would be
    // used by the next SetSelectedText after the entry has gone.
    for (int slot = 0; slot < 2; ++slot)
        if (m_pSelectedText[slot] == entry)
            m_pSelectedText[slot] = nullptr;
    // The redraw must be asked for while the entry is still in the list; after Remove the pointer
    // must not be used.
    RedrawEntry(entry, FALSE);
    return m_textList.Remove(entry);
}

BOOL CKivMapEngine::DeleteFigure(LONG figureId)
{
    CMapObject* const entry = m_figureList.FromHandle(figureId);
    if (!entry)
        return FALSE;
    // The pointer is simply dropped, without clearing the selected flag, because the entry is
    // about to be removed.
    if (m_pSelectedFigure == entry)
        m_pSelectedFigure = nullptr;
    RedrawEntry(entry, FALSE);
    return m_figureList.Remove(entry);
}

BOOL CKivMapEngine::SetTextData(LONG textId, LONG data) { return SetEntryData(m_textList, textId, data); }

LONG CKivMapEngine::GetTextData(LONG textId) const
{
    // FromHandle's null for an unknown id is passed on, so the answer in that case is GetData's.
    return m_textList.GetData(m_textList.FromHandle(textId));
}

BOOL CKivMapEngine::SetFigureData(LONG figureId, LONG data) { return SetEntryData(m_figureList, figureId, data); }

LONG CKivMapEngine::GetFigureData(LONG figureId) const
{
    return m_figureList.GetData(m_figureList.FromHandle(figureId));
}

BOOL CKivMapEngine::SetTextEnable(LONG textId, BOOL enable)
{
    CMapObject* const entry = m_textList.FromHandle(textId);
    if (!entry)
        return FALSE;
    // Invalidated before and after the change, so that the area the text takes up in either state
    // is redrawn.
    RedrawEntry(entry, FALSE);
    entry->SetEnabled(enable);
    RedrawEntry(entry, FALSE);
    return TRUE;
}

BOOL CKivMapEngine::GetTextEnable(LONG textId) const
{
    const CMapObject* const entry = m_textList.FromHandle(textId);
    // FALSE stands for an unknown id as well as for a disabled text.
    return entry ? entry->IsEnabled() : FALSE;
}

BOOL CKivMapEngine::SetFigureEnable(LONG figureId, BOOL enable)
{
    CMapObject* const entry = m_figureList.FromHandle(figureId);
    if (!entry)
        return FALSE;
    RedrawEntry(entry, FALSE);
    entry->SetEnabled(enable);
    RedrawEntry(entry, FALSE);
    return TRUE;
}

BOOL CKivMapEngine::GetFigureEnable(LONG figureId) const
{
    const CMapObject* const entry = m_figureList.FromHandle(figureId);
    return entry ? entry->IsEnabled() : FALSE;
}

CMapObject* CKivMapEngine::AddResultText(double latitude, double longitude, const CString& text)
{
    // Takes degrees, not milliseconds of arc, and does not fold them. The label goes into the list
    // without a CKivOverlayRef, and the caller gets a pointer instead of a handle.
    auto* const label = new CMapShape(CLatLong(latitude, longitude), text, TRUE, nullptr);
    m_resultList.Add(label);
    if (m_pView && m_bVisibleResult)
        m_pView->InvalidateGraphic(label);
    return label;
}

void CKivMapEngine::ClearResults()
{
    m_resultList.RemoveAll();
    CWnd* const window = m_pControl->GetWindow();
    // Hidden results leave nothing on the screen to wipe.
    if (m_bVisibleResult && window && window->GetSafeHwnd())
        window->Invalidate(TRUE);
}

void CKivMapEngine::SetVisibleResult(BOOL visible)
{
    // No redraw when the setting does not change.
    if (visible == m_bVisibleResult)
        return;
    m_bVisibleResult = visible;
    CWnd* const window = m_pControl->GetWindow();
    if (window && window->GetSafeHwnd())
        window->Invalidate(TRUE);
}

BOOL CKivMapEngine::CopyToClipboard(const RECT& rect)
{
    CWnd* const window = m_pControl->GetWindow();
    if (!window || !window->GetSafeHwnd())
        return FALSE;
    // From here on, each way out has to close the clipboard, or other programs could not open it.
    if (!OpenClipboard(window->GetSafeHwnd())) {
        ShowClipboardFailure("クリップボードのオープンに失敗しました。");
        return FALSE;
    }
    // Emptying also makes this window the clipboard's owner, which must happen before data is set.
    if (!EmptyClipboard()) {
        ShowClipboardFailure("クリップボードの初期化に失敗しました。");
        CloseClipboard();
        return FALSE;
    }
    if (!m_pView) {
        CloseClipboard();
        return FALSE;
    }
    const HGLOBAL dib = m_pView->GetMapDib(&rect);
    if (!dib) {
        ShowClipboardFailure("クリップボード用のビットマップ作成に失敗しました。");
        CloseClipboard();
        return FALSE;
    }
    // On success the system owns the memory and it must not be freed here; on failure it still
    // belongs to this method, hence the GlobalFree.
    if (!SetClipboardData(CF_DIB, dib)) {
        GlobalFree(dib);
        ShowClipboardFailure("クリップボードへのコピーに失敗しました。");
        CloseClipboard();
        return FALSE;
    }
    CloseClipboard();
    return TRUE;
}

} // namespace vstrnct2
