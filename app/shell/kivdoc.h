#pragma once
// CKivDoc: the program's one document, made by the document template at
// start-up and kept until the program ends. It owns the map control's
// window object, which its view hosts, and follows the control's changes
// of area, layer and position: the title names the area shown. Every file
// it is asked to open is taken by name only so far. User-interface thread
// only.

#include "gpsstationtable.h"
#include "kivmap.h"

#include "platform/com/eventsinkmap.h"
#include "platform/win/document.h"

#include <memory>
#include <vector>

class CLatLong;

// The control's layer modes of MoveTo.
enum : LONG { lmMostWide = 0, lmWideWhenNomatch = 1, lmNarrowWhenNomatch = 2, lmMostNarrow = 3, lmNoChange = 4 };

// Layers of this scale or coarser are only shown by the nationwide edition,
// and never with scale rulers.
inline constexpr LONG kWideAreaScale = 67550055;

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

    // Sets the control's layer scale to the scale, truncated, when it shows
    // another; whether it did.
    BOOL SetLayerScale(double scale);
    // Moves the map to the position (degrees) in the layer mode, at the
    // layer scale (0: any); FALSE when the position lies outside the map.
    BOOL MoveMapTo(const CLatLong& pos, LONG nLayerMode, LONG nLayerScale);
    // Switches the control to the area when it shows another, and the
    // location map with it while that shows; whether it switched.
    BOOL ChangeArea(const char* lpszAreaCode);
    // The INI file of the book the control shows, from the installed books
    // or else the added ones; NULL when it shows no book of the shelf.
    const CString* GetAreaInfo() const;
    // Whether the map follows the GPS position.
    void SetGpsOnMove(BOOL bOn);
    // Opens the point registration dialog on the point file, unless it is
    // open already.
    void OpenPointRegistration(const char* lpszPath);
    // Opens the figure list dialog on the figure file.
    void OpenFigureFile(const char* lpszPath);

    // The map of the main view; its control is made in the view.
    CKivMapEx m_map;
    std::unique_ptr<CGpsStationTable> m_pGpsStations;
    // GPS moves go to the most detailed layer ("GPSMostNarrow").
    BOOL m_bGpsDetail = TRUE;
    // The map follows the GPS position ("GPSOnMove").
    BOOL m_bGpsOnMove = TRUE;
    // Moving to another area is allowed ("AreaChange").
    BOOL m_bAskAreaChange = TRUE;
    // The current area is a book added at run time, not an installed one.
    BOOL m_bAddedBook = FALSE;
    // An area was chosen for the map; set before each switch.
    BOOL m_bAreaSet = FALSE;
    // Moves of the map go into the place history; cleared while the
    // program moves the map itself.
    BOOL m_bRecordHistory = TRUE;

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

    CString m_strTitleBase;
    CString m_strTitleSuffix;
    // The area and layer scale last seen, and the position last recorded
    // (milliseconds of arc).
    CString m_strAreaCode;
    LONG m_nLastLayerScale = 0;
    LONG m_nLastLatitude = 0;
    LONG m_nLastLongitude = 0;
};
