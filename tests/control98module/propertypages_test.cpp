// vstrn98.ocx's design-time side as a host with only its registration uses
// it: the map control's "General" and "Shape" property pages made by class
// identifier, shown in the host's window over one or two map controls, the
// user's changes applied to the controls' properties or refused, and the
// pages in the frame of the "Properties" verb (the ZazOdoraz control:
// controlcore/module/propertypages_test.cpp).

#include "controlcore/module/pagehost.h"

#include "platform/com/iolecontrol.h"
#include "platform/com/propertypage.h"
#include "resources/vstrn98ocx/controldispids.h"
#include "resources/vstrn98ocx/controlguids.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pagetest::CPage;

class Vstrn98PropertyPagesTest : public PageHostTest {
protected:
    Vstrn98PropertyPagesTest() : PageHostTest(kVstrn98) {}
};

TEST_F(Vstrn98PropertyPagesTest, TheGeneralPageEditsTheMapControl)
{
    CWnd& map = NewMap();
    CPage page(CLSID_VstrnMapPropPage);
    EXPECT_EQ(page.Title(), "一般");

    // With nothing to edit the page shows its own start: FALSE, 0 and "".
    Show(page, {});
    EXPECT_FALSE(Checked(IDC_SCROLLBAR));
    EXPECT_FALSE(Checked(IDC_ENABLED));
    EXPECT_EQ(Index(IDC_BORDERSTYLE), 0);
    EXPECT_EQ(Index(IDC_APPEARANCE), 0);
    EXPECT_EQ(Text(IDC_AREACODE), "");
    EXPECT_EQ(Text(IDC_LAYERSCALE), "0");
    EXPECT_EQ(Find<QComboBox>(IDC_BORDERSTYLE)->itemText(1).toStdString(), "固定(実線)");
    EXPECT_EQ(Find<QComboBox>(IDC_APPEARANCE)->itemText(0).toStdString(), "ﾌﾗｯﾄ");
    page->Deactivate();
    wintest::FlushDeletes();

    // Over the control it shows the control's properties.
    map.SetProperty(dispidAreaCode, VT_BSTR, kSampleArea);
    map.SetProperty(dispidLayerScale, VT_I4, 150000);
    Show(page, {&map});
    EXPECT_TRUE(Checked(IDC_SCROLLBAR));
    EXPECT_TRUE(Checked(IDC_MOUSESCROLL));
    EXPECT_TRUE(Checked(IDC_ENABLED));
    EXPECT_EQ(Index(IDC_BORDERSTYLE), 0);
    EXPECT_EQ(Index(IDC_APPEARANCE), 1);
    EXPECT_EQ(Text(IDC_AREACODE), kSampleArea);
    EXPECT_EQ(Text(IDC_LAYERSCALE), "150000");
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);

    // Applied without a change, nothing is written.
    m_host.Clear();
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_TRUE(m_host.m_events.empty());

    // The user's changes reach the control; the events tell of them.
    Find<QComboBox>(IDC_BORDERSTYLE)->setCurrentIndex(1);
    Find<QCheckBox>(IDC_SCROLLBAR)->click();
    Find<QComboBox>(IDC_APPEARANCE)->setCurrentIndex(0);
    Type(IDC_LAYERSCALE, "600000");
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    EXPECT_EQ(Get<SHORT>(map, DISPID_BORDERSTYLE, VT_I2), 1);
    EXPECT_EQ(Get<LONG>(map, dispidScrollBar, VT_BOOL), FALSE);
    EXPECT_EQ(Get<LONG>(map, dispidMouseScroll, VT_BOOL), TRUE);
    EXPECT_EQ(Get<SHORT>(map, DISPID_APPEARANCE, VT_I2), 0);
    EXPECT_EQ(Get<LONG>(map, dispidLayerScale, VT_I4), 600000);
    EXPECT_EQ(m_host.Of(eventidLayerChanged), std::vector<std::string>{"3 I4:150000 I4:600000"});
    EXPECT_TRUE(m_host.Of(eventidAreaChanged).empty()) << "the area was not changed";
    EXPECT_TRUE(m_messages.empty());
}

