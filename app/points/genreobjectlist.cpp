/*
 * Keeps the genre objects and, beside them, a list of raw pointers to their graphics in drawing
 * order. An added object goes through Adopt, which numbers and styles it, and then ShowAdded,
 * which puts its graphics in place; removal and restyling rebuild the drawing list through
 * RefreshVisible. The pointers belong to the objects, so the list must be rebuilt or cleared
 * before the next drawing once an object is deleted. The extent is kept in whole milliseconds of
 * arc, with a copy in degrees for the readers.
 */
#include "genreobjectlist.h"

#include "genrehost.h"

#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "foundation/arcmsec.h"
#include "foundation/freenumber.h"
#include "foundation/iconcache.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// The icon that stands for a named icon at the size the named icons are
// asked for.
constexpr DWORD kNamedIconNumber = 10010;

// Needs an object with a mark. The size is the record's own where there is one: a 32 by 32 icon
// found for a request of 48 is noted as 32 by 32, and cx and cy count only for a missing icon.
void SetMarkIcon(CGenreObject& object, const CIconRecord* pRecord, int cx, int cy)
{
    CGenreMarkIcon& icon = object.MarkIcon();
    // A missing icon leaves the handle empty, which the mark draws as the
    // default point icon.
    icon.hIcon = pRecord ? pRecord->m_hIcon : 0;
    icon.size = pRecord ? SIZE{pRecord->m_nWidth, pRecord->m_nHeight} : SIZE{cx, cy};
    object.m_pMark->SetIcon(&icon.hIcon, &icon.size);
}

void StylePointIcon(CGenreObject& object, const CGenreStyle& style, IGenreHost* pHost)
{
    if (style.m_nMarkNumber == 0) {
        if (object.m_pMark->GetText().IsEmpty())
            SetMarkIcon(object, nullptr, 32, 32);
        else if (object.m_pMark->GetIcon())
            object.m_pMark->SetIcon(nullptr, nullptr);
        return;
    }
    CNamedIconCache* pIcons = pHost ? pHost->GetGenreIcons() : nullptr;
    if (!pIcons)
        return;
    if (style.m_nMarkNumber > 0) {
        const int size = style.m_nIconSize;
        SetMarkIcon(object, pIcons->GetBestIcon(static_cast<DWORD>(style.m_nMarkNumber), size, size), size, size);
    } else {
        SetMarkIcon(object, pIcons->GetBestIcon(kNamedIconNumber, 32, 32), 32, 32);
    }
}

void StyleArea(CUserFigure& figure, const CGenreStyle& style)
{
    figure.m_nKind = CUserFigure::kArea;
    figure.m_bVertex = 0;
    figure.m_bFrame = 0;
    figure.m_bFill = style.m_nAreaStyle == kGenreAreaFill;
    // Exactly one of fill and hatch is on. The area style is handed on as the hatch style in both
    // cases, but with fill chosen the hatch flag is off.
    figure.m_bHatch = !figure.m_bFill;
    figure.m_crLine = style.m_crBorder;
    figure.m_crFill = style.m_crArea;
    figure.m_crHatch = style.m_crArea;
    figure.m_nHatchStyle = style.m_nAreaStyle;
    figure.m_nLineWidth = style.m_nBorderWidth;
    figure.m_nPenStyle = style.m_nBorderStyle;
}

void StyleCircle(CMapGeoRect& figure, const CGenreStyle& style)
{
    figure.SetVisible(1);
    figure.m_bFill = style.m_nAreaStyle == kGenreAreaFill;
    figure.m_bHatch = !figure.m_bFill;
    figure.m_crLine = style.m_crBorder;
    figure.m_crFill = style.m_crArea;
    figure.m_crHatch = style.m_crArea;
    figure.m_nHatchStyle = style.m_nAreaStyle;
    figure.m_nLineWidth = style.m_nBorderWidth;
    figure.m_nPenStyle = style.m_nBorderStyle;
}

