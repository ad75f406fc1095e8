/*
 * Draws two arrow buttons that step a position through a range and keeps the text of a
 * neighbouring widget, the buddy, in line with it. CSpinWidget holds the range, the position and
 * the buddy; CSpinButtonCtrl only forwards to it. A button press or an arrow key in the buddy ends
 * in Step, which reads the current position, asks the parent, stores and shows the new one, and
 * then sends the scroll message. With UDS_SETBUDDYINT the buddy's text counts before the stored
 * position, so what the user types there is where the next step starts.
 */
#include "spinbuttonctrl.h"

#include "controlnotify.h"
#include "controltext.h"
#include "wndwidget.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cstdlib>
#include <string>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {

// The position as the buddy shows it: "-12,345" or, without separators,
// "-12345".
std::string FormatPosition(int pos, bool thousands)
{
    // Widened first, since the absolute value of the smallest int does not fit an int.
    std::string digits = std::to_string(std::abs(static_cast<long long>(pos)));
    // Commas go in from the right, so the places further left stay valid: 1234567 becomes 1234,567
    // and then 1,234,567. The sign is added last and never counts as a digit.
    if (thousands)
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
            digits.insert(static_cast<size_t>(at), 1, ',');
    return pos < 0 ? "-" + digits : digits;
}

// A whole number with or without separators; false for anything else.
bool ParsePosition(const CString& text, int& pos)
{
    std::string digits;
    for (const char ch : text.str())
        if (ch != ',')
            digits += ch;
    const char* begin = digits.c_str();
    char* end = nullptr;
    const long value = std::strtol(begin, &end, 10);
    // Rejects text without digits, anything after the number and values outside 32 bits; pos is
    // left as it was.
    if (end == begin || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    pos = static_cast<int>(value);
    return true;
}

} // namespace

class CSpinWidget : public CWndWidget<QWidget> {
public:
    CSpinWidget(CWnd* pWnd, DWORD dwStyle, QWidget* pParent) : CWndWidget<QWidget>(pWnd, false, pParent), m_dwStyle(dwStyle)
    {
        SetDeclaredStyle(this, dwStyle);
        const bool horizontal = (dwStyle & UDS_HORZ) != 0;
        // The up button is added first, so right-to-left puts it on the right and top-to-bottom
        // puts it on top.
        auto* layout = new QBoxLayout(horizontal ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (const int direction : {1, -1}) {
            auto* button = new QToolButton(this);
            button->setObjectName(direction > 0 ? "up" : "down");
            button->setArrowType(horizontal ? (direction > 0 ? Qt::RightArrow : Qt::LeftArrow)
                                            : (direction > 0 ? Qt::UpArrow : Qt::DownArrow));
            button->setAutoRepeat(true);
            // A click leaves the keyboard focus where it is, for instance in the buddy.
            button->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(button);
            // A step as the button goes down and as it repeats; the end
            // when it is let go.
            connect(button, &QToolButton::pressed, this, [this, direction] { Step(direction); });
            connect(button, &QToolButton::released, this, [this, button] {
                // An auto-repeating button also emits released before each repeated press, while
                // it is still down; without this test every repeat would send SB_ENDSCROLL.
                if (!button->isDown())
                    Scrolled(SB_ENDSCROLL, 0);
            });
        }
        FindAutoBuddy();
    }
    ~CSpinWidget() override { WidgetGone(); }

    QWidget* Buddy()
    {
        FindAutoBuddy();
        return m_pBuddy;
    }

    // Any call, even with null, ends the automatic search for good. The filter is taken off the
    // old buddy so that its arrow keys no longer step this control.
    void SetBuddy(QWidget* buddy)
    {
        if (m_pBuddy)
            m_pBuddy->removeEventFilter(this);
        m_bBuddyChosen = true;
        m_pBuddy = buddy;
        if (buddy && (m_dwStyle & UDS_ARROWKEYS))
            buddy->installEventFilter(this);
    }

    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }

    void SetRange(int lower, int upper)
    {
        m_nLower = lower;
        m_nUpper = upper;
        // The buddy's text is not rewritten here. If it shows 80 and the range becomes 0..50, the
        // position is 50 and Pos reports an error until the text is in range again.
        m_nPos = Clamped(m_nPos);
    }

    int SetPos(int pos)
    {
        const int previous = std::exchange(m_nPos, Clamped(pos));
        ShowInBuddy();
        return previous;
    }

    // The position, read from the buddy when it shows it.
    int Pos(bool& error)
    {
        error = false;
        QWidget* buddy = (m_dwStyle & UDS_SETBUDDYINT) ? Buddy() : nullptr;
        if (!buddy)
            return m_nPos;
        int shown = 0;
        // Text outside the range is an error, not clamped: 250 in 0..100 leaves the last good
        // position in place.
        error = !ParsePosition(GetControlText(buddy), shown) || shown != Clamped(shown);
        if (!error)
            m_nPos = shown;
        return m_nPos;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pBuddy && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? 1 : -1);
                // The key is consumed, so the buddy does not act on it as well.
                return true;
            }
        }
        return CWndWidget<QWidget>::eventFilter(watched, event);
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange)
            FindAutoBuddy();
        return CWndWidget<QWidget>::event(event);
    }

