#pragma once
// CBookmarkAddDlg: the modal dialog 309 in which the user adds a bookmark
// to a folder: the map as shown, the right-clicked point, the chosen text
// object or the open script, each target with a proposed title the user
// may change. Owned by the bookmark list; user-interface thread only.

#include "platform/win/dialog.h"

#include "placehost.h"

class CBookmarkList;
class CPlaceItem;

class CBookmarkAddDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 309,
        IDC_TITLE = 1087,
        IDC_TARGET_MAP = 1293,
        IDC_TARGET_POINT = 1294,
        IDC_TARGET_TEXT = 1295,
        IDC_TARGET_SCRIPT = 1296,
    };
    enum Target { targetMap = 0, targetPoint = 1, targetText = 2, targetScript = 3, kTargets = 4 };

    CBookmarkAddDlg(CBookmarkList* pList, IPlaceHost* pDoc);

    // Runs the dialog for an add into the folder of nFolderCmd.
    int Run(UINT nFolderCmd, CWnd* pParent);
    int GetTarget() const { return m_nTarget; }

    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnTitleChange();
    void OnTargetMap() { ChooseTarget(targetMap); }
    void OnTargetPoint() { ChooseTarget(targetPoint); }
    void OnTargetText() { ChooseTarget(targetText); }
    void OnTargetScript() { ChooseTarget(targetScript); }
    void ChooseTarget(int nTarget);
    // Enables and checks the target alone and shows its title.
    void Propose(int nTarget);
    CPlaceItem* MakeItem() const;

    CBookmarkList* m_pList;
    IPlaceHost* m_pDoc;
    UINT m_nFolderCmd = 0;
    CPlaceView m_view;
    CString m_titles[kTargets];
    int m_nTarget = -1;
};
