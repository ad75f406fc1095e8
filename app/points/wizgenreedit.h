#pragma once
// CWizGenreEditPage: the map-server wizard's modal dialog 256
// "ﾏｯﾌﾟｻｰﾊﾞｳｨｻﾞｰﾄﾞ  - ジャンル編集", in which the user adds, renames (in place)
// and deletes genres and opens the style dialog for one. Every change goes
// to the genre table and object list it is given at once: its caller hands
// it copies and keeps or drops them. The default style (code 0) is not
// listed. Belongs to its caller; user-interface thread only.

#include "platform/win/dialog.h"
#include "platform/win/listctrl.h"

#include <vector>

class CGenreObjectList;
class CGenreTable;
class CIconCache;
struct CGenreStyle;

// The name of a new genre: "新しいジャンル", then "新しいジャンル(02)" up to
// "新しいジャンル(1000)", the first that none of the names is (without regard
// to case); empty when all are taken.
CString NewGenreName(const std::vector<CString>& names);
// One above the greatest code of the table, each code taken by its low 32
// bits as a signed number; when a genre holds that code already, the
// lowest code from 1 on that none holds.
LONGLONG NewGenreCode(const CGenreTable& table);

class CWizGenreEditPage : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 256, IDC_GENRES = 1046, IDC_ADD = 1048, IDC_DELETE = 1052, IDC_STYLE = 1179, IDC_RENAME = 1222 };

    // The style dialog shows the store's icons (none without one).
    explicit CWizGenreEditPage(CIconCache* pIcons, CWnd* pParent = nullptr);

    void SetTables(CGenreTable* pTable, CGenreObjectList* pObjects);
    // The genre selected first.
    void SetSelectedCode(LONGLONG code) { m_llSelectedCode = code; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    CListCtrl& GetList() { return m_list; }

private:
    void OnStyle();
    void OnAdd();
    void OnDelete();
    void OnRename();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void EnableButtons(BOOL bEnable);
    int SelectedLine() const;
    CGenreStyle* StyleOf(int nLine) const;

    CIconCache* m_pIcons;
    CGenreTable* m_pTable = nullptr;
    CGenreObjectList* m_pObjects = nullptr;
    LONGLONG m_llSelectedCode = 0;
    CListCtrl m_list;
};
