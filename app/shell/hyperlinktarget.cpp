/*
 * Recognises and takes apart the texts by which other programs and the map's own links point into
 * this program. SplitHyperlinkArgument gets the location out of a start argument, and
 * IsLinkLocation tells whether such a location is complete enough to name a place. The checks work
 * on the text alone and do not look whether a file exists.
 */
#include "hyperlinktarget.h"

#include "app/overlays/linktext.h"
#include "platform/core/cnumbers.h"
#include "platform/files/pathparts.h"
#include "platform/text/cp932.h"
#include "platform/text/mbchar.h"
#include "platform/text/qtext.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QUrl>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr char kTargetName[] = "Kiv.rdd";
constexpr size_t kMaxFriendlyChars = 127;

bool EndsWithNoCase(std::string_view text, std::string_view end)
{
    // The size is compared first, so the subtraction cannot wrap around for a short text.
    return text.size() >= end.size() &&
           platform::text::MbsCompareNoCase(text.substr(text.size() - end.size()), end) == 0;
}

bool IsAngle(const std::string& field)
{
    int degrees = 0, minutes = 0, consumed = 0;
    double seconds = 0;
    // %n stores how many characters were read and is not counted in the 3. Only blanks may follow:
    // "35/41/22.5 " passes, "35/41/22.5N" does not.
    return platform::numbers::Sscanf(field.c_str(), "%d/%d/%lf%n", &degrees, &minutes, &seconds, &consumed) == 3 &&
           field.find_first_not_of(' ', static_cast<size_t>(consumed)) == std::string::npos;
}

} // namespace

CString HyperlinkTargetFile()
{
    const QString folder = QCoreApplication::applicationDirPath();
    return platform::text::FromQString(QDir(folder).filePath(kTargetName)).c_str();
}

BOOL SplitHyperlinkArgument(const CString& argument, CString& location)
{
    const std::string_view text = argument.view();
    if (text.substr(0, 5) == "file:") {
        const QUrl url(platform::text::ToQString(text), QUrl::TolerantMode);
        if (!url.isValid() || !url.isLocalFile() || !EndsWithNoCase(url.path().toStdString(), ".rdd"))
            return FALSE;
        // The fragment is percent-decoded: "#a%2Fb" gives "a/b". A refused argument leaves the
        // location untouched.
        location = platform::text::FromQString(url.fragment(QUrl::FullyDecoded)).c_str();
        return TRUE;
    }
    // Another program's URL names no file of this one.
    const size_t hash = text.find('#');
    // Only the part before the first '#' is tested, so a location may itself contain "://".
    const std::string_view path = text.substr(0, hash);
    if (path.find("://") != std::string_view::npos || !EndsWithNoCase(path, ".rdd"))
        return FALSE;
    // Later '#' characters belong to the location: "Kiv.rdd#a#b" gives "a#b".
    location = hash == std::string_view::npos ? CString() : CString(text.substr(hash + 1));
    return TRUE;
}

BOOL IsOwnHyperlinkTarget(const CString& target)
{
    // The folder does not count, so a file of this name anywhere is taken as the program's own.
    return platform::text::MbsCompareNoCase(platform::files::FileNameOf(target.view()), kTargetName) == 0;
}

BOOL IsLinkLocation(const CString& location)
{
    const std::array<std::string, 5> fields = SplitLinkText(location.view());
    const std::string& scale = fields[2];
    // The order matters: at most nine digits, and digits only, are ensured before std::stol, which
    // would throw on other text or on overflow; 999999999 still fits a 32-bit long. The title in
    // field 0 may be empty.
    return !fields[1].empty() && !scale.empty() && scale.size() <= 9 &&
           scale.find_first_not_of("0123456789") == std::string::npos && std::stol(scale) > 0 &&
           IsAngle(fields[3]) && IsAngle(fields[4]);
}

CString CutFriendlyName(const CString& name)
{
    const std::string_view text = name.view();
    size_t end = 0;
    // Counts characters but adds up bytes: 130 double-byte characters are cut to 127, which is 254
    // bytes. The std::min below covers a text that ends in the middle of a character.
    for (size_t chars = 0; end < text.size() && chars < kMaxFriendlyChars; ++chars)
        end += platform::text::CharBytesAt(text, end);
    return CString(text.substr(0, std::min(end, text.size())));
}
