/*
 * Keeps a book's description and layers, and moves both through the archive in two formats.
 * Writing produces format 2 alone; reading follows the format held by the read context. A whole
 * book reads its description first, then its layers, then looks up the default layer. A format-1
 * book is finally completed from its own blocks, because its archive lacks the layer scales,
 * thresholds and bounds that are derived here.
 */
#include "kivbook.h"

#include "kivbookreadcontext.h"
#include "projection.h"
#include "saturatedtrunc.h"

#include "platform/core/archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CKivBookInfo, CObject, 1)
IMPLEMENT_SERIAL(CKivBook, CKivBookInfo, 1)

namespace {

// These two values open a format-2 record, ahead of the title; a format-1 record starts with the
// title itself.
constexpr LONG kFormat2Marker = -1;
constexpr LONG kFormat2 = 2;
// What a format-1 archive stands for: it has no scroll-range scale.
constexpr double kFormat1ScrollRangeScale = 26000000.0;
// One degree is 3600 seconds of 1000 milliseconds, so 35.5 degrees is stored as 127800000. Even
// 180 degrees gives 648000000, which fits a 32-bit LONG.
constexpr double kMsecPerDegree = 3600000.0;
constexpr double kDegreesPerMsec = 2.7777777777777776e-7;

// The bounds are stored in milliseconds of arc, rounded half up.
void WriteBounds(CArchive& ar, const CKivBookBounds& bounds)
{
    // The order south, west, north, east is part of the format; ReadBounds fills the structure by
    // position in the same order.
    for (double degrees : {bounds.south, bounds.west, bounds.north, bounds.east})
        ar << SaturatedTrunc(degrees * kMsecPerDegree + 0.5);
}

CKivBookBounds ReadBounds(CArchive& ar)
{
    LONG stored[4] = {};
    for (LONG& value : stored)
        ar >> value;
    return {stored[0] * kDegreesPerMsec, stored[1] * kDegreesPerMsec, stored[2] * kDegreesPerMsec,
            stored[3] * kDegreesPerMsec};
}

CLatLong ReadLatLong(CArchive& ar)
{
    double latitude = 0.0;
    double longitude = 0.0;
    ar >> latitude >> longitude;
    return CLatLong(latitude, longitude);
}

void Widen(CKivBookBounds& bounds, double south, double west, double north, double east)
{
    bounds.south = std::min(bounds.south, south);
    bounds.west = std::min(bounds.west, west);
    bounds.north = std::max(bounds.north, north);
    bounds.east = std::max(bounds.east, east);
}

} // namespace

CKivBookInfo::CKivBookInfo() = default;

CKivBookInfo::CKivBookInfo(const CKivBookInfo& other)
    : CObject(other),
      m_nMarker(other.m_nMarker),
      m_strTitle(other.m_strTitle),
      m_strSubtitle(other.m_strSubtitle),
      m_strCreator(other.m_strCreator),
      m_strDetails(other.m_strDetails),
      m_strVersion(other.m_strVersion),
      m_nPaperBook(other.m_nPaperBook),
      m_nProjType(other.m_nProjType),
      m_origin(other.m_origin),
      m_dFactor(other.m_dFactor),
      m_nPixel(other.m_nPixel),
      m_dDefScale(other.m_dDefScale),
      m_defPos(other.m_defPos),
      m_dScrollRangeScale(other.m_dScrollRangeScale),
      m_rcBounds(other.m_rcBounds),
      m_rcScrollBounds(other.m_rcScrollBounds)
{
    // Built from the other's projection and not from the copied origin and factor, which may lag
    // behind it until the next write. A source without a projection leaves this one null.
    if (other.m_pProjection)
        m_pProjection = CreateKivProjection(m_nProjType, other.m_pProjection->origin, other.m_pProjection->scale);
}

CKivBookInfo::CKivBookInfo(CArchive& ar)
{
    // Inside a constructor the call reaches this class's Serialize, not an override. CKivBook's
    // archive constructor therefore starts from the default base and calls its own, so the
    // description is read once.
    Serialize(ar);
}

