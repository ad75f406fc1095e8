#include "propertyframe.h"

#include "bstr.h"
#include "cocreate.h"
#include "propertypage.h"

#include "platform/text/cp932.h"
#include "platform/win/propertysheet.h"

#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

namespace {

// A tab of the frame: the window of one property-page object, filling a
// sheet's page. The frame holds the object's one reference.
class CPropertyFramePage : public CPropertyPage {
public:
    CPropertyFramePage(IPropertyPage* pPage, const CString& title) : CPropertyPage(0u), m_pPage(pPage)
    {
        m_strCaption = title;
    }
    ~CPropertyFramePage() override
    {
        m_pPage->Deactivate();
        m_pPage->SetObjects(0, nullptr);
        m_pPage->Release();
    }
    CPropertyFramePage(const CPropertyFramePage&) = delete;
    CPropertyFramePage& operator=(const CPropertyFramePage&) = delete;

protected:
    BOOL BuildTemplate(UINT, QWidget* pPage) override
    {
        const RECT rect{0, 0, 0, 0};
        if (FAILED(m_pPage->Activate(GetSafeHwnd(), &rect, TRUE)))
            return FALSE;
        auto* fill = new QVBoxLayout(pPage);
        fill->setContentsMargins(0, 0, 0, 0);
        for (QWidget* window : pPage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            fill->addWidget(window);
        return TRUE;
    }
    // A page that refuses its values keeps the frame open.
    BOOL OnApply() override { return SUCCEEDED(m_pPage->Apply()); }
    // The page object tells of its first change since it was filled or applied.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == PSM_CHANGED) {
            SetModified(TRUE);
            return 0;
        }
        return CPropertyPage::WindowProc(message, wParam, lParam);
    }

private:
    IPropertyPage* m_pPage;
};

class CPropertyFrameDlg : public CPropertySheet {
public:
    CPropertyFrameDlg(CWnd* pOwner, LPCTSTR caption, ULONG cObjects, IUnknown** ppUnk, ULONG cPages,
                      const CLSID* pages)
        : CPropertySheet(caption ? caption : "", pOwner)
    {
        for (ULONG i = 0; i < cPages; ++i) {
            void* made = nullptr;
            if (FAILED(CoCreateInstance(pages[i], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, &made)))
                continue;
            auto* page = static_cast<IPropertyPage*>(made);
            page->SetObjects(cObjects, ppUnk);
            PROPPAGEINFO info{};
            page->GetPageInfo(&info);
            const CString title = platform::com::CStringFromBstr(info.pszTitle);
            SysFreeString(info.pszTitle);
            AddPage(m_framePages.emplace_back(std::make_unique<CPropertyFramePage>(page, title)).get());
        }
    }

protected:
    // Every tab is visited at once, so that OK applies what the user changed
    // on any of them.
    BOOL OnInitDialog() override
    {
        CPropertySheet::OnInitDialog();
        for (int nPage = GetPageCount() - 1; nPage >= 0; --nPage)
            SetActivePage(nPage);
        return TRUE;
    }

private:
    std::vector<std::unique_ptr<CPropertyFramePage>> m_framePages;
};

} // namespace

HRESULT OleCreatePropertyFrame(HWND hwndOwner, LPCTSTR lpszCaption, ULONG cObjects, IUnknown** ppUnk, ULONG cPages,
                               const CLSID* pPageClsID)
{
    if ((cObjects && !ppUnk) || (cPages && !pPageClsID))
        return E_POINTER;
    CPropertyFrameDlg frame(CWnd::FromHandle(hwndOwner), lpszCaption, cObjects, ppUnk, cPages, pPageClsID);
    return frame.DoModal() == -1 ? E_FAIL : S_OK;
}
