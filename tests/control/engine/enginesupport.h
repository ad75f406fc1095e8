#pragma once
// What the second-edition engine tests share: stand-ins for the control,
// the module and the maker of automation objects that keep what the engine
// asks of them; map books of the test's own, written as archives from
// their record layout and filed in the registry under the control's key
// beside the sample atlas; and books put together in memory on the
// identity projection (plane x = longitude, y = latitude).

#include "control/engine/kivbookcatalog.h"
#include "control/engine/kivbookshelf.h"
#include "control/engine/kivcatalogentry.h"
#include "control/engine/kivmapengine.h"
#include "control/engine/kivmapsite.h"

#include "foundation/kivbook.h"
#include "foundation/projection.h"
#include "platform/com/comfakes.h"
#include "platform/core/exceptions.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"
#include "support/kivbookbytes.h"
#include "support/kivbookmodel.h"
#include "support/sampleatlasmachine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace enginetest {

using namespace vstrnct2;

constexpr double kMsecPerDegree = 3600000.0;

inline LONG Msec(double degrees) { return static_cast<LONG>(std::lround(degrees * kMsecPerDegree)); }
inline CString Text(const char* utf8) { return CString(platform::text::Utf8ToCp932(utf8)); }

// Places of the test books, Tokyo datum degrees.
struct Place {
    const char* name;
    double latitude;
    double longitude;
};
constexpr Place kTokyo{"Tokyo", 35.681236, 139.767125};
constexpr Place kOsaka{"Osaka", 34.702485, 135.495951};
constexpr Place kNagoya{"Nagoya", 35.170915, 136.881537};
constexpr Place kBangkok{"Bangkok", 13.75, 100.5};
// The centres of the two pages over Tokyo, west and east of the station.
constexpr Place kTokyoWest{"Tokyo west", kTokyo.latitude, kTokyo.longitude - 0.022};
constexpr Place kTokyoEast{"Tokyo east", kTokyo.latitude, kTokyo.longitude + 0.022};

// The control: a client area only when the test gives one (no window
// object: nothing is painted), and what the engine fired.
class CFakeSite : public CKivMapSite {
public:
    CWnd* GetWindow() override { return nullptr; }
    BOOL GetClientRect(RECT* rect) override
    {
        if (!m_client)
            return FALSE;
        *rect = *m_client;
        return TRUE;
    }
    BOOL AmbientUserMode() override { return m_bUserMode; }
    BOOL GetEnabled() override { return m_bEnabled; }
    BOOL GetScrollBar() override { return m_bScrollBar; }
    BOOL GetMouseScrollFlag() override { return TRUE; }
    BOOL GetDetailedArea() override { return m_bDetailedArea; }
    void SetScrollOrigin(const POINT& origin) override { m_scrollOrigins.push_back(origin); }
    void FireLayerChanged(LONG oldScale, LONG newScale) override { m_layerChanges.push_back({oldScale, newScale}); }
    void FirePageChanged(const CString& oldPage, const CString& oldTitle, const CString& newPage,
                         const CString& newTitle) override
    {
        m_pageChanges.push_back({oldPage.str(), oldTitle.str(), newPage.str(), newTitle.str()});
    }
    void FireAreaChanged(const CString& oldCode, const CString& newCode) override
    {
        m_areaChanges.push_back({oldCode.str(), newCode.str()});
    }
    void FireMapScroll(double x, double y) override { m_scrolls.push_back({x, y}); }

    std::optional<RECT> m_client;
    BOOL m_bUserMode = TRUE;
    BOOL m_bEnabled = TRUE;
    std::vector<std::array<LONG, 2>> m_layerChanges;
    std::vector<std::array<std::string, 4>> m_pageChanges;
    std::vector<std::array<std::string, 2>> m_areaChanges;
    BOOL m_bScrollBar = TRUE;
    BOOL m_bDetailedArea = FALSE;
    std::vector<POINT> m_scrollOrigins;
    std::vector<std::array<double, 2>> m_scrolls;
};

