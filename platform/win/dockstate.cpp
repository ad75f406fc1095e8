/*
 * Saves the arrangement of a frame's control bars to the application profile and brings it back.
 * GetDockState copies the live bars into a CDockState, SaveState writes that as one summary
 * section plus one section per bar, and LoadState and SetDockState go the opposite way. The
 * arrangement is held twice: as Qt's own layout blob, which is preferred, and as a dock side per
 * bar for when the blob is missing or refused.
 */
#include "dockstate.h"

#include "commandids.h"
#include "framewnd.h"
#include "winapp.h"

#include <QtCore/QByteArray>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolBar>

namespace {

// More bars than a frame could hold means a damaged count.
constexpr int kMaxBars = 256;
// restoreState refuses a layout saved under another number, so changing this discards stored
// layouts and falls back to the dock sides.
constexpr int kLayoutVersion = 1;

CString SummarySection(const char* lpszProfileName) { return CString(lpszProfileName) + "-Summary"; }

CString BarSection(const char* lpszProfileName, int nIndex)
{
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, nIndex);
    return section;
}

// Relies on the left and right identifiers lying between those of top and bottom.
bool IsDockBarID(UINT nID) { return nID >= AFX_IDW_DOCKBAR_TOP && nID <= AFX_IDW_DOCKBAR_BOTTOM; }

UINT DockBarOf(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::TopToolBarArea:
        return AFX_IDW_DOCKBAR_TOP;
    case Qt::BottomToolBarArea:
        return AFX_IDW_DOCKBAR_BOTTOM;
    case Qt::LeftToolBarArea:
        return AFX_IDW_DOCKBAR_LEFT;
    case Qt::RightToolBarArea:
        return AFX_IDW_DOCKBAR_RIGHT;
    default:
        return 0;
    }
}

} // namespace

void CDockState::Clear()
{
    m_arrBarInfo.clear();
    m_strLayout.Empty();
}

void CDockState::SaveState(const char* lpszProfileName) const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const CString summary = SummarySection(lpszProfileName);
    // A null entry deletes the whole section, so no stale keys survive beneath the new ones.
    app->WriteProfileString(summary, nullptr, nullptr);
    app->WriteProfileInt(summary, "Bars", static_cast<int>(m_arrBarInfo.size()));
    app->WriteProfileString(summary, "Layout", m_strLayout);
    int index = 0;
    for (const CBarInfo& info : m_arrBarInfo) {
        const CString section = BarSection(lpszProfileName, index++);
        app->WriteProfileString(section, nullptr, nullptr);
        app->WriteProfileInt(section, "BarID", static_cast<int>(info.nBarID));
        app->WriteProfileInt(section, "Visible", info.bVisible ? 1 : 0);
        app->WriteProfileInt(section, "Floating", info.bFloating ? 1 : 0);
        app->WriteProfileInt(section, "DockBar", static_cast<int>(info.nDockBarID));
    }
    // Sections of bars that were there before go.
    for (;; ++index) {
        const CString section = BarSection(lpszProfileName, index);
        // Continues from the first index not written and stops at the first section without a
        // BarID. If five bars were stored and three are saved now, sections 3 and 4 are erased and
        // 5 ends the loop.
        if (app->GetProfileInt(section, "BarID", 0) == 0)
            break;
        app->WriteProfileString(section, nullptr, nullptr);
    }
}

// Clears first, so a missing application or a count outside 1 to kMaxBars leaves an empty state,
// which LoadBarState takes as nothing saved.
void CDockState::LoadState(const char* lpszProfileName)
{
    Clear();
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const CString summary = SummarySection(lpszProfileName);
    const int count = static_cast<int>(app->GetProfileInt(summary, "Bars", 0));
    if (count <= 0 || count > kMaxBars)
        return;
    m_strLayout = app->GetProfileString(summary, "Layout", "");
    for (int index = 0; index < count; ++index) {
        const CString section = BarSection(lpszProfileName, index);
        CBarInfo info;
        info.nBarID = app->GetProfileInt(section, "BarID", 0);
        // One missing section loses only its own bar; the others are still read.
        if (info.nBarID == 0)
            continue;
        info.bVisible = app->GetProfileInt(section, "Visible", 1) != 0;
        info.bFloating = app->GetProfileInt(section, "Floating", 0) != 0;
        const UINT dockBar = app->GetProfileInt(section, "DockBar", 0);
        // A value that names no dock bar becomes 0, which SetDockState reads as no side to dock
        // to.
        info.nDockBarID = IsDockBarID(dockBar) ? dockBar : 0;
        m_arrBarInfo.push_back(info);
    }
}

// ---------------------------------------------------------------------------
// The frame's side

void CFrameWnd::GetDockState(CDockState& state) const
{
    state.Clear();
    const auto* window = static_cast<const QMainWindow*>(GetWidget());
    if (!window)
        return;
    for (const CControlBar* bar : m_listControlBars) {
        CDockState::CBarInfo info;
        info.nBarID = static_cast<UINT>(bar->GetDlgCtrlID());
        info.bVisible = bar->IsVisible();
        info.bFloating = bar->IsFloating();
        if (const QToolBar* tool = bar->GetToolBarWidget(); tool && !info.bFloating)
            info.nDockBarID = DockBarOf(window->toolBarArea(tool));
        state.m_arrBarInfo.push_back(info);
    }
    // The blob is binary, so it is stored as hex digits that fit a profile string; SetDockState
    // decodes it.
    state.m_strLayout = CString(window->saveState(kLayoutVersion).toHex().toStdString());
}

void CFrameWnd::SetDockState(const CDockState& state)
{
    auto* window = static_cast<QMainWindow*>(GetWidget());
    if (!window)
        return;
    const QByteArray layout = QByteArray::fromHex(QByteArray(state.m_strLayout.GetString()));
    // Qt matches tool bars by objectName, so the bars must exist before this call.
    const bool arranged = !layout.isEmpty() && window->restoreState(layout, kLayoutVersion);
    // Once set the flag stays set, even if a later state cannot be restored.
    m_bBarsArranged = m_bBarsArranged || arranged;
    for (const CDockState::CBarInfo& info : state.m_arrBarInfo) {
        CControlBar* bar = GetControlBar(info.nBarID);
        if (!bar)
            continue;
        // Docking by side would disturb a layout Qt has just restored, so it is only the fallback.
        // Visibility is applied in both cases, and bars the frame no longer has are skipped above.
        if (!arranged && info.nDockBarID != 0)
            DockControlBar(bar, info.nDockBarID);
        ShowControlBar(bar, info.bVisible, FALSE);
    }
    RecalcLayout();
}

void CFrameWnd::SaveBarState(const char* lpszProfileName) const
{
    CDockState state;
    GetDockState(state);
    state.SaveState(lpszProfileName);
}

void CFrameWnd::LoadBarState(const char* lpszProfileName)
{
    CDockState state;
    state.LoadState(lpszProfileName);
    // With nothing stored, as on a first run, the bars stay as the frame created them.
    if (!state.m_arrBarInfo.empty())
        SetDockState(state);
}
