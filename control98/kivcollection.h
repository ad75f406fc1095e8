#pragma once
// The 98-edition control's collections and their items
// (foundation/kivcollection.h) over its object link.

#include "kivobjectlink.h"

#include "controlcore/kivcollection.h"

namespace control98 {

using CKivCollectionItem = CKivCollectionItemOf<CKivObjectLink>;
using CKivCollection = CKivCollectionOf<CKivCollectionItem>;

} // namespace control98
