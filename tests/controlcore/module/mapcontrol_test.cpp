// The map control as a host that has only its module's registration sees
// it, where both editions answer alike: made by class identifier as child
// window 1012, its properties read and written by dispatch identifier,
// saved and loaded through a property bag, the area codes it refuses, the
// events of areas, layers, palettes and paints, and the sample atlas it
// shows.

#include "controlcore/module/controlhost.h"

#include "platform/com/bstr.h"
#include "platform/com/iolecontrol.h"
#include "platform/com/iperpropertybrowsing.h"
#include "platform/com/ipersist.h"
#include "platform/com/propertybag.h"
#include "support/imagecheck.h"
#include "support/controlproperties.h"
#include "support/dispatchcalls.h"
#include "support/sampleatlas.h"
#include "support/widgetinput.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using controltest::ExpectAreaCodesRefused;
using controltest::ExpectFreshProperties;
using controltest::ExpectWritesReadBack;
using controltest::GetText;
using controltest::Property;
using controltest::PutText;
using controltest::kAreaRefused;
using platform::text::Cp932ToUtf8;

// The events both editions number alike.
constexpr DISPID kPaint = 1;
constexpr DISPID kAreaChanged = 2;
constexpr DISPID kLayerChanged = 3;
constexpr DISPID kPaletteChanged = 4;

IPersistPropertyBag* Persistence(const CWnd& map)
{
    void* persist = nullptr;
    EXPECT_EQ(map.GetControlUnknown()->QueryInterface(IID_IPersistPropertyBag, &persist), S_OK);
    return static_cast<IPersistPropertyBag*>(persist);
}

// A saved value as text: numbers as numbers, TRUE as -1.
std::string SavedText(const VARIANT& value)
{
    char text[64] = {};
    switch (value.vt) {
    case VT_BSTR: std::snprintf(text, sizeof text, "%s", platform::com::CStringFromBstr(value.bstrVal).GetString()); break;
    case VT_I2: std::snprintf(text, sizeof text, "%d", value.iVal); break;
    case VT_BOOL: std::snprintf(text, sizeof text, "%d", value.boolVal); break;
    case VT_R8: std::snprintf(text, sizeof text, "%g", value.dblVal); break;
    default: std::snprintf(text, sizeof text, "%d", value.lVal); break;
    }
    return text;
}

using MapControlTest = OverBothModules<ControlHostTest>;

TEST_P(MapControlTest, MadeByItsClassAsChild1012)
{
    CWnd& map = NewMap();
    ASSERT_NE(map.GetSafeHwnd(), 0u);
    EXPECT_EQ(map.GetDlgCtrlID(), 1012);
    EXPECT_EQ(map.GetParent(), &m_host);
    ASSERT_NE(m_host.GetDlgItem(1012), nullptr);
    EXPECT_EQ(m_host.GetDlgItem(1012)->GetSafeHwnd(), map.GetSafeHwnd());
    EXPECT_EQ(GetText(map, -515, VT_I4), std::to_string(map.GetSafeHwnd()));
    CRect client;
    map.GetClientRect(&client);
    EXPECT_EQ(client.Width(), kWidth);
}

// Every property as a fresh control has it, and as a host writes it and
// reads it back; the read-only ones refuse a write.
TEST_P(MapControlTest, EveryPropertyReadAndWritten)
{
    CWnd& map = NewMap();
    ExpectFreshProperties(map, m_module.properties);
    ExpectWritesReadBack(map, m_module.writes);

    // In user mode the window shows only while the control is enabled.
    PutText(map, -514, VT_BOOL, "0");
    EXPECT_FALSE(map.IsWindowVisible());
    PutText(map, -514, VT_BOOL, "1");
    EXPECT_TRUE(map.IsWindowVisible());
}

TEST_P(MapControlTest, AreaCodesItCannotShowAreRefused)
{
    CWnd& map = NewMap();
    PutText(map, 1, VT_BSTR, kSampleArea);
    m_host.Clear();
    ExpectAreaCodesRefused(map, m_module.refusals, kSampleArea);
    EXPECT_TRUE(m_host.m_events.empty());

    PutText(map, 1, VT_BSTR, "kiv900");
    EXPECT_TRUE(m_host.m_events.empty()) << "the area already open, in any case";
    PutText(map, 1, VT_BSTR, "");
    EXPECT_EQ(m_host.m_events, std::vector<std::string>{"2 BSTR:KIV900 BSTR:"});
}

