// vstrnct2.ocx's design-time side as a host with only its registration
// uses it: the map control's "一般" and "図形" pages made by class
// identifier and shown in the host's window over a map control, and the
// user's changes applied or refused (the ZazOdoraz control:
// controlcore/module/propertypages_test.cpp).

#include "controlcore/module/pagehost.h"

#include "platform/com/propertypage.h"
#include "platform/text/cp932.h"
#include "resources/vstrnct2ocx/controldispids.h"
#include "resources/vstrnct2ocx/controlguids.h"
#include "support/dispatchcalls.h"
#include "support/sampleatlas.h"

#include <QtGui/QKeyEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pagetest::CPage;
using namespace vstrnct2;

class Vstrnct2PropertyPagesTest : public PageHostTest {
protected:
    Vstrnct2PropertyPagesTest() : PageHostTest(kVstrnct2) {}
};

// The general page over the control: what it shows, what it applies, and
// an area code of 8 characters, which cannot even be typed (set past the
// limit, it is refused on apply: controlcore/module/propertypages_test.cpp).
TEST_F(Vstrnct2PropertyPagesTest, TheGeneralPageEditsTheMapControl)
{
    CWnd& map = NewMap();
    map.SetProperty(dispidAreaCode, VT_BSTR, kSampleArea);
    CPage page(CLSID_VstrnMap2PropPage);
    EXPECT_EQ(page.Title(), "一般");
    Show(page, {&map});
    EXPECT_EQ(Find<QLineEdit>(IDC_AREACODE)->text().toStdString(), kSampleArea);
    EXPECT_EQ(Find<QLineEdit>(IDC_LAYERSCALE)->text().toStdString(), "150000");
    EXPECT_FALSE(Find<QCheckBox>(IDC_DETAILEDAREA)->isChecked());
    QLineEdit* areaCode = Find<QLineEdit>(IDC_AREACODE);
    areaCode->clear();
    for (const char ch : std::string("KIV12345")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(ch)));
        QCoreApplication::sendEvent(areaCode, &key);
    }
    EXPECT_EQ(areaCode->text().toStdString(), "KIV1234") << "the eighth character is not taken";
    Type(IDC_AREACODE, kSampleArea);

    Find<QCheckBox>(IDC_DETAILEDAREA)->click();
    Find<QCheckBox>(IDC_MOUSESCROLL)->click();
    Type(IDC_LAYERSCALE, "600000");
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(Get<LONG>(map, dispidDetailedArea, VT_BOOL), TRUE);
    EXPECT_EQ(Get<LONG>(map, dispidMouseScroll, VT_BOOL), FALSE);
    EXPECT_EQ(Get<LONG>(map, dispidLayerScale, VT_I4), 600000);
}

// The shape page: the line width only from 1 to 20, and the three states
// of VisibleText, so that 2 (icons only) survives an apply.
TEST_F(Vstrnct2PropertyPagesTest, TheShapePageKeepsWhatItCannotShowAsTwoStates)
{
    CWnd& map = NewMap();
    map.SetProperty(dispidVisibleText, VT_I2, SHORT{2});
    map.SetProperty(dispidLineWidth, VT_I2, SHORT{3});
    CPage page(CLSID_VstrnMap2PropPageShape);
    EXPECT_EQ(page.Title(), "図形");
    Show(page, {&map});
    EXPECT_EQ(Find<QCheckBox>(IDC_VISIBLETEXT)->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(Find<QCheckBox>(IDC_VISIBLEFIGURE)->isChecked());
    ASSERT_EQ(Find<QComboBox>(IDC_FILLSTYLE)->count(), 14);
    EXPECT_EQ(Find<QComboBox>(IDC_FILLSTYLE)->itemText(10).toStdString(), "斜線(左上 - 右下)(背景透明)");

    const struct {
        const char* width;
        HRESULT result;
        SHORT stored;
    } widths[] = {
        {"0", E_FAIL, 3}, {"21", E_FAIL, 3}, {"x", E_FAIL, 3}, {"1", S_OK, 1}, {"20", S_OK, 20},
    };
    for (const auto& w : widths) {
        SCOPED_TRACE(w.width);
        m_recorder.Clear();
        Type(IDC_LINEWIDTH, w.width);
        EXPECT_EQ(page->Apply(), w.result);
        EXPECT_EQ(m_messages.size(), w.result == S_OK ? 0u : 1u);
        EXPECT_EQ(Get<SHORT>(map, dispidLineWidth, VT_I2), w.stored);
        EXPECT_EQ(Get<SHORT>(map, dispidVisibleText, VT_I2), 2) << "the third state kept";
    }

    Find<QCheckBox>(IDC_VISIBLEFIGURE)->click();
    Find<QCheckBox>(IDC_VISIBLETEXT)->setCheckState(Qt::Unchecked);
    Find<QComboBox>(IDC_FILLSTYLE)->setCurrentIndex(13);
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(Get<SHORT>(map, dispidVisibleText, VT_I2), 0);
    EXPECT_EQ(Get<LONG>(map, dispidVisibleFigure, VT_BOOL), FALSE);
    EXPECT_EQ(Get<SHORT>(map, dispidFillStyle, VT_I2), 13);
}

// A user area may have a longer code than the page lets a person type:
// while the control shows one, the page still applies the other changes,
// and refuses a long code only where the person typed it.
TEST_F(Vstrnct2PropertyPagesTest, TheGeneralPageAppliesOverAUserAreaOfALongCode)
{
    m_machine.Write("C:\\USERAREA\\User.ini", ReadSampleFile("Sample.ini"));
    const std::string codes[] = {"USERAREA1", platform::text::Utf8ToCp932("ユーザ地図")};
    for (const std::string& code : codes) {
        SCOPED_TRACE(platform::text::Cp932ToUtf8(code));
        CWnd& map = NewMap();
        const auto users = Object(map, dispidUserAreaCollect);
        ASSERT_TRUE(dispatchtest::Call<LONG>(*users, 101, VT_BOOL, VTS_BSTR VTS_BSTR, code.c_str(),
                                             "C:\\USERAREA\\User.ini"));
        map.SetProperty(dispidAreaCode, VT_BSTR, code.c_str());
        CPage page(CLSID_VstrnMap2PropPage);
        Show(page, {&map});
        m_recorder.Clear();
        Find<QCheckBox>(IDC_MOUSESCROLL)->click();
        EXPECT_EQ(page->Apply(), S_OK);
        EXPECT_TRUE(m_messages.empty());
        EXPECT_EQ(Get<LONG>(map, dispidMouseScroll, VT_BOOL), FALSE);
        EXPECT_EQ(Get<CString>(map, dispidAreaCode, VT_BSTR).str(), code);

        Type(IDC_AREACODE, "KIV12345");
        EXPECT_EQ(page->Apply(), E_FAIL);
        EXPECT_EQ(m_messages, std::vector<std::string>{"7 文字以内で入力してください。"});
        EXPECT_EQ(Get<CString>(map, dispidAreaCode, VT_BSTR).str(), code);
    }
}

} // namespace
