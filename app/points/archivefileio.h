#pragma once
// Reading and writing the point and figure files that are archive streams
// (".rdc", ".rds"): a file is read whole through an archive with a buffer
// of 4,096 bytes, and written into memory first and then through a
// temporary file that replaces the old one only when complete. A failure
// is told to the user as "ﾌｧｲﾙ: %s の読み込みに失敗しました。" or
// "…の保存に失敗しました。" with the file name. User-interface thread only.

#include "platform/core/cstring.h"

#include <functional>

class CArchive;

// Shows the message (its format UTF-8 text with one %s) for the file.
void TellFileFailure(const char* utf8Format, const CString& fileName);
// Shows "ﾌｧｲﾙ: %s の %d 行目を読み込めません。" for a line of a text file
// that cannot be read whole.
void TellFileLineFailure(const CString& fileName, int line);

// 1 when the reader took the file without an exception; else the reading
// message was shown and 0 is returned.
int LoadArchiveFile(const CString& path, const std::function<void(CArchive&)>& reader);
// 1 when what the writer stored replaced the file; else the saving message
// was shown, the file is as it was, and 0 is returned.
int SaveArchiveFile(const CString& path, const std::function<void(CArchive&)>& writer);
