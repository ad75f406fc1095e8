#include "kivcontrolmodule.h"

#include "kivcollections.h"

#include "control/engine/kivareaholder.h"
#include "control/engine/kivbookcatalog.h"
#include "control/engine/kivbookshelf.h"

#include "foundation/cutoutindex.h"
#include "foundation/environsettings.h"
#include "foundation/inifile.h"
#include "foundation/insertmediadlg.h"
#include "foundation/kivbook.h"

#include "platform/win/messages.h"

#include <algorithm>
#include <cstring>

namespace vstrnct2 {

namespace {

constexpr UINT IDS_REG_INIFILE = 501;
constexpr UINT IDS_REG_INSTALLATION = 505;   // "SOFTWARE\KORU\KIV20"
constexpr UINT IDS_REG_DIRECTORIES = 506;
constexpr UINT IDS_USERAREA_INIFILE = 508;   // "Kiv.ini"
constexpr UINT IDS_REG_EDITION_SUBKEY = 510;
constexpr UINT IDS_REG_OTHER_INSTALLATION = 511;  // "SOFTWARE\KORU\KIV30"

struct CEdition {
    LONG id;
    const char* name;
};

// The edition 1 reads its own subkey of the installation, else the other
// installation, whose books it then merges in.
constexpr CEdition kEditions[] = {{0, ""}, {1, "WGZM23"}};
constexpr LONG kMergingEdition = 1;

CString String(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

// Every holder's area closed at the first, and reopened at the last, of
// nested changes; holders are called from a copy of the list, since a
// holder may come or go meanwhile.
class CKivControlModule::CAreasClosed {
public:
    explicit CAreasClosed(CKivControlModule& module) : m_module(module)
    {
        if (m_module.m_nAreasClosed++ == 0)
            for (CKivAreaHolder* holder : std::vector(m_module.m_holders))
                holder->CloseArea();
    }
    ~CAreasClosed()
    {
        if (--m_module.m_nAreasClosed == 0)
            for (CKivAreaHolder* holder : std::vector(m_module.m_holders))
                holder->ReopenArea();
    }
    CAreasClosed(const CAreasClosed&) = delete;
    CAreasClosed& operator=(const CAreasClosed&) = delete;

private:
    CKivControlModule& m_module;
};

CKivControlModule::CKivControlModule(COleModuleState& module) : COleControlModule(module) {}

CKivControlModule::~CKivControlModule() = default;

BOOL CKivControlModule::InitInstance()
{
    const BOOL initialised = COleControlModule::InitInstance();
    m_bSharedDataBuilt = FALSE;
    m_nEdition = 0;
    m_pBookShelf.reset();
    m_pMediaDlg.reset();
    m_nIconDataReady = RegisterWindowMessage("WM_ICONDATAREADY");
    m_nIconProgress = RegisterWindowMessage("WM_ICONPROGRESS");
    return initialised;
}

int CKivControlModule::ExitInstance()
{
    FreeSharedData();
    return COleControlModule::ExitInstance();
}

// 1. Edition 1: the installation's subkey of the edition, else the other
//    installation, then the other installation's books merged in.
// 2. Otherwise, or when that read nothing: the installation.
// 3. The user area list of the installation in place of the user's books;
//    with edition 1 the other installation's list merged in. A list that
//    cannot be read leaves the user's books as far as they came.
BOOL CKivControlModule::InitSharedData()
{
    if (m_bSharedDataBuilt)
        return FALSE;
    const CString group = String(IDS_REG_DIRECTORIES);
    const CString value = String(IDS_REG_INIFILE);
    if (m_nEdition == kMergingEdition) {
        if (BuildShelf(String(IDS_REG_INSTALLATION), group, value, String(IDS_REG_EDITION_SUBKEY)) ||
            BuildShelf(String(IDS_REG_OTHER_INSTALLATION), group, value, nullptr))
            MergeInstalled();
    }
    if (!m_pBookShelf && !BuildShelf(String(IDS_REG_INSTALLATION), group, value, nullptr))
        return FALSE;
    LoadInstallationUserAreas(IDS_REG_INSTALLATION, FALSE);
    if (m_nEdition == kMergingEdition)
        LoadInstallationUserAreas(IDS_REG_OTHER_INSTALLATION, TRUE);
    m_pMediaDlg = std::make_unique<CInsertMediaDlg>(nullptr);
    m_bSharedDataBuilt = TRUE;
    return TRUE;
}

void CKivControlModule::LoadInstallationUserAreas(UINT keyId, BOOL merge)
{
    try {
        CString iniPath;
        ReadRegistryString(String(keyId), String(IDS_REG_INIFILE), iniPath);
        CString list;
        if (!iniPath.IsEmpty())
            list = CEnvironSettings(iniPath).m_strCutFile;
        LoadUserAreas(*m_pBookShelf->m_pAdded, list, merge);
    } catch (const CException&) {
        // The user's books stay as far as they came.
    }
}

void CKivControlModule::FreeSharedData()
{
    if (!m_bSharedDataBuilt)
        return;
    m_pMediaDlg.reset();
    // A collection a host keeps lists nothing of a shelf that went.
    CKivUserAreaCollection::ShelfGone(m_pBookShelf.get());
    m_pBookShelf.reset();
    ++m_nShelfSerial;
    m_bSharedDataBuilt = FALSE;
}

void CKivControlModule::ReloadSharedData()
{
    const CAreasClosed closed(*this);
    FreeSharedData();
    InitSharedData();
}

void CKivControlModule::SetEdition(const char* name)
{
    for (const CEdition& edition : kEditions) {
        if (std::strcmp(edition.name, name) == 0) {
            m_nEdition = edition.id;
            return;
        }
    }
}

CString CKivControlModule::GetEditionName() const
{
    for (const CEdition& edition : kEditions)
        if (edition.id == m_nEdition)
            return edition.name;
    return kEditions[0].name;
}

CKivBook* CKivControlModule::OpenBook(const char* code)
{
    if (!m_pBookShelf)
        return nullptr;
    try {
        return m_pBookShelf->OpenBook(code);
    } catch (const CException&) {
        return nullptr;
    }
}

BOOL CKivControlModule::ReleaseBook(const char* code)
{
    return m_pBookShelf ? m_pBookShelf->CloseBook(code) : FALSE;
}

void CKivControlModule::AddAreaHolder(CKivAreaHolder* holder) { m_holders.push_back(holder); }

void CKivControlModule::RemoveAreaHolder(CKivAreaHolder* holder)
{
    const auto found = std::find(m_holders.begin(), m_holders.end(), holder);
    if (found != m_holders.end())
        m_holders.erase(found);
}

void CKivControlModule::CloseNotice()
{
    if (m_pMediaDlg && m_pMediaDlg->GetSafeHwnd() && m_pMediaDlg->IsWindowVisible())
        m_pMediaDlg->PostMessage(WM_CLOSE);
}

BOOL CKivControlModule::BuildShelf(const char* keyPath, const char* group, const char* valueName, const char* subKey)
{
    try {
        CString path(keyPath);
        if (subKey && *subKey)
            path += CString("\\") + subKey;
        CString iniPath;
        ReadRegistryString(path, valueName, iniPath);
        if (!m_pBookShelf)
            m_pBookShelf = std::make_unique<CKivBookShelf>(keyPath, group, valueName, subKey);
        else
            m_pBookShelf->LoadEnvironment(iniPath);
        return TRUE;
    } catch (const CException&) {
        return FALSE;
    }
}

void CKivControlModule::LoadUserAreas(CKivBookCatalog& catalogue, const char* listFile, BOOL merge)
{
    const CAreasClosed closed(*this);
    CStringArray before;
    catalogue.CopyNames(before);
    // A user-area collection a host holds lets go of an area the load took
    // off the shelf, also when the list cannot be read.
    struct CTellCollections {
        ~CTellCollections()
        {
            if (!shelf || &catalogue != shelf->m_pAdded.get())
                return;
            for (const CString& code : before)
                if (!catalogue.Find(code))
                    CKivUserAreaCollection::LeftShelf(shelf, code);
        }
        const CKivBookShelf* shelf;
        const CKivBookCatalog& catalogue;
        const CStringArray& before;
    } tell{m_pBookShelf.get(), catalogue, before};
    if (!merge)
        for (const CString& code : before)
            catalogue.RemoveEntry(code);
    for (const CCutOutIndexEntry& area : ReadCutOutIndex(listFile, String(IDS_USERAREA_INIFILE))) {
        if (merge)
            catalogue.RemoveEntry(area.m_strName);
        catalogue.AddEntry(area.m_strName, area.m_strIniFile);
    }
}

void CKivControlModule::MergeInstalled()
{
    const CAreasClosed closed(*this);
    CKivBookCatalog other;
    other.Build(String(IDS_REG_OTHER_INSTALLATION), String(IDS_REG_DIRECTORIES), String(IDS_REG_INIFILE));
    CStringArray codes;
    other.CopyNames(codes);
    for (const CString& code : codes)
        m_pBookShelf->m_pInstalled->MoveEntry(other, code);
}

CKivControlModule* GetControlModule() { return static_cast<CKivControlModule*>(AfxGetControlModule()); }

} // namespace vstrnct2
