#pragma once
// CWizGenreAssignPage: the map-server wizard's modal dialog 254
// "ﾏｯﾌﾟｻｰﾊﾞｳｨｻﾞｰﾄﾞ  - ジャンル指定", in which the user moves the wizard's
// objects between a genre and "no genre" and sees the genre's style. Its
// "ジャンル編集(&E)..." edits the genres (dialog 256) on copies of the
// document's genre table and object list, which take the originals' place
// only on OK there. The document's pair is reached through the wizard's
// host, which keeps it. Belongs to its caller; user-interface thread only.

#include "platform/win/combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/listbox.h"

class CGenreObject;
class CGenreObjectList;
class CGenreTable;
class IGenreHost;
class IWizardHost;

// How an object is listed: its name, else its generated label
// (［ポイント１２］, ［円３］).
CString GenreObjectLabel(const CGenreObject& object);

class CWizGenreAssignPage : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 254,
        IDC_TITLES = 1020,
        IDC_UNASSIGN = 1022,
        IDC_ASSIGN = 1169,
        IDC_GENRE = 1170,
        IDC_EDIT = 1180,
        IDC_UNASSIGNED = 1181,
        IDC_PREVIEW = 1211,
    };

    explicit CWizGenreAssignPage(IWizardHost* pHost, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

protected:
    bool PaintsItself() const override { return true; }
    void OnPaint() override;

private:
    void OnEdit();
    void OnAssign();
    void OnUnassign();
    void OnGenreChange();
    void UpdateArrows();
    void FillGenres();
    // The objects of the code into the list (emptied only, unless shown).
    void FillTitles(CListBox& list, LONGLONG code, bool bShow = true);
    void FillCurrentTitles();
    // The selected lines of from go to the end of to, selected there, their
    // objects into the genre of the code.
    void MoveSelected(CListBox& from, CListBox& to, LONGLONG code);
    // The wizard's pair, which the genre edit replaces.
    CGenreObjectList& Objects() const;
    CGenreTable& Table() const;
    IGenreHost* GenreHost() const;
    CRect PreviewRect();

    IWizardHost* m_pHost;
    LONGLONG m_llCurrentCode = 0;
    CComboBox m_genres;
    CListBox m_titles;
    CListBox m_unassigned;
};
