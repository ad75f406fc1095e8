/*
 * Decodes JPEG files through row sinks and turns the result into the bits of a 24-bit DIB. The
 * decoder gives a sink the picture size once and then the rows: PictureSink stores them as packed
 * RGB, while SizeSink keeps only the size. DecodeJpegPicture chains the steps: JpegFile decodes,
 * SwapRedBlue reorders the colours, MakeDibRows pads the rows and FlipRows puts the bottom row
 * first. Files that cannot be opened or decoded are told to the user here; callers get a status or
 * a null pointer.
 */
#include "jpegfile.h"

#include "platform/files/nativepath.h"
#include "platform/files/regularfile.h"
#include "platform/photo/jpegdecoder.h"
#include "platform/photo/photolibrary.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "platform/win/wnd.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

using platform::photo::JpegResult;

namespace {

constexpr int kStatusFailed = 1;
constexpr int kStatusNoMemory = platform::photo::kPhotoNoMemory;
constexpr int kStatusUnsupported = platform::photo::kPhotoUnsupported;

// Opens the file for the loader; a file that cannot be opened is told
// with its path.
std::FILE* OpenJpeg(const char* lpszPath)
{
    std::FILE* file = platform::files::OpenRegularStream(platform::files::NativePath(lpszPath), "rb");
    if (!file)
        FileMessageBox("JPEG :\n %sを開けません\n", lpszPath);
    return file;
}

// One message for a file libjpeg gave up on, in the user's words, naming
// the file where the user finds it; libjpeg's own reason (English) goes to
// the program's log on standard error.
void ShowFatalError(const char* lpszPath, const std::string& message)
{
    std::fprintf(stderr, "jpeg: %s: %s\n", platform::files::NativePath(lpszPath).c_str(), message.c_str());
    CString text;
    text.Format(platform::text::Cp932Literal("%sを読み込めません。\nJPEG画像ではないか、壊れています。").c_str(),
                platform::files::ShownPath(lpszPath).c_str());
    CWnd* active = CWnd::GetActiveWindow();
    MessageBox(active ? active->GetSafeHwnd() : HWND{}, text, nullptr, MB_OK | MB_ICONSTOP);
}

// Rows into a picture the sink allocates once it knows the size.
class PictureSink final : public platform::photo::JpegRowSink {
public:
    // Returning false stops the decoding, and m_status then tells JpegFile why.
    bool Begin(std::uint32_t width, std::uint32_t height, int components) noexcept override
    {
        if (components != 1 && components != 3) {
            m_status = kStatusUnsupported;
            return false;
        }
        // Multiplied in 64 bits, as 70000 x 70000 = 4,900,000,000 would wrap in 32 and slip under
        // the limit.
        if (std::uint64_t{width} * height > platform::photo::kMaxPicturePixels) {
            m_status = kStatusNoMemory;
            return false;
        }
        // The nothrow form is needed because an exception leaving this noexcept method would end
        // the program. There are three bytes a pixel for grey files too, as Row widens them.
        m_picture.reset(new (std::nothrow) BYTE[std::size_t{width} * height * 3]);
        if (!m_picture) {
            m_status = kStatusNoMemory;
            return false;
        }
        m_width = static_cast<int>(width);
        m_height = static_cast<int>(height);
        m_components = components;
        return true;
    }
    void Row(std::uint32_t rowNumber, const std::uint8_t* samples) noexcept override
    {
        if (m_components == 3)
            CopyRgbRow(samples, m_width, m_picture.get(), static_cast<int>(rowNumber));
        else
            GreyToRgbRow(samples, m_width, m_picture.get(), static_cast<int>(rowNumber));
    }

    std::unique_ptr<BYTE[]> m_picture;
    int m_width = 0;
    int m_height = 0;
    int m_components = 0;
    int m_status = kStatusFailed;
};

class SizeSink final : public platform::photo::JpegRowSink {
public:
    // Any number of components will do, since no samples are kept.
    bool Begin(std::uint32_t width, std::uint32_t height, int) noexcept override
    {
        m_width = static_cast<int>(width);
        m_height = static_cast<int>(height);
        return true;
    }
    void Row(std::uint32_t, const std::uint8_t*) noexcept override {}
    int m_width = 0;
    int m_height = 0;
};

} // namespace

