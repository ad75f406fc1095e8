#pragma once
// The telephony line functions, by the names and with the arguments, records
// and results of the old platform's line API (version 1.x), over Hayes
// modems on serial devices.
//
// The line devices and the dialling locations are our own configuration in
// the registry (telephonyconfig.h). Without a configured device there is no
// telephony: lineInitialize, and every function called without a line
// application, answer LINEERR_OPERATIONUNAVAIL.
//
// Variable records (device capabilities, translate output, translate
// capabilities, variable strings) start with dwTotalSize, dwNeededSize and
// dwUsedSize: the caller sets dwTotalSize to the bytes it holds; a record
// too small for what there is to tell gets the fixed head and dwNeededSize,
// and the caller grows it to that size and asks again. Strings follow the
// fixed head at the record's offsets, counted from the record's start, with
// their terminating zero.
//
// lineMakeCall and lineDrop answer at once with a request identifier
// (positive) and finish on a thread of the layer; their outcome, and every
// change of a call's state, reaches the application's callback as a message
// (LINE_REPLY, LINE_CALLSTATE). The callback always runs on the
// user-interface thread, from its event loop, never inside the call that
// caused it, and never after the line was closed or the application shut
// down. Every wait on a modem has a time limit.
// Line functions: user-interface thread only.

#include "platform/core/wintypes.h"
#include "platform/win/winmsg.h"

#include <cstdint>

using HLINEAPP = DWORD;
using HLINE = DWORD;
using HCALL = DWORD;
using HINSTANCE = DWORD;
using DWORD_PTR = std::uintptr_t;

// hDevice is the call for LINE_CALLSTATE; dwCallbackInstance is what lineOpen
// was given, for the line's calls and for the replies to its requests.
using LINECALLBACK = void (*)(DWORD hDevice, DWORD dwMessage, DWORD_PTR dwCallbackInstance, DWORD_PTR dwParam1,
                              DWORD_PTR dwParam2, DWORD_PTR dwParam3);

// Messages to the callback.
enum : DWORD {
    LINE_CALLSTATE = 2,  // param1 the state, param2 the disconnect mode with LINECALLSTATE_DISCONNECTED
    LINE_REPLY = 12,     // param1 the request identifier, param2 its result (0 or a LINEERR_ code)
};

enum : DWORD {
    LINECALLSTATE_IDLE = 0x00000001,
    LINECALLSTATE_OFFERING = 0x00000002,
    LINECALLSTATE_ACCEPTED = 0x00000004,
    LINECALLSTATE_DIALTONE = 0x00000008,
    LINECALLSTATE_DIALING = 0x00000010,
    LINECALLSTATE_RINGBACK = 0x00000020,
    LINECALLSTATE_BUSY = 0x00000040,
    LINECALLSTATE_SPECIALINFO = 0x00000080,
    LINECALLSTATE_CONNECTED = 0x00000100,
    LINECALLSTATE_PROCEEDING = 0x00000200,
    LINECALLSTATE_ONHOLD = 0x00000400,
    LINECALLSTATE_CONFERENCED = 0x00000800,
    LINECALLSTATE_ONHOLDPENDCONF = 0x00001000,
    LINECALLSTATE_ONHOLDPENDTRANSFER = 0x00002000,
    LINECALLSTATE_DISCONNECTED = 0x00004000,
    LINECALLSTATE_UNKNOWN = 0x00008000,
};

enum : DWORD {
    LINEDISCONNECTMODE_NORMAL = 0x00000001,
    LINEDISCONNECTMODE_UNKNOWN = 0x00000002,
    LINEDISCONNECTMODE_REJECT = 0x00000004,
    LINEDISCONNECTMODE_PICKUP = 0x00000008,
    LINEDISCONNECTMODE_BUSY = 0x00000020,
    LINEDISCONNECTMODE_NOANSWER = 0x00000040,
    LINEDISCONNECTMODE_BADADDRESS = 0x00000080,
    LINEDISCONNECTMODE_UNREACHABLE = 0x00000100,
    LINEDISCONNECTMODE_CONGESTION = 0x00000200,
    LINEDISCONNECTMODE_INCOMPATIBLE = 0x00000400,
    LINEDISCONNECTMODE_UNAVAIL = 0x00000800,
};

