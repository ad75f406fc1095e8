#pragma once
// The two map-control modules as the tests that hold for both see them:
// each module's file, classes, names and the dispatch identifiers where the
// editions number a member differently. A test written once over both takes
// one of these as its parameter; what only one edition has stays in that
// module's own tests (tests/control98module, tests/control/module).

#include "platform/com/dispatchdriver.h"
#include "platform/com/guid.h"
#include "support/controlproperties.h"

#include <gtest/gtest.h>

#include <ostream>
#include <span>
#include <string>

// A property's value as text (controlproperties.h).
struct PropertyValue {
    DISPID dispid;
    const char* value;
};
// A key of a saved property bag, its type and its value as text.
struct SavedKey {
    const char* key;
    VARTYPE vt;
    const char* value;
};

struct MapModule {
    const char* name;  // names the tests' instances
    std::string file;

    // What its self-registration writes.
    GUID typeLib;
    const char* typeLibVersion;
    const char* typeLibName;
    CLSID mapClass;
    const char* mapProgID;
    const char* mapName;
    CLSID generalPage;
    const char* generalPageName;
    CLSID shapePage;
    const char* shapePageName;
    CLSID zazClass;
    CLSID zazPage;
    std::span<const CLSID* const> classes;  // every class it registers, in its order

    // What a host reads from it.
    const char* aboutTitle;
    const char* zazAboutTitle;
    LONG zazVersion;  // "_Version" of what the ZazOdoraz control saves
    std::span<const controltest::Property> properties;
    std::span<const controltest::Write> writes;  // to a fresh control
    std::span<const controltest::Refusal> refusals;  // with the sample's area KIV900 shown
    // Properties changed from a fresh control's, the keys they are saved
    // under, and keys never saved.
    std::span<const PropertyValue> changes;
    std::span<const SavedKey> saved;
    std::span<const char* const> notSaved;

    // Dispatch identifiers the editions number apart: the map's methods,
    // and the members of the collections' items.
    DISPID moveTo;
    DISPID getLogPoint;
    DISPID zoom;
    DISPID wide;
    DISPID getMapImageWithLatLong;
    VARTYPE mapImageAnswer;  // what GetMapImageWithLatLong answers...
    LONG mapImageDone;       // ...when it has drawn the whole image
    DISPID item;             // of every collection
    DISPID layerInclude;
    DISPID layerIntersect;
    DISPID areaInclude;
    DISPID areaIncludeLayer;
    DISPID areaIntersectLayer;
    // The context menu object's methods that add and delete a host's items.
    DISPID menuAddTop;
    DISPID menuAddTail;
    DISPID menuDelete;
    DISPID addPolyline;
    DISPID addPolygon;
    // AddText with the arguments both editions take; 0 when refused.
    LONG (*addText)(const COleDispatchDriver& map, LONG latitude, LONG longitude, const char* title);
    DISPID getLatLongPoint;
    DISPID latLongToMeter;
    DISPID meterToLog;
    // The circle and the rectangle of the second edition; 0 in the 98 one.
    DISPID addCircle = 0;
    DISPID addRect = 0;
};

extern const MapModule kVstrn98;
extern const MapModule kVstrnct2;

// A module in a failure's message, by its name.
inline void PrintTo(const MapModule* module, std::ostream* out) { *out << module->name; }

// The instances' names: "vstrn98", "vstrnct2".
inline std::string ModuleName(const ::testing::TestParamInfo<const MapModule*>& info) { return info.param->name; }

// A host of one module (controlhost.h, probehost.h ...) made for the
// module a test over both modules is run with.
template <class Host>
class OverBothModules : public Host, public ::testing::WithParamInterface<const MapModule*> {
protected:
    OverBothModules() : Host(*OverBothModules::GetParam()) {}
};

// Instantiates a test suite over both modules.
#define INSTANTIATE_OVER_BOTH_MAP_MODULES(suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Both, suite, ::testing::Values(&kVstrn98, &kVstrnct2), ModuleName)
