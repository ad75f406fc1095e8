/*
 * Keeps one open area per engine: its upper-case code, its book, and the current layer, page and
 * shown blocks that point into that book. SetArea closes the old area before it opens the next,
 * and CloseArea clears everything that points into the released book. The conversions start from
 * the current layer's shown block, so they fail until a layer is current and has one.
 */
#include "mapenginebase.h"

#include "mapscrollerbase.h"

#include "spheremeasure.h"

#include "foundation/arcmsec.h"
#include "foundation/kivlayer.h"
#include "foundation/layermenu.h"
#include "foundation/projection.h"

#include "platform/com/dispatchdriver.h"
#include "platform/com/idispatch.h"

namespace controlcore {

CMapEngineBase::~CMapEngineBase() = default;

IDispatch* CMapEngineBase::HandOut(const COleDispatchDriver& object)
{
    // The driver keeps its own reference, so without this one the caller's Release would drop the
    // engine's.
    if (object.m_lpDispatch)
        object.m_lpDispatch->AddRef();
    return object.m_lpDispatch;
}

void CMapEngineBase::ReleaseCollections()
{
    m_paletteCollect.ReleaseDispatch();
    m_layerCollect.ReleaseDispatch();
    m_userAreaCollect.ReleaseDispatch();
    m_areaCollect.ReleaseDispatch();
}

BOOL CMapEngineBase::IsValidAreaCode(CString& code) const
{
    if (code.IsEmpty())
        return TRUE;
    // The caller's string stays upper-cased even when the code turns out not to be filed.
    code.MakeUpper();
    return IsAreaFiled(code) ? TRUE : FALSE;
}

BOOL CMapEngineBase::SetArea(const CString& code)
{
    CString upper = code;
    upper.MakeUpper();
    if (upper == m_strAreaCode)
        return FALSE;
    // Replacing an open area moves the serial twice, say from 5 to 7, and a failed opening moves
    // it once, to 6, so compare serials only for equality.
    const BOOL closed = CloseArea();
    m_pBook = OpenAreaBook(upper);
    if (m_pBook) {
        m_strAreaCode = upper;
        ++m_nAreaSerial;
    }
    return closed || m_pBook ? TRUE : FALSE;
}

BOOL CMapEngineBase::CloseArea()
{
    if (m_strAreaCode.IsEmpty())
        return FALSE;
    ++m_nAreaSerial;
    // The release needs the code, so the code is emptied only afterwards.
    ReleaseAreaBook(m_strAreaCode);
    m_pBook = nullptr;
    m_strAreaCode.Empty();
    // The area's set-up follows, but nothing may read them before.
    m_pCurrentLayer = nullptr;
    m_pCurrentPage = nullptr;
    m_shownBlocks.Clear();
    return TRUE;
}

CKivLayerBlock* CMapEngineBase::GetCurrentBlock() const
{
    return m_pCurrentLayer ? m_shownBlocks.Of(*m_pCurrentLayer) : nullptr;
}

const CKivProjection* CMapEngineBase::GetProjection() const
{
    const CKivLayerBlock* block = GetCurrentBlock();
    return block ? block->m_pProjection.get() : nullptr;
}

BOOL CMapEngineBase::LatLongToMeter(LONG latitude, LONG longitude, double* x, double* y) const
{
    const CKivProjection* projection = GetProjection();
    if (!m_pBook || !projection || !x || !y)
        return FALSE;
    const CDblPoint plane = projection->LatLongToPlane(MsecToLatLong(latitude, longitude));
    *x = plane.x;
    *y = plane.y;
    return TRUE;
}

BOOL CMapEngineBase::MeterToLatLong(double x, double y, LONG* latitude, LONG* longitude) const
{
    const CKivProjection* projection = GetProjection();
    if (!m_pBook || !projection || !latitude || !longitude)
        return FALSE;
    LatLongToMsec(projection->PlaneToLatLong(CDblPoint(x, y)), latitude, longitude);
    return TRUE;
}

double CMapEngineBase::GetAngle(LONG latitude1, LONG longitude1, LONG latitude2, LONG longitude2) const
{
    double distance = 0.0;
    double azimuth = 0.0;
    // MeasureOnSphere answers 0 on success and gives the azimuth in radians.
    return m_pBook && MeasureOnSphere(latitude1, longitude1, latitude2, longitude2, distance, azimuth) == 0
               ? azimuth * m_dDegreesPerRadian
               : 0.0;
}

void CMapEngineBase::UpdateLayerItems(CMenu& popup, UINT firstId,
                                      const std::function<bool(CShownBlocks&, const CKivLayer&)>& holds)
{
    if (!m_pBook)
        return;
    // The holds callback may choose another block for the current layer too, so its block is noted
    // here and put back after the menu is updated.
    CKivLayerBlock* const currentBlock = GetCurrentBlock();
    UpdateLayerMenu(popup, firstId, *m_pBook, m_pCurrentLayer,
                    [&](const CKivLayer& layer) { return holds(m_shownBlocks, layer); });
    if (m_pCurrentLayer)
        m_shownBlocks.Choose(*m_pCurrentLayer, currentBlock);
}

void CMapEngineBase::SetMouseScroll(BOOL on)
{
    // Without a scroller the setting is dropped, not remembered, so it must be given again once
    // one exists.
    if (CMapScrollerBase* scroller = GetScrollerBase())
        scroller->SetLiveTracking(on);
}

} // namespace controlcore
