#include "propertyframe.h"

#include "bstr.h"
#include "cocreate.h"
#include "propertypage.h"

#include "platform/text/cp932.h"
#include "platform/win/dialog.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <vector>

namespace {

// The frame's own button besides OK and Cancel.
constexpr UINT ID_APPLY_NOW = 0x3021;

class CPropertyFrameDlg : public CDialog {
public:
    CPropertyFrameDlg(CWnd* pOwner, LPCTSTR caption, ULONG cObjects, IUnknown** ppUnk, ULONG cPages,
                      const CLSID* pages)
        : CDialog(0, pOwner), m_strCaption(caption ? caption : ""), m_objects(ppUnk, ppUnk + cObjects),
          m_pageClasses(pages, pages + cPages)
    {
    }
    ~CPropertyFrameDlg() override
    {
        for (IPropertyPage* page : m_pages) {
            page->Deactivate();
            page->SetObjects(0, nullptr);
            page->Release();
        }
    }
    CPropertyFrameDlg(const CPropertyFrameDlg&) = delete;
    CPropertyFrameDlg& operator=(const CPropertyFrameDlg&) = delete;

protected:
    BOOL BuildTemplate(UINT, QWidget* pDialog) override
    {
        pDialog->setWindowTitle(QString::fromStdString(platform::text::Cp932ToUtf8(m_strCaption.view())));
        auto* layout = new QVBoxLayout(pDialog);
        m_pTabs = new QTabWidget(pDialog);
        layout->addWidget(m_pTabs);
        auto* buttons = new QDialogButtonBox(pDialog);
        const auto add = [&](const char* text, int id) {
            QPushButton* button = buttons->addButton(QString::fromUtf8(text), QDialogButtonBox::ActionRole);
            button->setObjectName(QString::number(id));
        };
        add("OK", IDOK);
        add("キャンセル", IDCANCEL);
        add("適用", ID_APPLY_NOW);
        layout->addWidget(buttons);
        return TRUE;
    }

    // Each page in a tab of its own, its window filling the tab.
    BOOL OnInitDialog() override
    {
        for (const CLSID& clsid : m_pageClasses) {
            void* made = nullptr;
            if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, &made)))
                continue;
            auto* page = static_cast<IPropertyPage*>(made);
            m_pages.push_back(page);
            page->SetObjects(static_cast<ULONG>(m_objects.size()), m_objects.data());
            PROPPAGEINFO info{};
            page->GetPageInfo(&info);
            auto* tab = new QWidget;
            m_pTabs->addTab(tab, QString::fromStdString(
                                     platform::text::Cp932ToUtf8(platform::com::CStringFromBstr(info.pszTitle).view())));
            SysFreeString(info.pszTitle);
            const RECT rect{0, 0, 0, 0};
            page->Activate(CWnd::FromWidget(tab)->GetSafeHwnd(), &rect, TRUE);
            auto* fill = new QVBoxLayout(tab);
            fill->setContentsMargins(0, 0, 0, 0);
            for (QWidget* window : tab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                fill->addWidget(window);
        }
        return TRUE;
    }
    void OnOK() override
    {
        if (ApplyAll())
            EndDialog(IDOK);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(static_cast<DWORD>(wParam)) == ID_APPLY_NOW) {
            ApplyAll();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

private:
    // Every page applied; false, at the first page that refused.
    bool ApplyAll()
    {
        for (IPropertyPage* page : m_pages)
            if (FAILED(page->Apply()))
                return false;
        return true;
    }

    CString m_strCaption;
    std::vector<IUnknown*> m_objects;
    std::vector<CLSID> m_pageClasses;
    std::vector<IPropertyPage*> m_pages;
    QTabWidget* m_pTabs = nullptr;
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
