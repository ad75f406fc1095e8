// What the line functions tell of devices and locations, and the answers
// without telephony.

#include "telephonyfixture.h"

#include "platform/text/cp932.h"

#include <cstring>

namespace {

using platform::text::Utf8ToCp932;

// Checks the records that the line functions fill for devices, locations and translated addresses,
// and the errors they return. Such a record is a fixed head followed by strings, each found by an
// offset from the start of the record and a size. AskGrowing fetches a record in two steps, and
// this function then cuts a string out of its bytes. The size counts a terminating byte, so "Card"
// has size 5 and four characters are returned; size 0 gives an empty string without using the
// offset. Each test writes its registry before it calls the line functions.
std::string At(const std::vector<BYTE>& record, DWORD offset, DWORD size)
{
    return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(record.data() + offset), size - 1);
}

// Asks with the fixed head only, then again at the size asked for.
template <typename R, typename Ask>
std::vector<BYTE> AskGrowing(Ask ask)
{
    std::vector<BYTE> record(sizeof(R));
    reinterpret_cast<R*>(record.data())->dwTotalSize = sizeof(R);
    // EXPECT is used throughout, because gtest's ASSERT macros need a function that returns void.
    EXPECT_EQ(ask(reinterpret_cast<R*>(record.data())), 0);
    const DWORD needed = reinterpret_cast<R*>(record.data())->dwNeededSize;
    EXPECT_GT(needed, sizeof(R));
    // Zeroing the whole buffer keeps anything from the first answer out of the second, but also
    // clears the total size, which must be set again.
    record.assign(needed, 0);
    reinterpret_cast<R*>(record.data())->dwTotalSize = needed;
    EXPECT_EQ(ask(reinterpret_cast<R*>(record.data())), 0);
    EXPECT_EQ(reinterpret_cast<R*>(record.data())->dwUsedSize, needed);
    return record;
}

// Registry dwords are hexadecimal, so 00000051 is country code 81. Names are stored as CP932
// bytes. Location 2 is current and is the one with a card of its own.
const std::string kLocations =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Locations]\r\n\"CurrentLocation\"=dword:00000002\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Locations\\1]\r\n\"Name\"=\"Office\"\r\n"
    "\"CountryCode\"=dword:00000051\r\n\"CityCode\"=\"06\"\r\n\"CardName\"=\"None\"\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Locations\\2]\r\n\"Name\"=\"" + Utf8ToCp932("自宅") +
    "\"\r\n\"CountryCode\"=dword:00000051\r\n\"CityCode\"=\"03\"\r\n\"CardName\"=\"Card\"\r\n\r\n";

using LineRecords = TelephonyTest;

TEST_F(LineRecords, WithoutAConfiguredDeviceThereIsNoTelephony)
{
    // A device section with a name but no path does not count as a device.
    Configure("[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Telephony\\Devices\\0]\r\n\"Name\"=\"no path\"\r\n\r\n");
    DWORD devices = 7;
    EXPECT_EQ(lineInitialize(&m_app, 0, Callback, nullptr, &devices), LINEERR_OPERATIONUNAVAIL);
    EXPECT_EQ(m_app, 0u);
    LINETRANSLATECAPS caps{};
    caps.dwTotalSize = sizeof caps;
    // The application handle is still 0, and the answer is that telephony is unavailable, not that
    // the handle is bad.
    EXPECT_EQ(lineGetTranslateCaps(0, 0x00010004, &caps), LINEERR_OPERATIONUNAVAIL);
    EXPECT_EQ(lineConfigDialog(0, 0, nullptr), LINEERR_OPERATIONUNAVAIL);
    EXPECT_EQ(lineTranslateDialog(0, 0, 0x00010004, 0, nullptr), LINEERR_OPERATIONUNAVAIL);
}

