#pragma once
// CInputHandler: what takes the user's input on the map while the
// document's input mode is on (a point to register, a place to paste).
// The document activates, attaches and asks it; the view has it draw
// over the map after the document's objects; the hyperlink side reads its
// title. Owned by whoever set the mode; user-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"

class CDC;
class CKivMap;
class CKivMapEx;
class CKivView;

class CInputHandler {
public:
    virtual ~CInputHandler() = default;
    virtual void Activate(BOOL bActive) = 0;
    virtual void Attach(CKivView* pView, CKivMapEx* pMap) = 0;
    virtual CLatLong GetPosition() = 0;
    // Draws what it holds on the map control's window device context.
    virtual void Draw(CDC* pDC, CKivMap* pMap) = 0;

    CString m_strTitle;
};
