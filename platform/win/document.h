#pragma once
// CDocument: the data of an open file, shown by one or more views. The
// document template makes it; it ends itself (m_bAutoDelete) when its last
// view goes. Commands the views do not take reach it before the frame.
// Saving writes a temporary file of a name of its own beside the document
// and renames it into place, keeping the document's permissions, so a
// failed save leaves the old file whole. "Save as" (ID_FILE_SAVE_AS) asks
// for a name and writes the document there. User-interface thread only.

#include "cmdtarget.h"

#include "platform/core/cstring.h"
#include "platform/core/lists.h"

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
    DECLARE_COMMAND_MAP()
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    // Also shown in the titles of the document's frames.
    virtual void SetTitle(const char* lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The title becomes the file's name; the path joins the recent files.
    virtual void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& rPosition) const;
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; a failure is reported naming the file.
    virtual BOOL OnOpenDocument(const char* lpszPathName);
    // Writes the file through Serialize; anything Serialize throws, or a
    // file that cannot be written, is reported naming the file (FALSE).
    virtual BOOL OnSaveDocument(const char* lpszPathName);
    // Saves to the path, or, for none, to the file the user names in a save
    // dialog that offers the template's file type (its path or title as the
    // name); with bReplace the document takes the new path. FALSE when the
    // user cancels or the save fails.
    virtual BOOL DoSave(const char* lpszPathName, BOOL bReplace = TRUE);
    // Destroys the frames of the views, then the contents, then itself when
    // it ends itself.
    virtual void OnCloseDocument();
    // Asks whether to save a modified document; FALSE when the user cancels
    // or the save fails.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void OnChangedViewList();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;

protected:
    void OnFileSaveAs();

    CString m_strTitle;
    CString m_strPathName;

private:
    friend class CDocTemplate;

    CDocTemplate* m_pDocTemplate = nullptr;
    CPtrList m_viewList;
    BOOL m_bModified = FALSE;
};
