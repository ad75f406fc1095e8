#pragma once
// CSearchConditionDlg: the modeless window "検索条件設定" (dialog 290) in
// which the user sets, kind by kind, the keyword, the range (prefectures
// and cities on the page CSearchCityDlg, 296, or a circle picked on the
// map on the page CSearchCircleDlg, 297) and the genres, and starts the
// search. It edits a copy of the search database's condition and writes it
// back when it closes or searches. The main frame owns one object and
// makes its window again each time; the map view hands it the centre of a
// double click (SetCenterPoint). The circle shows as a red range figure in
// its own layer while the window lives. The pages repeat identifiers of
// the dialog (1273, 1275, 1282): each is a window of its own, and a lookup
// in the dialog never reaches into them. User-interface thread only.

#include "checktreectrl.h"
#include "kivsearchcondition.h"

#include "app/overlays/overlayinterfaces.h"
#include "platform/gdi/imagelist.h"
#include "platform/win/combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/edit.h"
#include "platform/win/listbox.h"
#include "platform/win/tabctrl.h"

#include <map>
#include <memory>

class CSearchConditionDlg;
class CSearchResultHost;

// The page of prefectures (1020, several may be chosen) and their cities (1279).
class CSearchCityDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 296, IDC_PREFECTURES = 1020, IDC_CITIES = 1279 };
    explicit CSearchCityDlg(CSearchConditionDlg& owner);
    BOOL CreatePage(CWnd* pParent);

    CListBox m_prefectures;
    CListBox m_cities;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    void OnPrefectureChanged();
    CSearchConditionDlg& m_owner;
};

// The page of the circle: its centre (1280, from a double click on the
// map), its radius (1281) in the unit of 1273, "確定" (1282) and whether
// the range shows on the map (1275).
class CSearchCircleDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 297, IDC_CENTRE = 1280, IDC_RADIUS = 1281, IDC_UNIT = 1273, IDC_CONFIRM = 1282, IDC_SHOW = 1275 };
    explicit CSearchCircleDlg(CSearchConditionDlg& owner);
    BOOL CreatePage(CWnd* pParent);

    CComboBox m_unit;
    CEdit m_radius;

protected:
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;

private:
    void OnConfirm();
    void OnShowClicked();
    CSearchConditionDlg& m_owner;
};

class CSearchConditionDlg : public CDialog, private CCheckTreeOwner {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 290,
        IDB_TABS = 307,
        IDC_KIND = 1273,
        IDC_KEYWORD = 1274,
        IDC_TAB = 1282,
        IDC_TREE = 1054,
        IDC_MORE = 1024,
        IDC_CLEAR = 1277,
        IDC_SEARCH = 1124,
        IDC_CLOSE = IDOK,
        IDC_MINIMIZE = 1276,
        IDC_KEEP = 1275,
        IDC_CONFIRM = 1308,
    };

    explicit CSearchConditionDlg(CSearchResultHost* pHost);
    ~CSearchConditionDlg() override;

    BOOL Create(CWnd* pParent);
    // A double click on the map (degrees): the circle's centre while the
    // circle's page is shown.
    void SetCenterPoint(const CLatLong& position);

    // "北緯35度40分40.1秒 東経139度46分13.3秒": seconds that would show as
    // 60.0 carried into the minutes and degrees.
    static CString CentreText(const CLatLong& position);

    // The keyword bar was shown when the window opened: closing gives it
    // the condition back and shows it.
    BOOL m_bKeywordBarLinked = FALSE;

    BOOL OnInitDialog() override;

    // What the pages tell.
    void FillCities();
    void ConfirmRadius();
    void ShowRangeFigure(bool bShow);

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;

private:
    friend class CSearchCityDlg;
    friend class CSearchCircleDlg;

    void RecomputeButtons() override;
    void OnKindChanged();
    // The kind chosen (or not), the focus goes to "閉じる".
    void OnKindListClosed();
    void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMore();
    // Shows or hides the options below the buttons and gives the window
    // its least size for what it then shows; the height the layout asks
    // for after.
    int ShowOptions(bool bShow);
    void OnClear();
    void OnSearch();
    void OnOption();

    void BuildKind();
    void FillTree(const SearchSettingInfo* setting);
    void Collect(SearchSettingInfo& setting);
    void Save(bool bCollect);
    void Close(bool bCollect);
    void ShowPage(int nTab);
    bool CircleTabShown() const;
    bool CircleSet() const { return (m_centre.latitude != 0.0 || m_centre.longitude != 0.0) && m_nRadius != 0; }
    SearchSettingInfo& SettingOf(LONG nKind);
    void SetRadiusText(LONG nRadius, LONG nUnit);

    CSearchResultHost* m_pHost;
    CKivSearchCondition m_condition;
    LONG m_nKind = 0;
    CLatLong m_centre;
    LONG m_nRadius = 0;
    bool m_bExpanded = false;
    // What the options add to the window's height, taken at opening.
    int m_nCollapseHeight = 0;
    CComboBox m_kind;
    CComboBox m_keyword;
    CTabCtrl m_tab;
    CCheckTreeCtrl m_tree;
    CImageList m_stateImages;
    CImageList m_tabImages;
    std::unique_ptr<CSearchCityDlg> m_pCityPage;
    std::unique_ptr<CSearchCircleDlg> m_pCirclePage;
    std::map<DWORD, HTREEITEM> m_majorItems;
    std::map<DWORD, HTREEITEM> m_genreItems;
    IOverlayLayer* m_pRangeLayer = nullptr;
    IOverlayCircle* m_pRangeCircle = nullptr;
};
