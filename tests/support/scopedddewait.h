#pragma once
// How long the program's DDE client waits for its server, set for a
// test's time: a server that answers gets the whole bound of a test's
// wait, since a busy machine may start it slowly; a test of a silent
// server sets a short one.

#include "platform/dde/ddeclient.h"
#include "support/winsupport.h"

class ScopedDdeWait {
public:
    explicit ScopedDdeWait(int milliseconds = wintest::kWaitBoundMs) : m_saved(DdeWaitMilliseconds())
    {
        SetDdeWaitMilliseconds(milliseconds);
    }
    ~ScopedDdeWait() { SetDdeWaitMilliseconds(m_saved); }
    ScopedDdeWait(const ScopedDdeWait&) = delete;
    ScopedDdeWait& operator=(const ScopedDdeWait&) = delete;

private:
    int m_saved;
};
