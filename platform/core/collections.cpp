/*
 * Gives the framework's lists and arrays their runtime classes and their archive format: a count
 * followed by the elements in order. Each Serialize handles both directions, choosing by
 * IsStoring, and the two branches must stay mirror images or stored files no longer read back.
 * Arrays share ReadElements for loading, and the integer arrays share SerializeIntegers for both
 * directions; the lists walk their own positions.
 */
#include "archive.h"
#include "arrays.h"
#include "lists.h"

// The last argument is the schema stored with the class. The archive refuses a wrong schema, so
// changing it affects files already written.
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)

namespace {

// Elements are appended one at a time, never reserved from the stored count,
// so a damaged count ends at the end of the archive, not in a huge allocation.
template <typename Element, typename ReadOne>
void ReadElements(CArchive& ar, std::vector<Element>& out, ReadOne readOne)
{
    // The count is read before the vector is cleared, so a failure there leaves the old contents;
    // a failure later leaves the elements read so far.
    DWORD count = ar.ReadCount();
    out.clear();
    for (DWORD i = 0; i < count; ++i)
        out.push_back(readOne());
}

} // namespace

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        // GetNext returns the element and moves pos on, which is why the loop has no step of its
        // own.
        for (POSITION pos = GetHeadPosition(); pos;)
            ar << GetNext(pos);
    } else {
        DWORD count = ar.ReadCount();
        for (DWORD i = 0; i < count; ++i) {
            CObject* object = nullptr;
            ar >> object;
            // Loaded objects are added behind whatever the list already holds, whereas the arrays
            // replace their contents.
            AddTail(object);
        }
    }
}

void CStringList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos;)
            ar << GetNext(pos);
    } else {
        DWORD count = ar.ReadCount();
        for (DWORD i = 0; i < count; ++i) {
            CString text;
            ar >> text;
            AddTail(text);
        }
    }
}

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        for (CObject* object : m_data)
            ar << object;
    } else {
        // The variable's type, CObject*, sets the class the archive demands, so an object of any
        // derived class is accepted. Null entries come back as null.
        ReadElements(ar, m_data, [&ar] { CObject* object = nullptr; ar >> object; return object; });
    }
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(GetSize()));
        for (const CString& text : m_data)
            ar << text;
    } else {
        ReadElements(ar, m_data, [&ar] { CString text; ar >> text; return text; });
    }
}

namespace {

// Element selects the archive operator and with it the stored width. Three WORD values take 2
// bytes of count and 6 of data, 8 in all; three DWORD values take 14.
template <typename Element>
void SerializeIntegers(CArchive& ar, std::vector<Element>& data)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(data.size()));
        for (Element value : data)
            ar << value;
    } else {
        ReadElements(ar, data, [&ar] { Element value{}; ar >> value; return value; });
    }
}

} // namespace

void CByteArray::Serialize(CArchive& ar) { SerializeIntegers(ar, m_data); }
void CWordArray::Serialize(CArchive& ar) { SerializeIntegers(ar, m_data); }
void CDWordArray::Serialize(CArchive& ar) { SerializeIntegers(ar, m_data); }
