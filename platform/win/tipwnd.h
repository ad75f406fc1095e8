#pragma once
// CTipWnd: the small balloon that shows a text of one or more lines next to
// the mouse (hover tips over the map, the distance tip of the rulers). A
// disabled pop-up owned by its parent that never takes the focus; it paints
// a dark shadow, the information colours and the text broken into words.
// User-interface thread only.

#include "wnd.h"

#include "platform/core/cstring.h"
#include "platform/gdi/font.h"

class CTipWnd : public CWnd {
public:
    BOOL Create(CWnd* pParent, DWORD dwStyle);
    // Shows text (lines split at "\r\n", at most 254 splits) without
    // activating, its top-left 19 pixels below (x, y) and pulled left to
    // stay on the screen.
    void SetText(const CString& text, int x, int y);
    void Hide();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;

private:
    CString m_strText;
    CFont m_font;
    CRect m_rcText;
    int m_cxScreen = 0;
};
