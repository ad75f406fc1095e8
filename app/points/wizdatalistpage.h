#pragma once
// CWizDataListPage: the map-server wizard's list of the objects made so
// far (page 12, dialog 251), with their titles and genres, sortable by
// either column; from it the user adds, deletes or shows objects and goes
// on to the theme. A window the user may make larger, never smaller than
// it first was. Owned by the wizard; user-interface thread only.

#include "wizpage.h"

#include "platform/win/listctrl.h"

#include <memory>
#include <vector>

class CGenreObject;

class CWizDataListPage : public CWizPage {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 251,
        IDC_LIST = 1020,
        IDC_GENRE = 1022,
        IDC_NEXT = 1156,
        IDC_CANCEL = 1157,
        IDC_DELETE = 1158,
        IDC_ADD = 1159,
        IDC_TEXT = 1186,
        IDC_FRAME = 1187,
        IDC_SHOW = 1188,
        IDC_SHOW_ALL = 1215,
    };
    explicit CWizDataListPage(CMPSWizard* pWizard);
    ~CWizDataListPage() override;

    BOOL OnInitDialog() override;
    // One line per object of the list, the first selected.
    void Refresh() override;
    // The line's title: the object's name, or its kind and serial in
    // full-width brackets, "［ポイント０３］" (CP932).
    static CString TitleOf(const CGenreObject& object);
    // Each column's sort direction; both start off with the program.
    static BOOL s_bSortUp[2];

protected:
    void OnNext() override;

private:
    struct CRow {
        CString title;
        CString genre;
        CGenreObject* pObject;
    };

    void OnAdd();
    void OnDelete();
    void OnGenre();
    void OnShow();
    void OnShowAll();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    void UpdateButtons();
    // Both headings back to their plain texts.
    void RestoreHeadings();
    void SetHeading(int nColumn, const char* utf8Text);
    static int CALLBACK_Compare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    CListCtrl m_list;
    std::vector<std::unique_ptr<CRow>> m_rows;
};
