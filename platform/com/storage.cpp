/*
 * Opens compound files for reading and hands out reference-counted storage and stream objects over
 * them. StgOpenStorage turns the stored path into a native one, opens the CompoundFile and wraps
 * its root entry; from there OpenStorage and OpenStream look up children by name and wrap what
 * they find. All objects of one file share the same const CompoundFile through a shared_ptr, so a
 * stream stays usable after its storage is released. The one thing that changes, apart from
 * reference counts, is each stream's own position.
 */
#include "storage.h"

#include "compoundfile.h"

#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"

#include <atomic>
#include <new>
#include <string>
#include <utility>

namespace platform::com {
namespace {

// Reference counting and QueryInterface of an object with one interface.
template <class Interface, const IID& kIid>
class CSingleInterfaceObject : public Interface {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return QuerySingleInterface(this, kIid, iid, object);
    }
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override
    {
        // The count is kept in a local because the member no longer exists after the delete.
        const ULONG refs = --m_nRefs;
        if (refs == 0)
            delete this;
        return refs;
    }

protected:
    // Protected, so that objects end through Release and not by a delete from outside.
    virtual ~CSingleInterfaceObject() = default;

private:
    // Starts at 1, the creator's reference, which is why new objects are handed to the caller
    // without an AddRef.
    std::atomic<ULONG> m_nRefs{1};
};

// STGM_READ is zero and cannot be tested for, so the write bits are refused instead.
// STGM_SHARE_DENY_WRITE alone passes; STGM_READWRITE with any sharing flag does not.
HRESULT CheckReadOnly(DWORD mode)
{
    return (mode & (STGM_WRITE | STGM_READWRITE)) ? STG_E_ACCESSDENIED : S_OK;
}

class CStreamObject final : public CSingleInterfaceObject<IStream, IID_IStream> {
public:
    CStreamObject(std::shared_ptr<const CompoundFile> file, CompoundExtent extent)
        : m_file(std::move(file)), m_extent(std::move(extent))
    {
    }

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override
    {
        // Counted in a local because read may be null while the position must still advance.
        ULONG got = 0;
        if (read)
            *read = 0;
        if (!buffer)
            return STG_E_INVALIDPOINTER;
        const HRESULT hr = m_file->ReadStream(m_extent, m_position, static_cast<BYTE*>(buffer), count, got);
        // The position moves by the bytes delivered, even when the read reports a failure.
        m_position += got;
        if (read)
            *read = got;
        return hr;
    }

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        LONGLONG base = 0;
        switch (origin) {
        case STREAM_SEEK_SET: break;
        case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(m_position); break;
        case STREAM_SEEK_END: base = static_cast<LONGLONG>(m_extent.size); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        LONGLONG target = 0;
        // Checks for overflow and for a target before the start, leaving the position unchanged on
        // failure. In a stream of 100 bytes, -10 from the end gives 90 and -101 is refused. A
        // target past the end is accepted.
        if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<ULONGLONG>(target);
        if (position)
            position->QuadPart = m_position;
        return S_OK;
    }

private:
    const std::shared_ptr<const CompoundFile> m_file;
    const CompoundExtent m_extent;
    ULONGLONG m_position = 0;
};

class CStorageObject final : public CSingleInterfaceObject<IStorage, IID_IStorage> {
public:
    CStorageObject(std::shared_ptr<const CompoundFile> file, DWORD entry) : m_file(std::move(file)), m_entry(entry)
    {
    }

    HRESULT OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2, IStream** stream) override
    {
        if (!stream)
            return STG_E_INVALIDPOINTER;
        *stream = nullptr;
        if (!name)
            return STG_E_INVALIDPOINTER;
        if (reserved1 || reserved2)
            return STG_E_INVALIDPARAMETER;
        // Each step runs only if the one before succeeded, so a write mode is refused before the
        // name is looked up, and the extent is read only for an entry that was found as a stream.
        DWORD entry = 0;
        CompoundExtent extent;
        HRESULT hr = CheckReadOnly(mode);
        if (SUCCEEDED(hr))
            hr = m_file->FindChild(m_entry, name, CompoundFile::typeStream, entry);
        if (SUCCEEDED(hr))
            hr = m_file->StreamExtent(entry, extent);
        if (FAILED(hr))
            return hr;
        *stream = new (std::nothrow) CStreamObject(m_file, std::move(extent));
        return *stream ? S_OK : STG_E_INSUFFICIENTMEMORY;
    }

    HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                        IStorage** storage) override
    {
        if (!storage)
            return STG_E_INVALIDPOINTER;
        *storage = nullptr;
        if (!name)
            return STG_E_INVALIDPOINTER;
        if (priority || exclude || reserved)
            return STG_E_INVALIDPARAMETER;
        // The new object needs only the shared file and the child's entry number; its contents are
        // looked up when something is opened in it.
        DWORD entry = 0;
        HRESULT hr = CheckReadOnly(mode);
        if (SUCCEEDED(hr))
            hr = m_file->FindChild(m_entry, name, CompoundFile::typeStorage, entry);
        if (FAILED(hr))
            return hr;
        *storage = new (std::nothrow) CStorageObject(m_file, entry);
        return *storage ? S_OK : STG_E_INSUFFICIENTMEMORY;
    }

private:
    const std::shared_ptr<const CompoundFile> m_file;
    const DWORD m_entry;
};

// The native path of a stored path given as UTF-16, as every file of the
// system is found.
HRESULT NativeFileName(LPCOLESTR name, std::string& native)
{
    if (!name)
        return STG_E_INVALIDPOINTER;
    // The UTF-16 name goes through CP932 because NativePath is given stored paths in that
    // encoding. An empty result means that no native path was found.
    native = files::NativePath(text::Utf16ToCp932(name));
    return native.empty() ? STG_E_PATHNOTFOUND : S_OK;
}

} // namespace
} // namespace platform::com

HRESULT StgIsStorageFile(LPCOLESTR name)
{
    std::string native;
    if (HRESULT hr = platform::com::NativeFileName(name, native); FAILED(hr))
        return hr;
    // S_FALSE also passes SUCCEEDED, so callers must compare with S_OK to know that the file is a
    // compound file.
    return platform::com::CompoundFile::HasSignature(native);
}

HRESULT StgOpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                       IStorage** storage)
{
    using platform::com::CompoundFile;
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    if (priority || exclude || reserved)
        return STG_E_INVALIDPARAMETER;
    std::string native;
    std::shared_ptr<const CompoundFile> file;
    // The mode is checked first, so a request to write fails without touching the file. A null
    // name is caught by NativeFileName.
    HRESULT hr = platform::com::CheckReadOnly(mode);
    if (SUCCEEDED(hr))
        hr = platform::com::NativeFileName(name, native);
    if (SUCCEEDED(hr))
        hr = CompoundFile::Open(native, file);
    if (FAILED(hr))
        return hr;
    *storage = new (std::nothrow) platform::com::CStorageObject(std::move(file), CompoundFile::kRootEntry);
    return *storage ? S_OK : STG_E_INSUFFICIENTMEMORY;
}
