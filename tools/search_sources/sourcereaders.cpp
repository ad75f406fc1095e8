/*
 * Turns JSON, JSON wrapped in a JavaScript call, and two binary layouts into vectors and maps of
 * strings and numbers. Each reader loads a file whole through ReadWhole, then parses it with
 * ParseJson or picks values out by offset with ReadAt. The readers share no state and can be
 * called in any order. Their checks throw part-way through, so a caller never receives a
 * half-filled result.
 */
#include "sourcereaders.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

// Qt reports a parse failure as a null document. JSON of the wrong top-level kind still passes
// here, and array() or object() on it then gives an empty container.
QJsonDocument ParseJson(const QByteArray& bytes, const QString& path)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (document.isNull())
        throw std::runtime_error(path.toStdString() + ": " + error.errorString().toStdString());
    return document;
}

// Copies with memcpy because the offset need not be aligned for T. The bytes are taken in the
// host's order, so little-endian files need a little-endian host.
template <typename T>
T ReadAt(const QByteArray& bytes, qsizetype at, const QString& path)
{
    // The negative test matters to callers that count back from the end: a 3-byte file asked for
    // its last 4 bytes gives an offset of -1.
    if (at < 0 || at + static_cast<qsizetype>(sizeof(T)) > bytes.size())
        throw std::runtime_error(path.toStdString() + ": truncated");
    T value;
    std::memcpy(&value, bytes.constData() + at, sizeof(T));
    return value;
}

} // namespace

