// The line functions over the configured modems. The tables of
// applications, lines and calls belong to the user-interface thread; a
// call's thread talks to the modem and hands its news to that thread, where
// it reaches the application unless the line has closed meanwhile.

#include "tapi.h"

#include "addresstranslation.h"
#include "commport.h"
#include "modemcall.h"
#include "modemdialogs.h"
#include "telephonyconfig.h"
#include "varrecord.h"

#include "platform/core/cstring.h"
#include "platform/win/wnd.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <thread>

namespace {

using namespace platform::tapi;

constexpr DWORD kLowestVersion = 0x00010003;
constexpr DWORD kHighestVersion = 0x00010004;

// One call with its port and the thread that talks to it. The thread holds plain pointers to port
// and online, so it must be joined before the object goes; the destructor sees to that, and a
// std::thread still joinable at its own destruction would end the process.
struct CCall {
    HCALL handle = 0;
    std::unique_ptr<CSerialPort> port;  // null when the device would not open
    std::thread worker;                 // the dial, then the hang-up
    // Set by the dial's thread and read by the user-interface thread, hence atomic; state and
    // hungUp are used on the user-interface thread only.
    std::atomic<bool> online = false;
    DWORD state = 0;  // as last told to the application
    bool hungUp = false;

    // Cuts a dial short and waits for the thread.
    void StopWorker()
    {
        if (!worker.joinable())
            return;
        if (port)
            port->Cancel();
        // Joined before the cancel is taken back: reset earlier, the thread might never see it and
        // the join would last until the modem answers or the dial time runs out. The reset lets
        // the hang-up use the same port afterwards.
        worker.join();
        if (port)
            port->ResetCancel();
    }
    void Finish()
    {
        if (worker.joinable())
            worker.join();
    }
    // A hang-up under way is let finish; a dial is cut short.
    void EndWorker()
    {
        if (hungUp)
            Finish();
        else
            StopWorker();
    }
    ~CCall() { EndWorker(); }
};

struct CLine {
    HLINEAPP app = 0;
    DWORD deviceId = 0;
    CModemDevice device;
    DWORD_PTR instance = 0;
    std::unique_ptr<CCall> call;
};

// The devices are the list read at lineInitialize. Device IDs are indexes into it, so they keep
// their meaning for this application even when the configuration changes later.
struct CLineApp {
    LINECALLBACK callback = nullptr;
    std::vector<CModemDevice> devices;
};

struct CTelephony {
    std::map<HLINEAPP, CLineApp> apps;
    std::map<HLINE, CLine> lines;
    // Applications, lines and calls draw on one counter, so a line's handle is not mistaken for a
    // call's. It starts at 1, as 0 stands for no handle.
    DWORD nextHandle = 1;
    DWORD nextRequest = 1;

    DWORD NewHandle() { return nextHandle++; }
    DWORD NewRequest()
    {
        const DWORD request = nextRequest;
        // Goes from 0x7FFFFFFF back to 1, so that a request returned as a LONG stays positive,
        // apart from 0 and the negative error codes.
        nextRequest = nextRequest == 0x7FFFFFFF ? 1 : nextRequest + 1;
        return request;
    }
    CLineApp* App(HLINEAPP app)
    {
        const auto found = apps.find(app);
        return found == apps.end() ? nullptr : &found->second;
    }
    CLine* Line(HLINE line)
    {
        const auto found = lines.find(line);
        return found == lines.end() ? nullptr : &found->second;
    }
    // The line whose call it is.
    std::pair<HLINE, CLine*> LineOfCall(HCALL call)
    {
        for (auto& [handle, line] : lines)
            if (line.call && line.call->handle == call)
                return {handle, &line};
        return {0, nullptr};
    }
};

CTelephony& Telephony()
{
    static CTelephony telephony;
    return telephony;
}

// Without an application the answer tells whether there is telephony at all.
LONG NoAppError()
{
    return ReadModemDevices().empty() ? LINEERR_OPERATIONUNAVAIL : LINEERR_INVALAPPHANDLE;
}

// The application and its device, or the error when either is missing.
LONG FindDevice(HLINEAPP hLineApp, DWORD dwDeviceID, const CLineApp*& app)
{
    app = Telephony().App(hLineApp);
    if (!app)
        return NoAppError();
    return dwDeviceID < app->devices.size() ? 0 : LINEERR_BADDEVICEID;
}

// Runs on the user-interface thread: the message reaches the application of
// the line, while the line and (for a call's state) its call are there.
void Deliver(HLINE hLine, HCALL hCall, DWORD message, DWORD param1, DWORD param2)
{
    CTelephony& telephony = Telephony();
    CLine* line = telephony.Line(hLine);
    if (!line)
        return;
    const CLineApp* app = telephony.App(line->app);
    if (!app || !app->callback)
        return;
    // A line may have a new call by now, so a state counts only when the handle is still that of
    // its call; a LINE_REPLY passes without that test, since its request number identifies it.
    if (message == LINE_CALLSTATE) {
        if (!line->call || line->call->handle != hCall)
            return;
        // Stored before the callback runs, so that a lineMakeCall or lineDeallocateCall made from
        // within it already sees the new state.
        line->call->state = param1;
    }
    // The callback may close the line or free the call: nothing of them is
    // touched after it.
    app->callback(message == LINE_CALLSTATE ? hCall : 0, message, line->instance, param1, param2, 0);
}

CCallPoster PosterFor(HLINE hLine, HCALL hCall)
{
    // Takes handles and no pointers, as line and call may be gone when the message is handled. The
    // queued connection defers delivery even when posted from the user-interface thread, so a
    // reply comes after the function that returned its request.
    return [hLine, hCall](DWORD message, DWORD param1, DWORD param2) {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                application, [=] { Deliver(hLine, hCall, message, param1, param2); }, Qt::QueuedConnection);
    };
}

