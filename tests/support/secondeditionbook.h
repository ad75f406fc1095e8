#pragma once
// Books as the second-edition control reads them, on a machine of the
// test's own: an INI file naming its archive (of the current format, with
// the title and no layers) and the search values its version requires.

#include "support/kivbookbytes.h"
#include "support/kivfiles.h"
#include "support/testmachine.h"

#include <string>

// The values a book of version 2.1 must have, and a version 3 book's.
inline constexpr const char* kSearchFiles = "searchfile=C:\\MAP\\Search.dat\r\ninternetlist=C:\\MAP\\Net.Lst\r\n"
                                            "internetgenre=C:\\MAP\\Genre.Lst\r\n";
inline constexpr const char* kSearchDatabase = "searchdbfile=C:\\MAP\\Search.mdb\r\n";

// The book in the folder ("C:\A"), its INI file "Kiv.ini" beside its
// archive and images folder; environ holds further values of "environ".
// Returns the INI file's stored path.
inline std::string SecondEditionBook(const TestMachine& machine, const std::string& folder, const std::string& title,
                                     const std::string& environ = kSearchFiles, const std::string& version = "2.1")
{
    const std::string ini = folder + "\\Kiv.ini";
    machine.Write(ini, "[kivbook]\r\nversion=" + version + "\r\ntitle=" + title + "\r\n[environ]\r\nserialfile=" +
                           folder + "\\Kivbook.srl\r\nblrpath=" + folder + "\\BLR\r\n" + environ);
    BookBytes book;
    book.title = title;
    machine.Write(folder + "\\Kivbook.srl", AsText(BookArchiveWriter().Format2(book)));
    return ini;
}
