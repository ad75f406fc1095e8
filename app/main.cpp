// The program vstrn98: its one application object, started by the framework.

#include "app/shell/kivapp.h"
#include "platform/com/dbusdispatchbridge.h"

namespace {

CKivApp theApp;

} // namespace

int main(int argc, char** argv)
{
    CDBusDispatchBridge::KeepToTheAnnouncedSessionBus();
    return AfxWinMain(argc, argv);
}
