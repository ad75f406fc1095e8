/*
 * Loads a picture into memory as a packed 24-bit DIB, creates an overlapped window for it and
 * handles painting, sizing and scrolling. Create settles the mode and calls LoadPicture before
 * there is a window, so the picture size is known when the first size message arrives. Each outer
 * size change runs UpdateScrollBars, which stores the client size and scroll positions. The scroll
 * handlers move those positions and PictureOrigin turns them into the corner OnPaint draws from.
 * OnClose undoes the links to document, dialog and owner.
 */
#include "exifwindow.h"

#include "exifformats.h"
#include "exifinfodlg.h"
#include "jpegfile.h"
#include "photodocument.h"

#include "platform/files/nativepath.h"
#include "platform/gdi/gdiobject.h"
#include "platform/gdi/packeddib.h"
#include "platform/win/cursor.h"
#include "platform/win/windowdc.h"

#include <algorithm>
#include <cstring>
#include <utility>

using platform::photo::PhotoDib;

IMPLEMENT_DYNCREATE(CExifWindow, CWnd)

CExifWindow::CExifWindow() : m_strClassName("CExifWindow") {}

CExifWindow::CExifWindow(const CString& path, CPictureWindowOwner* pOwner)
    : m_strClassName("CExifWindow"), m_pPictureOwner(pOwner), m_strPath(path)
{
}

CExifWindow::~CExifWindow()
{
    if (GetSafeHwnd())
        CWnd::DestroyWindow();
}

BOOL CExifWindow::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // The owner pointer decides the mode. LoadPicture may have set the picture size before it
    // failed, so the size goes back to zero with the DIB and no scroll bars appear for a picture
    // that is not there.
    if (m_pPictureOwner) {
        if (LoadPicture() != 0) {
            m_dib.clear();
            m_nPictureWidth = m_nPictureHeight = 0;
        }
        return CreatePictureWindow(lpszClassName, lpszWindowName, rect, pParentWnd, nID, pContext);
    }
    m_pInfoDlg = dynamic_cast<CExifInfoDlg*>(pParentWnd);
    if (!m_pInfoDlg)
        return FALSE;
    m_pDocument = m_pInfoDlg->GetDocument();
    m_strPath = m_pInfoDlg->m_strPhotoPath;
    m_nFileLength = m_pInfoDlg->GetFileLength();
    // Provisional: a successful LoadPicture replaces both with the size of what it really read.
    m_nPictureWidth = m_pInfoDlg->m_record.nFullWidth;
    m_nPictureHeight = m_pInfoDlg->m_record.nFullHeight;
    if (const int status = LoadPicture(); status != 0) {
        // The JPEG loader tells of a file it cannot read itself.
        if (status != platform::photo::kPhotoFileError)
            ShowImageError(0);
        return FALSE;
    }
    // The document learns of the window before it is made, so a failed creation has to take the
    // pointer back.
    if (m_pDocument)
        m_pDocument->SetExifWindow(this);
    if (!CreatePictureWindow(lpszClassName, lpszWindowName, rect, pParentWnd, nID, pContext)) {
        if (m_pDocument)
            m_pDocument->SetExifWindow(nullptr);
        return FALSE;
    }
    return TRUE;
}

BOOL CExifWindow::CreatePictureWindow(const char* lpszClassName, const char* lpszWindowName, const RECT& rect,
                                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // The caller's dwStyle is not used: both modes get the same visible overlapped window.
    if (!CWnd::Create(lpszClassName, lpszWindowName, WS_VISIBLE | WS_OVERLAPPEDWINDOW, rect, pParentWnd, nID,
                      pContext)) {
        m_dib.clear();
        return FALSE;
    }
    FitWindowToClient(rect);
    m_bCreated = TRUE;
    return TRUE;
}

// Adds the difference between wanted and actual client size to the window, its top left corner
// staying put. With 640 x 480 wanted and bars of 17 pixels leaving 623 x 463, the window grows by
// 17 each way. The move sends a new size message, which may change the bars, so the client is
// measured again each round.
void CExifWindow::FitWindowToClient(const RECT& rect)
{
    // The scroll bars take their room from the window, not from the
    // picture: a picture that fits the requested size on an axis is seen
    // whole on it.
    // A size change can take a bar away or bring one: a few rounds settle.
    const CSize wanted(rect.right - rect.left, rect.bottom - rect.top);
    for (int round = 0; round < 3; ++round) {
        CRect window, client;
        GetWindowRect(&window);
        GetClientRect(&client);
        if (client.Size() == wanted)
            return;
        MoveWindow(window.left, window.top, window.Width() + wanted.cx - client.Width(),
                   window.Height() + wanted.cy - client.Height());
    }
}

