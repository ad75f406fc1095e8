// The two modules' descriptions (mapmodules.h).

#include "controlcore/module/mapmodules.h"

#include "control/module/vstrnct2module.h"
#include "control98module/vstrn98module.h"

#include "resources/vstrn98ocx/controlguids.h"
#include "resources/vstrnct2ocx/controlguids.h"
#include "support/dispatchcalls.h"

using controltest::Property;
using controltest::Refusal;
using controltest::Write;
using dispatchtest::Call;
using dispatchtest::LeftOut;

namespace {

// The properties a host reads and writes, with what a fresh control has.
const Property kVstrn98Properties[] = {
    {"AreaCode", 1, VT_BSTR, "", true},
    {"AreaCollect", 2, VT_DISPATCH, "object", false},
    {"LayerCollect", 3, VT_DISPATCH, "object", false},
    {"LayerScale", 4, VT_I4, "0", true},
    {"ScrollBar", 5, VT_BOOL, "1", true},
    {"MouseScroll", 6, VT_BOOL, "1", true},
    {"ContextMenu", 7, VT_DISPATCH, "object", false},
    {"IsScrolling", 8, VT_BOOL, "0", false},
    {"VisibleText", 9, VT_BOOL, "1", true},
    {"VisiblePolyline", 10, VT_BOOL, "1", true},
    {"VisiblePolygon", 11, VT_BOOL, "1", true},
    {"LineWidth", 12, VT_I2, "1", true},
    {"FillStyle", 13, VT_I2, "0", true},
    {"LineColor", 14, VT_I4, "0", true},
    {"FillColor", 15, VT_I4, "16777215", true},
    {"HatchColor", 16, VT_I4, "0", true},
    {"PaletteCollect", 17, VT_DISPATCH, "object", false},
    {"PaletteID", 18, VT_I2, "0", true},
    {"BitmapMagnify", 19, VT_R8, "1", true},
    {"UserAreaCollect", 20, VT_DISPATCH, "object", false},
    {"PageTitle", 21, VT_BSTR, "", false},
    {"DetailedArea", 22, VT_BOOL, "0", true},
    {"Appearance", -520, VT_I2, "1", true},
    {"Enabled", -514, VT_BOOL, "1", true},
    {"BorderStyle", -504, VT_I2, "0", true},
    {"hWnd", -515, VT_I4, nullptr, false},
};
// Every automation object is made: none answers null.
const Property kVstrnct2Properties[] = {
    {"AreaCode", 1, VT_BSTR, "", true},
    {"AreaCollect", 2, VT_DISPATCH, "object", false},
    {"LayerCollect", 3, VT_DISPATCH, "object", false},
    {"LayerScale", 4, VT_I4, "0", true},
    {"ScrollBar", 5, VT_BOOL, "1", true},
    {"MouseScroll", 6, VT_BOOL, "1", true},
    {"ContextMenu", 7, VT_DISPATCH, "object", false},
    {"IsScrolling", 8, VT_BOOL, "0", false},
    {"VisibleText", 9, VT_I2, "1", true},
    {"VisiblePolyline", 10, VT_BOOL, "1", true},
    {"VisiblePolygon", 11, VT_BOOL, "1", true},
    {"LineWidth", 12, VT_I2, "1", true},
    {"FillStyle", 13, VT_I2, "0", true},
    {"LineColor", 14, VT_I4, "0", true},
    {"FillColor", 15, VT_I4, "16777215", true},
    {"HatchColor", 16, VT_I4, "0", true},
    {"PaletteCollect", 17, VT_DISPATCH, "object", false},
    {"PaletteID", 18, VT_I2, "0", true},
    {"BitmapMagnify", 19, VT_R8, "1", true},
    {"UserAreaCollect", 20, VT_DISPATCH, "object", false},
    {"PageTitle", 21, VT_BSTR, "", false},
    {"DetailedArea", 22, VT_BOOL, "0", true},
    {"IconCollect", 23, VT_DISPATCH, "object", false},
    {"VisibleFigure", 24, VT_BOOL, "1", true},
    {"SearchCollect", 25, VT_DISPATCH, "object", false},
    {"MPSControler", 26, VT_DISPATCH, "object", false},
    {"SpecUse", 27, VT_BSTR, "", true},
    {"LimitMagnify", 28, VT_R8, "16", true},
    {"Appearance", -520, VT_I2, "1", true},
    {"Enabled", -514, VT_BOOL, "1", true},
    {"BorderStyle", -504, VT_I2, "0", true},
    {"hWnd", -515, VT_I4, nullptr, false},
};

// Values written and what reading them back gives, in order.
const Write kVstrn98Writes[] = {
    {"AreaCode", 1, VT_BSTR, "kiv900", "KIV900"},  // codes are upper case
    {"LayerScale", 4, VT_I4, "600000", "600000"},
    {"LayerScale", 4, VT_I4, "1234", "600000"},  // no layer of that scale
    {"ScrollBar", 5, VT_BOOL, "0", "0"},
    {"MouseScroll", 6, VT_BOOL, "0", "0"},
    {"VisibleText", 9, VT_BOOL, "0", "0"},
    {"VisiblePolyline", 10, VT_BOOL, "0", "0"},
    {"VisiblePolygon", 11, VT_BOOL, "0", "0"},
    {"LineWidth", 12, VT_I2, "3", "3"},
    {"FillStyle", 13, VT_I2, "6", "6"},
    {"LineColor", 14, VT_I4, "255", "255"},
    {"FillColor", 15, VT_I4, "65280", "65280"},
    {"HatchColor", 16, VT_I4, "16711680", "16711680"},
    {"PaletteID", 18, VT_I2, "1", "1"},
    {"PaletteID", 18, VT_I2, "7", "1"},  // no such palette
    {"BitmapMagnify", 19, VT_R8, "2", "2"},
    {"BitmapMagnify", 19, VT_R8, "8", "2"},  // beyond 4
    {"DetailedArea", 22, VT_BOOL, "1", "1"},
    {"Appearance", -520, VT_I2, "0", "0"},
    {"BorderStyle", -504, VT_I2, "1", "1"},
    {"Enabled", -514, VT_BOOL, "0", "0"},
    {"Enabled", -514, VT_BOOL, "1", "1"},
    {"ScrollBar", 5, VT_BOOL, "1", "1"},
    {"AreaCode", 1, VT_BSTR, "", ""},
    {"LayerScale", 4, VT_I4, "600000", "0"},  // no area, no layer
};
const Write kVstrnct2Writes[] = {
    {"AreaCode", 1, VT_BSTR, "kiv900", "KIV900"},
    {"LayerScale", 4, VT_I4, "600000", "600000"},
    {"LayerScale", 4, VT_I4, "1234", "600000"},
    {"ScrollBar", 5, VT_BOOL, "0", "0"},
    {"MouseScroll", 6, VT_BOOL, "0", "0"},
    {"VisibleText", 9, VT_I2, "2", "2"},
    {"VisiblePolyline", 10, VT_BOOL, "0", "0"},
    {"VisibleFigure", 24, VT_BOOL, "0", "0"},  // one flag with the two before
    {"VisiblePolygon", 11, VT_BOOL, "0", "0"},
    {"VisibleFigure", 24, VT_BOOL, "1", "1"},
    {"VisiblePolygon", 11, VT_BOOL, "1", "1"},
    {"LineWidth", 12, VT_I2, "3", "3"},
    {"FillStyle", 13, VT_I2, "6", "6"},
    {"LineColor", 14, VT_I4, "255", "255"},
    {"FillColor", 15, VT_I4, "65280", "65280"},
    {"HatchColor", 16, VT_I4, "16711680", "16711680"},
    {"PaletteID", 18, VT_I2, "1", "1"},
    {"PaletteID", 18, VT_I2, "7", "1"},
    {"BitmapMagnify", 19, VT_R8, "2", "2"},
    {"BitmapMagnify", 19, VT_R8, "8", "2"},
    {"DetailedArea", 22, VT_BOOL, "1", "1"},
    {"LimitMagnify", 28, VT_R8, "4", "4"},
    {"Appearance", -520, VT_I2, "0", "0"},
    {"BorderStyle", -504, VT_I2, "1", "1"},
    {"Enabled", -514, VT_BOOL, "0", "0"},
    {"Enabled", -514, VT_BOOL, "1", "1"},
    {"ScrollBar", 5, VT_BOOL, "1", "1"},
    {"AreaCode", 1, VT_BSTR, "", ""},
    {"LayerScale", 4, VT_I4, "600000", "0"},
};

// The 98 edition names the wide-area edition, which the second does not know.
const Refusal kVstrn98Refusals[] = {
    {"KIV10", "この地域をご覧になるためにはヴィストラーノ首都圏版が必要です。"},
    {"kiv20", "この地域をご覧になるためにはヴィストラーノ東海版が必要です。"},
    {"KIV30", "この地域をご覧になるためにはヴィストラーノ近畿版が必要です。"},
    {"Kiv1010", "この地域をご覧になるためにはヴィストラーノ日本広域版が必要です。"},
    {"kiv77", "この地域 [ KIV77 ] はこの環境では使用できません。"},
    {"KIV9000", "この地域 [ KIV9000 ] はこの環境では使用できません。"},
};
const Refusal kVstrnct2Refusals[] = {
    {"KIV10", "この地域をご覧になるためにはヴィストラーノ首都圏版が必要です。"},
    {"kiv20", "この地域をご覧になるためにはヴィストラーノ東海版が必要です。"},
    {"kiv77", "この地域 [ KIV77 ] はこの環境では使用できません。"},
    {"KIV9000", "この地域 [ KIV9000 ] はこの環境では使用できません。"},
};

const PropertyValue kVstrn98Changes[] = {
    {1, "KIV900"}, {4, "600000"}, {5, "0"},     {6, "0"},        {19, "2"},
    {9, "0"},      {10, "0"},     {11, "0"},    {22, "1"},       {14, "255"},
    {12, "3"},     {15, "65280"}, {13, "6"},    {16, "16711680"}, {-520, "0"},
    {-504, "1"},
};
// The keys of version 1.0.
const SavedKey kVstrn98Saved[] = {
    {"_Version", VT_I4, "65536"},   {"AreaCode", VT_BSTR, "KIV900"}, {"LayerScale", VT_I4, "600000"},
    {"ScrollBar", VT_BOOL, "0"},    {"MouseScroll", VT_BOOL, "0"},   {"BitmapMagnify", VT_R8, "2"},
    {"VisibleText", VT_BOOL, "0"},  {"VisiblePolyline", VT_BOOL, "0"}, {"VisiblePolygon", VT_BOOL, "0"},
    {"DetailedArea", VT_BOOL, "-1"}, {"LineColor", VT_I4, "255"},    {"LineWidth", VT_I2, "3"},
    {"FillColor", VT_I4, "65280"},  {"FillStyle", VT_I2, "6"},       {"HatchColor", VT_I4, "16711680"},
    {"Appearance", VT_I2, "0"},     {"BorderStyle", VT_I2, "1"},     {"Enabled", VT_BOOL, "-1"},
};
const char* const kVstrn98NotSaved[] = {"PaletteID"};

const PropertyValue kVstrnct2Changes[] = {
    {1, "KIV900"}, {4, "600000"}, {5, "0"}, {6, "0"},         {19, "2"},     {9, "2"},  {24, "0"},
    {22, "1"},     {14, "255"},   {12, "3"}, {15, "65280"},  {13, "6"},      {16, "16711680"},
    {-520, "0"},   {-504, "1"},
};
// The keys of version 1.1: VisibleFigure for the polylines and polygons.
const SavedKey kVstrnct2Saved[] = {
    {"_Version", VT_I4, "65537"},   {"AreaCode", VT_BSTR, "KIV900"}, {"LayerScale", VT_I4, "600000"},
    {"ScrollBar", VT_BOOL, "0"},    {"MouseScroll", VT_BOOL, "0"},   {"BitmapMagnify", VT_R8, "2"},
    {"VisibleText", VT_I2, "2"},    {"VisibleFigure", VT_BOOL, "0"}, {"DetailedArea", VT_BOOL, "-1"},
    {"LineColor", VT_I4, "255"},    {"LineWidth", VT_I2, "3"},       {"FillColor", VT_I4, "65280"},
    {"FillStyle", VT_I2, "6"},      {"HatchColor", VT_I4, "16711680"},
};
const char* const kVstrnct2NotSaved[] = {"PaletteID", "VisiblePolyline"};

const CLSID* const kVstrn98Classes[] = {&CLSID_VstrnMap, &CLSID_VstrnMapPropPage, &CLSID_VstrnMapPropPageShape,
                                        &CLSID_ZazOdorazCtrl, &CLSID_ZazOdorazPropPage};
const CLSID* const kVstrnct2Classes[] = {&CLSID_VstrnMap2, &CLSID_VstrnMap2PropPage, &CLSID_VstrnMap2PropPageShape,
                                         &CLSID_ZazOdoraz2Ctrl, &CLSID_ZazOdoraz2PropPage};

} // namespace

