#pragma once
// The link of the second-edition control's automation objects to the
// control, the module and the engine, and its collections and their items
// over that link (foundation/kivobjectlink.h, foundation/kivcollection.h).

#include "control/engine/kivmapsite.h"

#include "controlcore/kivcollection.h"
#include "foundation/kivobjectlink.h"

namespace vstrnct2 {

using CKivObjectLink = CKivObjectLinkOf<CKivMapSite, CKivBookSource, CKivMapEngine>;
using CKivObjectLinkPtr = std::shared_ptr<CKivObjectLink>;
using CKivCollectionItem = CKivCollectionItemOf<CKivObjectLink>;
using CKivCollection = CKivCollectionOf<CKivCollectionItem>;

} // namespace vstrnct2
