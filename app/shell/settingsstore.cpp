/*
 * Saves and restores window rectangles and states as five-number records in a profile file. m_rect
 * and m_nState are the one working record: saving fills them before WriteInts makes the text, and
 * ReadInts fills them before Load or RestoreWindow applies them. Each save or successful read
 * overwrites the pair, so a record has to be used before the next is handled.
 */
#include "settingsstore.h"

#include "profilefields.h"

#include "platform/profile/profile.h"
#include "platform/win/doctemplate.h"
#include "platform/win/document.h"
#include "platform/win/framewnd.h"
#include "platform/win/profilestore.h"
#include "platform/win/view.h"
#include "platform/win/winapp.h"

#include <optional>

namespace {

constexpr const char* kMainWindows = "MainWindows";
constexpr const char* kWindows = "Windows%d";
// Lies outside the states 0 to 2, so ReadWindowRect can report a missing record through the same
// return value.
constexpr LONG kNoRecord = 3;

struct CWindowRecord {
    CRect rect;
    LONG state;
};

// "10,20,810,620,2" gives that rectangle and state 2. Just the four coordinates are checked for
// range; a state such as 7 passes, and the users of the record have to sort it out.
std::optional<CWindowRecord> ParseWindowRecord(const CString& text)
{
    const auto fields = ReadLongList(text, 5);
    if (!fields || !AreWindowCoordinates({(*fields)[0], (*fields)[1], (*fields)[2], (*fields)[3]}))
        return std::nullopt;
    return CWindowRecord{CRect((*fields)[0], (*fields)[1], (*fields)[2], (*fields)[3]), (*fields)[4]};
}

// 1 minimised, 2 maximised, else 0.
LONG WindowState(const CWnd& wnd) { return wnd.IsIconic() ? 1 : wnd.IsZoomed() ? 2 : 0; }

} // namespace

CSettingsStore::CSettingsStore(const char* lpszFile, const char* lpszSection, const char* lpszChildSection)
    : m_strFile(lpszFile), m_strSection(lpszSection), m_strChildSection(lpszChildSection)
{
}

CSettingsStore::~CSettingsStore() = default;

void CSettingsStore::SetTarget(CWnd* pTargetWnd, CDocTemplate* pDocTemplate)
{
    m_pTargetWnd = pTargetWnd;
    m_pDocTemplate = pDocTemplate;
    // Starts FALSE, so without a call to SetTarget, SaveAll tries the frames too and, lacking a
    // template, returns FALSE.
    m_bNoTarget = pTargetWnd == nullptr;
}

int CSettingsStore::ReadWindowRect(CRect& rect) const
{
    rect.SetRectEmpty();
    const auto record = ParseWindowRecord(GetString(m_strSection, kMainWindows));
    if (!record)
        return kNoRecord;
    rect = record->rect;
    return record->state;
}

CString CSettingsStore::GetString(const char* lpszSection, const char* lpszKey, const char* lpszDefault) const
{
    return PrivateProfileStore().GetString(m_strFile, lpszSection, lpszKey, lpszDefault);
}

int CSettingsStore::GetInt(const char* lpszSection, const char* lpszKey, int nDefault) const
{
    return PrivateProfileStore().GetInt(m_strFile, lpszSection, lpszKey, nDefault);
}

BOOL CSettingsStore::WriteString(const char* lpszSection, const char* lpszKey, const char* lpszValue) const
{
    return PrivateProfileStore().WriteString(m_strFile, lpszSection, lpszKey, lpszValue);
}

BOOL CSettingsStore::WriteInt(const char* lpszSection, const char* lpszKey, int nValue) const
{
    CString value;
    value.Format("%d", nValue);
    return WriteString(lpszSection, lpszKey, value);
}

BOOL CSettingsStore::Save()
{
    CWnd* main = AfxGetMainWnd();
    if (!m_bEnabled || !main)
        return FALSE;
    m_nState = WindowState(*main);
    if (m_nState != 0) {
        WINDOWPLACEMENT placement{};
        // The current rectangle of a minimised or maximised window is not the one it returns to,
        // so the normal position is taken instead.
        main->GetWindowPlacement(&placement);
        m_rect = placement.rcNormalPosition;
    } else {
        main->GetWindowRect(&m_rect);
    }
    return WriteString(m_strSection, kMainWindows, WriteInts(dynamic_cast<CFrameWnd*>(main), nullptr));
}

