#pragma once
// CKivDoc: the program's one document, made by the document template at
// start-up and kept until the program ends. It owns the map control's
// window object, which its view hosts, and follows the control's changes
// of area, layer and position: the title names the area shown. It takes
// the files the program is asked to open by their kind, keeps the user's
// bookmark file, and holds the marks the view draws over the map.
// User-interface thread only.

#include "contextmenus.h"
#include "docatishost.h"
#include "docdictionaryhost.h"
#include "doccutouthost.h"
#include "docgenrehost.h"
#include "doczaurushost.h"
#include "docphotohost.h"
#include "docpointhost.h"
#include "docsearchhost.h"
#include "doctollhost.h"
#include "docwizardhost.h"
#include "gpsstationtable.h"
#include "mpscontroler.h"

#include "app/map/kivmap.h"
#include "app/overlays/measurefigures.h"
#include "app/points/archivepointfile.h"
#include "app/points/bookmarklist.h"
#include "app/points/custompointfile.h"
#include "app/points/genreobjectlist.h"
#include "app/points/placehistory.h"
#include "app/points/wizardpreviews.h"
#include "foundation/latlong.h"
#include "platform/com/eventsinkmap.h"
#include "platform/core/arrays.h"
#include "platform/win/document.h"
#include "platform/win/menu.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CAddOnTitleLess;
class CBrowser;
class CGpsLink;
class CInputHandler;
struct GpsRecord;
class CKivBookCatalog;
class CKivSearchDB;
class CKivView;
class CKivDocDispatch;
class CLatLongDlg;
class CMapLinkMark;
class CMapShape;
class CNamedIconCache;
class CObList;
struct CPageBookmark;
class CToolBar;
class CUIThread;

// The environment file of the running program; empty without one.
CString AppIniFile();

// The contents folder ("jp1000path") of the installed book of that area
// code, ending in its separator; empty when the book or its setting is
// missing.
CString Jp1000Folder(const char* lpszAreaCode);

// The control's layer modes of MoveTo.
enum : LONG { lmMostWide = 0, lmWideWhenNomatch = 1, lmNarrowWhenNomatch = 2, lmMostNarrow = 3, lmNoChange = 4 };

// Layers of this scale or coarser are only shown by the nationwide edition,
// and never with scale rulers.
inline constexpr LONG kWideAreaScale = 67550055;

// Command identifiers of the menus and the bar the document fills with the
// map's layers, areas and genres.
enum : UINT {
    kMainLayerFirst = 40960,      // the View menu's layers, 40960-40979
    kPaletteFirst = 40980,        // the map colours, 40980-40990
    kPaletteItems = 11,
    kLayerButtonFirst = 41080,    // the layer bar's buttons, 41080-41099
    kHierarchyItemFirst = 41120,  // the hierarchy items, 41120-41140
    kInternetGenreAll = 41270,    // "＜全ジャンル＞", then 41271 + n
    kInternetGenreLast = 41289,
    kInternetDataShow = 102,
    kInternetDataHide = 41816,
    kConnectLink = 32796,
    kLinkItemFirst = 41200,       // the links of a grouping master, 41200-41249
    kLinkItemLast = 41249,
};

// The document is what the places, bookmarks and the history ask to move
// the map, run scripts and list themselves in the menus (IPlaceHost).
class CKivDoc : public CDocument, public IPlaceHost {
    DECLARE_DYNCREATE(CKivDoc)
    DECLARE_EVENTSINK_MAP()
    DECLARE_COMMAND_MAP()
public:
    // Both empty the add-on temporary folder.
    CKivDoc();
    ~CKivDoc() override;

    // A user area of the catalogue: its code and its settings file.
    struct CUserArea {
        CString m_strAreaCode;
        CString m_strIniFile;
    };

    // The areas of the catalogue of user areas, in the order they were
    // filed.
    static std::vector<CUserArea> UserAreasOf(const CKivBookCatalog& catalogue);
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

    // Sets up what needs the control: the icons and the bookmarks.
    void InitAfterView();
    // Fills the named icon cache, once, with the program's icon groups and
    // publishes the default icon (301) for the process.
    void LoadIconCache();

