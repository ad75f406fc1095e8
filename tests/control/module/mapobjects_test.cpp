// The automation objects the second-edition control hands to a host, as the
// host calls them by dispatch identifier over the sample atlas: the area,
// user-area, layer and palette collections with their items, and the icon
// collection with icons registered from a local file and from a local
// HTTP server. Items a host keeps longer than their area, collection or
// control answer as empty.

#include "vstrnct2host.h"

#include "platform/com/ipersist.h"
#include "platform/com/olevariant.h"
#include "platform/com/propertybag.h"
#include "platform/gdi/icon.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "resources/vstrnct2ocx/controldispids.h"
#include "support/dispatchcalls.h"
#include "support/iconbytes.h"
#include "support/sampleatlas.h"
#include "support/testhttpserver.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using dispatchtest::Call;
using namespace vstrnct2;
using platform::text::Cp932ToUtf8;
using platform::text::Utf8ToCp932;
using Held = std::unique_ptr<COleDispatchDriver>;

constexpr LONG kMsec = 3600000;

LONG Msec(double degrees) { return std::lround(degrees * kMsec); }

// What a host asks of the collections and their items.
class ObjectsHostTest : public Vstrnct2HostTest {
protected:
    static LONG Count(const COleDispatchDriver& collection) { return Call<LONG>(collection, 1, VT_I4); }
    static Held Item(const COleDispatchDriver& collection, DISPID item, LONG index)
    {
        return std::make_unique<COleDispatchDriver>(Call<IDispatch*>(collection, item, VT_DISPATCH, VTS_I4, index));
    }
    static std::string Title(const COleDispatchDriver& item) { return Cp932ToUtf8(Call<CString>(item, 1, VT_BSTR).str()); }
    static LONG Include(const COleDispatchDriver& item, const SamplePlace& place)
    {
        return Call<LONG>(item, 101, VT_BOOL, VTS_I4 VTS_I4, Msec(place.latitude), Msec(place.longitude));
    }
    // A square of the side (degrees) around the place.
    static LONG IntersectLayer(const COleDispatchDriver& area, const SamplePlace& place, double side, LONG scale)
    {
        return Call<LONG>(area, 103, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4, Msec(place.latitude - side / 2),
                          Msec(place.longitude - side / 2), Msec(place.latitude + side / 2),
                          Msec(place.longitude + side / 2), scale);
    }
};

class MapObjectsTest : public ObjectsHostTest {
protected:
    MapObjectsTest() : m_map(NewMap()) {}

    void Open(const char* code) { m_map.SetProperty(dispidAreaCode, VT_BSTR, code); }

    CWnd& m_map;
};

// Count, Item and the default member _Item of each collection, and indexes
// outside 0 to Count - 1, which give no object.
TEST_F(MapObjectsTest, CollectionsCountAndIndexTheirItems)
{
    Open(kSampleArea);
    const struct {
        const char* name;
        DISPID property;
        DISPID item;
        LONG count;
        std::vector<std::string> titles;
    } collections[] = {
        {"areas", dispidAreaCollect, 101, 1, {"サンプル地図帳 関東"}},
        {"user areas", dispidUserAreaCollect, 103, 0, {}},
        {"layers, from the widest", dispidLayerCollect, 101, 4, {"日本全図", "関東地方", "東京湾", "市街図"}},
        {"palettes", dispidPaletteCollect, 101, 2, {"標準", "夜間"}},
    };
    for (const auto& c : collections) {
        SCOPED_TRACE(c.name);
        const Held collection = Object(m_map, c.property);
        ASSERT_NE(collection->m_lpDispatch, nullptr);
        ASSERT_EQ(Count(*collection), c.count);
        for (LONG i = 0; i < c.count; ++i) {
            EXPECT_EQ(Title(*Item(*collection, c.item, i)), c.titles[static_cast<size_t>(i)]);
            EXPECT_EQ(Title(*Item(*collection, 0, i)), c.titles[static_cast<size_t>(i)]) << "the default member";
        }
        for (const LONG outside : {LONG{-1}, c.count, LONG{0x7FFFFFFF}})
            EXPECT_EQ(Item(*collection, c.item, outside)->m_lpDispatch, nullptr) << outside;
    }

    // What the items say of themselves.
    const Held palettes = Object(m_map, dispidPaletteCollect);
    EXPECT_EQ(Call<SHORT>(*Item(*palettes, 101, 1), 2, VT_I2), 1) << "PaletteID";
    const Held layers = Object(m_map, dispidLayerCollect);
    const LONG scales[] = {3000000, 600000, 150000, 30000};
    for (LONG i = 0; i < 4; ++i)
        EXPECT_EQ(Call<LONG>(*Item(*layers, 101, i), 2, VT_I4), scales[i]) << "LayerScale " << i;
    const Held area = Item(*Object(m_map, dispidAreaCollect), 101, 0);
    EXPECT_EQ(Call<CString>(*area, 2, VT_BSTR), kSampleArea);
}

