#pragma once
// CKivDoc: the program's one document, made by the document template at
// start-up and kept until the program ends. It owns the map control's
// window object, which its view hosts, and follows the control's changes
// of area, layer and position: the title names the area shown. Every file
// it is asked to open is taken by name only so far. User-interface thread
// only.

#include "kivmap.h"

#include "platform/com/eventsinkmap.h"
#include "platform/win/document.h"

#include <vector>

class CKivDoc : public CDocument {
    DECLARE_DYNCREATE(CKivDoc)
    DECLARE_EVENTSINK_MAP()
public:
    // Both empty the add-on temporary folder.
    CKivDoc();
    ~CKivDoc() override;

    // A user area of the catalogue: its code and its settings file.
    struct CUserArea {
        CString m_strAreaCode;
        CString m_strIniFile;
    };

    // The control as a hidden child kMapControlID of pParent filling its
    // client area, with the program's own menus instead of the control's,
    // and the user areas of the catalogue added to it.
    BOOL CreateMapControl(CWnd* pParent, const std::vector<CUserArea>& userAreas);
    // Each user area added to the control's user-area collection.
    void AppendUserAreas(const std::vector<CUserArea>& userAreas);
    void ShowMapWindow(int nCmdShow);
    void SizeMapWindow(int cx, int cy);
    CKivMapEx* GetMapHost() { return &m_map; }
    // Opens the first installed area when the control shows none.
    void ShowFirstArea();

    BOOL OnOpenDocument(const char* lpszPathName) override;
    // Deferred work at idle time; TRUE while more idle time is wanted.
    BOOL OnIdle();

    void UpdateTitle();

    // The control's events.
    void OnMapEvent2(const char* lpszOldAreaCode, const char* lpszNewAreaCode);
    void OnMapEvent3(LONG nOldScale, LONG nNewScale);
    void OnMapEvent10(double xMeter, double yMeter);
    void OnMapMoved(LONG nLatitude, LONG nLongitude, LONG nFlag);

    // Deletes the files (not the folders) of "addondirectory" + "\temp" of
    // the environment file; nothing when that setting is empty or not an
    // absolute path, which would name a folder that is not the program's.
    static void EmptyTemporaryFolder(const char* lpszIniFile);

    // Whether the map moved more than 10 pixels from the position last
    // recorded.
    BOOL IsMoved(LONG nLatitude, LONG nLongitude) const;

    // The map of the main view.
    CKivMapEx m_map;
    CString m_strTitleBase;
    CString m_strTitleSuffix;
    // The area and layer scale last seen, and the position last recorded
    // (milliseconds of arc).
    CString m_strAreaCode;
    LONG m_nLastLayerScale = 0;
    LONG m_nLastLatitude = 0;
    LONG m_nLastLongitude = 0;
};
