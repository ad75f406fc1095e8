#pragma once
// The internet links of places that the search database holds: a master
// link (a place on the map with a title) and the slave links it stands for
// (title and address each). A master whose type's low byte is nonzero
// stands for one web address; 0 groups several. Value types, and
// CMasterUrlArray, the records behind the marks of one list, which owns
// them. User-interface thread only.

#include "foundation/latlong.h"
#include "platform/core/cstring.h"

#include <memory>
#include <vector>

class CKivSearchDB;

struct SlaveUrl {
    CString title;
    CString address;
};

struct MasterUrlRecord {
    LONG id = 0;
    LONG type = 0;
    std::vector<SlaveUrl> slaves;

    bool IsSingleUrl() const { return (type & 0xFF) != 0; }
};

using MasterUrlRecords = std::vector<std::unique_ptr<MasterUrlRecord>>;

// One master as a mark shows it; positions in degrees, longitudes folded
// into -180..180. Only the load by genre fills the placement and the
// pull-out.
struct MasterUrlItem {
    LONG id = 0;
    CString title;
    CLatLong position;
    LONG placement = 0;
    bool hasPullOut = false;
    CLatLong pullOut;
    MasterUrlRecord* record = nullptr;  // owned by the records array
};

class CMasterUrlArray {
public:
    // A record of the master with the type's low byte, its slaves read
    // from the database.
    MasterUrlRecord* Add(CKivSearchDB& db, LONG id, LONG type);
    void Clear() { m_records.clear(); }
    // The loaders append records; items whose master is missing are dropped.
    void LoadByIds(CKivSearchDB& db, std::vector<MasterUrlItem>& items);
    void LoadByGenre(CKivSearchDB& db, std::vector<MasterUrlItem>& items, LONG genreId);

    size_t GetSize() const { return m_records.size(); }

private:
    MasterUrlRecords m_records;
};
