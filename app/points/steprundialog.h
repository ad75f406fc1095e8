#pragma once
// CStepRunDialog (dialog 136): the modeless dialog of the debug mode, which
// lists a map-server script's statements and lets the user run them one by
// one, run the rest, or rewind to the first, watching the map after each.
// The list's selection always shows the statement that runs next: the user
// cannot move it. Owned by the script runner; user-interface thread only.

#include "platform/core/arrays.h"
#include "platform/win/dialog.h"
#include "platform/win/listctrl.h"

// What the dialog asks of the runner that owns it.
class IStepRunOwner {
public:
    virtual void StepOne() = 0;
    virtual void RunToEnd() = 0;
    virtual void Restart() = 0;
    virtual const CStringArray& GetLines() const = 0;
    // The index of the statement that runs next.
    virtual int GetCurrentLine() const = 0;
    virtual BOOL IsFinished() const = 0;

protected:
    ~IStepRunOwner() = default;
};

class CStepRunDialog : public CDialog {
public:
    enum {
        IDD = 136,
        IDC_LINES = 1014,
        IDC_STEP = 1015,
        IDC_REWIND = 1022,
        IDC_CLOSE = 1023,
        IDC_RUN_ALL = 1203,
        IDC_CURRENT = 1204,
        IDC_COUNT = 1205,
        IDC_SHOW_OBJECTS = 1206,
    };

    CStepRunDialog(IStepRunOwner* pOwner, CWnd* pParent = nullptr);

    // After each statement the runner carried out.
    void UpdateAfterStep();
    // Button 1015, off while the script waits for the user's input.
    void EnableStep(BOOL bEnable);
    void Refresh();
    // Box 1206: after each object statement, show all objects rather than
    // only repainting.
    BOOL ShowsObjects() const { return m_bShowObjects; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override;
    DECLARE_COMMAND_MAP()

private:
    void OnStep();
    void OnRunAll();
    void OnRewind();
    void OnShowObjects();
    void OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
    // Selects and focuses the statement that runs next, in view.
    void SelectCurrent();
    void EnableRunning(BOOL bEnable);

    IStepRunOwner* const m_pOwner;
    BOOL m_bChangingByProgram = FALSE;
    CListCtrl m_list;
    int m_nCurrentLine = 0;
    int m_nLineCount = 0;
    BOOL m_bShowObjects = FALSE;
};
