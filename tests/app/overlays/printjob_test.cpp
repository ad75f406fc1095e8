/*
 * Checks when a print run comes to nothing and which settings a fresh start restores. The first
 * test fills a job through Attach and m_pBlock, then asks it in turn for the page, the band count,
 * the layout and the drawing, expecting 0 from each. The second spoils the settings of a job and
 * lets Init put them back.
 */
#include "app/overlays/printjob.h"

#include "app/map/kivmap.h"
#include "foundation/memorybitmap.h"
#include "foundation/kivbook.h"
#include "foundation/kivpage.h"
#include "platform/gdi/dc.h"
#include "platform/win/printinfo.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// A book whose raster resolution is not above 0 prints nothing and leaves
// nothing allocated, whatever else is there; so does a run without book
// or block.
TEST(PrintJobTest, NoResolutionNoBookAndNoBlockGiveNoRun)
{
    CKivMap map;
    CKivPage block;
    struct Case {
        const char* what;
        int resolution;
        bool book, block;
    };
    const Case cases[] = {
        {"R = 0", 0, true, true},
        {"R < 0", -10, true, true},
        {"no book", 10, false, true},
        {"no block", 10, true, false},
    };
    for (const Case& c : cases) {
        CKivBook book;
        book.m_nPixel = c.resolution;
        CPrintJob job;
        job.Attach(c.book ? &book : nullptr, &map, CRect(), nullptr);
        job.m_pBlock = c.block ? &block : nullptr;
        EXPECT_EQ(job.PrintPage(), 0) << c.what;
        EXPECT_EQ(job.GetBandCount(), 0) << c.what;
        QImage page(100, 100, QImage::Format_RGB32);
        CDC dc(&page);
        CPrintInfo info;
        EXPECT_EQ(job.LayoutPage(&dc, &info), 0) << c.what;
        // The draw rectangle is filled before Print, so the 0 expected there cannot come from an
        // empty target.
        info.m_rectDraw.SetRect(0, 0, 100, 100);
        EXPECT_EQ(job.Print(&dc, &info), 0) << c.what;
        CRect source;
        double width = 0, height = 0;
        if (c.book) {
            EXPECT_EQ(GetSourceSize(job, source, width, height), 0) << c.what;
        }
    }
}

TEST(PrintJobTest, InitPutsTheSettingsBackAndKeepsWhatTheFrameGave)
{
    CPrintJob job;
    CMemoryBitmap tool;
    job.m_pImageTool = &tool;
    job.m_nScale = 40;
    job.m_rcMargins.SetRect(1, 2, 3, 4);
    job.m_strTitle = "x";
    job.m_bTitle = 0;
    job.m_bRefreshPaper = 0;
    // Init must replace the values spoiled above, such as scale 40 by 100, yet leave the image
    // tool pointer alone, since that comes from outside the settings.
    job.Init(nullptr, nullptr, CRect(), nullptr);
    EXPECT_EQ(job.m_nScale, 100);
    EXPECT_EQ(job.m_rcMargins, CRect(5, 10, 5, 5));
    EXPECT_TRUE(job.m_strTitle.IsEmpty());
    EXPECT_EQ(job.m_bTitle, 1);
    EXPECT_EQ(job.m_bScaleBar, 1);
    EXPECT_EQ(job.m_bRefreshPaper, 1);
    EXPECT_EQ(job.m_nSizeMode, 1);
    EXPECT_EQ(job.m_pImageTool, &tool);
}

} // namespace