// The automation objects, each a counted object of a kind whose references
// the test can read after the engine let them go.
class CFakeObjects : public CKivEngineObjects {
public:
    IDispatch* CreateAreaCollection(CKivMapEngine&) override { return Make("areas"); }
    IDispatch* CreateUserAreaCollection(CKivMapEngine&) override { return Make("user areas"); }
    IDispatch* CreateLayerCollection(CKivMapEngine&, CKivBook*) override { return Make("layers"); }
    IDispatch* CreatePaletteCollection(CKivMapEngine&) override { return Make("palettes"); }
    CKivMenuObject* CreateContextMenu(CKivMapEngine&, UINT menuId) override
    {
        m_menus.push_back(std::make_unique<CFakeMenu>(Make("menu " + std::to_string(menuId))));
        return m_menus.back().get();
    }
    IDispatch* CreateSearch(CKivMapEngine&) override { return Make("search"); }
    IDispatch* CreateIconCollection(CKivMapEngine&, vstrnct2::CNamedIconCache& cache) override
    {
        m_pIconCache = &cache;
        return Make("icons");
    }
    IDispatch* CreateScriptController(CKivMapEngine&) override { return Make("script"); }

    // The references still held on the objects of the kind, and how many
    // were made.
    ULONG HeldOf(const std::string& kind) const
    {
        ULONG held = 0;
        for (const auto& [name, object] : m_objects)
            held += name == kind ? object->m_nRefs : 0;
        return held;
    }
    int MadeOf(const std::string& kind) const
    {
        int made = 0;
        for (const auto& object : m_objects)
            made += object.first == kind;
        return made;
    }
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        for (const auto& object : m_objects)
            kinds.push_back(object.first);
        return kinds;
    }

    vstrnct2::CNamedIconCache* m_pIconCache = nullptr;

private:
    // A menu object without a menu, counted as its object.
    class CFakeMenu : public CKivMenuObject {
    public:
        explicit CFakeMenu(IDispatch* object) : m_pObject(object) {}
        CMenu* GetPopupMenu() override { return nullptr; }
        void EnableUserItems(UINT, UINT) override {}
        BOOL IsEnabled() const override { return TRUE; }
        BOOL NotifyCommand(WPARAM, LPARAM, UINT, UINT) override { return FALSE; }
        IDispatch* GetIDispatch(BOOL addRef) override
        {
            if (addRef)
                m_pObject->AddRef();
            return m_pObject;
        }

    private:
        IDispatch* m_pObject;
    };

    IDispatch* Make(const std::string& kind)
    {
        m_objects.emplace_back(kind, std::make_unique<CCountedObject>());
        m_objects.back().second->AddRef();
        return m_objects.back().second.get();
    }

    std::vector<std::pair<std::string, std::unique_ptr<CCountedObject>>> m_objects;
    std::vector<std::unique_ptr<CFakeMenu>> m_menus;
};

// The module over books the test hands it by code; a book is open while
// its count is above 0.
class CFakeModule : public CKivBookSource {
public:
    CKivBookShelf* GetBookShelf() const override { return m_pShelf; }
    CKivBook* OpenBook(const char* code) override
    {
        if (m_pShelf) {
            try {
                return m_pShelf->OpenBook(code);
            } catch (const CException&) {
                return nullptr;
            }
        }
        const auto found = m_books.find(code);
        if (found == m_books.end())
            return nullptr;
        ++m_opens[code];
        return found->second.get();
    }
    BOOL ReleaseBook(const char* code) override
    {
        if (m_pShelf)
            return m_pShelf->CloseBook(code);
        return m_opens[code]-- > 0;
    }
    unsigned GetShelfSerial() const override { return m_nShelfSerial; }
    CString GetEditionName() const override { return m_strEdition; }
    void SetEdition(const char* name) override { m_strEdition = name; }
    // As the module does: the holders' areas closed while the books go.
    void ReloadSharedData() override
    {
        ++m_nReloads;
        for (CKivAreaHolder* holder : std::vector(m_holders))
            holder->CloseArea();
        ++m_nShelfSerial;
        for (CKivAreaHolder* holder : std::vector(m_holders))
            holder->ReopenArea();
    }
    void AddAreaHolder(CKivAreaHolder* holder) override { m_holders.push_back(holder); }
    void RemoveAreaHolder(CKivAreaHolder* holder) override { std::erase(m_holders, holder); }
    void CloseNotice() override { ++m_nNoticeCloses; }

    CKivBookShelf* m_pShelf = nullptr;
    std::map<std::string, std::unique_ptr<CKivBook>> m_books;
    std::map<std::string, int> m_opens;
    CString m_strEdition;
    int m_nReloads = 0;
    unsigned m_nShelfSerial = 0;
    int m_nNoticeCloses = 0;
    std::vector<CKivAreaHolder*> m_holders;
};

