#pragma once
// The objects a running map-server script placed on the map: each
// CMPSObject wraps a label (a framed mark) or a figure (line, area, circle,
// rectangle) with the script's id, genre code, link and information text;
// CMPSObjectList files them, styles them from the genre table, keeps the
// bounds of all of them and draws figures first and labels above them.
// The list owns its objects and each object its label and figure; the
// engine (for the icon cache) and the genre table are the caller's.
// Made by the script controller while a script is open; user-interface
// thread only.

#include "foundation/dblgeom.h"
#include "foundation/latlong.h"

#include "platform/core/cstring.h"
#include "platform/core/wintypes.h"

#include <memory>
#include <vector>

class CDC;
struct CGenreStyle;
class CGenreTable;
class CKivProjection;

namespace vstrnct2 {

class CKivMapEngine;
class CMapCoord;
class CMapObject;
class CMapShape;
class CUserFigure;

enum MPSObjectKind : int { mpsPoint = 0, mpsLine = 1, mpsArea = 2, mpsCircle = 3, mpsRect = 4 };

class CMPSObject {
public:
    CMPSObject();
    ~CMPSObject();
    CMPSObject(const CMPSObject&) = delete;
    CMPSObject& operator=(const CMPSObject&) = delete;

    // Takes the figure and the mark; the positions follow them: a mark's
    // position twice, else the figure's bounding corners.
    void Attach(int kind, std::unique_ptr<CUserFigure> shape, std::unique_ptr<CMapShape> mark);

    CUserFigure* GetShape() const { return m_pShape.get(); }
    CMapShape* GetMark() const { return m_pMark.get(); }

    int m_nKind = mpsPoint;
    int m_nSequence = 0;
    LONG m_nId = 0;
    LONGLONG m_nGenre = 0;
    LONG m_nLatitudeMs = 0;
    LONG m_nLongitudeMs = 0;
    CString m_strName;
    CLatLong m_position1;
    CLatLong m_position2;
    CString m_strURL;
    CString m_strInfo;
    int m_nLabelPosition = 0;

private:
    std::unique_ptr<CUserFigure> m_pShape;
    std::unique_ptr<CMapShape> m_pMark;
};

class CMPSObjectList {
public:
    CMPSObjectList(CKivMapEngine* engine, CGenreTable* genres);
    ~CMPSObjectList();
    CMPSObjectList(const CMPSObjectList&) = delete;
    CMPSObjectList& operator=(const CMPSObjectList&) = delete;

    // A point object goes last, every other object first.
    void AddTail(std::unique_ptr<CMPSObject> object);
    void AddHead(std::unique_ptr<CMPSObject> object);
    // Enters the record in the genre table (null: the table's record for
    // the code was changed in place) and restyles the objects of the code.
    void SetGroupStyle(std::unique_ptr<CGenreStyle> record, LONGLONG code);
    // The icon come for the points that wait for it (the engine's
    // TakeArrivedIcon); TRUE when one changed.
    BOOL TakeArrivedIcon(DWORD iconId);
    // Ids and sequence numbers carry on after it.
    void RemoveAll();
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper);

    CGenreTable* GetGenreTable() const { return m_pGenres; }
    // In the order filed (labels appended, figures put first).
    const std::vector<std::unique_ptr<CMPSObject>>& GetObjects() const { return m_objects; }
    int GetCount() const { return static_cast<int>(m_objects.size()); }
    // The smallest and the largest latitude and longitude of all objects,
    // degrees.
    const CLatLong& GetMinimum() const { return m_minimum; }
    const CLatLong& GetMaximum() const { return m_maximum; }

    CString m_strTheme;
    CString m_strMessage;

private:
    void File(CMPSObject& object);
    void ApplyStyle(CMPSObject& object);
    void Rebuild();

    CKivMapEngine* m_pEngine;
    CGenreTable* m_pGenres;
    std::vector<std::unique_ptr<CMPSObject>> m_objects;
    std::vector<CMapObject*> m_drawList;
    int m_nSequence[5] = {1, 1, 1, 1, 1};
    CLatLong m_minimum;
    CLatLong m_maximum;
    LONG m_nNextId = 1;
};

} // namespace vstrnct2
