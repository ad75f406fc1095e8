#pragma once
// The map-server bar (dialog 130) with the running script's title, theme,
// the mode button of pick and input and the button that ends the display,
// and its message window (dialog 276), a small window over the map's top
// left corner that shows the script's messages. The main frame owns the
// bar and drives it through its private messages; the bar owns the
// message window. User-interface thread only.
//
// Qt's own tool-bar handle stands in for the gripper the bar drew.

#include "platform/core/rect.h"
#include "platform/win/dialog.h"
#include "platform/win/dialogbar.h"

class CMPSMessageDialog : public CDialog {
public:
    enum { IDD = 276, IDC_MESSAGE = 1222 };

    CMPSMessageDialog();
    void SetText(const char* lpszText);

protected:
    BOOL OnInitDialog() override;
    // Closing only hides the window, keeping its place for the next time
    // it is made.
    void OnCancel() override;
    void OnOK() override {}

private:
    CRect m_rcWindow;
    BOOL m_bRemembered = FALSE;
};

class CMessageDialogBar : public CDialogBar {
public:
    enum { IDD = 130, IDC_MODE = 1016, IDC_TITLE = 1216, IDC_THEME = 1217, IDC_END = 1223, IDC_SPARE = 1013 };

    CMessageDialogBar();
    ~CMessageDialogBar() override;
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);

    void SetModeButton(BOOL bShow, const char* lpszCaption);
    // Whether the last SetModeButton showed the button (whether or not the
    // bar itself is shown).
    BOOL IsModeButtonShown() const;
    void SetTitle(const char* lpszText);
    void SetTheme(const char* lpszText);
    // An empty text hides the message window; any other shows it at the
    // active view's map corner with the text.
    void ShowMessage(const char* lpszText);
    CMPSMessageDialog& GetMessageWindow() { return m_message; }

private:
    CMPSMessageDialog m_message;
};