BOOL CSettingsStore::ReadInts(const CString& text)
{
    const auto record = ParseWindowRecord(text);
    if (!record)
        return FALSE;
    m_rect = record->rect;
    m_nState = record->state;
    return TRUE;
}

CString CSettingsStore::WriteInts(CFrameWnd*, CDocument*)
{
    CString text;
    text.Format("%d,%d,%d,%d,%d", m_rect.left, m_rect.top, m_rect.right, m_rect.bottom, m_nState);
    return text;
}

BOOL CSettingsStore::Load()
{
    CWnd* main = AfxGetMainWnd();
    if (!m_bEnabled || !main || !ReadInts(GetString(m_strSection, kMainWindows)))
        return FALSE;
    // The move comes before maximising, so that restoring the window later returns it to the
    // stored rectangle. State 1 is moved but not minimised here, and a state outside 0 to 2 moves
    // nothing, though TRUE is still returned.
    if (m_nState >= 0 && m_nState <= 2)
        main->MoveWindow(&m_rect);
    if (m_nState == 2)
        main->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    return TRUE;
}

BOOL CSettingsStore::SaveAll()
{
    // The records and whatever the frame saves with them reach the file in
    // one replacement, whose failure is the save's.
    CPrivateProfileBatch batch;
    BOOL saved = Save();
    // The call stands left of &&, so the frames are saved even when the main record failed; Commit
    // below is placed first for the same reason.
    if (!m_bNoTarget)
        saved = SaveChildWindows() && saved;
    return batch.Commit() && saved;
}

BOOL CSettingsStore::SaveChildWindows()
{
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!m_bEnabled || !main || !m_pDocTemplate)
        return FALSE;
    // A null key removes the whole section; otherwise records of windows closed since the last
    // save would remain beyond the new numbers.
    WriteString(m_strChildSection, nullptr, nullptr);
    // A frame without child frames answers itself: it has no active child.
    CFrameWnd* active = main->GetActiveFrame();
    if (active == main)
        active = nullptr;
    CDocument* activeDoc = nullptr;
    int number = 0;
    for (POSITION pos = m_pDocTemplate->GetFirstDocPosition(); pos;) {
        CDocument* doc = m_pDocTemplate->GetNextDoc(pos);
        POSITION views = doc->GetFirstViewPosition();
        // The first view's frame stands for the document, and a document without a view gets no
        // record.
        CFrameWnd* frame = views ? doc->GetNextView(views)->GetParentFrame() : nullptr;
        if (!frame)
            continue;
        // The active frame is held back for the last number: of A, B and C with B active, A
        // becomes Windows1, C Windows2 and B Windows3.
        if (frame == active)
            activeDoc = doc;
        else
            SaveChildWindow(++number, frame, doc);
    }
    // activeDoc is still null if the loop did not meet the active frame; its record is written all
    // the same.
    if (active)
        SaveChildWindow(++number, active, activeDoc);
    return TRUE;
}

void CSettingsStore::SaveChildWindow(int nNumber, CFrameWnd* pFrame, CDocument* pDoc)
{
    pFrame->GetWindowRect(&m_rect);
    // A child window is placed in its parent's client coordinates, so the screen rectangle is
    // converted before it is stored.
    if (CWnd* parent = pFrame->GetParent())
        parent->ScreenToClient(&m_rect);
    m_nState = WindowState(*pFrame);
    CString key;
    key.Format(kWindows, nNumber);
    WriteString(m_strChildSection, key, WriteInts(pFrame, pDoc));
}

void CSettingsStore::RestoreWindow(CWnd* pWnd)
{
    if (!pWnd)
        return;
    if (m_nState == 1) {
        pWnd->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    } else if (m_nState == 2) {
        pWnd->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    } else if (m_nState == 0 && !m_rect.IsRectEmpty() && dynamic_cast<CFrameWnd*>(pWnd) &&
               (pWnd->GetStyle() & WS_CHILD)) {
        CRect rect = m_rect;
        if (CWnd* parent = pWnd->GetParent()) {
            CRect client;
            parent->GetClientRect(&client);
            CRect overlap;
            // In a client area of 800 by 600, a record at 900,100,1200,400 does not overlap and
            // moves to 0,0,300,300, keeping its size. A partial overlap leaves it in place.
            if (!overlap.IntersectRect(rect, client))
                rect.OffsetRect(client.left - rect.left, client.top - rect.top);
        }
        pWnd->MoveWindow(&rect);
    }
}
