/*
 * Turns off exiv2's log output once per process, from any thread.
 */
#include "exivsupport.h"

#include <mutex>

namespace platform::photo {

void PrepareExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

} // namespace platform::photo
