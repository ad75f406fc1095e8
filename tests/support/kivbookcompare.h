/*
 * Checks with GoogleTest that two books hold the same values, going down from the book's own
 * fields through layers, blocks and pages to the image of each page. Plain values use EXPECT, so
 * one run can report several differences; list sizes and pointers that later steps rely on use
 * ASSERT. An ASSERT leaves only the function it stands in, so the caller goes on to the next
 * element. Lists are walked in step, which makes the order of their elements part of the
 * comparison.
 */
#pragma once
// Compares two map books field by field, as far as the archive carries them:
// the page-list paths and build modes of blocks, which the archive does not
// hold, are left out, and geographic bounds are compared as the archive
// stores them (milliseconds of arc).

#include "foundation/blrfile.h"
#include "foundation/kivbook.h"
#include "foundation/projection.h"
#include "foundation/saturatedtrunc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>

inline LONG StoredMsec(double degrees)
{
    // The added 0.5 makes the truncation round positive values to the nearest millisecond:
    // 35.50000001 degrees is 127800000.036, then 127800000.536, and gives 127800000, the same as
    // 35.5.
    return SaturatedTrunc(degrees * 3600000.0 + 0.5);
}

// Bounds that differ by less than the stored unit can therefore pass, while the other doubles of a
// book must match exactly.
inline void ExpectSameBounds(const CKivBookBounds& a, const CKivBookBounds& b)
{
    EXPECT_EQ(StoredMsec(a.south), StoredMsec(b.south));
    EXPECT_EQ(StoredMsec(a.west), StoredMsec(b.west));
    EXPECT_EQ(StoredMsec(a.north), StoredMsec(b.north));
    EXPECT_EQ(StoredMsec(a.east), StoredMsec(b.east));
}

inline void ExpectSameProjection(const CKivProjection* a, const CKivProjection* b)
{
    // Two missing projections count as equal; one missing fails and returns here, so past the next
    // test both pointers can be dereferenced.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a)
        return;
    // Dereferencing gives the dynamic type, so two different projection classes with equal fields
    // still fail.
    EXPECT_EQ(typeid(*a), typeid(*b));
    EXPECT_EQ(a->kind, b->kind);
    EXPECT_EQ(a->origin.latitude, b->origin.latitude);
    EXPECT_EQ(a->origin.longitude, b->origin.longitude);
    EXPECT_EQ(a->scale, b->scale);
    // The ellipsoid is reached only through the Mercator class. When just one side is Mercator,
    // the type check above has already failed and this part is skipped.
    const auto* mercatorA = dynamic_cast<const CKivMercatorProjection*>(a);
    const auto* mercatorB = dynamic_cast<const CKivMercatorProjection*>(b);
    if (mercatorA && mercatorB) {
        EXPECT_EQ(mercatorA->ellipsoid, mercatorB->ellipsoid);
    }
}

inline void ExpectSameRect(const CDblRect& a, const CDblRect& b)
{
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.bottom, b.bottom);
}

inline void ExpectSameImage(const CBlrFile& a, const CBlrFile& b)
{
    EXPECT_EQ(a.m_strPath, b.m_strPath);
    EXPECT_EQ(a.m_nWidth, b.m_nWidth);
    EXPECT_EQ(a.m_nHeight, b.m_nHeight);
    // The arrays are compared whole, byte for byte, so a difference in any field counts, though
    // the failure message doesn't tell which one.
    EXPECT_EQ(0, std::memcmp(a.m_magic, b.m_magic, sizeof a.m_magic));
    EXPECT_EQ(0, std::memcmp(a.m_header, b.m_header, sizeof a.m_header));
    EXPECT_EQ(0, std::memcmp(a.m_info, b.m_info, sizeof a.m_info));
    for (DWORD i = 0; i < a.GetColumns() * a.GetRows(); ++i) {
        EXPECT_EQ(a.m_pIndex[i].offset, b.m_pIndex[i].offset);
        EXPECT_EQ(a.m_pIndex[i].size, b.m_pIndex[i].size);
    }
    EXPECT_EQ(a.m_bHatch, b.m_bHatch);
    EXPECT_EQ(a.m_crHatch, b.m_crHatch);
}

