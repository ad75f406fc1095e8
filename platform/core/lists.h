/*
 * Keeps elements in separately allocated nodes and hands callers a node's address disguised as a
 * POSITION. Insertion goes through InsertBefore and InsertAfter, with InsertFirst for the empty
 * list; removal goes through RemoveAt or RemoveAll. Together these keep the head, tail and count
 * in step. A walk starts from GetHeadPosition or GetTailPosition and passes the position to
 * GetNext or GetPrev until it becomes null. The derived lists fix the element type and add
 * run-time class information.
 */
#pragma once
// The framework's doubly linked lists, walked with POSITION values.
// A POSITION stays valid until its element is removed. Object and pointer
// lists do not own what they hold. One thread at a time.

#include "object.h"
#include "cstring.h"

struct CPositionTag;
using POSITION = CPositionTag*;

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CList : public CObject {
public:
    CList() = default;
    ~CList() override { RemoveAll(); }
    // A member-wise copy would leave two lists deleting the same nodes.
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // Needs a non-empty list, as do GetTail, RemoveHead and RemoveTail: the end pointer is
    // followed without a check.
    TYPE& GetHead() { return m_pHead->data; }
    const TYPE& GetHead() const { return m_pHead->data; }
    TYPE& GetTail() { return m_pTail->data; }
    const TYPE& GetTail() const { return m_pTail->data; }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }
    // Returns the element at pos and moves pos on (NULL after the last).
    TYPE& GetNext(POSITION& pos) { Node* n = ToNode(pos); pos = ToPosition(n->next); return n->data; }
    const TYPE& GetNext(POSITION& pos) const { Node* n = ToNode(pos); pos = ToPosition(n->next); return n->data; }
    // pos has already moved on when the element is returned, so a caller that saved the old
    // position may remove that element and continue the walk.
    TYPE& GetPrev(POSITION& pos) { Node* n = ToNode(pos); pos = ToPosition(n->prev); return n->data; }
    const TYPE& GetPrev(POSITION& pos) const { Node* n = ToNode(pos); pos = ToPosition(n->prev); return n->data; }
    TYPE& GetAt(POSITION pos) { return ToNode(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return ToNode(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE value) { ToNode(pos)->data = value; }

    POSITION AddHead(ARG_TYPE value) { return InsertBefore(GetHeadPosition(), value); }
    POSITION AddTail(ARG_TYPE value) { return InsertAfter(GetTailPosition(), value); }

    // A NULL position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, ARG_TYPE value)
    {
        // An empty list has no neighbour to link to, so InsertFirst sets both ends. Otherwise the
        // call repeats once with a real position.
        if (!pos)
            return m_pHead ? InsertBefore(GetHeadPosition(), value) : InsertFirst(value);
        Node* at = ToNode(pos);
        // The new node takes its links before any existing link changes. Inserting X before B in
        // A-B gives X the neighbours A and B, then points A at X, and only then B back at X.
        Node* n = new Node{value, at->prev, at};
        (at->prev ? at->prev->next : m_pHead) = n;
        at->prev = n;
        ++m_nCount;
        return ToPosition(n);
    }

    POSITION InsertAfter(POSITION pos, ARG_TYPE value)
    {
        if (!pos)
            return m_pTail ? InsertAfter(GetTailPosition(), value) : InsertFirst(value);
        Node* at = ToNode(pos);
        Node* n = new Node{value, at, at->next};
        (at->next ? at->next->prev : m_pTail) = n;
        at->next = n;
        ++m_nCount;
        return ToPosition(n);
    }

    TYPE RemoveHead() { TYPE value = m_pHead->data; RemoveAt(GetHeadPosition()); return value; }
    TYPE RemoveTail() { TYPE value = m_pTail->data; RemoveAt(GetTailPosition()); return value; }

    // A node with no neighbour on one side is that end of the list, so the end pointer is updated
    // instead. Removing the only node therefore sets both ends to null.
    void RemoveAt(POSITION pos)
    {
        Node* n = ToNode(pos);
        (n->prev ? n->prev->next : m_pHead) = n->next;
        (n->next ? n->next->prev : m_pTail) = n->prev;
        delete n;
        --m_nCount;
    }

    void RemoveAll()
    {
        for (Node* n = m_pHead; n;) {
            // The successor must be read before the node is deleted.
            Node* next = n->next;
            delete n;
            n = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    // The first position holding value at or after startAfter's successor.
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const
    {
        // Passing the last match continues the search: in 5, 7, 5, Find(5) gives the first element
        // and Find(5, first) the third.
        for (Node* n = startAfter ? ToNode(startAfter)->next : m_pHead; n; n = n->next)
            if (n->data == value)
                return ToPosition(n);
        return nullptr;
    }

    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= m_nCount)
            return nullptr;
        Node* n = m_pHead;
        while (index-- > 0)
            n = n->next;
        return ToPosition(n);
    }

private:
    struct Node {
        TYPE data;
        Node* prev;
        Node* next;
    };

    // Null converts to null both ways, so an empty list's ends appear as null positions.
    static POSITION ToPosition(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* ToNode(POSITION pos) { return reinterpret_cast<Node*>(pos); }

    // Only for an empty list: it overwrites both ends and the count, so existing nodes would be
    // lost.
    POSITION InsertFirst(ARG_TYPE value)
    {
        m_pHead = m_pTail = new Node{value, nullptr, nullptr};
        m_nCount = 1;
        return ToPosition(m_pHead);
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
};

class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    // Count, then each object with its class.
    void Serialize(CArchive& ar) override;
};

class CPtrList : public CList<void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
};

class CStringList : public CList<CString, const char*> {
    DECLARE_SERIAL(CStringList)
public:
    void Serialize(CArchive& ar) override;
};
