/*
 * Reads text lines from a compound-file stream one byte at a time; ReadLine takes its bytes from
 * NextByte, which remembers the end of the text until Open clears it.
 */
#include "compfile.h"

#include "platform/com/storage.h"

#include <string>

namespace vstrnct2 {

namespace {

constexpr int kEndOfFileMark = 26;

} // namespace

BOOL CCompFile::Open(const char* fileName, const char* streamPath)
{
    m_bEndOfText = FALSE;
    return ::CCompFile::Open(fileName, streamPath);
}

DWORD CCompFile::GetPosition()
{
    return Seek(0, STREAM_SEEK_CUR);
}

int CCompFile::NextByte()
{
    BYTE byte = 0;
    if (m_bEndOfText || Read(&byte, 1) == 0 || byte == kEndOfFileMark) {
        m_bEndOfText = TRUE;
        return -1;
    }
    return byte;
}

char* CCompFile::ReadLine(char* buffer, int maximum)
{
    if (maximum < 1)
        return nullptr;
    const size_t room = static_cast<size_t>(maximum) - 1;
    for (;;) {
        // Bytes beyond the room are counted, not kept.
        std::string line;
        size_t length = 0;
        int byte;
        while ((byte = NextByte()) >= 0 && byte != '\r') {
            if (byte != '\n' && ++length <= room)
                line.push_back(static_cast<char>(byte));
        }
        if (byte == '\r' && ++length <= room)
            line.push_back('\n');
        // An empty line still counts its carriage return, so zero means that the text has ended.
        if (length == 0)
            return nullptr;
        // With maximum 4 the room is 3: "ab" and its line end just fit, while "abc" with one
        // counts 4 and the loop goes on to the next line.
        if (length <= room) {
            line.copy(buffer, line.size());
            buffer[line.size()] = '\0';
            return buffer;
        }
    }
}

} // namespace vstrnct2
