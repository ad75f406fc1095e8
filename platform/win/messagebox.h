#pragma once
// Message boxes. Every message box of the system goes through MessageBox
// here, so a test can answer them: with an answerer set, no box shows and
// the answerer's result is returned. User-interface thread only.

#include "winmsg.h"

#include "platform/core/cstring.h"

#include <functional>

enum : UINT {
    MB_OK = 0x00000000,
    MB_OKCANCEL = 0x00000001,
    MB_ABORTRETRYIGNORE = 0x00000002,
    MB_YESNOCANCEL = 0x00000003,
    MB_YESNO = 0x00000004,
    MB_RETRYCANCEL = 0x00000005,
    MB_ICONHAND = 0x00000010,
    MB_ICONSTOP = 0x00000010,
    MB_ICONERROR = 0x00000010,
    MB_ICONQUESTION = 0x00000020,
    MB_ICONEXCLAMATION = 0x00000030,
    MB_ICONWARNING = 0x00000030,
    MB_ICONASTERISK = 0x00000040,
    MB_ICONINFORMATION = 0x00000040,
    MB_DEFBUTTON1 = 0x00000000,
    MB_DEFBUTTON2 = 0x00000100,
    MB_DEFBUTTON3 = 0x00000200,
    MB_APPLMODAL = 0x00000000,
    MB_SYSTEMMODAL = 0x00001000,
    MB_TASKMODAL = 0x00002000,
};

struct CMessageBoxRequest {
    HWND hwndOwner;
    CString text;     // CP932
    CString caption;  // CP932
    UINT nType;
};

// Answers a message box with IDOK, IDYES ...; an empty answerer brings the
// real boxes back.
using MessageBoxAnswerer = std::function<int(const CMessageBoxRequest&)>;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// A NULL caption is the application's name.
int MessageBox(HWND hWnd, const char* lpszText, const char* lpszCaption, UINT nType);
int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// A message about a file: the format (UTF-8) with its one %s, which takes
// the file's stored path as the person finds it on this machine (the
// native path, not a drive letter of the system's lists).
int FileMessageBox(const char* utf8Format, const char* lpszStoredPath, UINT nType = MB_OK);
// A file read line by line (points, scripts) whose line nLine (from 1)
// cannot be read: "ﾌｧｲﾙ: <path> の <line> 行目を読み込めません。".
int FileLineMessageBox(const char* lpszStoredPath, int nLine);
// The sound of a message box of that kind.
BOOL MessageBeep(UINT uType);