    // A script runs once the map is ready (at once, or at the next idle
    // time), a photograph is shown, the program's own documents are taken
    // as they are; any other file is refused.
    BOOL OnOpenDocument(const char* lpszPathName) override;
    // The name the document template gives an opened file, except a photo
    // that could not be read: the title and the recent files keep the
    // last good one.
    void SetPathName(const char* lpszPathName, BOOL bAddToMRU = TRUE) override;
    // Writes the bookmark file; a failure is told and the close goes on.
    void OnCloseDocument() override;
    // Storing copies the document's own file line by line, raising the
    // file's exception when it cannot be read whole (a document without a
    // file stores nothing); loading reads nothing.
    void Serialize(CArchive& ar) override;
    // Deferred work at idle time; TRUE while more idle time is wanted.
    BOOL OnIdle();

    // The map-server script: run closes the one running first; FALSE when
    // the file cannot be opened.
    BOOL RunScript(const CString& path) override;
    void CloseScript() override;
    // Shows the photo in the main frame's photo information dialog;
    // FALSE without a main frame or when the photo could not be read (the
    // title then stays the last good photo's).
    BOOL OpenPhoto(const char* lpszPathName);

    // Reads the bookmark file of the environment file, writing a new one
    // when there is none (or it holds nothing); FALSE (told) when it cannot
    // be opened or is not a bookmark file: its rows of the menus then say
    // so when chosen, and the file is never written over.
    BOOL LoadBookmarks();
    // Tells that the bookmark file could not be read or is not one, naming
    // it; FALSE when it was read, or there is none.
    BOOL TellBookmarksUnread() const;
    // A new bookmark file with its one empty folder, whose lines it gives
    // back; throws CFileException when it cannot be written.
    static BOOL WriteBookmarkFile(const char* lpszPath, CStringArray& lines);

    // The point mark: the place the user last marked on the map (degrees).
    void SetMarkPosition(BOOL bOn, const CLatLong* pPos);
    BOOL GetMarkPosition(CLatLong* pPos) const;
    // Tells the automation client's event window of a click on the map,
    // and the clients of the automation interface that listen.
    void NotifyEventWindow() const;
    // The document's automation interface (kivdocautomation.h), with a
    // reference added when asked.
    IDispatch* GetIDispatch(BOOL bAddRef) const;
    // The map's context menu as it is shown at a position (degrees).
    CMenu* GetMapContextMenu(const CLatLong& pos);

    // The registered icon messages of the view. The progress text (lParam)
    // is the message's own copy, read only while the message is handled.
    void OnIconDataReady(WPARAM wParam, LPARAM lParam);
    void OnIconProgress(WPARAM wParam, LPARAM lParam);

    // Sets the control's layer scale to the scale, truncated, when it shows
    // another; whether it did.
    BOOL SetLayerScale(double scale);
    // Moves the map to the position (degrees) in the layer mode, at the
    // layer scale (0: any); FALSE when the position lies outside the map.
    BOOL MoveMapTo(const CLatLong& pos, LONG nLayerMode, LONG nLayerScale) override;
    // Switches the control to the area when it shows another, and the
    // location map with it while that shows; whether it switched.
    BOOL ChangeArea(const char* lpszAreaCode) override;
    CPlaceView GetCurrentView() override;
    CIconCache* GetIconCache() override;
    // Restores a page bookmark's area, scale and position, and its name as the title.
    void ShowPageBookmark(const CPageBookmark& item);
    CWnd* GetMapWindow() override { return m_map.GetSafeHwnd() ? &m_map : nullptr; }
    IOverlayContainer* GetOverlayContainer() override;
    void MoveByProgram(const std::function<void()>& move) override;
    // The main menu's pop-up that holds the bookmark editing command.
    CMenu* GetBookmarkMenu() override;
    CMenu* GetViewContextMenu() override { return m_contextMenus[0].GetSubMenu(0); }
    CBookmarkList* GetBookmarks() const { return m_pBookmarks.get(); }
    CPlaceHistory* GetHistory() const { return m_pHistory.get(); }
    // The document's first view, the main map's; null before it exists.
    CKivView* GetKivView() const;
    // The n-th of the areas followed by the user areas.
    BOOL SelectArea(int n);
    // Switches to the area the program opens on, as ChangeArea; the place
    // history then starts there.
    BOOL ChangeStartArea(const char* lpszAreaCode);
    // Moves to the position (degrees) rounded to whole milliseconds, and
    // records it as a move of the map.
    void MoveToRoundedPosition(double latitude, double longitude);
    // The layer scale at which the rectangle (degrees) fills the map window.
    LONG GetScaleToFit(const CLatLong& a, const CLatLong& b);
    // Shows the rectangle (degrees) in the area that shows it in most
    // detail, switching area (asking as the user wants) when another does;
    // FALSE when no area can show it or the user kept the area.
    BOOL ShowPointInRegion(const CLatLong& a, const CLatLong& b, LONG nLayerMode, BOOL bKnownArea) override;
    BOOL ShowPoint(const CLatLong* pPos, LONG nLayerMode, LONG = 0);
    // The position at the centre of the map window (kept as m_lastPos) and
    // the window's client rectangle; FALSE when the control cannot tell.
    BOOL GetCenterLatLong(CRect& client);
    // The centre of the map window in milliseconds of arc.
    BOOL GetCenterMsec(LONG* pLatitude, LONG* pLongitude) const;
    // Whether layer nLayer holds the map's centre; *pResult the check state
    // of its item: 1 when the scale is the current one, else 0 when it
    // holds the centre and 2 when not.
    BOOL LayerIncludesCenter(LONG nScale, int nLayer, int* pResult, BOOL* pDone);

