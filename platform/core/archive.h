#pragma once
// The framework's archive: a buffered binary stream over a CFile in the
// byte format the original platform wrote, so that stored books and point
// files open byte for byte.
//
// Primitives are little-endian. Strings carry a length prefix: below 255 one
// byte; up to 65,533 0xFF and a 16-bit length; beyond, 0xFF 0xFFFF and a
// 32-bit length (0xFF 0xFFFE on reading introduces a UTF-16 string). Objects
// are written with their class: 0 for null, 0xFFFF + schema + name for a
// class met for the first time, 0x8000 | index for a known class, the index
// alone for an object written before; classes and objects share one index
// space from 1, and indices from 0x7FFF on are written as 0x7FFF and a
// 32-bit value. Counts are 16-bit, or 0xFFFF and a 32-bit count.
//
// Any failure (truncation, an unknown class, a wrong schema, a bad index)
// raises CArchiveException; an object that fails while being read is
// deleted, never handed out half-built. The archive is unusable afterwards.
// One thread at a time.

#include "cstring.h"
#include "exceptions.h"
#include "object.h"

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

class CFile;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    // Classes are looked up by name in the module that constructs the archive.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr,
             const CModuleState& module = AfxGetModuleState());
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Writes what is buffered (storing) and detaches from the file.
    void Close();
    // Detaches without writing or raising anything.
    void Abort();
    void Flush();

    // Raw bytes. Read returns how many it got (fewer at the end of the file).
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    // Text lines: WriteString writes the text as it is; ReadString reads up to
    // the next '\n' and drops "\r\n" or "\n", FALSE at the end.
    void WriteString(const char* text);
    BOOL ReadString(CString& line);

    CArchive& operator<<(BYTE value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(LONG value);
    CArchive& operator<<(DWORD value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(SHORT value) { return *this << static_cast<WORD>(value); }
    CArchive& operator<<(char value) { return *this << static_cast<BYTE>(value); }
    CArchive& operator<<(const CString& value);
    CArchive& operator<<(const CObject* object) { WriteObject(object); return *this; }

    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(LONG& value);
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(SHORT& value);
    CArchive& operator>>(char& value);
    CArchive& operator>>(CString& value);
    // Reads an object that must be of class T (or derived from it).
    template <typename T>
        requires std::is_base_of_v<CObject, T>
    CArchive& operator>>(T*& object)
    {
        object = static_cast<T*>(ReadObject(RUNTIME_CLASS(T)));
        return *this;
    }

    void WriteObject(const CObject* object);
    // The object read; its class must derive from expected when one is given.
    CObject* ReadObject(const CRuntimeClass* expected);

    void WriteClass(const CRuntimeClass* runtimeClass);
    const CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr);

    void WriteCount(DWORD count);
    DWORD ReadCount();

    // The schema stored with the object being read (for versionable classes).
    UINT GetObjectSchema();
    void SetObjectSchema(UINT schema) { m_nObjectSchema = schema; }

private:
    [[noreturn]] void Fail(int cause) const;
    void FillBuffer(UINT needed);
    void ReadExactly(void* buffer, UINT count);
    void WriteIndexTag(DWORD index, DWORD bigFlag, WORD smallFlag);
    DWORD ReadStringLength(bool& wide);
    // Reads a tag; returns the class found, or null with the object index.
    const CRuntimeClass* ReadClassOrObjectIndex(const CRuntimeClass* expected, UINT* schema, DWORD& objectIndex);

    struct Loaded {
        const CRuntimeClass* runtimeClass = nullptr;
        CObject* object = nullptr;
    };

    CFile* m_pFile;
    UINT m_nMode;
    const CModuleState& m_module;
    std::vector<BYTE> m_buffer;
    size_t m_bufferPos = 0;  // next byte to read or write
    size_t m_bufferEnd = 0;  // end of the valid bytes (loading)
    bool m_bEndOfFile = false;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    DWORD m_nMapCount = 1;
    std::unordered_map<const void*, DWORD> m_storeMap;
    std::vector<Loaded> m_loadArray;
};
