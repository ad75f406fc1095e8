/*
 * Builds a block from a map-list record or an archive, keeps its pages in sheet order, and finds
 * the page under a plane point. The origin and factor in the record feed BuildProjection, so they
 * must be set before it runs; when storing, they are taken back from the projection. Both archive
 * formats share one reading path, with format 1 filling the absent fields afterwards.
 */
#include "kivlayerblock.h"

#include "blrfile.h"
#include "inifile.h"
#include "kivbookreadcontext.h"
#include "projection.h"

#include "platform/core/archive.h"
#include "platform/core/file.h"
#include "platform/files/pathparts.h"

IMPLEMENT_SERIAL(CKivLayerBlock, CObject, 1)

namespace {

// Pages whose tops differ by less than this count as one row of sheets.
constexpr double kRowTolerance = 5.0;

// A block whose second corner would lie beyond this longitude is held just
// inside it.
constexpr double kEastmostLongitude = 329.9995;

} // namespace

CKivLayerBlock::CKivLayerBlock() = default;

CKivLayerBlock::CKivLayerBlock(CArchive& ar)
{
    Serialize(ar);
}

CKivLayerBlock::CKivLayerBlock(const CKivLayerBlockRecord& record, const CKivProjection& bookProjection,
                               LONG buildMode)
    : CKivLayerBlockRecord(record), m_nBuildMode(buildMode)
{
    // Must come before BuildProjection, which reads both members. The projection type stays the
    // record's own in either mode.
    if (buildMode != 1) {
        m_origin = bookProjection.origin;
        m_dFactor = bookProjection.scale;
    }
    BuildProjection();
    CFileStatus status;
    // Checked ahead of the read so that a missing list raises the INI exception with its path.
    if (!CFile::GetStatus(m_strPageList, status))
        throw CINIFileException(CINIFileException::fileNotFound, m_strPageList);
    ReadPageList(m_strPageList, m_strImageDir, buildMode == 1 ? *m_pProjection : bookProjection);
}

CKivLayerBlock::~CKivLayerBlock() = default;

void CKivLayerBlock::BuildProjection()
{
    m_pProjection = CreateKivProjection(m_nProjType, m_origin, m_dFactor);
}

void CKivLayerBlock::SetProjection(LONG type, double latitude, double longitude, double factor)
{
    m_nProjType = type;
    m_nParam7 = 0;
    m_origin = CLatLong(latitude, longitude);
    m_dFactor = factor;
    // Only the projection changes; pages already placed keep their bounds.
    BuildProjection();
}

void CKivLayerBlock::AddPage(CKivPage* page)
{
    const CDblRect& added = page->m_rcBounds;
    for (POSITION pos = m_pages.GetHeadPosition(); pos; m_pages.GetNext(pos)) {
        const CDblRect& listed = m_pages.GetAt(pos)->m_rcBounds;
        // With a listed page at top 100, left 500: a page at top 94 goes before it whatever its
        // left edge; one at top 97 goes before it if its left is 700, but further on if it is 300.
        // Equal left edges within a row keep the order of adding.
        if (added.top < listed.top - kRowTolerance || (added.top < listed.top + kRowTolerance && added.left > listed.left)) {
            m_pages.InsertBefore(pos, page);
            return;
        }
    }
    m_pages.AddTail(page);
}

CKivPage* CKivLayerBlock::FindPage(const CDblPoint& point) const
{
    for (POSITION pos = m_pages.GetHeadPosition(); pos;) {
        CKivPage* page = m_pages.GetNext(pos);
        if (page->ContainsPoint(point, TRUE))
            return page;
    }
    return nullptr;
}

void CKivLayerBlock::GetLatLongBounds(double& latitude1, double& longitude1, double& latitude2,
                                      double& longitude2) const
{
    latitude1 = longitude1 = latitude2 = longitude2 = 0.0;
    if (!m_pProjection)
        return;
    const CLatLong first = m_pProjection->PlaneToLatLong(CDblPoint(m_rcPlane.left, m_rcPlane.top));
    const CLatLong second = m_pProjection->PlaneToLatLong(CDblPoint(m_rcPlane.right, m_rcPlane.bottom));
    latitude1 = first.latitude;
    // For example, -170 becomes 190, which keeps the second corner east of the first across the
    // date line.
    longitude1 = first.longitude < -30.0 ? first.longitude + 360.0 : first.longitude;
    latitude2 = second.latitude;
    // The limit differs from the first corner's: -29.5 becomes 330.5 here and is then held at
    // 329.9995, while a first longitude of -29.5 stays.
    longitude2 = second.longitude < -29.0 ? second.longitude + 360.0 : second.longitude;
    if (longitude2 > 330.0)
        longitude2 = kEastmostLongitude;
}

void CKivLayerBlock::RemoveAllPages()
{
    m_pages.DeleteAll();
}

void CKivLayerBlock::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_pProjection) {
            // The projection object holds the values in use, so the record is refreshed from it
            // before writing.
            m_origin = m_pProjection->origin;
            m_dFactor = m_pProjection->scale;
        }
        ar << m_dScale << m_strName << m_nProjType << m_nParam7 << m_origin.latitude << m_origin.longitude
           << m_dFactor << m_nParam8 << m_nParam9 << m_dUpperScale << m_dUpperScale2 << m_strImageDir;
        ar << m_rcPlane;
        m_pages.Write(ar);
        return;
    }

    CKivBookReadScope context(ar);
    RemoveAllPages();
    ar >> m_dScale >> m_strName;
    // A format-1 record goes straight from the name to the plane bounds; reading these fields
    // there would consume the bounds and pages as projection data.
    if (context->GetFormat() == CKivBookReadContext::format2) {
        double latitude = 0.0;
        double longitude = 0.0;
        ar >> m_nProjType >> m_nParam7 >> latitude >> longitude >> m_dFactor >> m_nParam8 >> m_nParam9 >>
            m_dUpperScale >> m_dUpperScale2 >> m_strImageDir;
        m_origin = CLatLong(latitude, longitude);
        BuildProjection();
    }
    ar >> m_rcPlane;
    m_pages.Read(ar, *context);
    // Waits until the pages are read, because the image folder is derived from the first page's
    // image.
    if (context->GetFormat() == CKivBookReadContext::format1) {
        m_nProjType = 0;
        m_nParam7 = 0;
        m_origin = CLatLong(0.0, 0.0);
        m_dFactor = 0.0;
        m_nParam8 = 0;
        m_nParam9 = 1;
        m_dUpperScale = 1.0;
        m_dUpperScale2 = 1.0;
        // With no page, or a first page without an image, m_strImageDir keeps its earlier value.
        if (!m_pages.IsEmpty() && m_pages.GetHead()->m_pImage) {
            const CString path = m_pages.GetHead()->m_pImage->GetPath();
            m_strImageDir = platform::files::FolderWithoutSeparatorOf(path);
        }
        BuildProjection();
    }
}
