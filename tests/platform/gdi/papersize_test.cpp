#include "platform/gdi/papersize.h"

#include <gtest/gtest.h>

#include <QSizeF>

TEST(PaperSizeTest, PaperCodesAndPageSizesMapBothWays)
{
    struct Case {
        short code;
        QPageSize::PageSizeId pageSize;
        short back;  // the code the page size gives again
    };
    const Case cases[] = {
        {1, QPageSize::Letter, 1}, {5, QPageSize::Legal, 5}, {8, QPageSize::A3, 8},  {9, QPageSize::A4, 9},
        {10, QPageSize::A4, 9},    {11, QPageSize::A5, 11},  {12, QPageSize::B4, 12}, {13, QPageSize::JisB5, 13},
        {14, QPageSize::Custom, 0}, {0, QPageSize::Custom, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageSizeOfPaperCode(c.code), c.pageSize) << c.code;
        EXPECT_EQ(PaperCodeOfPageSize(c.pageSize), c.back) << c.code;
    }
    // The B5 of the atlas pages is 182 x 257 mm.
    const QSizeF b5 = QPageSize(PageSizeOfPaperCode(13)).size(QPageSize::Millimeter);
    EXPECT_NEAR(b5.width(), 182, 0.5);
    EXPECT_NEAR(b5.height(), 257, 0.5);
}