// The area set up tells its first page, then AreaChanged; a layer or a
// palette taken tells the change, one refused or already taken nothing; a
// paint ends with the host's Paint.
TEST_P(MapControlTest, EventsOfAreasLayersPalettesAndPaints)
{
    CWnd& map = NewMap();
    map.UpdateWindow();
    m_host.Clear();

    PutText(map, 1, VT_BSTR, "kiv900");
    ASSERT_EQ(m_host.m_events.size(), 2u);
    EXPECT_EQ(m_host.m_events[0].rfind("6 BSTR: BSTR: BSTR:", 0), 0u) << m_host.m_events[0];
    EXPECT_EQ(m_host.m_events[1], "2 BSTR: BSTR:KIV900");
    EXPECT_EQ(m_host.m_controls, (std::vector<UINT>{1012, 1012}));

    m_host.Clear();
    PutText(map, 4, VT_I4, "600000");
    EXPECT_EQ(m_host.Of(kLayerChanged), std::vector<std::string>{"3 I4:150000 I4:600000"});
    PutText(map, 4, VT_I4, "1234");
    EXPECT_EQ(m_host.Of(kLayerChanged).size(), 1u) << "a scale no layer has fires nothing";
    PutText(map, 18, VT_I2, "1");
    EXPECT_EQ(m_host.Of(kPaletteChanged), std::vector<std::string>{"4 I2:0 I2:1"});
    PutText(map, 18, VT_I2, "1");
    EXPECT_EQ(m_host.Of(kPaletteChanged).size(), 1u);

    m_host.Clear();
    map.Invalidate(FALSE);
    map.UpdateWindow();
    EXPECT_EQ(m_host.Of(kPaint), std::vector<std::string>{"1"});
}