void CloseLine(HLINE hLine)
{
    CTelephony& telephony = Telephony();
    CLine* line = telephony.Line(hLine);
    if (!line)
        return;
    if (CCall* call = line->call.get()) {
        // The worker must be finished first, since one thread at a time may use the port. A dial
        // cut short leaves the modem to be hung up here, on the calling thread, within the
        // device's time limits; a call with hungUp set has had that done by its own thread or
        // never had a port.
        call->EndWorker();
        if (call->port && !call->hungUp)
            HangUpCall(*call->port, line->device, call->online);
    }
    telephony.lines.erase(hLine);
}

QWidget* OwnerWidget(HWND hwndOwner)
{
    const CWnd* owner = CWnd::FromHandle(hwndOwner);
    return owner ? owner->GetWidget() : nullptr;
}

} // namespace

LONG lineInitialize(HLINEAPP* lphLineApp, HINSTANCE, LINECALLBACK lpfnCallback, LPCSTR, DWORD* lpdwNumDevs)
{
    if (!lphLineApp || !lpdwNumDevs || !lpfnCallback)
        return LINEERR_INVALPOINTER;
    std::vector<CModemDevice> devices = ReadModemDevices();
    if (devices.empty())
        return LINEERR_OPERATIONUNAVAIL;
    CTelephony& telephony = Telephony();
    const HLINEAPP app = telephony.NewHandle();
    *lpdwNumDevs = static_cast<DWORD>(devices.size());
    telephony.apps[app] = CLineApp{lpfnCallback, std::move(devices)};
    *lphLineApp = app;
    return 0;
}

LONG lineShutdown(HLINEAPP hLineApp)
{
    CTelephony& telephony = Telephony();
    if (!telephony.App(hLineApp))
        return NoAppError();
    // Handles first, lines afterwards: CloseLine erases from the map, which would invalidate the
    // iterator of a loop over it.
    std::vector<HLINE> lines;
    for (const auto& [handle, line] : telephony.lines)
        if (line.app == hLineApp)
            lines.push_back(handle);
    for (HLINE line : lines)
        CloseLine(line);
    telephony.apps.erase(hLineApp);
    return 0;
}

LONG lineNegotiateAPIVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion, DWORD dwAPIHighVersion,
                             DWORD* lpdwAPIVersion, void*)
{
    const CLineApp* app = nullptr;
    if (const LONG error = FindDevice(hLineApp, dwDeviceID, app))
        return error;
    if (!lpdwAPIVersion)
        return LINEERR_INVALPOINTER;
    // The ranges must overlap: an application offering 0x00010003 to 0x00020000 gets 0x00010004,
    // one that starts at 0x00020000 is refused.
    if (dwAPIHighVersion < kLowestVersion || dwAPILowVersion > kHighestVersion)
        return LINEERR_INCOMPATIBLEAPIVERSION;
    *lpdwAPIVersion = std::min(dwAPIHighVersion, kHighestVersion);
    return 0;
}

