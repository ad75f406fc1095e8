#pragma once
// CIconSettingDlg: the icon chooser (dialog 250 "アイコンの設定"), in which
// the user picks one of the program's built-in map icons and the size it is
// drawn at. The icons stand on tabs as the string table's icon catalogue
// lists them; their images come from the icon cache of the main window's
// active document. Modal; user-interface thread only.

#include "platform/gdi/imagelist.h"
#include "platform/win/combobox.h"
#include "platform/win/dialog.h"
#include "platform/win/listctrl.h"
#include "platform/win/tabctrl.h"

#include <vector>

class CIconCache;

// The string table's icon catalogue: how many tabs, how many icons on
// each, and the icon id of each icon counted over all tabs in order.
class CIconCatalogue {
public:
    // Reads the counts of the calling module's string table; a count that
    // is not a number, or is negative, counts as none.
    void Load();

    int GetTabCount() const { return static_cast<int>(m_tabIconCounts.size()); }
    // 0 for a tab that does not exist.
    int GetTabIconCount(int nTab) const;
    // Icon i of tab t is catalogue icon FirstIconOf(t) + i, also its index
    // in the image lists.
    int FirstIconOf(int nTab) const;
    // The number of images the lists are made for.
    int GetImageCount() const { return m_nImageCount; }
    static CString GetTabTitle(int nTab);
    static DWORD GetIconId(int nIcon);

private:
    std::vector<int> m_tabIconCounts;
    int m_nImageCount = 0;
};

class CIconSettingDlg : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 250, IDC_TAB = 1184, IDC_SIZE = 1185, IDC_ICONS = 100 };
    explicit CIconSettingDlg(CWnd* pParent = nullptr);

    // Out on IDOK: the chosen icon's id and its size in pixels (32 or 16);
    // both 0 when no icon was chosen.
    DWORD m_nIconId = 0;
    int m_nIconSize = 0;

    // The icons shown; the active document's when left null (its own
    // unless a caller sets another before the dialog opens). Not owned.
    CIconCache* m_pIconCache = nullptr;

    CTabCtrl& GetTab() { return m_tab; }
    CListCtrl& GetIconList() { return m_iconList; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The list follows the tab control when the layout moves it.
    void OnSize(UINT nType, int cx, int cy) override;

    void OnClickTab(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSizeChange();
    void OnDoubleClickIcon(NMHDR* pNMHDR, LRESULT* pResult);

private:
    // The icon list over the tab control's display area, 10 pixels in.
    CRect IconListRect() const;
    void MakeImageLists();
    void FillIconList(int nTab);

    CComboBox m_sizeCombo;
    CTabCtrl m_tab;
    CImageList m_largeImages;
    CImageList m_smallImages;
    CListCtrl m_iconList;
    CIconCatalogue m_catalogue;
};
