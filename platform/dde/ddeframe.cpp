/*
 * Converts between frames and bytes on a stream whose reads may end anywhere. ReadDdeFrame checks
 * the length, then the header, then whether the whole frame is there, and fills its outputs only
 * at the end; a caller can therefore repeat it on a growing buffer and remove the used bytes on
 * success. DdeFrameBytes writes the same layout.
 */
#include "ddeframe.h"

#include <algorithm>

namespace {

void PutWord(std::vector<BYTE>& out, WORD value)
{
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

WORD GetWord(const BYTE* in) { return static_cast<WORD>(in[0] | in[1] << 8); }

DWORD GetDword(const BYTE* in) { return GetWord(in) | static_cast<DWORD>(GetWord(in + 2)) << 16; }

} // namespace

DdeFrameRead ReadDdeFrame(std::span<const BYTE> bytes, CDdeFrame& frame, size_t& used)
{
    if (bytes.size() < 4)
        return DdeFrameRead::incomplete;
    const DWORD length = GetDword(bytes.data());
    // The length does not count its own 4 bytes, so 12 - 4 = 8 is the least and 8 + 255 + 65536 =
    // 65799 the most.
    const size_t minimum = kDdeFrameHeaderBytes - 4;
    if (length < minimum || length > minimum + kDdeMaxItemBytes + kDdeMaxDataBytes)
        return DdeFrameRead::refused;
    if (bytes.size() < kDdeFrameHeaderBytes)
        return DdeFrameRead::incomplete;
    const UINT opcode = GetWord(bytes.data() + 4);
    const size_t itemLength = GetWord(bytes.data() + 10);
    // The item length is compared with the rest first, since the unsigned subtraction after it
    // would wrap round for an item longer than the frame.
    if (opcode < WM_DDE_INITIATE || opcode > WM_DDE_EXECUTE || itemLength > kDdeMaxItemBytes ||
        itemLength > length - minimum || length - minimum - itemLength > kDdeMaxDataBytes)
        return DdeFrameRead::refused;
    if (bytes.size() < 4 + length)
        return DdeFrameRead::incomplete;
    const char* item = reinterpret_cast<const char*>(bytes.data() + kDdeFrameHeaderBytes);
    frame.opcode = opcode;
    frame.status = GetWord(bytes.data() + 6);
    frame.format = GetWord(bytes.data() + 8);
    frame.item.assign(item, itemLength);
    // A length of 20 with an item of 5 leaves 20 - 8 - 5 = 7 data bytes, and used becomes 24.
    frame.data.assign(item + itemLength, length - minimum - itemLength);
    used = 4 + length;
    return DdeFrameRead::complete;
}

std::vector<BYTE> DdeFrameBytes(const CDdeFrame& frame)
{
    const size_t itemLength = std::min(frame.item.size(), kDdeMaxItemBytes);
    const size_t length = kDdeFrameHeaderBytes - 4 + itemLength + frame.data.size();
    std::vector<BYTE> bytes;
    bytes.reserve(4 + length);
    PutWord(bytes, static_cast<WORD>(length));
    PutWord(bytes, static_cast<WORD>(length >> 16));
    PutWord(bytes, static_cast<WORD>(frame.opcode));
    PutWord(bytes, frame.status);
    PutWord(bytes, frame.format);
    PutWord(bytes, static_cast<WORD>(itemLength));
    bytes.insert(bytes.end(), frame.item.begin(), frame.item.begin() + static_cast<std::ptrdiff_t>(itemLength));
    bytes.insert(bytes.end(), frame.data.begin(), frame.data.end());
    return bytes;
}
