// The owner-drawn combo box of the bars: what each kind draws of an item.

#include "app/shell/flattoolbars.h"
#include "app/shell/ownerdrawcombo.h"

#include "platform/gdi/dc.h"
#include "platform/win/sysmetrics.h"
#include "platform/win/wnd.h"

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

namespace {

// COLORREF holds red in its low byte and QRgb holds blue there, so the channels are reordered:
// 0x000000FF becomes 0xFFFF0000. qRgb also sets alpha to 0xFF, as pixel() returns it for an RGB32
// image.
QRgb Pixel(COLORREF color) { return qRgb(GetRValue(color), GetGValue(color), GetBValue(color)); }

TEST(OwnerDrawCombo, EachKindDrawsItsItemsAndTheBoxTakesATip)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "bar", WS_POPUP, 0, 0, 300, 100, 0, 0));
    COwnerDrawCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 200, 24), &host, 1001));
    // CBS_SORT was asked for and CBS_OWNERDRAWFIXED was not: the mask shows that Create drops the
    // one and adds the other.
    EXPECT_EQ(combo.GetStyle() & (CBS_SORT | CBS_OWNERDRAWFIXED), CBS_OWNERDRAWFIXED);
    combo.AddString("all");
    combo.AddString("one");
    EXPECT_GT(combo.MeasureItem(), 0);

    constexpr QRgb kUntouched = 0xFFFF00FF;
    struct ItemCase {
        int kind;
        UINT item;
        UINT state;
        QRgb corner;
    };
    const ItemCase cases[] = {
        {-1, 1, ODS_SELECTED, kUntouched},                    // draws nothing
        {1, 0, ODS_SELECTED, kUntouched},                     // the genre list's first item: no background
        {1, 1, ODS_SELECTED, Pixel(GetSysColor(COLOR_HIGHLIGHT))},
        {0, 0, 0, Pixel(GetSysColor(COLOR_WINDOW))},
    };
    for (const ItemCase& c : cases) {
        // A new image for each case, so nothing drawn by the case before can pass for this one's
        // background.
        QImage image(120, 20, QImage::Format_RGB32);
        image.fill(kUntouched);
        CDC dc(&image);
        combo.m_nKind = c.kind;
        DRAWITEMSTRUCT dis{ODT_LISTBOX, 1001, c.item, ODA_DRAWENTIRE, c.state, 0, dc.GetSafeHdc(), {0, 0, 120, 20}, 0};
        combo.DrawItem(&dis);
        // One pixel in from the top right corner of the 120 by 20 item, which tells whether the
        // background was filled.
        EXPECT_EQ(image.pixel(118, 1), c.corner) << "kind " << c.kind << " item " << c.item;
    }
    // Its tip, as the bars give their controls one.
    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&host));
    EXPECT_TRUE(AddControlToolTip(&tips, &combo, "genre"));
    EXPECT_EQ(combo.GetWidget()->toolTip(), "genre");
    host.DestroyWindow();
    // Destroying the host destroys its child windows too, so the tip must now be refused.
    EXPECT_FALSE(AddControlToolTip(&tips, &combo, "gone"));
}

} // namespace
