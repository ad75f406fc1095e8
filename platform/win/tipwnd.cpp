/*
 * Shows a borderless tip that sizes itself to its text and paints it over a drop shadow. OnCreate
 * stores the screen width and builds the font, both of which SetText needs for measuring. SetText
 * stores the text and its rectangle, then moves and shows the window; OnPaint draws from those
 * stored members with the same font, so the text fits the size measured for it. Hide leaves the
 * window in being, ready for the next SetText.
 */
#include "tipwnd.h"

#include "sysmetrics.h"
#include "windowdc.h"

#include "platform/core/muldiv.h"
#include "platform/gdi/gdiobject.h"

#include <QtWidgets/QWidget>

#include <algorithm>
#include <string_view>

namespace {

// After this many breaks the rest of the text is measured as one last line, so the loop in SetText
// makes at most 255 passes.
constexpr int kMaxSplits = 254;
constexpr int kMargin = 3;
constexpr int kBelowCursor = 19;

}  // namespace

BOOL CTipWnd::Create(CWnd* pParent, DWORD dwStyle)
{
    if (!CreateEx(0, nullptr, "", dwStyle | WS_POPUP | WS_DISABLED, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  CW_USEDEFAULT, pParent ? pParent->GetSafeHwnd() : 0, 0))
        return FALSE;
    // A tool-tip window, as the tips of the old platform were: no window
    // manager frames, lists or focuses it, and no platform makes it the
    // active window, so the keys pressed while it shows go on to the window
    // under it. It has no task-bar entry either, which the tool-window style
    // gave.
    GetWidget()->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    return TRUE;
}

int CTipWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_cxScreen = GetSystemMetrics(SM_CXSCREEN);
    LOGFONT logFont{};
    SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof logFont, &logFont, 0);
    CClientDC dc(this);
    // Nine points in pixels, negative to ask for the character height and not the cell height: at
    // 96 dots per inch, 9 * -96 / 72 = -12.
    logFont.lfHeight = MulDiv(9, -dc.GetDeviceCaps(LOGPIXELSY), 72);
    logFont.lfWidth = 0;
    m_font.CreateFontIndirect(&logFont);
    return 0;
}

void CTipWnd::SetText(const CString& text, int x, int y)
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(&m_font);
    int width = 0;
    int height = 0;
    const std::string_view all(text.GetString(), static_cast<size_t>(text.GetLength()));
    size_t start = 0;
    for (int splits = 0;; ++splits) {
        const size_t end = splits < kMaxSplits ? all.find("\r\n", start) : std::string_view::npos;
        const std::string_view line = all.substr(start, end == std::string_view::npos ? end : end - start);
        const CSize size = dc.GetTextExtent(line.data(), static_cast<int>(line.size()));
        width = std::max(width, static_cast<int>(size.cx));
        height += size.cy;
        if (end == std::string_view::npos)
            break;
        // A text that ends in a break leaves start equal to its length, which substr accepts,
        // giving an empty last line.
        start = end + 2;
    }
    dc.SelectObject(oldFont);
    m_strText = text;
    // The 8 is the 3-pixel margin on both sides plus the 2-pixel shadow. On a screen 1920 wide, a
    // text 200 wide at x 1800 would end at 2008, so x becomes 1712.
    if (x + width + 8 > m_cxScreen)
        x = m_cxScreen - width - 8;
    m_rcText.SetRect(kMargin, kMargin, width + kMargin, height + kMargin);
    MoveWindow(x, y + kBelowCursor, width + 8, height + 8);
    ShowWindow(SW_SHOWNA);
    Invalidate(FALSE);
}

void CTipWnd::Hide()
{
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
}

void CTipWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush shadow(RGB(0x40, 0x40, 0x40));
    CBrush face(GetSysColor(COLOR_INFOBK));
    CRect box(client.left, client.top, client.right - 2, client.bottom - 2);
    CRect shade(box);
    shade.OffsetRect(2, 2);
    // The shadow goes first; the box then covers all of it but a strip 2 pixels wide at the right
    // and bottom.
    dc.FillRect(&shade, &shadow);
    dc.FillRect(&box, &face);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    CFont* oldFont = dc.SelectObject(&m_font);
    dc.DrawText(m_strText, &m_rcText, DT_WORDBREAK);
    dc.SelectObject(oldFont);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}
