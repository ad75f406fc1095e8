#pragma once
// A book loaded through its archive ("Kivbook.srl" beside its INI file,
// named by the INI file's "serialfile"), as the program's catalogue and the
// map control's both load it. The archive spares building the book from its
// text description; since the description is what the archive was made
// from, an archive that is damaged or cannot be read only costs a rebuild:
// the book is built from its description and the archive written anew,
// through a temporary file, in place of the bad one. Where nothing may be
// written (a read-only medium) the book is built from its description each
// time and nothing else changes. User-interface thread only (the CD-ROM
// request is a message box).

#include "platform/core/cstring.h"

#include <functional>
#include <memory>

class CINIFile;
class CKivBook;
class CKivBookInfo;

// Stores the archive's path as the book's "serialfile" setting; an empty
// path clears it. The loaders take the setting's value as a copy, since
// this changes it.
using RecordBookArchive = std::function<void(const char* path)>;

// The book's description: from its archive when that is of the current
// format; else the whole book, read from an archive of the old format or
// built from its description (asking for the CD-ROM that holds its
// images), is written as "Kivbook.srl" beside the INI file, and an old
// archive of another name deleted once its successor is in place. A named
// archive that no longer exists is cleared. Raises CINIFileException
// (cause 7 when the user declines to insert the CD-ROM) and what building
// the book raises; a damaged or unreadable archive raises nothing.
std::unique_ptr<CKivBookInfo> LoadBookInfoThroughArchive(const CINIFile& settings, const char* iniPath,
                                                         CString archivePath, const RecordBookArchive& record);

// The whole book: from its archive, or built from its description when it
// has none (one that could not be written) or it cannot be read; a damaged
// archive is then replaced. Raises what building the book raises.
std::unique_ptr<CKivBook> LoadBookThroughArchive(const CINIFile& settings, const char* iniPath,
                                                 CString archivePath, const RecordBookArchive& record);
