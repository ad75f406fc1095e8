/*
 * Reads and writes primitive values, strings and object graphs through a buffer over a CFile, in a
 * little-endian format that does not depend on the host. Values pass through Read and Write, which
 * refuse an archive opened for the other direction. Classes and objects share one numbering: the
 * storing side keeps it in m_storeMap, the loading side in m_loadArray, and both must add entries
 * in the same order or later references point to the wrong thing. Damaged input is reported by
 * Fail as an exception. Call Close or Flush when storing, since the destructor hides a failed
 * write.
 */
#include "archive.h"

#include "file.h"
#include "platform/text/cp932.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The first word of a stored class or object tells its kind: 0 is null, 0xFFFF a new class, the
// high bit an earlier class, and 0x7FFF says that a 32-bit index follows. What remains is the
// index of an earlier object.
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
// The longest class name a stored class may carry.
constexpr WORD kMaxClassName = 64;

template <typename T>
void EncodeLittleEndian(T value, BYTE* out)
{
    using U = std::make_unsigned_t<T>;
    // Shifting the unsigned form keeps the sign out of the bytes. The lowest byte goes first, so
    // the WORD 0x1234 becomes 34 12.
    U bits = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<BYTE>(bits >> (8 * i));
}

template <typename T>
T DecodeLittleEndian(const BYTE* in)
{
    using U = std::make_unsigned_t<T>;
    U bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits = static_cast<U>(bits | static_cast<U>(in[i]) << (8 * i));
    return static_cast<T>(bits);
}

} // namespace

// The file is borrowed, not owned: it must outlive the archive or be let go by Close or Abort. The
// buffer has at least 128 bytes, also for a zero or negative size.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*, const CModuleState& module)
    : m_pFile(file), m_nMode(mode), m_module(module),
      m_buffer(static_cast<size_t>(std::max(bufferSize, 128)))
{
    if (IsLoading())
        m_loadArray.push_back({}); // index 0 is the null object
}

CArchive::~CArchive()
{
    if (m_pFile && IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Flush();
        } catch (const CException&) {
            // A destructor cannot report; Close() is the call that does.
        }
    }
}

// Does not return: callers go straight on after their checks because this throws. After Close or
// Abort there is no path to report.
void CArchive::Fail(int cause) const
{
    throw CArchiveException(cause, m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
}

void CArchive::Close()
{
    if (m_pFile && IsStoring())
        Flush();
    m_pFile = nullptr;
}

void CArchive::Abort() { m_pFile = nullptr; }

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        if (m_bufferPos > 0)
            m_pFile->Write(m_buffer.data(), static_cast<UINT>(m_bufferPos));
        m_bufferPos = 0;
        m_pFile->Flush();
    } else {
        // Give back what was read ahead so the file position matches ours.
        if (m_bufferEnd > m_bufferPos)
            m_pFile->Seek(-static_cast<LONGLONG>(m_bufferEnd - m_bufferPos), CFile::current);
        m_bufferPos = m_bufferEnd = 0;
    }
}

// Loading: makes at least `needed` bytes available when the file has them.
void CArchive::FillBuffer(UINT needed)
{
    size_t available = m_bufferEnd - m_bufferPos;
    if (available >= needed || m_bEndOfFile || !m_pFile)
        return;
    std::memmove(m_buffer.data(), m_buffer.data() + m_bufferPos, available);
    m_bufferPos = 0;
    m_bufferEnd = available;
    if (m_buffer.size() < needed)
        m_buffer.resize(needed);
    // A read may deliver less than asked, so the loop goes on until enough is there or a read
    // gives 0, which is taken as the end of the file.
    while (m_bufferEnd < needed) {
        UINT got = m_pFile->Read(m_buffer.data() + m_bufferEnd, static_cast<UINT>(m_buffer.size() - m_bufferEnd));
        if (got == 0) {
            m_bEndOfFile = true;
            break;
        }
        m_bufferEnd += got;
    }
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    auto* out = static_cast<BYTE*>(buffer);
    UINT total = 0;
    while (total < count) {
        // The buffer must be empty before the file is read directly, or bytes would arrive out of
        // order. With a 128-byte buffer holding 28 bytes, a read of 1000 takes those 28 first and
        // then asks the file for 972.
        if (m_bufferPos == m_bufferEnd) {
            // Large reads bypass the buffer.
            if (count - total >= m_buffer.size() && m_pFile && !m_bEndOfFile) {
                UINT got = m_pFile->Read(out + total, count - total);
                if (got == 0)
                    m_bEndOfFile = true;
                total += got;
                if (got == 0)
                    break;
                continue;
            }
            FillBuffer(1);
            if (m_bufferPos == m_bufferEnd)
                break;
        }
        size_t n = std::min<size_t>(count - total, m_bufferEnd - m_bufferPos);
        std::memcpy(out + total, m_buffer.data() + m_bufferPos, n);
        m_bufferPos += n;
        total += static_cast<UINT>(n);
    }
    return total;
}

