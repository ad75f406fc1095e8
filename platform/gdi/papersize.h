#pragma once
// The old platform's printer paper codes (DMPAPER_*) and Qt's page sizes,
// one table both ways. Pure functions.

#include <QPageSize>

// The page size of a paper code; QPageSize::Custom for a code not in the
// table.
QPageSize::PageSizeId PageSizeOfPaperCode(short paperCode);
// The first paper code of a page size; 0 for one not in the table.
short PaperCodeOfPageSize(QPageSize::PageSizeId pageSize);
