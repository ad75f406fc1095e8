/*
 * Builds, copies and deletes genre objects, and writes the label that stands in for a missing
 * title. Init is where an object's data comes from: it stores the graphics and reads the name,
 * label position and corners out of them. Those values are snapshots, so a mark or figure changed
 * afterwards needs another Init.
 */
#include "genreobject.h"

#include "app/overlays/mapgeorect.h"
#include "app/overlays/mapshape.h"
#include "app/overlays/userfigure.h"
#include "foundation/arcmsec.h"
#include "platform/core/fixedalloc.h"
#include "platform/text/cp932.h"

#include <cstdio>
#include <string>

namespace {

constinit CFixedAlloc objectBlocks(sizeof(CGenreObject));

} // namespace

void* CGenreObject::operator new(std::size_t nSize) { return objectBlocks.New(nSize); }

void CGenreObject::operator delete(void* pObject, std::size_t nSize) { objectBlocks.Delete(pObject, nSize); }

CGenreObject::CGenreObject(const CGenreObject& other)
    : CObject(),
      m_nKind(other.m_nKind),
      m_nSerial(other.m_nSerial),
      m_llId(other.m_llId),
      m_llGenre(other.m_llGenre),
      m_pFigure(other.m_pFigure),
      m_pMark(other.m_pMark),
      m_nLabelLatitude(other.m_nLabelLatitude),
      m_nLabelLongitude(other.m_nLabelLongitude),
      m_strName(other.m_strName),
      m_corner1(other.m_corner1),
      m_corner2(other.m_corner2),
      m_nLayout(other.m_nLayout),
      m_strInfo1(other.m_strInfo1),
      m_strInfo2(other.m_strInfo2)
{
    // Makes the record in the original if it has none yet; otherwise both objects would later make
    // their own while sharing one mark, which can point into only one of them.
    other.MarkIcon();
    m_pMarkIcon = other.m_pMarkIcon;
}

CGenreObject::~CGenreObject()
{
    delete m_pFigure;
    delete m_pMark;
}

// Overwrites the earlier pointers without deleting them, which lets a copy be detached and an
// object's own graphics be passed in again. Without a mark the name is emptied, but the label
// position stays.
void CGenreObject::Init(int nKind, CMapObject* pFigure, CMapShape* pMark)
{
    m_nKind = nKind;
    m_pMark = pMark;
    if (pMark) {
        const CLatLong position = pMark->GetPosition();
        m_corner1 = position;
        m_corner2 = position;
        m_strName = pMark->GetText();
        m_nLabelLatitude = DegreesToMsec(position.latitude);
        m_nLabelLongitude = DegreesToMsec(position.longitude);
    } else {
        m_strName.Empty();
    }
    m_pFigure = pFigure;
    // Comes after the mark, so that a figure's bounds replace the single position the mark gave.
    if (const auto* circle = dynamic_cast<const CMapGeoRect*>(pFigure)) {
        circle->GetCorners(m_corner1, m_corner2);
    } else if (const auto* figure = dynamic_cast<const CUserFigure*>(pFigure)) {
        m_corner1 = MsecToLatLong(figure->m_nSouth, figure->m_nWest);
        m_corner2 = MsecToLatLong(figure->m_nNorth, figure->m_nEast);
    }
}

CGenreMarkIcon& CGenreObject::MarkIcon() const
{
    if (!m_pMarkIcon)
        m_pMarkIcon = std::make_shared<CGenreMarkIcon>();
    return *m_pMarkIcon;
}

void CGenreObject::SetLabelPosition(LONG nLatitude, LONG nLongitude)
{
    m_nLabelLatitude = nLatitude;
    m_nLabelLongitude = nLongitude;
}

// Kind 3 with serial 7 and two digits is printed as "07" and becomes "［円０７］". A kind outside the
// five gets the number alone.
CString GeneratedObjectLabel(int nKind, int nSerial, int nMinDigits)
{
    static const char* const kKindWords[] = {"ポイント", "線", "面", "円", "四角形"};
    static const char* const kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    char serial[16];
    std::snprintf(serial, sizeof serial, "%0*d", nMinDigits, nSerial);
    std::string label = "［";
    if (nKind >= CGenreObject::kPoint && nKind <= CGenreObject::kRect)
        label += kKindWords[nKind];
    for (const char* digit = serial; *digit; ++digit)
        label += *digit == '-' ? "－" : kDigits[*digit - '0'];
    label += "］";
    return CString(platform::text::Utf8ToCp932(label).c_str());
}
