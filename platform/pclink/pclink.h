#pragma once
// The handheld's link library: a cable or infrared link to the handheld,
// over which frames (byte buffers) are sent and received. Nothing here
// answers synchronously: a send reports to the window as message sendMsg
// (wParam the event, lParam its value: 128 begun, 129 so many bytes sent,
// 130 sent, 127 stopped), and once the receive is armed each received
// block comes as message receiveMsg with wParam a global-memory block the
// window frees and lParam its size, or with wParam 0 and an event in bits
// 16 to 23 of lParam (127: receiving stopped).
//
// There is no handheld on this system: the link reaches a simulated one
// (handhelddevice.h) over the folder named by the registry value "Folder"
// of HKEY_LOCAL_MACHINE\SOFTWARE\KORU\PcLink; the cable of that device is
// on the port the value "Port" names ("COM1" when absent), and the value
// "Quota" (DWORD) limits what it stores. Frames travel in pieces of 16 KB,
// one step of the event loop each, so that a transfer can be stopped on
// the way.
// User-interface thread only.

#include "handhelddevice.h"

#include "platform/core/wintypes.h"
#include "platform/win/winmsg.h"

#include <string>

namespace platform::pclink {

enum : LONG {
    kEventFailed = 1,
    kEventLost = 2,
    kEventStopped = 127,
    kEventBegun = 128,
    kEventProgress = 129,
    kEventSent = 130,
};

// Opens a link by cable on the port ("COM%d") at the speed: a link handle,
// or 0 when the port has no device.
LONG OpenCableLink(const char* port, LONG speed);
// The same through the infrared port (speed 64).
LONG OpenInfraredLink(const char* port, LONG speed);
void CloseLink(LONG link);
// 0 when the link will post what it receives on the channel to the window.
LONG ArmReceive(LONG link, int channel, HWND hWnd, UINT receiveMsg);
// 0 when the frame is queued; its events go to the window.
LONG SendFrame(LONG link, int channel, HWND hWnd, UINT sendMsg, std::string frame);
// Drops what would be received and reports the stop.
LONG StopReceive(LONG link, int channel);
// Breaks off a frame on its way (the handheld never takes it) and reports
// the stop.
LONG StopSend(LONG link);

namespace testing {
// What devices opened from now on do wrong.
void SetHandheldFaults(const HandheldFaults& faults);
} // namespace testing

} // namespace platform::pclink
