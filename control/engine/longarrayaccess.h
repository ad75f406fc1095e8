#pragma once
// The second edition takes a host's point arrays with 32-bit integer or
// variant elements (controlcore/longarrayaccess.h).

#include "controlcore/longarrayaccess.h"

namespace vstrnct2 {

class CLongArrayAccess : public controlcore::CLongArrayAccess {
public:
    CLongArrayAccess(const VARIANT& variant, LONG count)
        : controlcore::CLongArrayAccess(variant, count, Elements::LongsOrVariants)
    {
    }
};

} // namespace vstrnct2
