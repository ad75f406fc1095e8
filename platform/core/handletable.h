#pragma once
// A process-wide table of small 32-bit handles for objects whose identity
// crosses a message or the automation boundary as a 32-bit value (windows,
// menus, cursors). A handle stays valid while its object is in the table and
// is not handed out again at once: numbers run upwards and start over only
// after the whole positive 31-bit range was used, skipping those still held.
// The table does not own its objects. Safe from any thread; a pointer found
// from another thread must not be used there, only its handle.

#include "wintypes.h"

#include <mutex>
#include <unordered_map>

template <typename T>
class CHandleTable {
public:
    CHandleTable() = default;
    CHandleTable(const CHandleTable&) = delete;
    CHandleTable& operator=(const CHandleTable&) = delete;

    DWORD Add(T* object)
    {
        const std::lock_guard lock(m_mutex);
        while (m_objects.contains(m_next))
            Advance();
        const DWORD handle = m_next;
        m_objects.emplace(handle, object);
        Advance();
        return handle;
    }

    void Remove(DWORD handle)
    {
        const std::lock_guard lock(m_mutex);
        m_objects.erase(handle);
    }

    // Another object takes a handle that is held, which stays the same
    // number; false when the handle is not held.
    bool Replace(DWORD handle, T* object)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_objects.find(handle);
        if (found == m_objects.end())
            return false;
        found->second = object;
        return true;
    }

    // The object, out of the table; null when it is not there. Of two
    // threads taking the same handle, one gets the object.
    T* Take(DWORD handle)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_objects.find(handle);
        if (found == m_objects.end())
            return nullptr;
        T* object = found->second;
        m_objects.erase(found);
        return object;
    }

    T* Lookup(DWORD handle) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_objects.find(handle);
        return found == m_objects.end() ? nullptr : found->second;
    }

    bool Contains(DWORD handle) const { return Lookup(handle) != nullptr; }

    size_t GetCount() const
    {
        const std::lock_guard lock(m_mutex);
        return m_objects.size();
    }

private:
    static constexpr DWORD kLast = 0x7FFFFFFF;

    void Advance() { m_next = m_next == kLast ? 1 : m_next + 1; }

    mutable std::mutex m_mutex;
    std::unordered_map<DWORD, T*> m_objects;
    DWORD m_next = 1;
};