// The "Shape" page over two controls: what it applies reaches both, and a
// line width outside 1 to 20 stops the apply before anything is written.
TEST_F(Vstrn98PropertyPagesTest, TheShapePageEditsEveryControlItShows)
{
    CWnd& first = NewMap();
    CWnd& second = NewControl(CLSID_VstrnMap, WS_CHILD);
    first.SetProperty(dispidLineWidth, VT_I2, SHORT{3});
    first.SetProperty(dispidFillStyle, VT_I2, SHORT{6});
    CPage page(CLSID_VstrnMapPropPageShape);
    EXPECT_EQ(page.Title(), "図形");
    Show(page, {&first, &second});
    EXPECT_TRUE(Checked(IDC_VISIBLETEXT));
    EXPECT_TRUE(Checked(IDC_VISIBLEPOLYLINE));
    EXPECT_TRUE(Checked(IDC_VISIBLEPOLYGON));
    EXPECT_EQ(Text(IDC_LINEWIDTH), "3") << "from the first control";
    EXPECT_EQ(Index(IDC_FILLSTYLE), 6);
    ASSERT_EQ(Find<QComboBox>(IDC_FILLSTYLE)->count(), 14);
    EXPECT_EQ(Find<QComboBox>(IDC_FILLSTYLE)->itemText(13).toStdString(), "網掛け(背景透明)");

    Find<QCheckBox>(IDC_VISIBLETEXT)->click();
    for (const char* refused : {"21", "0", "-3", "x"}) {
        SCOPED_TRACE(refused);
        m_recorder.Clear();
        Type(IDC_LINEWIDTH, refused);
        EXPECT_EQ(page->Apply(), E_FAIL);
        EXPECT_EQ(m_messages.size(), 1u);
        for (CWnd* control : {&first, &second})
            EXPECT_EQ(Get<LONG>(*control, dispidVisibleText, VT_BOOL), TRUE) << "nothing written";
    }
    Type(IDC_LINEWIDTH, "20");
    Find<QComboBox>(IDC_FILLSTYLE)->setCurrentIndex(13);
    Find<QCheckBox>(IDC_VISIBLEPOLYGON)->click();
    EXPECT_EQ(page->Apply(), S_OK);
    for (CWnd* control : {&first, &second}) {
        EXPECT_EQ(Get<LONG>(*control, dispidVisibleText, VT_BOOL), FALSE);
        EXPECT_EQ(Get<LONG>(*control, dispidVisiblePolyline, VT_BOOL), TRUE);
        EXPECT_EQ(Get<LONG>(*control, dispidVisiblePolygon, VT_BOOL), FALSE);
        EXPECT_EQ(Get<SHORT>(*control, dispidLineWidth, VT_I2), 20);
        EXPECT_EQ(Get<SHORT>(*control, dispidFillStyle, VT_I2), 13);
    }
}

// A host may give the control a line width that cannot be chosen on the
// page; while the control has it, the user's other changes are applied
// and the width stays, and a width typed in is checked as ever.
TEST_F(Vstrn98PropertyPagesTest, TheShapePageKeepsAWidthTheHostGave)
{
    CWnd& map = NewMap();
    map.SetProperty(dispidLineWidth, VT_I2, SHORT{30});
    CPage page(CLSID_VstrnMapPropPageShape);
    Show(page, {&map});
    EXPECT_EQ(Text(IDC_LINEWIDTH), "30");
    Find<QCheckBox>(IDC_VISIBLETEXT)->click();
    EXPECT_EQ(page->Apply(), S_OK);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(Get<LONG>(map, dispidVisibleText, VT_BOOL), FALSE);
    EXPECT_EQ(Get<SHORT>(map, dispidLineWidth, VT_I2), 30);

    Type(IDC_LINEWIDTH, "31");
    EXPECT_EQ(page->Apply(), E_FAIL);
    EXPECT_EQ(m_messages, std::vector<std::string>{"1 から 20 までの整数を入力してください。"});
    EXPECT_EQ(Get<SHORT>(map, dispidLineWidth, VT_I2), 30);
}

// The "Properties" verb: the control's pages in a frame's tabs (the stock
// colour page, which this platform has not, without one); OK keeps the
// frame open while a page refuses, Apply writes, Cancel closes.
TEST_F(Vstrn98PropertyPagesTest, ThePropertiesVerbShowsThePagesInAFrame)
{
    const struct {
        const char* control;
        const CLSID* clsid;
        std::vector<std::string> tabs;
    } controls[] = {
        {"Vistrano98 MapControl", &CLSID_VstrnMap, {"一般", "図形"}},
        {"ZazOdoraz Control", &CLSID_ZazOdorazCtrl, {"General"}},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.control);
        CWnd& control = NewControl(*c.clsid);
        void* ole = nullptr;
        ASSERT_EQ(control.GetControlUnknown()->QueryInterface(IID_IOleObject, &ole), S_OK);
        std::string caption;
        std::vector<std::string> tabs;
        bool openAfterRefusal = false;
        m_recorder.Clear();
        QTimer::singleShot(0, [&] {
            QWidget* frame = QApplication::activeModalWidget();
            ASSERT_NE(frame, nullptr);
            caption = frame->windowTitle().toStdString();
            auto* pages = frame->findChild<QTabWidget*>();
            ASSERT_NE(pages, nullptr);
            for (int i = 0; i < pages->count(); ++i)
                tabs.push_back(pages->tabText(i).toStdString());
            const auto button = [&](int id) { return frame->findChild<QPushButton*>(QString::number(id)); };
            if (auto* lineWidth = frame->findChild<QLineEdit*>(QString::number(IDC_LINEWIDTH))) {
                lineWidth->setText("21");
                button(IDOK)->click();
                openAfterRefusal = QApplication::activeModalWidget() == frame;
                lineWidth->setText("7");
                button(0x3021)->click();
            }
            button(IDCANCEL)->click();
        });
        EXPECT_EQ(static_cast<IOleObject*>(ole)->DoVerb(OLEIVERB_PROPERTIES, m_host.GetSafeHwnd(), 0, nullptr), S_OK);
        static_cast<IOleObject*>(ole)->Release();
        EXPECT_EQ(caption, c.control);
        EXPECT_EQ(tabs, c.tabs);
        if (c.clsid == &CLSID_VstrnMap) {
            EXPECT_TRUE(openAfterRefusal);
            EXPECT_EQ(m_messages, std::vector<std::string>{"1 から 20 までの整数を入力してください。"});
            EXPECT_EQ(Get<SHORT>(control, dispidLineWidth, VT_I2), 7) << "applied before the frame was cancelled";
        }
    }
}

} // namespace
