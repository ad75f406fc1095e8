#pragma once
// CWizStylePage: the map-server wizard's modal dialog 257 "ﾏｯﾌﾟｻｰﾊﾞｳｨｻﾞｰﾄﾞ  -
// 図式設定", in which the user gives one genre its look: the label frame
// colour and point icon, the line's width, type and colour, and the area's
// fill or hatch with its colour and the outline's width, type and colour.
// It shows the style it is given and works on its own values; after OK
// the caller reads them and writes them into the style. A line or outline
// type is only chosen at width 1 (wider pens draw solid) and is 0 at any
// other width; the area style is the hatch kind, or 6 for a fill.
// Belongs to its caller; user-interface thread only.

#include "platform/win/combobox.h"
#include "platform/win/dialog.h"

class CIconCache;
struct CGenreStyle;

class CWizStylePage : public CDialog {
    DECLARE_COMMAND_MAP()
public:
    enum {
        IDD = 257,
        IDC_LINE_TYPE = 1171,
        IDC_AREA_STYLE = 1172,
        IDC_BORDER_TYPE = 1173,
        IDC_HATCH = 1174,
        IDC_LINE_WIDTH = 1175,
        IDC_LINE_COLOR = 1176,
        IDC_AREA_COLOR = 1177,
        IDC_BORDER_WIDTH = 1178,
        IDC_BORDER_COLOR = 1179,
        IDC_TEXT_COLOR = 1189,
        IDC_ICON = 1190,
        IDC_ICON_PREVIEW = 1191,
        IDC_LINE_SWATCH = 1192,
        IDC_AREA_SWATCH = 1193,
        IDC_TEXT_SWATCH = 1194,
        IDC_BORDER_SWATCH = 1195,
        IDC_CLEAR_ICON = 1212,
        IDC_NAME = 1223,
    };

    // The icons shown are the store's (none without one).
    explicit CWizStylePage(CIconCache* pIcons, CWnd* pParent = nullptr);

    void SetName(const CString& name) { m_strName = name; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Read after OK.
    int m_nLineWidth = 0;
    int m_nLineType = 0;
    int m_nAreaStyle = 0;
    COLORREF m_crLine = 0;
    COLORREF m_crArea = 0;
    COLORREF m_crText = 0;
    int m_nIconNumber = 0;
    int m_nIconSize = 0;
    int m_nBorderWidth = 0;
    int m_nBorderType = 0;
    COLORREF m_crBorder = 0;
    // The style shown; set before DoModal, only read.
    const CGenreStyle* m_pStyle = nullptr;

protected:
    bool PaintsItself() const override { return true; }
    void OnPaint() override;

private:
    void OnLineWidth();
    void OnBorderWidth();
    void OnAreaStyle();
    void OnLineColor();
    void OnAreaColor();
    void OnTextColor();
    void OnBorderColor();
    void OnIcon();
    void OnClearIcon();
    void ChooseColor(COLORREF& color);
    // The type list is there to choose from only at width 1.
    void FollowWidth(const CComboBox& width, CComboBox& type);
    CRect ItemRect(int nID);

    CIconCache* m_pIcons;
    CString m_strName;
    CComboBox m_lineWidth;
    CComboBox m_lineType;
    CComboBox m_areaStyle;
    CComboBox m_hatch;
    CComboBox m_borderWidth;
    CComboBox m_borderType;
};
