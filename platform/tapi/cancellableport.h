#pragma once
// A port's descriptor with a cancel beside it: every wait on the port is
// bounded and also watches the cancel, which another thread may set to
// wake it at once. The base of the telephony layer's serial port and of the
// reader of a data call's port; the object owns the descriptor.
// One thread at a time uses a port, but Cancel may come from any thread.

#include <chrono>
#include <string_view>

class CCancellablePort {
public:
    enum class Wait { ready, timeout, cancelled, failed };

    virtual ~CCancellablePort();
    CCancellablePort(const CCancellablePort&) = delete;
    CCancellablePort& operator=(const CCancellablePort&) = delete;

    // Whether all bytes went out within the limit; false at once for a
    // port that refuses them, or on a cancel.
    bool Write(std::string_view bytes, std::chrono::milliseconds limit);
    // Waits the whole time; false when cancelled.
    bool Pause(std::chrono::milliseconds time);
    void Cancel();
    bool IsCancelled() const;
    // Takes a cancel back, so that the port serves again.
    void ResetCancel();
    // Closes the descriptor before the object goes, so that the device is
    // free to others at once; the port then refuses every read and write.
    void CloseDescriptor();
    int Descriptor() const { return m_fd; }

protected:
    // Takes over the descriptor (closed with the object); Made tells
    // whether the cancel could be made, without which the port is no use.
    explicit CCancellablePort(int fd);
    bool Made() const { return m_cancelRead >= 0; }
    // Until the port has bytes to read, the deadline passes or the cancel
    // comes.
    Wait WaitReadable(std::chrono::steady_clock::time_point deadline) const;
    static int MillisecondsLeft(std::chrono::steady_clock::time_point deadline);

private:
    int m_fd;
    int m_cancelRead = -1;
    int m_cancelWrite = -1;
};
