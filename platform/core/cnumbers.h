#pragma once
// Numbers in the system's texts, dialogs and files are written and read
// with a decimal point whatever locale the desktop gives the process: the
// files go to other readers and machines, and the dialogs' texts are taken
// apart as such. Qt applies the environment's locale to the C library when
// the application object is made, and a control module runs under whatever
// locale its host chose, so no process-wide setting can be relied on: these
// run the C library's conversions in the "C" locale of the calling thread
// only, leaving the process's locale and other threads as they are.
// CString::Format goes through them too. Safe from any thread.

#include <cstdarg>
#include <cstddef>

namespace platform::numbers {

// strtod and atof as in the "C" locale.
double Strtod(const char* text, char** end = nullptr);
double Atof(const char* text);

// sscanf, snprintf and vsnprintf as in the "C" locale.
int Sscanf(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
int Snprintf(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int Vsnprintf(char* buffer, std::size_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));

} // namespace platform::numbers
