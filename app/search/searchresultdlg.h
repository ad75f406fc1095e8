#pragma once
// CSearchResultDlg: the modeless window "検索結果" (dialog 289) in which the
// hits of the last search are paged through, shown on the map one at a
// time or all together, and, for facilities with a telephone number,
// dialled, or for internet pages, opened. The list never holds more than a page: each page is read from
// the search's recordset by absolute position when it is shown. The main
// frame owns one object and makes its window after each search, so the
// link option survives between windows; the window, when it goes, deletes
// the search's recordset (the document's member cleared), its result list
// and the range figure. Recordset errors are told once a window and leave
// it usable. User-interface thread only.

#include "app/controls/ownerdrawlistctrl.h"
#include "repeatbutton.h"
#include "searchresultlist.h"

#include "platform/win/dialog.h"

#include <memory>

class CException;
class CKivTapiLine;
class CSearchResultHost;

class CSearchResultDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 289,
        IDC_ITEM_NAME = 1292,
        IDC_KEYWORD = 1284,
        IDC_LIST = 1285,
        IDC_FIRST = 1286,
        IDC_PAGE_UP = 1273,
        IDC_PAGE_DOWN = 1274,
        IDC_LAST = 1275,
        IDC_POSITION = 1288,
        IDC_SHOW_ONE = 1276,
        IDC_SHOW_ALL = 1277,
        IDC_AS_TEXT = 1278,
        IDC_AS_POINTS = 1122,
        IDC_CONDITION = 1280,
        IDC_CONNECT = 1281,
        IDC_LINK = 1291,
    };
    // "全件表示" draws fewer hits than this.
    static constexpr int kMaxShownHits = 3000;

    explicit CSearchResultDlg(CSearchResultHost* pHost);
    ~CSearchResultDlg() override;

    // The window over pParent for the host's last search.
    using CDialog::Create;
    BOOL Create(CWnd* pParent);

    // Empties the marks of the current list.
    void ClearResults();
    // The page read again, its selection kept: its texts follow a changed
    // setting (the form of Osaka's numbers).
    void RefillPage();
    int GetResultCount() const;
    CSearchResultList* GetResultList() const { return m_pResultList.get(); }
    // The search keyword bar was shown when the search began: closing gives
    // it the search back and shows it.
    BOOL m_bKeywordBarLinked = FALSE;
    // Showing the selected hit follows the selection (check box 1291).
    BOOL m_bLink = FALSE;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Enter, which has no OK button here to press, shows the selected hit
    // as a double click on it does: the window never hides.
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    void OnFirst();
    void OnLast();
    void OnShowOne();
    void OnShowAll();
    void OnAsText();
    void OnAsPoints();
    void OnConnect();
    // The condition dialog takes this window's place.
    void OnConditions();
    void OnLinkClicked();
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRepeat(UINT nID);
    void OnPageEdge(UINT nKey);
    void OnLineError(LPARAM lParam);

    // Nothing is changed by a failing read but the message, told once.
    void TellReadError(const CException& e);
    // The rows that fit the list: a page.
    int RowsPerPage();
    void FillPage(int nStart, int nSelect);
    void AddRow(int nHit);
    int SelectedHit() const;
    int FirstHit() const;
    int LastHit() const;
    bool HasPosition(int nHit) const;
    bool CanConnect(int nRow);
    void EnableForSelection();
    // False when the hit's stored position does not decode.
    bool ShowHit(int nHit);
    void MakeRangeFigure();
    void RemoveRangeFigure();

    CSearchResultHost* m_pHost;
    COwnerDrawListCtrl m_list;
    CRepeatButton m_pageUp;
    CRepeatButton m_pageDown;
    LONG m_nKind = 0;
    int m_nTotal = 0;
    int m_nLastIndex = -1;
    std::unique_ptr<CSearchResultList> m_pResultList;
    IOverlayLayer* m_pRangeLayer = nullptr;
    bool m_bFirstTest = true;
    bool m_bTelephony = false;
    bool m_bToldError = false;
    std::unique_ptr<CKivTapiLine> m_pDialer;
};