void StyleObject(CGenreObject& object, const CGenreStyle& style, IGenreHost* pHost)
{
    if (CMapShape* pMark = object.m_pMark) {
        if (object.m_nKind == CGenreObject::kPoint)
            StylePointIcon(object, style, pHost);
        pMark->m_bPointer = 0;
        pMark->m_crFrame = style.m_crText;
        pMark->m_crPointer = style.m_crText;
        pMark->m_nFrameStyle = style.m_nTextStyle >= 1 ? CMapShape::kBox : CMapShape::kNoFrame;
        pMark->m_bFilledBox = style.m_nTextStyle == 2;
    }
    switch (object.m_nKind) {
    case CGenreObject::kLine:
        if (auto* pFigure = dynamic_cast<CUserFigure*>(object.m_pFigure)) {
            pFigure->m_nKind = CUserFigure::kLine;
            pFigure->m_bVertex = 0;
            pFigure->m_bFrame = 0;
            pFigure->m_crLine = style.m_crLine;
            pFigure->m_nLineWidth = style.m_nLineWidth;
            pFigure->m_nPenStyle = style.m_nLineStyle;
        }
        break;
    case CGenreObject::kArea:
    case CGenreObject::kRect:
        if (auto* pFigure = dynamic_cast<CUserFigure*>(object.m_pFigure))
            StyleArea(*pFigure, style);
        break;
    case CGenreObject::kCircle:
        if (auto* pFigure = dynamic_cast<CMapGeoRect*>(object.m_pFigure))
            StyleCircle(*pFigure, style);
        break;
    default:
        return;
    }
    // Passes the object's own graphics back in, so that the corners are read from the figure
    // again. The name is reset as well, to the mark's text or to nothing without a mark, so a name
    // set apart from the mark does not outlast a restyle. Points have returned above and keep
    // theirs.
    object.Init(object.m_nKind, object.m_pFigure, object.m_pMark);
}

} // namespace

void ApplyGenreStyle(CGenreObject& object, const CGenreTable& table, IGenreHost* pHost)
{
    StyleObject(object, table.Lookup(object.m_llGenre), pHost);
}

CGenreObjectList::CGenreObjectList(CGenreTable* pTable, IGenreHost* pHost) : m_pTable(pTable), m_pHost(pHost) {}

CGenreObjectList::~CGenreObjectList() = default;

// Runs before the object enters m_objects, so the search for a free id sees only the earlier
// objects. An object that brings id 7 while the next id is 5 moves the next one to 8; a lower id
// is taken as it is, without a check for duplicates. If the search yields no number, the id stays
// 0.
const CGenreStyle& CGenreObjectList::Adopt(CGenreObject* pObject)
{
    if (pObject->m_llId != 0) {
        // At the largest value the next id stays where it is, since adding one would overflow.
        if (m_llNextId <= pObject->m_llId)
            m_llNextId = pObject->m_llId == LLONG_MAX ? LLONG_MAX : pObject->m_llId + 1;
    } else {
        // A script may give an object the largest ID there is: those added
        // after it must not share it.
        pObject->m_llId =
            TakeNumberAboveHeld<LONGLONG>(m_llNextId, 1, m_objects, [](const auto& held) { return held->m_llId; })
                .value_or(0);
    }
    // Replaces a serial the object may have brought. Removing an object does not give its number
    // back.
    pObject->m_nSerial = NextSerial(pObject->m_nKind)++;
    const CGenreStyle& style = m_pTable->Lookup(pObject->m_llGenre);
    StyleObject(*pObject, style, m_pHost);
    return style;
}

// Returns a reference so that Adopt can use the number and raise it in one step. For a kind
// outside the five, try_emplace keeps a counter that exists and starts a new one at 1.
int& CGenreObjectList::NextSerial(int nKind)
{
    if (nKind >= 0 && static_cast<size_t>(nKind) < m_nextKindSerials.size())
        return m_nextKindSerials[static_cast<size_t>(nKind)];
    return m_nextOtherSerials.try_emplace(nKind, 1).first->second;
}

