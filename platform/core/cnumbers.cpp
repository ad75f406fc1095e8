/*
 * Runs the C library's number conversions under a \"C\" locale object shared by all callers.
 * Strtod passes that object straight to strtod_l; the scanf and printf forms have no such
 * parameter here, so they switch the calling thread's locale for the length of the call.
 */
#include "cnumbers.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace platform::numbers {

namespace {

// Made once and never freed: threads may use it until the process ends.
locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

// The calling thread in the "C" locale while it lives.
class CClassicScope {
public:
    // uselocale returns the locale it replaces, which may be the marker for the global locale;
    // putting it back makes the thread follow the process again.
    CClassicScope() : m_previous(uselocale(ClassicLocale())) {}
    ~CClassicScope() { uselocale(m_previous); }
    // A copy would restore the previous locale a second time, possibly after it had changed.
    CClassicScope(const CClassicScope&) = delete;
    CClassicScope& operator=(const CClassicScope&) = delete;

private:
    locale_t m_previous;
};

} // namespace

// Under a decimal comma locale plain strtod would stop at the point and read \"1.5\" as 1; this
// gives 1.5.
double Strtod(const char* text, char** end) { return strtod_l(text, end, ClassicLocale()); }

double Atof(const char* text) { return Strtod(text, nullptr); }

int Sscanf(const char* text, const char* format, ...)
{
    const CClassicScope scope;
    va_list args;
    va_start(args, format);
    const int result = std::vsscanf(text, format, args);
    va_end(args);
    return result;
}

int Snprintf(char* buffer, std::size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The locale switch happens inside Vsnprintf, so none is needed here.
    const int result = Vsnprintf(buffer, size, format, args);
    va_end(args);
    return result;
}

int Vsnprintf(char* buffer, std::size_t size, const char* format, va_list args)
{
    const CClassicScope scope;
    return std::vsnprintf(buffer, size, format, args);
}

} // namespace platform::numbers
