// The document as a hyperlink source and target: the copy command (the
// selected map image first, else a place as a hyperlink), navigation to a
// place another program links to, the paste of a hyperlink as a point, and
// the opening of a point's link. The hyperlink library of the old platform
// is the program's own clipboard form (platform/win/hyperlinkclipboard.h)
// and its own start and hand-over (hyperlinktarget.h).

#include "kivdoc.h"

#include "browser.h"
#include "hyperlinktarget.h"
#include "inputhandler.h"
#include "kivview.h"
#include "mainframe.h"

#include "app/overlays/mapshape.h"
#include "app/points/custompointfile.h"
#include "app/points/pointregisterdlg.h"
#include "foundation/environsettings.h"
#include "platform/files/fileattributes.h"
#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/text/qtext.h"
#include "platform/win/cmdui.h"
#include "platform/win/cursor.h"
#include "platform/win/filedialog.h"
#include "platform/win/hyperlinkclipboard.h"
#include "platform/win/messagebox.h"
#include "platform/win/shellexecute.h"
#include "platform/win/winapp.h"

#include <QtCore/QProcess>
#include <QtCore/QUrl>

namespace {

using platform::text::Cp932Literal;

// Turns places of the map into hyperlinks and hyperlinks back into places. The copy commands end
// in CopyLinkOf, which stores position, area code and layer scale in a CMapLinkMark and puts the
// mark's title on the clipboard as the location. NavigateToLocation builds the same class from
// such a location and brings back area, scale and position. OpenHyperlink sends a target to the
// browser, to Navigate or to the shell. Pasting does not navigate: it makes a registered point
// that carries the link.
constexpr COLORREF kLinkTargetColor = RGB(255, 0, 255);
// The link mark a copied place is made into.
constexpr int kLinkKind = 1;

// The friendly name ("friendlyname") and the title inside a location
// ("hlinkmaptitle") of the environment file; empty without one.
CEnvironSettings* ReadEnvironment(std::unique_ptr<CEnvironSettings>& holder)
{
    const CString path = AppIniFile();
    // No path and an unreadable file both give null, which the two callers below turn into an
    // empty string.
    if (path.IsEmpty())
        return nullptr;
    try {
        holder = std::make_unique<CEnvironSettings>(path);
    } catch (const CException&) {
        return nullptr;
    }
    // The pointer is borrowed from holder and lasts only as long as it does.
    return holder.get();
}

CString FriendlyNameSetting()
{
    std::unique_ptr<CEnvironSettings> environment;
    // The text is returned by value because the settings object goes at the end of this function.
    return ReadEnvironment(environment) ? environment->m_strFriendlyName : CString();
}

CString LinkMapTitleSetting()
{
    std::unique_ptr<CEnvironSettings> environment;
    return ReadEnvironment(environment) ? environment->m_strHlinkMapTitle : CString();
}

bool FileExists(const CString& path) { return !path.IsEmpty() && GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

bool EndsWithNoCase(const CString& text, const char* end)
{
    const std::string_view whole = text.view();
    const std::string_view tail(end);
    // The length test comes first: for a text shorter than the ending the subtraction would wrap
    // round and substr would throw. A path ending in "NETSCAPE.EXE" matches "Netscape.exe".
    return whole.size() >= tail.size() &&
           platform::text::MbsCompareNoCase(whole.substr(whole.size() - tail.size()), tail) == 0;
}

// By its scheme: an address with blanks or quotes is still a web page.
bool IsWebUrl(const CString& target)
{
    const QUrl url(platform::text::ToQString(target.view()), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // A path such as C:\maps\a.htm is no web page here, since a drive letter is none of the three
    // schemes.
    return url.isValid() && (scheme == "http" || scheme == "https" || scheme == "ftp");
}

} // namespace

// ---------------------------------------------------------------------------
// Copy

void CKivDoc::OnEditCopy()
{
    if (m_map.GetAreaCode().IsEmpty())
        return;
    if (CKivView* view = GetKivView()) {
        CRect selection;
        view->GetSelectionRect(selection);
        if (!selection.IsRectEmpty()) {
            view->CopyMapToClipboard();
            return;
        }
    }
    // A handler or a point mark goes before the target place, and CopyPointHyperlink in turn
    // prefers the handler to the mark.
    if (m_pInputHandler || m_bPointMark)
        CopyPointHyperlink();
    else if (m_bTargetPlace)
        CopyPlaceHyperlink(m_strTargetName, m_targetPos);
}

void CKivDoc::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    CRect selection;
    if (CKivView* view = GetKivView())
        view->GetSelectionRect(selection);
    // These conditions mirror the cases of OnEditCopy, so a new source for copying has to be added
    // in both.
    pCmdUI->Enable(!m_map.GetAreaCode().IsEmpty() &&
                   (!selection.IsRectEmpty() || m_pInputHandler || m_bPointMark || m_bTargetPlace));
}

void CKivDoc::CopyPointHyperlink()
{
    // A handler gives its own title as the friendly name and the setting as the title in the
    // location. A bare point mark has no name, so the setting supplies the friendly name and the
    // location gets no title.
    if (m_pInputHandler)
        CopyLinkOf(m_pInputHandler->m_strTitle, LinkMapTitleSetting(), m_pInputHandler->GetPosition());
    else if (m_bPointMark)
        CopyLinkOf(FriendlyNameSetting(), CString(), m_pointMark);
}

void CKivDoc::CopyPlaceHyperlink(const CString& name, const CLatLong& pos) { CopyLinkOf(name, name, pos); }

void CKivDoc::CopyLinkOf(const CString& friendlyName, const CString& title, const CLatLong& pos)
{
    CMapLinkMark mark{CString()};
    mark.SetPosition(pos);
    mark.SetText(title);
    mark.m_strTitle.Empty();
    // Area code and layer scale travel in the link fields, where NavigateToLocation reads them to
    // choose the area and the scale before it moves.
    mark.m_strLinkCode = m_map.GetAreaCode();
    mark.m_nLinkNumber = m_map.GetLayerScale();
    SetHyperlinkClipboard({HyperlinkTargetFile(), mark.GetTitle(), CutFriendlyName(friendlyName)});
}

void CKivDoc::OnCopyResultHyperlink()
{
    CString name;
    CLatLong pos;
    if (CMainFrame* frame = GetMainFrame(); frame && frame->GetSelectedSearchResult(name, pos))
        CopyPlaceHyperlink(name, pos);
}

// ---------------------------------------------------------------------------
// Navigation

void CKivDoc::Navigate(const CString& location)
{
    CWnd* mainWnd = AfxGetMainWnd();
    // The first navigation also shows the frame and rebuilds the area list; later ones only bring
    // the main window forward.
    if (m_bFirstNavigation) {
        if (CFrameWnd* frame = GetKivView() ? GetKivView()->GetParentFrame() : nullptr)
            frame->ActivateFrame(SW_SHOW);
        if (mainWnd)
            mainWnd->SetForegroundWindow();
        if (CMainFrame* frame = GetMainFrame()) {
            frame->FreeAreaList();
            frame->BuildAreaList();
        }
        m_bFirstNavigation = FALSE;
    } else if (mainWnd) {
        mainWnd->SetForegroundWindow();
    }
    NavigateToLocation(location);
}

BOOL CKivDoc::NavigateToLocation(const char* lpszLocation)
{
    // The window is restored before the location is checked, so even a refused location brings
    // back a minimized program.
    if (CWnd* mainWnd = AfxGetMainWnd(); mainWnd && mainWnd->IsIconic())
        mainWnd->ShowWindow(SW_RESTORE);
    const CString location(lpszLocation);
    // A location that names no place moves nothing and marks nothing.
    if (!IsLinkLocation(location))
        return FALSE;
    auto mark = std::make_unique<CMapLinkMark>(location);
    if (mark->GetText().IsEmpty())
        mark->SetText(LinkMapTitleSetting());
    BOOL inArea = FALSE;
    {
        // The CProgramMove object covers the area change, the scale and the move. The inner block
        // ends it before RefreshMapPosition runs.
        const CProgramMove programMove(*this);
        ChangeArea(mark->m_strLinkCode);
        // ChangeArea's result cannot be used here: it is FALSE when the area is already shown and
        // TRUE even when the control refused the code. Comparing with the code the map now has
        // answers both cases.
        inArea = m_map.GetAreaCode().CompareNoCase(mark->m_strLinkCode) == 0;
        if (inArea) {
            // The scale is set first, and the move then asks for no layer change so that the
            // link's scale stays.
            SetLayerScale(static_cast<double>(mark->m_nLinkNumber));
            MoveMapTo(mark->GetPosition(), lmNoChange, 0);
        }
    }
    if (inArea)
        RefreshMapPosition();
    if (!inArea)
        return FALSE;
    mark->m_crFrame = kLinkTargetColor;
    // The document keeps one link target; the new mark deletes the one before. A link that did not
    // reach its area leaves the old mark in place.
    m_pLinkTarget = std::move(mark);
    if (CKivView* view = GetKivView())
        view->InvalidateAll(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Paste

void CKivDoc::OnPasteHyperlink()
{
    if (!m_bPointMark) {
        AfxMessageBox(Cp932Literal("先に地図上での場所を指定してください").c_str());
        return;
    }
    CHyperlinkData link;
    if (!GetHyperlinkClipboard(link))
        return;
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    // The point stands at the marked place, not at the link's own.
    auto point = std::make_unique<CPointRecord>(m_pointMark, link.m_strFriendlyName, kLinkKind, TRUE, link.m_strTarget,
                                                link.m_strLocation, link.m_strFriendlyName);
    point->m_crFrame = RGB(0, 0, 255);
    point->m_crPointer = RGB(0, 255, 0);
    CPointRegisterDialog& dialog = *frame->m_pPointRegisterDlg;
    // The dialog object exists without a window, so the handle tells whether a point file is open
    // to take the point.
    if (!dialog.GetSafeHwnd()) {
        if (AfxMessageBox(Cp932Literal("このポイントを保存するポイント登録ファイルを指定してください").c_str(),
                          MB_OKCANCEL) != IDOK)
            return;
        // Until it is released to the list at the end, the point belongs to this function, and
        // cancelling or a failed Create deletes it.
        if (!dialog.Create(TRUE, GetUserPoints(), &m_pointHost, frame))
            return;
    } else {
        if (dialog.IsIconic())
            dialog.ShowWindow(SW_RESTORE);
        dialog.SetFocus();
    }
    // The list takes the point into the dialog's point file.
    dialog.AddListItem(point.release());
}

void CKivDoc::OnUpdatePasteHyperlink(CCmdUI* pCmdUI) { pCmdUI->Enable(IsHyperlinkOnClipboard()); }

// ---------------------------------------------------------------------------
// Opening a link

void CKivDoc::OpenHyperlink(const CString& target, const CString& location)
{
    const CWaitCursor wait;
    // The order decides: web addresses first, then the program's own target, for which only the
    // location counts, and the shell for the rest.
    if (IsWebUrl(target)) {
        OpenWebPage(target);
        return;
    }
    if (IsOwnHyperlinkTarget(target)) {
        Navigate(location);
        return;
    }
    ShellExecute(0, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
}

void CKivDoc::OpenWebPage(const CString& url)
{
    // A result of kShellExecuted or more means the shell took the address. The steps below run
    // only when it did not.
    if (ShellExecute(0, "open", url, nullptr, nullptr, SW_SHOWNORMAL) > kShellExecuted - 1)
        return;
    if (!FileExists(m_strBrowser)) {
        // The name is copied because FindExecutable is also handed m_strBrowser itself as its
        // second argument.
        const CString name = m_strBrowser;
        // A found path must also exist on disk; otherwise the user is asked for the program.
        if (!m_pBrowser->FindExecutable(name, m_strBrowser) || !FileExists(m_strBrowser)) {
            CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                               Cp932Literal("実行ファイル (*.exe;*.com)|*.exe;*.com|すべて(*.*)|*.*||").c_str(),
                               AfxGetMainWnd());
            dialog.SetTitle(Cp932Literal("ブラウザ選択").c_str());
            dialog.OfferExecutables();
            if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
                return;
            // The choice is kept in the document, so the next page does not ask again while that
            // file exists.
            m_strBrowser = dialog.GetPathName();
        }
    }
    if (EndsWithNoCase(m_strBrowser, "Netscape.exe")) {
        m_pBrowser = std::make_unique<CNetscapeBrowser>();
        m_pBrowser->SetURL(url);
        m_pBrowser->SetPath(m_strBrowser);
        m_pBrowser->Open();
        // The path is read back after opening, so m_strBrowser follows what the browser object
        // reports.
        m_strBrowser = m_pBrowser->GetExecutable();
        return;
    }
    // The browser's program with the URL as its one argument.
    QProcess::startDetached(QString::fromStdString(platform::files::NativePath(m_strBrowser.view())),
                            {platform::text::ToQString(url.view())});
}