inline void ExpectSamePage(const CKivPage& a, const CKivPage& b)
{
    // Each failure below carries this name, on top of those of the block and layer when the call
    // comes through them.
    SCOPED_TRACE(a.m_strName.GetString());
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strTitle, b.m_strTitle);
    EXPECT_EQ(a.m_nMode, b.m_nMode);
    // Must stop on a difference, because the loop indexes both outlines with the size of the
    // first.
    ASSERT_EQ(a.m_outline.GetSize(), b.m_outline.GetSize());
    for (int i = 0; i < a.m_outline.GetSize(); ++i) {
        EXPECT_EQ(a.m_outline[i].x, b.m_outline[i].x);
        EXPECT_EQ(a.m_outline[i].y, b.m_outline[i].y);
    }
    ExpectSameRect(a.m_rcBounds, b.m_rcBounds);
    // Unlike a projection, an image is required: a page without one fails even when both sides
    // lack it.
    ASSERT_TRUE(a.m_pImage && b.m_pImage);
    ExpectSameImage(*a.m_pImage, *b.m_pImage);
}

inline void ExpectSameBlock(const CKivLayerBlock& a, const CKivLayerBlock& b)
{
    SCOPED_TRACE(a.m_strName.GetString());
    EXPECT_EQ(a.m_dScale, b.m_dScale);
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_nProjType, b.m_nProjType);
    EXPECT_EQ(a.m_nParam7, b.m_nParam7);
    EXPECT_EQ(a.m_nParam8, b.m_nParam8);
    EXPECT_EQ(a.m_nParam9, b.m_nParam9);
    EXPECT_EQ(a.m_dUpperScale, b.m_dUpperScale);
    EXPECT_EQ(a.m_dUpperScale2, b.m_dUpperScale2);
    EXPECT_EQ(a.m_strImageDir, b.m_strImageDir);
    ExpectSameRect(a.m_rcPlane, b.m_rcPlane);
    ExpectSameProjection(a.m_pProjection.get(), b.m_pProjection.get());
    ASSERT_EQ(a.m_pages.GetCount(), b.m_pages.GetCount());
    // GetNext returns the element and moves the position on. Testing pa alone is enough because
    // the counts were asserted equal.
    for (POSITION pa = a.m_pages.GetHeadPosition(), pb = b.m_pages.GetHeadPosition(); pa;)
        ExpectSamePage(*a.m_pages.GetNext(pa), *b.m_pages.GetNext(pb));
}

// Turns a pointer into its zero-based place in the list, since two books hold different objects
// and their addresses can't be compared. The second of three elements gives 1; a pointer that
// isn't in the list gives -1.
template <typename T>
int IndexIn(const CKivOwnedList<T>& list, const T* element)
{
    int index = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++index)
        if (list.GetNext(pos) == element)
            return index;
    return -1;
}

inline void ExpectSameLayer(const CKivLayer& a, const CKivLayer& b)
{
    SCOPED_TRACE(a.m_strName.GetString());
    EXPECT_EQ(a.m_dScale, b.m_dScale);
    EXPECT_EQ(a.m_dMinScale, b.m_dMinScale);
    EXPECT_EQ(a.m_dMaxScale, b.m_dMaxScale);
    EXPECT_EQ(a.m_strName, b.m_strName);
    // Both layers must point at the block in the same place; if neither pointer is in its list, -1
    // equals -1 and the check passes.
    EXPECT_EQ(IndexIn(a.m_blocks, a.m_pCurBlock), IndexIn(b.m_blocks, b.m_pCurBlock));
    ASSERT_EQ(a.m_blocks.GetCount(), b.m_blocks.GetCount());
    for (POSITION pa = a.m_blocks.GetHeadPosition(), pb = b.m_blocks.GetHeadPosition(); pa;)
        ExpectSameBlock(*a.m_blocks.GetNext(pa), *b.m_blocks.GetNext(pb));
}

