#pragma once
// Decoding of JPEG data through libjpeg-turbo, row by row, for the photo
// library and the program's JPEG loader. libjpeg leaves a fatal error by a
// long jump; it lands in a frame that holds no C++ object with a
// destructor, and the decoder is destroyed there.
// Safe from any thread; one decoding per sink at a time.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::photo {

// Receives one decoded picture. Neither function may throw.
class JpegRowSink {
public:
    // The picture's size and samples per pixel (1 grey, 3 red-green-blue,
    // 4 for CMYK and YCCK pictures, which libjpeg does not turn into
    // colour); false refuses the picture and ends the decoding.
    virtual bool Begin(std::uint32_t width, std::uint32_t height, int components) noexcept = 0;
    // Row rowNumber (from the top), width x components samples.
    virtual void Row(std::uint32_t rowNumber, const std::uint8_t* samples) noexcept = 0;

protected:
    ~JpegRowSink() = default;
};

enum class JpegResult {
    Ok,
    Refused,  // the sink refused the picture
    Fatal,    // libjpeg gave up: damaged or no JPEG data; its message is given
};

// Decodes the JPEG data of the open file (from its current position) or of
// the bytes. With headerOnly the sink gets only Begin, with the size the
// header gives.
JpegResult DecodeJpegFile(std::FILE* file, JpegRowSink& sink, bool headerOnly, std::string* message);
JpegResult DecodeJpegBytes(const std::uint8_t* data, std::size_t size, JpegRowSink& sink, bool headerOnly,
                           std::string* message);

} // namespace platform::photo
