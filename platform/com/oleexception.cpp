/*
 * Carries failures across the automation boundary in both directions. On the way out, a catch
 * block has AfxCurrentDispatchException reduce the exception in flight to one
 * COleDispatchException, whose FillExcepInfo writes the record for the caller. On the way back,
 * FromExcepInfo rebuilds an exception from such a record, and ClearExcepInfo releases the record's
 * texts.
 */
#include "oleexception.h"

#include "idispatch.h"

#include "platform/text/cp932.h"

#include <new>

namespace {

BSTR BstrOrNull(const CString& text) { return text.IsEmpty() ? nullptr : platform::com::BstrFromCString(text.view()); }

} // namespace

void ClearExcepInfo(EXCEPINFO* info)
{
    if (!info)
        return;
    // SysFreeString ignores null, so texts never set need no check; the reset below makes a second
    // call free nothing.
    SysFreeString(info->bstrSource);
    SysFreeString(info->bstrDescription);
    SysFreeString(info->bstrHelpFile);
    *info = EXCEPINFO{};
}

COleException::COleException(SCODE sc) : m_sc(sc)
{
    m_strMessage.Format(platform::text::Cp932Literal("OLEの操作に失敗しました (0x%08X)").c_str(), static_cast<unsigned>(sc));
}

const char* COleException::what() const noexcept { return m_strMessage.GetString(); }

COleDispatchException::COleDispatchException(LPCTSTR description, UINT helpID, WORD wCode)
    : m_wCode(wCode), m_strDescription(description), m_dwHelpContext(helpID), m_scError(0)
{
}

const char* COleDispatchException::what() const noexcept { return m_strDescription.GetString(); }

COleDispatchException COleDispatchException::FromExcepInfo(const EXCEPINFO& info)
{
    COleDispatchException error(platform::com::CStringFromBstr(info.bstrDescription), info.dwHelpContext, info.wCode);
    error.m_strSource = platform::com::CStringFromBstr(info.bstrSource);
    error.m_strHelpFile = platform::com::CStringFromBstr(info.bstrHelpFile);
    error.m_scError = info.scode;
    return error;
}

void COleDispatchException::FillExcepInfo(EXCEPINFO* info) const
{
    *info = EXCEPINFO{};
    // Only one of the two codes is filled, and a nonzero m_scError wins: m_wCode 1001 with
    // m_scError E_NOTIMPL gives wCode 0 and scode E_NOTIMPL.
    info->wCode = m_scError ? 0 : m_wCode;
    info->scode = m_scError;
    info->dwHelpContext = m_dwHelpContext;
    info->bstrDescription = BstrOrNull(m_strDescription);
    info->bstrSource = BstrOrNull(m_strSource);
    info->bstrHelpFile = BstrOrNull(m_strHelpFile);
}

void AfxThrowOleException(SCODE sc) { throw COleException(sc); }

void AfxThrowOleDispatchException(WORD wCode, LPCTSTR description, UINT helpID)
{
    throw COleDispatchException(description, helpID, wCode);
}

COleDispatchException AfxCurrentDispatchException()
{
    COleDispatchException error(nullptr, 0, 0);
    try {
        // Rethrows the current exception to sort it by type; with none being handled, this would
        // end the program.
        throw;
    } catch (const COleDispatchException& thrown) {
        error = thrown;
    } catch (const COleException& thrown) {
        error.m_scError = thrown.m_sc;
    } catch (const CMemoryException&) {
        error.m_scError = E_OUTOFMEMORY;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so this handler must precede the general
        // one, or memory exhaustion would be reported as E_UNEXPECTED.
        error.m_scError = E_OUTOFMEMORY;
    } catch (const CNotSupportedException&) {
        error.m_scError = E_NOTIMPL;
    } catch (const std::exception& thrown) {
        error.m_scError = E_UNEXPECTED;
        error.m_strDescription = thrown.what();
    } catch (...) {
        error.m_scError = E_UNEXPECTED;
    }
    return error;
}