// A block of a written book: its projection origin and square pages, each
// given by its centre (degrees) and side (metres), placed in the block's
// plane with the system's projection.
struct PageAt {
    const char* name;
    const char* title;
    double latitude;
    double longitude;
    double side;
    std::int32_t mode = 0;
};

inline BlockBytes BlockOf(const char* name, double scale, double originLatitude, double originLongitude,
                          const std::vector<PageAt>& pages)
{
    BlockBytes block;
    block.scale = scale;
    block.name = name;
    block.latitude = originLatitude;
    block.longitude = originLongitude;
    const auto projection = CreateKivProjection(0, CLatLong(originLatitude, originLongitude), block.factor);
    bool first = true;
    for (const PageAt& at : pages) {
        const CDblPoint centre = projection->LatLongToPlane(CLatLong(at.latitude, at.longitude));
        PageBytes page = SquarePage(at.name, centre.x - at.side / 2, centre.y - at.side / 2, at.side);
        page.title = at.title;
        page.mode = at.mode;
        block.pages.push_back(page);
        for (int i = 0; i < 4; ++i)
            block.plane[i] = first ? page.bounds[i]
                                   : (i < 2 ? std::min(block.plane[i], page.bounds[i])
                                            : std::max(block.plane[i], page.bounds[i]));
        first = false;
    }
    return block;
}

inline LayerBytes LayerOf(const char* name, double scale, std::vector<BlockBytes> blocks)
{
    LayerBytes layer;
    layer.name = name;
    layer.scale = layer.minScale = layer.maxScale = scale;
    layer.blocks = std::move(blocks);
    return layer;
}

// A book's description with its first place and scale and its scrolling
// bounds (south, west, north, east, degrees).
inline BookBytes BookOf(const char* title, const Place& first, double firstScale, std::array<double, 4> bounds,
                        std::vector<LayerBytes> layers)
{
    BookBytes book;
    book.title = title;
    book.defLatitude = first.latitude;
    book.defLongitude = first.longitude;
    book.defScale = firstScale;
    book.pixel = 10;
    for (int i = 0; i < 4; ++i)
        book.bounds[i] = book.scrollBounds[i] = Msec(bounds[static_cast<size_t>(i)]);
    book.layers = std::move(layers);
    return book;
}

// The test's atlas: the sample atlas and the test's books, installed under
// the control's registry key, and the control's shelf over them.
class EngineAtlas {
public:
    EngineAtlas() = default;
    // Over a copy of the sample atlas on a drive of the kind ("fixed").
    explicit EngineAtlas(const std::string& copyKind) : m_machine(copyKind) {}

    std::string Native(const std::string& stored) const { return m_machine.Native(stored); }

    // The book in "C:\<folder>" filed as installed under the subkey
    // ("KV91-Test" files it as "KIV910"), or for the user's catalogue only
    // written; returns the INI file's stored path.
    // Its search file is "Search.dat" beside it unless one is given.
    std::string WriteBook(const std::string& folder, const BookBytes& book, const char* subkey = nullptr,
                          const std::string& searchFile = "")
    {
        const std::string dir = "C:\\" + folder;
        const std::string ini = dir + "\\Kiv.ini";
        const std::string search = searchFile.empty() ? dir + "\\Search.dat" : searchFile;
        m_machine.Write(ini, "[kivbook]\r\nversion=2.1\r\ntitle=" + book.title + "\r\n[environ]\r\nserialfile=" + dir +
                                 "\\Kivbook.srl\r\nblrpath=" + dir + "\\BLR\r\nsearchfile=" + search +
                                 "\r\ninternetlist=" + dir + "\\Net.Lst\r\ninternetgenre=" + dir +
                                 "\\Genre.Lst\r\n");
        m_machine.Write(dir + "\\Kivbook.srl", AsText(BookArchiveWriter().Format2(book)));
        if (subkey)
            Import("SOFTWARE\\KORU\\KIV20\\" + std::string(subkey) + "\\Directories", "inifile", ini);
        return ini;
    }
    // A CD-ROM drive of the letter, on a folder of the machine's drive C:.
    void AddCdRomDrive(char letter)
    {
        Import("SOFTWARE\\KORU\\Drives", std::string(1, letter) + ":",
               "cdrom|" + m_machine.Native(std::string("C:\\drive-") + letter));
    }
    void Remove(const std::string& stored) { m_machine.Remove(stored); }

