// The second-edition module's design-time side as a host with only its
// registration uses it: the map control's "一般" and "図形" pages made by
// class identifier and shown in the host's window over a map control, the
// user's changes applied or refused, and the ZazOdoraz control with its
// own page and about box.

#include "controlhost.h"

#include "platform/com/bstr.h"
#include "platform/com/ipersist.h"
#include "platform/com/propertybag.h"
#include "platform/com/propertypage.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"
#include "resources/vstrnct2ocx/controldispids.h"
#include "support/propertypageobject.h"

#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <string>
#include <vector>

namespace {

using pagetest::CPage;
using platform::text::Cp932ToUtf8;
using namespace vstrnct2;

class PropertyPagesTest : public ControlHostTest {
protected:
    PropertyPagesTest()
    {
        SetMessageBoxAnswerer([this](const CMessageBoxRequest& request) {
            m_messages.push_back(Cp932ToUtf8(request.text.str()));
            return IDOK;
        });
    }
    ~PropertyPagesTest() override { SetMessageBoxAnswerer(nullptr); }

    void Show(CPage& page, CWnd& control)
    {
        IUnknown* objects[] = {control.GetControlUnknown()};
        ASSERT_EQ(page->SetObjects(1, objects), S_OK);
        const RECT rect{0, 0, 300, 400};
        ASSERT_EQ(page->Activate(m_host.GetSafeHwnd(), &rect, FALSE), S_OK);
    }
    template <class Control>
    Control* Find(int id) const
    {
        Control* control = m_host.GetWidget()->findChild<Control*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    void Type(int id, const char* text) { Find<QLineEdit>(id)->setText(QString::fromUtf8(text)); }
    template <class T>
    static T Get(const CWnd& control, DISPID dispid, VARTYPE vt)
    {
        T value{};
        control.GetProperty(dispid, vt, &value);
        return value;
    }

    std::vector<std::string> m_messages;
};

enum : int {
    IDC_VISIBLETEXT = 203,
    IDC_MOUSESCROLL = 202,
    IDC_VISIBLEFIGURE = 207,
    IDC_AREACODE = 211,
    IDC_LAYERSCALE = 212,
    IDC_LINEWIDTH = 213,
    IDC_FILLSTYLE = 215,
    IDC_DETAILEDAREA = 216,
};

// The general page over the control: what it shows, what it applies, and
// an area code of 8 characters, which cannot even be typed.
TEST_F(PropertyPagesTest, TheGeneralPageEditsTheMapControl)
{
    CWnd& map = NewMap();
    map.SetProperty(dispidAreaCode, VT_BSTR, kSampleArea);
    CPage page(CLSID_VstrnMap2PropPage);
    EXPECT_EQ(page.Title(), "一般");
    Show(page, map);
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

    // Set past the limit, a code of 8 characters is refused on apply.
    Type(IDC_AREACODE, "KIV12345");
    EXPECT_EQ(page->Apply(), E_FAIL);
    EXPECT_EQ(m_messages, std::vector<std::string>{"7 文字以内で入力してください。"});
    EXPECT_EQ(Get<CString>(map, dispidAreaCode, VT_BSTR), kSampleArea);
}

// The shape page: the line width only from 1 to 20, and the three states
// of VisibleText, so that 2 (icons only) survives an apply.
TEST_F(PropertyPagesTest, TheShapePageKeepsWhatItCannotShowAsTwoStates)
{
    CWnd& map = NewMap();
    map.SetProperty(dispidVisibleText, VT_I2, SHORT{2});
    map.SetProperty(dispidLineWidth, VT_I2, SHORT{3});
    CPage page(CLSID_VstrnMap2PropPageShape);
    EXPECT_EQ(page.Title(), "図形");
    Show(page, map);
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
        m_messages.clear();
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

TEST_F(PropertyPagesTest, TheZazOdorazControlAndItsPage)
{
    for (const CSize size : {CSize(kWidth, kHeight), CSize(120, 40)}) {
        SCOPED_TRACE(size.cx);
        CWnd& zaz = NewControl(CLSID_ZazOdoraz2Ctrl);
        zaz.MoveWindow(0, 0, size.cx, size.cy);
        zaz.UpdateWindow();
        const QImage face = zaz.GetBackingImage()->copy();
        EXPECT_EQ(face.pixel(1, 1), qRgb(255, 255, 255)) << "white outside the ellipse";
        EXPECT_EQ(face.pixel(size.cx / 2, size.cy / 2), qRgb(255, 255, 255)) << "and inside";
        EXPECT_EQ(face.pixel(size.cx / 2, 0), qRgb(0, 0, 0)) << "the ellipse touches the top";
        EXPECT_EQ(face.pixel(0, size.cy / 2), qRgb(0, 0, 0)) << "and the left";
    }

    // Its about box, and the framework's stock state of version 1.1.
    CWnd& zaz = *m_controls.front();
    std::string title;
    QTimer::singleShot(0, [&title] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            title = modal->windowTitle().toStdString();
            QMetaObject::invokeMethod(modal, "reject");
        }
    });
    zaz.InvokeHelper(DISPID_ABOUTBOX, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    EXPECT_EQ(title, "About ZazOdoraz Control");
    void* persist = nullptr;
    ASSERT_EQ(zaz.GetControlUnknown()->QueryInterface(IID_IPersistPropertyBag, &persist), S_OK);
    CPropertyBag bag;
    EXPECT_EQ(static_cast<IPersistPropertyBag*>(persist)->Save(&bag, TRUE, TRUE), S_OK);
    static_cast<IPersistPropertyBag*>(persist)->Release();
    ASSERT_NE(bag.Find("_Version"), nullptr);
    EXPECT_EQ(bag.Find("_Version")->lVal, 65537);

    CPage page(CLSID_ZazOdoraz2PropPage);
    EXPECT_EQ(page.Title(), "General");
    Show(page, zaz);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    EXPECT_EQ(page->Apply(), S_OK);
}

} // namespace
