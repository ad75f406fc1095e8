// The layer bar of the program on the sample atlas: the button of the main
// map's current layer is framed in dark grey, and the frame follows the
// layer.

#include "sampleprogramtest.h"

#include "support/imagecheck.h"

#include <QtWidgets/QToolBar>


#include <gtest/gtest.h>

namespace {

using namespace programtest;

constexpr QRgb kFrameGrey = 0xFF616161;

class LayerBarTest : public SampleProgramTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start(m_run)); }

    CMapHierarchyBar& Bar() const { return m_frame->m_wndHierarchyBar; }
    // The bar as drawn after an idle pass, and the rectangle of a button.
    QImage BarDrawn() const
    {
        m_frame->OnIdleUpdateCmdUI();
        return Bar().GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRect ButtonRect(int nIndex) const
    {
        auto* tool = qobject_cast<QToolBar*>(Bar().GetWidget());
        return tool->widgetForAction(tool->actions().at(nIndex))->geometry();
    }
    int ButtonOfScale(LONG scale) const
    {
        for (int i = 0; i < Bar().GetCount(); ++i)
            if (static_cast<LONG>(Bar().GetButtonData(i)) == scale)
                return i;
        return -1;
    }
    // The frame's four edges, each at its middle.
    static bool Framed(const QImage& image, const QRect& button)
    {
        const QPoint centre = button.center();
        return image.pixel(button.left(), centre.y()) == kFrameGrey &&
               image.pixel(button.right(), centre.y()) == kFrameGrey &&
               image.pixel(centre.x(), button.top()) == kFrameGrey &&
               image.pixel(centre.x(), button.bottom()) == kFrameGrey;
    }

    ProgramRun m_run;
};

TEST_F(LayerBarTest, CurrentLayersButtonIsFramed)
{
    ASSERT_GE(Bar().GetCount(), 2);
    const int current = ButtonOfScale(Map().GetLayerScale());
    ASSERT_GE(current, 0);
    QImage drawn = BarDrawn();
    EXPECT_EQ(Bar().GetFramedButton(), current);
    EXPECT_TRUE(Framed(drawn, ButtonRect(current))) << SavedAs(drawn, "layerbar");
    const int other = current == 0 ? 1 : 0;
    EXPECT_FALSE(Framed(drawn, ButtonRect(other)));

    // Another layer: the frame moves with it.
    m_doc->SetLayerScale(static_cast<LONG>(Bar().GetButtonData(other)));
    drawn = BarDrawn();
    EXPECT_EQ(Bar().GetFramedButton(), other);
    EXPECT_TRUE(Framed(drawn, ButtonRect(other))) << SavedAs(drawn, "layerbar-moved");
    EXPECT_FALSE(Framed(drawn, ButtonRect(current)));
}

// The bar keeps room for every layer's button from one run to the next:
// the places of the bars the last run saved stand, and the bar's buttons
// made for the map's area do not push it onto the end of another row.
TEST_F(SampleProgramTest, EveryLayersButtonOfTheLayerBarShowsAfterARestart)
{
    for (int run = 0; run < 2; ++run) {
        ProgramRun program;
        ASSERT_TRUE(Start(program));
        QCoreApplication::processEvents();
        auto* tool = qobject_cast<QToolBar*>(m_frame->m_wndHierarchyBar.GetWidget());
        ASSERT_NE(tool, nullptr);
        ASSERT_EQ(tool->actions().size(), 4);
        for (QAction* action : tool->actions()) {
            const QWidget* button = tool->widgetForAction(action);
            EXPECT_TRUE(button && button->isVisible() && tool->rect().contains(button->geometry()))
                << "run " << run << ": " << action->text().toStdString() << " in a bar " << tool->width() << " wide";
        }
        program.Close();
    }
}

} // namespace