int CExifWindow::LoadPicture()
{
    CWaitCursor wait;
    const auto handle = platform::photo::OpenPhoto(platform::files::NativePath(m_strPath.str()));
    if (handle) {
        // Set before the pixels are read, so these can be non-zero although the read then fails.
        m_nPictureWidth = static_cast<int>(handle->fullSize.width);
        m_nPictureHeight = static_cast<int>(handle->fullSize.height);
        return platform::photo::ReadPhotoPicture(*handle, m_dib);
    }
    // The JPEG loader is a second try, for files with a JPEG name that the photo library did not
    // open.
    if (!IsJpegFileName(m_strPath))
        return platform::photo::kPhotoUnsupported;
    const JpegDibBits decoded = DecodeJpegPicture(m_strPath);
    if (!decoded.bits)
        return decoded.status == platform::photo::kPhotoFileError ? decoded.status : platform::photo::kPhotoUnsupported;
    if (decoded.width == 0 || decoded.height == 0)
        return platform::photo::kPhotoUnsupported;
    // rowLength includes the padding to four bytes. A 5 x 2 picture has rows of 16 bytes, so 32
    // bytes of bits follow the 40 of the header, 72 in all.
    const std::size_t bits = std::size_t(decoded.rowLength) * decoded.height;
    m_dib.assign(40 + bits, 0);
    // A positive height means the bottom row comes first, the order DecodeJpegPicture leaves its
    // rows in.
    const BITMAPINFOHEADER header{40, decoded.width, decoded.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::memcpy(m_dib.data(), &header, 40);
    std::memcpy(m_dib.data() + 40, decoded.bits.get(), bits);
    m_nPictureWidth = decoded.width;
    m_nPictureHeight = decoded.height;
    return 0;
}

// A picture of 2000 in a client of 500 gives 2000 / 500 * 3 = 12. A picture of 100 there gives
// 0.6, cut to 0 and raised to 1 so that scrolling still moves.
int CExifWindow::ScrollStep(int pictureSize, int clientSize)
{
    if (clientSize <= 0)
        return 1;
    const int step = static_cast<int>(double(pictureSize) / clientSize * 3);
    return std::max(step, 1);
}

// Each axis is decided on its own: a picture 600 wide in a client of 800 starts at 100, while one
// 2000 wide scrolled by 300 starts at -300.
CPoint CExifWindow::PictureOrigin() const
{
    const int x = m_nClientWidth >= m_nPictureWidth ? (m_nClientWidth - m_nPictureWidth) / 2 : -m_nScrollX;
    const int y = m_nClientHeight >= m_nPictureHeight ? (m_nClientHeight - m_nPictureHeight) / 2 : -m_nScrollY;
    return {x, y};
}

void CExifWindow::OnSize(UINT nType, int cx, int cy)
{
    // Showing or hiding a bar sends a size message from inside UpdateScrollBars. Without this
    // return it would start the bar calculation again from within itself.
    if (m_bUpdatingBars)
        return;
    m_nClientWidth = cx;
    m_nClientHeight = cy;
    UpdateScrollBars(cx, cy);
    CWnd::OnSize(nType, cx, cy);
}

void CExifWindow::UpdateScrollBars(int clientWidth, int clientHeight)
{
    m_bUpdatingBars = true;
    // Both bars go first, so the picture is compared with the full client. The sizes passed in may
    // still have a bar taken off and are measured anew.
    ShowScrollBar(SB_BOTH, FALSE);
    CRect client;
    GetClientRect(&client);
    clientWidth = client.Width();
    clientHeight = client.Height();
    bool wider = m_nPictureWidth > clientWidth;
    bool taller = m_nPictureHeight > clientHeight;
    if (wider)
        ShowScrollBar(SB_HORZ, TRUE);
    if (taller)
        ShowScrollBar(SB_VERT, TRUE);
    // One bar's room can hide the picture's edge on the other axis: that
    // axis scrolls too, or its last rows could not be reached.
    GetClientRect(&client);
    // Example with bars of 17 pixels: a 600 x 490 picture in a 500 x 500 client needs only the
    // horizontal bar at first, but that leaves 483 rows, so the vertical one comes too. One check
    // is enough, as only the axis without a bar can change.
    if (!taller && m_nPictureHeight > client.Height()) {
        taller = true;
        ShowScrollBar(SB_VERT, TRUE);
    } else if (!wider && m_nPictureWidth > client.Width()) {
        wider = true;
        ShowScrollBar(SB_HORZ, TRUE);
    }
    GetClientRect(&client);
    m_nClientWidth = client.Width();
    m_nClientHeight = client.Height();
    m_bUpdatingBars = false;

    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_POS, 0, 0, 0, 0, 0};
    if (wider) {
        // The range is the hidden part, as no page size is set: 2000 in a client of 500 scrolls
        // from 0 to 1500. After the window has grown, the old position may lie past the new end
        // and is cut to it.
        info.nMax = m_nPictureWidth - m_nClientWidth;
        info.nPos = std::min(m_nScrollX, info.nMax);
        SetScrollInfo(SB_HORZ, &info);
        m_nScrollX = GetScrollPos(SB_HORZ);
    } else {
        m_nScrollX = 0;
    }
    if (taller) {
        info.nMax = m_nPictureHeight - m_nClientHeight;
        info.nPos = std::min(m_nScrollY, info.nMax);
        SetScrollInfo(SB_VERT, &info);
        m_nScrollY = GetScrollPos(SB_VERT);
    } else {
        m_nScrollY = 0;
    }
}

