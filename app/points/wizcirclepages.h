#pragma once
// The circle pages of the map-server wizard: the centre (a double click),
// the radius (typed with its unit, or a double click at that distance) and
// the title with the place it stands on the circle. Owned by the wizard;
// user-interface thread only.

#include "wiztitlepage.h"

#include "platform/win/combobox.h"
#include "platform/win/edit.h"

class CKivMap;

// Page 7, dialog 231.
class CWizCircleCenterPage : public CWizPage {
public:
    enum { IDD = 231, IDC_NEXT = 1032, IDC_CANCEL = 1165 };
    explicit CWizCircleCenterPage(CMPSWizard* pWizard);

    void Reset() override;
    CLatLong GetCentre() const override { return m_centre; }
    // The centre marked there.
    void OnMapPosition(const CLatLong& position) override;

protected:
    void OnBack() override;
    void OnCancel() override;

private:
    CLatLong m_centre;
};

// Page 8, dialog 232.
class CWizCircleRadiusPage : public CWizPage {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 232, IDC_RADIUS = 1033, IDC_NEXT = 1036, IDC_UNIT = 1163, IDC_APPLY = 1183 };
    // The unit combo's lines.
    enum { kMetres = 0, kKilometres = 1 };
    explicit CWizCircleRadiusPage(CMPSWizard* pWizard);

    BOOL OnInitDialog() override;
    void Reset() override;
    void SetCentre(const CLatLong& centre) override { m_centre = centre; }
    CLatLong GetCentre() const override { return m_centre; }
    // The radius reaches the double-clicked place.
    void OnMapPosition(const CLatLong& position) override;
    // The corners (south-west, north-east) of the square round the circle
    // when it shows as a square on the map (pixel width and height within
    // 2 of each other); FALSE when it does not.
    // A radius (metres) as the edit shows it, "%.1f" in the unit chosen,
    // which becomes kilometres from 1000 m on and metres below.
    static CString RadiusText(double dMetres, int& nUnit);
    static BOOL DisplayableCorners(CKivMap* pMap, const CLatLong& centre, double dRadius, CLatLong& corner1,
                                   CLatLong& corner2);

protected:
    void OnNext() override;
    void OnCancel() override;

private:
    void OnApply();
    void OnRadiusFocus();
    void OnRadiusBlur();
    // The circle drawn, or "表示可能範囲を超えています。" told; FALSE then.
    BOOL ShowCircle(double dRadius);
    void RefuseRadius(const char* utf8Message);

    CLatLong m_centre;
    CEdit m_radius;
    CComboBox m_unit;
};

// Page 9, dialog 233.
class CWizCircleTitlePage : public CWizTitlePlacePage {
public:
    enum { IDD = 233, IDC_TITLE = 1038, IDC_NEXT = 1040, IDC_PICTURE = 1166 };
    explicit CWizCircleTitlePage(CMPSWizard* pWizard);

    // 1-4 for the top, right, bottom and left mark, 0 for the centre or none.
    int GetTextPosition() const override;

protected:
    void OnBack() override;
    std::vector<CPoint> LayoutTargets(const CRect& square) const override;
    void DrawFigure(CDC* pDC, const CRect& picture, const CRect& square) override;
    BOOL TargetPosition(int nTarget, CLatLong& position) override;
};
