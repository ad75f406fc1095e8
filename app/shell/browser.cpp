/*
 * Opens URLs either through DDE conversations with a browser or through the desktop's handler. In
 * the DDE case each topic needs its own conversation: Connect makes it, one request or poke goes
 * out, and Disconnect ends it. Opening a page falls back to ConnectOrStart, which starts the
 * program and tries the same conversation again.
 */
#include "browser.h"

#include "apppaths.h"

#include "platform/text/cp932.h"
#include "platform/text/qtext.h"
#include "platform/win/shellexecute.h"
#include "platform/win/windowstack.h"
#include "platform/win/wnd.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

using platform::text::Cp932Literal;

namespace {

// The browser's own window identifier comes back as 4 bytes; it is not used.
constexpr int kWindowIdBytes = -4;
// The window information is read into this many bytes, the last always
// ending the text.
constexpr int kWindowInfoBytes = 255;

// Shows the top-level window of exactly that title, normally and on top.
void RaiseWindowTitled(const CString& title)
{
    const QString wanted = platform::text::ToQString(title.view());
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() != wanted)
            continue;
        // The first match ends the search, so of several windows with this title one is raised.
        widget->showNormal();
        widget->update();
        RaiseWithOwnedWindows(widget);
        return;
    }
}

} // namespace

BOOL CBrowser::FindExecutable(const char* lpszName, CString& path) { return FindAppPath(lpszName, path); }

BOOL CBrowser::Connect(Conversation& holder, const char* lpszService, const char* lpszTopic)
{
    if (holder)
        Disconnect(holder);
    holder = std::make_unique<CDdeClientWnd>(lpszService, lpszTopic);
    if (!holder->GetSafeHwnd())
        return FALSE;
    // On failure the object stays in the holder because ConnectOrStart needs it to start the
    // program.
    return holder->Initiate() == CDdeClientWnd::kDone;
}

BOOL CBrowser::ConnectOrStart(Conversation& holder, const char* lpszName, CString& path,
                              const std::vector<CString>& arguments, const char* lpszDisplayName)
{
    if (!holder)
        return FALSE;
    BOOL retry = FALSE;
    // A later attempt is made only while StartProgram sets retry. The path is the caller's own, so
    // a location found on the way is kept for the next start.
    BOOL started = holder->StartProgram(path, arguments, &retry);
    if (!started && retry) {
        // The result is not needed: when nothing is found the path keeps its value and the start
        // is tried with it again.
        FindExecutable(lpszName, path);
        started = holder->StartProgram(path, arguments, &retry);
    }
    if (!started && retry) {
        int answer = CDdeClientWnd::kDeclined;
        const CString chosen = CDdeClientWnd::LocateProgram(lpszDisplayName, &answer);
        if (answer == CDdeClientWnd::kLocated && !chosen.IsEmpty()) {
            path = chosen;
            started = holder->StartProgram(path, arguments, &retry);
        }
    }
    // The same object that got no answer before the start now asks again.
    if (started && holder->Initiate() == CDdeClientWnd::kDone)
        return TRUE;
    holder.reset();
    return FALSE;
}

BOOL CBrowser::Disconnect(Conversation& holder)
{
    if (holder) {
        holder->Terminate();
        holder.reset();
    }
    return TRUE;
}

CNetscapeBrowser::CNetscapeBrowser()
    : m_strService("NETSCAPE"), m_strExecutable("Netscape.exe"),
      m_strDisplayName(Cp932Literal("ネットスケープ").c_str())
{
    FindExecutable(m_strExecutable, m_strPath);
}

// A virtual call in a destructor runs this class's or its base's Disconnect, not an override
// further down.
CNetscapeBrowser::~CNetscapeBrowser() { Disconnect(m_pConversation); }

BOOL CNetscapeBrowser::Open()
{
    // The result of Activate is dropped: a page that opened counts even if no window could be
    // raised.
    const BOOL opened = OpenURL();
    if (opened)
        Activate();
    return opened;
}

BOOL CNetscapeBrowser::OpenURL()
{
    if (!Connect(m_pConversation, m_strService, "WWW_OpenURL")) {
        // The URL goes to the browser as an argument of its own.
        if (!m_pConversation ||
            !ConnectOrStart(m_pConversation, m_strExecutable, m_strPath, {m_strURL}, m_strDisplayName))
            return FALSE;
    }
    DWORD window = 0;
    // The negative length makes ReceiveData copy raw bytes instead of text.
    m_pConversation->Request(m_strURL + ",,0xFFFFFFFF,0x0", &window, kWindowIdBytes);
    Disconnect(m_pConversation);
    return TRUE;
}

BOOL CNetscapeBrowser::Activate()
{
    if (!Connect(m_pConversation, m_strService, "WWW_Activate"))
        return FALSE;
    DWORD window = 0;
    m_pConversation->Request("0xFFFFFFFF,0x0", &window, kWindowIdBytes);
    Disconnect(m_pConversation);
    if (!Connect(m_pConversation, m_strService, "WWW_GetWindowInfo"))
        return FALSE;
    // ReceiveData adds no ending zero when the text fills the length it is given, so it is given
    // one byte less than this zeroed buffer.
    char answer[kWindowInfoBytes] = {};
    if (m_pConversation->Request("0xFFFFFFFF,0x0", answer, kWindowInfoBytes - 1) == CDdeClientWnd::kDone)
        RaiseWindowTitled(WindowTitleOf(answer));
    Disconnect(m_pConversation);
    return TRUE;
}

BOOL CNetscapeBrowser::Exit()
{
    if (!Connect(m_pConversation, m_strService, "WWW_Exit"))
        return FALSE;
    m_pConversation->Poke("WWW_Exit");
    Disconnect(m_pConversation);
    return TRUE;
}

CString CNetscapeBrowser::WindowTitleOf(const char* lpszAnswer)
{
    const CString answer(lpszAnswer);
    const int comma = answer.Find(',');
    if (comma < 0)
        return answer;
    // Skips the comma and the opening quote: "u","Home" has its comma at 3, Mid(5) gives Home",
    // and cutting at the last quote leaves Home. Quotes inside the title survive.
    CString title = answer.Mid(comma + 2);
    if (const int quote = title.ReverseFind('"'); quote >= 0)
        title = title.Left(quote);
    return title;
}

// ShellExecute reports success with a value above 32.
BOOL CDefaultBrowser::Open() { return ShellExecute(0, "open", m_strURL, nullptr, nullptr, SW_SHOWNORMAL) > 32; }