TEST_F(LineRecords, DevicesTellTheirNamesAndMediaModesInGrownRecords)
{
    Configure(ModemDeviceSection(0, "/dev/null", Utf8ToCp932("ボイスモデム"), LINEMEDIAMODE_INTERACTIVEVOICE) +
              ModemDeviceSection(1, "/dev/null", "Data only", LINEMEDIAMODE_DATAMODEM));
    DWORD devices = 0;
    ASSERT_EQ(lineInitialize(&m_app, 0, Callback, nullptr, &devices), 0);
    ASSERT_EQ(devices, 2u);
    DWORD version = 0;
    // The offered range runs from 1.0 to 1.40 (0x28), and version 1.4 within it is chosen. The
    // next range ends at 1.2, below 1.4, so nothing fits.
    EXPECT_EQ(lineNegotiateAPIVersion(m_app, 0, 0x00010000, 0x00010028, &version, nullptr), 0);
    EXPECT_EQ(version, 0x00010004u);
    EXPECT_EQ(lineNegotiateAPIVersion(m_app, 0, 0x00010000, 0x00010002, &version, nullptr),
              LINEERR_INCOMPATIBLEAPIVERSION);

    struct Case {
        DWORD device;
        std::string name;
        DWORD modes;
    };
    const Case cases[] = {{0, Utf8ToCp932("ボイスモデム"), LINEMEDIAMODE_INTERACTIVEVOICE},
                          {1, "Data only", LINEMEDIAMODE_DATAMODEM}};
    for (const Case& c : cases) {
        const std::vector<BYTE> record = AskGrowing<LINEDEVCAPS>(
            [&](LINEDEVCAPS* caps) { return lineGetDevCaps(m_app, c.device, version, 0, caps); });
        const auto* caps = reinterpret_cast<const LINEDEVCAPS*>(record.data());
        EXPECT_EQ(At(record, caps->dwLineNameOffset, caps->dwLineNameSize), c.name);
        EXPECT_EQ(caps->dwMediaModes, c.modes);
        EXPECT_EQ(caps->dwNumAddresses, 1u);
    }
    LINEDEVCAPS tooSmall{};
    // Eight bytes cannot hold even the fixed head, which is an error; a record of just the head
    // succeeds and reports the size it needs.
    tooSmall.dwTotalSize = 8;
    EXPECT_EQ(lineGetDevCaps(m_app, 0, version, 0, &tooSmall), LINEERR_STRUCTURETOOSMALL);
    LINEDEVCAPS caps{};
    caps.dwTotalSize = sizeof caps;
    // The two devices have ids 0 and 1, so 2 is the first id out of range.
    EXPECT_EQ(lineGetDevCaps(m_app, 2, version, 0, &caps), LINEERR_BADDEVICEID);
    EXPECT_EQ(lineGetDevCaps(m_app + 100, 0, version, 0, &caps), LINEERR_INVALAPPHANDLE);
}

TEST_F(LineRecords, TranslateCapsListTheLocationsWithTheCurrentOne)
{
    Configure(ModemDeviceSection(0, "/dev/null", "modem", LINEMEDIAMODE_INTERACTIVEVOICE) + kLocations);
    DWORD devices = 0;
    ASSERT_EQ(lineInitialize(&m_app, 0, Callback, nullptr, &devices), 0);
    const std::vector<BYTE> record = AskGrowing<LINETRANSLATECAPS>(
        [&](LINETRANSLATECAPS* caps) { return lineGetTranslateCaps(m_app, 0x00010004, caps); });
    const auto* caps = reinterpret_cast<const LINETRANSLATECAPS*>(record.data());
    ASSERT_EQ(caps->dwNumLocations, 2u);
    EXPECT_EQ(caps->dwCurrentLocationID, 2u);
    EXPECT_EQ(caps->dwCurrentPreferredCardID, 2u);
    LINELOCATIONENTRY home{};
    // The list is an array of fixed entries, so adding one entry's size to its offset skips Office
    // and lands on the second location. The card list below is read the same way.
    std::memcpy(&home, record.data() + caps->dwLocationListOffset + sizeof home, sizeof home);
    EXPECT_EQ(home.dwPermanentLocationID, 2u);
    EXPECT_EQ(At(record, home.dwLocationNameOffset, home.dwLocationNameSize), Utf8ToCp932("自宅"));
    EXPECT_EQ(At(record, home.dwCityCodeOffset, home.dwCityCodeSize), "03");
    EXPECT_EQ(home.dwCountryCode, 81u);
    LINECARDENTRY card{};
    std::memcpy(&card, record.data() + caps->dwCardListOffset + sizeof card, sizeof card);
    EXPECT_EQ(card.dwPermanentCardID, 2u);
    EXPECT_EQ(At(record, card.dwCardNameOffset, card.dwCardNameSize), "Card");
}

TEST_F(LineRecords, AddressesTranslateFromTheCurrentLocation)
{
    Configure(ModemDeviceSection(0, "/dev/null", "modem", LINEMEDIAMODE_INTERACTIVEVOICE) + kLocations);
    DWORD devices = 0;
    ASSERT_EQ(lineInitialize(&m_app, 0, Callback, nullptr, &devices), 0);
    const std::vector<BYTE> record = AskGrowing<LINETRANSLATEOUTPUT>([&](LINETRANSLATEOUTPUT* output) {
        return lineTranslateAddress(m_app, 0, 0x00010004, "+81 (06) 1234-5678", 0,
                                    LINETRANSLATEOPTION_CANCELCALLWAITING, output);
    });
    const auto* output = reinterpret_cast<const LINETRANSLATEOUTPUT*>(record.data());
    // Seen from area 03, area 06 is long distance: its trunk zero is dropped and the prefix 0 put
    // before 6 and 12345678. Had location 1 with area 06 been used, the result would be the local
    // 12345678.
    EXPECT_EQ(At(record, output->dwDialableStringOffset, output->dwDialableStringSize), "0612345678");
    EXPECT_EQ(At(record, output->dwDisplayableStringOffset, output->dwDisplayableStringSize), "06 1234-5678");
    EXPECT_TRUE(output->dwTranslateResults & LINETRANSLATERESULT_LONGDISTANCE);
    LINETRANSLATEOUTPUT refused{};
    refused.dwTotalSize = sizeof refused;
    // An area code without a number after it is refused.
    EXPECT_EQ(lineTranslateAddress(m_app, 0, 0x00010004, "+81 (06) ", 0, 0, &refused), LINEERR_INVALADDRESS);
}

} // namespace
