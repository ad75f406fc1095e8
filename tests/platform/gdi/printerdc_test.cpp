#include "platform/gdi/printerdc.h"

#include "platform/gdi/gdiobject.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>

#include <filesystem>

namespace {

// The first page of a PDF file as pdftoppm renders it at the resolution.
QImage RenderedPage(const std::string& pdf, int dpi, const std::string& stem)
{
    QProcess render;
    render.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-f", "1", "-l", "1", "-singlefile",
                              QString::fromStdString(pdf), QString::fromStdString(stem)});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    return QImage(QString::fromStdString(stem + ".png"));
}

} // namespace

TEST(PrinterDCTest, APageDrawnAtThePrinterResolutionPrintsWhereItWasDrawn)
{
    TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder / "page.pdf"));
    printer.setResolution(100);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 20, 10, 10),
                                      QPageLayout::Millimeter));
    CPrinterDC dc(&printer);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 100);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 100);
    // A4 less the margins: 190 x 267 mm at 100 dpi.
    EXPECT_NEAR(dc.GetDeviceCaps(HORZRES), 748, 1);
    EXPECT_NEAR(dc.GetDeviceCaps(VERTRES), 1051, 1);
    EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & RC_STRETCHDIB, RC_STRETCHDIB);

    EXPECT_EQ(dc.StartPage(), 0) << "no document begun";
    EXPECT_EQ(dc.EndPage(), 0) << "no page open";
    ASSERT_GT(dc.StartDoc("map"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    CBrush black(RGB(0, 0, 0));
    const CRect square(100, 200, 300, 400);
    dc.FillRect(&square, &black);
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);

    const QImage page = RenderedPage(folder / "page.pdf", 100, folder / "page");
    ASSERT_FALSE(page.isNull()) << "pdftoppm renders the page";
    // The printable area starts 10 mm (39 px) in and 20 mm (79 px) down.
    const QPoint origin(39, 79);
    EXPECT_LT(qGray(page.pixel(origin + QPoint(200, 300))), 64) << "inside the square";
    EXPECT_LT(qGray(page.pixel(origin + QPoint(104, 204))), 64) << "near its top-left corner";
    EXPECT_GT(qGray(page.pixel(origin + QPoint(95, 195))), 192) << "outside it";
    EXPECT_GT(qGray(page.pixel(origin + QPoint(305, 405))), 192) << "beyond its bottom-right corner";
    EXPECT_GT(qGray(page.pixel(20, 20)), 192) << "the margin stays blank";
}

TEST(PrinterDCTest, APreviewKeepsItsPagesAndPrintsNothing)
{
    TempFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder / "never.pdf"));
    printer.setResolution(50);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    CPrinterDC dc(&printer, true);
    ASSERT_GT(dc.StartDoc("map"), 0);
    for (const COLORREF color : {RGB(0, 0, 0), RGB(255, 0, 0)}) {
        ASSERT_GT(dc.StartPage(), 0);
        CBrush brush(color);
        const CRect square(10, 10, 20, 20);
        dc.FillRect(&square, &brush);
        ASSERT_GT(dc.EndPage(), 0);
    }
    ASSERT_GT(dc.EndDoc(), 0);
    ASSERT_EQ(dc.GetPreviewPages().size(), 2u);
    EXPECT_EQ(dc.GetPreviewPages()[0].size(), QSize(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)));
    EXPECT_EQ(dc.GetPreviewPages()[0].pixel(15, 15), 0xFF000000u);
    EXPECT_EQ(dc.GetPreviewPages()[1].pixel(15, 15), 0xFFFF0000u);
    EXPECT_EQ(dc.GetPreviewPages()[1].pixel(25, 25), 0xFFFFFFFFu) << "a blank page is white";
    EXPECT_FALSE(std::filesystem::exists(folder / "never.pdf"));
}
