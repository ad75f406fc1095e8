/*
 * Keeps the objects drawn over the map in an ordered list that owns them, and gives each a numeric
 * identity from one table shared by all lists. Adding hands an object over and registers it;
 * removing withdraws the identity and deletes the object, so pointers held elsewhere end there.
 * Drawing and hit testing walk the list in order with the projection and mapper passed in by the
 * caller. Loading and saving go line by line through ParseLine and FormatLine, which the result
 * list implements for labels.
 */
#include "kivoverlaylist.h"

#include "drawstyle.h"
#include "mapcoord.h"
#include "mapshape.h"

#include "foundation/marktextline.h"

#include "platform/core/handletable.h"
#include "platform/gdi/dc.h"
#include "platform/win/wnd.h"

#include <algorithm>

namespace vstrnct2 {

namespace {

// How near a figure's outline a pick must come, in pixels.
constexpr int kPickTolerance = 4;

// One table for every list, so that an identity names one entry of one
// list: a text's identity given for a figure finds nothing.
CHandleTable<CMapObject>& EntryHandles()
{
    static CHandleTable<CMapObject> handles;
    return handles;
}

// A context of the window for measuring texts, released at the end.
class CWindowContext {
public:
    // Without a window there is no context either, and Get returns null.
    explicit CWindowContext(CWnd* pWnd) : m_pWnd(pWnd), m_pDC(pWnd ? pWnd->GetDC() : nullptr) {}
    ~CWindowContext()
    {
        if (m_pDC)
            m_pWnd->ReleaseDC(m_pDC);
    }
    // A copy would release the same context a second time.
    CWindowContext(const CWindowContext&) = delete;
    CWindowContext& operator=(const CWindowContext&) = delete;
    CDC* Get() const { return m_pDC; }

private:
    CWnd* m_pWnd;
    CDC* m_pDC;
};

} // namespace

// Destroying the vector alone would free the objects but leave their identities in the shared
// table, pointing at freed memory.
CKivOverlayList::~CKivOverlayList() { RemoveAll(); }

// The pointer is only compared, not followed. Null matches nothing, because Add refuses it.
std::vector<CKivOverlayList::Entry>::const_iterator CKivOverlayList::Find(const CMapObject* entry) const
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [entry](const Entry& listed) { return listed.object.get() == entry; });
}

bool CKivOverlayList::Contains(const CMapObject* entry) const { return entry && Find(entry) != m_entries.end(); }

// On success the list owns the object and will delete it. An object must be added only once, since
// each entry deletes what it holds. A newcomer takes over the list's hidden state.
BOOL CKivOverlayList::Add(CMapObject* entry)
{
    if (!entry)
        return FALSE;
    entry->SetHidden(m_bHidden);
    m_entries.push_back(Entry{std::unique_ptr<CMapObject>(entry), EntryHandles().Add(entry)});
    return TRUE;
}

BOOL CKivOverlayList::Remove(CMapObject* entry)
{
    const auto found = Find(entry);
    if (!entry || found == m_entries.end())
        return FALSE;
    // The identity is read before the erase, which deletes the object and makes the iterator
    // invalid.
    EntryHandles().Remove(found->handle);
    m_entries.erase(found);
    return TRUE;
}

void CKivOverlayList::RemoveAll()
{
    for (const Entry& entry : m_entries)
        EntryHandles().Remove(entry.handle);
    m_entries.clear();
}

LONG CKivOverlayList::GetHandle(const CMapObject* entry) const
{
    const auto found = Find(entry);
    return found == m_entries.end() ? 0 : static_cast<LONG>(found->handle);
}

CMapObject* CKivOverlayList::FromHandle(LONG handle) const
{
    if (handle <= 0)
        return nullptr;
    CMapObject* const entry = EntryHandles().Lookup(static_cast<DWORD>(handle));
    // The table also knows entries of other lists, so an identity found there counts only if its
    // object is in this one.
    return Contains(entry) ? entry : nullptr;
}

// The result 0 can mean stored data of 0, an entry of another type, or one that is not in the
// list.
LONG CKivOverlayList::GetData(const CMapObject* entry) const
{
    const auto* ref = dynamic_cast<const CKivOverlayRef*>(entry);
    return ref && Contains(entry) ? ref->GetData() : 0;
}

void CKivOverlayList::SetHidden(BOOL hidden)
{
    // Remembered for entries added later. It is separate from m_bVisible, which switches drawing
    // of the whole list.
    m_bHidden = hidden;
    for (const Entry& entry : m_entries)
        entry.object->SetHidden(hidden);
}

