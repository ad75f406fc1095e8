#pragma once
// A list of the objects drawn over the map. It owns its objects, draws them
// in a fixed order (the head lies on top), finds the object under a point
// from the head, and saves itself to and loads itself from a text file of
// one object a line.
//
// Each listed object has an identity for hosts: a 32-bit value from a
// handle table that all lists share, valid while the object is in the list
// and not handed out again at once.
// Owned by the engine; user-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/lists.h"
#include "platform/core/rect.h"

#include <unordered_map>

class CDC;
class CKivProjection;
class CWnd;

namespace control98 {

class CMapCoord;
class CMapObject;

class CKivOverlayList {
public:
    CKivOverlayList() = default;
    virtual ~CKivOverlayList();
    CKivOverlayList(const CKivOverlayList&) = delete;
    CKivOverlayList& operator=(const CKivOverlayList&) = delete;

    // Appends what each line of the file at the path yields; FALSE when the
    // file cannot be opened (the list is then unchanged). Lines longer than
    // the reader's 4095 bytes are skipped whole.
    virtual BOOL Load();
    // Writes each object the list can write, head first, to a temporary
    // file that replaces the file at the path once complete; FALSE, with
    // the old file untouched, when that fails.
    virtual BOOL Save();
    // A new object for a line of the file (the line without its end), or
    // NULL when the line holds none.
    virtual CMapObject* ParseLine(const CString& line) = 0;
    // The object's line with its line end; FALSE when it has none.
    virtual BOOL FormatLine(CMapObject* object, CString& out) = 0;

    // Takes the object at the tail; FALSE for NULL.
    virtual BOOL Add(CMapObject* object);
    // Unlinks and deletes a listed object; FALSE, deleting nothing, for one
    // that is not listed.
    virtual BOOL Remove(CMapObject* object);
    virtual BOOL RemoveAll();
    // Every enabled object that meets the mapper's rectangle, tail first,
    // so that the head lies on top; nothing while the list is hidden.
    virtual void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper);
    virtual void InvalidateAll(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper);

    // The first enabled object hit at or after pos (from the head when
    // fromStart); pos is left at the node after it (NULL at the end). NULL
    // when none is left.
    CMapObject* FindNext(POINT point, CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper,
                         POSITION& pos, BOOL fromStart);
    // The hit nearest the head, which is the one drawn on top; NULL for none.
    CMapObject* Pick(POINT point, CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper);

    // The identity of a listed object, 0 for one that is not listed.
    DWORD GetObjectId(const CMapObject* object) const;
    // The object of an identity listed here, NULL when there is none.
    CMapObject* FromObjectId(DWORD id) const;

    int GetCount() const { return m_objects.GetCount(); }
    POSITION GetHeadPosition() const { return m_objects.GetHeadPosition(); }
    CMapObject* GetNext(POSITION& pos) const;

    const CString& GetPath() const { return m_strPath; }
    void SetPath(const CString& path) { m_strPath = path; }
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL visible) { m_bVisible = visible; }

protected:
    // Whether the object is to be drawn in this pass: enabled and meeting
    // the mapper's rectangle.
    static bool ShouldDraw(CMapObject* object, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper);

private:
    void Forget(CMapObject* object);

    CObList m_objects;
    CString m_strPath;
    BOOL m_bVisible = TRUE;
    std::unordered_map<const CMapObject*, DWORD> m_idOf;
};

} // namespace control98