// Where an area's map and a layer's map lie, by position, layer mode and
// rectangle, with the refused modes and places; and the drive of the
// area's CD-ROM.
TEST_F(MapObjectsTest, WhereTheMapsOfAnAreaAndItsLayersLie)
{
    Open(kSampleArea);
    const Held area = Item(*Object(m_map, dispidAreaCollect), 101, 0);
    const SamplePlace nowhere{"the Gulf of Guinea", 0.0, 0.0};
    EXPECT_TRUE(Include(*area, kTokyoStation));
    EXPECT_FALSE(Include(*area, nowhere));

    const struct {
        SHORT mode;
        const SamplePlace* place;
        LONG scale;
    } includes[] = {
        {0, &kTokyoStation, 3000000},     // lmMostWide
        {3, &kTokyoStation, 30000},       // lmMostNarrow
        {3, &kMiddleOfTokyoBay, 150000},  // no street map over the water
        {3, &nowhere, 0},
        {1, &kTokyoStation, 0},  // the other modes are refused
        {2, &kTokyoStation, 0},
        {4, &kTokyoStation, 0},
    };
    for (const auto& c : includes) {
        SCOPED_TRACE(std::string(c.place->name) + " mode " + std::to_string(c.mode));
        EXPECT_EQ(Call<LONG>(*area, 102, VT_I4, VTS_I4 VTS_I4 VTS_I2 VTS_I4, Msec(c.place->latitude),
                             Msec(c.place->longitude), c.mode, 0L),
                  c.scale);
    }
    EXPECT_EQ(IntersectLayer(*area, kTokyoStation, 0.01, 0), 30000);
    EXPECT_EQ(IntersectLayer(*area, kTokyoStation, 0.01, 200000), 600000) << "the narrowest of at least the scale";
    EXPECT_EQ(IntersectLayer(*area, nowhere, 0.01, 0), 0);

    // The layer of the streets holds Tokyo Station, not the bay; the
    // current layer holds the window's centre.
    const Held layers = Object(m_map, dispidLayerCollect);
    const Held streets = Item(*layers, 101, 3);
    EXPECT_TRUE(Include(*streets, kTokyoStation));
    EXPECT_FALSE(Include(*streets, kMiddleOfTokyoBay));
    EXPECT_TRUE(Call<LONG>(*Item(*layers, 101, 2), 3, VT_BOOL)) << "Enabled";
    const LONG around = Call<LONG>(*streets, 102, VT_I4, VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_VARIANT,
                                   Msec(kTokyoStation.latitude - 0.005), Msec(kTokyoStation.longitude - 0.005),
                                   Msec(kTokyoStation.latitude + 0.005), Msec(kTokyoStation.longitude + 0.005),
                                   COleVariant(1.0));
    EXPECT_EQ(around, 2) << "irCompletely";
    // The tests leave the map as it was.
    EXPECT_EQ(Call<LONG>(*Object(m_map, dispidLayerCollect), 1, VT_I4), 4);
    LONG scale = 0;
    m_map.GetProperty(dispidLayerScale, VT_I4, &scale);
    EXPECT_EQ(scale, 150000);

    // The drive of the area's CD-ROM: none on the fixed drive K:, then the
    // CD-ROM drive the user moved it to; a drive that is no CD-ROM is
    // refused.
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE,
                                                "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\Drives]\r\n"
                                                "\"Q:\"=\"cdrom|/nowhere\"\r\n",
                                                error),
              ERROR_SUCCESS)
        << error;
    const auto getDrive = [&] { return Call<CString>(*area, 104, VT_BSTR); };
    const auto changeDrive = [&](const char* drive) { return Call<LONG>(*area, 105, VT_BOOL, VTS_BSTR, drive); };
    EXPECT_EQ(getDrive(), "");
    EXPECT_FALSE(changeDrive("K"));
    EXPECT_FALSE(changeDrive("P:"));
    EXPECT_EQ(getDrive(), "");
    EXPECT_TRUE(changeDrive("Q"));
    EXPECT_EQ(getDrive(), "Q:");
}

