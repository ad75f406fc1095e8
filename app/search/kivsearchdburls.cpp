// The search database's readers of the internet links of places.

#include "kivsearchdb.h"
#include "storedposition.h"

#include "platform/dao/daoexception.h"
#include "platform/dao/daofields.h"
#include "platform/dao/daorecordset.h"
#include "platform/text/cp932.h"

#include <algorithm>
#include <map>
#include <memory>

using platform::text::Cp932Literal;

namespace {

const char* Sql(const char* utf8) { return Cp932Literal(utf8).c_str(); }

// Row order within a master is the table's, which a sorted statement does
// not keep: slaves are ordered by their own texts so that every reader
// gives them alike.
constexpr const char* kSlaveOrder = "タイトル, URLアドレス";

} // namespace

bool CKivSearchDB::GetMasterUrl(long id, CLatLong& position, CString& title, long& type)
{
    try {
        CDaoRecordset masters(&m_database);
        masters.Open(dbOpenTable, Sql("ＵＲＬテーブル"));
        masters.SetCurrentIndex("URLID");
        COleVariant key(static_cast<LONG>(id));
        if (!masters.Seek("=", &key))
            return false;
        CLatLong found;
        // Decoded into a local first: a master whose position does not decode counts as not found,
        // and the caller's position stays as it was.
        if (!DecodeStoredPosition(masters.GetFieldValue(Sql("緯度")), masters.GetFieldValue(Sql("経度")), found))
            return false;
        position = found;
        title = FieldText(masters.GetFieldValue(Sql("タイトル")));
        type = FieldLong(masters.GetFieldValue("URLType"));
    } catch (const CDaoException&) {
        return false;
    }
    return true;
}

void CKivSearchDB::LoadSlaveUrls(MasterUrlRecord& record)
{
    CString sql;
    sql.Format(Sql("SELECT * FROM [SLAVEURLテーブル] WHERE マスタURLID = %d ORDER BY %s;"),
               static_cast<int>(record.id), Sql(kSlaveOrder));
    // The open is tried twice, as the engine's first open could fail on a
    // busy file.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            CDaoRecordset slaves(&m_database);
            slaves.Open(dbOpenSnapshot, sql, dbForwardOnly);
            // Rows gather in a list of their own, so a try that fails after three rows adds
            // nothing to the record and the second try cannot double them. When both fail, the
            // record is unchanged.
            std::vector<SlaveUrl> read;
            for (; !slaves.IsEOF(); slaves.MoveNext())
                read.push_back({FieldText(slaves.GetFieldValue(Sql("タイトル"))),
                                FieldText(slaves.GetFieldValue(Sql("URLアドレス")))});
            // Appends to what the record holds: a second call for the same record would double its
            // slaves.
            record.slaves.insert(record.slaves.end(), read.begin(), read.end());
            return;
        } catch (const CDaoException&) {
        }
    }
}

// Seeks each master by index and takes its slaves from a map filled beforehand. The items kept
// stay in order, and each holds a bare pointer to a record that records owns, so records must
// outlive them.
void CKivSearchDB::LoadMasterUrlsByIds(std::vector<MasterUrlItem>& items, MasterUrlRecords& records)
{
    // For an empty list minmax_element gives end iterators, whose ids must not be read below.
    if (items.empty())
        return;
    const auto [lowest, highest] = std::minmax_element(items.begin(), items.end(),
                                                       [](const MasterUrlItem& a, const MasterUrlItem& b) {
                                                           return a.id < b.id;
                                                       });
    std::vector<MasterUrlItem> found;
    try {
        CDaoRecordset masters(&m_database);
        masters.Open(dbOpenTable, Sql("ＵＲＬテーブル"));
        masters.SetCurrentIndex("URLID");
        CString sql;
        // The range can take in masters nobody asked for: ids 3 and 90 read the slaves of 3 to 90,
        // and those in between stay unused.
        sql.Format(Sql("SELECT マスタURLID, タイトル, URLアドレス FROM [SLAVEURLテーブル] WHERE (マスタURLID >= %d AND "
                       "マスタURLID <= %d) ORDER BY マスタURLID, %s"),
                   static_cast<int>(lowest->id), static_cast<int>(highest->id), Sql(kSlaveOrder));
        CDaoRecordset slaveRows(&m_database);
        slaveRows.Open(dbOpenSnapshot, sql);
        // One pass over the range's slaves instead of a search per master.
        std::map<LONG, std::vector<SlaveUrl>> slaves;
        for (; !slaveRows.IsEOF(); slaveRows.MoveNext())
            slaves[FieldLong(slaveRows.GetFieldValue(0))].push_back(
                {slaveRows.GetFieldText(1), slaveRows.GetFieldText(2)});
        for (MasterUrlItem& item : items) {
            COleVariant key(item.id);
            CLatLong position;
            if (!masters.Seek("=", &key) ||
                !DecodeStoredPosition(masters.GetFieldValue(Sql("緯度")), masters.GetFieldValue(Sql("経度")), position))
                continue;
            auto record = std::make_unique<MasterUrlRecord>();
            record->id = item.id;
            record->type = FieldLong(masters.GetFieldValue("URLType"));
            // Copied rather than moved, so an id that comes twice gets its slaves both times. A
            // master without slaves is kept with an empty list.
            if (auto it = slaves.find(item.id); it != slaves.end())
                record->slaves = it->second;
            item.title = FieldText(masters.GetFieldValue(Sql("タイトル")));
            item.position = position;
            item.record = record.get();
            // Moving the unique_ptr does not move the record, so the pointer stored in the item
            // stays valid.
            records.push_back(std::move(record));
            found.push_back(item);
        }
    } catch (const CDaoException&) {
    }
    // Also reached after an error: the items completed before it are kept and the rest dropped,
    // down to none if a table did not open.
    items = std::move(found);
}

