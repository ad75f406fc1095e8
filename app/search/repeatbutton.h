#pragma once
// CRepeatButton: a push button that tells its parent (message 0x48C,
// wParam its control identifier) once when pressed and again while it is
// held: after a second, then every 130 milliseconds, until it is let go or
// disabled. A double click tells once more. The waiting is a timer of the
// user-interface thread, which alone touches the button.

#include "platform/win/wnd.h"

enum : UINT { UM_REPEAT_BUTTON = 0x048C };

// When a held button tells again: the delay before the n-th repeat
// (n from 0), in milliseconds.
struct CRepeatTiming {
    static constexpr UINT kFirstDelay = 1000;
    static constexpr UINT kRepeatDelay = 130;
    static UINT DelayBefore(int nRepeat) { return nRepeat == 0 ? kFirstDelay : kRepeatDelay; }
};

class CRepeatButton : public CWnd {
public:
    // Takes the dialog's push button over and follows its presses.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    BOOL IsPressed() const { return m_bPressed; }

    // The button goes down (a second click of a double click as well), and up.
    void OnPressed();
    void OnReleased();

protected:
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    void Tell();
    void StopRepeat();

    BOOL m_bPressed = FALSE;
    BOOL m_bRepeating = FALSE;
    int m_nRepeats = 0;
};
