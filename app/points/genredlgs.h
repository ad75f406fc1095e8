#pragma once
// The genre dialogs of the registered points: CGenreNameDialog (190) asks
// for a genre's name; CGenreEditDialog (167) adds, renames, deletes, shows
// and hides the genres of a point file and chooses their frame colours, on
// a copy that replaces the file's genres on OK. Both are modal and belong
// to their caller. User-interface thread only.

#include "custompointfile.h"

#include "platform/win/dialog.h"
#include "platform/win/edit.h"
#include "platform/win/listbox.h"

class CComboBox;

// Fills a genre box: the first entry (whatever its code) as
// "[ ジャンル指定無し ]", the others shown by name, each line's data its
// genre's code; selects the line of the code (the first when none).
void FillGenreBox(CComboBox& box, const std::vector<PointGenre>& genres, LONG selectCode);
// The code of the box's selected genre, 0 when none is selected or the
// list no longer holds it.
LONG SelectedGenreCode(const CComboBox& box, const std::vector<PointGenre>& genres);

class CGenreNameDialog : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 190, IDC_NAME = 1100 };

    explicit CGenreNameDialog(CWnd* pParent = nullptr);

    void SetName(const CString& name) { m_strName = name; }
    const CString& GetName() const { return m_strName; }

    BOOL OnInitDialog() override;

private:
    void OnNameChange();

    CString m_strName;
    CEdit m_edit;
};

class CGenreEditDialog : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 167,
        IDC_GENRES = 1046,
        IDC_COLOR = 1047,
        IDC_ADD = 1048,
        IDC_SWATCH = 1049,
        IDC_DELETE = 1052,
        IDC_RENAME = 1104,
    };

    CGenreEditDialog(CKivCustomPointFile* pFile, CWnd* pParent = nullptr);

    // The genre that must stay shown and may not be deleted.
    void SetProtectedGenre(BOOL bProtect, LONG code);
    // The name Add proposes: "新しいジャンル", then "新しいジャンル(n)", the
    // first that no genre bears (without regard to case).
    static CString ProposedName(const std::vector<PointGenre>& genres);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    bool PaintsItself() const override { return true; }
    void OnPaint() override;

private:
    void OnSelChange();
    void OnColor();
    void OnAdd();
    void OnDelete();
    void OnRename();
    void FillList();
    // After the list changed: the first genre selected, or nothing to select.
    void SelectFirst();
    void ShowSwatch(BOOL bOn, COLORREF color);
    PointGenre* RecordOf(int nLine);
    // The selected lines' indices into the working copy.
    std::vector<int> SelectedLines() const;

    CKivCustomPointFile* m_pFile;
    std::vector<PointGenre> m_genres;
    COLORREF m_crCurrent = 0;
    BOOL m_bModified = FALSE;
    BOOL m_bSwatch = FALSE;
    BOOL m_bProtect = FALSE;
    LONG m_nProtectedCode = 0;
    CCheckListBox m_list;
};
