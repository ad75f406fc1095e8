#pragma once
// The rectangle pages of the map-server wizard: the range, dragged on the
// map with the view's rubber band, and the title with the place it stands
// on the rectangle. Owned by the wizard; user-interface thread only.

#include "wiztitlepage.h"

// Page 10, dialog 234.
class CWizRectRangePage : public CWizPage {
    DECLARE_COMMAND_MAP()
public:
    enum { IDD = 234, IDC_NEXT = 1152, IDC_START = 1182, IDC_WIDTH = 1213, IDC_HEIGHT = 1214 };
    explicit CWizRectRangePage(CMPSWizard* pWizard);

    void Reset() override;
    // The dragged rectangle (milliseconds of arc) becomes the range, when
    // the page asked for one.
    void OnMapRange(LONG nLatitude1, LONG nLongitude1, LONG nLatitude2, LONG nLongitude2) override;
    // A length in metres as the page shows it: "%.1fｍ" below 1000 m, else
    // "%.1fkm" (CP932).
    static CString FormatLength(double dMetres);

protected:
    // A band asked for and never dragged is given up with the page, as
    // when the wizard is closed: the map goes back to its own selection.
    void OnDestroy() override;

private:
    void OnStart();
    void EndTracking();

    int m_bTracking = 0;
};

// Page 11, dialog 229.
class CWizRectTitlePage : public CWizTitlePlacePage {
public:
    enum { IDD = 229, IDC_BACK = 1046, IDC_NEXT = 1047, IDC_CANCEL = 1048, IDC_TITLE = 1049, IDC_PICTURE = 1167 };
    explicit CWizRectTitlePage(CMPSWizard* pWizard);

    // The text position code of the chosen target (upper left 8, top 1,
    // upper right 5, right 2, lower right 6, bottom 3, lower left 7, left
    // 4, centre or none 0).
    int GetTextPosition() const override;

protected:
    // Clockwise from the upper left corner, the centre last.
    std::vector<CPoint> LayoutTargets(const CRect& square) const override;
    void DrawFigure(CDC* pDC, const CRect& picture, const CRect& square) override;
    void DrawChosen(CDC* pDC, CPoint target) override;
    BOOL TargetPosition(int nTarget, CLatLong& position) override;
};
