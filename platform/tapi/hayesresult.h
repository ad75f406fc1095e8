#pragma once
// The result codes a Hayes modem answers a command with, in their verbal
// form. Pure functions.

#include <optional>
#include <string_view>

namespace platform::tapi {

enum class HayesResult { ok, connect, busy, noAnswer, noCarrier, noDialtone, error };

// The result a line of the modem's stands for ("CONNECT 9600" is connect);
// none for any other line (an echoed command, "RING").
std::optional<HayesResult> ParseHayesResult(std::string_view line);

} // namespace platform::tapi