template <class DrawOne>
void CKivOverlayList::DrawEach(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper, DrawOne drawOne)
{
    if (!m_bVisible || !pDC || !mapper)
        return;
    const RECT window = mapper->GetRect();
    // Two passes put selected entries on top: with A, B, C listed and B selected, the order drawn
    // is A, C, B. Disabled entries and those that don't touch the mapper's rectangle are left out.
    for (const bool selectedPass : {false, true})
        for (const Entry& entry : m_entries) {
            CMapObject* const object = entry.object.get();
            if (object->IsEnabled() && (object->IsSelected() != FALSE) == selectedPass &&
                object->HitTestRectDC(&window, pDC, projection, mapper))
                drawOne(object);
        }
}

void CKivOverlayList::Draw(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper)
{
    DrawEach(pDC, projection, mapper, [&](CMapObject* object) { object->Draw(pDC, projection, mapper); });
}

void CKivOverlayList::DrawStyled(CDC* pDC, const CKivProjection* projection, const CMapCoord* mapper,
                                 CDrawStyle* style)
{
    if (!m_bVisible || !pDC || !style)
        return;
    style->Begin(pDC);
    DrawEach(pDC, projection, mapper, [&](CMapObject* object) {
        // The style is lent for this one drawing and taken back at once, so that no entry keeps a
        // pointer to it after the call.
        object->LendStyle(style);
        object->Draw(pDC, projection, mapper);
        object->LendStyle(nullptr);
    });
    style->End(pDC);
}

void CKivOverlayList::InvalidateAll(CWnd* pWnd, const CKivProjection* projection, const CMapCoord* mapper)
{
    for (const Entry& entry : m_entries)
        entry.object->Invalidate(pWnd, projection, mapper);
}

CMapObject* CKivOverlayList::HitTest(POINT point, const CMapObject* after, CWnd* pWnd,
                                     const CKivProjection* projection, const CMapCoord* mapper) const
{
    // Passing the previous hit as after continues behind it, so repeated calls go through the hits
    // in list order. An after that is not in the list gives null. m_bVisible is not checked here;
    // the view's pick methods test visibility first.
    auto next = after ? Find(after) : m_entries.begin();
    if (after && next != m_entries.end())
        ++next;
    const CWindowContext context(pWnd);
    for (; next != m_entries.end(); ++next) {
        CMapObject* const object = next->object.get();
        if (object->IsEnabled() && object->HitTestPointDC(point, context.Get(), projection, mapper))
            return object;
    }
    return nullptr;
}

int CKivOverlayList::HitCode(const CMapObject* entry, POINT point, CWnd* pWnd, const CKivProjection* projection,
                             const CMapCoord* mapper) const
{
    const auto found = Find(entry);
    if (found == m_entries.end())
        return -1;
    const CWindowContext context(pWnd);
    // The code is 0 for a hit within the pick tolerance and -1 for a miss or an unlisted entry.
    return found->object->HitTest(point, context.Get(), projection, mapper, kPickTolerance) ? 0 : -1;
}

BOOL CKivOverlayList::Load(int* skipped)
{
    // Entries are added to those already present. The callback answers false for a line that
    // yields no object.
    return ReadMarkTextFile(
        m_strPath,
        [this](const CString& line) {
            CMapObject* const entry = ParseLine(line);
            return entry && Add(entry);
        },
        skipped);
}

BOOL CKivOverlayList::Save()
{
    std::vector<CString> lines;
    for (const Entry& entry : m_entries) {
        CString line;
        // Entries that have no text form are left out of the file.
        if (FormatLine(entry.object.get(), line))
            lines.push_back(line);
    }
    return WriteMarkTextFile(m_strPath, lines);
}

CMapObject* CKivResultList::ParseLine(const CString& line)
{
    CMarkTextLine mark;
    if (!ParseMarkTextLine(line.view(), mark))
        return nullptr;
    // The caller takes over the new label; Load passes it straight to Add.
    auto* const label = new CMapShape(mark.position, mark.title, TRUE, nullptr);
    label->SetAlignment(mark.placement);
    if (mark.leader)
        label->SetLabelPosition(TRUE, mark.leaderPoint);
    label->SetData(mark.data);
    return label;
}

BOOL CKivResultList::FormatLine(const CMapObject* entry, CString& out) const
{
    const auto* label = dynamic_cast<const CMapMark*>(entry);
    if (!label)
        return FALSE;
    CMarkTextLine line;
    line.title = label->GetText();
    line.position = label->GetPosition();
    line.placement = label->GetAlignment();
    // One call gives both whether there is a leader and its point, matching what ParseLine sets.
    line.leader = label->GetLabelPosition(&line.leaderPoint);
    line.data = label->GetData();
    out = FormatMarkTextLine(line);
    return TRUE;
}

} // namespace vstrnct2
