// The commands of a map-server script that draw or style: "group" and the
// five object commands, with the value syntax of genre codes, colours,
// angles, positions and coordinate lists read as the control reads them.

#include "mpsscript.h"

#include "control/engine/kivmapengine.h"
#include "control/engine/mapshape.h"
#include "control/engine/mpsobjectlist.h"
#include "control/engine/userfigure.h"

#include "foundation/arcmsec.h"
#include "foundation/dblgeom.h"
#include "foundation/genretable.h"
#include "foundation/planegeometry.h"
#include "foundation/saturatedtrunc.h"
#include "foundation/stringutil.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace vstrnct2 {

namespace {

// The label position of the word among the first count positions; the
// centre for another.
int LabelPositionOf(const CString& word, int count)
{
    // Circles and rectangles share one word list. A corner word, index 5 to 8, is good for a
    // rectangle (count 9) but falls back to the centre for a circle (count 5).
    const int index = MpsLabelPositionIndex(word);
    return index >= 0 && index < count ? index : 0;
}

// The style number of the word's index; unchanged for a word not listed.
void SetStyleByIndex(int index, int& style)
{
    if (index >= 0)
        style = index;
}

// Metres of a length with "km" taken out of the text and standing for its
// factor; counted in double, where a kilometre count near the integer
// limit still fits.
double WithoutKm(CString text)
{
    // The text is a copy, so cutting "km" out leaves the caller's value whole. "2km" becomes "2"
    // and gives 2000; "3000000km" gives 3,000,000,000, which an int could not hold.
    const double factor = StringReplaceAll(text, "km", "") > 0 ? 1000.0 : 1.0;
    return MpsInteger(text) * factor;
}

std::unique_ptr<CMapShape> MakeLabel(LONG latitude, LONG longitude, const CString& text)
{
    // An empty text still makes a label. DoPoint relies on that, as a point has no other shape;
    // the figures go through OptionalLabel instead.
    return std::make_unique<CMapShape>(MsecToLatLong(latitude, longitude), text, TRUE, nullptr);
}

// The point at half the chain's length, the milliseconds taken as plane
// coordinates; a chain of one point (or of no length) labels its first.
void HalfwayPoint(const std::vector<LONG>& latitudes, const std::vector<LONG>& longitudes, LONG& latitude,
                  LONG& longitude)
{
    std::vector<CDblPoint> points;
    for (size_t i = 0; i < latitudes.size(); ++i)
        points.emplace_back(latitudes[i], longitudes[i]);
    // The first point is the answer unless the loop finds a better one. The lists must not be
    // empty, which ParseCoordList ensures.
    latitude = latitudes.front();
    longitude = longitudes.front();
    // Walks the chain until the running length reaches half. With longitudes 0, 10 and 30 on one
    // latitude the half is 15: the first piece ends at 10, the second is 20 long, so t is 5 / 20 =
    // 0.25 and the label stands at 10 + 0.25 * 20 = 15.
    const double half = PolylineLength(points.data(), static_cast<int>(points.size())) * 0.5;
    double before = 0.0;
    for (size_t i = 1; i < points.size(); ++i) {
        const double dx = points[i].x - points[i - 1].x;
        const double dy = points[i].y - points[i - 1].y;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Repeated points make a piece of length 0, which is passed over so that the division
        // below never has a zero divisor.
        if (length > 0.0 && before + length >= half) {
            const double t = (half - before) / length;
            latitude = static_cast<LONG>(points[i - 1].x + t * dx);
            longitude = static_cast<LONG>(points[i - 1].y + t * dy);
            return;
        }
        before += length;
    }
}

// A point inside the ring, which is closed first when the script left it
// open.
void InnerPoint(const std::vector<LONG>& latitudes, const std::vector<LONG>& longitudes, LONG& latitude,
                LONG& longitude)
{
    std::vector<CDblPoint> ring;
    for (size_t i = 0; i < latitudes.size(); ++i)
        ring.emplace_back(latitudes[i], longitudes[i]);
    // Only this working copy is closed; the lists the caller builds its polygon from stay as the
    // script gave them.
    if (ring.front().x != ring.back().x || ring.front().y != ring.back().y)
        ring.push_back(ring.front());
    // x and y start at the first corner, so they hold a point of the ring should PolygonInnerPoint
    // leave them alone.
    double x = ring.front().x;
    double y = ring.front().y;
    PolygonInnerPoint(ring.data(), static_cast<int>(ring.size()), x, y);
    // The result is a double, so it is held to the range of a LONG instead of being cast directly.
    latitude = SaturatedTrunc(x);
    longitude = SaturatedTrunc(y);
}

} // namespace