// Returns packed RGB rows, top row first, in an array the caller must free with delete[]. On
// failure it returns null with width and height 0; the status is set to failed at the start, so
// the early returns need not set it.
BYTE* JpegFile(const char* lpszPath, int& width, int& height, int* pStatus)
{
    width = height = 0;
    if (pStatus)
        *pStatus = kStatusFailed;
    std::FILE* file = OpenJpeg(lpszPath);
    if (!file)
        return nullptr;
    PictureSink sink;
    std::string message;
    const JpegResult result = platform::photo::DecodeJpegFile(file, sink, false, &message);
    std::fclose(file);
    if (result == JpegResult::Fatal) {
        ShowFatalError(lpszPath, message);
        return nullptr;
    }
    if (result == JpegResult::Refused) {
        // Only lack of memory is told here; an unsupported component count is left to the caller
        // through the status.
        if (sink.m_status == kStatusNoMemory)
            AfxMessageBox(platform::text::Cp932Literal("JpegFile :\nメモリエラー").c_str(), MB_OK | MB_ICONSTOP);
        if (pStatus)
            *pStatus = sink.m_status;
        return nullptr;
    }
    width = sink.m_width;
    height = sink.m_height;
    if (pStatus)
        *pStatus = 0;
    return sink.m_picture.release();
}

// Returns 1 on success. On failure it returns 0 and leaves width and height as the caller had
// them, unlike JpegFile, which clears them.
int GetJpegImageSize(const char* lpszPath, int& width, int& height)
{
    std::FILE* file = OpenJpeg(lpszPath);
    if (!file)
        return 0;
    SizeSink sink;
    std::string message;
    const JpegResult result = platform::photo::DecodeJpegFile(file, sink, true, &message);
    std::fclose(file);
    if (result == JpegResult::Fatal) {
        ShowFatalError(lpszPath, message);
        return 0;
    }
    width = sink.m_width;
    height = sink.m_height;
    return 1;
}

void CopyRgbRow(const BYTE* row, int width, BYTE* picture, int nRow)
{
    // Widening nRow first keeps the whole product out of int. Row 2 of a picture 5 wide starts at
    // 2 * 5 * 3 = 30.
    std::memcpy(picture + std::size_t(nRow) * width * 3, row, std::size_t(width) * 3);
}

void GreyToRgbRow(const BYTE* row, int width, BYTE* picture, int nRow)
{
    BYTE* out = picture + std::size_t(nRow) * width * 3;
    for (int x = 0; x < width; ++x, out += 3)
        out[0] = out[1] = out[2] = row[x];
}

// Works in place on rows without padding, turning RGB into the BGR order of a 24-bit DIB; a second
// call would turn it back.
int SwapRedBlue(BYTE* picture, int width, int height)
{
    if (!picture)
        return 0;
    BYTE* end = picture + std::size_t(width) * height * 3;
    for (BYTE* pixel = picture; pixel < end; pixel += 3)
        std::swap(pixel[0], pixel[2]);
    return 1;
}

BYTE* MakeDibRows(const BYTE* picture, int width, int height, int& rowLength)
{
    // Rounds the row up to whole 32-bit words: 5 pixels are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes, one of them padding. The length is set even when null is returned.
    rowLength = ((width * 24 + 31) / 32) * 4;
    if (!picture)
        return nullptr;
    // The trailing parentheses zero the array, so the padding bytes hold 0.
    BYTE* bits = new (std::nothrow) BYTE[std::size_t(rowLength) * height]();
    if (!bits)
        return nullptr;
    for (int y = 0; y < height; ++y)
        std::memcpy(bits + std::size_t(y) * rowLength, picture + std::size_t(y) * width * 3, std::size_t(width) * 3);
    return bits;
}

int FlipRows(BYTE* bits, int rowLength, int height)
{
    if (!bits)
        return 0;
    // Stops at the middle, as going on would swap the rows back: with height 4, row 0 changes with
    // 3 and row 1 with 2.
    for (int i = 0; i < (height + 1) / 2; ++i)
        std::swap_ranges(bits + std::size_t(i) * rowLength, bits + std::size_t(i + 1) * rowLength,
                         bits + std::size_t(height - 1 - i) * rowLength);
    return 1;
}

JpegDibBits DecodeJpegPicture(const char* lpszPath)
{
    JpegDibBits result;
    int width = 0;
    int height = 0;
    const std::unique_ptr<BYTE[]> picture(JpegFile(lpszPath, width, height, &result.status));
    if (!picture)
        return result;
    // The swap must come before the padding: it steps three bytes at a time through the whole
    // picture and would lose the pixel boundaries at the first padded row.
    SwapRedBlue(picture.get(), width, height);
    result.bits.reset(MakeDibRows(picture.get(), width, height, result.rowLength));
    if (!result.bits) {
        // JpegFile has already set the status to 0, so the failure must be written over it.
        result.status = kStatusNoMemory;
        return result;
    }
    FlipRows(result.bits.get(), result.rowLength, height);
    result.width = width;
    result.height = height;
    return result;
}
