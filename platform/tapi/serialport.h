#pragma once
// A modem's serial device, opened for the telephony layer: raw bytes at the
// configured speed, every read and write bounded by a time limit, and a
// cancel that wakes a waiting read at once from another thread.
// Private to the telephony layer. One thread at a time uses a port, but
// Cancel may come from any thread.

#include "cancellableport.h"

#include "platform/core/wintypes.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::tapi {

class CSerialPort : public CCancellablePort {
public:
    // Null when the device cannot be opened.
    static std::unique_ptr<CSerialPort> Open(const std::string& nativePath, DWORD speed);

    // The next line the modem sends (ended by LF, without its CR, blank
    // lines skipped); none after the limit, a cancel or a closed device.
    // Bytes are taken one at a time, so that what follows the line (the
    // data after CONNECT) stays for whoever reads the device next.
    std::optional<std::string> ReadLine(std::chrono::milliseconds limit);
    // Waits the whole time, dropping what arrives; false when cancelled.
    bool Pause(std::chrono::milliseconds time);
    // Clears DTR; a device without modem lines (a pseudo-terminal) has none
    // to clear.
    void DropDtr();

private:
    using CCancellablePort::CCancellablePort;
    // One byte before the deadline; false on time-out, cancel or a closed
    // device.
    bool ReadByte(std::chrono::steady_clock::time_point deadline, char& byte);
};

} // namespace platform::tapi
