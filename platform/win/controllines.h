#pragma once
// The lines of a list box or combo box, through the Qt model both keep
// them in: each line's text as CP932 bytes beside what Qt shows (lines a
// dialog added as Qt text have only that), and its item data. Private to
// the platform library; user-interface thread only.

#include "winmsg.h"

#include "platform/core/cstring.h"

class QAbstractItemModel;

int LineCount(const QAbstractItemModel* model);
// The line's text; empty for a line that does not exist.
CString LineText(const QAbstractItemModel* model, int line);
// Inserts a line with data 0 at the index (clamped to the end); its index.
int InsertLine(QAbstractItemModel* model, int line, const char* text);
// Where a line of that text goes in a sorted box (after equal lines).
int SortedLine(const QAbstractItemModel* model, const char* text);
DWORD_PTR LineData(const QAbstractItemModel* model, int line);
void SetLineData(QAbstractItemModel* model, int line, DWORD_PTR data);
// The first line after nStart (-1: from the first), going round to the
// top, whose whole text is the text without regard to case; -1 for none.
int FindLineExact(const QAbstractItemModel* model, int nStart, const char* text);
