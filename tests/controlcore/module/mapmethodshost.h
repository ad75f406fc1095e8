#pragma once
// The host of the tests that call a map control's methods (controlhost.h):
// one map control, its dispatch interface held as a host holds it, and the
// sample's area shown at a place and scale of the test's choice.

#include "controlcore/module/controlhost.h"

#include "support/dispatchcalls.h"
#include "support/sampleatlas.h"

#include <cmath>
#include <memory>

// Degrees in milliseconds of arc, as the methods take them.
inline LONG Msec(double degrees) { return std::lround(degrees * 3600000); }

class MapMethodsHostTest : public ControlHostTest {
protected:
    explicit MapMethodsHostTest(const MapModule& module) : ControlHostTest(module), m_map(NewMap())
    {
        m_control.AttachDispatch(Dispatch(m_map));
    }

    // The sample's area shown with the place at the window's centre.
    void OpenAt(const SamplePlace& place, LONG scale) { ShowAt(m_map, place, scale); }
    // Another map control, which the host then calls instead, showing the
    // place as OpenAt does.
    CWnd& NewMapAt(const SamplePlace& place, LONG scale)
    {
        CWnd& map = NewMap();
        m_control.ReleaseDispatch();
        m_control.AttachDispatch(Dispatch(map));
        ShowAt(map, place, scale);
        return map;
    }
    void ShowAt(CWnd& map, const SamplePlace& place, LONG scale)
    {
        map.SetProperty(kAreaCode, VT_BSTR, kSampleArea);
        EXPECT_TRUE(MoveTo(Msec(place.latitude), Msec(place.longitude), 4, scale)) << place.name;
        map.UpdateWindow();
        m_host.Clear();
    }
    LONG MoveTo(LONG latitude, LONG longitude, LONG mode, LONG scale)
    {
        return dispatchtest::Call<LONG>(m_control, m_module.moveTo, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4, latitude,
                                        longitude, mode, scale);
    }
    // An item of a collection of the map, held as a host holds it.
    std::unique_ptr<COleDispatchDriver> CollectionItem(DISPID collection, LONG index) const
    {
        return std::make_unique<COleDispatchDriver>(dispatchtest::Call<IDispatch*>(
            *Object(m_map, collection), m_module.item, VT_DISPATCH, VTS_I4, index));
    }
    LONG GetLayerScale() const
    {
        LONG scale = 0;
        m_control.GetProperty(kLayerScale, VT_I4, &scale);
        return scale;
    }

    // The properties and events both editions number alike.
    static constexpr DISPID kAreaCode = 1;
    static constexpr DISPID kAreaCollect = 2;
    static constexpr DISPID kLayerCollect = 3;
    static constexpr DISPID kLayerScale = 4;
    static constexpr DISPID kContextMenu = 7;
    static constexpr DISPID kPageTitle = 21;
    static constexpr DISPID kAreaChanged = 2;
    static constexpr DISPID kLayerChanged = 3;
    static constexpr DISPID kPageChanged = 6;
    static constexpr DISPID kPickText = 7;

    CWnd& m_map;
    COleDispatchDriver m_control;
};