CKivBookInfo::~CKivBookInfo() = default;

void CKivBookInfo::BuildProjection()
{
    m_pProjection = CreateKivProjection(m_nProjType, m_origin, m_dFactor);
}

void CKivBookInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Without a projection the origin and factor are written as the fields hold them.
        if (m_pProjection) {
            m_origin = m_pProjection->origin;
            m_dFactor = m_pProjection->scale;
        }
        ar << kFormat2Marker << kFormat2;
        ar << m_strTitle << m_strSubtitle << m_strCreator << m_strDetails << m_strVersion;
        ar << m_nPaperBook << m_nProjType << m_origin.latitude << m_origin.longitude << m_dFactor;
        ar << m_defPos.latitude << m_defPos.longitude << m_dDefScale << m_nPixel << m_dScrollRangeScale;
        WriteBounds(ar, m_rcBounds);
        WriteBounds(ar, m_rcScrollBounds);
        return;
    }

    CKivBookReadScope context(ar);
    const bool format2 = context->GetFormat() == CKivBookReadContext::format2;
    if (format2) {
        LONG marker = 0;
        LONG format = 0;
        ar >> marker >> format;
        if (marker != kFormat2Marker || format != kFormat2)
            ThrowArchiveException(ar, CArchiveException::badSchema);
        m_nMarker = marker;
    } else {
        m_nMarker = 0;
    }
    ar >> m_strTitle >> m_strSubtitle >> m_strCreator >> m_strDetails >> m_strVersion;
    // Format 1 has no such field, so its books get 1; it is set on each read so that no earlier
    // value survives.
    m_nPaperBook = 1;
    if (format2)
        ar >> m_nPaperBook;
    ar >> m_nProjType;
    m_origin = ReadLatLong(ar);
    ar >> m_dFactor;
    // Type, origin and factor have all been read by now, and the projection needs the three of
    // them.
    BuildProjection();
    m_defPos = ReadLatLong(ar);
    ar >> m_dDefScale >> m_nPixel;
    if (format2) {
        ar >> m_dScrollRangeScale;
        m_rcBounds = ReadBounds(ar);
        m_rcScrollBounds = ReadBounds(ar);
    } else {
        m_dScrollRangeScale = kFormat1ScrollRangeScale;
        // Four values of the old format that nothing reads.
        double unused = 0.0;
        for (int i = 0; i < 4; ++i)
            ar >> unused;
        // Left at zero for a description read alone; a whole book gets its bounds afterwards in
        // UpgradeFormat1.
        m_rcBounds = m_rcScrollBounds = CKivBookBounds();
    }
}

CKivBook::CKivBook() = default;

CKivBook::CKivBook(CArchive& ar)
{
    Serialize(ar);
}

CKivBook::~CKivBook() = default;

CKivLayer* CKivBook::FindLayer(const CDblPoint& point, const CKivLayer* reference)
{
    for (POSITION pos = m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = m_layers.GetNext(pos);
        // The scale is tested first, so a layer below the reference is not searched for the point.
        // With the list ascending, the first hit has the smallest scale that qualifies.
        if ((!reference || layer->m_dScale >= reference->m_dScale) && layer->ContainsPlanePoint(point))
            return layer;
    }
    return nullptr;
}

CKivLayer* CKivBook::FindLayerByScale(double scale) const
{
    // Dropping the fractions lets 25000.7 match 25000, while 24999.9 does not.
    const LONG wanted = SaturatedTrunc(scale);
    for (POSITION pos = m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = m_layers.GetNext(pos);
        if (SaturatedTrunc(layer->m_dScale) == wanted)
            return layer;
    }
    return nullptr;
}

void CKivBook::AddLayer(CKivLayer* layer)
{
    m_layers.InsertByScale(layer);
}

