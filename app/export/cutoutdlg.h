#pragma once
// CCutOutDialog (161): the modeless dialog through which the user makes,
// lists, shows and deletes map cut-outs. It holds the cut-out's state
// (CCutOutState) and the book of the area shown open in the catalogue; the
// view tells it of the rectangle dragged on the map (0x40C no area, 0x40D an
// area), the document of a change of area. Its host, the program's document,
// owns it. User-interface thread only.

#include "cutouthost.h"
#include "cutoutstate.h"

#include "platform/win/dialog.h"
#include "platform/win/listbox.h"

class CCutOutDialog : public CDialog {
public:
    enum {
        IDD = 161,
        IDC_NAME = 1026,
        IDC_SHOW = 1027,
        IDC_DELETE = 1028,
        IDC_LIST = 1029,
        IDC_SIZE = 1035,
        IDC_SAVEDIR = 1036,
        IDC_FREE = 1037,
        IDC_AREA = 32791,
        IDC_CUT = 3,
        IDC_DIRECTORY = 4,
    };
    // The messages of the view: the rectangle changed, an area is chosen.
    enum : UINT { WM_SELECTION_NONE = 0x40C, WM_SELECTION_AREA = 0x40D };
    // More areas than this the area menu does not take.
    static constexpr int kMaxAreas = 20;

    explicit CCutOutDialog(ICutOutDialogHost& host);
    ~CCutOutDialog() override;

    // The modeless window over the parent; the host hears of it.
    BOOL Create(CWnd* pParent);
    // The map shows another area: the book is held anew, the candidates of
    // the old one freed (they belong to its book).
    void OnAreaSelected();
    // The map moved or changed its layer under the area: "詳細" and
    // "切り出し" wait for the area to be chosen again.
    void DisableCutButtons();

    CCutOutState m_state;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // "詳細(&M)...": the detail dialog, once the area is checked.
    void OnOK() override;
    // "終了(&Q)": the selection ends, the index is written, the window goes.
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    DECLARE_COMMAND_MAP()

    void OnStartArea();
    void OnListSelChange();
    void OnListDblClk();
    void OnShow();
    void OnDelete();
    void OnNameFocus();
    void OnCutOut();
    // "ﾃﾞｨﾚｸﾄﾘ(&D)...": the folder the cut-outs go under.
    void OnDirectory();

private:
    void LoadContext();
    // The book of the area shown held open, the old one let go.
    void HoldShownBook();
    void OnSelectionChanged();
    BOOL CheckArea();
    BOOL IsNameUnique(const CString& name) const;
    BOOL ShowsCutOut() const;
    void FillAreaList();
    void ShowSize();
    void ShowFreeSpace();
    void ClearSize();
    void EnableItems(std::initializer_list<int> ids, BOOL bEnable);
    void Error(const char* utf8Text);
    CString SelectedName() const;

    ICutOutDialogHost& m_host;
    // List 1029: the names of the cut-outs, sorted by the list.
    CListBox m_list;
    CString m_strHeldArea;
    CString m_strShownArea;
    CString m_strIndexFile;
    int m_nAreaCount = 0;
};
