#pragma once
// What the two map controls' "General" and "Shape" property pages share:
// their controls, built in code, each bound to the control property of its
// name. The general page edits the window's style, scrolling, enabled
// state, area (at most 7 characters) and layer scale, and where the
// control has it the DetailedArea switch; the shape page edits which
// overlays show (each control's own switches) and the line width (1 to
// 20) and fill style of new figures. Each control derives its pages with
// their factories.
// Made by a factory for a host's property frame; user-interface thread
// only.

#include "platform/com/olepropertypage.h"

class QFormLayout;

class CKivMapGeneralPage : public COlePropertyPage {
protected:
    // With detailedArea, the DetailedArea check box (216) as well.
    CKivMapGeneralPage(UINT nIDTemplate, UINT nIDCaption, bool detailedArea);

    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
    // An area code of more than 7 characters is refused, unless it is the
    // code the control showed when the page read it.
    void DoDataExchange(CDataExchange* pDX) override;

private:
    const bool m_bWithDetailedArea;
    int m_nBorderStyle = 0;
    BOOL m_bScrollBar = FALSE;
    BOOL m_bMouseScroll = FALSE;
    int m_nAppearance = 0;
    BOOL m_bEnabled = FALSE;
    CString m_strAreaCode;
    CString m_strReadAreaCode;
    LONG m_nLayerScale = 0;
    BOOL m_bDetailedArea = FALSE;
};

class CKivMapShapePage : public COlePropertyPage {
protected:
    CKivMapShapePage(UINT nIDTemplate, UINT nIDCaption);

    // The switches of the overlays in a group, then the line width and the
    // fill style.
    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
    // A line width outside 1 to 20 is refused, unless it is the width the
    // control had when the page read it.
    void DoDataExchange(CDataExchange* pDX) override;

    // The rows and the exchange of the control's own overlay switches.
    virtual void AddVisibilityRows(QFormLayout* rows) = 0;
    virtual void ExchangeVisibility(CDataExchange* pDX) = 0;

private:
    short m_nLineWidth = 0;
    short m_nReadLineWidth = 0;
    int m_nFillStyle = -1;
};
