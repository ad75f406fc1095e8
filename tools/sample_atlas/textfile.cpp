/*
 * Gathers checked CP932 lines in memory and hands them to one atomic write; a refused line leaves
 * the gathered text unchanged.
 */
#include "textfile.h"

#include "platform/files/atomicfile.h"
#include "platform/text/cp932.h"

#include <cstring>
#include <stdexcept>

namespace {

// The system reads list lines into 255 bytes and profile values into 255.
constexpr size_t kMaxLine = 255;

} // namespace

CTextFile& CTextFile::Line(const std::string& utf8)
{
    const std::string text = platform::text::Utf8ToCp932(utf8);
    // A character lost or replaced in the conversion shows when the text is turned back.
    if (platform::text::Cp932ToUtf8(text) != utf8)
        throw std::runtime_error(m_path + ": a text has characters that CP932 lacks: " + utf8);
    // Counted in CP932 bytes without CR LF: 127 two-byte characters fit, 128 do not.
    if (text.size() > kMaxLine)
        throw std::runtime_error(m_path + ": a line is longer than the system reads: " + utf8);
    m_text += text + "\r\n";
    return *this;
}

void CTextFile::Write() const
{
    if (const int error = platform::files::WriteFileAtomically(m_path, m_text))
        throw std::runtime_error(m_path + ": " + std::strerror(error));
}
