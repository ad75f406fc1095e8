#pragma once
// CAtisSession: what one traffic-information update works with: a copy of
// the "atis" settings, the service's own accounts, and the centre's
// telephone numbers. The accounts are data of the service and stand here
// alone; the numbers are configuration, read from the registry below
// HKEY_LOCAL_MACHINE "SOFTWARE\KORU\KIV30\Atis" ("DialQ2Number",
// "DirectNumber"; empty when not set). Which id, password and number a call
// uses follows from the connection type.
// Owned by the traffic-information dialog; user-interface thread only.

#include "atisdatabase.h"

#include "foundation/contentssettings.h"

class CAtisSession {
public:
    enum : int { kDialQ2 = 0, kDirect = 1, kGateway = 2 };

    CAtisSession();
    virtual ~CAtisSession() = default;

    int GetConnectionType() const { return m_settings.m_nConnectCode; }
    // The id and password given to the centre's "USER-ID:" prompt.
    CString GetLoginId() const;
    CString GetLoginPassword() const;
    // Dial Q2 and direct calls dial the centre, the gateway the access point.
    CString GetDialNumber() const;
    // The time the host may stay silent within one step, in milliseconds.
    int GetReadTimeout() const;

    AtisSettings m_settings;
    CString m_strDialQ2Number;
    CString m_strDirectNumber;
    // The alphabets of the link database's shape texts: "ShapeScrambled"
    // and "ShapePlain" beside the numbers, else those of the sample atlas.
    CShapeAlphabets m_shapeAlphabets;
};
