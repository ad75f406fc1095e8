#pragma once
// The map control module's file, as the tests find it.

#include <string>

inline const std::string kVstrn98Module = KIV_VSTRN98_OCX;