// Gives 1 for an unknown kind without making a counter, the same number NextSerial would start
// with.
int CGenreObjectList::GetNextSerial(int nKind) const
{
    if (nKind >= 0 && static_cast<size_t>(nKind) < m_nextKindSerials.size())
        return m_nextKindSerials[static_cast<size_t>(nKind)];
    const auto next = m_nextOtherSerials.find(nKind);
    return next == m_nextOtherSerials.end() ? 1 : next->second;
}

void CGenreObjectList::AddTail(CGenreObject* pObject)
{
    const CGenreStyle& style = Adopt(pObject);
    // The object must be stored before ShowAdded, which takes a list of one as the sign to start
    // the extent anew.
    m_objects.emplace_back(pObject);
    ShowAdded(*pObject, style, false);
}

void CGenreObjectList::AddHead(CGenreObject* pObject)
{
    const CGenreStyle& style = Adopt(pObject);
    m_objects.emplace_front(pObject);
    ShowAdded(*pObject, style, true);
}

// A rebuild puts the figures of the shapes first, in reverse list order,
// and then the marks (and the figures of points) in list order; an object
// chosen to be on top was moved to the tail, so that order holds after any
// rebuild.
void CGenreObjectList::ShowAdded(CGenreObject& object, const CGenreStyle& style, bool bAtHead)
{
    ResolvePointIcon(object, style);
    const bool leading = object.m_pFigure && object.m_nKind != CGenreObject::kPoint;
    if (bAtHead) {
        // The place between the shapes' figures and the marks. With shapes A and B the order is
        // figure B, figure A, mark A, mark B; a shape N added at the head gives figure B, figure
        // A, figure N, mark N, mark A, mark B, just as a rebuild would.
        auto at = m_visible.begin() + static_cast<std::ptrdiff_t>(m_nLeadingFigures);
        if (leading)
            at = m_visible.insert(at, object.m_pFigure) + 1;
        if (object.m_pMark)
            at = m_visible.insert(at, object.m_pMark) + 1;
        if (object.m_pFigure && !leading)
            m_visible.insert(at, object.m_pFigure);
    } else {
        if (object.m_pMark)
            m_visible.push_back(object.m_pMark);
        if (leading)
            m_visible.push_front(object.m_pFigure);
        else if (object.m_pFigure)
            m_visible.push_back(object.m_pFigure);
    }
    m_nLeadingFigures += leading;
    // RemoveAll leaves the old extent standing, so the first object has to replace it instead of
    // widening it.
    if (m_objects.size() == 1) {
        ComputeExtent();
    } else {
        WidenExtent(object);
    }
}

void CGenreObjectList::ResolvePointIcon(CGenreObject& object, const CGenreStyle& style)
{
    if (!object.m_pMark || object.m_nKind != CGenreObject::kPoint || style.m_nMarkNumber == 0)
        return;
    CNamedIconCache* pIcons = m_pHost ? m_pHost->GetGenreIcons() : nullptr;
    if (!pIcons)
        return;
    const int size = style.m_nIconSize;
    if (style.m_nMarkNumber < 0)
        SetMarkIcon(object, pIcons->GetIcon(style.m_strMarkName, size, size), size, size);
    else if (!object.MarkIcon().hIcon)
        SetMarkIcon(object, pIcons->GetBestIcon(static_cast<DWORD>(style.m_nMarkNumber), size, size), size, size);
}

BOOL CGenreObjectList::Remove(int nKind, int nSerial)
{
    const auto found = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& object) {
        return object->m_nKind == nKind && object->m_nSerial == nSerial;
    });
    if (found == m_objects.end())
        return FALSE;
    // This deletes the object's graphics while m_visible still points at them, so the rebuild has
    // to follow directly.
    m_objects.erase(found);
    RefreshVisible(nullptr);
    return TRUE;
}

