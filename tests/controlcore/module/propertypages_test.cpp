// Each module's design-time side as a host with only its registration uses
// it, where both editions answer alike: what the map control's "General"
// page refuses, and the ZazOdoraz control that each module holds beside
// its map control, with its face at any size, its about box, the state it
// saves, and its property page.

#include "controlcore/module/pagehost.h"

#include "platform/com/ipersist.h"
#include "platform/com/propertybag.h"
#include "platform/com/propertypage.h"
#include "support/propertypageobject.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

using pagetest::CPage;

constexpr DISPID kAreaCode = 1;
constexpr DISPID kAreaChanged = 2;

using PropertyPagesTest = OverBothModules<PageHostTest>;

// What the page refuses never reaches the control; what the control
// refuses is told to the user and given back to the frame.
TEST_P(PropertyPagesTest, TheGeneralPageRefusesWhatItCannotTake)
{
    CWnd& map = NewMap();
    map.SetProperty(kAreaCode, VT_BSTR, kSampleArea);
    CPage page(m_module.generalPage);
    Show(page, {&map});
    m_host.Clear();
    const struct {
        const char* what;
        const char* areaCode;
        const char* layerScale;
        HRESULT result;
        const char* message;
    } cases[] = {
        {"an area code of 8 characters", "KIV12345", "0", E_FAIL, "7 文字以内で入力してください。"},
        {"a layer scale that is no number", "KIV900", "abc", E_FAIL, "整数を入力してください。"},
        {"an area code the control refuses", "KIV10", "0", static_cast<HRESULT>(0x800A0141),
         "この地域をご覧になるためにはヴィストラーノ首都圏版が必要です。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_recorder.Clear();
        Type(IDC_AREACODE, c.areaCode);
        Type(IDC_LAYERSCALE, c.layerScale);
        Find<QCheckBox>(IDC_MOUSESCROLL)->setChecked(false);
        EXPECT_EQ(page->Apply(), c.result);
        EXPECT_EQ(m_messages, std::vector<std::string>{c.message});
        EXPECT_EQ(Get<CString>(map, kAreaCode, VT_BSTR), kSampleArea);
        EXPECT_EQ(page->IsPageDirty(), S_OK) << "what was not applied is still to apply";
    }
    EXPECT_TRUE(m_host.Of(kAreaChanged).empty());

    // A code the control takes, in any case.
    m_recorder.Clear();
    Type(IDC_AREACODE, "");
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(Get<CString>(map, kAreaCode, VT_BSTR), "");
    Type(IDC_AREACODE, "kiv900");
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(Get<CString>(map, kAreaCode, VT_BSTR), kSampleArea);
    EXPECT_EQ(m_host.Of(kAreaChanged),
              (std::vector<std::string>{"2 BSTR:KIV900 BSTR:", "2 BSTR: BSTR:KIV900"}));
    EXPECT_TRUE(m_messages.empty());
}


TEST_P(PropertyPagesTest, TheZazOdorazControlAndItsPage)
{
    for (const CSize size : {CSize(kWidth, kHeight), CSize(120, 40)}) {
        SCOPED_TRACE(size.cx);
        CWnd& zaz = NewControl(m_module.zazClass);
        zaz.MoveWindow(0, 0, size.cx, size.cy);
        zaz.UpdateWindow();
        const QImage face = zaz.GetBackingImage()->copy();
        EXPECT_EQ(face.pixel(1, 1), qRgb(255, 255, 255)) << "white outside the ellipse";
        EXPECT_EQ(face.pixel(size.cx / 2, size.cy / 2), qRgb(255, 255, 255)) << "and inside";
        EXPECT_EQ(face.pixel(size.cx / 2, 0), qRgb(0, 0, 0)) << "the ellipse touches the top";
        EXPECT_EQ(face.pixel(0, size.cy / 2), qRgb(0, 0, 0)) << "and the left";
    }

    // Its about box, and the framework's stock state of the module's
    // version to keep, without a stock property of its own.
    CWnd& zaz = *m_controls.front();
    EXPECT_EQ(TitleOfModal([&] { zaz.InvokeHelper(DISPID_ABOUTBOX, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }),
              m_module.zazAboutTitle);
    void* persist = nullptr;
    ASSERT_EQ(zaz.GetControlUnknown()->QueryInterface(IID_IPersistPropertyBag, &persist), S_OK);
    CPropertyBag bag;
    EXPECT_EQ(static_cast<IPersistPropertyBag*>(persist)->Save(&bag, TRUE, TRUE), S_OK);
    static_cast<IPersistPropertyBag*>(persist)->Release();
    ASSERT_NE(bag.Find("_Version"), nullptr);
    EXPECT_EQ(bag.Find("_Version")->lVal, m_module.zazVersion);
    EXPECT_EQ(bag.Find("Enabled"), nullptr) << "no stock property of its own";

    CPage page(m_module.zazPage);
    EXPECT_EQ(page.Title(), "General");
    Show(page, {&zaz});
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    EXPECT_EQ(page->Apply(), S_OK);
}

INSTANTIATE_OVER_BOTH_MAP_MODULES(PropertyPagesTest);

} // namespace
