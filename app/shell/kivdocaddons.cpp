// The add-on map-server scripts: the list file in the add-on folder, kept
// in title order with the scripts that exist, and the menu of the scripts
// (42713 upward, at most 16, the main frame's range).

#include "addonlist.h"
#include "kivdoc.h"
#include "mainframe.h"
#include "menubuilder.h"
#include "resourceids.h"

#include "platform/files/fileattributes.h"
#include "platform/files/nativepath.h"
#include "platform/text/cp932.h"

#include <filesystem>
#include <system_error>

using platform::text::Cp932Literal;

namespace {

// The list as read; false (told) when it exists but cannot be read. A
// missing list is made empty, with its folder.
bool ReadList(const CString& folder, const CString& listPath, AddOnList& list)
{
    std::string bytes;
    if (!ReadAddOnListFile(listPath, bytes))
        return false;
    if (bytes.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(platform::files::NativePath(folder.str()), ignored);
    }
    list = ParseAddOnList(bytes);
    return true;
}

} // namespace

void CKivDoc::LoadAddOnScripts(const CString& file, const CString& title)
{
    AddOnList list;
    CString folder, listPath;
    if (AddOnListPaths(folder, listPath)) {
        const bool read = ReadList(folder, listPath, list);
        if (!file.IsEmpty())
            list[(title.IsEmpty() ? file : title).str()] = file.str();
        std::erase_if(list, [&](const auto& entry) {
            return GetFileAttributes(folder + "\\" + entry.second.c_str()) == INVALID_FILE_ATTRIBUTES;
        });
        // A list that could not be read is not written over: it loses nothing.
        if (read)
            WriteAddOnListFile(listPath, list);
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
    const CString setting = Cp932Literal("ｱﾄﾞｵﾝ ｽｸﾘﾌﾟﾄの設定 ...").c_str();
    if (list.empty()) {
        popup->AppendMenu(MF_STRING | MF_GRAYED, ID_ADDON_NONE, edit);
        popup->AppendMenu(MF_STRING, ID_ADDON_SETTING, setting);
    } else {
        popup->AppendMenu(MF_STRING, ID_ADDON_EDIT, edit);
        popup->AppendMenu(MF_STRING, ID_ADDON_SETTING, setting);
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
    if (script == m_addOnScripts.end() || !AddOnListPaths(folder, listPath))
        return FALSE;
    return RunScript(folder + "\\" + script->second);
}

void CKivDoc::OnAddOnScript(UINT nID) { RunAddOnScript(nID); }
