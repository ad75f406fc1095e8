#pragma once
// CKivArchivePointFile: the user's figures (CUserFigure) and their ".rds"
// file, an archive stream of a 32-bit count and that many figure records
// with no header. The document keeps one as its figure store, which the
// figure list dialog fills; the map-server wizard reads figure files with
// one of its own. The list owns the figures. User-interface thread only.

#include "pointfile.h"

#include <vector>

class CUserFigure;

class CKivArchivePointFile : public CKivPointFile {
public:
    using CKivPointFile::CKivPointFile;

    // The figures of the file, added only once every record was read; a
    // file that cannot be opened or read whole shows the reading message,
    // adds nothing and gives 0.
    int Load() override;
    // The figures in list order (SaveFigureFile).
    int Save() override;
    CMapObject* ParseLine(const CString&) override { return nullptr; }
    int FormatLine(CString&, CMapObject*) override { return 0; }
    // Every figure that meets the clip box, whatever the shown flag.
    void Draw(CDC* pDC) override;

    CUserFigure* FigureAt(int nIndex) const;
};

// Writes the figures in the given order as a ".rds" file, through a
// temporary file; 0 after the saving message when it could not be written.
int SaveFigureFile(const CString& path, const std::vector<CUserFigure*>& figures);
