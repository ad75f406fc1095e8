/*
 * Keeps a vector of buttons in step with the actions of a Qt tool bar and turns clicks into
 * commands. SetButtons fills both in the same order; later calls find a button by its index in the
 * vector and carry its style, text and picture over to its action. A triggered action looks up its
 * button again and sends WM_COMMAND through the bar's own window. OnUpdateCmdUI goes the other
 * way: it offers the buttons to the update handlers through CToolCmdUI, which writes their answers
 * back with SetButtonStyle.
 */
#include "toolbar.h"

#include "cmdui.h"
#include "framewnd.h"
#include "statustips.h"
#include "wndinternal.h"

#include "platform/gdi/bitmap.h"
#include "platform/text/cp932.h"

#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QToolBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// A button as an update handler sees it.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CToolBar*>(m_pOther);
        // Starting from the present style keeps the check and hidden bits; only the disabled bit
        // is decided here.
        const UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
        bar->SetButtonStyle(static_cast<int>(m_nIndex), bOn ? style : style | TBBS_DISABLED);
    }

    // 1 checks, 2 is indeterminate and other values clear both bits. A disabled button (0x0400)
    // given 1 ends as 0x0502: disabled, checked and a check box.
    void SetCheck(int nCheck) override
    {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1)
            style |= TBBS_CHECKED;
        else if (nCheck == 2)
            style |= TBBS_INDETERMINATE;
        // The check-box bit is added because ApplyStyle makes the action checkable only with it,
        // and an action that is not checkable shows no check.
        bar->SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
    }

    // A button's text is its own.
    void SetText(const char*) override {}
};

} // namespace

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateBar(pParentWnd, dwStyle, nID); }

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, const RECT&, UINT nID)
{
    return CreateBar(pParentWnd, dwStyle, nID);
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    QToolBar* tool = GetToolBarWidget();
    if (!tool)
        return FALSE;
    // Deleting from the end moves no other button, and DeleteButton also frees the Qt action
    // behind each entry.
    while (!m_buttons.empty())
        DeleteButton(GetCount() - 1);
    for (int i = 0; i < nIDCount; ++i) {
        // Without an array every identifier is 0, so the bar gets nIDCount separators.
        const UINT nID = lpIDArray ? lpIDArray[i] : 0;
        Button button{nID, nID == ID_SEPARATOR ? static_cast<UINT>(TBBS_SEPARATOR) : TBBS_BUTTON, CString(), nullptr};
        if (nID == ID_SEPARATOR) {
            button.action = tool->addSeparator();
        } else {
            button.action = tool->addAction(QString());
            QAction* action = button.action;
            action->setStatusTip(PromptOf(GetDockingFrame(), nID));
            // The action is captured, not an index or a Button pointer, since deletions shift the
            // indexes and a growing vector moves its elements. With tool as the context object,
            // the connection ends when the tool bar is destroyed.
            QObject::connect(action, &QAction::triggered, tool, [this, action] {
                const CDispatchGuard guard;
                // The command as it is now: SetButtonInfo may have changed it.
                const auto pressed = std::find_if(m_buttons.begin(), m_buttons.end(),
                                                  [action](const Button& b) { return b.action == action; });
                if (pressed == m_buttons.end())
                    return;
                // Qt has already toggled the action when it reports the click, so the stored style
                // catches up here. This comes before the command is sent: its handler may ask for
                // the style, or may change the buttons and leave pressed dangling.
                if (pressed->nStyle & TBBS_CHECKBOX) {
                    const UINT checked = pressed->action->isChecked() ? TBBS_CHECKED : 0u;
                    pressed->nStyle = (pressed->nStyle & ~TBBS_CHECKED) | checked;
                }
                SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(pressed->nID), BN_CLICKED),
                            static_cast<LPARAM>(GetSafeHwnd()));
            });
        }
        m_buttons.push_back(button);
        // A size set earlier reaches new buttons here, as SetSizes itself goes over only the
        // buttons present at the time.
        ApplySize(m_buttons.back());
    }
    return TRUE;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_buttons[static_cast<size_t>(nIndex)].nID;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    // Separators are passed over even if SetButtonInfo gave them an identifier; of several buttons
    // with the same command, the first is found.
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[static_cast<size_t>(i)].nID == nIDFind && !(m_buttons[static_cast<size_t>(i)].nStyle & TBBS_SEPARATOR))
            return i;
    return -1;
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_buttons[static_cast<size_t>(nIndex)].nStyle;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Button& button = m_buttons[static_cast<size_t>(nIndex)];
    // The separator bit stays as SetButtons made it, because the kind of Qt action was fixed then.
    // A plain button given 0x0003 therefore ends as 0x0002.
    button.nStyle = (nStyle & ~TBBS_SEPARATOR) | (button.nStyle & TBBS_SEPARATOR);
    ApplyStyle(button);
}

void CToolBar::ApplyStyle(const Button& button) const
{
    QAction* action = button.action;
    if (!action || (button.nStyle & TBBS_SEPARATOR))
        return;
    action->setCheckable(button.nStyle & TBBS_CHECKBOX);
    // Checkable has to be set before this for the check to take. setChecked emits toggled but not
    // triggered, so an update from a handler sends no command.
    action->setChecked(button.nStyle & TBBS_CHECKED);
    action->setEnabled(!(button.nStyle & TBBS_DISABLED));
    action->setVisible(!(button.nStyle & TBBS_HIDDEN));
}

