/*
 * Makes a document and its frame from runtime classes, hands the view class on to the frame, and
 * keeps the link between a template and its open documents. The base class's loops walk documents
 * only through GetFirstDocPosition and GetNextDoc, so a derived template decides how they are
 * stored. Opening a file into an empty template runs from CreateNewDocument through CreateNewFrame
 * to the document's OnNewDocument or OnOpenDocument, and ends in InitialUpdateFrame. A document's
 * destructor calls back into RemoveDocument, which clears the stored pointer.
 */
#include "doctemplate.h"

#include "document.h"
#include "framewnd.h"
#include "view.h"
#include "winapp.h"

#include "platform/text/cp932.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

// Skips as many newlines as the index says, then takes the text up to the next one or the end.
// With "App\nDoc\n\nAll", index 1 starts at 4, ends at 7 and gives "Doc"; index 2 starts and ends
// at 8, so the empty field gives FALSE, the same as a field past the end.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    int start = 0;
    for (int field = 0; field < index; ++field) {
        const int newline = m_strDocStrings.Find('\n', start);
        if (newline < 0)
            return FALSE;
        start = newline + 1;
    }
    const int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !rString.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocTemplate::Confidence CDocTemplate::MatchDocType(const char* lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* doc = GetNextDoc(pos);
        if (!doc->GetPathName().IsEmpty() && doc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = doc;
            return yesAlreadyOpen;
        }
    }
    CString extension;
    if (GetDocString(extension, filterExt)) {
        const CString path(lpszPathName);
        // The last dot counts and is part of the comparison, so the template's extension must
        // carry its dot: "a.b.txt" is compared as ".txt".
        const int dot = path.ReverseFind('.');
        if (dot >= 0 && path.Mid(dot).CompareNoCase(extension) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // A missing class, a failed creation and an object that is no CDocument all end in the null
    // test below; deleting a null object does nothing.
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = dynamic_cast<CDocument*>(object);
    if (!doc) {
        delete object;
        return nullptr;
    }
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // A frame that fails deletes itself as its window ends.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos)
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Closing a document takes it off the list: start from the head each time.
    while (POSITION pos = GetFirstDocPosition()) {
        CDocument* doc = GetNextDoc(pos);
        // Read before the call, because a document with the flag set deletes itself in
        // OnCloseDocument. One without it survives and has to be taken off here, or the loop would
        // find it again without end.
        const BOOL autoDelete = doc->m_bAutoDelete;
        doc->OnCloseDocument();
        if (!autoDelete)
            RemoveDocument(doc);
    }
}

// ---------------------------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // A document that deletes itself clears m_pOnlyDoc through RemoveDocument in its destructor.
    // The second test therefore finds only a document that outlives its closing, whose pointer to
    // this template must not be left behind.
    if (m_pOnlyDoc)
        m_pOnlyDoc->OnCloseDocument();
    if (m_pOnlyDoc)
        RemoveDocument(m_pOnlyDoc);
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // The one document's position is the document itself.
    return reinterpret_cast<POSITION>(m_pOnlyDoc);
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    auto* doc = reinterpret_cast<CDocument*>(rPos);
    // One step ends the walk: the null position stops the callers' loops.
    rPos = nullptr;
    return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc) {
        if (!doc->SaveModified())
            return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        if (CView* view = pos ? doc->GetNextView(pos) : nullptr)
            frame = view->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (!doc)
            return nullptr;
        created = true;
    }
    if (!frame) {
        // Until it has a view, the new document must not end itself.
        const BOOL autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            if (created)
                delete doc;
            return nullptr;
        }
    }
    // The document's handlers may end the frame, so the handle is kept to ask IsWindow without
    // touching the frame object.
    const HWND hwndFrame = frame->GetSafeHwnd();
    if (!lpszPathName) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            // A new document's frame goes, and the document with its view.
            if (created && ::IsWindow(hwndFrame))
                frame->DestroyWindow();
            return nullptr;
        }
    } else {
        const BOOL wasModified = doc->IsModified();
        // Clearing the flag turns it into a signal: CDocument::OnOpenDocument sets it once the old
        // contents are dropped. If it is still clear after a failure, nothing was dropped and the
        // former value goes back.
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(lpszPathName)) {
            if (created && ::IsWindow(hwndFrame))
                frame->DestroyWindow();
            else if (!doc->IsModified())
                doc->SetModifiedFlag(wasModified);
            return nullptr;
        }
        // Only a file that was read gives its path and name to the document.
        doc->SetPathName(lpszPathName);
    }
    if (CWinApp* app = AfxGetApp(); created && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName))
        title = platform::text::Cp932Literal("無題").c_str();
    pDocument->SetTitle(title);
}
