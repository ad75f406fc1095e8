/*
 * Holds map objects in drawing order, reads and writes them as lines of text, and draws and
 * hit-tests them. Load passes lines to ParseLine and Save collects them from FormatLine, so a
 * derived class supplies just the form of a line. ImportDialog and ExportDialog choose the file
 * name and set m_strFileName before they call Load or Save, which take the name from there.
 * m_bBound tells whether that name is the list's own file, to be saved to without asking. Later
 * objects are drawn over earlier ones, which is why hit tests walk from the tail.
 */
#include "pointfile.h"

#include "platform/core/stdiofile.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"
#include "platform/files/pathparts.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "platform/win/filedialog.h"
#include "platform/win/messagebox.h"
#include "platform/win/wnd.h"

#include <algorithm>

namespace {

constexpr int kDotRadius = 5;
constexpr int kDotInvalidRadius = 6;
constexpr int kAnchorTolerance = 5;

bool IsReadOnly(const CString& path) { return platform::files::IsReadOnlyFile(platform::files::NativePath(path.str())); }

} // namespace

CString PathExtension(const CString& path)
{
    // A dot in a folder name does not count: in "C:\a.b\list" the last dot is at 4 and the name
    // starts at 7, so the result is empty. Without a dot the index is -1, which lies below a name
    // start too.
    const int dot = path.ReverseFind('.');
    return dot < static_cast<int>(platform::files::NameStart(path.view())) ? CString() : path.Mid(dot + 1);
}

CKivPointFile::~CKivPointFile() = default;

// Adds to what the list already holds; it does not clear the list first. Line numbers in the
// message count from 1.
int CKivPointFile::Load()
{
    // A file that cannot be opened or read to its end (missing, a folder,
    // not permitted) is told with its name, as the other readers tell.
    const auto unread = [this] {
        FileMessageBox("ﾌｧｲﾙ: %s の読み込みに失敗しました。", m_strFileName);
        return 0;
    };
    CStdioFile file;
    if (!file.Open(m_strFileName, CFile::modeRead | CFile::typeText))
        return unread();
    // Each line is read whole: one cut into pieces of a fixed length would
    // give a point for each piece, made of the middle of a memo.
    CString line;
    for (int number = 1;; ++number) {
        try {
            if (!file.ReadString(line))
                break;
        } catch (const CFileException&) {
            return unread();
        }
        // A NUL byte would cut the line short and its point would be made of
        // what stood before it: a file with one is not a list of lines.
        if (line.view().find('\0') != std::string_view::npos) {
            FileLineMessageBox(m_strFileName, number);
            return 0;
        }
        // A line for which ParseLine gives null is passed over without a message.
        if (CMapObject* pPoint = ParseLine(line))
            Add(pPoint);
    }
    file.Close();
    return 1;
}

std::string CKivPointFile::FormattedLines()
{
    std::string bytes;
    for (const auto& point : m_points) {
        CString line;
        if (!FormatLine(line, point.get()))
            continue;
        // FormatLine has to end its lines with a bare LF: "a" and LF become "a", CR, LF here,
        // while a CR of its own would come out doubled.
        for (const char ch : line.str()) {
            if (ch == '\n')
                bytes += '\r';
            bytes += ch;
        }
    }
    return bytes;
}

int CKivPointFile::Save()
{
    // The writer returns 0 for success, which is turned into this class's 1 for success and 0 for
    // failure.
    return platform::files::WriteFileAtomically(platform::files::NativePath(m_strFileName.str()), FormattedLines()) ==
                   0
               ? 1
               : 0;
}

int CKivPointFile::Add(CMapObject* pPoint)
{
    // The list deletes the object from now on, so the same pointer must not be added twice.
    m_points.emplace_back(pPoint);
    return 1;
}

int CKivPointFile::IndexOf(const CMapObject* pPoint) const
{
    const auto found =
        std::find_if(m_points.begin(), m_points.end(), [pPoint](const auto& held) { return held.get() == pPoint; });
    return found == m_points.end() ? -1 : static_cast<int>(found - m_points.begin());
}

int CKivPointFile::Remove(CMapObject* pPoint)
{
    const int index = IndexOf(pPoint);
    if (index < 0)
        return 0;
    // Erasing the entry deletes the point, so whoever holds its pointer, such as a list row, has
    // to let go of it beforehand.
    m_points.erase(m_points.begin() + index);
    return 1;
}

int CKivPointFile::RemoveAll()
{
    m_points.clear();
    return 1;
}

CString CKivPointFile::DialogFilter(const CString& path) const
{
    // For "*.rdc" the extension is "rdc" and the filter becomes "*.rdc|*.rdc||": the pattern
    // serves as its own description, and the double bar ends the list.
    const CString pattern = "*." + PathExtension(path);
    return pattern + "|" + pattern + "||";
}

int CKivPointFile::ImportDialog(const CString& path)
{
    if (path.Find('*') >= 0) {
        CFileDialog dialog(TRUE, PathExtension(path), path, 0, DialogFilter(path));
        // Cancelling returns before the name is touched, so the list stays bound to the file it
        // had. A failed Load below, in contrast, clears both the name and the binding.
        if (dialog.DoModal() != IDOK)
            return 0;
        m_strFileName = dialog.GetPathName();
    } else {
        m_strFileName = path;
    }
    if (Load()) {
        m_bBound = 1;
        return 1;
    }
    m_bBound = 0;
    m_strFileName.Empty();
    return 0;
}

