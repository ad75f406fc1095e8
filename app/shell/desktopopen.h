#pragma once
// The program's own pages (the help page, the program's home page) opened
// with the desktop's opener. When that cannot be done the person is told
// why in their words: the file is missing (named where they find it on
// this machine), or the machine has no program that opens it.
// User-interface thread only.

#include "platform/core/cstring.h"

class CWnd;

// utf8What names the page in the message ("ヘルプファイル"); FALSE when
// the page was not opened, after the message.
BOOL OpenPageWithDesktop(CWnd* pOwner, const CString& page, const char* utf8What);
