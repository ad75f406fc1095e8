/*
 * Writes and removes the registry entries through which classes and type libraries are found. The
 * entry points build their key paths and texts, open a CRegistryTransaction, and then chain the
 * small writing helpers with && so that the first failure stops the rest. The helpers are not
 * handed the transaction, so it has to exist before the first write. Committed then turns the
 * outcome into the BOOL result, and leaving without a commit drops the changes.
 */
#include "registration.h"

#include "classesroot.h"

#include "platform/core/cstring.h"
#include "platform/registry/registry.h"
#include "platform/text/cp932.h"

#include <filesystem>
#include <string>

using platform::com::CreateClassesKey;
using platform::com::DeleteClassesTree;
using platform::com::GuidFromString;
using platform::com::GuidToString;
using platform::com::QueryClassesString;
using platform::com::SetClassesString;
using platform::registry::CRegistryTransaction;

namespace {

// "MAP.Map.1" without its version, or empty when it has none.
std::string VersionIndependent(const std::string& progID)
{
    // Only an all-digit part after the last dot counts as a version: "MAP.Map.1" gives "MAP.Map",
    // while "MAP.Map" gives empty because "Map" is not a number. A leading or trailing dot gives
    // empty too, so the result is never a ProgID with an empty part cut off.
    const size_t dot = progID.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == progID.size() ||
        progID.find_first_not_of("0123456789", dot + 1) != std::string::npos)
        return {};
    return progID.substr(0, dot);
}

// Both numbers are written in hexadecimal without padding: 1 and 0 give "1.0", 1 and 10 give
// "1.a". Registering and unregistering a type library both build the key with this function, so a
// changed format would no longer find existing keys.
std::string VersionText(WORD major, WORD minor)
{
    CString text;
    text.Format("%x.%x", major, minor);
    return text.str();
}

std::string StoredPath(const std::string& nativePath) { return platform::text::Utf8ToCp932(nativePath); }

// An empty currentVersion leaves out CurVer. The ProgID with a version is written that way, and
// only the version-independent one points on to it.
bool RegisterProgID(const std::string& progID, const std::string& typeName, const std::string& clsid,
                    const std::string& currentVersion)
{
    return SetClassesString(progID, nullptr, typeName) && SetClassesString(progID + "\\CLSID", nullptr, clsid) &&
           (currentVersion.empty() || SetClassesString(progID + "\\CurVer", nullptr, currentVersion));
}

// Removes a ProgID only while it names the class, which another module's
// later registration may have taken over.
bool UnregisterProgID(const std::string& progID, REFCLSID clsid)
{
    if (progID.empty())
        return true;
    // A ProgID without a CLSID value, or with another class's, is left alone and still counts as
    // success, so it does not stop the rest of an unregistration.
    const std::optional<std::string> named = QueryClassesString(progID + "\\CLSID");
    if (!named || GuidFromString(*named) != clsid)
        return true;
    return DeleteClassesTree(progID);
}

// Each entry point writes its values as one transaction: the registry file
// is written once, with all of them or (when one fails) none.
BOOL Committed(CRegistryTransaction& transaction, bool ok)
{
    // Commit runs only when every write succeeded, because && skips it otherwise.
    return ok && transaction.Commit() == ERROR_SUCCESS ? TRUE : FALSE;
}

// The class's key with its type name and its server, the module's file.
bool RegisterServer(const std::string& classKey, const CString& typeName, const std::string& path, int nRegFlags)
{
    return SetClassesString(classKey, nullptr, typeName.str()) &&
           SetClassesString(classKey + "\\InprocServer32", nullptr, path) &&
           (!(nRegFlags & afxRegApartmentThreading) ||
            SetClassesString(classKey + "\\InprocServer32", "ThreadingModel", "Apartment"));
}

} // namespace