private:
    // The control made just before this one, once it has a parent: a
    // dialog may lay its controls out, and so give them their parent,
    // after making them.
    void FindAutoBuddy()
    {
        if (m_bBuddyChosen || !(m_dwStyle & UDS_AUTOBUDDY) || !parentWidget())
            return;
        QWidget* previous = nullptr;
        // Children stand in the order they were added, so the last widget before this one is the
        // buddy: with label, edit, spin it is the edit. When none precedes it, later calls search
        // again.
        for (QObject* sibling : parentWidget()->children()) {
            if (sibling == this)
                break;
            if (sibling->isWidgetType())
                previous = static_cast<QWidget*>(sibling);
        }
        if (previous)
            SetBuddy(previous);
    }

    int Clamped(int pos) const
    {
        // The range may run downwards, as 100..0 does, but std::clamp needs its lower bound first.
        return std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    }

    void ShowInBuddy()
    {
        if (QWidget* buddy = (m_dwStyle & UDS_SETBUDDYINT) ? Buddy() : nullptr)
            SetControlText(buddy, FormatPosition(m_nPos, !(m_dwStyle & UDS_NOTHOUSANDS)).c_str());
    }

    void Scrolled(UINT code, int pos)
    {
        SendToParent(this, m_dwStyle & UDS_HORZ ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)));
    }

    // One step towards the upper end (1) or the lower (-1).
    void Step(int direction)
    {
        bool error = false;
        // The error is ignored: with unreadable text the step starts from the last good position.
        const int pos = Pos(error);
        NMUPDOWN info{};
        info.iPos = pos;
        // The up arrow goes towards m_nUpper, so in the range 100..0 it gives -1.
        info.iDelta = m_nUpper >= m_nLower ? direction : -direction;
        // The parent's handler may destroy this widget; the members are touched again only if it
        // still exists.
        const QPointer<CSpinWidget> self(this);
        if (NotifyParent(this, UDN_DELTAPOS, info.hdr) || !self)
            return;
        const int low = std::min(m_nLower, m_nUpper);
        const int high = std::max(m_nLower, m_nUpper);
        int next = pos + (m_nUpper >= m_nLower ? direction : -direction);
        // In 0..10, a step up from 10 gives 11, which becomes 0 with UDS_WRAP and 10 without. In
        // the second case nothing has changed and no scroll message goes out.
        if (next > high)
            next = m_dwStyle & UDS_WRAP ? low : high;
        else if (next < low)
            next = m_dwStyle & UDS_WRAP ? high : low;
        if (next == pos)
            return;
        // Position and text are set before the message, because a parent that calls GetPos in its
        // handler has the buddy read again; old text would bring the old position back.
        m_nPos = next;
        ShowInBuddy();
        Scrolled(SB_THUMBPOSITION, next);
    }

    const DWORD m_dwStyle;
    int m_nLower = 100;
    int m_nUpper = 0;
    int m_nPos = 0;
    // Turns null when the buddy is destroyed, after which the stored position is used.
    QPointer<QWidget> m_pBuddy;
    bool m_bBuddyChosen = false;
};

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID);
}

QWidget* CSpinButtonCtrl::NewWidget(QWidget* pParent, DWORD dwStyle) { return new CSpinWidget(nullptr, dwStyle, pParent); }

QWidget* CSpinButtonCtrl::CreateWidget(const CREATESTRUCT& cs, QWidget* pParent)
{
    return new CSpinWidget(this, cs.style, pParent);
}

// CSpinWidget declares no Q_OBJECT, so qobject_cast cannot tell it apart; dynamic_cast can.
CSpinWidget* CSpinButtonCtrl::Spin() const { return dynamic_cast<CSpinWidget*>(GetWidget()); }

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    CSpinWidget* spin = Spin();
    if (!spin)
        return nullptr;
    // Read before the change; Buddy() may first find the automatic one, which is then the one
    // returned.
    CWnd* previous = CWnd::FromWidget(spin->Buddy());
    spin->SetBuddy(pWndBuddy ? pWndBuddy->GetWidget() : nullptr);
    return previous;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    CSpinWidget* spin = Spin();
    return spin ? CWnd::FromWidget(spin->Buddy()) : nullptr;
}

void CSpinButtonCtrl::SetRange(int nLower, int nUpper)
{
    if (CSpinWidget* spin = Spin())
        spin->SetRange(nLower, nUpper);
}

void CSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const
{
    const CSpinWidget* spin = Spin();
    nLower = spin ? spin->Lower() : 0;
    nUpper = spin ? spin->Upper() : 0;
}

int CSpinButtonCtrl::SetPos(int nPos)
{
    CSpinWidget* spin = Spin();
    return spin ? spin->SetPos(nPos) : 0;
}

int CSpinButtonCtrl::GetPos() const
{
    CSpinWidget* spin = Spin();
    // Stays true without a widget, so the answer is then 0 with the high word set. A position of
    // -5 comes back as 65531, and the caller must read the low word as signed.
    bool error = true;
    const int pos = spin ? spin->Pos(error) : 0;
    return static_cast<int>(MAKELONG(static_cast<WORD>(pos), error ? 1 : 0));
}
