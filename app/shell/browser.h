#pragma once
// The launchers that open web pages and hyperlink targets: CBrowser finds
// a browser's program, holds a DDE conversation with it, starts it when
// its service does not answer and asks the user where it is when it
// cannot be found; CNetscapeBrowser drives a browser through its DDE
// topics, CDefaultBrowser hands the URL to the desktop's handler. Owned
// by the document; user-interface thread only.

#include "ddeclientwnd.h"

#include "platform/core/cstring.h"
#include "platform/core/object.h"

#include <memory>

class CBrowser : public CObject {
public:
    using Conversation = std::unique_ptr<CDdeClientWnd>;

    virtual BOOL Open() = 0;
    virtual void SetURL(const char* lpszURL) = 0;
    virtual void SetPath(const char* lpszPath) = 0;
    virtual CString GetURL() const = 0;
    virtual CString GetExecutable() const = 0;
    virtual BOOL FindExecutable(const char* lpszName, CString& path);
    // A new conversation in the holder, the old one ended first; TRUE when
    // the server answered. An unanswered conversation stays in the holder.
    virtual BOOL Connect(Conversation& holder, const char* lpszService, const char* lpszTopic);
    // Starts the program with the arguments (each one of its own): as
    // given, then where FindExecutable finds it, then where the user
    // finds it, as long as the failure allows; TRUE when the server then
    // answers. Otherwise the holder is emptied.
    virtual BOOL ConnectOrStart(Conversation& holder, const char* lpszName, CString& path,
                                const std::vector<CString>& arguments, const char* lpszDisplayName);
    virtual BOOL Disconnect(Conversation& holder);
    virtual BOOL OpenURL() = 0;
    virtual BOOL Activate() = 0;
    virtual BOOL Exit() = 0;
};

class CNetscapeBrowser : public CBrowser {
public:
    CNetscapeBrowser();
    ~CNetscapeBrowser() override;

    // OpenURL, then Activate when it opened; the result of OpenURL.
    BOOL Open() override;
    void SetURL(const char* lpszURL) override { m_strURL = lpszURL; }
    void SetPath(const char* lpszPath) override { m_strPath = lpszPath; }
    CString GetURL() const override { return m_strURL; }
    CString GetExecutable() const override { return m_strPath.IsEmpty() ? m_strExecutable : m_strPath; }
    BOOL OpenURL() override;
    BOOL Activate() override;
    BOOL Exit() override;

    // The window title of a "WWW_GetWindowInfo" answer ("url","title"):
    // from two characters after the first comma up to the last double
    // quote; the whole answer without a comma.
    static CString WindowTitleOf(const char* lpszAnswer);

private:
    Conversation m_pConversation;
    CString m_strService;
    CString m_strExecutable;
    CString m_strDisplayName;
    CString m_strPath;
    CString m_strURL;
};

class CDefaultBrowser : public CBrowser {
public:
    // The desktop's handler of the URL; TRUE when it took it.
    BOOL Open() override;
    void SetURL(const char* lpszURL) override { m_strURL = lpszURL; }
    void SetPath(const char* lpszPath) override { m_strPath = lpszPath; }
    CString GetURL() const override { return m_strURL; }
    CString GetExecutable() const override { return m_strPath; }
    BOOL OpenURL() override { return TRUE; }
    BOOL Activate() override { return TRUE; }
    BOOL Exit() override { return TRUE; }

private:
    CString m_strURL;
    CString m_strPath;
};
