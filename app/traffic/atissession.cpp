#include "atissession.h"

#include "foundation/inifile.h"
#include "foundation/stringids.h"

namespace {

struct CAccount {
    const char* id;
    const char* password;
};
// The service's accounts for calls that do not log in with the user's own.
constexpr CAccount kDialQ2Account = {"RMT20417", "71C30582"};
constexpr CAccount kGatewayAccount = {"RMP20417", "71C30582"};

// A silent host fails a step after this long when the settings name no time.
constexpr int kDefaultReadTimeout = 30000;

// A value of the traffic key; empty when not set.
CString ReadNumber(const char* name)
{
    CString key;
    key.LoadString(IDS_REG_KIV30);
    key += "\\Atis";
    CString number;
    try {
        ReadRegistryString(key, name, number);
    } catch (const CException&) {
        number.Empty();  // not configured
    }
    return number;
}

} // namespace

CAtisSession::CAtisSession()
    : m_strDialQ2Number(ReadNumber("DialQ2Number")), m_strDirectNumber(ReadNumber("DirectNumber")),
      m_shapeAlphabets(SampleShapeAlphabets())
{
    const CString scrambled = ReadNumber("ShapeScrambled"), plain = ReadNumber("ShapePlain");
    if (!scrambled.IsEmpty() && !plain.IsEmpty())
        m_shapeAlphabets = {scrambled.GetString(), plain.GetString()};
}

CString CAtisSession::GetLoginId() const
{
    switch (GetConnectionType()) {
    case kDialQ2:
        return kDialQ2Account.id;
    case kGateway:
        return kGatewayAccount.id;
    default:
        return m_settings.m_strId1;
    }
}

CString CAtisSession::GetLoginPassword() const
{
    switch (GetConnectionType()) {
    case kDialQ2:
        return kDialQ2Account.password;
    case kGateway:
        return kGatewayAccount.password;
    default:
        return m_settings.m_strPassword1;
    }
}

CString CAtisSession::GetDialNumber() const
{
    switch (GetConnectionType()) {
    case kDialQ2:
        return m_strDialQ2Number;
    case kGateway:
        return m_settings.m_strAccessPoint;
    default:
        return m_strDirectNumber;
    }
}

int CAtisSession::GetReadTimeout() const
{
    return m_settings.m_nReadTimeout > 0 ? m_settings.m_nReadTimeout : kDefaultReadTimeout;
}
