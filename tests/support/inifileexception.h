#pragma once
// The CINIFileException a call raises, for tests that look at its cause,
// file and key; none, with a test failure, when the call raises nothing.

#include "foundation/inifile.h"

#include <gtest/gtest.h>

#include <optional>

template <typename Call>
std::optional<CINIFileException> INIFileExceptionOf(Call&& call)
{
    try {
        call();
    } catch (const CINIFileException& e) {
        return e;
    }
    ADD_FAILURE() << "no INI file exception";
    return std::nullopt;
}