const MapModule kVstrn98{
    .name = "vstrn98",
    .file = kVstrn98Module,
    .typeLib = LIBID_Vistrano98ControlLib,
    .typeLibVersion = "1.0",
    .typeLibName = "Vistrano98 Control module",
    .mapClass = CLSID_VstrnMap,
    .mapProgID = "VSTRNMAP.VstrnMap.1",
    .mapName = "Vistrano98 MapControl",
    .generalPage = CLSID_VstrnMapPropPage,
    .generalPageName = "Vistrano98 Map Property Page",
    .shapePage = CLSID_VstrnMapPropPageShape,
    .shapePageName = "Vistrano98 Shape Property Page",
    .zazClass = CLSID_ZazOdorazCtrl,
    .zazPage = CLSID_ZazOdorazPropPage,
    .classes = kVstrn98Classes,
    .aboutTitle = "Vistrano98 MapControl",
    .zazAboutTitle = "ZazOdoraz Control",
    .zazVersion = 0x10000,
    .properties = kVstrn98Properties,
    .writes = kVstrn98Writes,
    .refusals = kVstrn98Refusals,
    .changes = kVstrn98Changes,
    .saved = kVstrn98Saved,
    .notSaved = kVstrn98NotSaved,
    .moveTo = 23,
    .getLogPoint = 30,
    .zoom = 27,
    .wide = 28,
    .getMapImageWithLatLong = 50,
    .mapImageAnswer = VT_I4,
    .mapImageDone = 6,
    .item = 2,
    .layerInclude = 4,
    .layerIntersect = 5,
    .areaInclude = 3,
    .areaIncludeLayer = 4,
    .areaIntersectLayer = 5,
    .menuAddTop = 3,
    .menuAddTail = 4,
    .menuDelete = 5,
    .addPolyline = 35,
    .addPolygon = 36,
    .addText = [](const COleDispatchDriver& map, LONG latitude, LONG longitude, const char* title) {
        return Call<LONG>(map, 24, VT_I4, VTS_I4 VTS_I4 VTS_BSTR, latitude, longitude, title);
    },
    .getLatLongPoint = 31,
    .latLongToMeter = 39,
    .meterToLog = 45,
};

