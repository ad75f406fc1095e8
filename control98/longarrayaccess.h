#pragma once
// The 98-edition takes a host's point arrays with 32-bit integer elements
// only (controlcore/longarrayaccess.h).

#include "controlcore/longarrayaccess.h"

namespace control98 {

class CLongArrayAccess : public controlcore::CLongArrayAccess {
public:
    CLongArrayAccess(const VARIANT& variant, LONG count)
        : controlcore::CLongArrayAccess(variant, count, Elements::LongsOnly)
    {
    }
};

} // namespace control98