LONG lineGetDevCaps(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD, DWORD, LINEDEVCAPS* lpLineDevCaps)
{
    const CLineApp* app = nullptr;
    if (const LONG error = FindDevice(hLineApp, dwDeviceID, app))
        return error;
    const CModemDevice& device = app->devices[dwDeviceID];
    CVarRecord<LINEDEVCAPS> record;
    DWORD nameSize = 0;
    const DWORD nameOffset = record.Append(device.name, nameSize);
    LINEDEVCAPS& caps = record.Fixed();
    caps.dwPermanentLineID = dwDeviceID;
    caps.dwLineNameOffset = nameOffset;
    caps.dwLineNameSize = nameSize;
    caps.dwStringFormat = STRINGFORMAT_ASCII;
    caps.dwNumAddresses = 1;
    caps.dwBearerModes = LINEBEARERMODE_VOICE;
    caps.dwMaxRate = device.speed;
    caps.dwMediaModes = device.mediaModes;
    return record.CopyTo(lpLineDevCaps);
}

LONG lineOpen(HLINEAPP hLineApp, DWORD dwDeviceID, HLINE* lphLine, DWORD, DWORD, DWORD_PTR dwCallbackInstance,
              DWORD, DWORD, const LINECALLPARAMS*)
{
    CTelephony& telephony = Telephony();
    const CLineApp* app = nullptr;
    if (const LONG error = FindDevice(hLineApp, dwDeviceID, app))
        return error;
    if (!lphLine)
        return LINEERR_INVALPOINTER;
    const CModemDevice& device = app->devices[dwDeviceID];
    // One open line per device path across all applications: a second lineOpen from the same
    // application is refused too, and so is another device configured with the same path.
    for (const auto& [handle, line] : telephony.lines)
        if (line.device.path == device.path)
            return LINEERR_ALLOCATED;
    const HLINE hLine = telephony.NewHandle();
    CLine& line = telephony.lines[hLine];
    line.app = hLineApp;
    line.deviceId = dwDeviceID;
    line.device = device;
    line.instance = dwCallbackInstance;
    *lphLine = hLine;
    return 0;
}

LONG lineClose(HLINE hLine)
{
    if (!Telephony().Line(hLine))
        return LINEERR_INVALLINEHANDLE;
    CloseLine(hLine);
    return 0;
}

LONG lineTranslateAddress(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD, LPCSTR lpszAddressIn, DWORD, DWORD,
                          LINETRANSLATEOUTPUT* lpTranslateOutput)
{
    const CLineApp* app = nullptr;
    if (const LONG error = FindDevice(hLineApp, dwDeviceID, app))
        return error;
    if (!lpszAddressIn || !lpTranslateOutput)
        return LINEERR_INVALPOINTER;
    const CDialingLocation here = ReadDialingLocations().Current();
    const std::optional<CTranslatedAddress> translated = TranslateAddress(lpszAddressIn, here);
    if (!translated)
        return LINEERR_INVALADDRESS;
    CVarRecord<LINETRANSLATEOUTPUT> record;
    DWORD dialableSize = 0;
    DWORD displayableSize = 0;
    const DWORD dialableOffset = record.Append(translated->dialable, dialableSize);
    const DWORD displayableOffset = record.Append(translated->displayable, displayableSize);
    LINETRANSLATEOUTPUT& output = record.Fixed();
    output.dwDialableStringOffset = dialableOffset;
    output.dwDialableStringSize = dialableSize;
    output.dwDisplayableStringOffset = displayableOffset;
    output.dwDisplayableStringSize = displayableSize;
    output.dwCurrentCountry = here.countryCode;
    output.dwDestCountry = translated->destCountry;
    output.dwTranslateResults = translated->results;
    return record.CopyTo(lpTranslateOutput);
}

