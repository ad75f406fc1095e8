#pragma once
// CBookmarkList stands in for the user's bookmark folders: it keeps the
// lines of the bookmark file as they were read and gives them back when the
// file is written, so that the user's file stays whole until the folders,
// their menu and their dialogs come with the bookmarks. Owned by the
// document; user-interface thread only.

#include "platform/core/arrays.h"

class CKivDoc;

class CBookmarkList {
public:
    explicit CBookmarkList(CKivDoc*) {}

    // The file's lines, without line ends, its header first.
    void ReadLines(const CStringArray& lines) { m_lines.Copy(lines); }
    // Appends the lines of the file to write.
    void WriteFile(CStringArray& lines) const { lines.Append(m_lines); }

private:
    CStringArray m_lines;
};
