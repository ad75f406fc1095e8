/*
 * Converts the add-on list between file bytes and a map of title to file name, and finds, reads
 * and writes its file. Parsing goes from bytes to lines to fields to entries, and the map is
 * filled from those entries. Reading hands back raw bytes for the caller to parse, while writing
 * takes the map and formats it itself.
 */
#include "addonlist.h"

#include "kivdoc.h"

#include "foundation/environsettings.h"
#include "platform/files/atomicfile.h"
#include "platform/files/nativepath.h"
#include "platform/files/wholefile.h"
#include "platform/text/cp932.h"
#include "platform/text/quotedfield.h"
#include "platform/text/textlines.h"
#include "platform/win/messagebox.h"

#include <cerrno>

using platform::text::QuotedFieldWhereNeeded;

namespace {

// The old reader split a line into at most 255 fields.
constexpr size_t kMaxFields = 255;

std::vector<std::string> Fields(std::string_view line)
{
    std::vector<std::string> fields;
    // One place is kept for the rest of the line: after 254 fields the loop ends, and what
    // remains, commas included, becomes field 255.
    while (fields.size() + 1 < kMaxFields) {
        std::string field;
        bool bLast = false;
        // A line that happens to begin with a quote, not the writer's, reads
        // as it always did.
        if (platform::text::TakeQuotedField(line, field, bLast)) {
            fields.push_back(std::move(field));
            // A quoted field that ends the line must return here, since the code after the loop
            // would append one more, empty field.
            if (bLast)
                return fields;
            continue;
        }
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos)
            break;
        fields.emplace_back(line.substr(0, comma));
        line.remove_prefix(comma + 1);
    }
    // The text after the last comma, or the whole line when it has none.
    fields.emplace_back(line);
    return fields;
}

} // namespace

std::vector<CAddOnScriptEntry> ParseAddOnEntries(std::string_view bytes)
{
    std::vector<CAddOnScriptEntry> entries;
    for (const std::string_view line : platform::text::TextLines(bytes)) {
        std::vector<std::string> fields = Fields(line);
        // Fields after the second are ignored: "a,b,c" gives title "a" and file "b".
        if (fields.size() >= 2)
            entries.push_back({std::move(fields[0]), std::move(fields[1])});
    }
    return entries;
}

AddOnList ParseAddOnList(std::string_view bytes)
{
    AddOnList list;
    // emplace leaves a title already present alone, which is what makes the first line win. Titles
    // count as the same when MbsCompare finds them equal.
    for (CAddOnScriptEntry& entry : ParseAddOnEntries(bytes))
        list.emplace(std::move(entry.title), std::move(entry.file));
    return list;
}

std::string FormatAddOnList(const AddOnList& list)
{
    std::string bytes;
    for (const auto& [title, file] : list)
        bytes += QuotedFieldWhereNeeded(title) + "," + QuotedFieldWhereNeeded(file) + "\r\n";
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
        // Set before the checks, so the caller's folder may have changed even when the result is
        // false; listPath is set only on success.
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
    // A missing file counts as read, so that a first list can be started without a message.
    if (error == 0 || error == ENOENT)
        return true;
    FileMessageBox("%sがオープンできませんでした。", listPath, MB_ICONEXCLAMATION);
    return false;
}

bool WriteAddOnListFile(const CString& listPath, const AddOnList& list)
{
    if (platform::files::WriteFileAtomically(platform::files::NativePath(listPath.str()), FormatAddOnList(list)) == 0)
        return true;
    FileMessageBox("%sに書き込めませんでした。", listPath, MB_ICONEXCLAMATION);
    return false;
}