    // Every menu, bar and title that follows the map's area and layers.
    void RefreshMapUi();
    // The layers' items at pos of the popup from firstId; the count.
    int FillLayerMenu(CMenu* pPopup, int nPos, UINT nFirstID);
    void RefreshLayerMenu();
    void RefreshContextMenus();
    void CheckContextAreaMenu();
    void UpdateContextLayerMenu(const CLatLong& pos);
    void BuildLayerToolBar();
    // Checks and presses the layer bar's button nIndex and releases the one
    // that was.
    void CheckLayerButton(int nIndex);
    void UpdateLayerName();
    void BuildInternetGenreMenu(const CStringArray& genres);
    // The page shown, in the title (from the page-changed event).
    void SetPageTitle(const char* lpszPage, const char* lpszName);

    // The view's mark at a position (degrees).
    void ShowViewMark(const CLatLong& pos);
    void MoveViewMark(const CLatLong& pos);
    void HideViewMark();

    // The region switch setting (dialog 272) and the latitude/longitude
    // dialog (304), modeless, made once.
    void ShowAreaChangeDialog();
    void OpenLatLongDialog();
    void CloseLatLongDialog();
    // The application's out-of-range message (dialog 340), shown once while
    // a move is refused.
    static void OpenOutOfRangeDialog();
    static void CloseOutOfRangeDialog();
    std::unique_ptr<CLatLongDlg> m_pLatLongDlg;
    // The INI file of the book the control shows, from the installed books
    // or else the added ones; NULL when it shows no book of the shelf.
    const CString* GetAreaInfo() const;
    // Whether the map follows the GPS position; turned on, the map goes to
    // the current unit's position when there is one.
    void SetGpsOnMove(BOOL bOn);
    // A record of the GPS link, applied to the station table; positions of
    // the current unit (and a change of the current unit) move the map.
    void OnGpsRecord(const GpsRecord& record);
    // FALSE when not following or the position lies outside the map.
    BOOL MoveToGpsPosition(const CLatLong& pos);
    // The input handler; switching it deactivates the one before.
    void SetInputMode(BOOL bOn, CInputHandler* pHandler);
    CInputHandler* GetInputHandler() const { return m_pInputHandler; }
    // The object of the map a click chose becomes the input handler; the
    // one chosen before goes (kivdocobjects.cpp).
    void ChooseObject(std::unique_ptr<CInputHandler> pObject);
    // The menu of a right click over an object of that hit kind
    // (CKivView::kHit...), its bookmark offer refreshed; null for a kind
    // without one.
    CMenu* GetObjectMenu(int nKind);
    // The GPS operation's commands: start, stop, follow, most detailed
    // layer, choose the driver, display settings.
    void OnGpsStart();
    void OnUpdateGpsStart(CCmdUI* pCmdUI);
    void OnGpsStop();
    void OnUpdateGpsStop(CCmdUI* pCmdUI);
    void OnGpsOnMove();
    void OnUpdateGpsOnMove(CCmdUI* pCmdUI);
    void OnGpsDetail();
    void OnUpdateGpsDetail(CCmdUI* pCmdUI);
    void OnGpsDriver();
    void OnUpdateGpsDriver(CCmdUI* pCmdUI);
    void OnGpsDisplay();
    // The bound after a start by which the driver has told something, and
    // what the frame's timer calls then: a driver with no receiver behind
    // it is told to the person with the way to stop.
    static constexpr UINT kGpsAnswerBoundMs = 15000;
    void OnGpsAnswerDue();
    CGpsLink* GetGpsLink() const { return m_pGpsLink.get(); }
    // Opens the point registration dialog on the point file, unless it is
    // open already.
    void OpenPointRegistration(const char* lpszPath);
    // Commands 32830 and 32798: the point registration dialog on a new file
    // or on one the user chooses, enabled while it is closed.
    void ShowPointRegistration(BOOL bOpenFile);
    void OnNewPoints() { ShowPointRegistration(FALSE); }
    void OnOpenPoints() { ShowPointRegistration(TRUE); }
    void OnUpdatePoints(CCmdUI* pCmdUI);
    // The user's point list, made on first use.
    CKivCustomPointFile* GetUserPoints();
    std::unique_ptr<CKivCustomPointFile> m_pUserPoints;
    CDocPointHost m_pointHost{*this};
    // Opens the figure list dialog on the figure file.
    void OpenFigureFile(const char* lpszPath);
    // Commands 32832 and 32833: the figure list dialog on a new list or on
    // a file the user chooses, enabled while it is closed.
    void ShowFigureList(BOOL bOpenFile);
    void OnNewFigures() { ShowFigureList(FALSE); }
    void OnOpenFigures() { ShowFigureList(TRUE); }
    void OnUpdateFigures(CCmdUI* pCmdUI);
    // The figures of the figure list dialog, drawn over the map.
    CKivArchivePointFile m_figures{&m_map};

