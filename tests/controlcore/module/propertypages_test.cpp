// The ZazOdoraz control that each module holds beside its map control, as
// a host with only the module's registration uses it: its face at any
// size, its about box, the state it saves, and its property page.

#include "controlcore/module/controlhost.h"

#include "platform/com/ipersist.h"
#include "platform/com/propertybag.h"
#include "platform/com/propertypage.h"
#include "support/propertypageobject.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

using pagetest::CPage;
using PropertyPagesTest = MapModuleTest;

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
    IUnknown* objects[] = {zaz.GetControlUnknown()};
    ASSERT_EQ(page->SetObjects(1, objects), S_OK);
    const RECT rect{0, 0, 300, 400};
    ASSERT_EQ(page->Activate(m_host.GetSafeHwnd(), &rect, FALSE), S_OK);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    EXPECT_EQ(page->Apply(), S_OK);
}

INSTANTIATE_OVER_BOTH_MAP_MODULES(PropertyPagesTest);

} // namespace