void CArchive::ReadExactly(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        Fail(CArchiveException::endOfFile);
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    const auto* in = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        // A full buffer is written only when more bytes come: 300 bytes into an empty 128-byte
        // buffer cause two writes and leave 44 waiting for a later Write or Flush.
        if (m_bufferPos == m_buffer.size()) {
            m_pFile->Write(m_buffer.data(), static_cast<UINT>(m_bufferPos));
            m_bufferPos = 0;
        }
        size_t n = std::min<size_t>(count, m_buffer.size() - m_bufferPos);
        std::memcpy(m_buffer.data() + m_bufferPos, in, n);
        m_bufferPos += n;
        in += n;
        count -= static_cast<UINT>(n);
    }
}

// Neither a length nor a terminator is stored, so text meant for ReadString needs its own newline.
void CArchive::WriteString(const char* text) { Write(text, static_cast<UINT>(std::strlen(text))); }

BOOL CArchive::ReadString(CString& line)
{
    std::string text;
    // Tells an empty line from the end of the file: a lone newline gives TRUE with empty text, and
    // no byte at all gives FALSE. A last line without a newline still counts.
    bool any = false;
    BYTE ch = 0;
    while (Read(&ch, 1) == 1) {
        any = true;
        if (ch == '\n')
            break;
        text += static_cast<char>(ch);
    }
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    line = CString(std::move(text));
    return any ? TRUE : FALSE;
}

#define KIV_ARCHIVE_PRIMITIVE(Type)                                                                \
    CArchive& CArchive::operator<<(Type value)                                                     \
    {                                                                                              \
        BYTE bytes[sizeof(Type)];                                                                  \
        EncodeLittleEndian(value, bytes);                                                          \
        Write(bytes, sizeof bytes);                                                                \
        return *this;                                                                              \
    }                                                                                              \
    CArchive& CArchive::operator>>(Type& value)                                                    \
    {                                                                                              \
        BYTE bytes[sizeof(Type)];                                                                  \
        ReadExactly(bytes, sizeof bytes);                                                          \
        value = DecodeLittleEndian<Type>(bytes);                                                   \
        return *this;                                                                              \
    }

KIV_ARCHIVE_PRIMITIVE(BYTE)
KIV_ARCHIVE_PRIMITIVE(WORD)
KIV_ARCHIVE_PRIMITIVE(LONG)
KIV_ARCHIVE_PRIMITIVE(DWORD)
#undef KIV_ARCHIVE_PRIMITIVE

CArchive& CArchive::operator<<(float value) { return *this << std::bit_cast<DWORD>(value); }
CArchive& CArchive::operator<<(double value)
{
    BYTE bytes[8];
    EncodeLittleEndian(std::bit_cast<ULONGLONG>(value), bytes);
    Write(bytes, sizeof bytes);
    return *this;
}

CArchive& CArchive::operator>>(float& value)
{
    DWORD bits = 0;
    *this >> bits;
    value = std::bit_cast<float>(bits);
    return *this;
}

CArchive& CArchive::operator>>(double& value)
{
    BYTE bytes[8];
    ReadExactly(bytes, sizeof bytes);
    value = std::bit_cast<double>(DecodeLittleEndian<ULONGLONG>(bytes));
    return *this;
}

CArchive& CArchive::operator>>(SHORT& value)
{
    WORD bits = 0;
    *this >> bits;
    value = static_cast<SHORT>(bits);
    return *this;
}

CArchive& CArchive::operator>>(char& value)
{
    BYTE bits = 0;
    *this >> bits;
    value = static_cast<char>(bits);
    return *this;
}

// The length takes 1, 3 or 7 bytes: 300 is stored as FF 2C 01. A length of 0xFFFE moves up to the
// longest form because ReadStringLength takes that word as the mark of a UTF-16 string.
CArchive& CArchive::operator<<(const CString& value)
{
    DWORD length = static_cast<DWORD>(value.GetLength());
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << length;
    }
    Write(value.GetString(), length);
    return *this;
}