// A user area appended from a folder the test made, listed, shown and
// deleted; what the catalogue refuses changes nothing.
TEST_F(MapObjectsTest, UserAreasAppendedShownAndDeleted)
{
    m_machine.Write("C:\\USERAREA\\User.ini", ReadSampleFile("Sample.ini"));
    const Held users = Object(m_map, dispidUserAreaCollect);
    const auto append = [&](const char* code, const char* ini) {
        return Call<LONG>(*users, 101, VT_BOOL, VTS_BSTR VTS_BSTR, code, ini);
    };
    const auto remove = [&](const char* code) { return Call<LONG>(*users, 102, VT_BOOL, VTS_BSTR, code); };

    EXPECT_FALSE(append("nobook", "C:\\USERAREA\\None.ini"));
    EXPECT_EQ(Count(*users), 0);
    ASSERT_TRUE(append("user1", "C:\\USERAREA\\User.ini"));
    ASSERT_EQ(Count(*users), 1);
    const Held item = Item(*users, 103, 0);
    EXPECT_EQ(Call<CString>(*item, 2, VT_BSTR), "USER1") << "filed upper-cased";
    EXPECT_EQ(Title(*item), "サンプル地図帳 関東");

    // Shown like an installed area; a user area in use cannot go.
    Open("user1");
    CString shown;
    m_map.GetProperty(dispidAreaCode, VT_BSTR, &shown);
    EXPECT_EQ(shown, "USER1");
    EXPECT_EQ(Count(*Object(m_map, dispidLayerCollect)), 4);
    EXPECT_FALSE(remove("USER1")) << "while it is shown";
    EXPECT_EQ(Count(*users), 1);

    Open("");
    EXPECT_TRUE(remove("user1"));
    EXPECT_EQ(Count(*users), 0);
    EXPECT_EQ(Title(*item), "") << "an item deleted answers as empty";
    EXPECT_FALSE(remove("USER1")) << "not filed any more";
    EXPECT_FALSE(remove(kSampleArea)) << "an installed area is no user area";
}

// Two controls' user-area collections over the module's one shelf: an area
// appended twice is listed once, and one deleted through either leaves both.
TEST_F(MapObjectsTest, AUserAreaDeletedLeavesEveryControlsList)
{
    m_machine.Write("C:\\USERAREA\\User.ini", ReadSampleFile("Sample.ini"));
    const Held mine = Object(m_map, dispidUserAreaCollect);
    const Held theirs = Object(NewMap(), dispidUserAreaCollect);
    const auto append = [](const COleDispatchDriver& users, const char* code) {
        return Call<LONG>(users, 101, VT_BOOL, VTS_BSTR VTS_BSTR, code, "C:\\USERAREA\\User.ini");
    };

    ASSERT_TRUE(append(*mine, "user1"));
    ASSERT_TRUE(append(*mine, "USER1"));
    EXPECT_EQ(Count(*mine), 1) << "one area, listed once";
    ASSERT_TRUE(append(*theirs, "user1"));
    ASSERT_EQ(Count(*theirs), 1);
    EXPECT_TRUE(Call<LONG>(*theirs, 102, VT_BOOL, VTS_BSTR, "user1"));
    EXPECT_EQ(Count(*theirs), 0);
    EXPECT_EQ(Count(*mine), 0) << "gone from the catalogue, gone from every list";
}