    // The map of the main view; its control is made in the view.
    CKivMapEx m_map;
    // The figures of the measurement dialog and of the ruler bars (two
    // guide lines each, the horizontal ruler's first), and the target mark.
    CMeasureLine m_measureLine;
    CMeasureArrow m_measureArrow;
    CRulerGuideLine m_rulerGuides[4];
    CTargetMark m_targetMark;
    std::unique_ptr<CGpsStationTable> m_pGpsStations;
    // Made at the first start, kept until the document ends.
    std::unique_ptr<CGpsLink> m_pGpsLink;
    BOOL m_bInputMode = FALSE;
    CInputHandler* m_pInputHandler = nullptr;
    std::unique_ptr<CInputHandler> m_pChosenObject;
    // GPS moves go to the most detailed layer ("GPSMostNarrow").
    BOOL m_bGpsDetail = TRUE;
    // The map follows the GPS position ("GPSOnMove").
    BOOL m_bGpsOnMove = TRUE;
    // Ask before switching to an area that shows a place in more detail
    // ("AreaChange").
    BOOL m_bAskAreaChange = TRUE;
    // The current area is a book added at run time, not an installed one.
    BOOL m_bAddedBook = FALSE;
    // An area was chosen for the map; set before each switch.
    BOOL m_bAreaSet = FALSE;
    // The area the program opens on is being set (ChangeStartArea).
    BOOL m_bStartArea = FALSE;
    // The region and layer handlers record the places they notice; a
    // move the program makes itself clears it while it runs (CProgramMove),
    // and says itself where the move ended.
    BOOL m_bRecordHistory = TRUE;
    // Clears m_bRecordHistory for its lifetime and puts back what it was,
    // however the move ends.
    class CProgramMove {
    public:
        explicit CProgramMove(CKivDoc& doc) : m_flag(doc.m_bRecordHistory), m_bSaved(doc.m_bRecordHistory)
        {
            m_flag = FALSE;
        }
        ~CProgramMove() { m_flag = m_bSaved; }
        CProgramMove(const CProgramMove&) = delete;
        CProgramMove& operator=(const CProgramMove&) = delete;

    private:
        BOOL& m_flag;
        const BOOL m_bSaved;
    };

    void UpdateTitle();

