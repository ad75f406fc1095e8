// What a search leaves on the map, in the program with the fake control:
// the text shape is the document's own copy and goes with 41100, and the
// marked point of the user's points goes with 41112.

#include "mapprogram.h"

#include "app/overlays/mapshape.h"
#include "app/shell/resourceids.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SearchText, TheShapeIsACopyThatTheDeleteCommandRemoves)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CKivDoc& doc = *program.m_doc;
    {
        const CMapShape shape(CLatLong(35.68, 139.76), "Tokyo", 1);
        doc.SetDispShape(&shape);
    }
    ASSERT_NE(doc.m_pDispText, nullptr);
    EXPECT_EQ(doc.m_pDispText->GetText(), CString("Tokyo")) << "kept after the caller's shape went";
    const CMapShape other(CLatLong(35.0, 139.0), "Other", 1);
    doc.SetDispShape(&other);
    EXPECT_EQ(doc.m_pDispText->GetText(), CString("Other"));
    program.m_frame->SendMessage(WM_COMMAND, ID_DELETE_SEARCH_TEXT);
    EXPECT_EQ(doc.m_pDispText, nullptr);
}

TEST(SearchText, TheClearCommandRemovesTheMarkedPoint)
{
    const MapMachine machine;
    MapProgram program;
    ASSERT_TRUE(program.Ready());
    CKivCustomPointFile& points = *program.m_doc->GetUserPoints();
    const CMapShape place(CLatLong(35.68, 139.76), "here", 1);
    points.SetMarkedPoint(&place);
    ASSERT_NE(points.GetMarkedPoint(), nullptr);
    program.m_frame->SendMessage(WM_COMMAND, ID_CLEAR_MARKED_POINT);
    EXPECT_EQ(points.GetMarkedPoint(), nullptr);
}

} // namespace