// A change of SpecUse on one control builds the module's shelf afresh from
// the registry: a user area a host appended is gone from it, and neither
// control lists it any more, whether the host asks either control for its
// collection again or keeps the one it had. The installed areas of the new
// shelf are those that both controls list.
TEST_F(MapObjectsTest, AReloadOnOneControlLeavesNoControlListingWhatWentWithTheShelf)
{
    m_machine.Write("C:\\USERAREA\\User.ini", ReadSampleFile("Sample.ini"));
    CWnd& other = NewMap();
    const Held kept = Object(other, dispidUserAreaCollect);
    const Held keptAreas = Object(other, dispidAreaCollect);
    ASSERT_TRUE(Call<LONG>(*kept, 101, VT_BOOL, VTS_BSTR VTS_BSTR, "user1", "C:\\USERAREA\\User.ini"));
    ASSERT_EQ(Count(*Object(other, dispidUserAreaCollect)), 1);
    const Held item = Item(*kept, 103, 0);
    // The edition reads the program's installation as well; this control's
    // installation gone, only the program's lists the sample.
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\KORU\\KIV20\\KV90-Sample\\Directories"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\KORU\\KIV20\\KV90-Sample"), ERROR_SUCCESS);

    m_map.SetProperty(dispidSpecUse, VT_BSTR, "WGZM23");
    const COleDispatchDriver control(Dispatch(other));
    EXPECT_FALSE(Call<LONG>(control, dispidIsValidAreaCode, VT_BOOL, VTS_BSTR, "USER1"));
    for (const CWnd* map : {&m_map, &other}) {
        SCOPED_TRACE(map == &m_map ? "the control whose special use changed" : "the other control");
        EXPECT_EQ(Count(*Object(*map, dispidUserAreaCollect)), 0);
        EXPECT_EQ(Count(*Object(*map, dispidAreaCollect)), 1);
    }
    EXPECT_EQ(Count(*kept), 0) << "the collection the host kept";
    EXPECT_EQ(Title(*item), "") << "its item answers as empty";
    EXPECT_FALSE(Call<LONG>(*kept, 101, VT_BOOL, VTS_BSTR VTS_BSTR, "user1", "C:\\USERAREA\\User.ini"))
        << "it files nothing on a shelf it does not list";
    EXPECT_EQ(Count(*keptAreas), 0) << "the installed areas the host kept were the shelf's that went";
    EXPECT_EQ(Item(*keptAreas, 101, 0)->m_lpDispatch, nullptr);

    // Appended again through the other control's new collection, it leaves
    // it when the first control's new collection deletes it.
    const Held users = Object(other, dispidUserAreaCollect);
    ASSERT_TRUE(Call<LONG>(*users, 101, VT_BOOL, VTS_BSTR VTS_BSTR, "user1", "C:\\USERAREA\\User.ini"));
    EXPECT_EQ(Count(*users), 1);
    Call<LONG>(*Object(m_map, dispidUserAreaCollect), 102, VT_BOOL, VTS_BSTR, "user1");
    EXPECT_EQ(Count(*users), 0);

    // Back to this control's installation, which has no area now.
    m_map.SetProperty(dispidSpecUse, VT_BSTR, "");
    EXPECT_EQ(Count(*Object(m_map, dispidAreaCollect)), 0);
    EXPECT_EQ(Count(*Object(other, dispidAreaCollect)), 0) << "the other control";
}

// The palettes of the shelf a change of SpecUse on one control builds are
// those that every control lists: here the program's installation, which
// the edition reads, names a list of one palette.
TEST_F(MapObjectsTest, AReloadOnOneControlListsTheNewShelfsPalettesInEach)
{
    m_machine.Write("C:\\KIV30\\Normal.pal", ReadSampleFile("Normal.pal"));
    m_machine.Write("C:\\KIV30\\Palette.Lst", "Only Normal.pal\r\n");
    std::string environment = ReadSampleFile("Kiv.ini");
    const size_t list = environment.find("blrpalettelist=");
    environment.replace(list, environment.find('\r', list) - list, "blrpalettelist=C:\\KIV30\\Palette.Lst");
    m_machine.Write("C:\\KIV30\\Kiv.ini", environment);
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE,
                                                "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV30]\r\n"
                                                "\"inifile\"=\"C:\\\\KIV30\\\\Kiv.ini\"\r\n",
                                                error),
              ERROR_SUCCESS)
        << error;
    CWnd& other = NewMap();
    ASSERT_EQ(Count(*Object(other, dispidPaletteCollect)), 2);

    m_map.SetProperty(dispidSpecUse, VT_BSTR, "WGZM23");
    for (const CWnd* map : {&m_map, &other}) {
        SCOPED_TRACE(map == &m_map ? "the control whose special use changed" : "the other control");
        const Held palettes = Object(*map, dispidPaletteCollect);
        ASSERT_EQ(Count(*palettes), 1);
        EXPECT_EQ(Title(*Item(*palettes, 101, 0)), "Only");
    }
}

