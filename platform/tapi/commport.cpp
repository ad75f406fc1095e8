/*
 * Keeps duplicated descriptors in a table by handle: opening adds an entry, a lookup only borrows
 * it, and closing takes it out before its descriptor is closed and its memory freed.
 */
#include "commport.h"

#include "platform/core/handletable.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

struct CCommPort {
    int descriptor;
};

CHandleTable<CCommPort>& Ports()
{
    static auto* table = new CHandleTable<CCommPort>;  // handles may be closed until the process ends
    return *table;
}

} // namespace

HANDLE OpenCommHandle(int descriptor)
{
    // The duplicate is closed in a program started by exec.
    const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return 0;
    return Ports().Add(new CCommPort{copy});
}

int CommHandleDescriptor(HANDLE hFile)
{
    const CCommPort* port = Ports().Lookup(hFile);
    return port ? port->descriptor : -1;
}

BOOL CloseHandle(HANDLE hObject)
{
    CCommPort* port = Ports().Take(hObject);
    if (!port)
        return FALSE;
    ::close(port->descriptor);
    delete port;
    return TRUE;
}
