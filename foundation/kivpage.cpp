/*
 * Turns a block image file into a map sheet that can be hit-tested and archived. The path
 * constructor loads the image, takes the title from its info block, has BuildOutline compute the
 * corner ring in plane metres, and derives the bounds from that ring. ContainsPoint works on the
 * stored ring alone, so a page read back by Serialize needs no projection to answer it.
 */
#include "kivpage.h"

#include "angle.h"
#include "blrfile.h"
#include "blrlayout.h"
#include "inifile.h"
#include "kivbookreadcontext.h"
#include "kivfrontmatter.h"
#include "planegeometry.h"
#include "projection.h"

#include "platform/core/archive.h"
#include "platform/core/file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

IMPLEMENT_SERIAL(CKivPage, CObject, 1)

namespace {

using Layout = CBlrLayout;

// Degrees times 3600 seconds times 1000: a field of 126000000 is 35 degrees.
constexpr double kMsecPerDegree = 3600000.0;
// One outline point in the archive: x and y, 8 bytes each.
constexpr size_t kPointBytes = 16;

// The layout's offsets count from the start of the file, while m_info begins at kInfoOffset, hence
// the subtraction.
const BYTE* InfoAt(const CBlrFile& image, size_t fileOffset)
{
    return image.m_info + (fileOffset - CKivFrontMatter::kInfoOffset);
}

CDblRect BoundsOf(const CArray<CDblPoint>& points)
{
    if (points.IsEmpty())
        return CDblRect();
    CDblRect bounds;
    bounds.left = bounds.right = points[0].x;
    bounds.top = bounds.bottom = points[0].y;
    for (const CDblPoint& point : points) {
        bounds.left = std::min(bounds.left, point.x);
        bounds.right = std::max(bounds.right, point.x);
        bounds.top = std::min(bounds.top, point.y);
        bounds.bottom = std::max(bounds.bottom, point.y);
    }
    return bounds;
}

} // namespace

CKivPage::CKivPage() = default;

CKivPage::CKivPage(const char* name, LONG mode, const char* imagePath, const CKivProjection& projection)
    : m_strName(name), m_nMode(mode)
{
    // Checked before the image is opened, so that a missing file raises the exception that carries
    // its path.
    CFileStatus status;
    if (!CFile::GetStatus(imagePath, status))
        throw CINIFileException(CINIFileException::fileNotFound, imagePath);
    m_pImage = std::make_unique<CBlrFile>(imagePath);
    const char* title = reinterpret_cast<const char*>(InfoAt(*m_pImage, Layout::kTitleOffset));
    // The length stops at the next field, as a title that fills its field has no terminating zero.
    m_strTitle = CString(title, static_cast<int>(strnlen(title, Layout::kPaperWidthOffset - Layout::kTitleOffset)));
    // Reads m_pImage, so it follows the load; the bounds in turn need the finished outline.
    BuildOutline(projection);
    m_rcBounds = BoundsOf(m_outline);
}

CKivPage::~CKivPage() = default;

void CKivPage::BuildOutline(const CKivProjection& projection)
{
    m_outline.RemoveAll();
    if (!m_pImage)
        return;
    const CBlrFile& image = *m_pImage;
    // The signed cast lets southern latitudes and western longitudes come out negative.
    const auto signedField = [&image](size_t offset) { return static_cast<LONG>(image.GetInfoField(offset)); };
    const CDblPoint origin = projection.LatLongToPlane(
        CLatLong(signedField(Layout::kOriginLatitudeOffset) / kMsecPerDegree,
                 signedField(Layout::kOriginLongitudeOffset) / kMsecPerDegree));

    // Pixels become millimetres on paper, then metres, then ground metres by the scale: 4000
    // pixels at 10000 per metre are 400 mm, and at 1:25000 that is 10000 m.
    const double pixelsPerMillimetre = image.GetPixelsPerMetre() * 0.001;
    const double scale = image.GetInfoField(Layout::kScaleOffset);
    const double width = image.m_nWidth / pixelsPerMillimetre * 0.001 * scale;
    const double height = image.m_nHeight / pixelsPerMillimetre * 0.001 * scale;
    // The field holds thousandths of a degree: 1500 is 1.5 degrees.
    const double theta = DegToRad(image.GetInfoField(Layout::kRotationOffset) * 0.001);
    const double cosine = std::cos(theta);
    const double sine = std::sin(theta);

    const CDblPoint corners[] = {{origin.x, origin.y},
                                 {origin.x + width, origin.y},
                                 {origin.x + width, origin.y + height},
                                 {origin.x, origin.y + height},
                                 {origin.x, origin.y}};
    for (const CDblPoint& corner : corners) {
        const double dx = corner.x - origin.x;
        const double dy = corner.y - origin.y;
        // Turns the offset from x towards y: at 90 degrees the corner (width, 0) lands on (0,
        // width). The origin itself has offset 0 and stays put.
        m_outline.Add(CDblPoint(origin.x + dx * cosine - dy * sine, origin.y + dx * sine + dy * cosine));
    }
}

BOOL CKivPage::ContainsPoint(const CDblPoint& point, BOOL skip) const
{
    if (skip == 1 && m_nMode == 1)
        return FALSE;
    const int count = m_outline.GetSize();
    // PointInPolygon takes the coordinates as two separate arrays.
    std::vector<double> xs(static_cast<size_t>(count));
    std::vector<double> ys(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        xs[static_cast<size_t>(i)] = m_outline[i].x;
        ys[static_cast<size_t>(i)] = m_outline[i].y;
    }
    return PointInPolygon(point.x, point.y, xs.data(), ys.data(), count) == 1 ? TRUE : FALSE;
}

void CKivPage::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The reading branch takes the fields in this same order; change both together.
        ar << m_strName << m_nMode << m_strTitle << static_cast<LONG>(m_outline.GetSize());
        for (const CDblPoint& point : m_outline)
            ar << point.x << point.y;
        ar << m_rcBounds;
        // A page without an image writes an empty one, so the record keeps its shape and reading
        // yields an image object in either case.
        CBlrFile none;
        (m_pImage ? *m_pImage : none).Serialize(ar);
        return;
    }

    LONG count = 0;
    ar >> m_strName >> m_nMode >> m_strTitle >> count;
    if (count < 0)
        ThrowArchiveException(ar, CArchiveException::generic);
    // Asked for before SetSize, so a damaged count is not allocated first. The product is formed
    // in 64 bits: 300 million points need 4.8 billion bytes, more than 32 bits hold.
    RequireArchiveBytes(ar, ULONGLONG{static_cast<DWORD>(count)} * kPointBytes);
    m_outline.SetSize(count);
    for (CDblPoint& point : m_outline)
        ar >> point.x >> point.y;
    ar >> m_rcBounds;
    // Read into a local first: if the read throws, m_pImage keeps what it had.
    auto image = std::make_unique<CBlrFile>();
    image->Serialize(ar);
    m_pImage = std::move(image);
}
