#pragma once
// A registry of the test's own for the telephony layer, and a line
// application whose callback notes each message with the thread it ran on.

#include "support/modempeer.h"
#include "support/tempfolder.h"
#include "support/winsupport.h"

#include "platform/tapi/tapi.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct LineEvent {
    DWORD device;
    DWORD message;
    DWORD_PTR param1;
    DWORD_PTR param2;
    bool onUserInterfaceThread;
};

class TelephonyTest : public ::testing::Test {
protected:
    ~TelephonyTest() override
    {
        if (m_app)
            lineShutdown(m_app);
    }

    // REGEDIT4 sections below HKEY_LOCAL_MACHINE.
    void Configure(const std::string& sections) const
    {
        m_registry.Folder().Write("HKEY_LOCAL_MACHINE.reg", "REGEDIT4\r\n\r\n" + sections);
    }

    static void Callback(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2,
                         DWORD_PTR)
    {
        auto* self = reinterpret_cast<TelephonyTest*>(instance);
        const bool onUserInterface = QThread::currentThread() == QCoreApplication::instance()->thread();
        self->m_events.push_back({device, message, param1, param2, onUserInterface});
    }

    // Initialises the layer and opens device 0's line.
    HLINE OpenLine()
    {
        DWORD devices = 0;
        EXPECT_EQ(lineInitialize(&m_app, 0, Callback, nullptr, &devices), 0);
        HLINE line = 0;
        EXPECT_EQ(lineOpen(m_app, 0, &line, 0x00010004, 0, reinterpret_cast<DWORD_PTR>(this), LINECALLPRIVILEGE_NONE,
                           LINEMEDIAMODE_DATAMODEM, nullptr),
                  0);
        return line;
    }

    // The same with device 0 a voice and data modem on the peer's terminal,
    // patient unless the test waits for its limits to pass.
    HLINE OpenLineOn(const ModemPeer& peer, ModemTimes times = kPatientModem)
    {
        Configure(
            ModemDeviceSection(0, peer.Path(), "modem", LINEMEDIAMODE_INTERACTIVEVOICE | LINEMEDIAMODE_DATAMODEM, times));
        return OpenLine();
    }

    bool HasState(DWORD state) const
    {
        for (const LineEvent& event : m_events)
            if (event.message == LINE_CALLSTATE && event.param1 == state)
                return true;
        return false;
    }
    bool WaitForState(DWORD state) { return wintest::PumpUntil([&] { return HasState(state); }); }
    bool WaitForReply()
    {
        return wintest::PumpUntil([&] {
            for (const LineEvent& event : m_events)
                if (event.message == LINE_REPLY)
                    return true;
            return false;
        });
    }
    const LineEvent* Reply() const
    {
        for (const LineEvent& event : m_events)
            if (event.message == LINE_REPLY)
                return &event;
        return nullptr;
    }

    ScopedRegistryFolder m_registry;
    HLINEAPP m_app = 0;
    std::vector<LineEvent> m_events;
};