void CKivSearchDB::LoadMasterUrlsByGenre(std::vector<MasterUrlItem>& items, MasterUrlRecords& records, long genreId)
{
    // The statement's fields, by place.
    enum { kId, kTitle, kLatitude, kLongitude, kPlacement, kPullOutId, kType, kAddress, kSlaveTitle };
    try {
        // The pull-out table is opened with the first master that names a
        // pull-out: most name none.
        std::unique_ptr<CDaoRecordset> pullOuts;
        // The order of the fields must match the enum above. The inner join leaves out masters
        // without slaves, which LoadMasterUrlsByIds would keep.
        CString sql = Sql("SELECT ＵＲＬテーブル.URLID, ＵＲＬテーブル.タイトル, ＵＲＬテーブル.緯度, ＵＲＬテーブル.経度, "
                          "ＵＲＬテーブル.Position, ＵＲＬテーブル.PullOut情報ID, ＵＲＬテーブル.URLType, "
                          "SLAVEURLテーブル.URLアドレス, SLAVEURLテーブル.タイトル FROM ＵＲＬテーブル INNER JOIN "
                          "SLAVEURLテーブル ON ＵＲＬテーブル.URLID = SLAVEURLテーブル.マスタURLID");
        if (genreId != -1) {
            // The genre is tested on the slaves, so a record then holds only its master's links of
            // that genre, not all of them.
            CString where;
            where.Format(Sql(" WHERE SLAVEURLテーブル.ジャンルID = %d"), static_cast<int>(genreId));
            sql += where;
        }
        sql += Sql(" ORDER BY URLID, SLAVEURLテーブル.タイトル, SLAVEURLテーブル.URLアドレス;");
        CDaoRecordset rows(&m_database);
        rows.Open(dbOpenSnapshot, sql, dbForwardOnly);
        MasterUrlRecord* current = nullptr;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            const LONG id = FieldLong(rows.GetFieldValue(kId));
            // Relies on the order by URLID, which brings a master's rows together: ids 4, 4, 7
            // give two records, the first with two slaves.
            if (!current || current->id != id) {
                // Cleared before decoding, so that when a master's position does not decode, each
                // of its rows comes back here and is skipped instead of joining the master before
                // it.
                current = nullptr;
                MasterUrlItem item;
                if (!DecodeStoredPosition(rows.GetFieldValue(kLatitude), rows.GetFieldValue(kLongitude),
                                          item.position))
                    continue;
                item.id = id;
                item.title = rows.GetFieldText(kTitle);
                item.placement = FieldLong(rows.GetFieldValue(kPlacement));
                COleVariant pullOutId(FieldLong(rows.GetFieldValue(kPullOutId)));
                if (pullOutId.lVal != 0 && !pullOuts) {
                    pullOuts = std::make_unique<CDaoRecordset>(&m_database);
                    pullOuts->Open(dbOpenTable, Sql("PullOut情報テーブル"));
                    pullOuts->SetCurrentIndex(Sql("PullOut情報ID"));
                }
                // The id is tested first because pullOuts is still null until a master names a
                // pull-out. A pull-out that is missing or does not decode leaves hasPullOut false,
                // and the master is kept.
                item.hasPullOut = pullOutId.lVal != 0 && pullOuts->Seek("=", &pullOutId) &&
                                  DecodeStoredPosition(pullOuts->GetFieldValue(Sql("緯度")),
                                                       pullOuts->GetFieldValue(Sql("経度")), item.pullOut);
                auto record = std::make_unique<MasterUrlRecord>();
                record->id = id;
                record->type = FieldLong(rows.GetFieldValue(kType));
                current = item.record = record.get();
                records.push_back(std::move(record));
                items.push_back(item);
            }
            // Here current is the row's own master, either just made or carried over from the row
            // before.
            current->slaves.push_back({rows.GetFieldText(kSlaveTitle), rows.GetFieldText(kAddress)});
        }
    } catch (const CDaoException&) {
    }
}
