#pragma once
// CPointRegisterDialog: the modeless dialog 220 in which the user keeps a
// registration file: the list of its points (title, position, genre, memo),
// buttons to add, move, delete, show, open the hyperlink of, re-genre and
// edit points, a genre box, a display choice and its own file menu (160).
// New points are placed at the document's mark. The main frame owns one
// object for its whole life; each Create makes a window on a point file
// that the document owns, and closing empties that file.
// User-interface thread only.

#include "custompointfile.h"
#include "sortlistctrl.h"

#include "platform/gdi/imagelist.h"
#include "platform/win/combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"

#include <memory>

class CPointDetailDialog;
class IPointHost;

class CPointRegisterDialog : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 220,
        IDR_MENU = 160,
        IDB_ROWS = 166,
        IDC_LIST = 1019,
        IDC_GENRE_EDIT = 1021,
        IDC_MOVE = 1022,
        IDC_JUMP = 1024,
        IDC_GENRE = 1055,
        IDC_ADD = 1071,
        IDC_DELETE = 1073,
        IDC_TEXT_MODE = 1075,
        IDC_DOT_MODE = 1076,
        IDC_FILE = 1097,
        IDC_TITLE = 1098,
        IDC_POSITION = 1099,
        IDC_GENRE_CHANGE = 1105,
        IDC_SHOW = 226,
        IDC_DETAIL = 228,
        ID_FILE_NEW = 32893,
        ID_FILE_OPEN = 32894,
        ID_FILE_SAVE = 32800,
        ID_FILE_SAVE_AS = 32839,
        ID_FILE_CLOSE = 32842,
    };

    CPointRegisterDialog();
    ~CPointRegisterDialog() override;

    // Opens the dialog on the file: asking for the file to read when
    // bOpen, else on a new "default.rdc". FALSE (no window) when the file
    // was not chosen or not read.
    BOOL Create(BOOL bOpen, CKivCustomPointFile* pFile, IPointHost* pHost, CWnd* pParent);
    // Opens the dialog on the point file at the path.
    BOOL CreateForFile(const CString& path, CKivCustomPointFile* pFile, IPointHost* pHost, CWnd* pParent);
    // A point added from outside (a pasted point): the genre of the genre
    // box, the next ID, a row whose label is being edited.
    void AddListItem(CPointRecord* pPoint);
    // A point clicked on the map: its row is selected and its hyperlink
    // opened; nothing while the detail dialog is open.
    void SelectPoint(CPointRecord* pPoint);
    // A double click on the map (the first flag bit: Shift).
    void OnMapDoubleClick(UINT nFlags, const CLatLong& position);
    // The point file's name; empty without a window.
    CString GetFilePath() const;
    // Asks whether to save the changes and saves them on はい, a point under
    // edit as it was before the edit; FALSE only when the user cancelled or
    // the save failed. Nothing else changes: the detail dialog stands with
    // its edit, for a later question may still keep the dialog open.
    BOOL CanClose(BOOL bWithCancel);
    // Once the close is certain: the detail dialog's edit goes back as its
    // Cancel puts it, and the dialog closes.
    void CancelDetail();
    // The detail dialog reports back.
    void OnDetailClosed(BOOL bChanged);
    // The file's genres were changed by a genre dialog, here or in the
    // detail dialog: points of genres gone fall back to none, the rows and
    // the genre box show the new genres, the point given (the one under
    // edit) stays selected, and the change waits for a save.
    void OnGenresEdited(CPointRecord* pKeepSelected);
    BOOL IsModified() const { return m_bModified; }
    CPointDetailDialog* GetDetailDialog() const { return m_pDetail.get(); }
    CSortListCtrl& GetList() { return m_list; }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}

protected:
    void OnDestroy() override;

private:
    void OnAdd();
    void OnMove();
    void OnDelete();
    void OnDetail();
    void OnShowOnMap();
    void OnJump();
    void OnGenreChange();
    void OnGenreEdit();
    void OnTextMode();
    void OnDotMode();
    // 0: the points as their labels ("文字"), 1: as dots ("ﾎﾟｲﾝﾄ").
    void SetDisplay(int nDisplay);
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);

    // The point and the genre box as they were asked; TRUE when it was made.
    BOOL MakeWindow(CWnd* pParent);
    void FillList();
    void FillGenres();
    int AppendRow(CPointRecord* pPoint);
    void WriteRow(int nRow, CPointRecord* pPoint);
    CPointRecord* PointOfRow(int nRow) const;
    int RowOf(const CPointRecord* pPoint) const;
    int FirstSelectedRow() const;
    void EnablePointButtons(BOOL bEnable, const CPointRecord* pPoint);
    void ShowFileInfo();
    void InvalidatePoint(CPointRecord* pPoint);
    void InvalidateAllPoints();
    // Without a mark tells the user and answers FALSE.
    BOOL GetMark(CLatLong& position);
    void MarkPoint(CPointRecord* pPoint);
    void OpenLink(CPointRecord* pPoint);
    void SetModified(BOOL bModified) { m_bModified = bModified; }
    // The genre of the genre box and an ID, and the point appended to the
    // file; FALSE, told, when no ID is left.
    BOOL AssignId(CPointRecord* pPoint);
    // Points of genres that are no longer in the list fall back to none.
    void DropLostGenres();
    void CloseDialog();

    CImageList m_images;
    CComboBox m_genreBox;
    CSortListCtrl m_list;
    CMenu m_menu;
    int m_nDisplay = 0;
    BOOL m_bModified = FALSE;
    BOOL m_bBusy = FALSE;
    std::unique_ptr<CPointDetailDialog> m_pDetail;
    CKivCustomPointFile* m_pFile = nullptr;
    IPointHost* m_pHost = nullptr;
};

// A link target relative to the point file's folder, as the links were
// always meant: URLs and absolute paths stay as they are.
CString ResolveLinkTarget(const CString& target, const CString& pointFilePath);
