/*
 * Keeps the records behind a list's marks, while the search database does all the reading.
 */
#include "masterurl.h"

#include "kivsearchdb.h"

MasterUrlRecord* CMasterUrlArray::Add(CKivSearchDB& db, LONG id, LONG type)
{
    auto record = std::make_unique<MasterUrlRecord>();
    record->id = id;
    record->type = type & 0xFF;
    db.LoadSlaveUrls(*record);
    // Each record has its own heap block, so pointers handed out survive the growth of the vector.
    m_records.push_back(std::move(record));
    return m_records.back().get();
}

void CMasterUrlArray::LoadByIds(CKivSearchDB& db, std::vector<MasterUrlItem>& items)
{
    db.LoadMasterUrlsByIds(items, m_records);
}

void CMasterUrlArray::LoadByGenre(CKivSearchDB& db, std::vector<MasterUrlItem>& items, LONG genreId)
{
    db.LoadMasterUrlsByGenre(items, m_records, genreId);
}
