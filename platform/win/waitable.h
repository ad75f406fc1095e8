#pragma once
// What a handle that WaitForSingleObject takes stands for: a signal that
// an event sets and a thread sets when it ends. Handles name shared
// signals, so that a wait goes on safely while its handle is closed.
// Private to the platform library. Safe from any thread.

#include "platform/core/wintypes.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class CWaitable {
public:
    CWaitable(bool manualReset, bool signalled) : m_bManualReset(manualReset), m_bSignalled(signalled) {}

    void Set();
    void Reset();
    // Whether it was signalled within the limit; one that does not reset
    // by hand is reset again.
    bool Wait(std::chrono::milliseconds limit);

private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    const bool m_bManualReset;
    bool m_bSignalled;
};

HANDLE AddWaitable(std::shared_ptr<CWaitable> waitable);
// Null for a handle that is no waitable.
std::shared_ptr<CWaitable> FindWaitable(HANDLE hHandle);
void CloseWaitable(HANDLE hHandle);
