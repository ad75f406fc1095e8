/*
 * Both directions pass through UTF-16, the form QString itself holds, avoiding a UTF-8 step.
 */
#include "qtext.h"

#include "cp932.h"

namespace platform::text {

QString ToQString(std::string_view cp932) { return QString::fromStdU16String(Cp932ToUtf16(cp932)); }

std::string FromQString(const QString& text) { return Utf16ToCp932(text.toStdU16String()); }

} // namespace platform::text
