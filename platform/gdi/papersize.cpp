#include "papersize.h"

namespace {

struct CPaperCode {
    short code;
    QPageSize::PageSizeId pageSize;
};

// The Japanese B sizes of the old platform (B5 182 x 257 mm) are JIS B5;
// its B4 (250 x 354 mm) is nearest the ISO one.
constexpr CPaperCode kPaperCodes[] = {
    {1, QPageSize::Letter}, {5, QPageSize::Legal}, {8, QPageSize::A3},  {9, QPageSize::A4},
    {10, QPageSize::A4},    {11, QPageSize::A5},   {12, QPageSize::B4}, {13, QPageSize::JisB5},
};

} // namespace

QPageSize::PageSizeId PageSizeOfPaperCode(short paperCode)
{
    for (const CPaperCode& entry : kPaperCodes)
        if (entry.code == paperCode)
            return entry.pageSize;
    return QPageSize::Custom;
}

short PaperCodeOfPageSize(QPageSize::PageSizeId pageSize)
{
    for (const CPaperCode& entry : kPaperCodes)
        if (entry.pageSize == pageSize)
            return entry.code;
    return 0;
}
