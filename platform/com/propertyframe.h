#pragma once
// The property frame a control's "Properties" verb opens: a modal dialog
// with a tab for each property page over the objects. OK and Apply write
// what the user changed on every page into the objects (a page that refuses
// keeps the frame open); Cancel leaves them as they were.
// User-interface thread only.

#include "unknown.h"

#include "platform/win/winmsg.h"

// The pages are made by class identifier; one that cannot be made (its
// class is not registered) has no tab. S_OK once the frame has closed,
// E_FAIL when it could not be shown.
HRESULT OleCreatePropertyFrame(HWND hwndOwner, LPCTSTR lpszCaption, ULONG cObjects, IUnknown** ppUnk, ULONG cPages,
                               const CLSID* pPageClsID);