enum : DWORD {
    LINEMEDIAMODE_INTERACTIVEVOICE = 0x00000004,
    LINEMEDIAMODE_DATAMODEM = 0x00000010,
    LINEBEARERMODE_VOICE = 0x00000001,
    LINECALLPRIVILEGE_NONE = 0x00000001,
    LINETRANSLATEOPTION_CANCELCALLWAITING = 0x00000002,
    LINECALLSELECT_LINE = 0x00000001,
    STRINGFORMAT_ASCII = 0x00000001,
    STRINGFORMAT_BINARY = 0x00000004,
};

// Results: 0 for success, a positive request identifier, or one of these.
enum : LONG {
    LINEERR_ALLOCATED = static_cast<LONG>(0x80000001),
    LINEERR_BADDEVICEID = static_cast<LONG>(0x80000002),
    LINEERR_CALLUNAVAIL = static_cast<LONG>(0x80000005),
    LINEERR_INCOMPATIBLEAPIVERSION = static_cast<LONG>(0x8000000C),
    LINEERR_INVALADDRESS = static_cast<LONG>(0x80000010),
    LINEERR_INVALAPPHANDLE = static_cast<LONG>(0x80000014),
    LINEERR_INVALCALLHANDLE = static_cast<LONG>(0x80000018),
    LINEERR_INVALCALLSTATE = static_cast<LONG>(0x8000001C),
    LINEERR_INVALDEVICECLASS = static_cast<LONG>(0x80000023),
    LINEERR_INVALLINEHANDLE = static_cast<LONG>(0x8000002B),
    LINEERR_INVALPARAM = static_cast<LONG>(0x80000032),
    LINEERR_INVALPOINTER = static_cast<LONG>(0x80000035),
    LINEERR_OPERATIONFAILED = static_cast<LONG>(0x80000048),
    LINEERR_OPERATIONUNAVAIL = static_cast<LONG>(0x80000049),
    LINEERR_STRUCTURETOOSMALL = static_cast<LONG>(0x8000004D),
};

struct VARSTRING {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwStringFormat;
    DWORD dwStringSize;
    DWORD dwStringOffset;
};

struct LINEDEVCAPS {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwPermanentLineID;
    DWORD dwLineNameSize;
    DWORD dwLineNameOffset;
    DWORD dwStringFormat;
    DWORD dwNumAddresses;
    DWORD dwBearerModes;
    DWORD dwMaxRate;
    DWORD dwMediaModes;
};

// A record of a fixed 112 bytes; the layer reads its bearer and media modes.
struct LINECALLPARAMS {
    DWORD dwTotalSize;
    DWORD dwBearerMode;
    DWORD dwMinRate;
    DWORD dwMaxRate;
    DWORD dwMediaMode;
    DWORD dwCallParamFlags;
    DWORD dwAddressMode;
    DWORD dwAddressID;
    DWORD dwUnused[20];
};

struct LINETRANSLATEOUTPUT {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwDialableStringSize;
    DWORD dwDialableStringOffset;
    DWORD dwDisplayableStringSize;
    DWORD dwDisplayableStringOffset;
    DWORD dwCurrentCountry;
    DWORD dwDestCountry;
    DWORD dwTranslateResults;
};

struct LINETRANSLATECAPS {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
    DWORD dwNumLocations;
    DWORD dwLocationListSize;
    DWORD dwLocationListOffset;  // dwNumLocations LINELOCATIONENTRY
    DWORD dwCurrentLocationID;
    DWORD dwNumCards;
    DWORD dwCardListSize;
    DWORD dwCardListOffset;  // dwNumCards LINECARDENTRY
    DWORD dwCurrentPreferredCardID;
};