    // The control's events.
    void OnMapEvent2(const char* lpszOldAreaCode, const char* lpszNewAreaCode);
    void OnMapEvent3(LONG nOldScale, LONG nNewScale);
    void OnMapEvent10(double xMeter, double yMeter);
    void OnMapMoved(LONG nLatitude, LONG nLongitude, LONG nFlag);
    // The settings of the area the control now shows: the telephone-number
    // change (the previous area's written back), its saved place, its
    // search database, and the first place of the history.
    void ReadAreaSettings(const char* lpszNewAreaCode);
    // The telephone-number change of the area's contents settings, the
    // previous area's written back first; FALSE when they cannot be read.
    BOOL ReadPhoneNumberChange(const CString& iniPath);
    // The shown area's telephone-number change back into its contents
    // settings, when the area has one.
    void SavePhoneNumberChange() const;
    // Puts the map where it looked when the area was last left: its layer,
    // its centre and the location map, from the profile of the area's book.
    void RestoreAreaMapInfo();

    // Deletes the files (not the folders) of "addondirectory" + "\temp" of
    // the environment file; nothing when that setting is empty or not an
    // absolute path, which would name a folder that is not the program's.
    static void EmptyTemporaryFolder(const char* lpszIniFile);

    // Whether the map moved more than 10 pixels from the position last
    // recorded.
    BOOL IsMoved(LONG nLatitude, LONG nLongitude) const;

    // The place history: the centre recorded as a move; the centre recorded
    // as a move or a change of layer, where a move the program made for the
    // person ended; the centre recorded whether it moved or not; a script
    // started; a search's results shown at a position (degrees), unless
    // there are more than 50.
    void RecordMapCenter();
    void RecordShownPlace();
    void RefreshMapPosition();
    void RecordScriptPlace(const CString& script);
    void RecordResultPlace(const CObList& list, double latitude, double longitude);
    // The same for the marks of a layer.
    void RecordResultLayer(IOverlayLayer* layer, double latitude, double longitude);
    // Pushes the results' place (after cutting the places ahead) and takes
    // it as the last one recorded.
    void RecordResult(double latitude, double longitude,
                      const std::function<void(const CLatLong&, LONG, const CString&)>& push);
    // Saves and closes the traffic-information window.
    void CloseTrafficWindow();
    // The telephone numbers' change date of the area, and whether it passed.
    void SetPhoneChangeDate(const char* lpszDate);
    // The notice of the changed telephone numbers of the area, when due.
    void ShowPhoneChangeNotice();
    // The telephone-number update dialog (356) over m_nPhoneChanged (the
    // choice) and m_nPhoneChangeOk (show the notice again), which take its
    // answers on OK; mode 0 is the notice, any other the menu's command.
    void AskPhoneNumberForm(int nMode);

    // Longer result lists are not recorded; a layer of marks only below 50.
    static constexpr int kMaxRecordedResults = 50;
    static constexpr int kMaxRecordedMarks = 49;
    std::unique_ptr<CPlaceHistory> m_pHistory;
    BOOL m_bWentBack = FALSE;
    BOOL m_bWentForward = FALSE;
    BOOL m_bNoPlaceYet = TRUE;
    BOOL m_bHistoryAtStart = TRUE;
    BOOL m_bHistoryAtEnd = TRUE;
    BOOL m_bScaleChanged = FALSE;
    // The first area gives the main window the focus.
    BOOL m_bRefocusFrame = TRUE;
    // The telephone-number change of the area ("phonenochange..." of its
    // contents settings, written back when the area is left).
    int m_nPhoneChangeArea = 0;
    int m_nPhoneChanged = 0;
    int m_nPhoneChangeOk = 0;
    BOOL m_bPhoneChangeDue = FALSE;
    CString m_strPhoneChangeDate;
    CString m_strContentsFile;

    // The position last shown and the centre last taken (degrees).
    CLatLong m_lastShown;
    CLatLong m_lastPos;
    // The title of the layer shown; the layer bar's button size.
    CString m_strLayerName;
    CSize m_layerButtonSize;
    // The detail frame and the scale display (always on).
    BOOL m_bDetailFrame = FALSE;
    BOOL m_bScaleDisplay = TRUE;
    BOOL m_bLatLongDlgOpen = FALSE;

