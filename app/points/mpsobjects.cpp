// The object statements of a map-server script: point, line, area, circle
// and rectangle, each one genre object with its figure and label.

#include "genreobjectlist.h"
#include "foundation/mpslanguage.h"
#include "labelpoint.h"
#include "mpsscript.h"

#include "app/map/kivmap.h"
#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "foundation/arcmsec.h"
#include "foundation/dblgeom.h"

#include <algorithm>
#include <memory>

namespace {

// The order matches the labels table in MakeRect, which is indexed by these values; a new place
// must go into both at the same position. MakeCircle accepts just the range kCenter to kLeft, so
// the four sides must stay ahead of the corners.
enum LabelPosition : int { kCenter, kTop, kRight, kBottom, kLeft, kTopRight, kBottomRight, kBottomLeft, kTopLeft };

// A position in whole milliseconds of arc, the unit the map's conversions take: 35 degrees is
// 126,000,000.
struct Msec {
    LONG latitude = 0;
    LONG longitude = 0;
};

CLatLong Degrees(const Msec& position) { return MsecToLatLong(position.latitude, position.longitude); }

// A distance in metres: "km" multiplies by 1000.
int Metres(CString text)
{
    const bool kilometres = text.Find("km") >= 0;
    text.Replace("km", "");
    // Multiplied in 64 bits and then clamped: "2km" gives 2000, while 3,000,000 km would be
    // 3,000,000,000 metres, beyond an int, and becomes 2,147,483,647.
    const LONGLONG metres = LONGLONG{MpsInteger(text)} * (kilometres ? 1000 : 1);
    return static_cast<int>(std::clamp<LONGLONG>(metres, INT32_MIN, INT32_MAX));
}

// The latitudes set the count, so the longitudes must be at least as many.
std::vector<Msec> Points(const std::vector<LONG>& latitudes, const std::vector<LONG>& longitudes)
{
    std::vector<Msec> points(latitudes.size());
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = Msec{latitudes[i], longitudes[i]};
    return points;
}

// Fails on a null map. A circle then keeps its label at the centre, and a rectangle given by its
// width or height is not made.
BOOL ToPlane(const CKivMap* pMap, const Msec& position, CDblPoint& point)
{
    return pMap && pMap->LatLongToMeter(position.latitude, position.longitude, &point.x, &point.y);
}

BOOL FromPlane(const CKivMap* pMap, const CDblPoint& point, Msec& position)
{
    return pMap && pMap->MeterToLatLong(point.x, point.y, &position.latitude, &position.longitude);
}

std::vector<CLatLong> DegreesOf(const std::vector<Msec>& positions)
{
    std::vector<CLatLong> points;
    points.reserve(positions.size());
    for (const Msec& position : positions)
        points.push_back(Degrees(position));
    return points;
}

// Halfway along the line by length. A line of no length is labelled at its
// first point: the walk would divide by a zero segment.
BOOL LineLabel(const CKivMap* pMap, const std::vector<Msec>& positions, CLatLong& label)
{
    const std::vector<CLatLong> points = DegreesOf(positions);
    if (LineLabelPoint(pMap, points, label))
        return TRUE;
    // The fallback also serves a line the map cannot place. Without a map, a line of two or more
    // points gets no label.
    if (!pMap || points.empty())
        return FALSE;
    label = points.front();
    return TRUE;
}

// Hands back the pointer it was given, so a figure can be made and filled in one expression.
// MakeLine ignores the result because it still needs the CScriptFigure type for the arrows.
CUserFigure* FigureOf(CUserFigure* pFigure, const std::vector<Msec>& points)
{
    for (const Msec& point : points)
        pFigure->AddPoint(Degrees(point));
    return pFigure;
}

// The label mark at its position; none without a text.
CMapShape* LabelMark(const CString& text, const CLatLong& position)
{
    return text.IsEmpty() ? nullptr : new CMapShape(position, text, 0);
}

// The label of a command with the key "strformat", aligned by it.
CMapShape* AlignedLabelMark(const CMPSParameters& parameters, const Msec& position)
{
    CMapShape* pMark = LabelMark(parameters.Get("str"), Degrees(position));
    if (pMark)
        pMark->m_nPlacement = MpsLabelAlignment(parameters.Get("strformat").view());
    return pMark;
}

} // namespace

