#pragma once
// What both map controls add to the framework's control alike: in user
// mode the window shows only while the control is enabled; the window's
// size, place, scroll bars and keys go to the view, which realises the
// palette when the window gains the focus, may take the palette or sees
// another window change it; and a property browser offers Appearance and
// FillStyle by their named values ("0 - ﾌﾗｯﾄ" and so on), each value its
// own cookie, and shows the one at the current value. A value that has no name (a fill style the engine took as it
// came) and every other property are shown as the framework shows them.
// Each edition derives its control from this one with the dispatch
// identifier of its FillStyle. Reference counted; apartment-threaded:
// user-interface thread only.

#include "mapviewwindow.h"

#include "platform/com/olecontrol.h"

#include <span>

namespace controlcore {

class CMapControlBase : public COleControl {
protected:
    explicit CMapControlBase(DISPID fillStyleId, COleModuleState& module = AfxGetOleModuleState())
        : COleControl(module), m_fillStyleId(fillStyleId)
    {
    }
    ~CMapControlBase() override;

    // The FillStyle property.
    virtual SHORT GetFillStyle() const = 0;
    // The view the control made with its window; null before.
    virtual CMapViewWindow* GetViewWindow() = 0;

    void OnEnabledChanged() override;
    // The palette messages; an edition handles its own messages first.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnGetDisplayString(DISPID dispid, CString& strValue) override;
    BOOL OnGetPredefinedStrings(DISPID dispid, CStringArray* pStringArray, CDWordArray* pCookieArray) override;
    BOOL OnGetPredefinedValue(DISPID dispid, DWORD dwCookie, VARIANT* lpvarOut) override;

private:
    // The named values of a property; none for others.
    std::span<const char* const> NamesOf(DISPID dispid) const;

    const DISPID m_fillStyleId;
};

} // namespace controlcore