void CGenreObjectList::SetGroupStyle(CGenreStyle* pStyle, LONGLONG code)
{
    m_pTable->SetAt(pStyle, code);
    for (const auto& object : m_objects)
        if (object->m_llGenre == code)
            ApplyGenreStyle(*object, *m_pTable, m_pHost);
    RefreshVisible(nullptr);
}

// The chosen object's mark is held back during the walk and added last. If that object has no mark
// or is not in the list, nothing is moved.
void CGenreObjectList::RefreshVisible(CGenreObject* pTop)
{
    m_visible.clear();
    m_nLeadingFigures = 0;
    auto top = m_objects.end();
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        CGenreObject& object = **it;
        if (object.m_pMark) {
            // At every rebuild, which an icon's arrival brings too.
            if (object.m_nKind == CGenreObject::kPoint)
                ResolvePointIcon(object, m_pTable->Lookup(object.m_llGenre));
            if (&object == pTop)
                top = it;
            else
                m_visible.push_back(object.m_pMark);
        }
        if (object.m_pFigure) {
            if (object.m_nKind == CGenreObject::kPoint) {
                m_visible.push_back(object.m_pFigure);
            } else {
                m_visible.push_front(object.m_pFigure);
                ++m_nLeadingFigures;
            }
        }
    }
    if (top != m_objects.end()) {
        m_visible.push_back((*top)->m_pMark);
        // Choosing B in A, B, C gives A, C, B. Only the owning pointers move, so the graphics in
        // m_visible stay valid.
        std::rotate(top, std::next(top), m_objects.end());
    }
    ComputeExtent();
}

void CGenreObjectList::ComputeExtent()
{
    if (m_objects.empty())
        return;
    // The limits start reversed, so that the first object sets all four.
    m_nSouth = m_nWest = INT32_MAX;
    m_nNorth = m_nEast = INT32_MIN;
    for (const auto& object : m_objects)
        WidenExtent(*object);
    SetExtentDegrees();
}

// Relies on the order of the corners: south and west come from corner1 alone, north and east from
// corner2 alone. Swapped corners would leave the extent too small.
void CGenreObjectList::WidenExtent(const CGenreObject& object)
{
    const LONG south1 = DegreesToMsec(object.m_corner1.latitude);
    const LONG west1 = DegreesToMsec(object.m_corner1.longitude);
    // A point's corners are one position: converted once.
    const bool single = object.m_corner2.latitude == object.m_corner1.latitude &&
                        object.m_corner2.longitude == object.m_corner1.longitude;
    const LONG south = std::min(m_nSouth, south1);
    const LONG west = std::min(m_nWest, west1);
    const LONG north = std::max(m_nNorth, single ? south1 : DegreesToMsec(object.m_corner2.latitude));
    const LONG east = std::max(m_nEast, single ? west1 : DegreesToMsec(object.m_corner2.longitude));
    // Most objects of a script fall inside the extent so far.
    if (south == m_nSouth && west == m_nWest && north == m_nNorth && east == m_nEast)
        return;
    m_nSouth = south;
    m_nWest = west;
    m_nNorth = north;
    m_nEast = east;
    SetExtentDegrees();
}

void CGenreObjectList::SetExtentDegrees()
{
    m_southWest = MsecToLatLong(m_nSouth, m_nWest);
    m_northEast = MsecToLatLong(m_nNorth, m_nEast);
}

// Later entries are drawn over earlier ones. m_bDisplay is not looked at here, so a caller has to
// test it.
void CGenreObjectList::DrawAll(CDC* pDC, CKivMap* pMap)
{
    for (CMapObject* pGraphic : m_visible)
        pGraphic->Draw(pDC, pMap);
}

void CGenreObjectList::RemoveAll()
{
    // Goes first, so that no pointer to a deleted graphic is left in the list.
    m_visible.clear();
    m_nLeadingFigures = 0;
    m_objects.clear();
    m_strTheme.Empty();
    m_strMessage.Empty();
}