// Turns one object statement into a genre object: the Make function of the command builds the
// figure and the label, and the keys common to all kinds are read here. When it returns null,
// nothing is added to the list and m_pLastObject keeps the object before.
void CMPSScript::ExecuteObject(int nCommand, const CMPSParameters& parameters)
{
    CGenreObject* pObject = nullptr;
    switch (nCommand) {
    case kMpsPoint: pObject = MakePoint(parameters); break;
    case kMpsLine: pObject = MakeLine(parameters); break;
    case kMpsArea: pObject = MakeArea(parameters); break;
    case kMpsCircle: pObject = MakeCircle(parameters); break;
    // Whatever is not one of the four commands above is taken for a rectangle, so the caller must
    // pass object commands only.
    default: pObject = MakeRect(parameters); break;
    }
    if (!pObject)
        return;
    // One buffer can serve both View calls because each result is used up before the next call may
    // overwrite it.
    std::string buffer;
    pObject->m_llId = MpsInteger64(parameters.View("oid", buffer));
    pObject->m_llGenre = ParseGenreCode(parameters.View("gid", buffer));
    parameters.Lookup("url", pObject->m_strInfo1);
    parameters.LookupText("info", pObject->m_strInfo2);
    // Points go to the end and the other kinds to the front, so a walk from the head meets the
    // shapes first, the latest before the earlier. An area A, a point P and a line L, in that
    // order, end up as L, A, P.
    if (nCommand == kMpsPoint)
        m_pList->AddTail(pObject);
    else
        m_pList->AddHead(pObject);
    m_pLastObject = pObject;
}

CGenreObject* CMPSScript::MakePoint(const CMPSParameters& parameters)
{
    Msec position;
    std::string buffer;
    if (!ParseMpsPosition(parameters.View("pos", buffer), position.latitude, position.longitude))
        return nullptr;
    // A point has no figure, so its mark is made even when "str" is empty; the other kinds go
    // through LabelMark and have no mark then.
    auto* pMark = new CMapShape(Degrees(position), parameters.Get("str"), 0);
    pMark->m_nPlacement = MpsLabelAlignment(parameters.View("strformat", buffer));
    auto* pObject = new CGenreObject;
    pObject->Init(CGenreObject::kPoint, nullptr, pMark);
    return pObject;
}

// A line or an area without a position, "pos" missing or empty, is a
// statement missing its required key: it makes nothing, where a figure of
// no points would count as one at 0 degrees north and east and stretch the
// script's extent there.
CGenreObject* CMPSScript::MakeLine(const CMPSParameters& parameters)
{
    CString text = parameters.Get("pos");
    // The signs must be out of the text before the coordinates are parsed. Remove returns how many
    // it took, wherever they stood: '>' asks for an arrow at the last point, '<' at the first, and
    // the two together at both ends.
    const bool forward = text.Remove('>') > 0;
    const bool backward = text.Remove('<') > 0;
    std::vector<LONG> latitudes, longitudes;
    if (!ParseMpsCoordinates(text, latitudes, longitudes) || latitudes.empty())
        return nullptr;
    const std::vector<Msec> points = Points(latitudes, longitudes);
    auto* pFigure = new CScriptFigure;
    FigureOf(pFigure, points);
    pFigure->m_bArrow = !m_bEditMode && (forward || backward);
    if (pFigure->m_bArrow)
        pFigure->m_nArrowMode = forward && backward ? CScriptFigure::kArrowAtBoth
                                : forward           ? CScriptFigure::kArrowAtLast
                                                    : CScriptFigure::kArrowAtFirst;
    CMapShape* pMark = nullptr;
    CLatLong label;
    const CString name = parameters.Get("str");
    // The name is tested first, so an unnamed line costs no map conversion. A label that cannot be
    // placed is left out and the line is still made.
    if (!name.IsEmpty() && LineLabel(Map(), points, label))
        pMark = LabelMark(name, label);
    auto* pObject = new CGenreObject;
    pObject->Init(CGenreObject::kLine, pFigure, pMark);
    return pObject;
}

CGenreObject* CMPSScript::MakeArea(const CMPSParameters& parameters)
{
    std::vector<LONG> latitudes, longitudes;
    if (!ParseMpsCoordinates(parameters.Get("pos"), latitudes, longitudes) || latitudes.empty())
        return nullptr;
    const std::vector<Msec> points = Points(latitudes, longitudes);
    auto* pFigure = FigureOf(new CUserFigure, points);
    CMapShape* pMark = nullptr;
    CLatLong label;
    const CString name = parameters.Get("str");
    if (!name.IsEmpty() && AreaLabelPoint(Map(), DegreesOf(points), label))
        pMark = LabelMark(name, label);
    auto* pObject = new CGenreObject;
    pObject->Init(CGenreObject::kArea, pFigure, pMark);
    return pObject;
}

