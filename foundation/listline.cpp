/*
 * Returns each line's beginning and reads past what the buffer could not hold.
 */
#include "listline.h"

char* ReadListLine(CStdioFile& file, char* buffer, UINT size)
{
    UINT read = 0;
    if (!file.ReadString(buffer, size, &read))
        return nullptr;
    // A last line without '\n' also comes here; the loop then ends at the end of the file.
    if (buffer[read - 1] != '\n') {
        char rest[256];
        UINT more = 0;
        while (file.ReadString(rest, sizeof rest, &more) && rest[more - 1] != '\n') {
        }
    }
    return buffer;
}
