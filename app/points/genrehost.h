#pragma once
// IGenreHost: what the map-server objects and their script need of the
// document that owns them: the map they are placed on and the document's
// icons. The shell implements it. User-interface thread only.

class CKivMap;
class CNamedIconCache;

class IGenreHost {
public:
    // The map control's wrapper: its metre plane places circles,
    // rectangles and labels.
    virtual CKivMap* GetGenreMap() = 0;
    // The icons by number and by name; null while there is no active
    // document with icons, when marks go without them.
    virtual CNamedIconCache* GetGenreIcons() = 0;

protected:
    ~IGenreHost() = default;
};
