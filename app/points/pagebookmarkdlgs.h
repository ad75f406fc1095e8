#pragma once
// The two modeless dialogs of the page bookmarks: CPageBookmarkAddDlg
// (651) registers the current view under a name, CPageBookmarkEditDlg
// (655) renames, deletes and shows the registered ones. Members of the
// main frame; user-interface thread only.

#include "platform/win/combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/edit.h"

class CPageBookmarkList;
class IPageBookmarkHost;

class CPageBookmarkAddDlg : public CDialog {
public:
    enum { IDD = 651, IDC_NAME = 652 };

    CPageBookmarkAddDlg(CPageBookmarkList* pList, IPageBookmarkHost* pHost);
    // Makes the window under pParent unless it exists.
    void Open(CWnd* pParent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { DestroyWindow(); }

private:
    CPageBookmarkList* m_pList;
    IPageBookmarkHost* m_pHost;
    CEdit m_name;
};

class CPageBookmarkEditDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 655, IDC_NAME = 656, IDC_DELETE = 657, IDC_SHOW = 658 };

    explicit CPageBookmarkEditDlg(CPageBookmarkList* pList);
    ~CPageBookmarkEditDlg() override;
    void Open(CWnd* pParent);

    BOOL OnInitDialog() override;
    // "更新": the selected page bookmark takes the typed name.
    void OnOK() override;
    void OnCancel() override { DestroyWindow(); }

protected:
    void OnDestroy() override;

private:
    void OnNameTyped();
    void OnNameChosen();
    void OnDelete();
    void OnShow();

    CPageBookmarkList* m_pList;
    CComboBox m_names;
    int m_nSelected = -1;
};
