#include "zavivurizuzevo.h"

#include "foundation/kivaboutdlg.h"

#include "platform/com/registration.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdiobject.h"
#include "resources/vstrn98ocx/controlguids.h"

namespace control98 {

namespace {

constexpr UINT IDS_ZAZODORAZ = 3;   // "ZazOdoraz Control"
constexpr UINT IDB_ZAZODORAZ = 2;   // its tool-box bitmap
constexpr UINT IDD_ABOUTBOX_ZAZODORAZ = 2;
// As the map control's: activate when visible, set the client site first,
// inside-out, can't link inside, recompose on resize.
constexpr DWORD kMiscStatus = 0x20191;
constexpr DWORD kVersion = MAKELONG(0, 1);

} // namespace

IMPLEMENT_OLECREATE_EX(ZAviVurizuZevo, "ZAZODORAZ.ZazOdorazCtrl.1", CLSID_ZazOdorazCtrl)

BOOL ZAviVurizuZevo::ZAviVurizuZevoFactory::UpdateRegistry(BOOL bRegister)
{
    if (bRegister)
        return AfxOleRegisterControlClass(m_clsid, m_strProgID, IDS_ZAZODORAZ, IDB_ZAZODORAZ,
                                          afxRegApartmentThreading, kMiscStatus, LIBID_Vistrano98ControlLib, 1, 0);
    return AfxOleUnregisterClass(m_clsid, m_strProgID);
}

BEGIN_DISPATCH_MAP(ZAviVurizuZevo, DIID__DZazOdoraz)
    DISP_FUNCTION_ID(ZAviVurizuZevo, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

// The control fires no events of its own.
const CDispatchMap* ZAviVurizuZevo::GetEventMap() const
{
    static constexpr CDispatchMap kNoEvents{DIID__DZazOdorazEvents, nullptr, 0};
    return &kNoEvents;
}

void ZAviVurizuZevo::DoPropExchange(CPropExchange* pPX)
{
    ExchangeVersion(pPX, kVersion);
    COleControl::DoPropExchange(pPX);
}

void ZAviVurizuZevo::OnDraw(CDC* pDC, const CRect& rcBounds, const CRect&)
{
    pDC->FillRect(&rcBounds, static_cast<CBrush*>(GetStockObject(WHITE_BRUSH)));
    pDC->Ellipse(&rcBounds);
}

std::span<const CLSID> ZAviVurizuZevo::GetPropPageIDs() const
{
    static constexpr CLSID kPages[] = {CLSID_ZazOdorazPropPage};
    return kPages;
}

void ZAviVurizuZevo::AboutBox()
{
    CKivAboutDlg(IDD_ABOUTBOX_ZAZODORAZ, IDS_ZAZODORAZ, this).DoModal();
}

} // namespace control98
