#include "platform/gdi/printerdefaults.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>

namespace {

class PrinterDefaultsTest : public ::testing::Test {
protected:
    ~PrinterDefaultsTest() override { UseSystemDefaultPrinter(); }
};

TEST_F(PrinterDefaultsTest, APdfPrinterStandsInWithItsPaperOrientationAndResolution)
{
    struct Case {
        short paper, orientation;
        int dots;
        short quality;
        QPageSize::PageSizeId pageSize;
        short expectedQuality;
    };
    const Case cases[] = {
        {9, DMORIENT_PORTRAIT, 300, 0, QPageSize::A4, 300},
        {13, DMORIENT_LANDSCAPE, 150, 0, QPageSize::JisB5, 150},
        {8, DMORIENT_PORTRAIT, 600, DMRES_HIGH, QPageSize::A3, DMRES_HIGH},  // a device constant
    };
    for (const Case& c : cases) {
        UsePdfPrinter("/tmp/unused.pdf", c.paper, c.orientation, c.dots, c.quality);
        const std::unique_ptr<QPrinter> printer = CreatePrinter();
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(printer->resolution(), c.dots);
        EXPECT_EQ(printer->pageLayout().pageSize().id(), c.pageSize);
        CPrinterDefaults defaults;
        ReadPrinterDefaults(*printer, defaults);
        EXPECT_EQ(defaults.dmPaperSize, c.paper);
        EXPECT_EQ(defaults.dmOrientation, c.orientation);
        EXPECT_EQ(defaults.dmPrintQuality, c.expectedQuality);
        EXPECT_EQ(defaults.dmYResolution, c.dots);
        ASSERT_EQ(defaults.papers.size(), 1u) << "a PDF has its one paper";
        EXPECT_EQ(defaults.papers.front().code, c.paper);
    }
    UsePdfPrinter("/tmp/unused.pdf", 9, DMORIENT_PORTRAIT, 300);
    CPrinterDefaults defaults;
    ReadPrinterDefaults(*CreatePrinter(), defaults);
    EXPECT_EQ(defaults.papers.front().size.x, 2100) << "tenths of a millimetre";
    EXPECT_EQ(defaults.papers.front().size.y, 2970);
}

TEST_F(PrinterDefaultsTest, WithoutAPrinterNoneIsMade)
{
    UseNoPrinter();
    EXPECT_EQ(CreatePrinter(), nullptr);
}

} // namespace
