#pragma once
// The arithmetic of the result dialog's pages and the texts of its rows:
// where a page starts, how the paging keys and buttons move it, and the
// Osaka form of a telephone number. Hit indices count from 0; a page holds
// at least one row. Pure functions.

#include "platform/core/cstring.h"

#include <algorithm>

// The start of the page asked to start at nStart: pulled back so that the
// last page is full whenever there are enough hits.
inline int PageStart(int nStart, int nRows, int nTotal)
{
    return nStart + nRows > nTotal ? std::max(nTotal - nRows, 0) : nStart;
}
inline int PageUpStart(int nFirst, int nRows) { return std::max(nFirst - nRows, 0); }
inline int PageDownStart(int nFirst, int nRows, int nTotal) { return std::min(nFirst + nRows, nTotal - 1); }

// An Osaka number ("06-123-4567") in the four-digit exchange form
// ("06-6123-4567") when nUpdate is 1; numbers of another area, with
// another exchange length or not of exactly three groups stay as stored.
CString OsakaDisplayNumber(const CString& number, int nUpdate);

// "%d/%d" of the selected hit (from 1) and the total; empty without one.
CString PositionText(int nSelectedHit, int nTotal);
