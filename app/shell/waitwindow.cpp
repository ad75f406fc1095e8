/*
 * Shows a small window with an animation and a stop button while a search runs on the same thread.
 * CUIThread owns the window: InitInstance makes it hidden, ShowWaitWindow sets the waiting flag
 * and shows it, and the search then has to call Pump regularly, since that is where the window
 * gets its events and its next frame. The stop button only clears the shared flag; the search has
 * to read it and end by itself. The flag is held by pointer and must outlive both objects.
 */
#include "waitwindow.h"

#include "platform/text/cp932.h"
#include "platform/win/messages.h"
#include "platform/win/windowdc.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <numbers>

namespace {

constexpr int kPointSize = 9;
constexpr auto kPumpInterval = std::chrono::milliseconds(50);
constexpr auto kFrameInterval = std::chrono::milliseconds(100);

// Frame n of the animation: a magnifying glass circling over a page.
QPixmap AnimationFrame(int n, QSize size)
{
    QPixmap frame(size);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF page(size.width() * 0.15, size.height() * 0.1, size.width() * 0.5, size.height() * 0.8);
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::white);
    painter.drawRect(page);
    // Each frame turns the glass by 360 / 8 = 45 degrees, so the step from frame 7 back to frame 0
    // is as even as the others.
    const double angle = 2 * std::numbers::pi * n / CWaitWindow::kFrameCount;
    const double radius = std::min(size.width(), size.height()) * 0.18;
    const QPointF centre(page.center().x() + radius * std::cos(angle), page.center().y() + radius * std::sin(angle));
    painter.setPen(QPen(Qt::darkBlue, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius * 0.8, radius * 0.8);
    // The handle starts 0.6 of the radius along both axes, about 0.85 from the centre, just
    // outside the ring drawn at 0.8.
    painter.drawLine(centre + QPointF(radius * 0.6, radius * 0.6), centre + QPointF(radius * 1.4, radius * 1.4));
    return frame;
}

} // namespace

BEGIN_COMMAND_MAP(CWaitWindow, CDialog)
    ON_COMMAND(IDC_STOP, OnStop)
END_COMMAND_MAP()

CWaitWindow::CWaitWindow(std::atomic<bool>* pWaiting) : m_pWaiting(pWaiting) {}

BOOL CWaitWindow::CreateHidden() { return CreateDialogWindow(nullptr, false); }

BOOL CWaitWindow::BuildTemplate(UINT, QWidget* pDialog)
{
    pDialog->setWindowFlag(Qt::Tool);
    pDialog->setWindowTitle(QString());
    pDialog->resize(320, 100);
    // Nine points on this screen, as the window system rounds them.
    CClientDC dc(this);
    m_font = QFont(QString::fromUtf8("ＭＳ Ｐゴシック"));
    // There are 72 points to the inch and the division drops the fraction: 120 dpi gives 9 * 120 /
    // 72 = 15 pixels, 100 dpi gives 12.
    m_font.setPixelSize(kPointSize * dc.GetDeviceCaps(LOGPIXELSY) / 72);
    const QFontMetrics metrics(m_font);
    // Positions below count in average character widths and line heights, so the layout grows with
    // the font. With w = 6 and h = 12 the window is 384 by 108 pixels.
    const int w = metrics.averageCharWidth();
    const int h = metrics.height() + metrics.leading();
    pDialog->setFixedSize(64 * w, 9 * h);
    const auto place = [&](QWidget* control, UINT nID, int left, int top, int right, int bottom) {
        // The control's number becomes its object name, by which ShowFrame finds the animation
        // label again.
        control->setObjectName(QString::number(nID));
        control->setGeometry(left * w, top * h, (right - left) * w, (bottom - top) * h);
    };
    auto* stop = new QPushButton(QString::fromUtf8("中止(&S)"), pDialog);
    stop->setDefault(true);
    stop->setFont(m_font);
    place(stop, IDC_STOP, 25, 4, 40, 6);
    auto* message = new QLabel(QString::fromUtf8("ただいま検索中です。しばらくお待ちください。"), pDialog);
    message->setFont(m_font);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(message, IDC_MESSAGE, 3, 1, 50, 3);
    auto* animation = new QLabel(pDialog);
    animation->setAlignment(Qt::AlignCenter);
    place(animation, IDC_ANIMATION, 51, 1, 61, 6);
    // Comes after the label has been placed, because the frame is drawn to the label's size.
    m_nFrame = 0;
    ShowFrame();
    return TRUE;
}

void CWaitWindow::Animate(std::chrono::steady_clock::time_point now)
{
    // Frames missed during a long gap are not made up: the animation moves on by one and counts
    // its time from now.
    if (now - m_lastFrame < kFrameInterval)
        return;
    m_lastFrame = now;
    m_nFrame = (m_nFrame + 1) % kFrameCount;
    ShowFrame();
}

void CWaitWindow::ShowFrame()
{
    if (auto* animation = GetWidget() ? GetWidget()->findChild<QLabel*>(QString::number(IDC_ANIMATION)) : nullptr)
        animation->setPixmap(AnimationFrame(m_nFrame, animation->size()));
}

void CWaitWindow::OnStop() { *m_pWaiting = false; }

// ---------------------------------------------------------------------------

CUIThread::CUIThread(std::atomic<bool>* pWaiting) : m_pWaiting(pWaiting) {}

CUIThread::~CUIThread() { CloseWaitWindow(); }

BOOL CUIThread::InitInstance()
{
    m_pWindow = std::make_unique<CWaitWindow>(m_pWaiting);
    if (m_pWindow->CreateHidden())
        return TRUE;
    // A window that could not be made is dropped, so the later calls find a null pointer and leave
    // it alone.
    m_pWindow.reset();
    return FALSE;
}

void CUIThread::ShowWaitWindow()
{
    *m_pWaiting = true;
    // The flag is already set here, so a search can run without the window.
    if (!m_pWindow || !m_pWindow->GetSafeHwnd())
        return;
    m_pWindow->CenterWindow();
    // Above the main window, whose input it holds off while a search runs.
    m_pWindow->GetWidget()->setWindowModality(Qt::ApplicationModal);
    // Has to follow the modality, which Qt takes up when a window is shown.
    m_pWindow->ShowWindow(SW_SHOW);
    m_pWindow->GetWidget()->raise();
    // Forgets the last search's pump time; otherwise the 50 ms limit could make this first Pump
    // return without painting.
    m_lastPump = {};
    Pump();
}

void CUIThread::HideWaitWindow()
{
    if (m_pWindow && m_pWindow->GetSafeHwnd())
        m_pWindow->ShowWindow(SW_HIDE);
}

void CUIThread::CloseWaitWindow()
{
    if (m_pWindow && m_pWindow->GetSafeHwnd())
        m_pWindow->DestroyWindow();
    m_pWindow.reset();
}

void CUIThread::Pump()
{
    if (!m_pWindow || !m_pWindow->IsWindowVisible())
        return;
    const auto now = std::chrono::steady_clock::now();
    // Keeps calls between rows cheap: most of the work is done only when 50 ms have passed.
    if (now - m_lastPump < kPumpInterval)
        return;
    m_lastPump = now;
    // A named object, so that it lasts until the function returns and covers the event processing
    // below.
    const CHeldPostedMessages held;
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    // Tested again because a handler run by processEvents may have closed the window.
    if (m_pWindow)
        m_pWindow->Animate(now);
}
