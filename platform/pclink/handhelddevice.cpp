/*
 * Answers the frames of the PC link from a folder on disk. Receive hands a frame to Answer and
 * then applies the faults that concern replies. Answer keeps the command of the last accepted
 * opening frame in m_openCode and takes a data frame only when its code matches; a matching data
 * frame uses the command up, so the next one needs a new opening frame. Both file commands end in
 * Store, which checks name and quota before it writes. Listings and totals are read from the
 * folder at each call, so no record of the files can go stale.
 */
#include "handhelddevice.h"

#include "platform/files/atomicfile.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace platform::pclink {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPrefixSize = 3;    // "F0:"
constexpr std::size_t kCableNameSize = 12;  // "zmap0000.PNG"
const char* const kCodes[] = {"FF", "FD", "DL", "LE"};

bool IsKnownCode(std::string_view code)
{
    for (const char* known : kCodes)
        if (code == known)
            return true;
    return false;
}

// "name.ext" as the handheld's 8 + 3 record fields.
std::string RecordName(const std::string& fileName)
{
    // The last dot parts name and extension, and without one the whole name fills the first field.
    // Longer parts are cut: "holiday01.jpeg" becomes "holiday0" and "jpe", so two files can give
    // the same record name.
    const std::size_t dot = fileName.rfind('.');
    std::string name = fileName.substr(0, dot).substr(0, 8);
    std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot + 1).substr(0, 3);
    name.resize(8, ' ');
    ext.resize(3, ' ');
    return name + ext;
}

// Names the folder holds while a file is being written.
bool IsTemporary(const std::string& fileName) { return fileName.starts_with("."); }

} // namespace

CHandheldDevice::CHandheldDevice(std::string folder, HandheldFaults faults)
    : m_folder(std::move(folder)), m_faults(faults)
{
}

std::optional<std::string> CHandheldDevice::Receive(std::string_view frame)
{
    // The command is carried out even when the handheld is silent: a file is stored and only the
    // reply is lost.
    std::string reply = Answer(frame);
    if (m_faults.silent || reply.empty())
        return std::nullopt;
    if (m_faults.cutRepliesTo >= 0 && reply.size() > static_cast<std::size_t>(m_faults.cutRepliesTo))
        reply.resize(static_cast<std::size_t>(m_faults.cutRepliesTo));
    return reply;
}

std::string CHandheldDevice::Answer(std::string_view frame)
{
    if (m_faults.switchedOff)
        return "ZZZ80";
    if (frame.size() < 3)
        return "DER";
    const std::string_view code = frame.substr(1, 2);
    if (frame[0] == 'C') {
        // An opening frame has exactly four bytes, as in "CFD" and a NUL. A bad one also cancels
        // the command opened before it.
        if (frame.size() != 4 || frame[3] != '\0' || !IsKnownCode(code)) {
            m_openCode.clear();
            return "DER";
        }
        m_openCode = code;
        return "DOK";
    }
    // A code is two characters here, so it never matches the empty m_openCode of a device with no
    // open command. A mismatch leaves the open command waiting.
    if (frame[0] != 'R' || code != m_openCode)
        return "ANG00";
    // Used up before the data is checked, so a refused data frame needs a new opening frame too.
    // The view in code points into the frame and survives this.
    m_openCode.clear();
    const std::string_view data = frame.substr(3);
    // Data shorter than a prefix gives a shorter view, which DriveFolder answers with an empty
    // path.
    const std::string_view prefix = data.substr(0, kPrefixSize);
    if (DriveFolder(prefix).empty())
        return "ANG00";
    // Receive turns the empty reply into no reply.
    if (code == "LE")
        return {};
    if (code == "FF")
        return "AFF" + List(prefix);
    const std::string_view rest = data.substr(prefix.size());
    if (code == "FD") {
        if (rest.size() < kCableNameSize)
            return "ANG00";
        return Store(prefix, rest.substr(0, kCableNameSize), rest.substr(kCableNameSize));
    }
    // "DL": name "|" length, then exactly that many bytes.
    const std::size_t bar = rest.find('|');
    if (bar == std::string_view::npos || bar == 0)
        return "ANG00";
    const std::string_view afterBar = rest.substr(bar + 1);
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(afterBar.data(), afterBar.data() + afterBar.size(), length);
    const std::size_t digits = static_cast<std::size_t>(end - afterBar.data());
    // The digits must announce just what follows them: for "5hello", digits is 1 and 6 - 1 equals
    // 5.
    if (error != std::errc() || afterBar.size() - digits != length)
        return "ANG00";
    return Store(prefix, rest.substr(0, bar), afterBar.substr(digits));
}

std::string CHandheldDevice::DriveFolder(std::string_view prefix) const
{
    if (prefix == "F0:")
        return m_folder + "/F0";
    if (prefix == "F1:")
        return m_folder + "/F1";
    return {};
}

std::string CHandheldDevice::List(std::string_view drive) const
{
    std::string records;
    std::error_code error;
    // With the error code, a folder that does not exist gives no entries, so a drive never written
    // to lists as a bare "AFF".
    for (const fs::directory_entry& entry : fs::directory_iterator(DriveFolder(drive), error)) {
        const std::string fileName = entry.path().filename().string();
        struct stat status {};
        if (IsTemporary(fileName) || ::stat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        std::tm local{};
        localtime_r(&status.st_mtime, &local);
        char fields[64] = {};
        std::snprintf(fields, sizeof fields, "A%10llu%04d%02d%02d%02d%02d%02d",
                      static_cast<unsigned long long>(status.st_size), local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        // 11 bytes of name and 25 of fields (1 + 10 + 14) make 36; the resize adds the 5 zero
        // bytes up to 41.
        std::string record = RecordName(fileName) + std::string(fields, 25);
        record.resize(kRecordSize, '\0');
        records += record;
    }
    return records;
}

std::uint64_t CHandheldDevice::StoredBytes() const
{
    std::uint64_t total = 0;
    std::error_code error;
    // Both drives count against one quota.
    for (const char* drive : {"/F0", "/F1"})
        for (const fs::directory_entry& entry : fs::directory_iterator(m_folder + drive, error))
            if (entry.is_regular_file(error))
                total += entry.file_size(error);
    return total;
}

std::string CHandheldDevice::Store(std::string_view drive, std::string_view name, std::string_view bytes) const
{
    const std::string fileName(name);
    // The name must be a single entry of the drive folder. One that starts with a dot is refused,
    // since List would take it for a temporary and leave it out.
    if (fileName.find('/') != std::string::npos || fileName.find('\0') != std::string::npos || fileName == "." ||
        fileName == ".." || IsTemporary(fileName))
        return "ANG00";
    // A file about to be replaced still counts: with a quota of 100 and 60 stored, 50 new bytes
    // are refused whatever their name.
    if (m_faults.quotaBytes && StoredBytes() + bytes.size() > m_faults.quotaBytes)
        return "ANG0C";
    const std::string folder = DriveFolder(drive);
    std::error_code error;
    fs::create_directories(folder, error);
    // A folder that could not be created shows up here as a failed write.
    if (platform::files::WriteFileAtomically(folder + "/" + fileName, bytes) != 0)
        return "ANG0C";
    return "AEX";
}

} // namespace platform::pclink
