// The program vstrn98: its one application object, started by the framework.

#include "app/shell/kivapp.h"

namespace {

CKivApp theApp;

} // namespace

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
