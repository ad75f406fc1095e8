#pragma once
// The files the tests of vstrnct2.ocx use: the module and the registration
// tool, and the 98-edition module whose ProgIDs it shares.

#include <string>

inline const std::string kVstrnct2Module = KIV_VSTRNCT2_OCX;
inline const std::string kVstrn98Module = KIV_VSTRN98_OCX;
inline const std::string kRegsvr = KIV_REGSVR;
