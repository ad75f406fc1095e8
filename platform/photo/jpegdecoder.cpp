/*
 * Decodes JPEG data from a file or from memory and passes the rows to a sink. Both entry points go
 * through Run, which owns the error record, to Decode, which drives libjpeg. A fatal error in any
 * libjpeg call jumps back into Decode, which destroys the decoder and returns Fatal; the message
 * outlives that frame in Run's record and is copied from there to the caller.
 */
#include "jpegdecoder.h"

#include <csetjmp>
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace platform::photo {

namespace {

struct JpegErrorManager {
    // Must stay the first member: libjpeg holds a pointer to it, which JpegErrorExit casts back to
    // the whole record.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// The libjpeg error exit: keeps libjpeg's message and jumps back to the
// decoding frame.
[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// A damaged but readable stream is shown as far as it goes; its warnings
// are no one's business.
void IgnoreMessage(j_common_ptr) {}

// The frame the error exit jumps to: plain data only, nothing to destroy.
JpegResult Decode(std::FILE* file, const std::uint8_t* data, std::size_t size, JpegRowSink* sink, bool headerOnly,
                  JpegErrorManager* errors)
{
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors->pub);
    errors->pub.error_exit = JpegErrorExit;
    errors->pub.output_message = IgnoreMessage;
    errors->message[0] = '\0';
    // Set before the decoder is created, since that call can already fail.
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&info);
        return JpegResult::Fatal;
    }
    jpeg_create_decompress(&info);
    if (file)
        jpeg_stdio_src(&info, file);
    else
        jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    // TRUE makes a stream that holds only tables and no picture a fatal error.
    jpeg_read_header(&info, TRUE);
    if (headerOnly) {
        const bool accepted = sink->Begin(info.image_width, info.image_height, info.num_components);
        jpeg_destroy_decompress(&info);
        return accepted ? JpegResult::Ok : JpegResult::Refused;
    }
    jpeg_start_decompress(&info);
    if (!sink->Begin(info.output_width, info.output_height, info.output_components)) {
        jpeg_destroy_decompress(&info);
        return JpegResult::Refused;
    }
    // The row buffer belongs to the decoder's image pool and goes with the decoder, so a jump out
    // of the loop leaks nothing.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height) {
        jpeg_read_scanlines(&info, row, 1);
        // The read has already moved output_scanline on: after the first row it is 1, and the sink
        // gets row 0.
        sink->Row(info.output_scanline - 1, row[0]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JpegResult::Ok;
}

JpegResult Run(std::FILE* file, const std::uint8_t* data, std::size_t size, JpegRowSink& sink, bool headerOnly,
               std::string* message)
{
    JpegErrorManager errors;
    const JpegResult result = Decode(file, data, size, &sink, headerOnly, &errors);
    // The caller's string is left as it was for Ok and Refused.
    if (result == JpegResult::Fatal && message)
        *message = errors.message;
    return result;
}

} // namespace

JpegResult DecodeJpegFile(std::FILE* file, JpegRowSink& sink, bool headerOnly, std::string* message)
{
    return Run(file, nullptr, 0, sink, headerOnly, message);
}

JpegResult DecodeJpegBytes(const std::uint8_t* data, std::size_t size, JpegRowSink& sink, bool headerOnly,
                           std::string* message)
{
    return Run(nullptr, data, size, sink, headerOnly, message);
}

} // namespace platform::photo
