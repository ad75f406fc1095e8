#pragma once
// A list of the book model that owns what it points to (a book's layers, a
// layer's blocks, a block's pages): destroying the list, also while the
// constructor of its holder throws, deletes every element. In the archive it
// is the framework's object list: a count, then each object with its class.
// One thread at a time.

#include "kivbookreadcontext.h"

#include "platform/core/archive.h"
#include "platform/core/lists.h"

template <typename T>
class CKivOwnedList : public CList<T*, T*> {
public:
    CKivOwnedList() = default;
    ~CKivOwnedList() override { DeleteAll(); }

    void DeleteAll()
    {
        while (!this->IsEmpty())
            delete this->RemoveHead();
    }

    // Takes the element before the first one of a larger m_dScale, so that
    // equal scales keep the order they came in; true when it went to the end.
    bool InsertByScale(T* element)
    {
        for (POSITION pos = this->GetHeadPosition(); pos; this->GetNext(pos)) {
            if (this->GetAt(pos)->m_dScale > element->m_dScale) {
                this->InsertBefore(pos, element);
                return false;
            }
        }
        this->AddTail(element);
        return true;
    }

    void Write(CArchive& ar) const
    {
        ar.WriteCount(static_cast<DWORD>(this->GetCount()));
        for (POSITION pos = this->GetHeadPosition(); pos;)
            ar << this->GetNext(pos);
    }

    // Appends the objects read. No element is allocated ahead for the count:
    // each is read before it is kept, so a count larger than the archive
    // ends at the archive's end.
    void Read(CArchive& ar, CKivBookReadContext& context)
    {
        const DWORD count = ar.ReadCount();
        for (DWORD i = 0; i < count; ++i) {
            T* object = nullptr;
            ar >> object;
            context.Claim(object);
            this->AddTail(object);
        }
    }
};
