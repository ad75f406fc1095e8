#pragma once
// CMPSControler stands in for the runner of a map-server script: it opens
// the script's file and keeps its path; reading the script, its objects on
// the map and its steps come with the map-server scripts. Owned by the
// document; user-interface thread only.

#include "platform/core/cstring.h"

class CKivDoc;
class CKivMapEx;

class CMPSControler {
public:
    CMPSControler(const char* lpszPath, CKivMapEx* pMap, CKivDoc* pDoc);

    // Whether the script's file could be opened.
    BOOL IsOpened() const { return m_bOpened; }
    const CString& GetPath() const { return m_strPath; }

private:
    CString m_strPath;
    BOOL m_bOpened = FALSE;
};