// Offsets count from the start of the LINETRANSLATECAPS.
struct LINELOCATIONENTRY {
    DWORD dwPermanentLocationID;
    DWORD dwLocationNameSize;
    DWORD dwLocationNameOffset;
    DWORD dwCountryCode;
    DWORD dwCityCodeSize;
    DWORD dwCityCodeOffset;
    DWORD dwPreferredCardID;
};

struct LINECARDENTRY {
    DWORD dwPermanentCardID;
    DWORD dwCardNameSize;
    DWORD dwCardNameOffset;
};

// dwTranslateResults of a translation.
enum : DWORD {
    LINETRANSLATERESULT_INTERNATIONAL = 0x00000002,
    LINETRANSLATERESULT_LONGDISTANCE = 0x00000004,
    LINETRANSLATERESULT_LOCAL = 0x00000008,
};

// The configuration of devices is read here; LINEERR_OPERATIONUNAVAIL when
// none is configured. The application's name is not kept.
LONG lineInitialize(HLINEAPP* lphLineApp, HINSTANCE hInstance, LINECALLBACK lpfnCallback, LPCSTR lpszAppName,
                    DWORD* lpdwNumDevs);
LONG lineShutdown(HLINEAPP hLineApp);
// Versions 0x00010000 to 0x00010004 and up to what the caller takes.
LONG lineNegotiateAPIVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion, DWORD dwAPIHighVersion,
                             DWORD* lpdwAPIVersion, void* lpExtensionID);
LONG lineGetDevCaps(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, DWORD dwExtVersion,
                    LINEDEVCAPS* lpLineDevCaps);
// One application at a time may own a device's line.
LONG lineOpen(HLINEAPP hLineApp, DWORD dwDeviceID, HLINE* lphLine, DWORD dwAPIVersion, DWORD dwExtVersion,
              DWORD_PTR dwCallbackInstance, DWORD dwPrivileges, DWORD dwMediaModes, const LINECALLPARAMS* lpCallParams);
// Hangs up a call still up on the line (waiting for that within its time
// limits) and closes it.
LONG lineClose(HLINE hLine);
LONG lineTranslateAddress(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, LPCSTR lpszAddressIn,
                          DWORD dwCard, DWORD dwTranslateOptions, LINETRANSLATEOUTPUT* lpTranslateOutput);
LONG lineGetTranslateCaps(HLINEAPP hLineApp, DWORD dwAPIVersion, LINETRANSLATECAPS* lpTranslateCaps);
// Dials "ATDT" and the dialable string; a call without parameters, or with
// a media mode other than the data modem, is a voice call (";" after the
// number: the modem goes back to commands once it dialled). The call handle
// is set before the function returns. One call per line.
LONG lineMakeCall(HLINE hLine, HCALL* lphCall, LPCSTR lpszDestAddress, DWORD dwCountryCode,
                  const LINECALLPARAMS* lpCallParams);
// Hangs up: "+++" between guard times while a data call is connected,
// then "ATH", then DTR dropped. The user information is not sent.
LONG lineDrop(HCALL hCall, LPCSTR lpsUserUserInfo, DWORD dwSize);
LONG lineDeallocateCall(HCALL hCall);
// "comm/datamodem" of a connected data call on the line: a serial port
// handle (commport.h) that the caller closes, in a binary string.
LONG lineGetID(HLINE hLine, DWORD dwAddressID, HCALL hCall, DWORD dwSelect, VARSTRING* lpDeviceID,
               LPCSTR lpszDeviceClass);
// The device's settings (its serial device, speed and initialisation) in a
// small dialog over the owner; the device class is not used.
LONG lineConfigDialog(DWORD dwDeviceID, HWND hwndOwner, LPCSTR lpszDeviceClass);
// The dialling locations in a small dialog over the owner.
LONG lineTranslateDialog(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPIVersion, HWND hwndOwner,
                         LPCSTR lpszAddressIn);