TEST_P(MapControlTest, PropertiesSavedAndLoaded)
{
    CWnd& first = NewMap();
    std::map<DISPID, VARTYPE> types;
    for (const Property& property : m_module.properties)
        types[property.dispid] = property.vt;
    for (const auto& [dispid, value] : m_module.changes)
        PutText(first, dispid, types[dispid], value);
    PutText(first, 18, VT_I2, "1");  // not kept

    CPropertyBag bag;
    IPersistPropertyBag* persist = Persistence(first);
    ASSERT_EQ(persist->Save(&bag, TRUE, TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    persist->Release();
    for (const SavedKey& s : m_module.saved) {
        const VARIANT* value = bag.Find(s.key);
        ASSERT_NE(value, nullptr) << s.key;
        EXPECT_EQ(value->vt, s.vt) << s.key;
        EXPECT_EQ(SavedText(*value), s.value) << s.key;
    }
    for (const char* key : m_module.notSaved)
        EXPECT_EQ(bag.Find(key), nullptr) << key;

    // Another control loads them all.
    CWnd& second = NewMap();
    m_host.Clear();
    persist = Persistence(second);
    ASSERT_EQ(persist->Load(&bag), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    for (const auto& [dispid, value] : m_module.changes)
        EXPECT_EQ(GetText(second, dispid, types[dispid]), value) << dispid;
    EXPECT_EQ(GetText(second, 18, VT_I2), "0");
    EXPECT_EQ(m_host.Of(kAreaChanged), std::vector<std::string>{"2 BSTR: BSTR:KIV900"})
        << "the area set through its property";
    EXPECT_EQ(m_host.Of(kLayerChanged), std::vector<std::string>{"3 I4:150000 I4:600000"});

    // Loading the area already shown does not open it again.
    m_host.Clear();
    ASSERT_EQ(persist->Load(&bag), S_OK);
    EXPECT_TRUE(m_host.m_events.empty()) << "the area already shown, and ready already";

    // A reset takes the defaults, the area closed.
    ASSERT_EQ(persist->InitNew(), S_OK);
    for (const Property& property : m_module.properties) {
        if (property.initial) {
            EXPECT_EQ(GetText(second, property.dispid, property.vt), property.initial) << property.name;
        }
    }
    persist->Release();
}

// A saved area the machine has not got: the load is refused with the area
// check's error, the area stays as it was, and the other properties are
// taken all the same.
TEST_P(MapControlTest, ALoadedAreaItCannotShow)
{
    CWnd& map = NewMap();
    PutText(map, 1, VT_BSTR, kSampleArea);
    CPropertyBag bag;
    VARIANT value{};
    value.vt = VT_BSTR;
    value.bstrVal = platform::com::BstrFromCString("KIV20");
    ASSERT_EQ(bag.Write(u"AreaCode", &value), S_OK);
    VariantClear(&value);
    value.vt = VT_I2;
    value.iVal = 5;
    ASSERT_EQ(bag.Write(u"LineWidth", &value), S_OK);

    IPersistPropertyBag* persist = Persistence(map);
    EXPECT_EQ(persist->Load(&bag), kAreaRefused);
    persist->Release();
    EXPECT_EQ(GetText(map, 1, VT_BSTR), kSampleArea);
    EXPECT_EQ(GetText(map, 12, VT_I2), "5");
    EXPECT_EQ(GetText(map, 5, VT_BOOL), "1") << "missing keys take their defaults";
}

// What a host shows: the sample atlas at its first place, in the control's
// window of 640 x 480 pixels with its scroll bars. The picture goes next to
// the test program.
TEST_P(MapControlTest, ShowsTheSampleAtlas)
{
    CWnd& map = NewMap();
    map.UpdateWindow();
    const QImage noArea = map.GetBackingImage()->copy();
    PutText(map, 1, VT_BSTR, kSampleArea);
    map.UpdateWindow();
    const QImage shown = map.GetBackingImage()->copy();
    CRect client;
    map.GetClientRect(&client);
    ASSERT_EQ(shown.size(), QSize(client.Width(), client.Height())) << "the scroll bars take their part";
    EXPECT_TRUE(shown.save(QString(KIV_SCREENSHOT_DIR "/%1_sampleatlas.png").arg(m_module.name)));

    // Sea and land, each at least a twentieth of the map; the picture of no
    // area is white but for its mark.
    std::map<QRgb, int> colours;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ++colours[shown.pixel(x, y)];
    int large = 0;
    for (const auto& [colour, count] : colours)
        large += count > shown.width() * shown.height() / 20;
    EXPECT_GE(large, 2);
    EXPECT_NE(shown, noArea);
    EXPECT_EQ(noArea.pixel(5, 5), qRgb(255, 255, 255));
}

// A host that activates the control again, once it is active and painted,
// gets no repaint of it: the control is activated without flicker.
TEST_P(MapControlTest, AnActivationOfTheActiveControlDoesNotRepaintIt)
{
    CWnd& map = NewMap();
    map.SetProperty(1, VT_BSTR, kSampleArea);
    map.UpdateWindow();
    m_host.Clear();
    void* object = nullptr;
    ASSERT_EQ(map.GetControlUnknown()->QueryInterface(IID_IOleObject, &object), S_OK);
    const RECT position{0, 0, kWidth, kHeight};
    EXPECT_EQ(static_cast<IOleObject*>(object)->DoVerb(OLEIVERB_INPLACEACTIVATE, m_host.GetSafeHwnd(), 1012, &position),
              S_OK);
    static_cast<IOleObject*>(object)->Release();
    map.UpdateWindow();
    EXPECT_TRUE(m_host.Of(kPaint).empty());
}

// The enumerations of the module's type library as a host that browses the
// control's type information reads them, from the control's interface and
// from its class, each with its help string and its constants.
TEST_P(MapControlTest, TheTypeLibraryDescribesItsEnumerations)
{
    const std::string fillStyles = "fsSolid 0, fsNull 1, fsHorizontal 2, fsVertical 3, fsBDiagonal 4, fsFDiagonal 5, "
                                   "fsCross 6, fsDiagCross 7, fsNullHorizontal 8, fsNullVertical 9, "
                                   "fsNullBDiagonal 10, fsNullFDiagonal 11, fsNullCross 12, fsNullDiagCross 13";
    const std::string layerModes =
        "lmMostWide 0, lmWideWhenNomatch 1, lmNarrowWhenNomatch 2, lmMostNarrow 3, lmNoChange 4";
    const std::string intersections = "irNolap 0, irPartially 1, irCompletely 2";
    const std::map<std::string, std::vector<std::string>> expected{
        {"vstrn98",
         {"Vistrano98ControlLib [Vistrano98 Control module]", "FillStyleConstants []: " + fillStyles,
          "LayerModeConstants []: " + layerModes, "IntersectResults []: " + intersections,
          "GetMapImageConstants []: gmiDrawOnScaleComplete 6, gmiDrawComplete 5, gmiDrawLargeScale 4, "
          "gmiDrawOnScaleWithSpace 3, gmiDrawWithSpace 2, gmiDrawLargeScaleWithSpace 1, gmiNoDraw 0"}},
        {"vstrnct2",
         {"VstrnMap2Lib [VistranoMap2 Control module]",
          "FillStyleConstants [FillStyleﾌﾟﾛﾊﾟﾃｨで指定する定数]: " + fillStyles,
          "LayerModeConstants [MoveToﾒｿｯﾄﾞのﾊﾟﾗﾒｰﾀLayerModeで指定する定数]: " + layerModes,
          "IntersectResults []: " + intersections,
          "IconTypeConstants [IconCollectｵﾌﾞｼﾞｪｸﾄのGetIconﾒｿｯﾄﾞのﾊﾟﾗﾒｰﾀIconTypeで指定する定数]: itLarge 0, itSmall 1",
          "VisibleTextConstants [VisibleTextﾌﾟﾛﾊﾟﾃｨで指定する定数]: vtInvisible 0, vtVisibleAll 1, vtVisibleIcon 2",
          "SearchResultConstatnts [検索ｵﾌﾞｼﾞｪｸﾄのSearchﾒｿｯﾄﾞの返り値]: srSuccess 0, srNotSupport 1, "
          "srFailedGetSearchFilePath 2, srCD_ROMNotExist 3, srDriveNotExist 4, srFailedSearchFileOpen 5, "
          "srFailedSearchFileRead 6, srAnalyzeChoPart 7, srAnalyzeChoNone 8, srAnalyzeCityNone 9, "
          "srAnalyzeCityAmbigous 10",
          "SearchKindConstants [検索の種別]: skAddressSearch 0"}},
    };
    // Texts the host is handed, which it frees.
    const auto text = [](BSTR value) {
        const std::string utf8 = Cp932ToUtf8(platform::com::CStringFromBstr(value).str());
        SysFreeString(value);
        return utf8;
    };
    const auto describe = [&](ITypeInfo* info) {
        std::vector<std::string> lines;
        ITypeLib* library = nullptr;
        UINT index = 0;
        EXPECT_EQ(info->GetContainingTypeLib(&library, &index), S_OK);
        info->Release();
        if (!library)
            return lines;
        EXPECT_EQ(index, library->GetTypeInfoCount()) << "an interface stands past the enumerations";
        BSTR name = nullptr;
        BSTR help = nullptr;
        EXPECT_EQ(library->GetDocumentation(-1, &name, &help), S_OK);
        lines.push_back(text(name) + " [" + text(help) + "]");
        for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
            TYPEKIND kind{};
            EXPECT_EQ(library->GetTypeInfoType(i, &kind), S_OK);
            EXPECT_EQ(kind, TKIND_ENUM);
            EXPECT_EQ(library->GetDocumentation(static_cast<INT>(i), &name, &help), S_OK);
            std::string line = text(name) + " [" + text(help) + "]:";
            ITypeInfo* described = nullptr;
            EXPECT_EQ(library->GetTypeInfo(i, &described), S_OK);
            TYPEATTR attr{};
            EXPECT_EQ(described->GetTypeAttr(&attr), S_OK);
            EXPECT_EQ(attr.typekind, TKIND_ENUM);
            for (UINT c = 0; c < attr.cVars; ++c) {
                VARDESC constant{};
                EXPECT_EQ(described->GetVarDesc(c, &constant), S_OK);
                EXPECT_EQ(constant.varValue.vt, VT_I4);
                line += std::string(c ? ", " : " ") + constant.lpszName + " " + std::to_string(constant.varValue.lVal);
            }
            EXPECT_EQ(described->GetDocumentation(MEMBERID_NIL, &name, nullptr), S_OK);
            EXPECT_EQ(text(name), line.substr(0, line.find(' ')));
            UINT at = 99;
            ITypeLib* again = nullptr;
            EXPECT_EQ(described->GetContainingTypeLib(&again, &at), S_OK);
            EXPECT_EQ(at, i);
            again->Release();
            described->Release();
            lines.push_back(line);
        }
        EXPECT_EQ(library->GetTypeInfo(library->GetTypeInfoCount(), nullptr), E_POINTER);
        library->Release();
        return lines;
    };

    CWnd& map = NewMap();
    IDispatch* dispatch = Dispatch(map);
    ITypeInfo* interfaceInfo = nullptr;
    ASSERT_EQ(dispatch->GetTypeInfo(0, 0, &interfaceInfo), S_OK);
    EXPECT_EQ(describe(interfaceInfo), expected.at(m_module.name));
    dispatch->Release();

    void* provider = nullptr;
    ASSERT_EQ(map.GetControlUnknown()->QueryInterface(IID_IProvideClassInfo, &provider), S_OK);
    ITypeInfo* classInfo = nullptr;
    ASSERT_EQ(static_cast<IProvideClassInfo*>(provider)->GetClassInfo(&classInfo), S_OK);
    EXPECT_EQ(describe(classInfo), expected.at(m_module.name));
    static_cast<IProvideClassInfo*>(provider)->Release();
}

// What a property browser shows: Appearance and FillStyle offer their
// values by name, each value its cookie and each cookie its value as a
// short, and show the name at the current value; the other properties
// have no names of the control's own.
TEST_P(MapControlTest, ThePropertyBrowserNamesTheValuesOfAppearanceAndFillStyle)
{
    CWnd& map = NewMap();
    void* found = nullptr;
    ASSERT_EQ(map.GetControlUnknown()->QueryInterface(IID_IPerPropertyBrowsing, &found), S_OK);
    const std::unique_ptr<IPerPropertyBrowsing, void (*)(IPerPropertyBrowsing*)> browsing(
        static_cast<IPerPropertyBrowsing*>(found), [](IPerPropertyBrowsing* p) { p->Release(); });
    const auto text = [](BSTR bstr) {
        const std::string utf8 = Cp932ToUtf8(platform::com::CStringFromBstr(bstr).str());
        SysFreeString(bstr);
        return utf8;
    };
    // The texts offered, each checked to have its value as its cookie.
    const auto offered = [&](DISPID dispid) {
        SAFEARRAY* strings = nullptr;
        SAFEARRAY* cookies = nullptr;
        std::vector<std::string> texts;
        if (browsing->GetPredefinedStrings(dispid, &strings, &cookies) != S_OK)
            return texts;
        LONG last = -1;
        SafeArrayGetUBound(strings, 1, &last);
        for (LONG i = 0; i <= last; ++i) {
            BSTR bstr = nullptr;
            LONG cookie = -1;
            SafeArrayGetElement(strings, &i, &bstr);
            SafeArrayGetElement(cookies, &i, &cookie);
            EXPECT_EQ(cookie, i);
            texts.push_back(text(bstr));
        }
        SafeArrayDestroy(strings);
        SafeArrayDestroy(cookies);
        return texts;
    };
    EXPECT_EQ(offered(-520), (std::vector<std::string>{"0 - ﾌﾗｯﾄ", "1 - 3D"}));
    EXPECT_EQ(offered(13), (std::vector<std::string>{
                               "0 - 塗りつぶし", "1 - 透明", "2 - 横線", "3 - 縦線", "4 - 斜線(左上 - 右下)",
                               "5 - 斜線(左下 - 右上)", "6 - ｸﾛｽ", "7 - 網掛け", "8 - 横線(背景透明)",
                               "9 - 縦線(背景透明)", "10 - 斜線(左上 - 右下)(背景透明)",
                               "11 - 斜線(左下 - 右上)(背景透明)", "12 - ｸﾛｽ(背景透明)", "13 - 網掛け(背景透明)"}));
    SAFEARRAY* none[2] = {nullptr, nullptr};
    EXPECT_EQ(browsing->GetPredefinedStrings(1, &none[0], &none[1]), S_FALSE);
    EXPECT_EQ(none[0], nullptr);

    struct ValueCase { DISPID dispid; DWORD cookie; HRESULT expect; };
    const ValueCase values[] = {{13, 13, S_OK}, {-520, 0, S_OK}, {13, 14, E_INVALIDARG}, {-520, 2, E_INVALIDARG},
                                {1, 0, E_INVALIDARG}};
    for (const ValueCase& c : values) {
        VARIANT value;
        VariantInit(&value);
        EXPECT_EQ(browsing->GetPredefinedValue(c.dispid, c.cookie, &value), c.expect) << c.dispid << " " << c.cookie;
        if (c.expect == S_OK) {
            EXPECT_EQ(value.vt, VT_I2);
            EXPECT_EQ(value.iVal, static_cast<SHORT>(c.cookie));
        }
    }

    struct ShownCase { DISPID dispid; VARTYPE vt; const char* value; const char* shown; };
    const ShownCase shown[] = {
        {-520, VT_I2, "0", "0 - ﾌﾗｯﾄ"}, {-520, VT_I2, "1", "1 - 3D"},
        {13, VT_I2, "7", "7 - 網掛け"},  {13, VT_I2, "13", "13 - 網掛け(背景透明)"},
        {13, VT_I2, "14", nullptr},    {12, VT_I2, "3", nullptr},
    };
    for (const ShownCase& c : shown) {
        SCOPED_TRACE(std::to_string(c.dispid) + " = " + c.value);
        PutText(map, c.dispid, c.vt, c.value);
        BSTR bstr = nullptr;
        EXPECT_EQ(browsing->GetDisplayString(c.dispid, &bstr), c.shown ? S_OK : S_FALSE);
        EXPECT_EQ(text(bstr), c.shown ? c.shown : "");
    }
}

INSTANTIATE_OVER_BOTH_MAP_MODULES(MapControlTest);

// A host with a map control of each module at once: the modules' classes
// of the same name keep apart (each module is loaded with its symbols
// local and exports only its entry points), and the 98 edition's module
// unloads when its control goes while the other's control goes on.
class BothModulesTest : public ControlHostTest {
protected:
    BothModulesTest() : ControlHostTest(kVstrn98)
    {
        EXPECT_EQ(CallEntry(kVstrnct2.file, "DllRegisterServer"), S_OK);
    }
    ~BothModulesTest() override
    {
        m_controls.clear();
        wintest::FlushDeletes();
        CoFreeUnusedLibraries();
        EXPECT_FALSE(IsLoaded(kVstrnct2.file)) << "the module is still loaded";
    }

    // The share of the picture's most common colour: sea or land, not all.
    static double CommonestShare(const QImage& picture)
    {
        std::map<QRgb, int> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ++colours[picture.pixel(x, y)];
        int most = 0;
        for (const auto& [colour, count] : colours)
            most = std::max(most, count);
        return static_cast<double>(most) / (picture.width() * picture.height());
    }
};

TEST_F(BothModulesTest, MapControlsOfBothModulesSideBySide)
{
    CWnd& first = NewMap();
    CWnd& second = NewControl(kVstrnct2.mapClass);
    for (CWnd* map : {&first, &second}) {
        PutText(*map, 1, VT_BSTR, "kiv900");
        EXPECT_EQ(GetText(*map, 1, VT_BSTR), kSampleArea);
        EXPECT_EQ(GetText(*map, 4, VT_I4), "150000");
    }
    EXPECT_EQ(m_host.Of(kAreaChanged), (std::vector<std::string>{"2 BSTR: BSTR:KIV900", "2 BSTR: BSTR:KIV900"}));
    second.UpdateWindow();
    const QImage shown = second.GetBackingImage()->copy();
    EXPECT_LT(CommonestShare(shown), 0.95);

    m_controls.front().reset();
    wintest::FlushDeletes();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(kVstrn98.file)) << "its last control gone";
    EXPECT_TRUE(IsLoaded(kVstrnct2.file));
    PutText(second, 4, VT_I4, "600000");
    second.Invalidate(FALSE);
    second.UpdateWindow();
    EXPECT_NE(second.GetBackingImage()->copy(), shown);
    EXPECT_LT(CommonestShare(second.GetBackingImage()->copy()), 0.95);
}

// Two map windows in one host, an overview and a detail: a module opens an
// area's book once for all its controls, yet each window shows its own
// block of each layer. Both stand at Tokyo Station at 1:30,000, whose
// layer has another block for Yokohama; the second goes to Yokohama,
// changes its layer, is dragged and comes back to the street map, and the
// first, repainted after each step, shows the same picture throughout.
TEST_F(BothModulesTest, EachMapWindowShowsItsOwnBlocks)
{
    const auto msec = [](double degrees) { return std::lround(degrees * 3600000); };
    const auto moveTo = [&](const CWnd& map, const MapModule& module, const SamplePlace& place, LONG scale) {
        COleDispatchDriver control(Dispatch(map));
        return dispatchtest::Call<LONG>(control, module.moveTo, VT_BOOL, VTS_I4 VTS_I4 VTS_I4 VTS_I4,
                                        msec(place.latitude), msec(place.longitude), 4L, scale);
    };
    const auto drag = [](const CWnd& map, QPoint from, QPoint to) {
        QWidget* const widget = map.GetWidget();
        wintest::SendMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, from);
        wintest::SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
        for (int step = 1; step <= 4; ++step)
            wintest::SendMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + (to - from) * step / 4);
        wintest::SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
    };
    struct Step {
        const char* what;
        std::function<void(CWnd& second, const MapModule& module)> act;
    };
    const Step steps[] = {
        {"moved to Yokohama at 1:30,000",
         [&](CWnd& second, const MapModule& module) { EXPECT_TRUE(moveTo(second, module, kYokohamaStation, 30000)); }},
        {"its layer changed to 1:150,000", [](CWnd& second, const MapModule&) { PutText(second, 4, VT_I4, "150000"); }},
        {"dragged", [&](CWnd& second, const MapModule&) { drag(second, QPoint(400, 300), QPoint(250, 200)); }},
        {"back at 1:30,000", [](CWnd& second, const MapModule&) { PutText(second, 4, VT_I4, "30000"); }},
    };
    const struct {
        const char* what;
        const MapModule* first;
        const MapModule* second;
    } pairs[] = {
        {"two of the 98 edition", &kVstrn98, &kVstrn98},
        {"two of the second edition", &kVstrnct2, &kVstrnct2},
        {"one of each", &kVstrn98, &kVstrnct2},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.what);
        CWnd& first = NewControl(pair.first->mapClass);
        CWnd& second = NewControl(pair.second->mapClass);
        for (const auto& [map, module] : {std::pair{&first, pair.first}, std::pair{&second, pair.second}}) {
            PutText(*map, 1, VT_BSTR, kSampleArea);
            ASSERT_TRUE(moveTo(*map, *module, kTokyoStation, 30000));
            map->UpdateWindow();
        }
        const QImage shown = first.GetBackingImage()->copy();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            const QImage before = second.GetBackingImage()->copy();
            step.act(second, *pair.second);
            second.UpdateWindow();
            EXPECT_NE(second.GetBackingImage()->copy(), before) << "the second window shows another map";
            first.Invalidate(FALSE);
            first.UpdateWindow();
            const QImage now = first.GetBackingImage()->copy();
            const int differing = DifferingPixels(now, shown);
            EXPECT_EQ(differing, 0);
            if (differing)
                now.save(QString(KIV_SCREENSHOT_DIR "/ownblocks_%1_%2.png").arg(&pair - pairs).arg(&step - steps));
        }
        m_controls.clear();
        wintest::FlushDeletes();
    }
}

} // namespace
