#include "mapviewrefresh.h"

#include "platform/win/winapp.h"
#include "platform/win/wnd.h"

namespace {

// The main frame passes it to the active view, which invalidates itself
// and the map control.
constexpr UINT kRefreshViewMessage = WM_USER + 32;

} // namespace

void RepaintMapView()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(kRefreshViewMessage, 0, 0);
}
