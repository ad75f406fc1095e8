#pragma once
// CFrameSettings stands in here for the profile-backed record of the main
// window's placement, its bars and the map position between runs, until
// that record is built. It keeps the flags the start-up sets and answers
// that nothing is stored, so the frame opens at the default place and
// nothing is restored or saved. Owned by the application; user-interface
// thread only.

#include "platform/core/cstring.h"
#include "platform/core/rect.h"

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CWnd;

class CFrameSettings {
public:
    CFrameSettings(const char* file, const char* section, const char* childSection);

    // A null window puts the settings in template mode.
    void SetTarget(CWnd* pTargetWnd, CDocTemplate* pDocTemplate);
    // The stored main-window rectangle and its show state; 3 when none is stored.
    int ReadWindowRect(CRect& rect) const;
    // What restoring gave: 0, nothing.
    int Load();
    int Save();
    // Restores the map position of the first frame (only during start-up).
    void LoadMapInfo(CFrameWnd* pFrame, CDocument* pDoc);

    CString m_strFile;
    CString m_strSection;
    CString m_strChildSection;
    BOOL m_bNoTarget = FALSE;
    // Set only around the start-up's shell command.
    BOOL m_bStartup = FALSE;
};