LONG lineGetTranslateCaps(HLINEAPP hLineApp, DWORD, LINETRANSLATECAPS* lpTranslateCaps)
{
    if (!Telephony().App(hLineApp))
        return NoAppError();
    const CDialingLocations locations = ReadDialingLocations();
    const size_t count = locations.locations.size();
    CVarRecord<LINETRANSLATECAPS> record;
    // Both arrays are reserved before any string is appended, so the entries lie in a row and the
    // i-th is at the list's offset plus i times its size; the names follow wherever Append puts
    // them.
    const DWORD locationList = record.Reserve<LINELOCATIONENTRY>(count);
    const DWORD cardList = record.Reserve<LINECARDENTRY>(count);
    for (size_t i = 0; i < count; ++i) {
        const CDialingLocation& location = locations.locations[i];
        LINELOCATIONENTRY entry{};
        entry.dwPermanentLocationID = location.id;
        entry.dwLocationNameOffset = record.Append(location.name, entry.dwLocationNameSize);
        entry.dwCountryCode = location.countryCode;
        entry.dwCityCodeOffset = record.Append(location.cityCode, entry.dwCityCodeSize);
        // Each location has one card, which takes the location's ID; so both lists have the same
        // length and the current card is that of the current location.
        entry.dwPreferredCardID = location.id;
        record.Put(static_cast<DWORD>(locationList + i * sizeof entry), entry);
        LINECARDENTRY card{};
        card.dwPermanentCardID = location.id;
        card.dwCardNameOffset = record.Append(location.cardName, card.dwCardNameSize);
        record.Put(static_cast<DWORD>(cardList + i * sizeof card), card);
    }
    LINETRANSLATECAPS& caps = record.Fixed();
    caps.dwNumLocations = static_cast<DWORD>(count);
    caps.dwLocationListOffset = locationList;
    caps.dwLocationListSize = static_cast<DWORD>(count * sizeof(LINELOCATIONENTRY));
    caps.dwCurrentLocationID = locations.Current().id;
    caps.dwNumCards = static_cast<DWORD>(count);
    caps.dwCardListOffset = cardList;
    caps.dwCardListSize = static_cast<DWORD>(count * sizeof(LINECARDENTRY));
    caps.dwCurrentPreferredCardID = locations.Current().id;
    return record.CopyTo(lpTranslateCaps);
}

LONG lineMakeCall(HLINE hLine, HCALL* lphCall, LPCSTR lpszDestAddress, DWORD, const LINECALLPARAMS* lpCallParams)
{
    CTelephony& telephony = Telephony();
    CLine* line = telephony.Line(hLine);
    if (!line)
        return LINEERR_INVALLINEHANDLE;
    if (!lphCall)
        return LINEERR_INVALPOINTER;
    const std::string_view dialable = lpszDestAddress ? lpszDestAddress : "";
    // Expects an address already in dialable form: "03-123" fails on its hyphen. The semicolon
    // must stay out of the set, since DialCall takes a final one as the mark of a voice call; so
    // must the carriage return, which ends a modem command.
    if (dialable.empty() ||
        dialable.find_first_not_of("0123456789*#,!@WwPpTt") != std::string_view::npos)
        return LINEERR_INVALADDRESS;
    if (CCall* previous = line->call.get()) {
        const bool ended = previous->hungUp || previous->state == LINECALLSTATE_DISCONNECTED ||
                           previous->state == LINECALLSTATE_IDLE;
        if (!ended)
            return LINEERR_CALLUNAVAIL;
        // Freed before the device is opened again below, because the old port may still hold it
        // open. When a hang-up is under way, this waits for it.
        line->call.reset();
    }
    const bool dataCall = lpCallParams && (lpCallParams->dwMediaMode & LINEMEDIAMODE_DATAMODEM);
    // For 123 a data call sends ATDT123 and a voice call ATDT123;, whose semicolon returns the
    // modem to command mode after dialling. Without call parameters the call is a voice call.
    const std::string command = "ATDT" + std::string(dialable) + (dataCall ? "" : ";");
    const DWORD request = telephony.NewRequest();
    auto call = std::make_unique<CCall>();
    call->handle = telephony.NewHandle();
    call->port = CSerialPort::Open(line->device.path, line->device.speed);
    const CCallPoster post = PosterFor(hLine, call->handle);
    if (!call->port) {
        // Without a port the call counts as ended from the start: lineDrop turns it away before it
        // would use the port, lineDeallocateCall accepts it and the next lineMakeCall replaces it.
        call->hungUp = true;
        post(LINE_REPLY, request, static_cast<DWORD>(LINEERR_OPERATIONFAILED));
    } else {
        // The pointers to port and online stay good when the unique_ptr is moved into the line
        // below, as the CCall itself stays where it is. The rest is copied, so the thread does not
        // touch the tables.
        call->worker = std::thread([port = call->port.get(), device = line->device, command, request,
                                    online = &call->online, post] {
            DialCall(*port, device, command, request, *online, post);
        });
    }
    *lphCall = call->handle;
    line->call = std::move(call);
    return static_cast<LONG>(request);
}

