#pragma once
// The town records of one city in a version-2 address search file: a
// stream of a 4-byte header word and then, to its end, records of a 4-byte
// little-endian length and that many scrambled bytes, each the text "name
// (unused) latitude longitude" with the positions as degree/minute/
// millisecond texts. Owned by the search object; user-interface thread.

#include "compfile.h"

#include "control/engine/mapmark.h"

#include "platform/core/object.h"

#include <memory>

namespace vstrnct2 {

class CKivAddressSource : public CObject {
public:
    // The longest record read; a longer one is passed over.
    static constexpr DWORD kMaxRecordLength = 255;

    // streamName as the compound-file reader takes it.
    BOOL Open(const char* searchFile, const char* streamName);
    BOOL Close();

    // The stream position of record n (from 0), or -1 when the stream
    // holds fewer whole records. A read failure closes the source and
    // throws CCompFile::CompFileErr.
    LONG FindRecord(LONG n);
    // The record at position, and position moved past it; null at the end
    // or at a record cut short. Records too long or without their four
    // fields are passed over. A read failure throws CCompFile::CompFileErr.
    std::unique_ptr<CMapPoint> ReadRecord(LONG& position);

private:
    // The 4-byte length at the stream's position; false when cut short.
    bool ReadLength(DWORD& length);
    // Moves past length bytes; false when the stream ends before them.
    bool Skip(DWORD length);

    CCompFile m_file;
};

} // namespace vstrnct2
