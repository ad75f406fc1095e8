#pragma once
// What the photo library's reading and writing share of exiv2. Internal to
// the photo library.

#include "photolibrary.h"

#include <exiv2/exiv2.hpp>

#include <memory>
#include <string>

namespace platform::photo {

// exiv2 with its warnings silenced: a damaged tag is the library's status,
// not a line on the console.
void PrepareExiv2();

// OpenPhoto for the bytes of a photo in memory; the handle has no path.
std::unique_ptr<PhotoHandle> OpenPhotoBytes(const std::string& bytes);

} // namespace platform::photo
