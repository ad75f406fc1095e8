#pragma once
// The engine's lists of objects drawn over the map: the host's texts, the
// host's figures and the search results. A list owns its entries, draws
// the enabled ones that meet the window (selected ones last, on top),
// finds the entries under a point in list order, hides the text of its
// labels as a whole, and reads and writes its text file; only the result
// list has a line form (foundation/marktextline.h).
//
// Each listed entry has an identity for hosts: a 32-bit value from a
// handle table that all lists share, valid while the entry is listed and
// not handed out again at once, so that a stale identity finds nothing.
// The host's texts and figures sit in entries (CKivOverlayRef) that carry
// the host's enabled flag and data word; results are listed bare.
// Owned by the engine; user-interface thread only.

#include "mapobject.h"

#include "platform/core/cstring.h"
#include "platform/core/rect.h"

#include <memory>
#include <vector>

class CDC;
class CKivProjection;
class CWnd;

namespace vstrnct2 {

class CDrawStyle;
class CMapCoord;

// A host's text or figure: enabled when made, data 0; everything else is
// the object's.
class CKivOverlayRef : public CMapObject {
public:
    explicit CKivOverlayRef(CMapObject* object) : m_pObject(object) {}

    CMapObject* GetObject() const { return m_pObject.get(); }
    LONG GetData() const { return m_nData; }
    void SetData(LONG data) { m_nData = data; }

    BOOL IsSelected() const override { return m_pObject->IsSelected(); }
    void SetSelected(BOOL selected) override { m_pObject->SetSelected(selected); }
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override
    {
        m_pObject->Draw(pDC, projection, mapper);
    }
    void Invalidate(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper) override
    {
        m_pObject->Invalidate(pWnd, projection, mapper);
    }
    BOOL HitTestPointDC(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper) override
    {
        return m_pObject->HitTestPointDC(point, pDC, projection, mapper);
    }
    BOOL HitTestRectDC(const RECT* rect, CDC* pDC, const CKivProjection* projection,
                       const CMapCoord* mapper) override
    {
        return m_pObject->HitTestRectDC(rect, pDC, projection, mapper);
    }
    BOOL HitTest(POINT point, CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                 int tolerance) override
    {
        return m_pObject->HitTest(point, pDC, projection, mapper, tolerance);
    }
    void SetHidden(BOOL hidden) override { m_pObject->SetHidden(hidden); }
    void LendStyle(const CDrawStyle* style) override { m_pObject->LendStyle(style); }

private:
    std::unique_ptr<CMapObject> m_pObject;
    LONG m_nData = 0;
};

class CKivOverlayList {
public:
    CKivOverlayList() = default;
    virtual ~CKivOverlayList();
    CKivOverlayList(const CKivOverlayList&) = delete;
    CKivOverlayList& operator=(const CKivOverlayList&) = delete;

    // Appends what each sound line of the file yields and counts the other
    // lines in skipped; FALSE when the file cannot be opened.
    BOOL Load(int* skipped = nullptr);
    // Each entry that has a line, head first, through a temporary file;
    // FALSE, the old file untouched, when that fails.
    BOOL Save();
    // A new entry for a line, or null; an entry's line with its LF.
    virtual CMapObject* ParseLine(const CString&) { return nullptr; }
    virtual BOOL FormatLine(const CMapObject*, CString&) const { return FALSE; }

    // Takes the entry at the tail with the list's hidden state; FALSE for
    // null.
    BOOL Add(CMapObject* entry);
    // Unlinks and deletes a listed entry; FALSE, deleting nothing, for one
    // that is not listed.
    BOOL Remove(CMapObject* entry);
    void RemoveAll();
    bool Contains(const CMapObject* entry) const;

    // Every enabled entry meeting the mapper's rectangle, head first, the
    // selected ones last; nothing while hidden as a whole.
    void Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper);
    // The same, lending the style to the figures without their own, with the
    // style's tools selected for the pass.
    void DrawStyled(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper, CDrawStyle* style);
    void InvalidateAll(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper);

    // The next enabled entry after the one given (from the head for null)
    // that the window point hits, measured in the window's font; null when
    // none does.
    CMapObject* HitTest(POINT point, const CMapObject* after, CWnd* pWnd, const CKivProjection* projection,
                        const CMapCoord* mapper) const;
    // An entry's own test of the point within the pick tolerance: 0 where it
    // takes the point, -1 where it does not.
    int HitCode(const CMapObject* entry, POINT point, CWnd* pWnd, const CKivProjection* projection,
                const CMapCoord* mapper) const;

    // The identity of a listed entry (0 for others) and the entry of an
    // identity listed here (null for others).
    LONG GetHandle(const CMapObject* entry) const;
    CMapObject* FromHandle(LONG handle) const;
    // The host's data word of a listed entry; 0 for others.
    LONG GetData(const CMapObject* entry) const;

    // Labels show their icons alone while hidden; new ones take the state.
    void SetHidden(BOOL hidden);
    BOOL IsHidden() const { return m_bHidden; }
    void SetVisible(BOOL visible) { m_bVisible = visible; }
    BOOL IsVisible() const { return m_bVisible; }
    BOOL IsEmpty() const { return m_entries.empty(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    CMapObject* GetAt(int index) const { return m_entries[static_cast<size_t>(index)].object.get(); }
    const CString& GetPath() const { return m_strPath; }
    void SetPath(const CString& path) { m_strPath = path; }

private:
    struct Entry {
        std::unique_ptr<CMapObject> object;
        DWORD handle = 0;
    };
    std::vector<Entry>::const_iterator Find(const CMapObject* entry) const;
    template <class DrawOne>
    void DrawEach(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper, DrawOne drawOne);

    std::vector<Entry> m_entries;
    CString m_strPath;
    BOOL m_bVisible = TRUE;
    BOOL m_bHidden = FALSE;
};

// The search results' list: CMapShape labels with pointers, one a line.
class CKivResultList : public CKivOverlayList {
public:
    CMapObject* ParseLine(const CString& line) override;
    BOOL FormatLine(const CMapObject* entry, CString& out) const override;
};

} // namespace vstrnct2