// A line is three steps and a page ten. For a picture of 2000 in a client of 500 the step is 12,
// so a line moves 36, a page 120, and the result stays within 0 to 1500. When the picture fits,
// the maximum is 0 and so is the result.
int CExifWindow::Scrolled(UINT nSBCode, UINT nPos, int position, int pictureSize, int clientSize) const
{
    const int step = ScrollStep(pictureSize, clientSize);
    const int maximum = std::max(0, pictureSize - clientSize);
    switch (nSBCode) {
    case SB_LINEUP:
        position -= 3 * step;
        break;
    case SB_LINEDOWN:
        position += 3 * step;
        break;
    case SB_PAGEUP:
        position -= 10 * step;
        break;
    case SB_PAGEDOWN:
        position += 10 * step;
        break;
    case SB_THUMBPOSITION:
        position = static_cast<int>(nPos);
        break;
    case SB_THUMBTRACK:
        // A zero during the drag keeps the present position; releasing the thumb there arrives as
        // SB_THUMBPOSITION, which does accept 0.
        if (nPos != 0)
            position = static_cast<int>(nPos);
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = maximum;
        break;
    default:
        break;
    }
    return std::clamp(position, 0, maximum);
}

void CExifWindow::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    m_nScrollX = Scrolled(nSBCode, nPos, m_nScrollX, m_nPictureWidth, m_nClientWidth);
    SetScrollPos(SB_HORZ, m_nScrollX);
    // No erasing, as OnPaint covers the client with picture and grey; the immediate update lets
    // the picture follow a dragged thumb.
    Invalidate(FALSE);
    UpdateWindow();
}

void CExifWindow::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    m_nScrollY = Scrolled(nSBCode, nPos, m_nScrollY, m_nPictureHeight, m_nClientHeight);
    SetScrollPos(SB_VERT, m_nScrollY);
    Invalidate(FALSE);
    UpdateWindow();
}

// One page a notch: sideways while a key or a button is held.
BOOL CExifWindow::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    // Only the sign of zDelta counts, not its size.
    const UINT code = zDelta < 0 ? SB_PAGEDOWN : SB_PAGEUP;
    if (nFlags != 0)
        OnHScroll(code, 0, nullptr);
    else
        OnVScroll(code, 0, nullptr);
    return TRUE;
}

void CExifWindow::OnMouseMove(UINT nFlags, CPoint point)
{
    SetCursor(LoadStandardCursor(IDC_ARROW));
    CWnd::OnMouseMove(nFlags, point);
}

void CExifWindow::OnSetFocus(CWnd* pOldWnd)
{
    Invalidate(TRUE);
    CWnd::OnSetFocus(pOldWnd);
}

void CExifWindow::OnPaint()
{
    CPaintDC dc(this);
    // Nothing beyond the header means no picture is loaded.
    if (m_dib.size() <= 40)
        return;
    const CPoint origin = PictureOrigin();
    platform::gdi::CDibPixels pixels;
    dc.SetStretchBltMode(COLORONCOLOR);
    // Source and target have the same size, so nothing is scaled; what lies outside the client is
    // clipped.
    if (pixels.OpenPacked(m_dib.data(), m_dib.size()))
        dc.StretchDIBits(origin.x, origin.y, m_nPictureWidth, m_nPictureHeight, 0, 0, m_nPictureWidth,
                         m_nPictureHeight, pixels, SRCCOPY);
    if (m_nPictureWidth > m_nClientWidth && m_nPictureHeight > m_nClientHeight)
        return;
    // The picture's rectangle is taken out of the clip region, so the grey fills only the margins
    // and does not flash over the picture.
    dc.ExcludeClipRect(origin.x, origin.y, origin.x + m_nPictureWidth, origin.y + m_nPictureHeight);
    CBrush grey(RGB(192, 192, 192));
    const CRect client(0, 0, m_nClientWidth, m_nClientHeight);
    dc.FillRect(&client, &grey);
}

void CExifWindow::OnClose()
{
    // Cleared before the dialog's UpdateButtons runs below, so IsCreated already answers FALSE
    // there.
    m_bCreated = FALSE;
    if (m_pDocument)
        m_pDocument->SetExifWindow(nullptr);
    m_dib.clear();
    CWnd::OnClose();
    // The information dialog's buttons come back once this window is gone.
    if (m_pInfoDlg) {
        m_pInfoDlg->UpdateButtons();
        m_pInfoDlg->Invalidate(TRUE);
    }
    m_nScrollX = m_nScrollY = 0;
    m_pInfoDlg = nullptr;
    m_pDocument = nullptr;
    m_nPictureWidth = m_nPictureHeight = 0;
    // The owner is called last, with the state reset, and the pointer is emptied first so that a
    // call back into this object finds no owner.
    if (CPictureWindowOwner* owner = std::exchange(m_pPictureOwner, nullptr))
        owner->OnBirdViewClosed();
}
