#pragma once
// What the photo library's reading and writing share of exiv2. Internal to
// the photo library.

#include <exiv2/exiv2.hpp>

namespace platform::photo {

// exiv2 with its warnings silenced: a damaged tag is the library's status,
// not a line on the console.
void PrepareExiv2();

} // namespace platform::photo
