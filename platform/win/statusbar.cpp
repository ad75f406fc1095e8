/*
 * Keeps a record for each pane beside its QLabel in a Qt status bar, and brings the label up to
 * date from the record after each change. Setters write the record and then call ShowPane, the one
 * place that turns style bits and text into what is seen. On an update pass, OnUpdateCmdUI offers
 * the panes to their handlers through CStatusCmdUI, whose calls come back as SetPaneStyle and
 * SetPaneText. The widget has to exist before SetIndicators, which otherwise returns FALSE.
 */
#include "statusbar.h"

#include "cmdui.h"
#include "framewnd.h"
#include "wndwidget.h"

#include "platform/text/cp932.h"
#include "platform/text/qtext.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// A pane as an update handler sees it.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        // The style is read back and one bit changed, so that the border, stretch and pop-out bits
        // survive the update.
        const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        bar->SetPaneStyle(static_cast<int>(m_nIndex), bOn ? style : style | SBPS_DISABLED);
    }

    void SetCheck(int nCheck) override
    {
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        const UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        // Any check state but 0 raises the pane; 0 lets ShowPane draw it sunken again.
        bar->SetPaneStyle(static_cast<int>(m_nIndex), nCheck ? style | SBPS_POPOUT : style);
    }

    void SetText(const char* lpszText) override
    {
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), lpszText);
    }
};

} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(pParentWnd, dwStyle, nID); }

QWidget* CStatusBar::CreateWidget(const CREATESTRUCT&, QWidget* pParent)
{
    auto* bar = new CWndWidget<QStatusBar>(this, false, pParent);
    bar->setSizeGripEnabled(false);
    return bar;
}

void CStatusBar::ClearPanes()
{
    auto* bar = static_cast<QStatusBar*>(GetWidget());
    for (const Pane& pane : m_panes) {
        // removeWidget only takes the label out of the bar and hides it; the label still exists
        // and has to be deleted here.
        bar->removeWidget(pane.label);
        delete pane.label;
    }
    m_panes.clear();
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    auto* bar = static_cast<QStatusBar*>(GetWidget());
    if (!bar || nIDCount < 0)
        return FALSE;
    // The texts are copied out first because ClearPanes empties the records they stand in.
    std::vector<std::pair<UINT, CString>> kept;
    for (const Pane& pane : m_panes)
        kept.emplace_back(pane.nID, pane.text);
    ClearPanes();
    for (int i = 0; i < nIDCount; ++i) {
        // Without an array every pane becomes a separator: a null array with a count of 3 gives
        // three, of which only the first stretches. A count of 0 leaves the bar without panes and
        // still succeeds.
        const UINT nID = lpIDArray ? lpIDArray[i] : ID_SEPARATOR;
        const UINT style = i == 0 && nID == ID_SEPARATOR ? SBPS_NOBORDERS | SBPS_STRETCH : SBPS_NORMAL;
        Pane pane{nID, style, 0, CString(), new QLabel(bar)};
        pane.label->setObjectName(QString::number(nID));
        // The message pane starts with the frame's idle text.
        if (i == 0 && nID == ID_SEPARATOR && GetDockingFrame())
            GetDockingFrame()->GetMessageString(AFX_IDS_IDLEMESSAGE, pane.text);
        // The search does not stop at a match, so among old panes with the same identifier the
        // last text wins. Separators share one identifier and would mix up their texts, hence they
        // are left out.
        for (const auto& [id, text] : kept)
            if (id == nID && nID != ID_SEPARATOR)
                pane.text = text;
        // The place of a label is settled here: stretching panes go to the left, where Qt's
        // temporary messages may cover them, the rest to the permanent right side. ShowPane does
        // not look at the stretch bit.
        if (style & SBPS_STRETCH)
            bar->addWidget(pane.label, 1);
        else
            bar->addPermanentWidget(pane.label);
        m_panes.push_back(pane);
        ShowPane(m_panes.back());
    }
    return TRUE;
}

void CStatusBar::ShowPane(const Pane& pane) const
{
    const bool shown = !(pane.nStyle & SBPS_DISABLED);
    const QString text = platform::text::ToQString(pane.text.view());
    // Only the label goes blank when disabled; the record keeps the text, which is still measured
    // below.
    pane.label->setText(shown ? text : QString());
    // The shape is set before measuring, since the frame's width depends on it.
    pane.label->setFrameShape(pane.nStyle & SBPS_NOBORDERS ? QFrame::NoFrame : QFrame::Panel);
    pane.label->setFrameShadow(pane.nStyle & SBPS_POPOUT ? QFrame::Raised : QFrame::Sunken);
    // An indicator is as wide as its text, shown or not, as its string sized it.
    const int textWidth = pane.label->fontMetrics().horizontalAdvance(text) + 2 * pane.label->frameWidth() + 4;
    // The larger demand wins: a text of 30 pixels in a 1 pixel frame needs 30 + 2 + 4 = 36, so a
    // cxWidth of 50 gives 50 and one of 20 gives 36. An empty text asks for nothing and leaves
    // cxWidth alone.
    pane.label->setMinimumWidth(std::max(pane.cxWidth, pane.text.IsEmpty() ? 0 : textWidth));
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    // The first match is the answer, so asking for ID_SEPARATOR finds the leftmost separator in
    // the list.
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<size_t>(i)].nID == nIDFind)
            return i;
    return -1;
}

BOOL CStatusBar::SetPaneText(int nIndex, const char* lpszNewText, BOOL)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.text = lpszNewText;
    ShowPane(pane);
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].text : CString();
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.nID = nID;
    pane.nStyle = nStyle;
    // A negative width counts as 0, which leaves the width to the text.
    pane.cxWidth = std::max(cxWidth, 0);
    pane.label->setObjectName(QString::number(nID));
    ShowPane(pane);
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        // The results are written for a bad index too, so the caller never reads unset variables.
        nID = nStyle = 0;
        cxWidth = 0;
        return;
    }
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    nID = pane.nID;
    nStyle = pane.nStyle;
    cxWidth = pane.cxWidth;
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nStyle : 0;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.nStyle = nStyle;
    ShowPane(pane);
}

// A pane is no command: it is never grayed for want of a handler, only by
// an update handler that disables it (the key indicators). A pane grayed
// for want of one would hide the text its update handler set.
void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    // m_nIndex is both the loop counter and the pane the handler's calls act on.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        if (state.m_nID == ID_SEPARATOR)
            continue;
        state.DoUpdate(pTarget, FALSE);
    }
}
