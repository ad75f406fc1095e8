#include "mpshovertips.h"

#include "genreobject.h"

#include "platform/win/cursor.h"
#include "platform/win/tipwnd.h"

#include <QtCore/QTimer>

CMPSHoverTips::CMPSHoverTips(CWnd* pMap, HitTest hitTest)
    : m_pMap(pMap), m_hitTest(std::move(hitTest)), m_pTip(std::make_unique<CTipWnd>()),
      m_pTimer(std::make_unique<QTimer>())
{
    if (m_pMap && m_pMap->GetSafeHwnd())
        m_pTip->Create(m_pMap, 0);
    m_pTimer->setSingleShot(true);
    QObject::connect(m_pTimer.get(), &QTimer::timeout, [this] { m_pTimer->start(Step()); });
    m_pTimer->start(kRestMs);
}

CMPSHoverTips::~CMPSHoverTips()
{
    m_pTimer.reset();
    if (m_pTip->GetSafeHwnd())
        m_pTip->DestroyWindow();
}

bool CMPSHoverTips::IsProgramInFront() const
{
    const CWnd* active = CWnd::GetActiveWindow();
    return active && m_pMap->GetSafeHwnd() && active == m_pMap->GetTopLevelParent();
}

CPoint CMPSHoverTips::CursorInMap() const
{
    CPoint point;
    GetCursorPos(&point);
    m_pMap->ScreenToClient(&point);
    return point;
}

int CMPSHoverTips::Step()
{
    // Without its window the tip has nowhere to show: the machine rests.
    if (!m_pTip->GetSafeHwnd())
        return kRestMs;
    switch (m_state) {
    case State::resting: {
        if (++m_nRests < kRestsBeforeLookUp)
            return kRestMs;
        m_nRests = 0;
        if (!IsProgramInFront())
            return kRestMs;
        const CGenreObject* object = m_hitTest(CursorInMap());
        if (!object || object->m_strInfo2.IsEmpty())
            return kRestMs;
        CPoint screen;
        GetCursorPos(&screen);
        m_pTip->SetText(object->m_strInfo2, screen.x, screen.y);
        m_bShown = true;
        m_pShownObject = object;
        m_state = State::showing;
        return kPollMs;
    }
    case State::showing:
        if (m_hitTest(CursorInMap()) == m_pShownObject)
            return kPollMs;
        m_state = State::hiding;
        return kHideDelayMs;
    case State::hiding:
        m_pTip->Hide();
        m_bShown = false;
        m_pShownObject = nullptr;
        m_state = State::resting;
        return kRestMs;
    }
    return kRestMs;
}
