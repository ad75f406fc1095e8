/*
 * Turns the contents of a point file or a figure file into wizard objects and appends them to the
 * caller's list. The point conversion first registers the file's genres as styles and then adds
 * the points, shifting both numbers by the same offset so that they still meet. The figure
 * conversion collects its objects aside and hands them over after the last figure has been taken,
 * so that a failure leaves the list as it was.
 */
#include "wizconvert.h"

#include "archivepointfile.h"
#include "custompointfile.h"
#include "genreobjectlist.h"
#include "labelpoint.h"

#include "app/overlays/userfigure.h"

#include <memory>
#include <vector>

namespace {

// Point genres other than 0 are script genres this far up.
constexpr LONGLONG kPointGenreOffset = 10;

// The wizard's object for the figure, its shown name made its label; null
// for a figure the wizard cannot take.
std::unique_ptr<CGenreObject> FigureObject(const CUserFigure& figure, const CKivMap* pMap)
{
    if (figure.m_nKind != CUserFigure::kLine && figure.m_nKind != CUserFigure::kArea)
        return nullptr;
    // The figure in the file is left as it is: the changes below go to this copy.
    auto copy = std::make_unique<CUserFigure>();
    copy->Assign(figure);
    copy->Recalc();
    CMapShape* pMark = nullptr;
    if (!figure.m_strName.IsEmpty() && figure.m_bLabel) {
        CLatLong label;
        if (!(figure.m_nKind == CUserFigure::kLine ? LineLabelPoint(pMap, figure.GetPoints(), label)
                                                   : AreaLabelPoint(pMap, figure.GetPoints(), label)))
            return nullptr;
        pMark = new CMapShape(label, figure.m_strName, 0);
        // The mark carries the name and its place from here on, so the copy gives up its own
        // label.
        copy->m_bLabel = 0;
        copy->m_nLabelLatitude = 0;
        copy->m_nLabelLongitude = 0;
        copy->m_strName.Empty();
    }
    auto object = std::make_unique<CGenreObject>();
    object->Init(figure.m_nKind == CUserFigure::kLine ? CGenreObject::kLine : CGenreObject::kArea, copy.release(),
                 pMark);
    return object;
}

} // namespace

int ConvertPointFile(const CKivCustomPointFile& file, CGenreObjectList& list, int* pnGeneratedTitles)
{
    CGenreTable& table = *list.GetGenreTable();
    for (const PointGenre& genre : file.m_genres) {
        if (genre.code == 0)
            continue;
        auto* style = new CGenreStyle(table.Lookup(0));
        style->m_strName = genre.name;
        style->m_crText = genre.color;
        // Genre 3 of the file is stored under 13, and its points get 13 below as well.
        list.SetGroupStyle(style, genre.code + kPointGenreOffset);
    }
    int generated = 0;
    for (int i = 0; i < file.GetCount(); ++i) {
        auto* pRecord = new CPointRecord(*file.PointAt(i));
        if (pRecord->GetTitle().IsEmpty()) {
            pRecord->SetTitle(GeneratedObjectLabel(CGenreObject::kPoint, list.GetNextSerial(CGenreObject::kPoint)));
            ++generated;
        }
        auto* pObject = new CGenreObject;
        pObject->Init(CGenreObject::kPoint, nullptr, pRecord);
        // Genre 0 means none and stays 0, without the offset.
        pObject->m_llGenre = pRecord->m_nGenre == 0 ? 0 : pRecord->m_nGenre + kPointGenreOffset;
        list.AddTail(pObject);
    }
    if (pnGeneratedTitles)
        *pnGeneratedTitles = generated;
    return 0;
}

int ConvertFigureFile(const CKivArchivePointFile& figures, CGenreObjectList& list)
{
    std::vector<std::unique_ptr<CGenreObject>> objects;
    for (int i = 0; i < figures.GetCount(); ++i) {
        std::unique_ptr<CGenreObject> object = FigureObject(*figures.FigureAt(i), figures.GetOwner());
        if (!object)
            return -1;
        objects.push_back(std::move(object));
    }
    for (auto& object : objects)
        list.AddTail(object.release());
    return 0;
}
