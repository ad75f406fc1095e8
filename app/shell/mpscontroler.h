#pragma once
// CMPSControler stands in for the runner of a map-server script: it loads
// the script into the document's script genre table and object list and
// runs it to its end, so that an opened script shows its objects on the
// map; its bar, steps, queries and updates come with the runner. Closing
// it takes the objects off the map. Owned by the document; user-interface
// thread only.

#include "platform/core/cstring.h"

#include <memory>

class CKivDoc;
class CKivMapEx;
class CMPSScript;

class CMPSControler {
public:
    CMPSControler(const char* lpszPath, CKivMapEx* pMap, CKivDoc* pDoc);
    ~CMPSControler();
    CMPSControler(const CMPSControler&) = delete;
    CMPSControler& operator=(const CMPSControler&) = delete;

    // Whether the script's file held statements.
    BOOL IsOpened() const { return m_bOpened; }
    const CString& GetPath() const { return m_strPath; }
    CMPSScript* GetScript() const { return m_pScript.get(); }

private:
    CKivDoc* const m_pDoc;
    CString m_strPath;
    std::unique_ptr<CMPSScript> m_pScript;
    BOOL m_bOpened = FALSE;
};
