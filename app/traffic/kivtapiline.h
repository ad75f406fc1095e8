#pragma once
// CKivTapiLine: the program's one way to place a telephone call, through
// the telephony layer (platform/tapi): a data call whose serial port the
// traffic-information link then reads and writes, or a voice call that the
// search result dialog places for the user. It also lists the line devices
// that carry voice (the device index of the modem pages and dialogs is an
// index into that list, not a device identifier), opens the device's
// settings and the dialling-locations dialog, and tells the current
// dialling location. Results reach the owner window as the line messages
// below; a failing telephony call is told with UM_LINE_ERROR and the object
// stays usable.
//
// Each object keeps the record of its own call, and the telephony layer
// hands each line's news to the object whose line it is: a line made while
// another one's call is up leaves that call alone.
// User-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/object.h"
#include "platform/tapi/tapi.h"

#include <memory>
#include <vector>

// Line messages to the owner window.
enum : UINT {
    UM_LINE_CONNECTED = 0x0496,     // the call is connected
    UM_LINE_DISCONNECTED = 0x0497,  // the call was disconnected
    UM_LINE_PROGRESS = 0x0498,      // wParam: the call state (dial tone, dialling, connected, proceeding)
    // wParam 1: lParam the error code of a failing telephony call;
    // wParam 0: lParam the disconnect mode (above normal) or the failing
    // result of the request to make the call.
    UM_LINE_ERROR = 0x0499,
};

class CKivTapiLine : public CObject {
public:
    // No telephony call yet.
    CKivTapiLine(HWND hwndOwner, int nDeviceIndex, BOOL bDataCall);
    // Closes the lines it opened and shuts its telephony application down,
    // which hangs up a call still up.
    ~CKivTapiLine() override;
    CKivTapiLine(const CKivTapiLine&) = delete;
    CKivTapiLine& operator=(const CKivTapiLine&) = delete;

    // Once per object: the telephony application, the negotiated version
    // and the list of devices that carry voice. FALSE after a told error;
    // a later call tries again.
    BOOL Initialize();
    // Dials m_strNumber on the selected device; the outcome comes as line
    // messages.
    void MakeCall();
    // Closes the port's handle and hangs the call up; the result of the
    // hang-up request.
    LONG Close(HANDLE hComm);
    // The serial port of the connected data call, or 0 (told).
    void GetCommHandle(HANDLE* phComm);
    void ConfigDialog(int nDeviceIndex);
    void TranslateDialog(int nDeviceIndex);
    // FALSE when no device of that index is listed.
    BOOL GetDeviceName(int nIndex, CString& strName) const;
    // The count of devices that carry voice (0 without telephony).
    int GetLineCount();
    // The current location's name, with its country and area code kept for
    // the next call; NULL (told) when it cannot be read. bInitialized FALSE
    // initialises first.
    const char* GetTranslateCaps(BOOL bInitialized);

    static CString GetTapiErrorText(LONG nCode);
    static const char* GetTapiErrorString(LONG nCode);

    // The number to dial, set before MakeCall.
    CString m_strNumber;
    // Dial "+<country> (<area>) <number>" through the current location's
    // translation; FALSE dials the number as it is.
    BOOL m_bInternational = TRUE;

private:
    struct CLineDevice {
        DWORD dwNumAddresses = 0;
        HLINE hLine = 0;
        DWORD dwDeviceID = 0;
        char szLineName[128] = {};
    };
    struct CCallRecord {
        DWORD dwState = 0;  // 0 idle to 14 unknown, in the order of the state table
        LONG lPendingRequest = 0;
        HCALL hCall = 0;
        char szDialable[80] = {};
        char szCanonical[80] = {};
        char szDisplayable[120] = {};
        DWORD dwTranslateResults = 0;
    };

    static void LineCallback(DWORD hDevice, DWORD dwMessage, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                             DWORD_PTR dwParam2, DWORD_PTR dwParam3);
    void OnCallState(HCALL hCall, DWORD dwState, DWORD dwMode);
    void OnReply(LONG lRequest, LONG lResult);
    void Post(UINT message, WPARAM wParam, LPARAM lParam) const;
    // Tells the owner of a failing telephony call (all but an incompatible
    // version).
    void ReportError(LONG lCode) const;
    // The listed device of the index, or null (told as a bad device
    // identifier).
    CLineDevice* ListedDevice(int nIndex);

    int m_nDeviceIndex;
    std::vector<BYTE> m_devCaps;  // its presence marks the object as initialised
    std::unique_ptr<LINECALLPARAMS> m_pCallParams;
    std::vector<BYTE> m_translateOutput;
    HLINEAPP m_hLineApp = 0;
    DWORD m_dwNumDevs = 0;
    DWORD m_dwAPIVersion = 0;
    char m_szLocationName[128] = {};
    char m_szCardName[128] = {};
    char m_szCountryCode[128] = {};
    std::vector<CLineDevice> m_devices;
    HWND m_hwndOwner;
    BOOL m_bDataCall;
    CString m_strAreaCode;
    int m_nListedDevices = 0;
    CCallRecord m_call;
};
