#pragma once
// A text file of the book as the system reads it: CP932 with CR LF line
// ends, no line longer than the 255 bytes the system reads into. Lines are
// gathered first and the file written whole at the end, so that a text that
// does not fit leaves the folder as it was.

#include <string>

class CTextFile {
public:
    explicit CTextFile(std::string nativePath) : m_path(std::move(nativePath)) {}

    // One line of UTF-8 text, kept as CP932; throws std::runtime_error naming
    // the file when the text has characters CP932 lacks or is too long.
    CTextFile& Line(const std::string& utf8);

    // Writes the file through a temporary one; throws std::runtime_error
    // naming the file when it cannot be written.
    void Write() const;

private:
    std::string m_path;
    std::string m_text;
};
