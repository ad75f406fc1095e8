#include "kivmapengine.h"

#include "bookmodel.h"
#include "kivbookcatalog.h"
#include "kivbooksettings.h"
#include "kivbookshelf.h"
#include "kivcatalogentry.h"
#include "kivmapsite.h"
#include "kivscriptcontrol.h"
#include "mapscroller.h"

#include "foundation/drivekind.h"
#include "foundation/kivbook.h"
#include "foundation/kivpalettefile.h"
#include "foundation/layermenu.h"
#include "foundation/projection.h"

#include "platform/com/idispatch.h"
#include "platform/core/object.h"
#include "platform/gdi/icon.h"
#include "platform/win/messages.h"
#include "platform/win/wnd.h"

#include <cstdlib>

namespace vstrnct2 {

namespace {

constexpr double kDegreesPerRadian = 57.29577957855229;
// The view of no area.
constexpr double kNoAreaScale = 10000.0;
constexpr int kNoAreaResolution = 10;

// The built-in icons: the count, each icon's group resource and the string
// that holds its id, and the default icon.
constexpr UINT IDS_ICON_COUNT = 300;
constexpr UINT IDI_ICON_GROUP_FIRST = 1310;
constexpr UINT IDS_ICON_ID_FIRST = 11310;
constexpr UINT IDI_DEFAULT_ICON = 301;

// The engines of the module share one default icon, loaded by the first
// and destroyed by the last.
int g_nDefaultIconUsers = 0;

// The edition whose special searches and drive changes the engine enables.
constexpr const char* kSpecialEdition = "WGZM23";

// The catalogue entry of the code, the installed catalogue first.
const CKivCatalogEntry* EntryOf(const CKivBookShelf* shelf, const char* code)
{
    if (!shelf)
        return nullptr;
    for (const CKivBookCatalog* catalogue : {shelf->m_pInstalled.get(), shelf->m_pAdded.get()}) {
        const CKivCatalogEntry* entry = catalogue ? catalogue->Find(code) : nullptr;
        if (entry && !entry->m_strIniPath.IsEmpty() && entry->m_pSettings)
            return entry;
    }
    return nullptr;
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

// The palettes go with the shelf as the books do: the engine forgets its
// own until the shelf is back, and then takes the one of the same place in
// the new list, else the first, else none. A reload that ended without a
// shelf left it none: the place it had before is kept for the next. So is
// the area of a holder not yet reopened when a host reloads again from
// inside the reopening of another holder's area.
void CKivMapEngine::CAreaHolder::CloseArea()
{
    if (!m_engine.GetAreaCode().IsEmpty())
        m_strClosed = m_engine.GetAreaCode();
    if (m_engine.m_pCurrentPalette)
        m_nPaletteId = m_engine.GetPaletteID();
    m_engine.m_pCurrentPalette = nullptr;
    if (m_engine.CloseArea())
        m_engine.InitAreaView();
}

// The collections list the shelf they were made over: a host asking any
// control after a reload, whichever control set it off, finds them made
// afresh over the new shelf.
void CKivMapEngine::CAreaHolder::ReopenArea()
{
    if (m_engine.m_nListedShelf != m_engine.m_pModule->GetShelfSerial() || !m_engine.m_areaCollect.m_lpDispatch) {
        m_engine.MakeAreaCollections();
        if (m_engine.m_paletteCollect.m_lpDispatch)
            m_engine.MakePaletteCollection();
    }
    m_engine.PickPalette(m_nPaletteId);
    if (m_strClosed.IsEmpty())
        return;
    m_engine.SetArea(m_strClosed);
    m_strClosed.Empty();
    m_engine.InitAreaView();
}

CKivMapEngine::CKivMapEngine(CKivBookSource* module, CKivMapSite* control, CKivEngineObjects* objects)
    : CMapEngineBase(kDegreesPerRadian), m_pModule(module), m_pControl(control), m_pObjects(objects)
{
    MakeAreaCollections();
    m_search.AttachDispatch(m_pObjects->CreateSearch(*this));
    if (m_pControl->AmbientUserMode() && m_pControl->GetEnabled()) {
        ChangeBitmapMagnify(1.0, TRUE);
        MakeMenuAndPalettes();
        InitAreaView();
    }
    m_bScrollValid = TRUE;
    LoadBuiltInIcons();
    m_scriptController.AttachDispatch(m_pObjects->CreateScriptController(*this));
    m_pModule->AddAreaHolder(&m_holder);
}

CKivMapEngine::~CKivMapEngine()
{
    m_pModule->RemoveAreaHolder(&m_holder);
    // A host may keep the controller beyond the engine.
    if (m_pScriptControl)
        m_pScriptControl->EngineDestroyed();
    m_pScriptControl = nullptr;
    m_scriptController.ReleaseDispatch();
    m_iconCollect.ReleaseDispatch();
    m_pIconCache.reset();
    if (--g_nDefaultIconUsers == 0) {
        DestroyIcon(CIconCache::GetDefaultIcon());
        CIconCache::SetDefaultIcon(0);
    }
    m_pScroller.reset();
    m_contextMenu.ReleaseDispatch();
    m_pContextMenu = nullptr;
    CloseArea();
    m_search.ReleaseDispatch();
    ReleaseCollections();
}

void CKivMapEngine::MakeAreaCollections()
{
    m_areaCollect.ReleaseDispatch();
    m_userAreaCollect.ReleaseDispatch();
    m_nListedShelf = m_pModule->GetShelfSerial();
    if (!m_pModule->GetBookShelf())
        return;
    m_areaCollect.AttachDispatch(m_pObjects->CreateAreaCollection(*this));
    m_userAreaCollect.AttachDispatch(m_pObjects->CreateUserAreaCollection(*this));
}

void CKivMapEngine::MakeMenuAndPalettes()
{
    m_contextMenu.ReleaseDispatch();
    m_pContextMenu = m_pObjects->CreateContextMenu(*this, kContextMenuId);
    m_contextMenu.AttachDispatch(m_pContextMenu ? m_pContextMenu->GetIDispatch(FALSE) : nullptr);
    RefreshLayerMenu(m_pContextMenu ? m_pContextMenu->GetPopupMenu() : nullptr, kKivFirstLayerCommand, m_pBook);
    if (!m_pModule->GetBookShelf())
        return;
    MakePaletteCollection();
    PickPalette(0);
}

void CKivMapEngine::MakePaletteCollection()
{
    if (!m_pModule->GetBookShelf())
        return;
    m_paletteCollect.ReleaseDispatch();
    m_paletteCollect.AttachDispatch(m_pObjects->CreatePaletteCollection(*this));
}

void CKivMapEngine::PickPalette(SHORT id)
{
    const CKivBookShelf* shelf = m_pModule->GetBookShelf();
    if (!shelf || shelf->m_palettes.empty())
        m_pCurrentPalette = nullptr;
    else if (id >= 0 && static_cast<size_t>(id) < shelf->m_palettes.size())
        m_pCurrentPalette = shelf->m_palettes[static_cast<size_t>(id)].get();
    else
        m_pCurrentPalette = shelf->m_palettes.front().get();
    CWnd* window = m_pControl->GetWindow();
    if (window && window->GetSafeHwnd())
        window->Invalidate(TRUE);
}

void CKivMapEngine::LoadBuiltInIcons()
{
    m_pIconCache = std::make_unique<CNamedIconCache>(m_pControl->GetWindow());
    m_pIconCache->m_nMsgDataReady = RegisterWindowMessage("WM_ICONDATAREADY");
    m_pIconCache->m_nMsgProgress = RegisterWindowMessage("WM_ICONPROGRESS");
    const int count = std::atoi(LoadText(IDS_ICON_COUNT).GetString());
    for (int i = 0; i < count; ++i) {
        const UINT offset = static_cast<UINT>(i);
        const CString id = LoadText(IDS_ICON_ID_FIRST + offset);
        if (const CResourceEntry* group = AfxGetModuleState().FindResource(RT_GROUP_ICON, IDI_ICON_GROUP_FIRST + offset))
            m_pIconCache->AddResourceIcon(static_cast<DWORD>(std::atoi(id.GetString())), group);
    }
    if (g_nDefaultIconUsers++ == 0)
        CIconCache::SetDefaultIcon(LoadIcon(IDI_DEFAULT_ICON));
    m_iconCollect.AttachDispatch(m_pObjects->CreateIconCollection(*this, *m_pIconCache));
}

IDispatch* CKivMapEngine::GetContextMenu() const { return HandOut(m_contextMenu); }
IDispatch* CKivMapEngine::GetSearch() const { return HandOut(m_search); }
IDispatch* CKivMapEngine::GetIconCollect() const { return HandOut(m_iconCollect); }
IDispatch* CKivMapEngine::GetScriptController() const { return HandOut(m_scriptController); }

bool CKivMapEngine::IsAreaFiled(const CString& code) const
{
    const CKivBookShelf* shelf = m_pModule->GetBookShelf();
    return shelf && shelf->GetEntryData(code);
}

CKivBook* CKivMapEngine::OpenAreaBook(const CString& code) { return m_pModule->OpenBook(code); }

void CKivMapEngine::ReleaseAreaBook(const CString& code) { m_pModule->ReleaseBook(code); }

BOOL CKivMapEngine::GetAreaVersion(LONG* major, LONG* minor) const
{
    const CKivCatalogEntry* entry = m_strAreaCode.IsEmpty() ? nullptr : EntryOf(m_pModule->GetBookShelf(), m_strAreaCode);
    if (!entry || !major || !minor)
        return FALSE;
    *major = entry->m_pSettings->m_nVersionMajor;
    *minor = entry->m_pSettings->m_nVersionMinor;
    return TRUE;
}

CString CKivMapEngine::GetSearchFilePath() const
{
    const CKivCatalogEntry* entry = m_strAreaCode.IsEmpty() ? nullptr : EntryOf(m_pModule->GetBookShelf(), m_strAreaCode);
    if (!entry)
        return CString();
    CString path = entry->m_pSettings->GetSearchPath();
    // The user may have moved the book's CD-ROM to another drive.
    if (!path.IsEmpty() && GetDriveKind(path) == KIV_DRIVE_CDROM && !entry->m_strDataRoot.IsEmpty())
        path = entry->m_strDataRoot + path.Mid(3);
    return path;
}

CString CKivMapEngine::GetDataRoot() const
{
    const CKivCatalogEntry* entry = m_strAreaCode.IsEmpty() ? nullptr : EntryOf(m_pModule->GetBookShelf(), m_strAreaCode);
    return entry ? entry->m_strDataRoot : CString();
}

// The current layer is the book's first layer (by "defscale"), or when no
// layer has that scale, the first layer that has a block: a book whose
// first scale matches no layer still opens.
void CKivMapEngine::InitAreaView()
{
    m_layerCollect.ReleaseDispatch();
    m_layerCollect.AttachDispatch(m_pObjects->CreateLayerCollection(*this, m_pBook));
    RefreshLayerMenu(m_pContextMenu ? m_pContextMenu->GetPopupMenu() : nullptr, kKivFirstLayerCommand, m_pBook);

    m_pScroller.reset();
    m_pCurrentLayer = nullptr;
    if (m_pBook) {
        CKivLayer* first = m_pBook->m_pDefLayer;
        const CKivLayerBlock* block = first ? ShownBlock(*first) : nullptr;
        m_pCurrentLayer = block && block->m_pProjection ? first : FirstLayerWithBlock(*m_pBook);
    }
    const double scale = m_pCurrentLayer ? m_pCurrentLayer->m_dScale : kNoAreaScale;
    // The pixel resolution is the book's "pixel"; a book without one would
    // make every conversion divide by zero.
    const int resolution = m_pBook && m_pBook->m_nPixel > 0 ? static_cast<int>(m_pBook->m_nPixel) : kNoAreaResolution;
    m_pScroller = std::make_unique<CMapScroller>(m_pControl->GetWindow(), scale, resolution, m_dMagnify, nullptr,
                                                 nullptr);
    if (m_pCurrentLayer)
        SetScrollExtent(*m_pCurrentLayer);
    else
        m_pScroller->SetExtent(CDblRect());
    // The control's own settings, whichever way the area came: its host,
    // the script's area, another area a rectangle lies in, or a reload of
    // the module's shelf that another control set off.
    m_pScroller->SetBarsEnabled(m_pControl->GetScrollBar());
    SetMouseScroll(m_pControl->GetMouseScrollFlag());

    RECT client{0, 0, 0, 0};
    GetClientRect(client);
    m_pScroller->OnSize(0, client.right - client.left, client.bottom - client.top);
    CDblPoint start(0.0, 0.0);
    if (m_pCurrentLayer)
        LatLongToSheet(*m_pCurrentLayer, m_pBook->m_defPos, start);
    GetMapCoord()->ExchangeCenter(nullptr, start);
    m_pScroller->UpdateScrollBars();

    m_pCurrentPage = nullptr;
    UpdatePage();
}

// Page titles come from the page list; a page whose list gave none has an
// empty title.
void CKivMapEngine::UpdatePage()
{
    CKivPage* page = nullptr;
    RECT client;
    const CKivLayerBlock* block = GetCurrentBlock();
    const CMapCoord* mapper = GetMapCoord();
    if (m_pBook && block && mapper && GetClientRect(client)) {
        CDblPoint sheet;
        CDblPoint plane;
        mapper->LogToWorld(sheet, POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2});
        mapper->PlaneToWorld(plane, sheet);
        page = block->FindPage(plane);
    }
    if (page == m_pCurrentPage)
        return;
    const auto name = [](const CKivPage* p) { return p ? p->m_strName : CString(); };
    const auto title = [](const CKivPage* p) { return p ? p->m_strTitle : CString(); };
    CKivPage* const old = m_pCurrentPage;
    m_pCurrentPage = page;
    m_pControl->FirePageChanged(name(old), title(old), name(page), title(page));
}

void CKivMapEngine::SetSpecUse(const char* name)
{
    const CString wanted(name ? name : "");
    if (wanted == m_strSpecUse)
        return;
    m_strSpecUse = wanted;
    if (wanted != m_pModule->GetEditionName()) {
        m_pModule->SetEdition(wanted);
        m_pModule->ReloadSharedData();
        MakeMenuAndPalettes();
    }
    // A host may have set another edition from inside an event of the reload.
    m_bSpecialSearch = m_bSpecialDrive = m_strSpecUse == kSpecialEdition ? TRUE : FALSE;
}

void CKivMapEngine::SetVisibleText(LONG mode)
{
    m_nVisibleText = mode;
    if (mode == 1 || mode == 2)
        m_textList.SetHidden(mode == 2 ? TRUE : FALSE);
}

controlcore::CMapScrollerBase* CKivMapEngine::GetScrollerBase() const { return m_pScroller.get(); }

SHORT CKivMapEngine::GetPaletteID() const
{
    const CKivBookShelf* shelf = m_pModule->GetBookShelf();
    if (!shelf || !m_pCurrentPalette)
        return -1;
    for (size_t i = 0; i < shelf->m_palettes.size(); ++i)
        if (shelf->m_palettes[i].get() == m_pCurrentPalette)
            return static_cast<SHORT>(i);
    return -1;
}

BOOL CKivMapEngine::SetPaletteID(SHORT id)
{
    const CKivBookShelf* shelf = m_pModule->GetBookShelf();
    if (!shelf || id < 0 || static_cast<size_t>(id) >= shelf->m_palettes.size() ||
        shelf->m_palettes[static_cast<size_t>(id)].get() == m_pCurrentPalette)
        return FALSE;
    m_pCurrentPalette = shelf->m_palettes[static_cast<size_t>(id)].get();
    CWnd* window = m_pControl->GetWindow();
    if (window && window->GetSafeHwnd())
        window->Invalidate(TRUE);
    return TRUE;
}

LRESULT CKivMapEngine::OnIconProgress(WPARAM, LPARAM) { return 0; }

CMapCoord* CKivMapEngine::GetMapCoord() const
{
    return m_pScroller ? m_pScroller->GetMapCoord() : nullptr;
}

bool CKivMapEngine::GetClientRect(RECT& rect) const
{
    rect = RECT{0, 0, 0, 0};
    return m_pControl->GetClientRect(&rect) != FALSE;
}

void CKivMapEngine::Invalidate() const
{
    CWnd* window = m_pControl->GetWindow();
    if (window && window->GetSafeHwnd())
        window->Invalidate(FALSE);
}

} // namespace vstrnct2
