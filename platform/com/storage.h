#pragma once
// Structured storage, read-only: compound files (storages holding streams
// and further storages, in one file) opened by their stored path, their
// storages and streams found by name without regard to case, and streams
// read and positioned. The interfaces are shaped after the original
// platform's but keep only what this system reads: nothing here writes.
// A damaged file is refused with a failing result code (STG_E_*), never
// read outside its bytes. Objects are reference counted; each may be used
// by one thread at a time, different objects of one file by different
// threads.

#include "unknown.h"

inline constexpr IID IID_IStorage{0x0000000B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IStream{0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr HRESULT STG_E_INVALIDFUNCTION = MakeHresult(0x80030001);
constexpr HRESULT STG_E_FILENOTFOUND = MakeHresult(0x80030002);
constexpr HRESULT STG_E_PATHNOTFOUND = MakeHresult(0x80030003);
constexpr HRESULT STG_E_ACCESSDENIED = MakeHresult(0x80030005);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MakeHresult(0x80030008);
constexpr HRESULT STG_E_INVALIDPOINTER = MakeHresult(0x80030009);
constexpr HRESULT STG_E_READFAULT = MakeHresult(0x8003001E);
// What opening a file that is no compound file gives.
constexpr HRESULT STG_E_FILEALREADYEXISTS = MakeHresult(0x80030050);
constexpr HRESULT STG_E_INVALIDPARAMETER = MakeHresult(0x80030057);
// A header whose versions, byte order or sector sizes are none the format has.
constexpr HRESULT STG_E_INVALIDHEADER = MakeHresult(0x800300FB);
// Sector chains or the directory that do not hold together.
constexpr HRESULT STG_E_DOCFILECORRUPT = MakeHresult(0x80030109);

// Open modes. Only reading is possible; the sharing flags are taken and not
// enforced, since nothing writes.
constexpr DWORD STGM_READ = 0x00000000;
constexpr DWORD STGM_WRITE = 0x00000001;
constexpr DWORD STGM_READWRITE = 0x00000002;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

struct LARGE_INTEGER {
    LONGLONG QuadPart;
};
struct ULARGE_INTEGER {
    ULONGLONG QuadPart;
};

// Names of elements to leave out of an opened storage; always null here.
using SNB = LPOLESTR*;

class IStream : public IUnknown {
public:
    // Up to count bytes from the current position; *read (when not null)
    // gets how many, fewer only at the end of the stream.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    // Moves to move bytes from the origin (STREAM_SEEK_*); *position (when
    // not null) gets the new position. A position before the start gives
    // STG_E_INVALIDFUNCTION; one past the end reads nothing.
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;

protected:
    ~IStream() = default;
};

class IStorage : public IUnknown {
public:
    // The stream or storage of that name directly inside this storage;
    // STG_E_FILENOTFOUND when there is none of that kind. reserved1 and
    // priority must be null, reserved2 zero, exclude null.
    virtual HRESULT OpenStream(LPCOLESTR name, void* reserved1, DWORD mode, DWORD reserved2, IStream** stream) = 0;
    virtual HRESULT OpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                                IStorage** storage) = 0;

protected:
    ~IStorage() = default;
};

// S_OK when the file at the stored path begins as a compound file, S_FALSE
// when it does not, STG_E_FILENOTFOUND (or another STG_E_ code) when it
// cannot be read.
HRESULT StgIsStorageFile(LPCOLESTR name);

// The root storage of the compound file at the stored path. The whole
// structure (header, sector tables, directory) is checked here; a damaged
// file gives STG_E_INVALIDHEADER or STG_E_DOCFILECORRUPT, a file that is
// no compound file STG_E_FILEALREADYEXISTS. priority and exclude must be
// null and reserved zero.
HRESULT StgOpenStorage(LPCOLESTR name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved,
                       IStorage** storage);
