#pragma once
// The book's text description, from which a book is built when it has no
// usable archive: the INI file (section "kivbook" for the book, "environ"
// for the lists' names), the layer list or the layer group list, the map
// list (the layer list's file read a second time) and one page list per
// layer block. Only lines that begin with a decimal digit count; the reader
// itself is CKivBook's INI constructor with its list readers.
//
// The lists are read line by line as the system always read them: at most
// 255 bytes a line (511 in the map list's pass), a longer line going on as
// a line of its own.

#include "platform/core/wintypes.h"

#include <memory>

class CINIFile;
class CKivBook;

// Where a book being built reports how far the map list has got: the
// start-up window's progress bar in the program, nothing in tests. The
// program's reporter sends its window message 0x446 (the user messages'
// base plus 70) with the percentage as wParam and 0 as lParam.
class CKivBookProgress {
public:
    virtual ~CKivBookProgress() = default;
    // After each block built: 100 times the blocks so far, divided by the
    // map list's digit lines (a whole-number percentage).
    virtual void OnMapListProgress(int percent) = 0;
};

// The number of lines of the list that begin with a digit. A list that
// cannot be opened raises the file exception of the opening.
int CountListLines(const char* path);

// The book of the INI file built from its description. When its images
// lie on a CD-ROM drive and their folder is not there, the user is asked to
// insert the disc (a Retry/Cancel message box, which tests answer) until it
// is; Cancel raises CINIFileException (cause 7, the INI path). Raises what
// building the book raises.
std::unique_ptr<CKivBook> BuildBookAwaitingDisc(const CINIFile& ini, const char* iniPath);
