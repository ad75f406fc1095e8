#include "errorbarrier.h"

#include "dataexchange.h"
#include "messagebox.h"
#include "wndinternal.h"

#include "platform/core/exceptions.h"
#include "platform/text/cp932.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <cstdio>
#include <exception>
#include <new>

namespace {

// For an exception that has no message of its own.
const char* GeneralErrorText() { return platform::text::Cp932Literal("予期しないエラーが発生しました。").c_str(); }

// On the user-interface thread.
void Report(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CUserException&) {
        // The user was told what is wrong already.
    } catch (const CException& thrown) {
        thrown.ReportError(MB_ICONEXCLAMATION);
    } catch (const std::bad_alloc&) {
        CMemoryException().ReportError(MB_ICONEXCLAMATION);
    } catch (const std::exception& thrown) {
        // A library's own words are English: they go to the log, the person
        // reads ours.
        std::fprintf(stderr, "error: %s\n", thrown.what());
        AfxMessageBox(GeneralErrorText(), MB_ICONEXCLAMATION);
    } catch (...) {
        AfxMessageBox(GeneralErrorText(), MB_ICONEXCLAMATION);
    }
}

// A report that fails itself (no memory left for the box) is given up:
// the barrier must hold whatever happens.
void ReportQuietlyOnFailure(const std::exception_ptr& error) noexcept
{
    try {
        Report(error);
    } catch (...) {
    }
}

} // namespace

int CException::ReportError(UINT nType) const
{
    char message[512];
    if (!GetErrorMessage(message, sizeof message))
        return AfxMessageBox(GeneralErrorText(), nType);
    return AfxMessageBox(message, nType);
}

BOOL AfxCallHandler(CHandlerRef handler)
{
    const bool userInterface = IsUserInterfaceThread();
    const int waitCursors = userInterface ? WaitCursorDepth() : 0;
    try {
        handler();
        return TRUE;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (userInterface) {
            EndWaitCursorsDownTo(waitCursors);
            ReportQuietlyOnFailure(error);
        } else if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(app, [error] { ReportQuietlyOnFailure(error); }, Qt::QueuedConnection);
        }
        return FALSE;
    }
}
