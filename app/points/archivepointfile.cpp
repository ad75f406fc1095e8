/*
 * Moves figures between the list and an archive stream of a count and records, loading all or
 * nothing by way of a local vector and saving the list's own pointers through SaveFigureFile.
 */
#include "archivepointfile.h"

#include "archivefileio.h"

#include "app/overlays/userfigure.h"
#include "platform/core/archive.h"

#include <memory>

int CKivArchivePointFile::Load()
{
    // Holds the figures until the read has succeeded; an exception part way frees them here and
    // leaves the list as it was.
    std::vector<std::unique_ptr<CUserFigure>> figures;
    const int loaded = LoadArchiveFile(m_strFileName, [&figures](CArchive& ar) {
        LONG count = 0;
        ar >> count;
        // A damaged count ends with the archive's exception at the end of
        // the bytes, never with a large allocation.
        for (LONG i = 0; i < count; ++i) {
            auto figure = std::make_unique<CUserFigure>();
            figure->Serialize(ar);
            figures.push_back(std::move(figure));
        }
    });
    if (!loaded)
        return 0;
    for (auto& figure : figures)
        Add(figure.release());
    return 1;
}

int CKivArchivePointFile::Save()
{
    std::vector<CUserFigure*> figures;
    for (int i = 0; i < GetCount(); ++i)
        figures.push_back(FigureAt(i));
    return SaveFigureFile(m_strFileName, figures);
}

void CKivArchivePointFile::Draw(CDC* pDC) { DrawPoints(pDC); }

// The cast is unchecked, so only CUserFigure objects may be added to this list.
CUserFigure* CKivArchivePointFile::FigureAt(int nIndex) const { return static_cast<CUserFigure*>(GetAt(nIndex)); }

int SaveFigureFile(const CString& path, const std::vector<CUserFigure*>& figures)
{
    return SaveArchiveFile(path, [&figures](CArchive& ar) {
        ar << static_cast<LONG>(figures.size());
        for (CUserFigure* figure : figures)
            figure->Serialize(ar);
    });
}