// ---------------------------------------------------------------------------
// Values

LONGLONG CMPSScript::ParseGenreCode(const CString& text) { return ::ParseGenreCode(text); }

COLORREF CMPSScript::ParseRGB(const CString& text) { return ParseMpsColor(text, MpsColourTail::ignored); }

LONG CMPSScript::ParseAngle(const CString& text) { return ParseMpsAngle(text); }

BOOL CMPSScript::ParsePosition(const CString& text, LONG& latitude, LONG& longitude)
{
    return ParseMpsPosition(text, latitude, longitude);
}

BOOL CMPSScript::ParseCoordList(const CString& text, std::vector<LONG>& latitudes, std::vector<LONG>& longitudes)
{
    // An empty list counts as a failure, because HalfwayPoint, InnerPoint and DoRect take the
    // first element without asking. A single position passes, so a command that needs two must
    // check for itself, as DoRect does.
    return ParseMpsCoordinates(text, latitudes, longitudes) && !latitudes.empty();
}

// ---------------------------------------------------------------------------
// The script's area

BOOL CMPSScript::UseScriptArea(BOOL open)
{
    if (!open) {
        m_areaBook.reset();
        return TRUE;
    }
    // This answers FALSE without setting m_bAreaLost, so the figure command goes on. It is the
    // usual way for a script loaded while a map was shown, since Prepare then chose no area.
    if (!m_pEngine || m_strScriptArea.IsEmpty())
        return FALSE;
    if (m_pEngine->GetBook())
        return TRUE;
    // The book is opened before the engine is told to show the area, and stays held until the
    // scope's destructor calls back with FALSE.
    m_areaBook.emplace(*m_pEngine->GetModule());
    if (!m_areaBook->Open(m_strScriptArea) || !m_pEngine->SetArea(m_strScriptArea)) {
        m_bAreaLost = TRUE;
        return FALSE;
    }
    // The serial is read after SetArea, so the engine's own change of area does not count; a
    // difference after InitAreaView means that an event handler changed the area meanwhile.
    const unsigned area = m_pEngine->GetAreaSerial();
    m_pEngine->InitAreaView();
    if (m_pEngine->GetAreaSerial() != area)
        m_bAreaLost = TRUE;
    return m_bAreaLost ? FALSE : TRUE;
}

namespace {

// The script's area held for one figure command.
class CScriptAreaScope {
public:
    // The answer of the opening call is dropped, so each command tests m_bAreaLost right after
    // making the scope. The destructor releases the book on every way out, early returns and
    // exceptions included.
    explicit CScriptAreaScope(std::function<BOOL(BOOL)> use) : m_use(std::move(use)) { m_use(TRUE); }
    ~CScriptAreaScope() { m_use(FALSE); }
    // A copy would release the area a second time, and while the first scope still counts on it.
    CScriptAreaScope(const CScriptAreaScope&) = delete;
    CScriptAreaScope& operator=(const CScriptAreaScope&) = delete;

private:
    std::function<BOOL(BOOL)> m_use;
};

} // namespace

// ---------------------------------------------------------------------------
// The commands

namespace {

// Reads what the five object commands have in common. Missing keys read as empty text, so none of
// them makes a statement fail; the caller adds the shape and label with Attach.
std::unique_ptr<CMPSObject> NewObject(const MPSParameters& parameters)
{
    auto object = std::make_unique<CMPSObject>();
    object->m_nId = MpsInteger(MPSValue(parameters, "oid"));
    object->m_nGenre = CMPSScript::ParseGenreCode(MPSValue(parameters, "gid"));
    object->m_strURL = MPSValue(parameters, "url");
    object->m_strInfo = MPSValue(parameters, "info");
    return object;
}

std::unique_ptr<CMapShape> OptionalLabel(const MPSParameters& parameters, LONG latitude, LONG longitude)
{
    const CString text = MPSValue(parameters, "str");
    // Without a text there is no label at all, and Attach receives null in its place.
    return text.IsEmpty() ? nullptr : MakeLabel(latitude, longitude, text);
}

} // namespace