// The cut-outs the program lists in its index (the environment's
// "cutfile") are user areas of the control, also one whose folder's name
// holds double quotes, as the program names folders.
TEST_F(ObjectsHostTest, TheProgramsCutOutsAreUserAreas)
{
    const std::string folder = "C:\\Maps \"2026\"\\切り出し1";
    // The cut-out's book: the sample's settings under the cut-out's name,
    // without its serialised book, which the control makes beside them.
    std::string book = ReadSampleFile("Sample.ini");
    const size_t title = book.find("\ntitle=") + 1;
    book.replace(title, book.find('\r', title) - title, Utf8ToCp932("title=切り出し1"));
    const size_t serial = book.find("serialfile=");
    book.erase(serial, book.find('\n', serial) + 1 - serial);
    m_machine.Write(folder + "\\Kiv.ini", book);
    // The index as the program writes it, named by the environment that
    // this control's installation names.
    m_machine.Write("C:\\KIV\\cut.lst", Utf8ToCp932("\"切り出し1\"\t\"" + folder + "\"\r\n"));
    m_machine.Write("C:\\KIV\\Kiv.ini", ReadSampleFile("Kiv.ini") + "cutfile=C:\\KIV\\cut.lst\r\n");
    std::string error;
    ASSERT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE,
                                                "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\KORU\\KIV20]\r\n"
                                                "\"inifile\"=\"C:\\\\KIV\\\\Kiv.ini\"\r\n",
                                                error),
              ERROR_SUCCESS)
        << error;

    const CWnd& map = NewMap();
    const Held users = Object(map, dispidUserAreaCollect);
    ASSERT_EQ(Count(*users), 1);
    const Held item = Item(*users, 103, 0);
    EXPECT_EQ(Title(*item), "切り出し1");
    const CString code = Call<CString>(*item, 2, VT_BSTR);
    EXPECT_EQ(Cp932ToUtf8(code.str()), "切り出し1");
    const COleDispatchDriver control(Dispatch(map));
    EXPECT_TRUE(Call<LONG>(control, dispidIsValidAreaCode, VT_BOOL, VTS_BSTR, code.GetString()));
}

// Items a host keeps: a layer's after its area changed, every object's
// after the control went (the layer collection kept, the others' items
// without their collections). None reaches what is gone.
TEST_F(MapObjectsTest, ItemsKeptLongerAnswerAsEmpty)
{
    Open(kSampleArea);
    const Held layer = Item(*Object(m_map, dispidLayerCollect), 101, 2);
    EXPECT_EQ(Title(*layer), "東京湾");
    Open("");
    EXPECT_EQ(Title(*layer), "");
    EXPECT_EQ(Call<LONG>(*layer, 2, VT_I4), 0);
    EXPECT_FALSE(Include(*layer, kTokyoStation));
    EXPECT_EQ(Count(*Object(m_map, dispidLayerCollect)), 0) << "no area, no layers";

    Open(kSampleArea);
    const Held layers = Object(m_map, dispidLayerCollect);
    const Held streets = Item(*layers, 101, 3);
    const Held area = Item(*Object(m_map, dispidAreaCollect), 101, 0);
    const Held palette = Item(*Object(m_map, dispidPaletteCollect), 101, 0);
    const Held icons = Object(m_map, dispidIconCollect);
    m_controls.clear();
    wintest::FlushDeletes();

    EXPECT_EQ(Title(*streets), "");
    EXPECT_FALSE(Call<LONG>(*streets, 3, VT_BOOL));
    EXPECT_EQ(Count(*layers), 4) << "the collection itself stays";
    // Kept without their collections, which went with the control.
    EXPECT_EQ(Title(*area), "");
    EXPECT_FALSE(Include(*area, kTokyoStation));
    EXPECT_EQ(IntersectLayer(*area, kTokyoStation, 0.01, 0), 0);
    EXPECT_EQ(Title(*palette), "");
    EXPECT_EQ(Call<SHORT>(*palette, 2, VT_I2), -1);
    EXPECT_EQ(Count(*icons), 0);
    EXPECT_EQ(Call<LONG>(*icons, 101, VT_I4, VTS_BSTR, "C:\\none.ico"), 0);
}

