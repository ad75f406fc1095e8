#pragma once
// The print settings sheet "印刷設定": three pages editing one copy of the
// print job's settings record (the mode page holds it, the others reach it
// through that page), the miniature of the page beside them, and the
// buttons that print, preview, set the printer up or close. The frame makes
// the sheet for each setup, hands it the record, runs it and copies the
// record back. User-interface thread only.

#include "printjob.h"
#include "printpreviewwnd.h"
#include "printsheetrules.h"

#include "platform/win/combobox.h"
#include "platform/win/propertysheet.h"
#include "platform/win/spinbuttonctrl.h"

#include <array>
#include <vector>

class CKivPrMainDlg;

class CKivPrModeDlg : public CPropertyPage {
public:
    enum {
        IDD = 101,
        IDC_SCALE = 272,
        IDC_DISPLAY_SIZE = 273,
        IDC_ATLAS_SIZE = 274,
        IDC_MAP_WIDTH = 275,
        IDC_MAP_HEIGHT = 276,
        IDC_FIT = 1002,
        IDC_SCALE_SPIN = 1006,
    };
    CKivPrModeDlg();

    // Recomputes paper, source, map size, scale and margins, then the
    // miniature; FALSE (its message shown) when the layout fails.
    BOOL UpdateLayout();
    // Builds the page title when the title is empty and printed, and notes
    // whether the block is an atlas page.
    void UpdateTitle();
    // Whether the values can be printed; forced, they are corrected so that
    // they can.
    BOOL CheckValues(BOOL bForce);
    // The settings back to their start values for a new size choice.
    void ResetMode();
    // The pages show the record's values again.
    void ShowAllValues();

    CPrintSettings m_settings;
    BOOL m_bPageTooLarge = FALSE;
    BOOL m_bStretchTooLarge = FALSE;
    BOOL m_bNotAtlasPage = FALSE;
    CPrintPreviewWnd* m_pPreview = nullptr;
    CKivPrMainDlg* m_pSheet = nullptr;

    // Reads width, height and scale from the edits.
    BOOL OnKillActive() override;

protected:
    BOOL OnInitDialog() override;
    DECLARE_COMMAND_MAP()

private:
    void ShowValues();
    void ShowMessage(const char* lpszText);
    void ShowCp932Message(const CString& text, const CString& caption);
    BOOL ReadPrinterPaper();
    void OnSizeMode();
    void OnFit();
    void OnScaleChange();

    CSpinButtonCtrl m_spin;
    BOOL m_bShowing = FALSE;
    int m_nDotsX = 0;
    int m_nDotsY = 0;
};

class CKivPrAreaDlg : public CPropertyPage {
public:
    enum {
        IDD = 102,
        IDC_SELECTION = 261,
        IDC_WINDOW_OR_PAGE = 262,
        IDC_TOP = 266,
        IDC_LEFT = 267,
        IDC_RIGHT = 268,
        IDC_BOTTOM = 269,
        IDC_CENTER_VERT = 1000,
        IDC_CENTER_HORZ = 1001,
    };
    explicit CKivPrAreaDlg(CKivPrModeDlg* pModePage);
    void ShowValues();

protected:
    BOOL OnInitDialog() override;
    DECLARE_COMMAND_MAP()

private:
    void OnRange();
    void OnCenter();
    void OnMarginChange();

    CKivPrModeDlg* m_pModePage;
    std::array<CSpinButtonCtrl, 4> m_spins;
    BOOL m_bShowing = FALSE;
};

class CKivPrSubDlg : public CPropertyPage {
public:
    enum { IDD = 104, IDC_ATLAS_PAGES = 263, IDC_TITLE = 265, IDC_TITLE_FLAG = 270, IDC_SCALE_BAR = 1003 };
    explicit CKivPrSubDlg(CKivPrModeDlg* pModePage);
    void ShowValues();
    // The chosen block and the title into the record.
    void StoreChoice();

protected:
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    DECLARE_COMMAND_MAP()

private:
    void FillAtlasPages();
    void OnFlags();
    void OnAtlasPage();

    CKivPrModeDlg* m_pModePage;
    CComboBox m_combo;
    std::vector<CKivPage*> m_pages;
    BOOL m_bShowing = FALSE;
};

class CKivPrMainDlg : public CPropertySheet {
public:
    enum { IDC_PREVIEW = 1100 };
    CKivPrMainDlg(const char* pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CKivPrMainDlg() override;

    void SetSettings(const CPrintSettings& settings) { m_modePage.m_settings = settings; }
    const CPrintSettings& GetSettings() const { return m_modePage.m_settings; }
    void LinkPages();

    CKivPrModeDlg m_modePage;
    CKivPrAreaDlg m_areaPage{&m_modePage};
    CKivPrSubDlg m_subPage{&m_modePage};
    CPrintPreviewWnd m_preview;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    DECLARE_COMMAND_MAP()

private:
    void OnPrint();
    void OnPrintPreview();
    void OnPrintSetup();
};
