#pragma once
// What the two modules' ZazOdoraz controls and their property pages
// share: a white face with an ellipse inscribed in it at any size, the
// about box as the one method, only the framework's stock state to persist
// (at the module's version), one property page, and that page with a single
// line of text and no control. Each module derives its classes with their
// factories, dispatch and event maps.
// Reference counted; user-interface thread only.

#include "platform/com/olecontrol.h"
#include "platform/com/olepropertypage.h"

class ZAviVurizuZevoBase : public COleControl {
protected:
    // The persisted version, the class of the property page, and the
    // version the about box names (null: the plain about box).
    ZAviVurizuZevoBase(DWORD version, const CLSID& page, const char* aboutVersion);

    void DoPropExchange(CPropExchange* pPX) override;
    void OnDraw(CDC* pDC, const CRect& rcBounds, const CRect& rcInvalid) override;
    std::span<const CLSID> GetPropPageIDs() const override;
    void AboutBox();

private:
    const DWORD m_dwVersion;
    const CLSID m_pageId;
    const char* const m_pszAboutVersion;
};

class ROdeZuzaruZuzaRiveBase : public COlePropertyPage {
protected:
    ROdeZuzaruZuzaRiveBase(UINT nIDTemplate, UINT nIDCaption) : COlePropertyPage(nIDTemplate, nIDCaption) {}

    BOOL BuildTemplate(UINT nIDTemplate, QWidget* pDialog) override;
};
