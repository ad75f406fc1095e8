/*
 * Undoes a chained XOR in one pass per key byte, each pass working on what the previous one left.
 */
#include "unscramble.h"

#include <cstring>

int UnscrambleBytes(BYTE* buffer, BYTE* work, int length, const char* key, int keyLength)
{
    if (length <= 0)
        return 0;
    for (int k = keyLength - 1; k >= 0; --k) {
        const BYTE keyByte = static_cast<BYTE>(key[k]);
        BYTE chain = '@';
        for (int i = 0; i < length; ++i) {
            work[i] = static_cast<BYTE>(buffer[i] ^ chain ^ keyByte);
            // Chains on the byte as it was before this pass.
            chain = buffer[i];
        }
        std::memcpy(buffer, work, static_cast<size_t>(length));
    }
    return 0;
}
