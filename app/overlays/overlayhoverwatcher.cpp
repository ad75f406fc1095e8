#include "overlayhoverwatcher.h"

#include "overlaycontainer.h"

#include "app/map/kivmap.h"
#include "platform/win/cursor.h"
#include "platform/win/tipwnd.h"

#include <QTimer>

COverlayHoverWatcher::COverlayHoverWatcher(COverlayContainer* container) : m_pContainer(container) {}

COverlayHoverWatcher::~COverlayHoverWatcher() { Stop(); }

void COverlayHoverWatcher::Start()
{
    if (m_pTip)
        return;
    m_pTip = std::make_unique<CTipWnd>();
    m_pTip->Create(m_pContainer->GetMap(), 0);
    m_bShown = false;
    Rest(m_pContainer->GetCursorPoint());
    m_pTimer = std::make_unique<QTimer>();
    m_pTimer->setSingleShot(true);
    QObject::connect(m_pTimer.get(), &QTimer::timeout, [this] { m_pTimer->start(Step()); });
    m_pTimer->start(kRestMs);
}

void COverlayHoverWatcher::Stop()
{
    m_pTimer.reset();
    if (m_pTip) {
        m_pTip->DestroyWindow();
        m_pTip.reset();
    }
    m_bShown = false;
}

void COverlayHoverWatcher::Rest(const CPoint& from)
{
    m_state = State::resting;
    m_rested = from;
    m_nRests = 0;
    m_pShownObject = nullptr;
}

bool COverlayHoverWatcher::IsProgramInFront() const
{
    CWnd* active = CWnd::GetActiveWindow();
    CWnd* map = m_pContainer->GetMap();
    return active && map && map->GetSafeHwnd() && active == map->GetTopLevelParent();
}

CPoint COverlayHoverWatcher::CursorScreenPoint() const
{
    CPoint point;
    GetCursorPos(&point);
    return point;
}

int COverlayHoverWatcher::Step()
{
    if (!m_pTip)
        return kRestMs;
    const CPoint cursor = m_pContainer->GetCursorPoint();
    switch (m_state) {
    case State::resting: {
        if (cursor != m_rested) {
            Rest(cursor);
            return kRestMs;
        }
        if (++m_nRests < kRestsBeforeTip)
            return kRestMs;
        Rest(cursor);
        if (!m_pTip->GetSafeHwnd() || !IsProgramInFront())
            return kRestMs;
        IOverlayObject* object = m_pContainer->ObjectForTip(cursor);
        if (!object)
            return kRestMs;
        const CString text = object->GetTipText();
        if (text.IsEmpty())
            return kRestMs;
        const CPoint screen = CursorScreenPoint();
        m_pTip->SetText(text, screen.x, screen.y);
        m_bShown = true;
        m_state = State::showing;
        m_pShownObject = object;
        return kPollMs;
    }
    case State::showing:
        if (m_pContainer->ObjectForTip(cursor) == m_pShownObject)
            return kPollMs;
        m_state = State::hiding;
        return kHideDelayMs;
    case State::hiding:
        m_pTip->Hide();
        m_bShown = false;
        Rest(cursor);
        return kRestMs;
    }
    return kRestMs;
}
