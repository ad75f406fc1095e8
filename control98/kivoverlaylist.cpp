#include "kivoverlaylist.h"

#include "mapcoord.h"
#include "mapobject.h"

#include "platform/core/handletable.h"
#include "platform/core/stdiofile.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"

#include <cstring>
#include <string>

namespace control98 {

namespace {

// What the reader takes of a line at once: 4095 bytes and the end.
constexpr UINT kLineBuffer = 4096;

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

BOOL CKivOverlayList::Remove(CMapObject* object)
{
    const POSITION pos = object ? m_objects.Find(object) : nullptr;
    if (!pos)
        return FALSE;
    m_objects.RemoveAt(pos);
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
    CStdioFile file;
    if (m_strPath.IsEmpty() || !file.Open(m_strPath, CFile::modeRead | CFile::typeText))
        return FALSE;
    char buffer[kLineBuffer];
    bool skipping = false;  // inside a line too long for the buffer
    while (const char* piece = file.ReadString(buffer, kLineBuffer)) {
        const size_t length = std::strlen(piece);
        const bool ended = length > 0 && piece[length - 1] == '\n';
        if (skipping || (!ended && length + 1 == kLineBuffer)) {
            // A line longer than the reader's buffer is damage: none of its
            // pieces is taken for a line of its own.
            skipping = !ended;
            continue;
        }
        CString line(piece, static_cast<int>(ended ? length - 1 : length));
        if (!line.IsEmpty() && line[line.GetLength() - 1] == '\r')
            line = line.Left(line.GetLength() - 1);
        if (CMapObject* object = ParseLine(line))
            Add(object);
    }
    file.Close();
    return TRUE;
}

BOOL CKivOverlayList::Save()
{
    if (m_strPath.IsEmpty())
        return FALSE;
    std::string bytes;
    for (POSITION pos = m_objects.GetHeadPosition(); pos;) {
        CString line;
        if (!FormatLine(GetNext(pos), line))
            continue;
        // The file is text: each line ends in CR LF.
        for (const char ch : line.view()) {
            if (ch == '\n')
                bytes += '\r';
            bytes += ch;
        }
    }
    return platform::files::WriteFileAtomically(platform::files::NativePath(m_strPath.view()), bytes) == 0 ? TRUE : FALSE;
}

} // namespace control98