    // Built once the books are written.
    CKivBookShelf& Shelf()
    {
        if (!m_pShelf)
            m_pShelf = std::make_unique<CKivBookShelf>("SOFTWARE\\KORU\\KIV20", "Directories", "inifile");
        return *m_pShelf;
    }
    // The open count of every filed book, installed and the user's.
    std::map<std::string, LONG> OpenCounts()
    {
        std::map<std::string, LONG> counts;
        for (const CKivBookCatalog* catalogue : {Shelf().m_pInstalled.get(), Shelf().m_pAdded.get()}) {
            CStringArray names;
            catalogue->CopyNames(names);
            for (const CString& name : names)
                counts[name.str()] = catalogue->Find(name)->m_nRefs;
        }
        return counts;
    }

private:
    void Import(const std::string& key, const std::string& name, const std::string& value)
    {
        std::string error;
        const std::string reg = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\" + key + "]\r\n\"" + name + "\"=\"" +
                                Escaped(value) + "\"\r\n";
        EXPECT_EQ(platform::registry::ImportRegFile(HKEY_LOCAL_MACHINE, reg, error), ERROR_SUCCESS) << error;
    }
    static std::string Escaped(const std::string& path)
    {
        std::string escaped;
        for (char c : path)
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return escaped;
    }

    SampleAtlasMachine m_machine;
    std::unique_ptr<CKivBookShelf> m_pShelf;
};

// The engine's own books: "KIV910" over Tokyo and Osaka, its detailed layer
// of two blocks with projection origins 3.8 degrees apart, a wide layer
// over both and, first, a layer without blocks; "KIV920" over Nagoya alone.
inline BookBytes TokyoOsakaBook(double firstScale = 25000.0)
{
    return BookOf("TokyoOsaka", kTokyoWest, firstScale, {33.0, 134.0, 37.0, 141.0},
                  {LayerOf("empty", 10000.0, {}),
                   LayerOf("detail", 25000.0,
                           {BlockOf("tokyo", 25000.0, 36.0, 139.83333333333334,
                                    {{"T1", "west", kTokyoWest.latitude, kTokyoWest.longitude, 4000.0},
                                     {"T2", "east", kTokyoEast.latitude, kTokyoEast.longitude, 4000.0}}),
                            BlockOf("osaka", 25000.0, 36.0, 136.0,
                                    {{"O1", "", kOsaka.latitude, kOsaka.longitude, 4000.0}})}),
                   LayerOf("wide", 100000.0,
                           {BlockOf("japan", 100000.0, 36.0, 137.5,
                                    {{"W1", "centre", 35.0, 137.5, 500000.0}})})});
}

inline BookBytes NagoyaBook()
{
    return BookOf("Nagoya", kNagoya, 20000.0, {34.5, 136.0, 36.0, 138.0},
                  {LayerOf("city", 20000.0,
                           {BlockOf("nagoya", 20000.0, 36.0, 137.0,
                                    {{"N1", "city", kNagoya.latitude, kNagoya.longitude, 3000.0}})})});
}

// A user's book far from every installed one.
inline BookBytes BangkokBook()
{
    return BookOf("Bangkok", kBangkok, 20000.0, {13.0, 100.0, 14.0, 101.0},
                  {LayerOf("city", 20000.0,
                           {BlockOf("bangkok", 20000.0, 13.5, 100.5,
                                    {{"B1", "city", kBangkok.latitude, kBangkok.longitude, 3000.0}})})});
}

// An in-memory book on the identity projection: one layer of scale 1.0
// (one sheet unit a thousandth of a plane unit) whose one page covers the
// square of the given corner and side, and bounds around it.
inline std::unique_ptr<CKivBook> IdentityBook(double left, double bottom, double side)
{
    auto book = std::make_unique<CKivBook>();
    book->m_nPixel = 10;
    auto layer = std::make_unique<CKivLayer>(1.0, 1.0, 1.0, "identity");
    auto block = IdentityBlock(1.0, "identity");
    auto page = SquareModelPage("P", left, bottom, side);
    block->m_rcPlane = page->m_rcBounds;
    block->AddPage(page.release());
    layer->AddBlock(block.release());
    book->m_pDefLayer = layer.get();
    book->AddLayer(layer.release());
    book->m_rcScrollBounds = {bottom, left, bottom + side, left + side};
    book->m_defPos = CLatLong(bottom + side / 2, left + side / 2);
    return book;
}

} // namespace enginetest
