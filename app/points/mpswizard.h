#pragma once
// CMPSWizard: the map-server wizard, with which the user builds a script
// (".mps") by placing points, lines, areas, circles and rectangles on the
// map, or edits the objects of an existing script. It holds the fifteen
// modeless pages (wizpage.h) that stand over the main window one at a
// time, decides which page follows which, turns the pages' previews into
// objects of the document's wizard object list, opens a file for editing
// and has the script written from the template. The main frame owns it;
// the document keeps the state it works on (wizardhost.h). User-interface
// thread only.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"

#include <memory>
#include <vector>

class CGenreObjectList;
class CMapGeoRect;
class CMapShape;
class CUserFigure;
class CWizPage;
class CWnd;
class IWizardHost;

class CMPSWizard {
public:
    enum Page : int {
        kModePage = 0,
        kKindPage = 1,
        kPointPage = 2,
        kLinePage = 3,
        kLineTitlePage = 4,
        kAreaPage = 5,
        kAreaTitlePage = 6,
        kCircleCentrePage = 7,
        kCircleRadiusPage = 8,
        kCircleTitlePage = 9,
        kRectRangePage = 10,
        kRectTitlePage = 11,
        kDataListPage = 12,
        kThemePage = 13,
        kFinishPage = 14,
        kPageCount = 15,
    };
    // The choices of the first two pages.
    enum Mode : int { kNewScript = 0, kEditFile = 1 };

    CMPSWizard();
    virtual ~CMPSWizard();
    CMPSWizard(const CMPSWizard&) = delete;
    CMPSWizard& operator=(const CMPSWizard&) = delete;

    // The document whose state the wizard works on; set before Start.
    void SetHost(IWizardHost* pHost) { m_pHost = pHost; }
    IWizardHost* GetHost() const { return m_pHost; }

    // The pages made (under the main window) and the first shown; FALSE,
    // nothing shown, when a page cannot be made.
    BOOL Start();
    void Next();
    void Back();
    // On any page but the first, asks before the wizard ends.
    void QueryClose();
    // While the wizard runs and the frame closes: FALSE when the user
    // keeps the wizard (and the frame).
    BOOL QueryEndOnFrameClose();
    // Map input as the view routes it: a double click (degrees) to the
    // point, circle centre and radius pages, a Ctrl + left click (degrees)
    // to the line and area pages, a finished rubber band (milliseconds of
    // arc) to the rectangle range page.
    void OnMapDoubleClick(double dLatitude, double dLongitude);
    void OnMapMouseDown(const CLatLong& position);
    void OnMapRangeSelected(LONG nLatitude1, LONG nLongitude1, LONG nLatitude2, LONG nLongitude2);

    // The previews of the pages become a new object of the list.
    void CommitObject();
    // The inputs of the pages of the current object's kind cleared.
    void ResetPages();
    // The previews dropped and the kind page shown, for another object.
    void CancelObject();
    // The list emptied (and the data list page with it), its genre table
    // back to its defaults, the map repainted.
    void End();
    // The pages and the previews gone, the wizard's run ended.
    void DestroyPages();

    // The previews the pages build, in the default style (genre 0); the
    // document keeps them.
    CMapShape* MakePointMark(const CLatLong& position, const CString& title);
    CUserFigure* MakeLineFigure();
    CUserFigure* MakeAreaFigure();
    CMapGeoRect* MakeCircleFigure();

    // A script, point file or figure file chosen by the user read into
    // the list; FALSE (told) when none was chosen or it cannot be read.
    BOOL OpenFile();
    // The list written as a script under a name the user chooses; FALSE
    // when he cancels or it cannot be written (told).
    BOOL SaveScript();
    BOOL GenerateScript(const CString& path);

    BOOL IsRunning() const { return m_bRunning; }
    int GetCurrent() const { return m_nCurrent; }
    CWizPage* GetPage(int nIndex) const;
    CGenreObjectList* GetObjects() const;

    int m_bFirstPass = 0;
    int m_bRunning = 0;
    // The base name of the file opened for editing; empty for a new script.
    CString m_strFileName;

protected:
    // The page of an index; tests make pages of their own.
    virtual std::unique_ptr<CWizPage> MakePage(int nIndex);
    // The page shown in the place of the one shown, its bottom-right
    // corner where the other's was.
    void ShowPage(int nIndex);

private:
    BOOL CreatePages();
    // The first and last page of the object kind the page belongs to.
    static bool KindPages(int nIndex, int& nFirst, int& nLast);
    // The point and figure registration files, read whole and turned into
    // objects; FALSE (told) when one cannot be read or turned.
    BOOL OpenPointFile(const CString& path);
    BOOL OpenFigureFile(const CString& path);

    IWizardHost* m_pHost = nullptr;
    std::vector<std::unique_ptr<CWizPage>> m_pages;
    // Pages whose windows are gone; kept until the next start, since the
    // one whose button ended the wizard is still in its handler.
    std::vector<std::unique_ptr<CWizPage>> m_retired;
    int m_nCurrent = -1;
};
