#pragma once
// Writes the book's archive ("Kivbook.srl") as the system writes it at a
// book's first load: the book built by the system's own reader from the
// description in the folder, serialised by the system's own writer. The
// stored paths of the description are read through a drive table of the
// generator's own (a registry in a scratch folder, named by $KIV_REGISTRY
// while the archive is written), whose drive leads to the book's folder; the
// user's registry is never touched.

#include <string>

// Throws std::runtime_error naming what could not be read or written.
void WriteBookArchive(const std::string& folder, const std::string& storedRoot);
