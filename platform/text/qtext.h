#pragma once
// The system's CP932 text where it meets Qt's widgets and painting.

#include <QString>

#include <string>
#include <string_view>

namespace platform::text {

QString ToQString(std::string_view cp932);
std::string FromQString(const QString& text);

} // namespace platform::text
