#include "mpsobjectlist.h"

#include "drawstyle.h"
#include "kivmapengine.h"
#include "mapshape.h"
#include "userfigure.h"

#include "foundation/arcmsec.h"
#include "foundation/freenumber.h"
#include "foundation/genretable.h"

#include <algorithm>
#include <limits>

namespace vstrnct2 {

namespace {

constexpr DWORD kDefaultPointIcon = 13000;  // 16 x 16
constexpr DWORD kMissingIcon = 10010;       // 32 x 32

// The genre's hatch styles 0 to 5 and its solid fill, as fill styles of
// the control's drawing style (hatch n over what lies below).
SHORT FillStyleOf(int areaStyle)
{
    constexpr SHORT kHatches[] = {8, 9, 11, 10, 12, 13};
    if (areaStyle == kGenreAreaFill)
        return 0;
    return areaStyle >= 0 && areaStyle < 6 ? kHatches[areaStyle] : SHORT{10};
}

// The genre table's records say "none" until a script's "pointstyle"
// names a mark.
bool HasOwnMarkName(const CGenreStyle& genre)
{
    return !genre.m_strMarkName.IsEmpty() && genre.m_strMarkName.str() != "none";
}

CDrawStyle LineStyleOf(const CGenreStyle& genre)
{
    CDrawStyle style;
    style.m_nLineColor = static_cast<LONG>(genre.m_crLine);
    style.m_nLineWidth = static_cast<SHORT>(genre.m_nLineWidth);
    style.m_nPenStyle = genre.m_nLineStyle;
    return style;
}

CDrawStyle AreaStyleOf(const CGenreStyle& genre)
{
    CDrawStyle style;
    style.m_nLineColor = static_cast<LONG>(genre.m_crBorder);
    style.m_nLineWidth = static_cast<SHORT>(genre.m_nBorderWidth);
    style.m_nPenStyle = genre.m_nBorderStyle;
    style.m_nFillColor = style.m_nHatchColor = static_cast<LONG>(genre.m_crArea);
    style.m_nFillStyle = FillStyleOf(genre.m_nAreaStyle);
    return style;
}

// A position taken to whole milliseconds of arc and back, as the bounds
// are kept.
double ThroughMsec(double degrees) { return MsecToDegrees(DegreesToMsec(degrees)); }

} // namespace

CMPSObject::CMPSObject() = default;
CMPSObject::~CMPSObject() = default;

void CMPSObject::Attach(int kind, std::unique_ptr<CUserFigure> shape, std::unique_ptr<CMapShape> mark)
{
    m_nKind = kind;
    m_pShape = std::move(shape);
    m_pMark = std::move(mark);
    if (!m_pMark) {
        m_strName.Empty();
    } else {
        m_position1 = m_position2 = m_pMark->GetPosition();
        m_strName = m_pMark->GetText();
        m_nLatitudeMs = DegreesToMsec(m_position1.latitude);
        m_nLongitudeMs = DegreesToMsec(m_position1.longitude);
    }
    if (m_pShape)
        m_pShape->GetCorners(&m_position1, &m_position2);
}

CMPSObjectList::CMPSObjectList(CKivMapEngine* engine, CGenreTable* genres) : m_pEngine(engine), m_pGenres(genres) {}

CMPSObjectList::~CMPSObjectList() { RemoveAll(); }

// A script may give an object the largest id there is: those filed after
// it without an id of their own take the lowest one no object holds.
void CMPSObjectList::File(CMPSObject& object)
{
    if (object.m_nId == 0) {
        object.m_nId = TakeNumberAboveHeld<LONG>(m_nNextId, 1, m_objects, [](const auto& held) { return held->m_nId; })
                           .value_or(0);
    } else if (m_nNextId <= object.m_nId) {
        m_nNextId = object.m_nId == std::numeric_limits<LONG>::max() ? object.m_nId : object.m_nId + 1;
    }
    if (object.m_nKind >= 0 && object.m_nKind < 5)
        object.m_nSequence = m_nSequence[object.m_nKind]++;
    ApplyStyle(object);
}

void CMPSObjectList::AddTail(std::unique_ptr<CMPSObject> object)
{
    File(*object);
    m_objects.push_back(std::move(object));
    Rebuild();
}

void CMPSObjectList::AddHead(std::unique_ptr<CMPSObject> object)
{
    File(*object);
    m_objects.insert(m_objects.begin(), std::move(object));
    Rebuild();
}

void CMPSObjectList::ApplyStyle(CMPSObject& object)
{
    if (!m_pGenres)
        return;
    const CGenreStyle* style = &m_pGenres->Lookup(object.m_nGenre);
    if (CMapShape* mark = object.GetMark()) {
        if (object.m_nKind == mpsPoint && m_pEngine && m_pEngine->GetIconCache()) {
            // A genre that names a mark of its own but no icon number shows
            // no icon; one that names none shows the small default mark. An
            // unknown icon leaves the mark as it was.
            if (style->m_nMarkNumber == 0) {
                if (!HasOwnMarkName(*style))
                    m_pEngine->GiveIcon(*mark, kDefaultPointIcon, 16);
            } else if (style->m_nMarkNumber > 0) {
                m_pEngine->GiveIcon(*mark, static_cast<DWORD>(style->m_nMarkNumber), style->m_nIconSize);
            } else {
                m_pEngine->GiveIcon(*mark, kMissingIcon, 32);
            }
        }
        mark->SetTextColor(style->m_crText);
        mark->SetFrameColor(style->m_crText);
        // plain: no frame, no fill; frame#1: a frame; frame#2: filled.
        mark->SetFrameKind(style->m_nTextStyle == 0 ? 0 : 1);
        mark->SetFilled(style->m_nTextStyle != 0 && style->m_nTextStyle != 1);
    }
    if (CUserFigure* shape = object.GetShape())
        shape->SetStyle(TRUE, object.m_nKind == mpsLine ? LineStyleOf(*style) : AreaStyleOf(*style));
}

// Figures are drawn first, the one filed last on top (figures are filed
// at the head), and every label above every figure.
void CMPSObjectList::Rebuild()
{
    m_drawList.clear();
    for (auto object = m_objects.rbegin(); object != m_objects.rend(); ++object) {
        if ((*object)->GetShape())
            m_drawList.push_back((*object)->GetShape());
    }
    for (const auto& object : m_objects) {
        if (object->GetMark())
            m_drawList.push_back(object->GetMark());
    }

    m_minimum = m_maximum = CLatLong();
    bool first = true;
    for (const auto& object : m_objects) {
        const double lat1 = ThroughMsec(object->m_position1.latitude);
        const double long1 = ThroughMsec(object->m_position1.longitude);
        const double lat2 = ThroughMsec(object->m_position2.latitude);
        const double long2 = ThroughMsec(object->m_position2.longitude);
        if (first) {
            m_minimum = CLatLong(lat1, long1);
            m_maximum = CLatLong(lat2, long2);
            first = false;
            continue;
        }
        m_minimum = CLatLong(std::min(m_minimum.latitude, lat1), std::min(m_minimum.longitude, long1));
        m_maximum = CLatLong(std::max(m_maximum.latitude, lat2), std::max(m_maximum.longitude, long2));
    }
}

void CMPSObjectList::SetGroupStyle(std::unique_ptr<CGenreStyle> record, LONGLONG code)
{
    if (record)
        m_pGenres->SetAt(record.release(), code);
    for (const auto& object : m_objects) {
        if (object->m_nGenre == code)
            ApplyStyle(*object);
    }
    Rebuild();
}

BOOL CMPSObjectList::TakeArrivedIcon(DWORD iconId)
{
    BOOL changed = FALSE;
    for (const auto& object : m_objects) {
        if (CMapShape* mark = object->GetMark(); mark && m_pEngine)
            changed |= m_pEngine->TakeArrivedIcon(*mark, iconId);
    }
    return changed;
}

void CMPSObjectList::RemoveAll()
{
    m_drawList.clear();
    m_objects.clear();
    m_strTheme.Empty();
    m_strMessage.Empty();
}

void CMPSObjectList::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    for (CMapObject* item : m_drawList)
        item->Draw(pDC, projection, mapper);
}

} // namespace vstrnct2
