#pragma once
// CWizPage: one page of the map-server wizard, a modeless dialog over the
// main window that stands hidden until the wizard shows it. Its "次へ(&N) >",
// "< 戻る(&B)" and "ｷｬﾝｾﾙ" buttons (identifiers of each page's own) and
// the Esc key go to the wizard's Next, Back and QueryClose unless the page
// does more. The members below are what the wizard asks of a page; a page
// answers those that concern it and ignores the rest. Owned by the wizard
// (mpswizard.h); user-interface thread only.

#include "foundation/latlong.h"
#include "platform/win/dialog.h"

class CKivMap;
class CMPSWizard;
class CWizardPreviews;

// "ﾏｯﾌﾟｻｰﾊﾞｳｨｻﾞｰﾄﾞ  - " and the page's own ending, as a template caption.
#define WIZARD_CAPTION(ending) "ﾏｯﾌﾟｻｰﾊﾞｳｨｻﾞｰﾄﾞ  - " ending

// The identifiers of a page's three buttons; 0 where the page has none.
struct CWizButtons {
    UINT nBack;
    UINT nNext;
    UINT nCancel;
};

class CWizPage : public CDialog {
public:
    CWizPage(const CDlgTemplate& dlgTemplate, const CWizButtons& buttons, CMPSWizard* pWizard);

    // The window, made hidden.
    using CDialog::Create;
    BOOL Create(CWnd* pParentWnd);

    // The inputs cleared (on initialisation and for a new object).
    virtual void Reset() {}
    // The radio button chosen: the mode of the first page, the kind of
    // object of the second.
    virtual int GetChoice() const { return 0; }
    // The title's text position code (circles and rectangles).
    virtual int GetTextPosition() const { return 0; }
    // The circle's centre (degrees), from the centre page to the radius page.
    virtual CLatLong GetCentre() const { return CLatLong(); }
    virtual void SetCentre(const CLatLong&) {}
    // The data list filled again from the object list.
    virtual void Refresh() {}
    // The theme and message of the script.
    virtual void GetTexts(CString&, CString&) const {}
    virtual void SetTexts(const CString&, const CString&) {}
    // A map position (degrees) the wizard hands on: a double click, or a
    // Ctrl + left click on the line and area pages.
    virtual void OnMapPosition(const CLatLong&) {}
    // The corners (milliseconds of arc) of the rubber band the view ended.
    virtual void OnMapRange(LONG, LONG, LONG, LONG) {}

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Enter presses the page's default button; Esc is its "ｷｬﾝｾﾙ".
    void OnOK() override {}
    void OnCancel() override;
    virtual void OnNext();
    virtual void OnBack();
    // The button enabled or not.
    void EnableItem(UINT nID, BOOL bEnable);
    CString ItemText(UINT nID) const;
    // The document's previews and map, through the wizard's host.
    CWizardPreviews& Previews() const;
    CKivMap* Map() const;

    CMPSWizard* const m_pWizard;
    const CWizButtons m_buttons;
};