CGenreObject* CMPSScript::MakeCircle(const CMPSParameters& parameters)
{
    Msec centre;
    CString radiusText;
    if (!ParseMpsPosition(parameters.Get("pos"), centre.latitude, centre.longitude) ||
        !parameters.Lookup("r", radiusText))
        return nullptr;
    const int radius = Metres(radiusText);
    auto* pFigure = new CMapGeoRect;
    pFigure->SetCircle(Degrees(centre), radius);
    // A value of 0 leaves the cap as the figure's constructor set it.
    if (const int cap = MpsInteger(parameters.Get("rmax")))
        pFigure->m_nPixelRadiusCap = cap;
    // A circle is labelled at its centre or at one of its four sides; a corner index, 5 to 8, or a
    // negative one falls back to the centre.
    int layout = MpsLabelPositionIndex(parameters.Get("strpos"));
    if (layout < kCenter || layout > kLeft)
        layout = kCenter;
    Msec label = centre;
    CDblPoint point;
    if (layout != kCenter && ToPlane(Map(), centre, point)) {
        // In the plane x grows to the east and y to the north. With a radius of 500, kRight adds
        // 500 to x and kBottom takes 500 from y.
        point.x += layout == kRight ? radius : layout == kLeft ? -radius : 0;
        point.y += layout == kTop ? radius : layout == kBottom ? -radius : 0;
        FromPlane(Map(), point, label);
    }
    auto* pObject = new CGenreObject;
    pObject->Init(CGenreObject::kCircle, pFigure, AlignedLabelMark(parameters, label));
    // Keeps the index as the script gave it, not the one used for placing: 6 stays 6 here although
    // the label stands at the centre. A negative index becomes 0.
    pObject->m_nLayout = std::max(MpsLabelPositionIndex(parameters.Get("strpos")), 0);
    return pObject;
}

CGenreObject* CMPSScript::MakeRect(const CMPSParameters& parameters)
{
    std::vector<LONG> latitudes, longitudes;
    if (!ParseMpsCoordinates(parameters.Get("pos"), latitudes, longitudes))
        return nullptr;
    const CString widthText = parameters.Get("width");
    const CString heightText = parameters.Get("height");
    Msec first, second;
    // Two forms share this statement. Without "width" and "height" the first two positions are
    // opposite corners; with either one, the first position is the centre and a size left out
    // takes the other's value, so a width of 200 alone makes a square of 200 by 200.
    if (widthText.IsEmpty() && heightText.IsEmpty()) {
        if (latitudes.size() < 2)
            return nullptr;
        first = Msec{latitudes[0], longitudes[0]};
        second = Msec{latitudes[1], longitudes[1]};
    } else {
        // Guarded here because an empty list is refused only in the condition below.
        const Msec centre{latitudes.empty() ? 0 : latitudes[0], longitudes.empty() ? 0 : longitudes[0]};
        const int width = Metres(widthText.IsEmpty() ? heightText : widthText);
        const int height = Metres(heightText.IsEmpty() ? widthText : heightText);
        CDblPoint point;
        // The order matters: ToPlane fills point before the two corners are worked out from it.
        // Dividing by 2.0 keeps the half metre, so a width of 25 reaches 12.5 to each side.
        if (latitudes.empty() || !ToPlane(Map(), centre, point) ||
            !FromPlane(Map(), CDblPoint(point.x - width / 2.0, point.y - height / 2.0), first) ||
            !FromPlane(Map(), CDblPoint(point.x + width / 2.0, point.y + height / 2.0), second))
            return nullptr;
    }
    // The two corners may come in any order. The ring and the label table below rely on south not
    // exceeding north and west not exceeding east.
    const LONG south = std::min(first.latitude, second.latitude);
    const LONG north = std::max(first.latitude, second.latitude);
    const LONG west = std::min(first.longitude, second.longitude);
    const LONG east = std::max(first.longitude, second.longitude);
    // Five points for four corners: the first is repeated to close the ring.
    auto* pFigure = FigureOf(new CUserFigure, {{south, west}, {south, east}, {north, east}, {north, west}, {south, west}});

    // The index picks from the labels table, so a negative one takes the centre.
    int layout = MpsLabelPositionIndex(parameters.Get("strpos"));
    if (layout < 0)
        layout = kCenter;
    // Summed in 64 bits so that two LONG values cannot overflow: 126,000,000 and 126,003,600 give
    // 126,001,800.
    const LONG middleLatitude = static_cast<LONG>((LONGLONG{south} + north) / 2);
    const LONG middleLongitude = static_cast<LONG>((LONGLONG{west} + east) / 2);
    const Msec labels[] = {
        {middleLatitude, middleLongitude}, {north, middleLongitude}, {middleLatitude, east},
        {south, middleLongitude},          {middleLatitude, west},   {north, east},
        {south, east},                     {south, west},            {north, west},
    };
    auto* pObject = new CGenreObject;
    // A running script draws a rectangle as the area it is. Read for the
    // wizard it stays a rectangle: the wizard writes each object back by
    // its kind, and as an area it would lose its title's place.
    pObject->Init(m_bEditMode ? CGenreObject::kRect : CGenreObject::kArea, pFigure,
                  AlignedLabelMark(parameters, labels[layout]));
    pObject->m_nLayout = layout;
    return pObject;
}