void CKivBook::AddBlockToLayer(CKivLayerBlock* block)
{
    for (POSITION pos = m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = m_layers.GetNext(pos);
        // Both ends of the range belong to it; where ranges overlap, the earlier layer in the list
        // gets the block.
        if (layer->m_dMinScale <= block->m_dScale && block->m_dScale <= layer->m_dMaxScale) {
            layer->AddBlock(block);
            return;
        }
    }
    // The block is owned from the moment of the call, so the caller must not use its pointer
    // afterwards unless it knows a layer took it.
    delete block;
}

void CKivBook::ExtendBounds(double south, double west, double north, double east)
{
    Widen(m_rcBounds, south, west, north, east);
}

void CKivBook::ExtendScrollBounds(double south, double west, double north, double east)
{
    Widen(m_rcScrollBounds, south, west, north, east);
}

void CKivBook::RemoveAllLayers()
{
    // The default layer points into the list and would dangle once the layers are deleted.
    m_pDefLayer = nullptr;
    m_layers.DeleteAll();
}

void CKivBook::SetLayerThresholds()
{
    // For layers of 10000, 25000 and 50000 the current blocks get 1 and 1, then 10000 and 1, then
    // 25000 and 10000. A layer without a current block still passes its scale on.
    double previous = 1.0;
    double beforePrevious = 1.0;
    for (POSITION pos = m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = m_layers.GetNext(pos);
        if (CKivLayerBlock* block = layer->m_pCurBlock) {
            block->m_dUpperScale = previous;
            block->m_dUpperScale2 = beforePrevious;
        }
        beforePrevious = previous;
        previous = layer->m_dScale;
    }
}

void CKivBook::UpgradeFormat1()
{
    for (POSITION pos = m_layers.GetHeadPosition(); pos;) {
        CKivLayer* layer = m_layers.GetNext(pos);
        if (layer->m_blocks.IsEmpty())
            continue;
        const CKivLayerBlock* first = layer->m_blocks.GetHead();
        // The layer takes its scale from its first block, and its range shrinks to that single
        // value.
        layer->m_dScale = layer->m_dMinScale = layer->m_dMaxScale = first->m_dScale;
        layer->m_strName = first->m_strName;
        layer->m_pCurBlock->SetProjection(m_nProjType, m_origin.latitude, m_origin.longitude, m_dFactor);
    }
    // Must follow the loop above, since the thresholds are taken from the layer scales just set.
    SetLayerThresholds();

    bool first = true;
    for (POSITION pos = m_layers.GetHeadPosition(); pos;) {
        const CKivLayer* layer = m_layers.GetNext(pos);
        if (!layer->m_pCurBlock)
            continue;
        CKivBookBounds bounds;
        layer->m_pCurBlock->GetLatLongBounds(bounds.south, bounds.west, bounds.north, bounds.east);
        if (first) {
            // The first box is assigned, not merged: widening the zero bounds with 35 to 36
            // degrees north would leave the south edge at 0.
            m_rcBounds = m_rcScrollBounds = bounds;
            first = false;
            continue;
        }
        ExtendBounds(bounds.south, bounds.west, bounds.north, bounds.east);
        // With format 1's limit of 26000000, a later layer of 30000000 widens the full bounds but
        // not the scroll bounds.
        if (m_dScrollRangeScale == 0.0 || layer->m_dScale <= m_dScrollRangeScale)
            ExtendScrollBounds(bounds.south, bounds.west, bounds.north, bounds.east);
    }
}

void CKivBook::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CKivBookInfo::Serialize(ar);
        m_layers.Write(ar);
        return;
    }

    CKivBookReadScope context(ar);
    // Reading into a book that already holds layers replaces them instead of adding to them.
    RemoveAllLayers();
    try {
        CKivBookInfo::Serialize(ar);
        m_layers.Read(ar, *context);
    } catch (...) {
        // Layers read before the failure are dropped, but description fields already read keep
        // their new values.
        RemoveAllLayers();
        throw;
    }
    m_pDefLayer = FindLayerByScale(m_dDefScale);
    if (context->GetFormat() == CKivBookReadContext::format1)
        UpgradeFormat1();
}
