/*
 * Holds the shelf and the message dialog that the map controls of a process share, and the list of
 * those controls. InitInstance starts with neither, InitSharedData builds both once, and
 * FreeSharedData drops them before the module ends. CBookSource forwards the engines' requests to
 * the module at each call, so it sees the pointers as they are then, null included.
 * BroadcastRedraw has the controls reload by message, not by a direct call.
 */
#include "kivcontrolmodule.h"

#include "insertmediadlg.h"
#include "kivbookshelf.h"

#include "platform/win/wnd.h"

namespace control98 {

namespace {

constexpr UINT IDS_INIFILE_VALUE = 501;
constexpr UINT IDS_INSTALLATION_KEY = 505;
constexpr UINT IDS_VALUE_GROUP = 506;

} // namespace

CKivControlModule::CKivControlModule(COleModuleState& module) : COleControlModule(module) {}

CKivControlModule::~CKivControlModule() = default;

BOOL CKivControlModule::InitInstance()
{
    const BOOL initialised = COleControlModule::InitInstance();
    m_bSharedDataBuilt = FALSE;
    if (initialised) {
        m_pBookShelf.reset();
        m_pMediaDlg.reset();
    }
    m_controlWindows.RemoveAll();
    return initialised;
}

int CKivControlModule::ExitInstance()
{
    FreeSharedData();
    return COleControlModule::ExitInstance();
}

BOOL CKivControlModule::InitSharedData()
{
    // The flag outlives FreeSharedData, so a control made after the data was freed does not build
    // it again.
    if (m_bSharedDataBuilt)
        return FALSE;
    m_bSharedDataBuilt = TRUE;
    CString key;
    CString valueGroup;
    CString valueName;
    key.LoadString(IDS_INSTALLATION_KEY);
    valueGroup.LoadString(IDS_VALUE_GROUP);
    valueName.LoadString(IDS_INIFILE_VALUE);
    m_pBookShelf = std::make_unique<CKivBookShelf>(key, valueGroup, valueName);
    m_pMediaDlg = std::make_unique<CInsertMediaDlg>(nullptr, this);
    return TRUE;
}

// Both pointers are cleared, so that a control still alive finds no shelf
// and no dialog rather than freed ones.
void CKivControlModule::FreeSharedData()
{
    if (!m_bSharedDataBuilt)
        return;
    m_pMediaDlg.reset();
    m_pBookShelf.reset();
}

CKivBook* CKivControlModule::OpenBook(const CString& areaCode)
{
    return m_pBookShelf ? m_pBookShelf->OpenBook(areaCode) : nullptr;
}

BOOL CKivControlModule::ReleaseBook(const CString& areaCode)
{
    return m_pBookShelf ? m_pBookShelf->CloseBook(areaCode) : FALSE;
}

void CKivControlModule::AddControlWindow(CWnd* pControl) { m_controlWindows.AddTail(pControl); }

void CKivControlModule::RemoveControlWindow(CWnd* pControl)
{
    if (POSITION pos = m_controlWindows.Find(pControl))
        m_controlWindows.RemoveAt(pos);
}

void CKivControlModule::BroadcastRedraw()
{
    for (POSITION pos = m_controlWindows.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the control is looked at, so the continue below cannot stall
        // the loop.
        auto* control = static_cast<CWnd*>(m_controlWindows.GetNext(pos));
        if (!control->GetSafeHwnd())
            continue;
        control->InvalidateRect(nullptr, FALSE);
        // Posted, not sent, so the reload runs from the message loop after this walk over the list
        // has ended.
        control->PostMessage(WM_KIV_RELOADAREA, 0, 0);
    }
}

void CKivControlModule::CBookSource::ShowMediaMessage(const CString& message, CWnd* parent)
{
    CInsertMediaDlg* const dialog = m_module.GetMediaDlg();
    if (!dialog)
        return;
    if (!dialog->GetSafeHwnd()) {
        // The text is set only ahead of creation; a dialog that already has a window keeps its
        // earlier message.
        dialog->m_strMessage = message;
        if (!dialog->Create(parent))
            return;
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->BringWindowToTop();
}

void CKivControlModule::CBookSource::CloseMediaMessage()
{
    CInsertMediaDlg* const dialog = m_module.GetMediaDlg();
    // Posting lets the dialog close from its own message handling, not inside the caller's.
    if (dialog && dialog->GetSafeHwnd())
        dialog->PostMessage(WM_CLOSE);
}

CKivControlModule* GetControlModule() { return static_cast<CKivControlModule*>(AfxGetControlModule()); }

} // namespace control98