LONG lineDrop(HCALL hCall, LPCSTR, DWORD)
{
    CTelephony& telephony = Telephony();
    const auto [hLine, line] = telephony.LineOfCall(hCall);
    if (!line)
        return LINEERR_INVALCALLHANDLE;
    CCall& call = *line->call;
    if (call.hungUp)
        return LINEERR_INVALCALLSTATE;
    call.StopWorker();
    // With this set, EndWorker lets the new worker finish instead of cancelling it, and a second
    // lineDrop is refused.
    call.hungUp = true;
    const DWORD request = telephony.NewRequest();
    // Read here because state belongs to the user-interface thread. A call already reported as
    // disconnected gets only the idle state after its reply.
    const bool disconnected = call.state == LINECALLSTATE_DISCONNECTED;
    call.worker = std::thread([port = call.port.get(), device = line->device, online = call.online.load(),
                               disconnected, request, post = PosterFor(hLine, hCall)] {
        HangUpCall(*port, device, online);
        port->CloseDescriptor();  // the modem is free to others once its call is down
        post(LINE_REPLY, request, 0);
        if (!disconnected)
            post(LINE_CALLSTATE, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
        post(LINE_CALLSTATE, LINECALLSTATE_IDLE, 0);
    });
    return static_cast<LONG>(request);
}

LONG lineDeallocateCall(HCALL hCall)
{
    const auto [hLine, line] = Telephony().LineOfCall(hCall);
    if (!line)
        return LINEERR_INVALCALLHANDLE;
    CCall& call = *line->call;
    if (!call.hungUp && call.state != LINECALLSTATE_DISCONNECTED)
        return LINEERR_INVALCALLSTATE;
    // May wait for a hang-up. Its states still in the queue find no call after the reset and are
    // dropped; its reply is still delivered while the line is open.
    call.Finish();
    line->call.reset();
    return 0;
}

LONG lineGetID(HLINE hLine, DWORD, HCALL, DWORD, VARSTRING* lpDeviceID, LPCSTR lpszDeviceClass)
{
    CLine* line = Telephony().Line(hLine);
    if (!line)
        return LINEERR_INVALLINEHANDLE;
    if (!lpszDeviceClass || CString(lpszDeviceClass).CompareNoCase("comm/datamodem") != 0)
        return LINEERR_INVALDEVICECLASS;
    const CCall* call = line->call.get();
    // online is set only on CONNECT, so a voice call has no port to give out.
    if (!call || !call->port || call->hungUp || !call->online)
        return LINEERR_INVALCALLSTATE;
    if (!lpDeviceID)
        return LINEERR_INVALPOINTER;
    // Too little room: the record carries no handle, and none is opened, since the application
    // could not learn of it to close it.
    if (lpDeviceID->dwTotalSize < sizeof(VARSTRING) + sizeof(HANDLE)) {
        CVarRecord<VARSTRING> sizeOnly;
        sizeOnly.Reserve<HANDLE>(1);
        return sizeOnly.CopyTo(lpDeviceID);
    }
    // The handle has a descriptor of its own, which stays open after the call ends until the
    // application calls CloseHandle.
    const HANDLE port = OpenCommHandle(call->port->Descriptor());
    if (!port)
        return LINEERR_OPERATIONFAILED;
    CVarRecord<VARSTRING> record;
    const DWORD offset = record.Reserve<HANDLE>(1);
    record.Put(offset, port);
    VARSTRING& string = record.Fixed();
    string.dwStringFormat = STRINGFORMAT_BINARY;
    string.dwStringOffset = offset;
    string.dwStringSize = sizeof(HANDLE);
    return record.CopyTo(lpDeviceID);
}

LONG lineConfigDialog(DWORD dwDeviceID, HWND hwndOwner, LPCSTR)
{
    std::vector<CModemDevice> devices = ReadModemDevices();
    if (devices.empty())
        return LINEERR_OPERATIONUNAVAIL;
    if (dwDeviceID >= devices.size())
        return LINEERR_BADDEVICEID;
    CModemDevice& device = devices[dwDeviceID];
    // Nothing is written when the dialog is cancelled, which also returns 0. Applications already
    // initialised keep the list they have.
    if (RunModemSettingsDialog(device, OwnerWidget(hwndOwner)) && !WriteModemSettings(device))
        return LINEERR_OPERATIONFAILED;
    return 0;
}

LONG lineTranslateDialog(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD, HWND hwndOwner, LPCSTR)
{
    const CLineApp* app = nullptr;
    if (const LONG error = FindDevice(hLineApp, dwDeviceID, app))
        return error;
    CDialingLocations locations = ReadDialingLocations();
    if (RunDialingLocationsDialog(locations, OwnerWidget(hwndOwner)) && !WriteDialingLocations(locations))
        return LINEERR_OPERATIONFAILED;
    return 0;
}
