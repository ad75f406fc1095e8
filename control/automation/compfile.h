#pragma once
// The control's reader of text lines and bytes in one stream of a compound
// file: the foundation's reader, with lines read byte by byte as the
// address search files end them (a carriage return, a line feed after it
// ignored, the byte 26 ending the text), and the stream's position. Owned
// by its reader object; one thread at a time.

#include "foundation/compfile.h"

namespace vstrnct2 {

class CCompFile : public ::CCompFile {
public:
    BOOL Open(const char* fileName, const char* streamPath);
    // The next line into buffer (maximum bytes with the terminating zero),
    // a carriage return given as "\n"; null when the text has ended. The
    // stream's last line is delivered also without a line end. A line
    // that does not fit the buffer is skipped whole and the next one
    // given, so nothing is cut and nothing overflows. A read failure
    // throws CompFileErr.
    char* ReadLine(char* buffer, int maximum);
    DWORD GetPosition();
    // The release after a failure, as Close.
    void Abort() { Close(); }

private:
    // The next byte, or -1 at the end of the text.
    int NextByte();

    BOOL m_bEndOfText = FALSE;
};

} // namespace vstrnct2
