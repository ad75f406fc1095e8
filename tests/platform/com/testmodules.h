#pragma once
// The test control modules and the module without entries as the tests
// find them.

#include "support/controlmodule.h"

#include <string>

inline const std::string kModuleA = KIV_TESTCONTROL_A;
inline const std::string kModuleB = KIV_TESTCONTROL_B;
inline const std::string kNoEntryModule = KIV_NOENTRY_MODULE;
