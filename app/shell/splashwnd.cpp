/*
 * Puts up one popup window with an 8-bit picture from the program's resources and takes it down by
 * timer or by input. The enabling flag starts FALSE, so EnableSplashScreen has to come before
 * ShowSplashScreen. Create loads the picture and its palette before it makes the window, and
 * OnPaint draws from them. The timer and a key or mouse press both go through HideSplashScreen to
 * DestroyWindow; PostNcDestroy then deletes the object, and the destructor clears the static
 * pointer the other functions test.
 */
#include "splashwnd.h"

#include "resourceids.h"

#include "platform/gdi/gditypes.h"
#include "platform/text/cp932.h"
#include "platform/win/windowdc.h"
#include "platform/win/winapp.h"

#include <QtCore/QFile>

#include <cstring>

BOOL CSplashWnd::c_bShowSplashWnd = FALSE;
CSplashWnd* CSplashWnd::c_pSplashWnd = nullptr;

namespace {

constexpr UINT_PTR kTimerID = 1;
constexpr UINT kTickMs = 20;
constexpr int kShowMs = 2000;
constexpr int kFileHeaderBytes = 14;

// The header and colour table of bitmap resource nID into info, its rows
// into bits. FALSE when it is missing or is no 8-bit uncompressed bitmap
// whose colour table and rows fit in its bytes.
bool LoadBitmapResource(UINT nID, BITMAPINFO& info, QByteArray& bits)
{
    QFile file(QStringLiteral(":/vstrn98/bitmaps/%1").arg(nID));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const auto size = static_cast<long long>(bytes.size());
    // The two copies below read up to byte 14 + 40 = 54, so a shorter file has to be turned away
    // first.
    if (size < kFileHeaderBytes + static_cast<long long>(sizeof(BITMAPINFOHEADER)) || !bytes.startsWith("BM"))
        return false;
    DWORD bitsOffset = 0;
    std::memcpy(&bitsOffset, bytes.constData() + 10, sizeof bitsOffset);
    BITMAPINFOHEADER& header = info.bmiHeader;
    std::memcpy(&header, bytes.constData() + kFileHeaderBytes, sizeof header);
    const long long colours = header.biClrUsed ? header.biClrUsed : 256;
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 101 gives (101 + 3) / 4 * 4 =
    // 104.
    const long long stride = (static_cast<long long>(header.biWidth) + 3) / 4 * 4;
    const long long tableEnd = kFileHeaderBytes + header.biSize + colours * 4;
    // These tests come before the colour table is copied, because its length is taken from the
    // file. A height below zero, which marks rows stored top down, is refused too. On FALSE the
    // header in info has already been overwritten, while bits is untouched.
    if (header.biSize != sizeof header || header.biBitCount != 8 || header.biCompression != BI_RGB ||
        header.biWidth <= 0 || header.biWidth > 0xFFFF || header.biHeight <= 0 || header.biHeight > 0xFFFF ||
        colours > 256 || tableEnd > bitsOffset || bitsOffset + stride * header.biHeight > size)
        return false;
    std::memcpy(info.bmiColors, bytes.constData() + kFileHeaderBytes + header.biSize, colours * 4);
    bits = bytes.mid(bitsOffset, stride * header.biHeight);
    return true;
}

} // namespace

void CSplashWnd::EnableSplashScreen(BOOL bEnable) { c_bShowSplashWnd = bEnable; }

void CSplashWnd::ShowSplashScreen(CWnd* pParentWnd)
{
    if (!c_bShowSplashWnd || c_pSplashWnd)
        return;
    c_pSplashWnd = new CSplashWnd;
    // The static pointer is read again for the delete. If the window already went during a failed
    // creation, the destructor has set it to null and the delete does nothing.
    if (!c_pSplashWnd->Create(pParentWnd))
        delete c_pSplashWnd;
    else
        c_pSplashWnd->UpdateWindow();
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* pMsg)
{
    if (!c_pSplashWnd)
        return FALSE;
    switch (pMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
        HideSplashScreen();
        return TRUE;
    default:
        return FALSE;
    }
}

void CSplashWnd::HideSplashScreen()
{
    if (c_pSplashWnd)
        c_pSplashWnd->DestroyWindow();
}

CSplashWnd::~CSplashWnd()
{
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
    m_palette.DeleteObject();
}

BOOL CSplashWnd::Create(CWnd* pParentWnd)
{
    // Must precede CreateEx, which takes the window's size from this header.
    if (!LoadBitmapResource(IDB_SPLASH, m_info, m_bits))
        return FALSE;
    const BITMAPINFOHEADER& header = m_info.bmiHeader;
    const DWORD colours = header.biClrUsed ? header.biClrUsed : 256;
    // The palette of the picture's colour table.
    LOGPALETTE logPalette{};
    logPalette.palVersion = 0x300;
    logPalette.palNumEntries = static_cast<WORD>(colours);
    for (DWORD i = 0; i < colours; ++i) {
        // RGBQUAD begins with blue and a palette entry with red, so the parts are copied by name.
        const RGBQUAD& colour = m_info.bmiColors[i];
        logPalette.palPalEntry[i] = {colour.rgbRed, colour.rgbGreen, colour.rgbBlue, 0};
    }
    m_palette.CreatePalette(&logPalette);
    return CreateEx(0, nullptr, platform::text::Cp932Literal("ｳﾞｨｽﾄﾗｰﾉ起動").c_str(), WS_POPUP | WS_VISIBLE, 0, 0,
                    header.biWidth, header.biHeight, pParentWnd ? pParentWnd->GetSafeHwnd() : 0, 0);
}

int CSplashWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CenterWindow();
    SetTimer(kTimerID, kTickMs);
    return 0;
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    CPalette* oldPalette = dc.SelectPalette(&m_palette, TRUE);
    const int width = m_info.bmiHeader.biWidth;
    const int height = m_info.bmiHeader.biHeight;
    dc.StretchDIBits(0, 0, width, height, 0, 0, width, height, m_bits.constData(), &m_info, DIB_RGB_COLORS, SRCCOPY);
    // m_palette must not stay selected in a device context when the destructor deletes it.
    dc.SelectPalette(oldPalette, TRUE);
}

void CSplashWnd::OnTimer(UINT_PTR)
{
    // The count is tested before it grows: tick 101 sees 2000 and goes on, tick 102 sees 2020 and
    // closes, after about 2040 ms. Closing can delete this object, so no member may be used after
    // it.
    if (m_nElapsed > kShowMs)
        HideSplashScreen();
    else
        m_nElapsed += kTickMs;
}

BOOL CSplashWnd::DestroyWindow()
{
    // The timer belongs to the window and is stopped while its handle still exists.
    KillTimer(kTimerID);
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
        main->SetFocus();
    return CWnd::DestroyWindow();
}

// Requires an object made with new, as ShowSplashScreen does; a pointer to it is dead from here
// on.
void CSplashWnd::PostNcDestroy() { delete this; }