BOOL AfxOleRegisterControlClass(REFCLSID clsid, LPCTSTR progID, UINT idTypeName, UINT idBitmap, int nRegFlags,
                                DWORD dwMiscStatus, REFGUID tlid, WORD wVerMajor, WORD wVerMinor,
                                COleModuleState& module)
{
    CString typeName;
    // The type name is loaded before the transaction starts, so a missing string ends the call
    // with no registry work done.
    if (!typeName.LoadString(module.GetModuleState(), idTypeName))
        return FALSE;
    const std::string classKey = "CLSID\\" + GuidToString(clsid);
    const std::string path = StoredPath(module.GetModulePath());
    const std::string progIDText = progID ? progID : "";
    const std::string independent = VersionIndependent(progIDText);
    const std::string clsidText = GuidToString(clsid);

    CRegistryTransaction transaction;
    // The values below the class key are texts, numbers included: the bitmap is the module path, a
    // comma and the decimal resource number, and MiscStatus\1 holds dwMiscStatus in decimal.
    bool ok = RegisterServer(classKey, typeName, path, nRegFlags) && CreateClassesKey(classKey + "\\Control") &&
              SetClassesString(classKey + "\\ToolboxBitmap32", nullptr, path + ", " + std::to_string(idBitmap)) &&
              SetClassesString(classKey + "\\MiscStatus", nullptr, "0") &&
              SetClassesString(classKey + "\\MiscStatus\\1", nullptr, std::to_string(dwMiscStatus)) &&
              SetClassesString(classKey + "\\TypeLib", nullptr, GuidToString(tlid)) &&
              SetClassesString(classKey + "\\Version", nullptr, VersionText(wVerMajor, wVerMinor));
    // A null or empty ProgID registers the class by identifier alone. "MAP.Map.1" writes two
    // ProgID keys, itself and "MAP.Map" with CurVer set to "MAP.Map.1"; a ProgID without a numeric
    // ending writes just its own.
    if (ok && !progIDText.empty()) {
        ok = SetClassesString(classKey + "\\ProgID", nullptr, progIDText) &&
             RegisterProgID(progIDText, typeName.str(), clsidText, {});
        if (ok && !independent.empty())
            ok = SetClassesString(classKey + "\\VersionIndependentProgID", nullptr, independent) &&
                 RegisterProgID(independent, typeName.str(), clsidText, progIDText);
    }
    return Committed(transaction, ok);
}

BOOL AfxOleRegisterPropertyPageClass(REFCLSID clsid, UINT idTypeName, int nRegFlags, COleModuleState& module)
{
    CString typeName;
    if (!typeName.LoadString(module.GetModuleState(), idTypeName))
        return FALSE;
    CRegistryTransaction transaction;
    return Committed(transaction, RegisterServer("CLSID\\" + GuidToString(clsid), typeName,
                                                 StoredPath(module.GetModulePath()), nRegFlags));
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR progID)
{
    const std::string progIDText = progID ? progID : "";
    CRegistryTransaction transaction;
    // Deleting the class key first does no harm to the ProgID checks, which read the CLSID below
    // the ProgID itself. An empty ProgID, or one without a version, makes the matching step
    // succeed without doing anything.
    const bool ok = DeleteClassesTree("CLSID\\" + GuidToString(clsid)) && UnregisterProgID(progIDText, clsid) &&
                    UnregisterProgID(VersionIndependent(progIDText), clsid);
    return Committed(transaction, ok);
}

BOOL AfxOleRegisterTypeLib(REFGUID tlid, LPCTSTR description, WORD wVerMajor, WORD wVerMinor,
                           COleModuleState& module)
{
    const std::string versionKey = "TypeLib\\" + GuidToString(tlid) + "\\" + VersionText(wVerMajor, wVerMinor);
    const std::filesystem::path file(module.GetModulePath());
    CRegistryTransaction transaction;
    // The file is entered under 0\linux, the language-neutral entry for this platform, and its
    // folder becomes HELPDIR. A null description is stored as empty text.
    const bool ok = SetClassesString(versionKey, nullptr, description ? description : "") &&
                    SetClassesString(versionKey + "\\0\\linux", nullptr, StoredPath(file.string())) &&
                    SetClassesString(versionKey + "\\FLAGS", nullptr, "0") &&
                    SetClassesString(versionKey + "\\HELPDIR", nullptr, StoredPath(file.parent_path().string()));
    return Committed(transaction, ok);
}

BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD wVerMajor, WORD wVerMinor)
{
    const std::string libraryKey = "TypeLib\\" + GuidToString(tlid);
    CRegistryTransaction transaction;
    // Only this version's subtree is deleted; returning here leaves the transaction uncommitted.
    if (!DeleteClassesTree(libraryKey + "\\" + VersionText(wVerMajor, wVerMinor)))
        return FALSE;
    // The library's key goes with its last version; while other versions
    // remain below it, the registry refuses.
    const LONG deleted = RegDeleteKey(HKEY_CLASSES_ROOT, libraryKey.c_str());
    // Access denied means that other versions still lie below the key, and not found means that it
    // is already gone. Both are normal outcomes, so the version's removal is still committed; any
    // other code abandons it.
    return Committed(transaction,
                     deleted == ERROR_SUCCESS || deleted == ERROR_ACCESS_DENIED || deleted == ERROR_FILE_NOT_FOUND);
}
