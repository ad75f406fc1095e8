/*
 * Owns overlay objects and gives each an identity, held both in one table shared by the lists and
 * in the list's own map. Adding fills list, table and map; removing clears them and deletes the
 * object. Painting runs from the tail and hit tests from the head, so where objects overlap, the
 * one found first is the one painted last, on top.
 */
#include "kivoverlaylist.h"

#include "mapcoord.h"
#include "mapobject.h"

#include "foundation/marktextline.h"

#include "platform/core/handletable.h"

#include <vector>

namespace control98 {

namespace {

// One table for every list, so that an identity names one object of one
// list: a polygon's identity given for a polyline finds nothing.
CHandleTable<CMapObject>& ObjectIds()
{
    static CHandleTable<CMapObject> ids;
    return ids;
}

} // namespace

CKivOverlayList::~CKivOverlayList() { RemoveAll(); }

CMapObject* CKivOverlayList::GetNext(POSITION& pos) const
{
    return static_cast<CMapObject*>(m_objects.GetNext(pos));
}

// Takes ownership: the object must come from new, since Remove and RemoveAll delete it.
BOOL CKivOverlayList::Add(CMapObject* object)
{
    if (!object)
        return FALSE;
    m_objects.AddTail(object);
    m_idOf.emplace(object, ObjectIds().Add(object));
    return TRUE;
}

void CKivOverlayList::Forget(CMapObject* object)
{
    const auto found = m_idOf.find(object);
    if (found == m_idOf.end())
        return;
    ObjectIds().Remove(found->second);
    m_idOf.erase(found);
}

// An object that is not in this list is neither deleted nor forgotten, and the answer is FALSE.
BOOL CKivOverlayList::Remove(CMapObject* object)
{
    const POSITION pos = object ? m_objects.Find(object) : nullptr;
    if (!pos)
        return FALSE;
    m_objects.RemoveAt(pos);
    // Before the delete, so that the shared table never gives out a pointer to a freed object.
    Forget(object);
    delete object;
    return TRUE;
}

BOOL CKivOverlayList::RemoveAll()
{
    for (POSITION pos = m_objects.GetHeadPosition(); pos;) {
        CMapObject* const object = GetNext(pos);
        Forget(object);
        delete object;
    }
    m_objects.RemoveAll();
    return TRUE;
}

DWORD CKivOverlayList::GetObjectId(const CMapObject* object) const
{
    const auto found = m_idOf.find(object);
    return found == m_idOf.end() ? 0 : found->second;
}

CMapObject* CKivOverlayList::FromObjectId(DWORD id) const
{
    CMapObject* const object = ObjectIds().Lookup(id);
    // The shared table may find an object of another list; this list's map has no identity for it,
    // so the comparison turns it away.
    return object && GetObjectId(object) == id ? object : nullptr;
}

bool CKivOverlayList::ShouldDraw(CMapObject* object, CDC* pDC, const CKivProjection* projection,
                                 const CMapCoord* mapper)
{
    return object->IsEnabled() && mapper && object->HitTestRectDC(&mapper->GetRect(), pDC, projection, mapper);
}

void CKivOverlayList::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    if (!m_bVisible || !pDC)
        return;
    for (POSITION pos = m_objects.GetTailPosition(); pos;) {
        CMapObject* const object = static_cast<CMapObject*>(m_objects.GetPrev(pos));
        if (ShouldDraw(object, pDC, projection, mapper))
            object->Draw(pDC, projection, mapper);
    }
}

void CKivOverlayList::InvalidateAll(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    for (POSITION pos = m_objects.GetHeadPosition(); pos;)
        GetNext(pos)->Invalidate(pWnd, projection, mapper);
}

// On a hit pos already stands past the object, so a call with fromStart FALSE goes on behind it;
// with pos null such a call finds nothing.
CMapObject* CKivOverlayList::FindNext(POINT point, CWnd* pWnd, const CKivProjection* projection,
                                      const CMapCoord* mapper, POSITION& pos, BOOL fromStart)
{
    if (fromStart)
        pos = m_objects.GetHeadPosition();
    while (pos) {
        CMapObject* const object = GetNext(pos);
        if (object->IsEnabled() && object->HitTest(point, pWnd, projection, mapper))
            return object;
    }
    return nullptr;
}

CMapObject* CKivOverlayList::Pick(POINT point, CWnd* pWnd, const CKivProjection* projection,
                                  const CMapCoord* mapper)
{
    POSITION pos = nullptr;
    return FindNext(point, pWnd, projection, mapper, pos, TRUE);
}

BOOL CKivOverlayList::Load()
{
    // Objects already in the list stay, and those read go in behind them.
    return ReadMarkTextFile(
        m_strPath,
        [this](const CString& line) {
            CMapObject* const object = ParseLine(line);
            return object && Add(object);
        },
        nullptr);
}

BOOL CKivOverlayList::Save()
{
    std::vector<CString> lines;
    for (POSITION pos = m_objects.GetHeadPosition(); pos;) {
        CString line;
        // An object that FormatLine refuses is left out of the file. Lines run from head to tail,
        // the order in which Load appends, which keeps the stacking.
        if (FormatLine(GetNext(pos), line))
            lines.push_back(line);
    }
    return WriteMarkTextFile(m_strPath, lines);
}

} // namespace control98