    // Commands of the map's layers, colours, hierarchy, magnification,
    // detail frame, scale pane and the place history.
    void OnLayerItem(UINT nID);
    void OnUpdateLayerItem(CCmdUI* pCmdUI);
    void OnLayerButton(UINT nID);
    void OnUpdateLayerButton(CCmdUI* pCmdUI);
    void OnContextLayer(UINT nID);
    void OnContextArea(UINT nID);
    void OnPaletteItem(UINT nID);
    void OnUpdatePaletteItem(CCmdUI* pCmdUI);
    void OnHierarchyItem(UINT nID);
    void OnUpdateHierarchyItem(CCmdUI* pCmdUI);
    void OnMagnification();
    void OnUpdateMagnification(CCmdUI* pCmdUI);
    void OnDetailFrame();
    void OnUpdateDetailFrame(CCmdUI* pCmdUI);
    void OnUpdateScaleDisplay(CCmdUI* pCmdUI);
    void OnUpdateScalePane(CCmdUI* pCmdUI);
    void OnHistoryBack();
    void OnUpdateHistoryBack(CCmdUI* pCmdUI);
    void OnHistoryForward();
    void OnUpdateHistoryForward(CCmdUI* pCmdUI);
    void OnUpdateBookmarkEdit(CCmdUI* pCmdUI);
    void OnBookmarkItem(UINT nID);
    // The layer of that scale at the position, as the user's choice: the
    // region and layer handlers record it.
    void ShowLayerAt(LONG nScale, const CLatLong& pos);
    // The scale of the layer bar's button n, 0 without one.
    LONG LayerButtonScale(int n) const;

    CString m_strTitleBase;
    CString m_strTitleSuffix;

    // The genre styles and objects of the running map-server script and of
    // the map-server wizard, the styles read from "mpsstockfile" when the
    // document is made. A style file that could not be read is told once,
    // when the first script runs.
    CDocGenreHost m_genreHost{*this};
    std::unique_ptr<CGenreTable> m_pGenreTable;
    std::unique_ptr<CGenreObjectList> m_pGenreObjects;
    std::unique_ptr<CGenreTable> m_pGenreTable2;
    std::unique_ptr<CGenreObjectList> m_pGenreObjects2;
    BOOL m_bGenreErrorTold = FALSE;
    // What the map-server wizard shows while an object is entered, and
    // what the wizard asks of the document.
    CWizardPreviews m_wizardPreviews;
    CDocWizardHost m_wizardHost{*this};

    // The map-server script that runs or is to run, and when it runs.
    CString m_strScriptPath;
    std::unique_ptr<CMPSControler> m_pScript;
    BOOL m_bScriptDebug = FALSE;
    BOOL m_bScriptPending = FALSE;
    // The script opened before the map was ready, read when it was opened.
    std::unique_ptr<CMPSScript> m_pPendingScript;
    // The first area made the map ready for scripts.
    BOOL m_bScriptsReady = FALSE;
    BOOL m_bScriptStarted = FALSE;
    CString m_strPhotoPath;
    // What the photo dialogs ask of the document.
    CDocPhotoHost m_photoHost{*this};
    std::unique_ptr<CBookmarkList> m_pBookmarks;
    // The bookmark file as the start found it on this machine: the close
    // writes the list there, whatever became of the settings that named it.
    CString m_strBookmarkFile;
    // The bookmark file that could not be read, or is not one, and why
    // (a message with its %s); empty when it was read, or there is none.
    CString m_strUnreadBookmarks;
    const char* m_pszBookmarksFault = nullptr;
    // The icons of the map, by key and by name; made on the first view.
    std::unique_ptr<CNamedIconCache> m_pIconCache;
    BOOL m_bIconsLoaded = FALSE;
    // The context menus, by the resource identifiers of kContextMenuIds;
    // the first is the map's.
    static constexpr UINT kContextMenuIds[8] = {132, 133, 151, 150, 346, 149, 174, 347};
    CMenu m_contextMenus[8];
    // A place a search found, the target of the copy command.
    BOOL m_bTargetPlace = FALSE;
    CString m_strTargetName;
    CLatLong m_targetPos;
    // The point mark.
    BOOL m_bPointMark = FALSE;
    CLatLong m_pointMark;
    // The automation client's mark: the position last pressed on the map,
    // drawn while m_bAutoMark is set; and where clicks are told.
    BOOL m_bAutoMark = FALSE;
    CLatLong m_autoMark;
    HWND m_hwndEvent = 0;
    UINT m_nEventMsg = 0;
    // The one text the automation client shows on the map (DispText).
    std::unique_ptr<CMapShape> m_pDispText;
    // The automation interface; the document holds its first reference.
    CKivDocDispatch* m_pDispatch = nullptr;
    // The map cut-out's dialog and what it asks of the program.
    std::unique_ptr<CDocCutOutHost> m_pCutOutHost = std::make_unique<CDocCutOutHost>(*this);
    // The handheld export's dialog and what it asks of the program.
    std::unique_ptr<CDocZaurusHost> m_pZaurusHost = std::make_unique<CDocZaurusHost>(*this);
    // The dial-up settings, written back when they changed.
    int m_nModemId = 0;
    int m_bHandsFree = 0;
    // The count of line devices that carry voice, asked through a telephone
    // line of the document's modem setting: above 0 when telephony can be
    // used.
    int RunDialer() const;
    // Command 32882: the modem settings dialog over the dial-up settings,
    // or the message that there is no modem.
    void OnModemSettings();
    // Commands 41310 and 32873 open the highway toll dialog; 32876 and
    // 32877 (the interchange marks' popup) make the picked interchange its
    // departure or arrival, and are enabled while the map shows an area.
    void OnHighwayToll();
    void OnDepartureIC();
    void OnArrivalIC();
    void OnUpdateTollPick(CCmdUI* pCmdUI);
    // Command 32881 of the search marks' menu: the marks of the result
    // window's list go.
    void OnClearResults();
    // The area whose saved place the map was last put at.
    CString m_strPlacedAreaCode;
    // The area and layer scale last seen, and the position last recorded
    // (milliseconds of arc).
    CString m_strAreaCode;
    LONG m_nLastLayerScale = 0;
    LONG m_nLastLatitude = 0;
    LONG m_nLastLongitude = 0;

