#include "addonlist.h"

#include "kivdoc.h"

#include "foundation/environsettings.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"
#include "platform/files/wholefile.h"
#include "platform/text/cp932.h"
#include "platform/text/textlines.h"
#include "platform/win/messagebox.h"

#include <cerrno>

namespace {

// The old reader split a line into at most 255 fields.
constexpr size_t kMaxFields = 255;

std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < kMaxFields) {
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            break;
        fields.push_back(line.substr(0, comma));
        line.remove_prefix(comma + 1);
    }
    fields.push_back(line);
    return fields;
}

void TellPath(const char* format, const CString& path)
{
    CString message;
    message.Format(platform::text::Cp932Literal(format).c_str(), path.GetString());
    AfxMessageBox(message, MB_ICONEXCLAMATION);
}

} // namespace

std::vector<CAddOnScriptEntry> ParseAddOnEntries(std::string_view bytes)
{
    std::vector<CAddOnScriptEntry> entries;
    for (const std::string_view line : platform::text::TextLines(bytes)) {
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.size() >= 2)
            entries.push_back({std::string(fields[0]), std::string(fields[1])});
    }
    return entries;
}

AddOnList ParseAddOnList(std::string_view bytes)
{
    AddOnList list;
    for (CAddOnScriptEntry& entry : ParseAddOnEntries(bytes))
        list.emplace(std::move(entry.title), std::move(entry.file));
    return list;
}

std::string FormatAddOnList(const AddOnList& list)
{
    std::string bytes;
    for (const auto& [title, file] : list)
        bytes += title + "," + file + "\r\n";
    return bytes;
}

CString AddOnFolder()
{
    try {
        return CEnvironSettings(AppIniFile()).m_strAddonDirectory;
    } catch (const CException&) {
        return CString();
    }
}

bool AddOnListPaths(CString& folder, CString& listPath)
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

bool ReadAddOnListFile(const CString& listPath, std::string& bytes)
{
    const int error = platform::files::ReadWholeFile(platform::files::NativePath(listPath.str()), bytes);
    if (error == 0 || error == ENOENT)
        return true;
    TellPath("%sがオープンできませんでした。", listPath);
    return false;
}

bool WriteAddOnListFile(const CString& listPath, const AddOnList& list)
{
    if (platform::files::WriteFileAtomically(platform::files::NativePath(listPath.str()), FormatAddOnList(list)) == 0)
        return true;
    TellPath("%sに書き込めませんでした。", listPath);
    return false;
}
