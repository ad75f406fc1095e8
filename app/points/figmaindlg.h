#pragma once
// CKivFigMainDlg: the modeless sheet "図形情報" in which the user edits one
// of his figures beside the figure list dialog: the page of its name and
// label (dialog 109, CKivFigString) and the page of its kind, pen, fill and
// hatch (dialog 106, CKivFigAttr), with "ｸﾘｱ(&C)", "1つ戻る(&B)" and
// "登録(&R)" below them. Every change goes to the figure at once and the
// map repaints; closing without "登録(&R)" puts the figure back as it was.
// The list dialog owns the sheet; the figure belongs to the figure store.
// User-interface thread only.

#include "mapviewrefresh.h"

#include "foundation/latlong.h"
#include "platform/gdi/font.h"
#include "platform/win/combobox.h"
#include "platform/win/propertysheet.h"

#include <memory>

class CKivFigListDlg;
class CKivMap;
class CUserFigure;

class CKivFigString : public CPropertyPage {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 109, IDC_NAME = 1001, IDC_SHOW_NAME = 1004, IDC_LATITUDE = 1005, IDC_LONGITUDE = 1006,
           IDC_TAKE_POSITION = 1007 };

    CKivFigString();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    CUserFigure* m_pFigure = nullptr;
    // The position the list dialog last passed (milliseconds of arc).
    const LONG* m_pCandidate = nullptr;

private:
    void ShowFigure();
    void ShowPosition();
    void OnNameChange();
    void OnShowName();
    void OnTakePosition();
};

class CKivFigAttr : public CPropertyPage {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 106, IDC_LINE_COLOR = 1000, IDC_WIDTH = 1001, IDC_STYLE = 1002, IDC_HATCH_STYLE = 1003,
           IDC_HATCH = 1004, IDC_FILL = 1005, IDC_FILL_COLOR = 1006, IDC_HATCH_COLOR = 1007, IDC_LINE = 1008,
           IDC_AREA = 1010 };

    CKivFigAttr();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CUserFigure* m_pFigure = nullptr;

private:
    void ShowFigure();
    // A width other than 1 draws solid: the style goes back to solid and
    // cannot be chosen.
    void FollowWidth();
    void OnLine();
    void OnArea();
    void OnWidth();
    void OnStyle();
    void OnFill();
    void OnHatch();
    void OnHatchStyle();
    void OnLineColor();
    void OnFillColor();
    void OnHatchColor();
    void ChooseColor(COLORREF& color);

    CComboBox m_width;
    CComboBox m_style;
    CComboBox m_fill;
    CComboBox m_hatch;
    CComboBox m_hatchStyle;
};

class CKivFigMainDlg : public CPropertySheet {
    DECLARE_COMMAND_MAP()
public:
    enum { IDC_CLEAR = 1008, IDC_BACK = 1009, IDC_REGISTER = 1014 };

    CKivFigMainDlg(const char* pszCaption, CKivFigListDlg* pParent, UINT iSelectPage = 0);
    // A figure still under edit and not registered is put back first.
    ~CKivFigMainDlg() override;

    // Keeps a copy of the figure to put back, and shows it on both pages.
    void SetFigure(CUserFigure* pFigure);
    CUserFigure* GetFigure() const { return m_pFigure; }
    // While a figure is under edit, the figure as it was before the edit
    // (what closing without "登録(&R)" puts back); else null.
    const CUserFigure* GetFigureAsItWas() const { return GetSafeHwnd() ? m_pBackup.get() : nullptr; }
    // A clicked position becomes the figure's next point; on the map given,
    // a click near an area's first point closes it (CUserFigure::SnapShut).
    void AddPoint(const CLatLong& position, CKivMap* pMap = nullptr);
    // A clicked position (milliseconds of arc) the name may be placed at.
    void SetLabelCandidate(LONG nLatitude, LONG nLongitude);
    int IsRegistered() const { return m_bRegistered; }
    // "登録(&R)": a figure with a name is kept and the sheet closes; without
    // one the list's tip says so and the sheet stays.
    void OnRegister();

    BOOL OnInitDialog() override;

protected:
    // Enter registers, Escape closes.
    void OnOK() override;
    void OnCancel() override;

private:
    void OnClear();
    void OnBack();
    void UpdateButtons();
    void CloseSheet();
    void RestoreFigure();

    CKivFigString m_stringPage;
    CKivFigAttr m_attrPage;
    CKivFigListDlg* m_pList;
    CUserFigure* m_pFigure = nullptr;
    std::unique_ptr<CUserFigure> m_pBackup;
    LONG m_candidate[2] = {0, 0};
    int m_bRegistered = 0;
    CFont m_buttonFont;
};
