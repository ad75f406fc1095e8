#pragma once
// Decoding the two blocks of the traffic centre into records of the
// overlay's lists and into texts of the session (the time of the update).
//
// A block is a run of frames: DLE STX, a 4-byte header (the frame length,
// most significant byte first, counting the header; 2 bytes unused), the
// data, and a trailer DLE ETX or DLE ETB with 2 unused bytes; a DLE in the
// header or the data is sent twice. A frame of length 0 has neither data
// nor trailer. The data of all frames form a stream of groups: a 6-byte
// header (record type, mesh parts, a 16-bit count, the extension flag
// adding 0x20 to the type) and that many records of the type's size.
// User-interface thread only.

#include "atisrecords.h"

#include "platform/core/cstring.h"

#include <string>
#include <string_view>

class CAtisMarkList;
class CAtisOverlay;
class CAtisSession;

// The data of a block's frames joined; FALSE when the block is damaged (a
// frame that does not start with DLE STX, a length below 4 or past the
// block, a lone DLE, a missing trailer).
BOOL UnframeAtisBlock(std::string_view block, std::string& stream);

// The six-digit secondary mesh code of a group header's mesh bytes
// (byte 1: longitude part and column; byte 2: latitude part and row).
LONG AtisMeshCode(BYTE longitudeByte, BYTE latitudeByte);

// The name of the body that issued a message; empty for unknown codes.
CString AtisIssuerName(BYTE code);

// The size of a record type, 0 for a type the table does not know.
int AtisRecordSize(int type);

class CAtisDecoder {
public:
    // The records go into the overlay's lists, made with the session's mark
    // size; the update time goes into the session.
    CAtisDecoder(CAtisOverlay& overlay, CAtisSession* pSession);

    // FALSE for a damaged block, which adds nothing.
    BOOL DecodeBlock(std::string_view block);
    // Decodes a stream of groups until it is used up, a type is unknown or
    // a group or record would run past its end.
    void DecodeStream(std::string_view stream);

private:
    void ReserveRecords(std::string_view stream);
    // The list that keeps the records of a type; null for the others.
    CAtisMarkList* ListOf(int type);
    void DecodeRecord(int type, LONG meshCode, const BYTE* record);

    CAtisOverlay& m_overlay;
    CAtisSession* m_pSession;
    std::string m_stream;  // the unstuffed data, kept for the next block
    CString m_strPendingMessage;
    CAtisTime m_time;  // of the decoding
};
