#pragma once
// CSettingsStore: window placements in a private profile file. The main
// window's record is "MainWindows" in the store's section; with a target
// document template, each frame of its documents gets a record
// "Windows1", "Windows2", ... in the child section, the active frame the
// highest number. A record is "left,top,right,bottom,state", the state 0
// normal, 1 minimised, 2 maximised, the rectangle the one a minimised or
// maximised window returns to; readers take any one character between the
// numbers and refuse a record that is damaged or cut short, or whose
// rectangle no window can have (AreWindowCoordinates).
//
// The section may be shared with other keys (the profile sections of the
// map keep theirs there): saving replaces the store's own keys and never
// empties the section. The child section is the store's alone.
// Owned by whoever made it; user-interface thread only.

#include "platform/core/cstring.h"
#include "platform/core/rect.h"

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CWnd;

class CSettingsStore {
public:
    CSettingsStore(const char* lpszFile, const char* lpszSection, const char* lpszChildSection);
    virtual ~CSettingsStore();
    CSettingsStore(const CSettingsStore&) = delete;
    CSettingsStore& operator=(const CSettingsStore&) = delete;

    // A null window puts the store in template mode: the main window alone
    // is saved.
    void SetTarget(CWnd* pTargetWnd, CDocTemplate* pDocTemplate);
    // The stored main-window rectangle and its state; an empty rectangle
    // and 3 when no readable record is stored.
    int ReadWindowRect(CRect& rect) const;

    // The private profile functions on the store's file; strings whole,
    // however long.
    CString GetString(const char* lpszSection, const char* lpszKey, const char* lpszDefault = "") const;
    int GetInt(const char* lpszSection, const char* lpszKey, int nDefault) const;
    BOOL WriteString(const char* lpszSection, const char* lpszKey, const char* lpszValue) const;
    BOOL WriteInt(const char* lpszSection, const char* lpszKey, int nValue) const;

    // The main window's record; FALSE while disabled or without a main window.
    virtual BOOL Save();
    // The record of the text into m_rect and m_nState; FALSE, keeping them,
    // when the text is no record.
    virtual BOOL ReadInts(const CString& text);
    // The text of m_rect and m_nState, the record of that frame of that
    // document.
    virtual CString WriteInts(CFrameWnd* pFrame, CDocument* pDoc);
    // Places the main window as its record says; FALSE while disabled or
    // when no readable record is stored.
    virtual BOOL Load();
    // The main window's record, then, with a target window, the frames',
    // written to the file at once; FALSE when one could not be saved or
    // the file could not be written.
    virtual BOOL SaveAll();
    // Gives the window the state of the record read last; a child frame of
    // a normal record also its rectangle, brought into its parent's client
    // area when it lies wholly outside.
    virtual void RestoreWindow(CWnd* pWnd);

    CString m_strFile;
    BOOL m_bEnabled = TRUE;
    CString m_strSection;
    CString m_strChildSection;
    CWnd* m_pTargetWnd = nullptr;
    CDocTemplate* m_pDocTemplate = nullptr;
    CRect m_rect;
    LONG m_nState = 0;
    BOOL m_bNoTarget = FALSE;

private:
    // The frames' records: the other frames in the order of their
    // documents, then the active one.
    BOOL SaveChildWindows();
    void SaveChildWindow(int nNumber, CFrameWnd* pFrame, CDocument* pDoc);
};
