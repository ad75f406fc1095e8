/*
 * Keeps the lines of list and combo boxes in column 0 of a Qt model, three values to a row: the
 * text Qt shows, the same text as bytes, and the item data. InsertLine writes all three; reading,
 * sorting and searching go through LineText, so they compare the bytes where a row has them.
 */
#include "controllines.h"

#include "platform/text/mbchar.h"
#include "platform/text/qtext.h"

#include <QtCore/QAbstractItemModel>

#include <algorithm>

namespace {

constexpr int kDataRole = Qt::UserRole;
constexpr int kTextRole = Qt::UserRole + 1;

} // namespace

int LineCount(const QAbstractItemModel* model) { return model->rowCount(); }

CString LineText(const QAbstractItemModel* model, int line)
{
    const QModelIndex index = model->index(line, 0);
    if (!index.isValid())
        return {};
    // The bytes come first because they are exactly what the caller gave; converting the shown
    // text back is the fallback for rows without them.
    const QVariant bytes = model->data(index, kTextRole);
    if (bytes.isValid())
        return CString(bytes.toByteArray().toStdString());
    return CString(platform::text::FromQString(model->data(index, Qt::DisplayRole).toString()));
}

int InsertLine(QAbstractItemModel* model, int line, const char* text)
{
    line = std::clamp(line, 0, model->rowCount());
    if (!model->insertRow(line))
        return -1;
    const QModelIndex index = model->index(line, 0);
    const QByteArray bytes(text ? text : "");
    model->setData(index, platform::text::ToQString(bytes.toStdString()), Qt::DisplayRole);
    model->setData(index, bytes, kTextRole);
    model->setData(index, qulonglong{0}, kDataRole);
    return line;
}

int SortedLine(const QAbstractItemModel* model, const char* text)
{
    const std::string_view wanted(text ? text : "");
    int line = 0;
    // Passing equal lines keeps them in order of arrival: adding C to A, C, D gives 2. The scan
    // stops at the first greater line, so it relies on the lines being sorted already.
    while (line < model->rowCount() && platform::text::MbsCompare(LineText(model, line).view(), wanted) <= 0)
        ++line;
    return line;
}

DWORD_PTR LineData(const QAbstractItemModel* model, int line)
{
    return static_cast<DWORD_PTR>(model->data(model->index(line, 0), kDataRole).toULongLong());
}

void SetLineData(QAbstractItemModel* model, int line, DWORD_PTR data)
{
    model->setData(model->index(line, 0), static_cast<qulonglong>(data), kDataRole);
}

int FindLineExact(const QAbstractItemModel* model, int nStart, const char* text)
{
    const int count = model->rowCount();
    const std::string_view wanted(text ? text : "");
    // With 5 lines and nStart 2 the search visits 3, 4, 0, 1, 2, so the start line itself comes
    // last. With nStart 4, first is 5 and the remainder brings it to 0. An empty model never
    // enters the loop, so nothing is divided by zero.
    const int first = nStart < 0 || nStart >= count ? 0 : nStart + 1;
    for (int k = 0; k < count; ++k) {
        const int line = (first + k) % count;
        if (platform::text::MbsCompareNoCase(LineText(model, line).view(), wanted) == 0)
            return line;
    }
    return -1;
}