void CMPSScript::DoGroup(const MPSParameters& parameters)
{
    CGenreTable* genres = m_pList->GetGenreTable();
    const CString gid = MPSValue(parameters, "gid");
    const LONGLONG code = ParseGenreCode(gid);
    // A genre of its own is changed where it stands; a new one starts as a
    // copy of its nearest ancestor's style.
    std::unique_ptr<CGenreStyle> made;
    CGenreStyle* record = nullptr;
    // For a known genre record points into the table itself and made stays null; SetGroupStyle
    // below then gets null, as the change is already in place. A new genre is edited as a separate
    // copy, so its ancestor's style does not change.
    if (genres->Contains(code)) {
        record = &genres->Lookup(code);
    } else {
        made = std::make_unique<CGenreStyle>(genres->Lookup(genres->GetParentCode(code)));
        record = made.get();
    }
    CString name = MPSValue(parameters, "gname");
    // The name falls back to the code as the script wrote it: gid "1-2" gives "Group 1-2". Unlike
    // the colours and styles below, it is set by every "group" statement, given or not.
    if (name.IsEmpty())
        name.Format("Group %s", gid.GetString());
    record->m_strName = name;

    // Missing and empty values are treated alike and leave the record's field alone, so a new
    // genre keeps what it copied from its ancestor.
    const auto given = [&](const char* key, auto apply) {
        const CString value = MPSValue(parameters, key);
        if (!value.IsEmpty())
            apply(value);
    };
    given("textrgb", [&](const CString& v) { record->m_crText = ParseRGB(v); });
    given("areargb", [&](const CString& v) { record->m_crArea = ParseRGB(v); });
    given("linergb", [&](const CString& v) { record->m_crLine = ParseRGB(v); });
    given("bodrrgb", [&](const CString& v) { record->m_crBorder = ParseRGB(v); });
    given("textstyle", [&](const CString& v) { SetStyleByIndex(MpsTextStyleIndex(v), record->m_nTextStyle); });
    given("linestyle", [&](const CString& v) { SetStyleByIndex(MpsLineStyleIndex(v), record->m_nLineStyle); });
    given("areastyle", [&](const CString& v) { SetStyleByIndex(MpsAreaStyleIndex(v), record->m_nAreaStyle); });
    given("bodrstyle", [&](const CString& v) { SetStyleByIndex(MpsLineStyleIndex(v), record->m_nBorderStyle); });
    // "mark#12" gives the number 12, and a text without "mark#" gives 0. The name keeps the whole
    // text in both cases.
    given("pointstyle", [&](const CString& v) {
        CString number = v;
        record->m_nMarkNumber = StringReplaceAll(number, "mark#", "") > 0 ? MpsInteger(number) : 0;
        record->m_strMarkName = v;
    });
    const int iconSize = MpsInteger(MPSValue(parameters, "iconsize"));
    // Only 16 and 32 are taken. Anything else, a missing size included, becomes 32, also for a
    // genre that had 16 before.
    record->m_nIconSize = iconSize == 16 || iconSize == 32 ? iconSize : 32;
    // Widths from 1 to 15 are taken; another value, such as 0 or 20, leaves the earlier width.
    const auto width = [&](const char* key, int& target) {
        const int value = MpsInteger(MPSValue(parameters, key));
        if (value >= 1 && value <= 15)
            target = value;
    };
    width("linewidth", record->m_nLineWidth);
    width("bodrwidth", record->m_nBorderWidth);
    m_pList->SetGroupStyle(std::move(made), code);
}

// A point is a label without a figure and needs no conversion to metres, so the script's area is
// not opened for it.
void CMPSScript::DoPoint(const MPSParameters& parameters)
{
    LONG latitude = 0;
    LONG longitude = 0;
    if (!ParsePosition(MPSValue(parameters, "pos"), latitude, longitude))
        return;
    auto label = MakeLabel(latitude, longitude, MPSValue(parameters, "str"));
    // Only the exact word "left" gives alignment 0; a missing or different word gives 1.
    label->SetAlignment(MPSValue(parameters, "strformat").str() == "left" ? 0 : 1);
    auto object = NewObject(parameters);
    object->Attach(mpsPoint, nullptr, std::move(label));
    // Points go to the tail and figures to the head, so the points stay behind all figures in the
    // list. Line A, point P, area B, point Q end up as B, A, P, Q.
    m_pList->AddTail(std::move(object));
}