BOOL CToolBar::SetButtonText(int nIndex, const char* lpszText)
{
    if (nIndex < 0 || nIndex >= GetCount() || !m_buttons[static_cast<size_t>(nIndex)].action)
        return FALSE;
    Button& button = m_buttons[static_cast<size_t>(nIndex)];
    button.text = lpszText;
    // The CP932 text stays in the button for GetButtonText; only Qt gets the converted copy.
    button.action->setText(QString::fromStdString(platform::text::Cp932ToUtf8(button.text.view())));
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return {};
    return m_buttons[static_cast<size_t>(nIndex)].text;
}

BOOL CToolBar::SetButtonControl(int nIndex, CWnd* pControl)
{
    QToolBar* tool = GetToolBarWidget();
    if (!tool || !pControl || !pControl->GetWidget() || nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Button& button = m_buttons[static_cast<size_t>(nIndex)];
    if (!(button.nStyle & TBBS_SEPARATOR) || !button.action)
        return FALSE;
    QAction* separator = button.action;
    // The control goes in before the separator while that still marks the place. The entry keeps
    // its TBBS_SEPARATOR style, so styling, sizing, images and command updates all pass over it.
    // The new action owns the control's widget.
    button.action = tool->insertWidget(separator, pControl->GetWidget());
    tool->removeAction(separator);
    delete separator;
    return TRUE;
}

BOOL CToolBar::DeleteButton(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    const auto at = m_buttons.begin() + nIndex;
    if (QToolBar* tool = GetToolBarWidget(); tool && at->action) {
        // removeAction only detaches the action from the bar, so it is deleted as well, which also
        // ends its click connection. Buttons after this one move down by one index.
        tool->removeAction(at->action);
        delete at->action;
    }
    m_buttons.erase(at);
    return TRUE;
}

// On a separator the identifier and image are stored, but ShowImage and ApplyStyle leave its
// action alone.
void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Button& button = m_buttons[static_cast<size_t>(nIndex)];
    button.nID = nID;
    button.iImage = iImage;
    if (button.action && !(nStyle & TBBS_SEPARATOR))
        button.action->setStatusTip(PromptOf(GetDockingFrame(), nID));
    ShowImage(button);
    SetButtonStyle(nIndex, nStyle);
}

int CToolBar::AddBitmap(int nNumButtons, CBitmap* pBitmap)
{
    if (!pBitmap || !pBitmap->IsCreated() || nNumButtons <= 0 || pBitmap->GetImage()->width() < nNumButtons)
        return -1;
    const QImage& strip = *pBitmap->GetImage();
    // The test above makes this at least 1. A remainder is left out at the right: 100 pixels for 3
    // buttons give 33 each, and the last column is not used.
    const int width = strip.width() / nNumButtons;
    // Taken before the images are appended: with 5 already there, adding 3 returns 5 and the new
    // ones are 5 to 7.
    const int first = GetImageCount();
    for (int i = 0; i < nNumButtons; ++i) {
        // The conversion gives four bytes a pixel, as the QRgb access below needs, and an alpha
        // channel to hold the transparency.
        QImage image = strip.copy(i * width, 0, width, strip.height()).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (qRed(line[x]) == 192 && qGreen(line[x]) == 192 && qBlue(line[x]) == 192)
                    line[x] = qRgba(0, 0, 0, 0);
        }
        m_images.push_back(std::move(image));
    }
    // Buttons given these images before they came show them now.
    for (const Button& button : m_buttons)
        ShowImage(button);
    return first;
}

void CToolBar::ShowImage(const Button& button) const
{
    if (!button.action || (button.nStyle & TBBS_SEPARATOR))
        return;
    // An index with no image yields an empty icon, and the button falls back to its text.
    const bool shown = button.iImage >= 0 && button.iImage < GetImageCount();
    button.action->setIcon(shown ? QIcon(QPixmap::fromImage(m_images[static_cast<size_t>(button.iImage)])) : QIcon());
}

BOOL CToolBar::SetButtonData(int nIndex, DWORD_PTR dwData)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    m_buttons[static_cast<size_t>(nIndex)].dwData = dwData;
    return TRUE;
}

DWORD_PTR CToolBar::GetButtonData(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return 0;
    return m_buttons[static_cast<size_t>(nIndex)].dwData;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = CSize(sizeButton.cx, sizeButton.cy);
    // Without images the icon size is not applied, nor kept for later, so AddBitmap has to come
    // before SetSizes for it to count.
    if (QToolBar* tool = GetToolBarWidget(); tool && !m_images.empty())
        tool->setIconSize(QSize(sizeImage.cx, sizeImage.cy));
    for (const Button& button : m_buttons)
        ApplySize(button);
}

void CToolBar::ApplySize(const Button& button) const
{
    QToolBar* tool = GetToolBarWidget();
    if (!tool || !button.action || (button.nStyle & TBBS_SEPARATOR))
        return;
    if (QWidget* widget = tool->widgetForAction(button.action))
        widget->setMinimumSize(m_sizeButton.cx, m_sizeButton.cy);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    // CToolCmdUI casts this pointer back to CToolBar to reach the button at m_nIndex.
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const Button& button = m_buttons[state.m_nIndex];
        if (button.nStyle & TBBS_SEPARATOR)
            continue;
        state.m_nID = button.nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
        // A handler may have added or deleted buttons, so the limit is read again and the button
        // reference is not used after DoUpdate. If 10 buttons shrink to 6 while index 7 is
        // updated, the loop ends there.
        state.m_nIndexMax = static_cast<UINT>(GetCount());
    }
}
