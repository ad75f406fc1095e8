#pragma once
// The objects of the running map-server script (or of the wizard) in
// their genres' styles: all objects in list order, and the graphics to
// draw in drawing order, where the figures of lines, areas, circles and
// rectangles lie under every mark and the marks follow the list, a chosen
// one on top. The list owns its objects; the genre table and the host are
// the document's. User-interface thread only.

#include "genreobject.h"

#include "foundation/genretable.h"

#include <array>
#include <deque>
#include <map>
#include <memory>

class CDC;
class CKivMap;
class IGenreHost;

// The style of the object's genre onto its mark and figure. A point's
// mark shows no icon (a label with text), the default point icon (no
// text), or the icon of its mark number from the host's icons, the default
// where the host has none. The label follows the text style: "plain" no
// box, "frame#1" a box, "frame#2" a filled box with its shadow; frame and
// pointer in the text colour, no pointer triangle. Lines and areas leave
// their vertex markers and frame off.
void ApplyGenreStyle(CGenreObject& object, const CGenreTable& table, IGenreHost* pHost);

class CGenreObjectList : public CObject {
public:
    CGenreObjectList(CGenreTable* pTable, IGenreHost* pHost);
    ~CGenreObjectList() override;
    CGenreObjectList(const CGenreObjectList&) = delete;
    CGenreObjectList& operator=(const CGenreObjectList&) = delete;

    // Take the object over: it gets an id (unless it has one, which keeps
    // the next id above it), the next serial of its kind and its genre's
    // style.
    void AddTail(CGenreObject* pObject);
    void AddHead(CGenreObject* pObject);
    // Deletes the first object of the kind and serial; FALSE without one.
    BOOL Remove(int nKind, int nSerial);
    // Enters the style under the code (the table takes it) and restyles
    // the objects of exactly that code.
    void SetGroupStyle(CGenreStyle* pStyle, LONGLONG code);
    // Rebuilds the drawing order and the extent; the object's mark (when
    // given) comes last, the object itself to the end of the list.
    void RefreshVisible(CGenreObject* pTop);
    void DrawAll(CDC* pDC, CKivMap* pMap);
    // The objects and both texts go; the next id and the serials stay.
    void RemoveAll();

    CGenreTable* GetGenreTable() const { return m_pTable; }
    // A deque, not a list: a script adds objects by the thousand, and a
    // list would take a block of the heap for each.
    const std::deque<std::unique_ptr<CGenreObject>>& GetObjects() const { return m_objects; }
    const std::deque<CMapObject*>& GetVisible() const { return m_visible; }
    // The extent of all objects; an empty list keeps the last one.
    const CLatLong& GetSouthWest() const { return m_southWest; }
    const CLatLong& GetNorthEast() const { return m_northEast; }
    LONGLONG GetNextId() const { return m_llNextId; }
    // The serial the next object of the kind gets.
    int GetNextSerial(int nKind) const;

    // The script's theme and message.
    CString m_strTheme;
    CString m_strMessage;
    // The list is drawn while set.
    int m_bDisplay = 1;

private:
    // Gives the style it applied.
    const CGenreStyle& Adopt(CGenreObject* pObject);
    int& NextSerial(int nKind);
    // Fetches again the icon a point's mark shows by the style's name (an
    // "icon" statement may have brought the name since), or by its number
    // while the mark has none (the icon's file was on the way).
    void ResolvePointIcon(CGenreObject& object, const CGenreStyle& style);
    // Puts a new object's graphics where a rebuild would put them, without
    // walking the others: a script of many objects adds them one by one.
    void ShowAdded(CGenreObject& object, const CGenreStyle& style, bool bAtHead);
    void ComputeExtent();
    void WidenExtent(const CGenreObject& object);
    // The extent in degrees from the one in milliseconds of arc.
    void SetExtentDegrees();

    CGenreTable* const m_pTable;
    IGenreHost* const m_pHost;
    std::deque<std::unique_ptr<CGenreObject>> m_objects;
    std::deque<CMapObject*> m_visible;
    // The figures of lines, areas, circles and rectangles lead the visible
    // list.
    size_t m_nLeadingFigures = 0;
    // The next serials of the five kinds, and of any other kind an object
    // was given.
    std::array<int, CGenreObject::kRect + 1> m_nextKindSerials{1, 1, 1, 1, 1};
    std::map<int, int> m_nextOtherSerials;
    CLatLong m_southWest;
    CLatLong m_northEast;
    // The extent in whole milliseconds of arc, while there are objects.
    LONG m_nSouth = 0, m_nWest = 0, m_nNorth = 0, m_nEast = 0;
    LONGLONG m_llNextId = 1;
};
