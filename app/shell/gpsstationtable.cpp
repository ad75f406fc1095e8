/*
 * Keeps one track per GPS unit and changes it as records arrive. Update finds or makes the track
 * for the record's receiver id, then hands the record's values to it; a selection record only
 * moves the current unit, which Lookup reads. The two display settings are held here as well as in
 * the tracks, so units made later start with them. The running flag governs drawing and
 * invalidating, while records are applied whether it is set or not.
 */
#include "gpsstationtable.h"

#include "app/map/kivmap.h"
#include "platform/core/exceptions.h"

namespace {

// COLORREF has red in the lowest byte, so these are blue, green and red.
constexpr COLORREF kDefaultColor1 = 0xFF0000;
constexpr COLORREF kDefaultColor2 = 0x00FF00;
constexpr COLORREF kDefaultTrackColor = 0x0000FF;
constexpr int kBuiltInMarkSize = 16;

} // namespace

CGpsStationTable::~CGpsStationTable() = default;

int CGpsStationTable::UnitIdOf(const GpsRecord& record) { return record.receiverId > 0 ? record.receiverId : 1; }

CTrackPointList* CGpsStationTable::UnitFor(int nUnit)
{
    if (const auto found = m_units.find(nUnit); found != m_units.end())
        return found->second.get();
    // Tested after the search, so a full table still serves the units it has and turns away new
    // ones only.
    if (static_cast<int>(m_units.size()) >= kMaxUnits)
        return nullptr;
    auto track = std::make_unique<CTrackPointList>(m_pMap);
    track->SetVisible(m_bDispLocus);
    track->SetLimit(m_nLocusNum, nullptr);
    return (m_units[nUnit] = std::move(track)).get();
}

const CTrackPointList* CGpsStationTable::GetUnit(int nUnit) const
{
    const auto found = m_units.find(nUnit);
    return found == m_units.end() ? nullptr : found->second.get();
}

int CGpsStationTable::Update(CKivMap* pMapWnd, const GpsRecord& record)
{
    // Selection is settled in this first switch, before UnitFor, so choosing an unknown unit does
    // not create it.
    switch (record.kind) {
    case GpsRecord::kPosition:
    case GpsRecord::kText:
    case GpsRecord::kMark:
    case GpsRecord::kTrack:
        break;
    case GpsRecord::kSelectUnit: {
        // Ids below 1 mean unit 1, the same rule as UnitIdOf, so a selection and the records agree
        // on the unit.
        const int unit = record.unitId < 1 ? 1 : record.unitId;
        if (!m_units.count(unit))
            return 0;
        m_nCurrentUnit = unit;
        return 1;
    }
    default:
        return 0;
    }
    CTrackPointList* track = UnitFor(UnitIdOf(record));
    if (!track)
        return 0;
    switch (record.kind) {
    case GpsRecord::kPosition:
        track->AddPosition(record.latitude, record.longitude, pMapWnd);
        return 1;
    case GpsRecord::kText:
        // Called before the label changes, while the track still has its old look; InvalidateAll
        // uses the same call to invalidate a track.
        track->ForEachPoint(pMapWnd);
        track->SetLabel(record.text);
        return 1;
    case GpsRecord::kMark:
        track->ForEachPoint(pMapWnd);
        if (record.markCommand == 1) {
            track->SetMarkIcon(0, nullptr, kBuiltInMarkSize);
            track->SetMarkColor(record.hasColor1 ? record.color1 : kDefaultColor1);
            track->SetMarkSecondColor(record.hasColor2 ? record.color2 : kDefaultColor2);
        } else if (record.markCommand == 2) {
            // A mark naming an icon file that is not there keeps the mark
            // the unit had; the record is only dropped.
            try {
                track->SetMarkIcon(1, record.markText, record.markNumber);
            } catch (const CFileException&) {
                return 0;
            }
        }
        return 1;
    default:
        break;
    }
    // Again ahead of the change, so what is on the map now is covered before the track is hidden,
    // restyled or cleared.
    track->ForEachPoint(pMapWnd);
    switch (record.trackCommand) {
    case 0:
        track->SetVisible(FALSE);
        break;
    case 1:
    case 2:
        track->SetVisible(TRUE);
        // Command 1 gives show mode 0 and command 2 gives mode 1.
        track->SetShowMode(record.trackCommand - 1);
        track->ApplyPointStyle(record.hasTrackColor ? record.trackColor : kDefaultTrackColor);
        track->ApplyPointFlag(record.hasPointColor, record.hasPointColor ? &record.pointColor : nullptr);
        break;
    case 8:
        if (!track->SetLimit(record.trackLength, pMapWnd))
            return 0;
        break;
    case 9:
        track->Clear(pMapWnd);
        break;
    default:
        break;
    }
    return 1;
}

BOOL CGpsStationTable::Lookup(double& latitude, double& longitude) const
{
    // The current unit may have no track, for example after RemoveAll, which leaves the selection
    // as it was.
    const CTrackPointList* track = GetUnit(m_nCurrentUnit);
    return track && track->GetCurrentPosition(latitude, longitude);
}

void CGpsStationTable::SetDispLocus(BOOL bDisp)
{
    // Replaces the visibility that track records had set on single units.
    m_bDispLocus = bDisp;
    for (auto& [unit, track] : m_units)
        track->SetVisible(bDisp);
}

void CGpsStationTable::SetLocusNum(int nNum)
{
    if (nNum < 0 || nNum > kMaxLocusNum)
        return;
    // Stored for units still to come, then set on the present ones, replacing lengths the driver
    // had set.
    m_nLocusNum = nNum;
    for (auto& [unit, track] : m_units)
        track->SetLimit(nNum, nullptr);
}

void CGpsStationTable::DrawAll(CDC* pDC) const
{
    if (m_bRunning)
        for (const auto& [unit, track] : m_units)
            track->Draw(pDC);
}

void CGpsStationTable::InvalidateAll(CKivMap* pMapWnd) const
{
    if (m_bRunning)
        for (const auto& [unit, track] : m_units)
            track->ForEachPoint(pMapWnd);
}

// Destroys the tracks, so pointers obtained from GetUnit are no longer valid afterwards.
void CGpsStationTable::RemoveAll() { m_units.clear(); }

void CGpsStationTable::Reset()
{
    // The display settings and the running flag are left alone.
    RemoveAll();
    m_nCurrentUnit = 1;
}
