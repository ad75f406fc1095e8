// The drag image of CImageList (platform/gdi/imagelist.h), which shows
// over windows.

#include "platform/gdi/imagelist.h"

#include "wnd.h"

#include "platform/gdi/dc.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>

#include <memory>

namespace {

// Draws one drag image and takes it away again. Where the entered window has a backing image, the
// picture is painted into it and the pixels beneath are kept; otherwise a floating label shows it.
// Show acts when a window is entered, the image is visible and it is not yet shown; Hide undoes
// whichever way was used. Every change of place is therefore Hide, new values, Show.
class CDragImage {
public:
    CDragImage(QImage image, QPoint hotSpot) : m_image(std::move(image)), m_hotSpot(hotSpot) {}
    ~CDragImage()
    {
        // A drag still running when the process ends outlives the
        // application, and its window with it.
        if (!QCoreApplication::instance())
            (void)m_pOverlay.release();
        else
            Hide();
    }
    CDragImage(const CDragImage&) = delete;
    CDragImage& operator=(const CDragImage&) = delete;

    void Enter(HWND hWndLock, QPoint point)
    {
        // Must come before the new values: Show returns at once while m_bShown is set, so the
        // picture would stay at its old place.
        Hide();
        m_hWndLock = hWndLock;
        m_point = point;
        m_bEntered = true;
        Show();
    }

    bool Move(QPoint point)
    {
        if (!m_bEntered)
            return false;
        Hide();
        // The point is recorded even while the image is made invisible, so SetVisible(true) later
        // shows it at the latest place.
        m_point = point;
        Show();
        return true;
    }

    void SetVisible(bool visible)
    {
        m_bVisible = visible;
        visible ? Show() : Hide();
    }

    void Leave()
    {
        Hide();
        m_bEntered = false;
    }

private:
    void Show()
    {
        if (!m_bEntered || !m_bVisible || m_bShown)
            return;
        CWnd* lock = CWnd::FromHandle(m_hWndLock);
        // With the point at (100, 80) and a hot spot of (8, 8), the image's corner is at (92, 72).
        const QPoint topLeft = m_point - m_hotSpot;
        if (QImage* backing = lock ? lock->GetBackingImage() : nullptr) {
            // What lies under the image comes back when it moves on.
            m_area = QRect(topLeft, m_image.size()).intersected(backing->rect());
            // Copied before the image is drawn, and clipped to the backing image: a picture 32
            // wide placed at x = -10 keeps a strip 22 wide from x = 0, which Hide puts back there.
            m_under = backing->copy(m_area);
            // The temporary painter ends with this statement, before the window is flushed.
            QPainter(backing).drawImage(topLeft, m_image);
            m_hWndShown = m_hWndLock;
            Flush(lock);
        } else {
            // Made once and then moved about, since the image does not change during a drag.
            if (!m_pOverlay) {
                m_pOverlay = std::make_unique<QLabel>();
                m_pOverlay->setObjectName("kivDragImage");
                m_pOverlay->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
                m_pOverlay->setAttribute(Qt::WA_TranslucentBackground);
                m_pOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
                m_pOverlay->setAttribute(Qt::WA_ShowWithoutActivating);
                m_pOverlay->setPixmap(QPixmap::fromImage(m_image));
                m_pOverlay->resize(m_image.size());
            }
            const QWidget* widget = lock ? lock->GetWidget() : nullptr;
            // With a widget the point is in its coordinates and is mapped to the screen; without
            // one it is used as a screen position.
            m_pOverlay->move(widget ? widget->mapToGlobal(topLeft) : topLeft);
            m_pOverlay->show();
            m_hWndShown = 0;
        }
        m_bShown = true;
    }

    void Hide()
    {
        if (!m_bShown)
            return;
        m_bShown = false;
        if (m_pOverlay)
            m_pOverlay->hide();
        // Looked up again by handle, as the window may have gone since Show; then there is nothing
        // to restore.
        CWnd* shownOn = CWnd::FromHandle(m_hWndShown);
        QImage* backing = shownOn ? shownOn->GetBackingImage() : nullptr;
        if (!backing)
            return;
        QPainter painter(backing);
        // Source mode replaces the pixels, alpha included. The default mode would blend the saved
        // ones over the drag image wherever they are translucent.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(m_area.topLeft(), m_under);
        painter.end();
        Flush(shownOn);
    }

    void Flush(CWnd* window) const
    {
        // QRect's right and bottom are the last pixels inside, while CRect's lie one past them:
        // left 10 and width 32 give right() 41, so 42 here.
        const CRect rect(m_area.left(), m_area.top(), m_area.right() + 1, m_area.bottom() + 1);
        window->FlushBackingImage(&rect);
    }

    const QImage m_image;  // alpha 0 where the mask leaves a pixel out, 255 elsewhere
    const QPoint m_hotSpot;
    HWND m_hWndLock = 0;
    QPoint m_point;
    bool m_bEntered = false;
    bool m_bVisible = true;
    bool m_bShown = false;
    HWND m_hWndShown = 0;  // the window whose backing image shows it
    QRect m_area;
    QImage m_under;
    std::unique_ptr<QLabel> m_pOverlay;
};

// One drag for all image lists: set from BeginDrag to EndDrag, and a second BeginDrag is refused
// meanwhile.
std::unique_ptr<CDragImage> g_pDrag;

QPoint ToQPoint(const POINT& point) { return QPoint(point.x, point.y); }

} // namespace

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    if (g_pDrag || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    // Drawn as an icon is, so that the mask is all or nothing.
    QImage image(m_nWidth, m_nHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the device context before the image it draws on is moved away.
        CDC dc(&image);
        const HICON icon = ExtractIcon(nImage);
        dc.DrawIconEx(0, 0, icon, 0, 0, DI_NORMAL);
        DestroyIcon(icon);
    }
    // Nothing shows yet; the image waits for DragEnter.
    g_pDrag = std::make_unique<CDragImage>(std::move(image), ToQPoint(ptHotSpot));
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point)
{
    if (!g_pDrag)
        return FALSE;
    g_pDrag->Enter(pWndLock ? pWndLock->GetSafeHwnd() : 0, ToQPoint(point));
    return TRUE;
}

BOOL CImageList::DragMove(CPoint point) { return g_pDrag && g_pDrag->Move(ToQPoint(point)); }

BOOL CImageList::DragShowNolock(BOOL bShow)
{
    if (!g_pDrag)
        return FALSE;
    g_pDrag->SetVisible(bShow != FALSE);
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*)
{
    if (!g_pDrag)
        return FALSE;
    g_pDrag->Leave();
    return TRUE;
}

// The destructor hides the image, so the pixels under it come back even without a DragLeave.
void CImageList::EndDrag() { g_pDrag.reset(); }
