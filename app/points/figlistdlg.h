#pragma once
// CKivFigListDlg: the modeless dialog 110 "登録図形一覧" that lists the
// figures of one ".rds" file by name, adds, edits (in the sheet "図形情報",
// figmaindlg.h), deletes and shows them, and loads and saves the file. The
// figures live in the document's figure store while the dialog is open;
// closing it asks to save changes and, once that is agreed, empties the
// store. The main frame
// owns one object for its whole life; the document hands it the map and
// the store and opens it. User-interface thread only.

#include "platform/core/cstring.h"
#include "platform/win/dialog.h"
#include "platform/win/listbox.h"

#include <memory>

class CKivArchivePointFile;
class CKivFigMainDlg;
class CKivMap;
class CLatLong;
class CUserFigure;

class CKivFigListDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 110,
        IDC_DELETE = 1000,
        IDC_CLOSE = 1001,
        IDC_ADD = 1002,
        IDC_EDIT = 1003,
        IDC_LIST = 1012,
        IDC_SHOW = 1015,
        IDC_FRAME = 1016,
    };

    CKivFigListDlg();
    ~CKivFigListDlg() override;

    void SetMapHost(CKivMap* pMap) { m_pMap = pMap; }
    void SetFigureStore(CKivArchivePointFile* pFigures) { m_pFigures = pFigures; }
    // Set: Create asks for the file to open (unless a name was handed).
    void SetOpenFile(BOOL bOpen) { m_bHasFileName = bOpen; }
    // The file the dialog opens on when it is next created.
    void SetFileName(const char* lpszFileName);
    const CString& GetFileName() const { return m_strFileName; }

    // Makes the window on the handed name, or on a file the user chooses
    // (FALSE, no window, when he cancels), or on a new list.
    using CDialog::Create;
    BOOL Create(CWnd* pParentWnd);
    // Asks whether to save the changes and saves them on はい, a figure
    // under edit as it was before the edit: FALSE when the user cancels,
    // or a save he asked for did not happen. A save made clears the change
    // mark; nothing else changes: the sheet stands with its edit and the
    // figures in the store, for a later question may still keep the
    // program.
    BOOL QueryClose(BOOL bWithCancel);
    // Once the close is certain: the figure under edit goes back as the
    // sheet's own close puts it, and the figures leave the store and the
    // map. The window stays.
    void ReleaseFigures();
    // A clicked position: a point of the figure under edit; 1 when taken.
    int OnMapClick(const CLatLong& position);
    // A clicked position (milliseconds of arc) where the figure's name may
    // stand; 1 when taken.
    int OnMapPosition(LONG nLatitude, LONG nLongitude);
    // The sheet closed: the list shows the edited or new figure.
    void AfterEdit();
    // The sheet a figure is edited in; its window shows while one is.
    CKivFigMainDlg* GetSheet() const { return m_pSheet.get(); }
    // An error note with the title of a string and a text (UTF-8).
    void ShowTip(UINT nTitleID, const char* utf8Text);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    // Enter does nothing; Escape and the close box close like "保存/終了".
    void OnOK() override {}
    void OnCancel() override { OnClose(); }

private:
    // The sheet for the next edit, in place of the one there was.
    void NewSheet();
    void OnSelChange();
    void OnShow();
    void OnFrame();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnClose();

    // The file dialog when no name is given; saving writes the list and,
    // once written, takes the name and clears the change mark.
    BOOL ChooseFile(BOOL bOpen, const char* lpszName);
    // FALSE when the file could not be read or written (its message shown).
    BOOL ReadWriteFile(BOOL bLoad, const CString& path);
    int QuerySave(BOOL bWithCancel);
    void RemoveAllFigures();
    void EditFigure(CUserFigure* pFigure);
    void UpdateButtons();
    void EnableList(BOOL bEnable);
    void UpdateTitle(const CString& name);
    // "登録図形" and one more than the largest number such names end in.
    CString NewFigureName() const;
    CUserFigure* FigureOfLine(int nIndex) const;
    int LineOf(const CUserFigure* pFigure) const;
    int AddLine(CUserFigure* pFigure);

    CListBox m_list;
    CKivMap* m_pMap = nullptr;
    CKivArchivePointFile* m_pFigures = nullptr;
    std::unique_ptr<CKivFigMainDlg> m_pSheet;
    CUserFigure* m_pNewFigure = nullptr;
    CUserFigure* m_pCurrentFigure = nullptr;
    CString m_strFileName = "default.rds";
    int m_bHasFileName = 0;
    int m_bModified = 0;
    CString m_strPendingName;
};
