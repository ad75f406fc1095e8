#pragma once
// The junction chain of an interchange pair ("JCTs" of the toll database)
// cut into its tokens: tokens of digits separated by blanks, a run of
// blanks counting as one; the first token is also complete at 7
// characters and every later one at 10 when no blank follows, so that
// chains written without blanks cut the same way. Whatever remains at the
// end is the last token. The text is read within its bounds only; a token
// that fits no form is for the reader to skip. Pure function.

#include "platform/core/cstring.h"

#include <vector>

std::vector<CString> SplitTollChain(const CString& chain);