    // The search database of the current area and the document's side of
    // it (the search-available flag among it), both made with the document.
    std::unique_ptr<CDocSearchHost> m_pSearchHost;
    std::unique_ptr<CKivSearchDB> m_pSearchDB;
    // The highway toll dialog and its marks.
    std::unique_ptr<CDocTollHost> m_pTollHost;
    // The traffic-information dialog. Commands 41561 (the internet
    // information item) and 41301 (its button) open it.
    std::unique_ptr<CDocAtisHost> m_pAtisHost;
    // The geographic dictionary and its places (kivdocdictionary.cpp):
    // command 32845.
    std::unique_ptr<CDocDictionaryHost> m_pDictionaryHost;
    void OnGeoDictionary();
    void OnUpdateGeoDictionary(CCmdUI* pCmdUI);
    BOOL OpenTrafficInfo();
    void OnTrafficInfo();
    // The region's internet information items in the menu and the
    // information channel (kivdocinternetinfo.cpp).
    void BuildInternetInfo();
    // The internet links of places on the map (kivdocinternetdata.cpp):
    // 102 shows or hides the internet genre layer, 41270 + n shows genre n
    // (0 all), 41816 hides it; 32796 connects to the current link, 41200 +
    // n to link n of the link menu.
    void OnInternetData();
    void OnUpdateInternetData(CCmdUI* pCmdUI);
    void OnInternetGenre(UINT nID);
    void OnUpdateInternetGenre(CCmdUI* pCmdUI);
    // Keeps the genre of the internet genre layer, chosen on the menu or on
    // the genre bar, for the area's next opening.
    void KeepInternetGenre();
    void OnHideInternetData();
    void OnUpdateHideInternetData(CCmdUI* pCmdUI);
    void OnConnectLink();
    void OnLinkItem(UINT nID);
    // Asks before a page is opened, unless the user said not to ask again.
    BOOL ConfirmConnect(const CString& name, const CString& url);
    BOOL m_bConfirmConnect = TRUE;
    // Opens the search database the current area names ("searchdbfile");
    // an area that names none leaves the search unavailable (FALSE).
    BOOL InitializeSearch();
    // The geographic dictionary's window closed, when it has one.
    void CloseGeoDictionary();