// Returns a count of bytes, or of 16-bit units when wide is set. The mark FF FE FF comes before a
// normal length, so the loop reads a length again after it: FF FE FF 03 means three units, six
// bytes.
DWORD CArchive::ReadStringLength(bool& wide)
{
    wide = false;
    for (;;) {
        BYTE byteLength = 0;
        *this >> byteLength;
        if (byteLength < 0xFF)
            return byteLength;
        WORD wordLength = 0;
        *this >> wordLength;
        if (wordLength == 0xFFFE) {
            if (wide)
                Fail(CArchiveException::generic);
            wide = true;
            continue;
        }
        if (wordLength < 0xFFFF)
            return wordLength;
        DWORD length = 0;
        *this >> length;
        return length;
    }
}

CArchive& CArchive::operator>>(CString& value)
{
    bool wide = false;
    DWORD length = ReadStringLength(wide);
    // Read in slices so that a damaged length cannot make us allocate
    // far more than the archive holds.
    constexpr DWORD kSlice = 1 << 16;
    std::string bytes;
    DWORD byteCount = wide ? length * 2 : length;
    // Doubling wraps around above 0x7FFFFFFF; the check stops such a length before byteCount is
    // used.
    if (wide && length > 0x7FFFFFFF)
        Fail(CArchiveException::endOfFile);
    for (DWORD done = 0; done < byteCount;) {
        DWORD n = std::min(kSlice, byteCount - done);
        bytes.resize(done + n);
        ReadExactly(bytes.data() + done, n);
        done += n;
    }
    if (wide) {
        std::u16string utf16(length, u'\0');
        for (DWORD i = 0; i < length; ++i)
            utf16[i] = static_cast<char16_t>(DecodeLittleEndian<WORD>(reinterpret_cast<const BYTE*>(&bytes[2 * i])));
        value = CString(platform::text::Utf16ToCp932(utf16));
    } else {
        value = CString(std::move(bytes));
    }
    return *this;
}

void CArchive::WriteCount(DWORD count)
{
    // 0xFFFF is the escape that announces a 32-bit count, so a count of exactly 65535 already
    // takes the long form.
    if (count < 0xFFFF) {
        *this << static_cast<WORD>(count);
    } else {
        *this << static_cast<WORD>(0xFFFF) << count;
    }
}

DWORD CArchive::ReadCount()
{
    WORD count = 0;
    *this >> count;
    if (count != 0xFFFF)
        return count;
    DWORD bigCount = 0;
    *this >> bigCount;
    return bigCount;
}

void CArchive::WriteIndexTag(DWORD index, DWORD bigFlag, WORD smallFlag)
{
    // Class 5 is written as 0x8005 and object 5 as 0x0005. Small indices end at 0x7FFE, so a small
    // class tag reaches at most 0xFFFE and cannot be taken for kNewClassTag. From 0x7FFF on, the
    // index follows as a DWORD with bigFlag in it.
    if (index < kBigObjectTag) {
        *this << static_cast<WORD>(smallFlag | index);
    } else {
        *this << kBigObjectTag << (bigFlag | index);
    }
}

void CArchive::WriteClass(const CRuntimeClass* runtimeClass)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (runtimeClass->m_wSchema == kNoSchema)
        Fail(CArchiveException::badClass);
    auto found = m_storeMap.find(runtimeClass);
    if (found != m_storeMap.end()) {
        WriteIndexTag(found->second, kBigClassTag, kClassTag);
        return;
    }
    WORD nameLength = static_cast<WORD>(std::strlen(runtimeClass->m_lpszClassName));
    *this << kNewClassTag << static_cast<WORD>(runtimeClass->m_wSchema & ~VERSIONABLE_SCHEMA) << nameLength;
    Write(runtimeClass->m_lpszClassName, nameLength);
    if (m_nMapCount >= kMaxMapCount)
        Fail(CArchiveException::badIndex);
    m_storeMap[runtimeClass] = m_nMapCount++;
}

void CArchive::WriteObject(const CObject* object)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (!object) {
        *this << kNullTag;
        return;
    }
    // Objects are known by address, so one that has been stored must stay alive until the archive
    // is finished; another object at the same address would be stored as a reference to it.
    auto found = m_storeMap.find(object);
    if (found != m_storeMap.end()) {
        WriteIndexTag(found->second, 0, 0);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    if (m_nMapCount >= kMaxMapCount)
        Fail(CArchiveException::badIndex);
    // Numbered before its contents are stored, so an object that leads back to itself writes an
    // index there instead of recursing without end.
    m_storeMap[object] = m_nMapCount++;
    const_cast<CObject*>(object)->Serialize(*this);
}

