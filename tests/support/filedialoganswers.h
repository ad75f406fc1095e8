#pragma once
// A test's file dialogs answered without a window: each one is given the
// path, or cancelled when the path is empty, until the test takes the
// answerer away (SetFileDialogAnswerer(nullptr)). User-interface thread
// only.

#include "platform/win/filedialog.h"

#include <string>

namespace wintest {

inline void AnswerFileDialogs(const std::string& path)
{
    SetFileDialogAnswerer([path](const CFileDialogRequest&, CString& chosen) {
        if (path.empty())
            return IDCANCEL;
        chosen = path.c_str();
        return IDOK;
    });
}

} // namespace wintest