// A bound list that is not saved under a new name goes straight to its file. If that file is
// read-only, a Yes to the question falls through to the file dialog below.
int CKivPointFile::ExportDialog(int bSaveAs, const CString& path)
{
    if (!bSaveAs && m_bBound) {
        if (!IsReadOnly(m_strFileName))
            return Save();
        // The person keeps the file as it is: a copy under another name, or nothing.
        if (FileMessageBox("ﾌｧｲﾙ: %s は読取専用です。\n名前を付けて保存しますか？", m_strFileName,
                           MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return 0;
    }
    // The framework's own flags: a file already there is asked about.
    CFileDialog dialog(FALSE, PathExtension(path), path, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, DialogFilter(path));
    if (dialog.DoModal() != IDOK)
        return 0;
    // The name picked in the dialog can be a read-only file as well, so it is tested before the
    // list takes it over.
    if (IsReadOnly(dialog.GetPathName())) {
        FileMessageBox("ﾌｧｲﾙ: %s は読取専用です。", dialog.GetPathName(), MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Save writes to m_strFileName, so the new name has to be in place before the call; the old
    // name and binding are kept here to put back if writing fails.
    const CString previous = m_strFileName;
    const int bound = m_bBound;
    m_strFileName = dialog.GetPathName();
    m_bBound = 1;
    if (Save())
        return 1;
    // A name that could not be written is not the list's file.
    m_strFileName = previous;
    m_bBound = bound;
    return 0;
}

void CKivPointFile::Draw(CDC* pDC)
{
    if (m_bShown)
        DrawPoints(pDC);
}

void CKivPointFile::DrawPoints(CDC* pDC)
{
    CRect clip;
    pDC->GetClipBox(&clip);
    // Objects that miss the clip box are skipped, so a small repaint does not draw the whole list.
    for (const auto& point : m_points)
        if (point->HitTestRect(clip, pDC, m_pOwner))
            point->Draw(pDC, m_pOwner);
}

void CKivPointFile::ForEachPoint(CWnd* pWnd)
{
    for (const auto& point : m_points)
        point->Invalidate(pWnd, m_pOwner);
}

// Walks from tail to head and can be resumed. With three points and a hit at index 2, nPosition
// becomes 1, and a further call without bFromTail goes on from there. After a hit at index 0 it
// becomes -1, and the next call finds nothing.
CMapObject* CKivPointFile::FindNextAt(CPoint point, CWnd* pWnd, int& nPosition, int bFromTail)
{
    if (bFromTail)
        nPosition = GetCount() - 1;
    for (; nPosition >= 0 && nPosition < GetCount(); --nPosition) {
        CMapObject* const pPoint = GetAt(nPosition);
        if (IsFindable(*pPoint) && pPoint->HitTestInWindow(point, pWnd, m_pOwner)) {
            --nPosition;
            return pPoint;
        }
    }
    nPosition = -1;
    return nullptr;
}

CMapObject* CKivPointFile::HitTest(CPoint point, CWnd* pWnd)
{
    int position = -1;
    return FindNextAt(point, pWnd, position, TRUE);
}

int CKivPointFile::SetState(int bShown)
{
    const int previous = m_bShown;
    m_bShown = bShown;
    return previous;
}

void CKivTextPointFile::Draw(CDC* pDC)
{
    // The base heeds the shown flag, but the marker is drawn even when the points are hidden. It
    // comes last so that it lies on top of them.
    CKivPointFile::Draw(pDC);
    if (m_pMarker)
        m_pMarker->Draw(pDC, m_pOwner);
}

void CKivTextPointFile::SetMarkedPoint(const CMapShape* pPoint)
{
    m_pMarker.reset();
    if (!pPoint)
        return;
    // The marker is a copy of its own, so later changes to the point, or its deletion, do not
    // reach it until this is called again.
    m_pMarker = std::make_unique<CMapShape>(*pPoint);
    m_pMarker->m_bBold = 1;
}

bool CKivTextPointFile::IsAnchorNearClip(CMapShape& point, const CRect& clip) const
{
    // The pointer flag is switched off for the test so that just the anchor counts, and put back
    // afterwards; this is why the point is not taken as const.
    const int pointer = point.m_bPointer;
    point.m_bPointer = 0;
    const BOOL inside = point.HitTest(clip, kAnchorTolerance, m_pOwner);
    point.m_bPointer = pointer;
    return inside;
}

void CKivTextPointFile::DrawDot(CDC* pDC, const CMapShape& point, COLORREF color) const
{
    CPoint at;
    point.GetWindowPoint(at, m_pOwner);
    CBrush brush(color);
    // The old brush is selected back before the new one goes out of scope, since a brush must not
    // be destroyed while a device context holds it.
    CBrush* const pOld = pDC->SelectObject(&brush);
    pDC->Ellipse(at.x - kDotRadius, at.y - kDotRadius, at.x + kDotRadius, at.y + kDotRadius);
    pDC->SelectObject(pOld);
}

void CKivTextPointFile::InvalidateDot(CWnd* pWnd, const CMapShape& point) const
{
    // One pixel more than the dot on each side: for a dot at (100, 50) drawn from 95 to 105
    // across, 94 to 106 is invalidated, so its outline is covered.
    CPoint at;
    point.GetWindowPoint(at, m_pOwner);
    const CRect square(at.x - kDotInvalidRadius, at.y - kDotInvalidRadius, at.x + kDotInvalidRadius,
                       at.y + kDotInvalidRadius);
    pWnd->InvalidateRect(&square, FALSE);
}