const CRuntimeClass* CArchive::ReadClassOrObjectIndex(const CRuntimeClass* expected, UINT* schema,
                                                       DWORD& objectIndex)
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    WORD tag = 0;
    *this >> tag;
    DWORD index = 0;
    if (tag == kBigObjectTag) {
        *this >> index;
    } else {
        // Brings a small tag into the form of the 32-bit one: 0x8005 becomes 0x80000005, and
        // 0x0005 stays 5.
        index = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);
    }

    const CRuntimeClass* runtimeClass = nullptr;
    UINT storedSchema = 0;
    if (tag == kNewClassTag) {
        WORD storedSchemaWord = 0;
        WORD nameLength = 0;
        *this >> storedSchemaWord >> nameLength;
        storedSchema = storedSchemaWord;
        // At most 63 characters are read, so the zero-filled array keeps its terminator.
        if (nameLength >= kMaxClassName)
            Fail(CArchiveException::badClass);
        char name[kMaxClassName] = {};
        ReadExactly(name, nameLength);
        runtimeClass = AfxFindRuntimeClass(m_module, name);
        if (!runtimeClass)
            Fail(CArchiveException::badClass);
        // A versionable class takes any stored schema and can ask for it through GetObjectSchema;
        // another class must match exactly.
        if (runtimeClass->m_wSchema & VERSIONABLE_SCHEMA) {
            m_nObjectSchema = storedSchema;
        } else if (storedSchema != runtimeClass->m_wSchema) {
            Fail(CArchiveException::badSchema);
        }
        if (m_nMapCount >= kMaxMapCount)
            Fail(CArchiveException::badIndex);
        m_loadArray.push_back({runtimeClass, nullptr});
        ++m_nMapCount;
    } else if (index & kBigClassTag) {
        DWORD classIndex = index & ~kBigClassTag;
        // The slot must hold a class: slot 0 is the null object, and slots of objects have no
        // runtimeClass.
        if (classIndex == 0 || classIndex >= m_loadArray.size() || !m_loadArray[classIndex].runtimeClass)
            Fail(CArchiveException::badIndex);
        runtimeClass = m_loadArray[classIndex].runtimeClass;
        storedSchema = runtimeClass->m_wSchema & ~VERSIONABLE_SCHEMA;
    } else {
        objectIndex = index;
        return nullptr;
    }

    if (expected && !runtimeClass->IsDerivedFrom(expected))
        Fail(CArchiveException::badClass);
    if (schema)
        *schema = storedSchema;
    return runtimeClass;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema)
{
    DWORD objectIndex = 0;
    const CRuntimeClass* runtimeClass = ReadClassOrObjectIndex(expected, schema, objectIndex);
    if (!runtimeClass)
        Fail(CArchiveException::badClass);
    return runtimeClass;
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected)
{
    DWORD objectIndex = 0;
    UINT schema = 0;
    const CRuntimeClass* runtimeClass = ReadClassOrObjectIndex(expected, &schema, objectIndex);
    if (!runtimeClass) {
        if (objectIndex >= m_loadArray.size() || (objectIndex != 0 && !m_loadArray[objectIndex].object))
            Fail(CArchiveException::badIndex);
        CObject* object = m_loadArray[objectIndex].object;
        if (object && expected && !object->IsKindOf(expected))
            Fail(CArchiveException::badClass);
        return object;
    }

    std::unique_ptr<CObject> object(runtimeClass->CreateObject());
    if (!object)
        Fail(CArchiveException::badClass);
    if (m_nMapCount >= kMaxMapCount)
        Fail(CArchiveException::badIndex);
    size_t slot = m_loadArray.size();
    // Entered before Serialize, so references back to this object from its own contents find it,
    // though it is not fully loaded yet. Class first and then object is the order in which
    // WriteObject numbers them.
    m_loadArray.push_back({nullptr, object.get()});
    ++m_nMapCount;

    UINT savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        object->Serialize(*this);
    } catch (...) {
        // The unique_ptr deletes the object as the exception passes, so the slot must not keep its
        // address. It is found by index because nested reads may have moved the array.
        m_loadArray[slot].object = nullptr;
        throw;
    }
    m_nObjectSchema = savedSchema;
    // The caller receives the object, and later references to it return the same pointer, so it
    // must be deleted only once.
    return object.release();
}

UINT CArchive::GetObjectSchema()
{
    // The schema can be fetched once: a second call gives -1 as a UINT, so Serialize must keep the
    // first answer.
    UINT schema = m_nObjectSchema;
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}
