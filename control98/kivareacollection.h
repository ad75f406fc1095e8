#pragma once
// The installed areas of the book shelf, in the shelf's order, as the
// control's AreaCollect property hands them to hosts.
// Made by the control for its engine once, when the module has a shelf;
// reference counted, on the user-interface thread.

#include "kivcollection.h"

namespace control98 {

class CKivAreaCollection : public CKivCollection {
    DECLARE_DISPATCH_MAP()
public:
    explicit CKivAreaCollection(const CKivObjectLinkPtr& link);
};

} // namespace control98
