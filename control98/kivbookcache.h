#pragma once
// An area's book cache, the archive of its whole book that the control
// writes beside the area's INI file ("Kivbook.srl", named by the INI file's
// "serialfile"), so that the book is built from its description only once.
// The archive's first word tells the format: -1 the current one, anything
// else the old one, which is read once and replaced.
// User-interface thread only (the CD-ROM request is a message box).

#include <memory>

class CKivBook;
class CKivBookInfo;

namespace control98 {

// The book information of an area: from the cache when the INI file names
// one of the current format that can be read (a named cache that is gone
// is cleared from the INI file); otherwise the book is built from its
// description, after asking for the CD-ROM while a data folder on a CD-ROM
// drive is missing, and written to a new cache in place of a damaged one;
// where no cache can be written the INI file names none, and the book is
// built again next time. A cache of the old format is read whole, replaced
// by a new one and then deleted. Raises CINIFileException for the settings
// (cause 7 when the user cancels the CD-ROM request), and the file and
// archive exceptions of a description that cannot be read; a cache is
// never left half-written (foundation/kivbookarchiveload.h).
std::unique_ptr<CKivBookInfo> LoadBookInfo(const char* iniFile);

// The whole book of an area: from its cache, or built from its description
// when the INI file names none or it cannot be read (a damaged cache is
// replaced). Null when the settings or the description cannot be read,
// after printing "KivBook Serial in Exception" to the standard output.
std::unique_ptr<CKivBook> LoadBook(const char* iniFile);

} // namespace control98