    // Hyperlinks and the clipboard (kivdochyperlink.cpp). Copy (57634):
    // the selected map image, else the input handler's or the point
    // mark's place, else the found place, as a hyperlink; 32879 copies the
    // selected search result's place.
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void CopyPointHyperlink();
    void CopyPlaceHyperlink(const CString& name, const CLatLong& pos);
    void OnCopyResultHyperlink();
    // Another program followed a link to a place (Kiv.rdd#location): the
    // first time the frame is shown and its area and colour menus made
    // again, later the main window comes forward; then the place is shown.
    void Navigate(const CString& location);
    // The location's area, layer and position, marked in RGB(255, 0, 255);
    // FALSE (nothing moved or marked) for a location that names no place
    // or an area the program does not have.
    BOOL NavigateToLocation(const char* lpszLocation);
    // 32790: the hyperlink on the clipboard as a point at the point mark.
    void OnPasteHyperlink();
    void OnUpdatePasteHyperlink(CCmdUI* pCmdUI);
    // Web pages through the browser, "Kiv.rdd" in the program itself, other
    // files through the desktop.
    void OpenHyperlink(const CString& target, const CString& location);
    // The mark of the place reached through a hyperlink.
    std::unique_ptr<CMapLinkMark> m_pLinkTarget;
    std::unique_ptr<CBrowser> m_pBrowser;
    CString m_strBrowser;
    // The program was started for a hyperlink and its first navigation is
    // still to come.
    BOOL m_bFirstNavigation = FALSE;
    // The location of the start's hyperlink, shown once the map is ready.
    CString m_strStartLocation;
    BOOL m_bStartNavigation = FALSE;

    // The wait window around long searches (kivdocwait.cpp): show sets the
    // waiting flag, which the stop button clears, and returns it; the pump
    // lets the window work between a search's rows.
    std::atomic<bool>* ShowWaitWindow();
    void HideWaitWindow();
    void PumpWaitWindow();
    std::atomic<bool> m_bWaiting{true};
    std::unique_ptr<CUIThread> m_pWaitThread;

    // The add-on scripts (kivdocaddons.cpp): the list read again, a script
    // added when a file is given (titled by its name when no title is),
    // the scripts that do not exist dropped, the list written back and the
    // menu made anew. Running one closes the script that runs.
    void LoadAddOnScripts(const CString& file, const CString& title);
    BOOL RunAddOnScript(UINT nID);
    void OnAddOnScript(UINT nID);
    std::map<UINT, CString> m_addOnScripts;

    // The internet information items 1 to 8 and their buttons
    // (kivdocinfoitems.cpp); item 0 is the traffic information.
    void OnInternetInfo(UINT nID);
    void OnInternetInfoButton(UINT nID);
    // A region whose settings enable the traffic information shows no item
    // checked (kivdocinternetinfo.cpp).
    void OnUpdateInternetInfo(CCmdUI* pCmdUI);
    // "ｲﾝﾀｰﾈｯﾄ検索ﾀﾞｲｱﾛｸﾞを表示" (41111): enabled wherever it stands, and
    // does nothing, as this edition has no internet search dialog.
    void OnInternetSearch() {}

    // What a search shows on the map (kivdocsearchtext.cpp): the text
    // shape replaced by a copy (NULL: removed), 41100 removes it and ends
    // the input mode, 41112 clears the marked point, 32795 copies the
    // target once a selection being dragged has ended.
    void SetDispShape(const CMapShape* pShape);
    void OnDeleteSearchText();
    void OnClearMarkedPoint();
    void OnCopyTarget();

    // The map-server script menu (kivdocscripts.cpp).
    void OnOpenScript();
    void OnCloseScript();
    // Closes the script when one is loaded and forgets its path.
    void CloseScriptFile();
    void OnUpdateScriptLoaded(CCmdUI* pCmdUI);
    void OnSaveScriptAs();
    void OnReloadScript();
    void OnUpdateReloadScript(CCmdUI* pCmdUI);
    void OnDebugMode();
    void OnUpdateDebugMode(CCmdUI* pCmdUI);
    void OnUpdateSaveAs(CCmdUI* pCmdUI);

private:
    // The photo or script whose open just failed, until the template
    // names the document after it.
    CString m_strUnreadFile;

    // A script read from its file (told and none when it cannot be), and
    // one read started, the running one closed first.
    std::unique_ptr<CMPSScript> LoadScript(const CString& path);
    void StartScript(const CString& path, std::unique_ptr<CMPSScript> script);
    void CopyLinkOf(const CString& friendlyName, const CString& title, const CLatLong& pos);
    void OpenWebPage(const CString& url);
    void BuildAddOnMenu(const std::map<std::string, std::string, CAddOnTitleLess>& list);
};
