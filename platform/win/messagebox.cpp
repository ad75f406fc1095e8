/*
 * Turns Win32-style message box calls into QMessageBox dialogs and the clicked button back into an
 * ID value. The Afx and file variants only prepare the text and the owner and end in MessageBox,
 * which fills in a missing caption and then either asks the installed answerer or runs a real box.
 * The real box reads nType as separate bit fields for buttons, icon and default button.
 */
#include "messagebox.h"

#include "winapp.h"
#include "wndinternal.h"

#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"
#include "platform/text/qtext.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <vector>

namespace {

MessageBoxAnswerer& Answerer()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

struct BoxButton {
    QMessageBox::StandardButton button;
    int result;
    const char* text;
};

// The order of the list matters, since the default button's number indexes it. MB_YESNOCANCEL |
// MB_ICONQUESTION is 0x23; its low four bits are 3, which gives yes, no, cancel. A value without a
// case gets a lone OK.
std::vector<BoxButton> ButtonsOf(UINT nType)
{
    const BoxButton ok{QMessageBox::Ok, IDOK, "OK"};
    const BoxButton cancel{QMessageBox::Cancel, IDCANCEL, "キャンセル"};
    const BoxButton yes{QMessageBox::Yes, IDYES, "はい(&Y)"};
    const BoxButton no{QMessageBox::No, IDNO, "いいえ(&N)"};
    const BoxButton abort{QMessageBox::Abort, IDABORT, "中止(&A)"};
    const BoxButton retry{QMessageBox::Retry, IDRETRY, "再試行(&R)"};
    const BoxButton ignore{QMessageBox::Ignore, IDIGNORE, "無視(&I)"};
    switch (nType & 0x0F) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
        return {abort, retry, ignore};
    case MB_YESNOCANCEL:
        return {yes, no, cancel};
    case MB_YESNO:
        return {yes, no};
    case MB_RETRYCANCEL:
        return {retry, cancel};
    default:
        return {ok};
    }
}

QMessageBox::Icon IconOf(UINT nType)
{
    switch (nType & 0xF0) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The window the box stands over: the one that opened it, unless a modal
// window or a window of its own is over that one now, which the box would
// open behind.
QWidget* BoxOwner(HWND hwndOwner)
{
    QWidget* owner = OwnerWidget(CWnd::FromHandle(hwndOwner));
    if (owner)
        owner = owner->window();
    // An active modal window wins even when hwndOwner names no window.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    // Climbs from the active window through its parents; when the owner is among them, the active
    // window stands over it and becomes the box's parent.
    for (QWidget* above = active; owner && above; above = above->parentWidget())
        if (above->window() == owner)
            return active;
    return owner;
}

int ShowMessageBox(const CMessageBoxRequest& request)
{
    QMessageBox box(BoxOwner(request.hwndOwner));
    box.setWindowTitle(platform::text::ToQString(request.caption.view()));
    box.setText(platform::text::ToQString(request.text.view()));
    box.setIcon(IconOf(request.nType));
    const std::vector<BoxButton> buttons = ButtonsOf(request.nType);
    for (const BoxButton& button : buttons)
        box.addButton(button.button)->setText(QString::fromUtf8(button.text));
    // Bits 8 to 11 hold an index from 0: MB_DEFBUTTON2 is 0x100 and gives 1, the second button. An
    // index past the list, such as MB_DEFBUTTON3 with two buttons, falls back to the first.
    const size_t defaultIndex = (request.nType & 0xF00) >> 8;
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].button);
    // Shown before exec, because activateWindow has no effect on a window that is not visible.
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const BoxButton& button : buttons)
        if (button.button == clicked)
            return button.result;
    // Closed without a button: Cancel where there is one, else the only answer.
    for (const BoxButton& button : buttons)
        if (button.result == IDCANCEL)
            return IDCANCEL;
    return buttons.size() == 1 ? buttons.front().result : IDNO;
}

} // namespace

void SetMessageBoxAnswerer(MessageBoxAnswerer answerer) { Answerer() = std::move(answerer); }

int MessageBox(HWND hWnd, const char* lpszText, const char* lpszCaption, UINT nType)
{
    CMessageBoxRequest request{hWnd, lpszText, lpszCaption, nType};
    if (!lpszCaption)
        if (const CWinApp* app = AfxGetApp())
            request.caption = app->m_pszAppName;
    const CDispatchGuard guard;
    const CPromptCursor arrow;
    // Works on a copy, so an answerer that installs another one while it runs does not destroy
    // itself.
    if (const MessageBoxAnswerer answerer = Answerer())
        return answerer(request);
    return ShowMessageBox(request);
}

int AfxMessageBox(const char* lpszText, UINT nType, UINT)
{
    const CWnd* main = AfxGetMainWnd();
    return MessageBox(main ? main->GetSafeHwnd() : 0, lpszText, nullptr, nType);
}

int FileMessageBox(const char* utf8Format, const char* lpszStoredPath, UINT nType)
{
    CString text;
    text.Format(platform::text::Cp932Literal(utf8Format).c_str(),
                platform::files::ShownPath(lpszStoredPath ? lpszStoredPath : "").c_str());
    return AfxMessageBox(text, nType);
}

int FileLineMessageBox(const char* lpszStoredPath, int nLine)
{
    CString format;
    format.Format("ﾌｧｲﾙ: %%s の %d 行目を読み込めません。", nLine);
    return FileMessageBox(format, lpszStoredPath);
}

BOOL MessageBeep(UINT)
{
    QApplication::beep();
    return TRUE;
}