void CMPSScript::DoLine(const MPSParameters& parameters)
{
    // Made before anything is read from the statement, so the script's area is shown even when the
    // positions then turn out unreadable. Declared first, it is also released last.
    CScriptAreaScope area([this](BOOL open) { return UseScriptArea(open); });
    if (m_bAreaLost)
        return;
    CString pos = MPSValue(parameters, "pos");
    // The arrow signs are cut out before the positions are read, as they are no part of a
    // coordinate. Their place in the text does not matter: a ">" anywhere asks for an arrow at the
    // last point, a "<" for one at the first.
    const bool last = StringReplaceAll(pos, ">", "") > 0;
    const bool first = StringReplaceAll(pos, "<", "") > 0;
    std::vector<LONG> latitudes;
    std::vector<LONG> longitudes;
    if (!ParseCoordList(pos, latitudes, longitudes))
        return;
    auto line = std::make_unique<CUserPolyline>(latitudes.data(), longitudes.data(), static_cast<int>(latitudes.size()));
    // With neither sign the arrows are switched off, and the apLast passed along is just what the
    // choice falls through to.
    line->SetArrows(first || last, first && last ? CUserPolyline::apBoth
                                                 : (first ? CUserPolyline::apFirst : CUserPolyline::apLast));
    LONG latitude = 0;
    LONG longitude = 0;
    HalfwayPoint(latitudes, longitudes, latitude, longitude);
    auto object = NewObject(parameters);
    object->Attach(mpsLine, std::move(line), OptionalLabel(parameters, latitude, longitude));
    m_pList->AddHead(std::move(object));
}

void CMPSScript::DoArea(const MPSParameters& parameters)
{
    CScriptAreaScope area([this](BOOL open) { return UseScriptArea(open); });
    if (m_bAreaLost)
        return;
    std::vector<LONG> latitudes;
    std::vector<LONG> longitudes;
    if (!ParseCoordList(MPSValue(parameters, "pos"), latitudes, longitudes))
        return;
    auto polygon =
        std::make_unique<CUserPolygon>(latitudes.data(), longitudes.data(), static_cast<int>(latitudes.size()));
    LONG latitude = 0;
    LONG longitude = 0;
    // The label needs a point within the outline, which the middle of a bent area's bounds may not
    // be.
    InnerPoint(latitudes, longitudes, latitude, longitude);
    auto object = NewObject(parameters);
    object->Attach(mpsArea, std::move(polygon), OptionalLabel(parameters, latitude, longitude));
    m_pList->AddHead(std::move(object));
}

void CMPSScript::DoCircle(const MPSParameters& parameters)
{
    CScriptAreaScope area([this](BOOL open) { return UseScriptArea(open); });
    if (m_bAreaLost)
        return;
    const CString radiusText = MPSValue(parameters, "r");
    LONG latitude = 0;
    LONG longitude = 0;
    // A circle needs both a radius and a position; without either the statement makes nothing.
    if (radiusText.IsEmpty() || !ParsePosition(MPSValue(parameters, "pos"), latitude, longitude))
        return;
    // The integer is read before the unit: "1.5km" is 1000 m.
    double radius = MpsInteger(radiusText);
    if (std::strstr(radiusText, "km"))
        radius *= 1000.0;
    const int index = LabelPositionOf(MPSValue(parameters, "strpos"), 5);
    double x = 0.0;
    double y = 0.0;
    // The radius is in metres and the position in milliseconds of arc, so the centre is converted
    // to metres, the sums are done there, and each result is converted back.
    if (!m_pEngine || !m_pEngine->LatLongToMeter(latitude, longitude, &x, &y))
        return;
    LONG lat1 = 0, long1 = 0, lat2 = 0, long2 = 0;
    // The circle is given by two opposite corners of the square around it. A radius of 500 at x
    // 1000, y 2000 gives the corners 500, 1500 and 1500, 2500.
    m_pEngine->MeterToLatLong(x - radius, y - radius, &lat1, &long1);
    m_pEngine->MeterToLatLong(x + radius, y + radius, &lat2, &long2);
    auto circle = std::make_unique<CUserCircle>(MsecToLatLong(lat1, long1), MsecToLatLong(lat2, long2));
    // The rows follow the index of the position word: centre, then +y, +x, -y and -x, each on the
    // rim. The first five rows of the label table in DoRect stand in the same order.
    const double offsets[5][2] = {{0, 0}, {0, radius}, {radius, 0}, {0, -radius}, {-radius, 0}};
    LONG labelLatitude = 0;
    LONG labelLongitude = 0;
    m_pEngine->MeterToLatLong(x + offsets[index][0], y + offsets[index][1], &labelLatitude, &labelLongitude);
    auto object = NewObject(parameters);
    object->m_nLabelPosition = index;
    object->Attach(mpsCircle, std::move(circle), OptionalLabel(parameters, labelLatitude, labelLongitude));
    m_pList->AddHead(std::move(object));
}

