#pragma once
// The fixture of the overlay tests: the fake map control in a window of
// 400 x 300 following a linear projection (fakemap.h) whose window point
// (0, 0) shows 36 N, 139 E and whose pixel is 100 milliseconds of arc, and
// an image of the same size to draw on.

#include "app/fakemap/fakemap.h"
#include "support/controlmodule.h"
#include "support/tempfolder.h"

#include "app/map/kivmap.h"
#include "foundation/arcmsec.h"
#include "platform/com/cocreate.h"
#include "platform/gdi/dc.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

class FakeMapTest : public ::testing::Test {
protected:
    static constexpr LONG kOriginLatitude = 36 * 3600000;
    static constexpr LONG kOriginLongitude = 139 * 3600000;
    static constexpr LONG kMsPerPixel = 100;
    static constexpr QRgb kWhite = 0xFFFFFFFF;
    static constexpr QRgb kRed = 0xFFFF0000;

    void SetUp() override
    {
        ASSERT_EQ(CallEntry(kFakeMapModule, "DllRegisterServer"), S_OK);
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 400, 300, 0, 0));
        ASSERT_TRUE(m_map.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &m_parent,
                                 kMapControlID));
        FakeScript(m_map, "Projection=129600000 500400000 100\nLayerScale=25000");
        m_image.fill(kWhite);
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        m_map.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoFreeUnusedLibraries();
    }

    // The position (degrees) the fake shows at a window point.
    static CLatLong At(double x, double y)
    {
        return CLatLong((kOriginLatitude - y * kMsPerPixel) / 3600000.0,
                        (kOriginLongitude + x * kMsPerPixel) / 3600000.0);
    }

    ScopedRegistryFolder m_registry;
    CWnd m_parent;
    CKivMapEx m_map;
    QImage m_image{400, 300, QImage::Format_RGB32};
    CDC m_dc{&m_image};
};
