#pragma once
// The line and area pages of the map-server wizard: the shape, clicked
// point by point on the map (Ctrl + left click), and its title, which
// stands halfway along the line or inside the area. Owned by the wizard;
// user-interface thread only.

#include "wizpage.h"

// Pages 3 and 5: the shape.
class CWizShapePage : public CWizPage {
public:
    struct CShapeIds {
        UINT nBackOne;
        UINT nClear;
    };
    CWizShapePage(const CDlgTemplate& dlgTemplate, const CWizButtons& buttons, const CShapeIds& ids,
                  CMPSWizard* pWizard, int nMinPoints);

    // Nothing drawn yet: only Back and Cancel.
    void Reset() override;
    // The point added to the figure (made first when there is none).
    void OnMapPosition(const CLatLong& position) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual class CUserFigure* MakeFigure() = 0;
    void UpdateButtons();

private:
    void OnBackOne();
    void OnClear();

    const CShapeIds m_ids;
    const int m_nMinPoints;
};

// Page 3, dialog 230.
class CWizLinePage : public CWizShapePage {
public:
    enum { IDD = 230, IDC_BACK_ONE = 1154, IDC_BACK = 1155, IDC_NEXT = 1156, IDC_CANCEL = 1157, IDC_CLEAR = 1160 };
    explicit CWizLinePage(CMPSWizard* pWizard);

protected:
    CUserFigure* MakeFigure() override;
};

// Page 5, dialog 241.
class CWizAreaPage : public CWizShapePage {
public:
    enum {
        IDD = 241,
        IDC_BACK = 1158,
        IDC_NEXT = 1159,
        IDC_CANCEL = 1160,
        IDC_CLEAR = 1161,
        IDC_BACK_ONE = 1162,
    };
    explicit CWizAreaPage(CMPSWizard* pWizard);

protected:
    CUserFigure* MakeFigure() override;
    // The outline closed (its first point again) before the wizard goes on.
    void OnNext() override;
};

// Pages 4 and 6: the title, placed as the page's kind places it.
class CWizFigureTitlePage : public CWizPage {
public:
    CWizFigureTitlePage(const CDlgTemplate& dlgTemplate, const CWizButtons& buttons, CMPSWizard* pWizard,
                        UINT nTitleID);

    void Reset() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The title mark deleted and the page reset before the wizard goes
    // back.
    void OnBack() override;
    // Where the title stands; FALSE when the figure has no such point.
    virtual BOOL TitlePosition(CLatLong& position) = 0;

private:
    void OnTitleChange();

    const UINT m_nTitleID;
};

// Page 4, dialog 242.
class CWizLineTitlePage : public CWizFigureTitlePage {
public:
    enum { IDD = 242, IDC_BACK = 1053, IDC_NEXT = 1054, IDC_CANCEL = 1055, IDC_TITLE = 1060 };
    explicit CWizLineTitlePage(CMPSWizard* pWizard);

protected:
    BOOL TitlePosition(CLatLong& position) override;
};

// Page 6, dialog 240.
class CWizAreaTitlePage : public CWizFigureTitlePage {
public:
    enum { IDD = 240, IDC_TITLE = 1065, IDC_BACK = 1066, IDC_NEXT = 1067, IDC_CANCEL = 1068 };
    explicit CWizAreaTitlePage(CMPSWizard* pWizard);

protected:
    BOOL TitlePosition(CLatLong& position) override;
};