void CMPSScript::DoRect(const MPSParameters& parameters)
{
    CScriptAreaScope area([this](BOOL open) { return UseScriptArea(open); });
    if (m_bAreaLost)
        return;
    std::vector<LONG> latitudes;
    std::vector<LONG> longitudes;
    if (!ParseCoordList(MPSValue(parameters, "pos"), latitudes, longitudes))
        return;
    const int index = LabelPositionOf(MPSValue(parameters, "strpos"), 9);
    const CString widthText = MPSValue(parameters, "width");
    const CString heightText = MPSValue(parameters, "height");
    LONG lat1 = 0, long1 = 0, lat2 = 0, long2 = 0;
    // There are two ways to give a rectangle. With neither width nor height the first two
    // positions are opposite corners; with either of them the first position is the centre, and
    // later positions are ignored.
    if (widthText.IsEmpty() && heightText.IsEmpty()) {
        if (latitudes.size() < 2)
            return;
        lat1 = latitudes[0];
        long1 = longitudes[0];
        lat2 = latitudes[1];
        long2 = longitudes[1];
    } else {
        // A missing side takes the other's length, making a square: width "2km" alone gives 2000
        // by 2000 m, so the corners lie 1000 m from the centre along each axis.
        const double width = WithoutKm(widthText.IsEmpty() ? heightText : widthText);
        const double height = WithoutKm(heightText.IsEmpty() ? widthText : heightText);
        double x = 0.0;
        double y = 0.0;
        if (!m_pEngine || !m_pEngine->LatLongToMeter(latitudes[0], longitudes[0], &x, &y))
            return;
        m_pEngine->MeterToLatLong(x - width / 2, y - height / 2, &lat1, &long1);
        m_pEngine->MeterToLatLong(x + width / 2, y + height / 2, &lat2, &long2);
    }
    // The script may name the corners in any order, so they are sorted before the ring and the
    // label places are built on them.
    const LONG minLat = std::min(lat1, lat2), maxLat = std::max(lat1, lat2);
    const LONG minLong = std::min(long1, long2), maxLong = std::max(long1, long2);
    // The ring runs south-east, north-east, north-west, south-west and repeats its first corner to
    // close itself.
    const LONG ringLatitudes[5] = {minLat, maxLat, maxLat, minLat, minLat};
    const LONG ringLongitudes[5] = {maxLong, maxLong, minLong, minLong, maxLong};
    auto polygon = std::make_unique<CUserPolygon>(ringLatitudes, ringLongitudes, 5);
    // Added as LONGLONG, since the sum of two large LONG values could overflow before it is
    // halved.
    const LONG midLat = static_cast<LONG>((LONGLONG{minLat} + maxLat) / 2);
    const LONG midLong = static_cast<LONG>((LONGLONG{minLong} + maxLong) / 2);
    // Indexed by the position word: centre, north, east, south, west, then the corners north-east,
    // south-east, south-west and north-west. LabelPositionOf keeps the index between 0 and 8.
    const LONG labels[9][2] = {{midLat, midLong}, {maxLat, midLong}, {midLat, maxLong},
                               {minLat, midLong}, {midLat, minLong}, {maxLat, maxLong},
                               {minLat, maxLong}, {minLat, minLong}, {maxLat, minLong}};
    auto object = NewObject(parameters);
    object->m_nLabelPosition = index;
    // The shape is an ordinary polygon; only the kind passed to Attach marks the object as a
    // rectangle.
    object->Attach(mpsRect, std::move(polygon), OptionalLabel(parameters, labels[index][0], labels[index][1]));
    m_pList->AddHead(std::move(object));
}

} // namespace vstrnct2
