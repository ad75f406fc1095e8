/*
 * Turns a line from the modem into a result by exact, case-sensitive comparison with a short
 * table, after dropping trailing spaces; CONNECT is tested apart, as it may carry more text.
 */
#include "hayesresult.h"

namespace platform::tapi {

std::optional<HayesResult> ParseHayesResult(std::string_view line)
{
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    struct Code {
        std::string_view text;
        HayesResult result;
    };
    static constexpr Code kCodes[] = {
        {"OK", HayesResult::ok},           {"BUSY", HayesResult::busy},
        {"NO ANSWER", HayesResult::noAnswer}, {"NO CARRIER", HayesResult::noCarrier},
        {"NO DIALTONE", HayesResult::noDialtone}, {"NO DIAL TONE", HayesResult::noDialtone},
        {"ERROR", HayesResult::error},
    };
    for (const Code& code : kCodes)
        if (line == code.text)
            return code.result;
    // The space matters: "CONNECT 9600" passes, "CONNECTED" does not.
    if (line == "CONNECT" || line.starts_with("CONNECT "))
        return HayesResult::connect;
    return std::nullopt;
}

} // namespace platform::tapi