// Icons registered from a file and from a URL, taken at 16 and 32 pixels
// and drawn into a picture.
TEST_F(MapObjectsTest, IconsRegisteredByPathAndUrl)
{
    const icontest::Bytes file = icontest::ThreeImageFile();
    m_machine.Write("C:\\ICONS\\three.ico", std::string(file.begin(), file.end()));
    nettest::CTestHttpServer server;
    server.Answer(nettest::Whole(200, icontest::Served(file)));
    const Held icons = Object(m_map, dispidIconCollect);
    const LONG before = Count(*icons);
    const auto registerIcon = [&](const std::string& name) {
        return Call<LONG>(*icons, 101, VT_I4, VTS_BSTR, name.c_str());
    };
    const auto getIcon = [&](LONG id, SHORT type, LONG& width, LONG& height) {
        return Call<LONG>(*icons, 102, VT_I4, VTS_I4 VTS_I2 VTS_PI4 VTS_PI4, id, type, &width, &height);
    };

    EXPECT_EQ(registerIcon("C:\\ICONS\\missing.ico"), 0);
    const LONG local = registerIcon("C:\\ICONS\\three.ico");
    const LONG remote = registerIcon(server.Url("/three.ico"));
    ASSERT_NE(local, 0);
    ASSERT_NE(remote, 0);
    EXPECT_NE(local, remote);
    EXPECT_EQ(Count(*icons), before + 2);
    std::vector<LONG> ids;
    for (LONG i = 0; i <= Count(*icons); ++i)
        ids.push_back(Call<LONG>(*icons, 103, VT_I4, VTS_I4, i));
    EXPECT_EQ(ids.back(), 0) << "IconID past the list";
    EXPECT_NE(std::find(ids.begin(), ids.end(), local), ids.end());
    EXPECT_EQ(Call<LONG>(*icons, 0, VT_I4, VTS_I4, -1L), 0) << "_IconID before the list";

    LONG width = 0;
    LONG height = 0;
    ASSERT_TRUE(wintest::PumpUntil([&] { return getIcon(remote, 1, width, height) != 0 && width == 16; }))
        << "the download";
    const struct {
        SHORT type;
        icontest::TestImage image;
    } sizes[] = {{1, icontest::Image16()}, {0, icontest::Image32()}, {5, icontest::Image32()}};
    for (const LONG id : {local, remote}) {
        for (const auto& size : sizes) {
            SCOPED_TRACE("icon " + std::to_string(id) + " type " + std::to_string(size.type));
            width = height = 0;
            const LONG handle = getIcon(id, size.type, width, height);
            ASSERT_NE(handle, 0);
            EXPECT_EQ(width, size.image.width);
            EXPECT_EQ(height, size.image.height);
            const QImage* icon = platform::gdi::GetIconImage(static_cast<HICON>(handle));
            ASSERT_NE(icon, nullptr);
            QImage picture(40, 40, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter(&picture).drawImage(0, 0, *icon);
            EXPECT_EQ(icontest::Difference(picture, 0, 0, size.image, qRgb(255, 255, 255)), "");
        }
    }
    width = height = -5;
    EXPECT_EQ(getIcon(9999, 1, width, height), 0) << "an unknown id";
    EXPECT_EQ(width, -5) << "the sizes untouched";
}

// A host registering an icon from a server that keeps its answer back has
// its id at once and goes on calling the control; the icon comes when the
// server answers. An address that cannot be fetched still gives 0 at once,
// and one the server refuses is taken out again.
TEST_F(MapObjectsTest, AnIconFromASlowServerIsRegisteredAtOnceAndComesWhenItAnswers)
{
    const icontest::Bytes file = icontest::ThreeImageFile();
    nettest::CTestHttpServer server;
    bool answer = false;
    server.Answer(nettest::WholeWhen([&] { return answer; }, 200, icontest::Served(file)));
    server.Answer(nettest::Whole(404, "no such icon"));
    const Held icons = Object(m_map, dispidIconCollect);
    const LONG before = Count(*icons);
    const auto registerIcon = [&](const std::string& name) {
        return Call<LONG>(*icons, 101, VT_I4, VTS_BSTR, name.c_str());
    };
    const auto getIcon = [&](LONG id, LONG& width) {
        LONG height = 0;
        return Call<LONG>(*icons, 102, VT_I4, VTS_I4 VTS_I2 VTS_PI4 VTS_PI4, id, SHORT{1}, &width, &height);
    };

    const LONG late = registerIcon(server.Url("/late.ico"));
    ASSERT_NE(late, 0);
    LONG width = 0;
    EXPECT_EQ(getIcon(late, width), 0) << "no icon while the server keeps it back";
    EXPECT_EQ(width, 32) << "the size of the default";
    EXPECT_EQ(registerIcon("gopher://127.0.0.1/a.ico"), 0) << "an address that cannot be fetched";
    // The answers go in the order the requests come.
    ASSERT_TRUE(wintest::PumpUntil([&] { return server.m_requests.size() == 1; }));
    const LONG refused = registerIcon(server.Url("/missing.ico"));
    EXPECT_NE(refused, 0);
    EXPECT_EQ(Count(*icons), before + 2);
    ASSERT_TRUE(wintest::PumpUntil([&] { return Count(*icons) == before + 1; })) << "the refused one taken out";
    EXPECT_EQ(getIcon(refused, width), 0);
    EXPECT_EQ(getIcon(late, width), 0) << "still waiting";

    answer = true;
    ASSERT_TRUE(wintest::PumpUntil([&] { return getIcon(late, width) != 0; }));
    EXPECT_EQ(width, 16);
}

// The built-in icons are there for hosts from the start; loading the
// properties takes the icons hosts registered away, but neither the
// built-in ones nor one a label was made with, which the map still draws.
TEST_F(MapObjectsTest, APropertyLoadKeepsTheIconsInUse)
{
    const icontest::Bytes file = icontest::ThreeImageFile();
    m_machine.Write("C:\\ICONS\\three.ico", std::string(file.begin(), file.end()));
    Open(kSampleArea);
    const Held icons = Object(m_map, dispidIconCollect);
    EXPECT_EQ(Count(*icons), 76);
    EXPECT_EQ(Call<LONG>(*icons, 103, VT_I4, VTS_I4, 0L), 10010) << "the first built-in icon";
    const LONG used = Call<LONG>(*icons, 101, VT_I4, VTS_BSTR, "C:\\ICONS\\three.ico");
    const LONG unused = Call<LONG>(*icons, 101, VT_I4, VTS_BSTR, "C:\\ICONS\\three.ico");
    ASSERT_NE(used, 0);
    ASSERT_NE(unused, 0);

    void* dispatch = nullptr;
    ASSERT_EQ(m_map.GetControlUnknown()->QueryInterface(IID_IDispatch, &dispatch), S_OK);
    const COleDispatchDriver control(static_cast<IDispatch*>(dispatch));
    const auto addText = [&](LONG icon) {
        return Call<LONG>(control, dispidAddText, VT_I4, VTS_I4 VTS_I4 VTS_BSTR VTS_VARIANT VTS_VARIANT,
                          Msec(kTokyoStation.latitude), Msec(kTokyoStation.longitude), "label", COleVariant(icon),
                          COleVariant(SHORT{1}));
    };
    ASSERT_NE(addText(used), 0);
    ASSERT_NE(addText(10010), 0);

    void* persist = nullptr;
    ASSERT_EQ(m_map.GetControlUnknown()->QueryInterface(IID_IPersistPropertyBag, &persist), S_OK);
    CPropertyBag bag;
    EXPECT_EQ(static_cast<IPersistPropertyBag*>(persist)->Load(&bag), S_OK);
    static_cast<IPersistPropertyBag*>(persist)->Release();

    LONG width = 0;
    LONG height = 0;
    const auto getIcon = [&](LONG id) {
        return Call<LONG>(*icons, 102, VT_I4, VTS_I4 VTS_I2 VTS_PI4 VTS_PI4, id, SHORT{1}, &width, &height);
    };
    EXPECT_EQ(getIcon(unused), 0) << "a registered icon no label uses";
    EXPECT_NE(getIcon(used), 0);
    EXPECT_NE(getIcon(10010), 0);
    EXPECT_EQ(Count(*icons), 77);
    m_map.Invalidate(FALSE);
    m_map.UpdateWindow();
}

} // namespace
