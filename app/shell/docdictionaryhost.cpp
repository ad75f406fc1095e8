/*
 * Opens the geographic dictionary for the document's region and passes the dictionary's requests
 * on to the document. The region's settings file supplies the dictionary file and the detail
 * folder. The window belongs to the main frame, whereas the place list it fills belongs to this
 * object, so the list must outlast the window's use of it.
 */
#include "docdictionaryhost.h"

#include "kivdoc.h"
#include "mainframe.h"

#include "app/points/oldpointimport.h"
#include "app/search/geodictionarydlg.h"
#include "foundation/contentssettings.h"

namespace {

// The region's contents settings; false when it has none.
bool ReadContents(const CKivDoc& doc, CString& contentsFile, CString& detailFolder)
{
    const CString* iniPath = doc.GetAreaInfo();
    if (!iniPath)
        return false;
    // Settings that cannot be read count as none, so callers see one kind of failure and no
    // exception of this type.
    try {
        const CContentsSettings settings(*iniPath);
        contentsFile = settings.m_strContentsFile;
        detailFolder = settings.m_strContentsDetailPath;
        return true;
    } catch (const CException&) {
        return false;
    }
}

} // namespace

CDocDictionaryHost::CDocDictionaryHost(CKivDoc& doc) : m_doc(doc) {}

CDocDictionaryHost::~CDocDictionaryHost() = default;

BOOL CDocDictionaryHost::CanOpenDictionary() const
{
    CString contentsFile, detailFolder;
    return ReadContents(m_doc, contentsFile, detailFolder) && !contentsFile.IsEmpty();
}

void CDocDictionaryHost::OpenDictionary()
{
    CMainFrame* frame = GetMainFrame();
    CString contentsFile, detailFolder;
    if (!frame || !m_doc.m_map.GetSafeHwnd() || m_doc.m_map.GetAreaCode().IsEmpty() ||
        !ReadContents(m_doc, contentsFile, detailFolder))
        return;
    // The list must exist before Create, which receives a pointer to it. Later openings use the
    // same list, so its places are kept.
    if (!m_pPlaces)
        m_pPlaces = std::make_unique<CKivOldPointImport>(&m_doc.m_map);
    if (!frame->m_pGeoDictionaryDlg)
        frame->m_pGeoDictionaryDlg = std::make_unique<CGeoDictionaryDlg>(this);
    CGeoDictionaryDlg& dialog = *frame->m_pGeoDictionaryDlg;
    // Create runs just when there is no window; one already open keeps the file and folder it was
    // created with.
    if (!dialog.GetSafeHwnd() && !dialog.Create(contentsFile, detailFolder, m_pPlaces.get(), frame))
        return;
    if (dialog.IsIconic())
        dialog.ShowWindow(SW_RESTORE);
    dialog.SetFocus();
}

void CDocDictionaryHost::EndInputMode() { m_doc.SetInputMode(FALSE, nullptr); }

void CDocDictionaryHost::MoveMapTo(const CLatLong& position) { m_doc.MoveMapTo(position, lmNoChange, 0); }

BOOL CDocDictionaryHost::ConfirmConnect(const CString& title, const CString& url)
{
    return m_doc.ConfirmConnect(title, url);
}

void CDocDictionaryHost::OpenHyperlink(const CString& url) { m_doc.OpenHyperlink(url, CString()); }
