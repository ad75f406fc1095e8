#pragma once
// CMeasureDlg: the modeless dialog 280 in which the user measures on the
// map the length of a line of points, the area they enclose, or the
// direction from a reference point to a measured point. The view hands it
// each Shift + left click (AddPoint); the points are held and drawn by the
// document's measurement line and direction arrow, which the dialog fills
// and which outlive it. After every change the dialog posts 0x420 to its
// parent, which repaints the view and the map. Owned by the main frame;
// user-interface thread only.

#include "platform/win/dialog.h"

class CKivMap;
class CMeasureArrow;
class CMeasureLine;

class CMeasureDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 280,
        IDC_DISTANCE = 281,
        IDC_AREA = 282,
        IDC_DIRECTION = 283,
        IDC_RESULT = 284,
        IDC_EXPLANATION = 285,
        IDC_CLEAR = 286,
        IDC_INPUT_LABEL = 287,
        IDC_BACK = 288,
    };
    enum Mode { modeDistance = 1, modeArea = 2, modeDirection = 3 };

    CMeasureDlg();

    // Starts in distance mode with the figures shown. The map and the
    // figures belong to the document and outlive the dialog's window.
    BOOL Create(CWnd* pParent, CKivMap* pMap, CMeasureLine* pLine, CMeasureArrow* pArrow);
    // A clicked position (degrees); 1 when taken.
    int AddPoint(double dLatitude, double dLongitude);

    BOOL OnInitDialog() override;
    // Enter, Escape and "終了" alike: the points go, the figures are hidden
    // and the window ends.
    void OnOK() override;
    void OnCancel() override;

private:
    void OnDistance() { SetMode(modeDistance); }
    void OnArea() { SetMode(modeArea); }
    void OnDirection() { SetMode(modeDirection); }
    void OnClear();
    void OnBack();
    void SetMode(int nMode);
    void ClearLine();
    void EnableButtons(BOOL bEnable);
    // The view repaints; the result is rebuilt when asked.
    void NotifyParent(BOOL bRebuild);
    void UpdateResult();
    CString DistanceResult() const;
    CString AreaResult();
    CString DirectionResult() const;
    void SetText(int nID, const char* utf8);

    CWnd* m_pParent = nullptr;
    int m_nMode = modeDistance;
    // An area was closed: the next point starts a new line.
    BOOL m_bRestart = FALSE;
    CKivMap* m_pMap = nullptr;
    CMeasureLine* m_pLine = nullptr;
    CMeasureArrow* m_pArrow = nullptr;
};
