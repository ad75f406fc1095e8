#pragma once
// The files the tests of vstrnct2.ocx use: the module, and the 98-edition
// module whose ProgIDs it shares.

#include "control98module/vstrn98module.h"

#include <string>

inline const std::string kVstrnct2Module = KIV_VSTRNCT2_OCX;
