#pragma once
// A modem's serial device, opened for the telephony layer: raw bytes at the
// configured speed, every read and write bounded by a time limit, and a
// cancel that wakes a waiting read at once from another thread.
// Private to the telephony layer. One thread at a time uses a port, but
// Cancel may come from any thread.

#include "platform/core/wintypes.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::tapi {

class CSerialPort {
public:
    // Null when the device cannot be opened.
    static std::unique_ptr<CSerialPort> Open(const std::string& nativePath, DWORD speed);
    ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Whether all bytes went out within the limit.
    bool Write(std::string_view bytes, std::chrono::milliseconds limit);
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
    void Cancel();
    bool IsCancelled() const;
    // Takes a cancel back, so that the port serves again (the hang-up after
    // a dial was cut short).
    void ResetCancel();
    int Descriptor() const { return m_fd; }

private:
    CSerialPort(int fd, int cancelRead, int cancelWrite);
    // One byte before the deadline; false on time-out, cancel or a closed
    // device.
    bool ReadByte(std::chrono::steady_clock::time_point deadline, char& byte);

    int m_fd;
    int m_cancelRead;
    int m_cancelWrite;
};

} // namespace platform::tapi
