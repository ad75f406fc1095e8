#pragma once
// The link of the 98-edition control's automation objects to the control,
// the module and the engine (foundation/kivobjectlink.h).

#include "foundation/kivobjectlink.h"

namespace control98 {

class CKivBookSource;
class CKivMapEngine;
class CKivMapSite;

using CKivObjectLink = CKivObjectLinkOf<CKivMapSite, CKivBookSource, CKivMapEngine>;
using CKivObjectLinkPtr = std::shared_ptr<CKivObjectLink>;

} // namespace control98
