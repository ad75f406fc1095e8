#pragma once
// CColorDialog: the dialog that asks for a colour, starting at the one
// given. As with message boxes, a test can answer it: with an answerer
// set, no dialog shows. User-interface thread only.

#include "winmsg.h"

#include <functional>

class CWnd;

// The dialog starts at the given colour (else at black).
enum : DWORD { CC_RGBINIT = 0x00000001 };

struct CColorDialogRequest {
    COLORREF clrInit;
    DWORD dwFlags;
};

// Answers a colour dialog with IDOK and the chosen colour (it comes with
// the initial one) or IDCANCEL; an empty answerer brings the real dialog
// back.
using ColorDialogAnswerer = std::function<int(const CColorDialogRequest&, COLORREF& color)>;
void SetColorDialogAnswerer(ColorDialogAnswerer answerer);

class CColorDialog {
public:
    // A colour other than black is the one the dialog starts at (CC_RGBINIT
    // is added), as the framework did.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    // IDOK with a colour chosen, else IDCANCEL (the colour stays as it was).
    int DoModal();
    // The chosen colour; before DoModal, the initial one.
    COLORREF GetColor() const { return m_color; }

private:
    int RunQtDialog(COLORREF& color) const;

    COLORREF m_color;
    DWORD m_dwFlags;
    CWnd* m_pParentWnd;
};
