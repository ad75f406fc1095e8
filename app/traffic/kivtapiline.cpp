/*
 * Places a telephone call through TAPI and turns what is reported about it into messages posted to
 * the owner window. Initialize lists the voice devices; MakeCall opens a line with the object
 * itself as callback instance, translates the number and requests the call. LineCallback then
 * routes later news to OnReply and OnCallState, which compare it with the request number and call
 * handle kept in m_call. TAPI's variable-length answers are fetched by AskGrowing, and
 * RecordString and ReadEntry check offsets before reading strings and lists out of them.
 */
#include "kivtapiline.h"

#include "platform/core/wintypes.h"
#include "platform/tapi/commport.h"
#include "platform/text/mbchar.h"
#include "platform/win/messages.h"

#include <cstring>
#include <string_view>

namespace {

// The high word is the major and the low word the minor version, so the range offered runs from
// 1.0 to 1.40 (0x28 is 40).
constexpr DWORD kLowestVersion = 0x00010000;
constexpr DWORD kHighestVersion = 0x00010028;
// Starting sizes only: AskGrowing enlarges the buffer when an answer needs more.
constexpr size_t kDevCapsFirstSize = 240;
constexpr size_t kTranslateOutputFirstSize = 40;
constexpr size_t kTranslateCapsFirstSize = 44;
constexpr size_t kDeviceIdFirstSize = 24;

// Copies the text into a fixed field with its terminating zero, cut on a
// character boundary when it is longer.
template <size_t N>
void CopyCut(char (&field)[N], std::string_view text)
{
    const size_t length = platform::text::CharBoundaryLength(text, N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Strictly less, because the terminating zero takes a byte: an 80-byte field holds at most 79
// bytes of text.
template <size_t N>
bool Fits(const char (&)[N], std::string_view text)
{
    return text.size() < N;
}

// A string of a variable record; empty when its place lies outside the
// record.
std::string_view RecordString(const std::vector<BYTE>& record, DWORD offset, DWORD size)
{
    // The size is compared with what is left behind the offset, as a DWORD sum of the two could
    // wrap. In a record of 100 bytes, offset 90 with size 20 fails because 20 > 10.
    if (size == 0 || offset > record.size() || size > record.size() - offset)
        return {};
    std::string_view text(reinterpret_cast<const char*>(record.data() + offset), size);
    // Cuts at the first zero, or keeps the whole text when there is none. The view points into the
    // record and is valid only until that buffer is reassigned.
    return text.substr(0, text.find('\0'));
}

// The index-th of count entries listed at the offset of a variable record;
// false past the count or the record's end.
template <typename T>
bool ReadEntry(const std::vector<BYTE>& record, DWORD listOffset, DWORD index, DWORD count, T& entry)
{
    const size_t at = listOffset + size_t{index} * sizeof(T);
    if (index >= count || at + sizeof(T) > record.size())
        return false;
    // Copied rather than cast, since the list's offset comes from the record and need not be
    // aligned for T.
    std::memcpy(&entry, record.data() + at, sizeof(T));
    return true;
}

// Asks ask(record) with a record of the first size, growing it to the size
// the answer needs until it fits; the last result.
template <typename R, typename Ask>
LONG AskGrowing(std::vector<BYTE>& buffer, size_t firstSize, Ask ask)
{
    // A buffer already large enough from an earlier call is offered whole, so a reused buffer
    // never shrinks here.
    if (buffer.size() < firstSize)
        buffer.assign(firstSize, 0);
    for (;;) {
        // Taken anew in each round, because the assign below may move the buffer.
        auto* record = reinterpret_cast<R*>(buffer.data());
        record->dwTotalSize = static_cast<DWORD>(buffer.size());
        const LONG result = ask(record);
        // A result of 0 is not enough: TAPI can succeed with a partly filled record and give the
        // full size in dwNeededSize. If 240 bytes are offered and 300 needed, the question is
        // asked again with 300; an error ends the loop at once.
        if (result != 0 || record->dwNeededSize <= record->dwTotalSize)
            return result;
        buffer.assign(record->dwNeededSize, 0);
    }
}

// The stored call state for each state of the telephony layer, and whether
// it tells the owner of progress.
struct CStateRow {
    DWORD lineState;
    DWORD stored;
    bool progress;
};
// TAPI's states are single-bit flags, while the call record keeps small consecutive numbers, hence
// the search by lineState.
constexpr CStateRow kStates[] = {
    {LINECALLSTATE_IDLE, 0, false},
    {LINECALLSTATE_OFFERING, 1, false},
    {LINECALLSTATE_ACCEPTED, 2, false},
    {LINECALLSTATE_DIALTONE, 3, true},
    {LINECALLSTATE_DIALING, 4, true},
    {LINECALLSTATE_RINGBACK, 5, false},
    {LINECALLSTATE_BUSY, 6, false},
    {LINECALLSTATE_SPECIALINFO, 7, false},
    {LINECALLSTATE_CONNECTED, 8, true},
    {LINECALLSTATE_PROCEEDING, 9, true},
    {LINECALLSTATE_CONFERENCED, 10, false},
    {LINECALLSTATE_ONHOLDPENDCONF, 11, false},
    {LINECALLSTATE_DISCONNECTED, 12, false},
    {LINECALLSTATE_ONHOLDPENDTRANSFER, 13, false},
    {LINECALLSTATE_UNKNOWN, 14, false},
};

} // namespace

CKivTapiLine::CKivTapiLine(HWND hwndOwner, int nDeviceIndex, BOOL bDataCall)
    : m_nDeviceIndex(nDeviceIndex), m_hwndOwner(hwndOwner), m_bDataCall(bDataCall)
{
}

CKivTapiLine::~CKivTapiLine()
{
    // Only the first m_nListedDevices entries are in use, as m_devices is sized for all devices,
    // voice or not. Lines are closed before lineShutdown, which would invalidate their handles.
    for (int i = 0; i < m_nListedDevices; ++i)
        if (m_devices[static_cast<size_t>(i)].hLine)
            lineClose(m_devices[static_cast<size_t>(i)].hLine);
    if (m_hLineApp)
        lineShutdown(m_hLineApp);
}

void CKivTapiLine::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Posted, not sent: the owner's handler does not run inside the function or callback that
    // reports.
    PostMessage(m_hwndOwner, message, wParam, lParam);
}

void CKivTapiLine::ReportError(LONG lCode) const
{
    // LINEERR codes are negative as LONG; going through DWORD keeps a 64-bit LPARAM from being
    // sign-extended, so 0x80000010 arrives as just that.
    if (lCode != LINEERR_INCOMPATIBLEAPIVERSION)
        Post(UM_LINE_ERROR, 1, static_cast<LPARAM>(static_cast<DWORD>(lCode)));
}

BOOL CKivTapiLine::Initialize()
{
    // Filled only after the whole listing has succeeded, so a run that failed part-way is repeated
    // by the next call.
    if (!m_devCaps.empty())
        return TRUE;
    DWORD numDevs = 0;
    if (const LONG result = lineInitialize(&m_hLineApp, 0, LineCallback, nullptr, &numDevs)) {
        // Zeroed so that the destructor does not shut down an application that never started.
        m_hLineApp = 0;
        ReportError(result);
        return FALSE;
    }
    m_dwNumDevs = numDevs;
    m_devices.assign(numDevs, CLineDevice{});
    m_nListedDevices = 0;
    // Negotiated once, with device 0; the version agreed serves all devices and the later calls.
    lineNegotiateAPIVersion(m_hLineApp, 0, kLowestVersion, kHighestVersion, &m_dwAPIVersion, nullptr);
    std::vector<BYTE> caps;
    for (DWORD id = 0; id < numDevs; ++id) {
        const LONG result = AskGrowing<LINEDEVCAPS>(caps, kDevCapsFirstSize, [&](LINEDEVCAPS* record) {
            return lineGetDevCaps(m_hLineApp, id, m_dwAPIVersion, 0, record);
        });
        if (result < 0) {
            // Nothing half-listed stays: the next call begins again.
            ReportError(result);
            lineShutdown(m_hLineApp);
            m_hLineApp = 0;
            m_devices.clear();
            m_nListedDevices = 0;
            return FALSE;
        }
        const auto* record = reinterpret_cast<const LINEDEVCAPS*>(caps.data());
        if (!(record->dwMediaModes & LINEMEDIAMODE_INTERACTIVEVOICE))
            continue;
        // Voice devices are packed to the front: if only devices 1 and 2 of three carry voice,
        // they get the indices 0 and 1, and dwDeviceID keeps the identifier TAPI wants.
        CLineDevice& device = m_devices[static_cast<size_t>(m_nListedDevices++)];
        device.dwNumAddresses = record->dwNumAddresses;
        device.dwDeviceID = id;
        CopyCut(device.szLineName, RecordString(caps, record->dwLineNameOffset, record->dwLineNameSize));
    }
    // Kept only as the mark tested at the top; the names have already been copied into m_devices.
    m_devCaps = std::move(caps);
    return TRUE;
}

CKivTapiLine::CLineDevice* CKivTapiLine::ListedDevice(int nIndex)
{
    // The bound is the listed count, not the vector's size. After a failed Initialize the count is
    // 0 and every index is refused, which is why ConfigDialog and TranslateDialog can ignore its
    // result.
    if (nIndex < 0 || nIndex >= m_nListedDevices) {
        ReportError(LINEERR_BADDEVICEID);
        return nullptr;
    }
    return &m_devices[static_cast<size_t>(nIndex)];
}

void CKivTapiLine::MakeCall()
{
    // A failed initialisation or a device no longer listed (a stored index
    // of a modem since removed) ends here, told.
    if (!Initialize())
        return;
    CLineDevice* device = ListedDevice(m_nDeviceIndex);
    if (!device)
        return;
    // Passing this as the instance is what lets LineCallback find the object.
    // LINECALLPRIVILEGE_NONE is for outgoing calls only.
    if (const LONG result = lineOpen(m_hLineApp, device->dwDeviceID, &device->hLine, m_dwAPIVersion, 0,
                                     reinterpret_cast<DWORD_PTR>(this), LINECALLPRIVILEGE_NONE,
                                     LINEMEDIAMODE_DATAMODEM, nullptr)) {
        ReportError(result);
        return;
    }
    // Reads the country and area code afresh, so that a location changed since the last call
    // counts in the address composed below.
    GetTranslateCaps(TRUE);
    // Country 81, area 3 and number 1234-5678 give "+81 (3) 1234-5678", the canonical form from
    // which TAPI works out what to dial at the current location.
    CString address;
    if (m_bInternational)
        address.Format("+%s (%s) %s", m_szCountryCode, m_strAreaCode.GetString(), m_strNumber.GetString());
    else
        address = m_strNumber;
    // A number cut to fit is another number: it is refused, not dialled.
    if (!Fits(m_call.szCanonical, address.GetString())) {
        ReportError(LINEERR_INVALADDRESS);
        return;
    }
    CopyCut(m_call.szCanonical, address.GetString());
    if (const LONG result = AskGrowing<LINETRANSLATEOUTPUT>(
            m_translateOutput, kTranslateOutputFirstSize, [&](LINETRANSLATEOUTPUT* record) {
                // The option puts the location's code for cancelling call waiting, if one is
                // defined, in front of the dialable string.
                return lineTranslateAddress(m_hLineApp, device->dwDeviceID, m_dwAPIVersion, m_call.szCanonical, 0,
                                            LINETRANSLATEOPTION_CANCELCALLWAITING, record);
            })) {
        ReportError(result);
        return;
    }
    const auto* output = reinterpret_cast<const LINETRANSLATEOUTPUT*>(m_translateOutput.data());
    const std::string_view dialable =
        RecordString(m_translateOutput, output->dwDialableStringOffset, output->dwDialableStringSize);
    // Checked again after translation, which may lengthen the number with prefixes.
    if (!Fits(m_call.szDialable, dialable)) {
        ReportError(LINEERR_INVALADDRESS);
        return;
    }
    CopyCut(m_call.szDialable, dialable);
    // This form is not dialled, so unlike the two above it may be cut.
    CopyCut(m_call.szDisplayable,
            RecordString(m_translateOutput, output->dwDisplayableStringOffset, output->dwDisplayableStringSize));
    m_call.dwTranslateResults = output->dwTranslateResults;
    // A voice call passes null, which means TAPI's default voice call. A modem call also uses the
    // voice bearer, as its data travels as sound; fields not set here are zero.
    if (m_bDataCall) {
        m_pCallParams = std::make_unique<LINECALLPARAMS>();
        m_pCallParams->dwTotalSize = sizeof(LINECALLPARAMS);
        m_pCallParams->dwBearerMode = LINEBEARERMODE_VOICE;
        m_pCallParams->dwMediaMode = LINEMEDIAMODE_DATAMODEM;
    }
    // Asynchronous: a positive result is only the request's number, and the outcome comes to
    // OnReply. TAPI writes the call handle into m_call, which must therefore stay in place.
    const LONG request =
        lineMakeCall(device->hLine, &m_call.hCall, m_call.szDialable, 0, m_bDataCall ? m_pCallParams.get() : nullptr);
    if (request > 0)
        m_call.lPendingRequest = request;
    else
        ReportError(request);
}

LONG CKivTapiLine::Close(HANDLE hComm)
{
    CloseHandle(hComm);
    // Also asynchronous: a positive result is a request number. The call handle is freed later,
    // when OnCallState sees the idle state.
    const LONG result = lineDrop(m_call.hCall, nullptr, 0);
    if (result < 0)
        ReportError(result);
    return result;
}

void CKivTapiLine::GetCommHandle(HANDLE* phComm)
{
    *phComm = 0;
    CLineDevice* device = ListedDevice(m_nDeviceIndex);
    if (!device)
        return;
    std::vector<BYTE> buffer;
    const LONG result = AskGrowing<VARSTRING>(buffer, kDeviceIdFirstSize, [&](VARSTRING* record) {
        return lineGetID(device->hLine, 0, 0, LINECALLSELECT_LINE, record, "comm/datamodem");
    });
    const auto* record = reinterpret_cast<const VARSTRING*>(buffer.data());
    // The answer must begin with a whole handle lying inside the buffer. The subtraction cannot
    // wrap, as AskGrowing makes the buffer at least 24 bytes long.
    const bool holdsHandle =
        record->dwStringSize >= sizeof(HANDLE) && record->dwStringOffset <= buffer.size() - sizeof(HANDLE);
    if (result != 0 || !holdsHandle) {
        // A successful answer without a usable handle has no error code of its own and is told as
        // a failed operation.
        ReportError(result != 0 ? result : LINEERR_OPERATIONFAILED);
        return;
    }
    std::memcpy(phComm, buffer.data() + record->dwStringOffset, sizeof(HANDLE));
}

void CKivTapiLine::ConfigDialog(int nDeviceIndex)
{
    Initialize();
    if (const CLineDevice* device = ListedDevice(nDeviceIndex))
        if (const LONG result = lineConfigDialog(device->dwDeviceID, m_hwndOwner, nullptr))
            ReportError(result);
}

void CKivTapiLine::TranslateDialog(int nDeviceIndex)
{
    Initialize();
    if (const CLineDevice* device = ListedDevice(nDeviceIndex))
        if (const LONG result =
                lineTranslateDialog(m_hLineApp, device->dwDeviceID, m_dwAPIVersion, m_hwndOwner, nullptr))
            ReportError(result);
}

BOOL CKivTapiLine::GetDeviceName(int nIndex, CString& strName) const
{
    // Silent, unlike ListedDevice: FillModemChoice counts up until this returns FALSE, so running
    // past the end is normal. It does not initialise; the caller must have done so.
    if (nIndex < 0 || nIndex >= m_nListedDevices)
        return FALSE;
    strName = m_devices[static_cast<size_t>(nIndex)].szLineName;
    return TRUE;
}

int CKivTapiLine::GetLineCount()
{
    Initialize();
    return m_nListedDevices;
}

const char* CKivTapiLine::GetTranslateCaps(BOOL bInitialized)
{
    if (!bInitialized)
        Initialize();
    std::vector<BYTE> buffer;
    const LONG result = AskGrowing<LINETRANSLATECAPS>(buffer, kTranslateCapsFirstSize, [&](LINETRANSLATECAPS* record) {
        return lineGetTranslateCaps(m_hLineApp, m_dwAPIVersion, record);
    });
    if (result != 0) {
        ReportError(result);
        return nullptr;
    }
    const LINETRANSLATECAPS caps = *reinterpret_cast<const LINETRANSLATECAPS*>(buffer.data());
    LINELOCATIONENTRY location;
    for (DWORD i = 0; ReadEntry(buffer, caps.dwLocationListOffset, i, caps.dwNumLocations, location); ++i) {
        // dwCurrentLocationID is a permanent identifier, not a position in the list, so the list
        // is searched for it.
        if (location.dwPermanentLocationID != caps.dwCurrentLocationID)
            continue;
        CopyCut(m_szLocationName, RecordString(buffer, location.dwLocationNameOffset, location.dwLocationNameSize));
        m_strAreaCode = CString(std::string(RecordString(buffer, location.dwCityCodeOffset, location.dwCityCodeSize)));
        CString country;
        country.Format("%ld", static_cast<long>(location.dwCountryCode));
        CopyCut(m_szCountryCode, country.GetString());
    }
    LINECARDENTRY card;
    for (DWORD i = 0; ReadEntry(buffer, caps.dwCardListOffset, i, caps.dwNumCards, card); ++i)
        if (card.dwPermanentCardID == caps.dwCurrentPreferredCardID)
            CopyCut(m_szCardName, RecordString(buffer, card.dwCardNameOffset, card.dwCardNameSize));
    // Points into this object; a later call may overwrite it.
    return m_szLocationName;
}

void CKivTapiLine::LineCallback(DWORD hDevice, DWORD dwMessage, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                                DWORD_PTR dwParam2, DWORD_PTR)
{
    // The instance is the object whose line it is: the layer tells nothing
    // of a line once it is closed, which the object's end does.
    auto* line = reinterpret_cast<CKivTapiLine*>(dwInstance);
    // lineInitialize registers the callback without an object; only lineOpen supplies one.
    if (!line)
        return;
    // For a call state the parameters are the state and its detail, such as the disconnect mode;
    // for a reply, the request number and its result.
    if (dwMessage == LINE_CALLSTATE)
        line->OnCallState(hDevice, static_cast<DWORD>(dwParam1), static_cast<DWORD>(dwParam2));
    else if (dwMessage == LINE_REPLY)
        line->OnReply(static_cast<LONG>(dwParam1), static_cast<LONG>(dwParam2));
}

void CKivTapiLine::OnCallState(HCALL hCall, DWORD dwState, DWORD dwMode)
{
    // After idle the stored handle is 0, so late news of the old call no longer matches.
    if (hCall != m_call.hCall)
        return;
    for (const CStateRow& row : kStates) {
        if (row.lineState != dwState)
            continue;
        // The record keeps the table's number, but UM_LINE_PROGRESS carries TAPI's own value. On
        // connection the progress message is posted first, then UM_LINE_CONNECTED.
        m_call.dwState = row.stored;
        if (row.progress)
            Post(UM_LINE_PROGRESS, dwState, 0);
        if (dwState == LINECALLSTATE_CONNECTED) {
            Post(UM_LINE_CONNECTED, 0, 0);
        } else if (dwState == LINECALLSTATE_DISCONNECTED) {
            // A busy line (mode 0x20) gives this message and then UM_LINE_ERROR with 0x20; a
            // normal hang-up gives this one alone.
            Post(UM_LINE_DISCONNECTED, 0, 0);
            if (dwMode > LINEDISCONNECTMODE_NORMAL)
                Post(UM_LINE_ERROR, 0, static_cast<LPARAM>(dwMode));
        } else if (dwState == LINECALLSTATE_IDLE) {
            // Idle is a call's last state, and TAPI lets its owner free the handle only then.
            lineDeallocateCall(m_call.hCall);
            m_call.hCall = 0;
        }
        return;
    }
}

void CKivTapiLine::OnReply(LONG lRequest, LONG lResult)
{
    // A zero result means only that the request was carried out; the connection is told by
    // OnCallState. Replies to other requests, such as the lineDrop in Close, have other numbers
    // and are ignored.
    if (lRequest == m_call.lPendingRequest && lResult != 0)
        Post(UM_LINE_ERROR, 0, static_cast<LPARAM>(static_cast<DWORD>(lResult)));
}
