#pragma once
// CSplashWnd: the picture shown while the program starts. There is at most
// one; it deletes itself when its window goes, which is at the end of the
// start-up, at the first key or mouse press, or about two seconds after the
// message loop starts, whichever comes first. User-interface thread only.

#include "platform/gdi/gditypes.h"
#include "platform/gdi/palette.h"
#include "platform/win/wnd.h"

#include <QtCore/QByteArray>

class CSplashWnd : public CWnd {
public:
    static void EnableSplashScreen(BOOL bEnable = TRUE);
    // Shows the splash unless splashes are off or one shows already.
    static void ShowSplashScreen(CWnd* pParentWnd = nullptr);
    // Hides the splash on a key or a mouse press; TRUE when it did.
    static BOOL PreTranslateAppMessage(MSG* pMsg);
    static void HideSplashScreen();
    // The splash that shows, or NULL.
    static CSplashWnd* GetSplashWnd() { return c_pSplashWnd; }

    BOOL DestroyWindow() override;

protected:
    CSplashWnd() = default;
    ~CSplashWnd() override;

    // FALSE when the picture (bitmap 168) is missing or damaged.
    BOOL Create(CWnd* pParentWnd = nullptr);
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnPaint() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void PostNcDestroy() override;

private:
    // The picture: its header and colour table, and its rows.
    BITMAPINFO m_info{};
    QByteArray m_bits;
    CPalette m_palette;
    int m_nElapsed = 0;

    static BOOL c_bShowSplashWnd;
    static CSplashWnd* c_pSplashWnd;
};
