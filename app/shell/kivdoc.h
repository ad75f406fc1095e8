#pragma once
// CKivDoc: the program's one document, made by the document template at
// start-up and kept until the program ends. It will own the program's
// working state around the map; so far it holds the map control's window
// object, the options the frame settings keep, and the moves and area
// switches of the map, and it takes every file it is asked to open by name
// only: what it does with each kind of file joins it with the map.
// User-interface thread only.

#include "gpsstationtable.h"
#include "kivmap.h"

#include "platform/win/document.h"

#include <memory>

class CLatLong;

// The control's layer modes of MoveTo.
enum : LONG { lmMostWide = 0, lmWideWhenNomatch = 1, lmNarrowWhenNomatch = 2, lmMostNarrow = 3, lmNoChange = 4 };

// Layers of this scale or coarser are only shown by the nationwide edition,
// and never with scale rulers.
inline constexpr LONG kWideAreaScale = 67550055;

class CKivDoc : public CDocument {
    DECLARE_DYNCREATE(CKivDoc)
public:
    CKivDoc();
    ~CKivDoc() override;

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
};
