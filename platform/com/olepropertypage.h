#pragma once
// COlePropertyPage: a property page (propertypage.h) as a dialog whose
// controls are bound to the edited objects' properties by name. Its
// DoDataExchange binds each control first to its property (DDP_...) and
// then to its member (DDX_..., with DDV_... checks):
//
//   void CMyPage::DoDataExchange(CDataExchange* pDX)
//   {
//       DDP_Check(pDX, IDC_SCROLLBAR, m_bScrollBar, "ScrollBar");
//       DDX_Check(pDX, IDC_SCROLLBAR, m_bScrollBar);
//       DDP_Text(pDX, IDC_LINEWIDTH, m_nLineWidth, "LineWidth");
//       DDX_Text(pDX, IDC_LINEWIDTH, m_nLineWidth);
//       DDV_MinMaxInt(pDX, m_nLineWidth, 1, 20);
//   }
//
// Filling the page reads each property from the first object into its
// member; applying checks every value and then writes each property whose
// value differs from what the page showed into every object. The page's
// window is a plain child of the host's frame; its controls are built in
// code (BuildTemplate) and found by identifier.
//
// Made by its class factory with one reference; it lives until its host
// releases it, its window until Deactivate, the host's frame or the last
// release. User-interface thread only.

#include "automationobject.h"
#include "olevariant.h"
#include "propertypage.h"

#include "platform/win/dialog.h"

#include <memory>
#include <vector>

class COleDispatchDriver;

class COlePropertyPage : public CDialog, public CAutomationObject, public IPropertyPage {
    DECLARE_DYNAMIC(COlePropertyPage)
public:
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT SetObjects(ULONG count, IUnknown** objects) override;
    HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PROPPAGEINFO* info) override;
    HRESULT IsPageDirty() override;
    HRESULT Apply() override;

    // For the DDP_ functions: while the page is filled, the property of the
    // first object (as vt) into the member; while it is applied, the member
    // noted for writing after the checks. FALSE when the object has no such
    // property (the member is then left alone).
    enum class MemberKind { Int, Short, Text };
    BOOL ExchangeProperty(CDataExchange* pDX, LPCTSTR name, VARTYPE vt, MemberKind kind, void* member);

protected:
    // The dialog template with the controls, and the string of the title.
    COlePropertyPage(UINT nIDTemplate, UINT nIDCaption, COleModuleState& module = AfxGetOleModuleState());
    ~COlePropertyPage() override;

    // The platform's plain child window, never a dialog window of its own.
    QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* pParent) override;
    // A control's notification marks the page changed.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    const CDispatchMap* GetDispatchMap() const override;
    // The window goes before the object.
    void OnFinalRelease() override;

private:
    struct Binding {
        CString name;
        VARTYPE vt;
        MemberKind kind;
        void* member;
        COleVariant shown;  // what the page was filled with
        bool noted;         // by the checks of the current apply
    };

    Binding* Find(const CString& name);
    COleVariant ValueOf(const Binding& binding) const;
    // Each noted property whose value changed, into every object.
    HRESULT WriteChanges();

    const COleModuleState& m_pageModule;
    UINT m_nIDCaption;
    std::vector<std::unique_ptr<COleDispatchDriver>> m_objects;
    std::vector<Binding> m_bindings;
    BOOL m_bDirty = FALSE;
    bool m_bFilled = false;  // the controls show the objects' values
};

// The property bindings of a page's controls: a check box (BOOL property),
// a combo box's selected index (short property), an edit's text (string
// property) or number (long or short property).
void DDP_Check(CDataExchange* pDX, int nIDC, int& member, LPCTSTR propName);
// A three-state check box bound to a short property (0, 1 or 2 as the box's
// unchecked, checked and indeterminate states), so that no value is lost.
void DDP_CheckState(CDataExchange* pDX, int nIDC, int& member, LPCTSTR propName);
void DDP_CBIndex(CDataExchange* pDX, int nIDC, int& member, LPCTSTR propName);
void DDP_Text(CDataExchange* pDX, int nIDC, CString& member, LPCTSTR propName);
void DDP_Text(CDataExchange* pDX, int nIDC, int& member, LPCTSTR propName);
void DDP_Text(CDataExchange* pDX, int nIDC, short& member, LPCTSTR propName);
