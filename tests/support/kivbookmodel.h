#pragma once
// Book models put together in memory: a projection that takes longitude and
// latitude as plane x and y unchanged, so that every expected value can be
// read off a case, with square pages and blocks that use it.

#include "foundation/kivlayerblock.h"
#include "foundation/kivpage.h"
#include "foundation/projection.h"

#include <memory>
#include <utility>
#include <vector>

class CIdentityProjection : public CKivProjection {
public:
    CDblPoint LatLongToPlane(const CLatLong& position) const override
    {
        return CDblPoint(position.longitude, position.latitude);
    }
    // Unfolded, so that a case can stand for any longitude a projection
    // might report.
    CLatLong PlaneToLatLong(const CDblPoint& point) const override
    {
        CLatLong position;
        position.latitude = point.y;
        position.longitude = point.x;
        return position;
    }
};

// A square page of the given side with its lower left corner at (left, bottom).
inline std::unique_ptr<CKivPage> SquareModelPage(const char* name, double left, double bottom, double side,
                                                 LONG mode = 0)
{
    auto page = std::make_unique<CKivPage>();
    page->m_strName = name;
    page->m_nMode = mode;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {left, bottom}, {left + side, bottom}, {left + side, bottom + side}, {left, bottom + side}, {left, bottom}})
        page->m_outline.Add(CDblPoint(x, y));
    page->m_rcBounds.SetNormalized(left, bottom, left + side, bottom + side);
    return page;
}

// A block of the identity projection without pages.
inline std::unique_ptr<CKivLayerBlock> IdentityBlock(double scale, const char* name)
{
    auto block = std::make_unique<CKivLayerBlock>();
    block->m_dScale = scale;
    block->m_strName = name;
    block->m_pProjection = std::make_unique<CIdentityProjection>();
    return block;
}