const MapModule kVstrnct2{
    .name = "vstrnct2",
    .file = kVstrnct2Module,
    .typeLib = LIBID_VstrnMap2Lib,
    .typeLibVersion = "1.1",
    .typeLibName = "VistranoMap2 Control module",
    .mapClass = CLSID_VstrnMap2,
    .mapProgID = "VstrnMap2.1",
    .mapName = "VistranoMap2 Control",
    .generalPage = CLSID_VstrnMap2PropPage,
    .generalPageName = "VistranoMap2 Property Page",
    .shapePage = CLSID_VstrnMap2PropPageShape,
    .shapePageName = "VistranoMap2 Shape Property Page",
    .zazClass = CLSID_ZazOdoraz2Ctrl,
    .zazPage = CLSID_ZazOdoraz2PropPage,
    .classes = kVstrnct2Classes,
    .aboutTitle = "About VistranoMap2 Control",
    .zazAboutTitle = "About ZazOdoraz Control",
    .zazVersion = 0x10001,
    .properties = kVstrnct2Properties,
    .writes = kVstrnct2Writes,
    .refusals = kVstrnct2Refusals,
    .changes = kVstrnct2Changes,
    .saved = kVstrnct2Saved,
    .notSaved = kVstrnct2NotSaved,
    .moveTo = 101,
    .getLogPoint = 108,
    .zoom = 105,
    .wide = 106,
    .getMapImageWithLatLong = 128,
    .mapImageAnswer = VT_BOOL,
    .mapImageDone = 1,
    .item = 101,
    .layerInclude = 101,
    .layerIntersect = 102,
    .areaInclude = 101,
    .areaIncludeLayer = 102,
    .areaIntersectLayer = 103,
    .menuAddTop = 101,
    .menuAddTail = 102,
    .menuDelete = 103,
    .addPolyline = 113,
    .addPolygon = 114,
    .addText = [](const COleDispatchDriver& map, LONG latitude, LONG longitude, const char* title) {
        const VARIANT leftOut = LeftOut();
        return Call<LONG>(map, 102, VT_I4, VTS_I4 VTS_I4 VTS_BSTR VTS_VARIANT VTS_VARIANT, latitude, longitude, title,
                          leftOut, leftOut);
    },
    .getLatLongPoint = 109,
    .latLongToMeter = 117,
    .meterToLog = 123,
    .addCircle = 131,
    .addRect = 132,
};
