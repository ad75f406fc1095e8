#pragma once
// The framework's automation exceptions, thrown and caught by value.
// COleDispatchException is what a member of an automation object throws to
// refuse a call with a code and a text (the dispatch layer turns it into
// DISP_E_EXCEPTION and an EXCEPINFO), and what a dispatch driver throws
// when the object it calls did so. COleException carries a failed HRESULT.

#include "comtypes.h"

#include "platform/core/exceptions.h"

struct EXCEPINFO;

class COleException : public CException {
public:
    explicit COleException(SCODE sc);
    // Names the code: "OLEの操作に失敗しました (0x80004005)" (CP932).
    const char* what() const noexcept override;

    SCODE m_sc;

private:
    CString m_strMessage;
};

class COleDispatchException : public CException {
public:
    // A text given as null is empty. m_scError is 0 when the code is wCode.
    COleDispatchException(LPCTSTR description, UINT helpID, WORD wCode);
    const char* what() const noexcept override;

    // The exception a caller sees for a member that failed with
    // DISP_E_EXCEPTION and filled info (which is left as it is).
    static COleDispatchException FromExcepInfo(const EXCEPINFO& info);
    // Fills info (its old texts are not freed) for the caller of a member.
    void FillExcepInfo(EXCEPINFO* info) const;

    WORD m_wCode;
    CString m_strDescription;
    DWORD m_dwHelpContext;
    CString m_strHelpFile;
    CString m_strSource;
    SCODE m_scError;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
// Called in a catch block: the exception being handled as the refusal a
// caller across the automation boundary sees. A COleDispatchException stays
// as it is; other exceptions of the framework or the library become their
// code (out of memory, not implemented, unexpected) with no text but the
// library's own.
COleDispatchException AfxCurrentDispatchException();
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, LPCTSTR description, UINT helpID = 0);
