/*
 * Wraps std::vector in the framework's array interface, with int sizes and indices in place of
 * size_t. The template holds all element handling; the concrete classes below fix the element and
 * argument types and add runtime class information. Those declared serial also override Serialize,
 * which works on the shared vector m_data directly. Reading and writing elements goes through
 * GetAt, while the growing calls resize the vector first and so may move every element.
 */
#pragma once
// The framework's growable arrays. Object and pointer arrays do not own
// what they hold. Indices are not checked beyond what the framework did:
// GetAt and operator[] expect a valid index; SetAtGrow and InsertAt grow.
// One thread at a time.

#include "object.h"
#include "cstring.h"

#include <vector>

// ARG_TYPE is how a value is passed in, TYPE how it is stored. They may differ as long as TYPE can
// be built and assigned from ARG_TYPE.
template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    // Gives -1 for an empty array, so a loop up to and including the upper bound runs zero times.
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_data.empty(); }
    // The growth step is accepted but ignored. A negative size counts as 0, and added elements are
    // value-initialised: zero, null or an empty string.
    void SetSize(int newSize, int /*growBy*/ = -1) { m_data.resize(static_cast<size_t>(newSize < 0 ? 0 : newSize)); }

    TYPE& GetAt(int index) { return m_data[static_cast<size_t>(index)]; }
    const TYPE& GetAt(int index) const { return m_data[static_cast<size_t>(index)]; }
    TYPE& ElementAt(int index) { return GetAt(index); }
    TYPE& operator[](int index) { return GetAt(index); }
    const TYPE& operator[](int index) const { return GetAt(index); }
    void SetAt(int index, ARG_TYPE value) { GetAt(index) = value; }
    // The pointer holds only until the array next grows or is reassigned, since the vector may
    // then move its storage.
    TYPE* GetData() { return m_data.data(); }
    const TYPE* GetData() const { return m_data.data(); }

    int Add(ARG_TYPE value) { m_data.push_back(value); return GetUpperBound(); }
    // Returns the index of the first appended element, taken before the insertion. The other array
    // must not be this one: a vector cannot insert a range of its own elements.
    int Append(const CArray& other)
    {
        int first = GetSize();
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return first;
    }
    void Copy(const CArray& other) { m_data = other.m_data; }
    void SetAtGrow(int index, ARG_TYPE value)
    {
        // Setting index 5 in an array of 2 resizes it to 6; elements 2 to 4 stay
        // value-initialised.
        if (index >= GetSize())
            SetSize(index + 1);
        GetAt(index) = value;
    }
    void InsertAt(int index, ARG_TYPE value, int count = 1)
    {
        // Past the end, the gap is filled first so that the insertion point exists: inserting one
        // value at 5 into an array of 2 gives 5 elements, then 6.
        if (index > GetSize())
            SetSize(index);
        m_data.insert(m_data.begin() + index, static_cast<size_t>(count), value);
    }
    // The whole range must lie inside the array; index + count may equal the size but not exceed
    // it.
    void RemoveAt(int index, int count = 1) { m_data.erase(m_data.begin() + index, m_data.begin() + index + count); }
    void RemoveAll() { m_data.clear(); }

    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

protected:
    std::vector<TYPE> m_data;
};

class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
public:
    // Count, then each object with its class.
    void Serialize(CArchive& ar) override;
};

// Has runtime class information only, as a raw address means nothing once stored.
class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

// Values come in as const char* and are turned into the CString elements held here.
class CStringArray : public CArray<CString, const char*> {
    DECLARE_SERIAL(CStringArray)
public:
    void Serialize(CArchive& ar) override;
};

// Integer arrays: count, then the elements as little-endian raw values.
class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
public:
    void Serialize(CArchive& ar) override;
};

class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
public:
    void Serialize(CArchive& ar) override;
};

class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};