std::vector<PostalRow> ReadJpostalRows(const QString& folder)
{
    std::vector<PostalRow> rows;
    const QDir dir(folder);
    const QStringList files = dir.entryList({"[0-9][0-9][0-9].json"}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw std::runtime_error("no postal files in " + folder.toStdString());
    for (const QString& name : files) {
        const QString path = dir.filePath(name);
        const QByteArray script = ReadWhole(path);
        // jQuery_jpostal_callback([...]);
        const qsizetype open = script.indexOf('('), close = script.lastIndexOf(')');
        if (open < 0 || close <= open)
            throw std::runtime_error(path.toStdString() + ": not a postal callback");
        for (const QJsonValue& value : ParseJson(script.mid(open + 1, close - open - 1), path).array()) {
            const QJsonArray fields = value.toArray();
            // Field 8 is the highest one read below. An element that is not an array converts to
            // an empty one and is stopped here too.
            if (fields.size() < 9)
                throw std::runtime_error(path.toStdString() + ": short row");
            // The code's first character is dropped, which leaves the seven digits PostalRow
            // promises.
            rows.push_back({fields[0].toString().mid(1), fields[1].toString(), fields[2].toString(),
                            fields[3].toString(), fields[8].toString()});
        }
    }
    return rows;
}

std::map<QString, std::pair<QString, QString>> ReadZipcodeLookupMaster(const QString& file, const char* member)
{
    std::map<QString, std::pair<QString, QString>> entries;
    // A missing member, or one that is not an object, becomes an empty table here and is caught by
    // the check after the loop.
    const QJsonObject table = ParseJson(ReadWhole(file), file).object().value(member).toObject();
    for (auto it = table.begin(); it != table.end(); ++it) {
        const QJsonArray pair = it.value().toArray();
        // at() past the end yields an undefined value, so a short pair gives empty strings and
        // does not throw.
        entries[it.key()] = {pair.at(0).toString(), pair.at(1).toString()};
    }
    if (entries.empty())
        throw std::runtime_error(file.toStdString() + ": no \"" + member + "\" entries");
    return entries;
}

std::vector<GeoNamesPlace> ReadGeoNamesPlaces(const QString& file)
{
    const QByteArray bytes = ReadWhole(file);
    // A serialised array of variable-sized records: the records, each at a
    // multiple of 8, then the end offset of each record (32 bits), the last
    // of which is where the offsets begin.
    const qsizetype table = ReadAt<quint32>(bytes, bytes.size() - 4, file);
    if (table > bytes.size() || (bytes.size() - table) % 4 != 0)
        throw std::runtime_error(file.toStdString() + ": not a compiled place list");
    std::vector<GeoNamesPlace> places;
    qsizetype begin = 0;
    for (qsizetype entry = table; entry < bytes.size(); entry += 4) {
        const qsizetype end = ReadAt<quint32>(bytes, entry, file);
        // Offsets must not run backwards or reach into the offset table, since the string search
        // below relies on both bounds.
        if (end < begin || end > table)
            throw std::runtime_error(file.toStdString() + ": a record out of bounds");
        qsizetype at = begin;
        QString strings[7];
        for (QString& text : strings) {
            const qsizetype stop = bytes.indexOf('\0', at);
            // A terminator at or beyond the record's end belongs to later data, so the record
            // holds fewer than seven strings.
            if (stop < 0 || stop >= end)
                throw std::runtime_error(file.toStdString() + ": a record out of step");
            text = QString::fromUtf8(bytes.mid(at, stop - at));
            at = stop + 1;
        }
        // Rounds up to a multiple of 4. If the strings stop at 45, the population is at 48, the
        // latitude at 56 and the longitude at 64.
        at = (at + 3) & ~qsizetype(3);
        GeoNamesPlace place{strings[0], strings[1], strings[3], strings[4]};
        place.population = ReadAt<quint32>(bytes, at, file);
        at = (at + 4 + 7) & ~qsizetype(7);
        place.latitude = ReadAt<double>(bytes, at, file);
        place.longitude = ReadAt<double>(bytes, at + 8, file);
        // ReadAt guards only the end of the file, so the record's own end is tested here. The
        // negated comparison also rejects NaN, which would slip past a plain "> 90".
        if (at + 16 > end || !(std::abs(place.latitude) <= 90 && std::abs(place.longitude) <= 180))
            throw std::runtime_error(file.toStdString() + ": a record out of step at place " + strings[0].toStdString());
        places.push_back(place);
        // The next start is not stored but derived: a record ending at 77 is followed by one at
        // 80.
        begin = (end + 7) & ~qsizetype(7);
    }
    return places;
}

std::map<QString, QString> ReadMessageCatalogue(const QString& file)
{
    const QByteArray bytes = ReadWhole(file);
    if (ReadAt<quint32>(bytes, 0, file) != 0x950412DE)
        throw std::runtime_error(file.toStdString() + ": not a little-endian message catalogue");
    const quint32 count = ReadAt<quint32>(bytes, 8, file);
    const quint32 originals = ReadAt<quint32>(bytes, 12, file), translations = ReadAt<quint32>(bytes, 16, file);
    // A table entry is a 32-bit length followed by a 32-bit offset. With a table at 28, entry 2
    // has its length at 44 and its offset at 48.
    const auto text = [&](quint32 table, quint32 index) {
        const quint32 length = ReadAt<quint32>(bytes, table + 8 * index, file);
        const quint32 offset = ReadAt<quint32>(bytes, table + 8 * index + 4, file);
        if (qsizetype(offset) + length > bytes.size())
            throw std::runtime_error(file.toStdString() + ": truncated");
        return QString::fromUtf8(bytes.mid(offset, length));
    };
    std::map<QString, QString> messages;
    // Both tables use the same index for a message and its translation. A repeated msgid keeps the
    // last translation.
    for (quint32 i = 0; i < count; ++i)
        messages[text(originals, i)] = text(translations, i);
    return messages;
}

std::vector<MunicipalityPoint> ReadMunicipalityPoints(const QString& file)
{
    std::vector<MunicipalityPoint> points;
    for (const QJsonValue& value : ParseJson(ReadWhole(file), file).array()) {
        const QJsonObject record = value.toObject();
        const QJsonValue latitude = record.value("latitude"), longitude = record.value("longitude");
        if (!latitude.isDouble() || !longitude.isDouble())
            throw std::runtime_error(file.toStdString() + ": a city without its point");
        points.push_back({record.value("state_ja").toString(), record.value("city_ja").toString(),
                          latitude.toDouble(), longitude.toDouble()});
    }
    if (points.empty())
        throw std::runtime_error(file.toStdString() + ": no cities");
    return points;
}
