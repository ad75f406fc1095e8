#pragma once
// A property page of a control module made by class identifier as a
// host's property frame makes it, for the tests: its title, and the page
// itself to show, fill and apply. Deactivated and released when it goes.

#include "platform/com/bstr.h"
#include "platform/com/cocreate.h"
#include "platform/com/propertypage.h"
#include "platform/text/cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace pagetest {

class CPage {
public:
    explicit CPage(REFCLSID clsid)
    {
        void* page = nullptr;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, &page), S_OK);
        m_pPage = static_cast<IPropertyPage*>(page);
    }
    ~CPage()
    {
        if (m_pPage) {
            m_pPage->Deactivate();
            m_pPage->Release();
        }
    }
    CPage(const CPage&) = delete;
    CPage& operator=(const CPage&) = delete;

    IPropertyPage* operator->() const { return m_pPage; }
    std::string Title() const
    {
        PROPPAGEINFO info{};
        EXPECT_EQ(m_pPage->GetPageInfo(&info), S_OK);
        const std::string title = platform::text::Cp932ToUtf8(platform::com::CStringFromBstr(info.pszTitle).str());
        SysFreeString(info.pszTitle);
        return title;
    }

private:
    IPropertyPage* m_pPage = nullptr;
};

} // namespace pagetest
