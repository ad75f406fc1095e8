#pragma once
// CDocGenreHost: the document's side of the map-server objects: its map
// and its icons. The document owns it. User-interface thread only.

#include "app/points/genrehost.h"

class CKivDoc;

class CDocGenreHost : public IGenreHost {
public:
    explicit CDocGenreHost(CKivDoc& doc) : m_doc(doc) {}

    CKivMap* GetGenreMap() override;
    CNamedIconCache* GetGenreIcons() override;

private:
    CKivDoc& m_doc;
};