inline void ExpectSameInfo(const CKivBookInfo& a, const CKivBookInfo& b)
{
    EXPECT_EQ(a.m_nMarker, b.m_nMarker);
    EXPECT_EQ(a.m_strTitle, b.m_strTitle);
    EXPECT_EQ(a.m_strSubtitle, b.m_strSubtitle);
    EXPECT_EQ(a.m_strCreator, b.m_strCreator);
    EXPECT_EQ(a.m_strDetails, b.m_strDetails);
    EXPECT_EQ(a.m_strVersion, b.m_strVersion);
    EXPECT_EQ(a.m_nPaperBook, b.m_nPaperBook);
    EXPECT_EQ(a.m_nProjType, b.m_nProjType);
    ExpectSameProjection(a.m_pProjection.get(), b.m_pProjection.get());
    EXPECT_EQ(a.m_nPixel, b.m_nPixel);
    EXPECT_EQ(a.m_dDefScale, b.m_dDefScale);
    // The default position is compared exactly, not in milliseconds of arc like the bounds below.
    EXPECT_EQ(a.m_defPos.latitude, b.m_defPos.latitude);
    EXPECT_EQ(a.m_defPos.longitude, b.m_defPos.longitude);
    EXPECT_EQ(a.m_dScrollRangeScale, b.m_dScrollRangeScale);
    ExpectSameBounds(a.m_rcBounds, b.m_rcBounds);
    ExpectSameBounds(a.m_rcScrollBounds, b.m_rcScrollBounds);
}

inline void ExpectSameBook(const CKivBook& a, const CKivBook& b)
{
    // The book is passed as its own CKivBookInfo part, which holds the descriptive fields.
    ExpectSameInfo(a, b);
    EXPECT_EQ(IndexIn(a.m_layers, a.m_pDefLayer), IndexIn(b.m_layers, b.m_pDefLayer));
    ASSERT_EQ(a.m_layers.GetCount(), b.m_layers.GetCount());
    for (POSITION pa = a.m_layers.GetHeadPosition(), pb = b.m_layers.GetHeadPosition(); pa;)
        ExpectSameLayer(*a.m_layers.GetNext(pa), *b.m_layers.GetNext(pb));
}

// A layer of one block as a format-1 archive or a short map-list line makes
// it: layer and block of one scale and name, fields 7 and 8 0, field 9 1,
// the book's projection, the given upper scales. The block, or null when the
// layer does not hold exactly one.
inline const CKivLayerBlock* ExpectOneBlockLayer(const CKivLayer& layer, const char* name, double scale, double upper,
                                                 double upper2, const CKivProjection& bookProjection)
{
    EXPECT_EQ(layer.m_strName, name);
    EXPECT_EQ(layer.m_dScale, scale);
    EXPECT_EQ(layer.m_dMinScale, scale);
    EXPECT_EQ(layer.m_dMaxScale, scale);
    EXPECT_EQ(layer.m_blocks.GetCount(), 1);
    // ASSERT can't be used in a function that returns a value, so the count is tested again to
    // leave before GetHead.
    if (layer.m_blocks.GetCount() != 1)
        return nullptr;
    const CKivLayerBlock* block = layer.m_blocks.GetHead();
    EXPECT_EQ(layer.m_pCurBlock, block);
    EXPECT_EQ(block->m_strName, name);
    EXPECT_EQ(block->m_dScale, scale);
    EXPECT_EQ(block->m_nParam7, 0);
    EXPECT_EQ(block->m_nParam8, 0);
    EXPECT_EQ(block->m_nParam9, 1);
    EXPECT_EQ(block->m_dUpperScale, upper);
    EXPECT_EQ(block->m_dUpperScale2, upper2);
    ExpectSameProjection(block->m_pProjection.get(), &bookProjection);
    // The block is returned even when checks above have failed, so a non-null result means only
    // that the layer holds one block.
    return block;
}
