#pragma once
// CWaitWindow: the small window that says a search is running, plays its
// animation and offers the stop button (400), which clears the waiting
// flag the search reads. CUIThread keeps the operations the document has
// always called on the wait window's thread, but the window lives on the
// user-interface thread (widgets may live nowhere else): the search,
// running on that thread, calls Pump between rows, which at most every
// 50 ms lets the window paint, animate and take the stop button while the
// window, modal while shown, holds off input to the other windows. Nothing
// else of the program runs inside the search: its posted messages, its
// timers and the data of its links wait until the search is over.
// User-interface thread only; the flag alone may be read anywhere.

#include "platform/win/dialog.h"

#include <QtGui/QFont>

#include <atomic>
#include <chrono>
#include <memory>

class CWaitWindow : public CDialog {
public:
    enum : UINT { IDC_STOP = 400, IDC_MESSAGE = 402, IDC_ANIMATION = 205 };
    static constexpr int kFrameCount = 8;

    explicit CWaitWindow(std::atomic<bool>* pWaiting);

    // Made hidden, owned by the main window.
    BOOL CreateHidden();
    // "ＭＳ Ｐゴシック" at nine points: 12 pixels high on a 96 dpi screen.
    const QFont& GetWindowFont() const { return m_font; }
    int GetFrame() const { return m_nFrame; }
    // Shows the next frame once its time has come.
    void Animate(std::chrono::steady_clock::time_point now);

protected:
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
    // Escape and the close box do not end a search: only the stop button does.
    void OnCancel() override {}
    void OnOK() override {}
    void OnStop();
    DECLARE_COMMAND_MAP()

private:
    void ShowFrame();

    std::atomic<bool>* m_pWaiting;
    QFont m_font;
    int m_nFrame = 0;
    std::chrono::steady_clock::time_point m_lastFrame{};
};

class CUIThread {
public:
    explicit CUIThread(std::atomic<bool>* pWaiting);
    ~CUIThread();
    CUIThread(const CUIThread&) = delete;
    CUIThread& operator=(const CUIThread&) = delete;

    // Makes the wait window, hidden.
    BOOL InitInstance();
    // Sets the waiting flag, then shows the window centred on the main
    // window, above it and modal.
    void ShowWaitWindow();
    void HideWaitWindow();
    // Ends the wait window only; the program's event loop goes on.
    void CloseWaitWindow();
    // Lets the wait window work, at most every 50 ms; nothing while hidden.
    void Pump();

    CWaitWindow* GetWaitWindow() const { return m_pWindow.get(); }

private:
    std::atomic<bool>* m_pWaiting;
    std::unique_ptr<CWaitWindow> m_pWindow;
    std::chrono::steady_clock::time_point m_lastPump{};
};
