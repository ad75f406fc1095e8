// The add-on map-server scripts: the list file in the add-on folder, kept
// in title order with the scripts that exist, and the menu of the scripts
// (42713 upward, at most 16, the main frame's range).

#include "addonlist.h"
#include "kivdoc.h"
#include "mainframe.h"
#include "menubuilder.h"
#include "resourceids.h"

#include "foundation/environsettings.h"
#include "platform/files/atomicfile.h"
#include "platform/files/fileattributes.h"
#include "platform/files/nativepath.h"
#include "platform/files/wholefile.h"
#include "platform/text/cp932.h"
#include "platform/win/messagebox.h"

#include <filesystem>
#include <system_error>

using platform::text::Cp932Literal;

namespace {

// The add-on folder and the list file's path; empty when the settings name
// no folder or no list (a list at the root of a drive is no add-on list).
bool AddOnPaths(CString& folder, CString& listPath)
{
    try {
        const CEnvironSettings environment(AppIniFile());
        folder = environment.m_strAddonDirectory;
        if (folder.IsEmpty() || environment.m_strAddonListFile.IsEmpty())
            return false;
        listPath = folder + "\\" + environment.m_strAddonListFile;
        return true;
    } catch (const CException&) {
        return false;
    }
}

void TellPath(const char* format, const CString& path)
{
    CString message;
    message.Format(Cp932Literal(format).c_str(), path.GetString());
    AfxMessageBox(message, MB_ICONEXCLAMATION);
}

// The list as read; FALSE (told) when it exists but cannot be read. A
// missing list is made empty, with its folder.
bool ReadList(const CString& folder, const CString& listPath, AddOnList& list)
{
    const std::string native = platform::files::NativePath(listPath.str());
    std::string bytes;
    const int error = platform::files::ReadWholeFile(native, bytes);
    if (error == ENOENT) {
        std::error_code ignored;
        std::filesystem::create_directories(platform::files::NativePath(folder.str()), ignored);
        return true;
    }
    if (error != 0) {
        TellPath("%sがオープンできませんでした。", listPath);
        return false;
    }
    list = ParseAddOnList(bytes);
    return true;
}

} // namespace

void CKivDoc::LoadAddOnScripts(const CString& file, const CString& title)
{
    AddOnList list;
    CString folder, listPath;
    if (AddOnPaths(folder, listPath)) {
        const bool read = ReadList(folder, listPath, list);
        if (!file.IsEmpty())
            list[(title.IsEmpty() ? file : title).str()] = file.str();
        std::erase_if(list, [&](const auto& entry) {
            return GetFileAttributes(folder + "\\" + entry.second.c_str()) == INVALID_FILE_ATTRIBUTES;
        });
        // A list that could not be read is not written over: it loses nothing.
        if (read && platform::files::WriteFileAtomically(platform::files::NativePath(listPath.str()),
                                                         FormatAddOnList(list)) != 0)
            TellPath("%sに書き込めませんでした。", listPath);
    }
    BuildAddOnMenu(list);
}

void CKivDoc::BuildAddOnMenu(const AddOnList& list)
{
    m_addOnScripts.clear();
    CMainFrame* frame = GetMainFrame();
    CMenu* bar = frame ? frame->GetMenu() : nullptr;
    int pos = 0;
    CMenu* popup = bar ? FindSubMenuByCommand(bar, ID_ADDON_EDIT, pos) : nullptr;
    if (!popup && bar)
        popup = FindSubMenuByCommand(bar, ID_ADDON_NONE, pos);
    if (!popup)
        return;
    while (popup->GetMenuItemCount() > 0)
        popup->DeleteMenu(0, MF_BYPOSITION);
    const CString edit = Cp932Literal("ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの編集 ...").c_str();
    if (list.empty()) {
        popup->AppendMenu(MF_STRING | MF_GRAYED, ID_ADDON_NONE, edit);
    } else {
        popup->AppendMenu(MF_STRING, ID_ADDON_EDIT, edit);
        popup->AppendMenu(MF_SEPARATOR);
        UINT nID = ID_ADDON_FIRST;
        for (const auto& [scriptTitle, scriptFile] : list) {
            if (nID > ID_ADDON_LAST)
                break;
            popup->AppendMenu(MF_STRING, nID, scriptTitle.c_str());
            m_addOnScripts[nID++] = scriptFile.c_str();
        }
    }
    frame->DrawMenuBar();
}

BOOL CKivDoc::RunAddOnScript(UINT nID)
{
    const auto script = m_addOnScripts.find(nID);
    CString folder, listPath;
    if (script == m_addOnScripts.end() || !AddOnPaths(folder, listPath))
        return FALSE;
    CloseScript();
    return RunScript(folder + "\\" + script->second);
}

void CKivDoc::OnAddOnScript(UINT nID) { RunAddOnScript(nID); }
