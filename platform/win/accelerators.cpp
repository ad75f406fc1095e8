/*
 * Turns key presses into WM_COMMAND messages for a frame. Each key becomes a QShortcut whose
 * handler first runs the command's update handler against a probe item, so the enabled state is
 * the one at the moment of the press, not at installation.
 */
#include "accelerators.h"

#include "cmdtarget.h"
#include "framewnd.h"

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtWidgets/QWidget>

namespace {

// An item that only notes what the update handler made of it.
class CEnableProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const char*) override {}
    BOOL m_bEnabled = TRUE;
};

} // namespace

BOOL IsCommandEnabled(CFrameWnd* pFrame, UINT nID)
{
    CEnableProbe probe;
    probe.m_nID = nID;
    probe.DoUpdate(pFrame, TRUE);
    return probe.m_bEnabled;
}

void InstallAccelerators(CFrameWnd* pFrame, std::span<const CAccelKey> keys, CWnd* pHeardOn)
{
    QWidget* window = pHeardOn ? pHeardOn->GetWidget() : pFrame->GetWidget();
    if (!window)
        return;
    for (const CAccelKey& key : keys) {
        // The window is the shortcut's parent and deletes it; pFrame is held as a bare pointer, so
        // the frame must outlive the shortcuts.
        auto* shortcut = new QShortcut(QKeySequence(key.key), window);
        shortcut->setContext(Qt::WindowShortcut);
        // Copied by value because the caller's key array need not outlive this call.
        const UINT nID = key.nID;
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [pFrame, nID] {
            if (IsCommandEnabled(pFrame, nID))
                pFrame->SendMessage(WM_COMMAND, nID);
        });
    }
}
