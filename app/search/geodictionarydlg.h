#pragma once
// CGeoDictionaryDlg: the modeless window "地理情報事典" (dialog 199) that
// lists the entries of one kind of the geographic dictionary (the older
// product's places, CKivOldPointImport), filters them by genre, finds a
// word, sorts by a column, shows one entry or all of them on the map as
// text or points, and opens an entry's bird's-eye picture or its page. The
// place list belongs to the document; this window drives its display
// settings and has the main window redraw the map (0x420). The main frame
// owns the object; the window ends with "終了". User-interface thread only.

#include "app/export/exifwindow.h"
#include "platform/win/combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/listctrl.h"

#include <memory>

class CGeoDictionaryHost;
class CKivOldPoint;
class CKivOldPointImport;

class CGeoDictionaryDlg : public CDialog, public CPictureWindowOwner {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 199,
        IDC_GENRE = 1054,
        IDC_WORD = 1133,
        IDC_SEARCH = 1124,
        IDC_LIST = 1020,
        IDC_LIST_FRAME = 1134,
        IDC_SHOW = 1126,
        IDC_OPEN = 1123,
        IDC_ONE = 1119,
        IDC_ALL = 1120,
        IDC_TEXT = 1121,
        IDC_POINTS = 1122,
        IDC_KIND_FIRST = 1136,  // 観光情報, 統計ランキング, 地理百科, 世界の国々
        IDC_KIND_LAST = 1139,
        IDC_SPOT_FIRST = 1140,  // the kinds' pictures
        IDB_SPOTS = 205,
    };
    enum EntryType : int { kNoTarget = 0, kPicture = 1, kPage = 2 };
    static constexpr int kColumnCount = 4;
    // A picture whose header cannot be read opens at this size.
    static constexpr int kDefaultPictureWidth = 640;
    static constexpr int kDefaultPictureHeight = 400;

    explicit CGeoDictionaryDlg(CGeoDictionaryHost* pHost);
    ~CGeoDictionaryDlg() override;

    // The dictionary file (the older product's container), the folder of
    // its pictures (a "\" is added when missing) and the document's place
    // list, which the window loads and drives.
    using CDialog::Create;
    BOOL Create(const CString& title, const CString& pictureFolder, CKivOldPointImport* pPointFile, CWnd* pParent);

    // The picture window has closed: the dialog is usable again.
    void OnBirdViewClosed() override;
    // The open picture window; null when none is.
    CExifWindow* GetBirdView() const;

    // The path of an entry's picture inside the folder; empty when the
    // target names a place outside it (an absolute path, a drive, "..").
    static CString PicturePath(const CString& folder, const CString& target);

    // Each column's direction for its next click (0 descending, 1
    // ascending), shared by every dictionary window.
    static int s_nSortFlags[kColumnCount];

    BOOL OnInitDialog() override;

protected:
    // Enter searches from the word box and shows the entry elsewhere.
    void OnOK() override;
    void OnCancel() override;

private:
    void OnKind(UINT nID);
    void OnRange(UINT nID);
    void OnForm(UINT nID);
    void OnGenreChange();
    void OnShowOnMap();
    void OnOpenTarget();
    void OnSearch();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);

    void LoadKind(int nKind);
    void FillGenres();
    void FillList();
    void SetHeaders(int nMarked, bool bAscending);
    void UpdateOpenButton(int nRow);
    CKivOldPoint* EntryAt(int nRow) const;
    bool RowMatches(int nRow, const CString& word) const;
    void SetRange(int nRange);
    void ShowSelectedOnMap();
    void OpenPicture(const CKivOldPoint& entry);
    void PostRedraw();

    CGeoDictionaryHost* m_pHost;
    CKivOldPointImport* m_pPoints = nullptr;
    CString m_strTitle;
    CString m_strPictureFolder;
    int m_nKind = 0;
    int m_nRange = 0;  // 0 "１件表示", 1 "全件表示"
    int m_nForm = 0;   // 0 "文字", 1 "ﾎﾟｲﾝﾄ"
    bool m_bFilling = false;
    CListCtrl m_list;
    CComboBox m_genres;
    CComboBox m_words;
    std::unique_ptr<CExifWindow> m_pBirdView;
    // A closed picture window, kept until the next one opens: it tells this
    // window from inside its own close handler.
    std::unique_ptr<CExifWindow> m_pClosedBirdView;
};
