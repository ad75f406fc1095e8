#pragma once
// CAtisOverlay puts the traffic records on the map: congestion and
// regulations as coloured lines along their links (regulations with an
// icon at their start), car parks as marks, each list in a layer of its own
// (order 50) of the document's overlay container, shown only between the
// display scales of the settings. While shown it may switch the map to the
// palette the settings name, and gives the user's palette back when it
// goes. It keeps all records in the stored-data file (written whole through
// a temporary file) and reads them back. Clicking a figure opens its
// record's pop-up. Owned by the traffic dialog; user-interface thread only.

#include "atisrecords.h"

#include "app/overlays/overlayinterfaces.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

class CAtisDatabase;
class CAtisOverlay;
class CAtisSession;

class CAtisMarkList : public IOverlayEventSink {
public:
    CAtisMarkList(CAtisOverlay& overlay, CAtisDocument* pDoc);
    virtual ~CAtisMarkList();
    CAtisMarkList(const CAtisMarkList&) = delete;
    CAtisMarkList& operator=(const CAtisMarkList&) = delete;

    // Opens the pop-up of the figure's record; TRUE when one was shown.
    virtual BOOL OnFigureClicked(IOverlayObject* figure);
    // A new record of the list's class at the end, for the caller to fill
    // in.
    virtual CAtisItem& AddNew() = 0;
    // Room for that many more records.
    virtual void Reserve(size_t count) = 0;
    // Puts the records into the list's layer (made on first use).
    virtual void Draw() {}
    // Drops the records and their figures; the storage stays for the next
    // update.
    void Clear();
    // The count (u32), then each record's stored form. A count the rest of
    // the file cannot hold ends the load (CArchiveException).
    void Serialize(CArchive& ar, ULONGLONG fileSize);
    void SetVisible(BOOL bVisible);
    BOOL IsVisible() const { return m_bVisible; }

    virtual size_t GetCount() const = 0;
    // Throws std::out_of_range past the count.
    virtual CAtisItem& GetItem(size_t index) = 0;
    IOverlayLayer* GetLayer() const { return m_pLayer; }

    // A press on a figure opens its record's pop-up.
    bool CanSelect(IOverlayObject* object) override;
    CMenu* GetContextMenu(IOverlayObject*) override { return nullptr; }

protected:
    // Reads one stored record and appends it; a record cut short adds
    // nothing.
    virtual void LoadRecord(CArchive& ar) = 0;
    virtual void ClearRecords() = 0;
    // The fewest bytes one stored record takes.
    virtual ULONGLONG MinimumStoredSize() const = 0;
    // The layer emptied and opened for changes; null without a container.
    IOverlayLayer* BeginDraw();
    void EndDraw();
    void Tag(IOverlayObject* figure, size_t index) { m_figures[figure] = index; }
    CSize MarkSize() const;

    CAtisOverlay& m_overlay;
    CAtisDocument* m_pDoc;
    // The derived list names its pop-ups here.
    CAtisPopups m_popups;

private:
    void RemoveFigures();

    IOverlayLayer* m_pLayer = nullptr;
    BOOL m_bVisible = TRUE;
    std::unordered_map<IOverlayObject*, size_t> m_figures;  // the record's index
};

// The records of one class, held by value in one block that keeps its size
// when the list is emptied: an update decodes into the memory the one before
// used instead of asking for (and first touching) ten thousand small pieces.
// The block may move as it grows, so figures name their record by index.
template <class Record>
class CAtisRecordList : public CAtisMarkList {
public:
    using CAtisMarkList::CAtisMarkList;

    Record& AddNew() override { return m_records.emplace_back(); }
    void Reserve(size_t count) override
    {
        if (m_records.size() + count > m_records.capacity())
            m_records.reserve(std::max(m_records.size() + count, 2 * m_records.capacity()));
    }
    size_t GetCount() const override { return m_records.size(); }
    Record& GetItem(size_t index) override { return m_records.at(index); }

protected:
    void LoadRecord(CArchive& ar) override
    {
        Record record;
        record.Serialize(ar);
        m_records.push_back(std::move(record));
    }
    void ClearRecords() override { m_records.clear(); }

    std::vector<Record> m_records;
};

class CAtisOverlay {
public:
    explicit CAtisOverlay(CAtisDocument* pDoc);
    // Clears the lists, gives the palette back and redraws the map.
    ~CAtisOverlay();
    // Empties the lists for the next update, keeping their storage, and
    // gives the palette back.
    void Clear();
    CAtisOverlay(const CAtisOverlay&) = delete;
    CAtisOverlay& operator=(const CAtisOverlay&) = delete;

    void SetSettings(CAtisSession* pSession) { m_pSession = pSession; }
    CAtisSession* GetSession() const { return m_pSession; }
    void SetDatabase(CAtisDatabase* pDatabase) { m_pDatabase = pDatabase; }
    CAtisDatabase* GetDatabase() const { return m_pDatabase; }

    // Reads the stored-data file of the session (its update time into the
    // session), draws and switches the palette. Throws CFileException or
    // CArchiveException; the lists may then hold part of the file.
    void Load();
    // Writes the update time and the lists to the stored-data file whole,
    // or leaves the old file; throws CFileException on failure.
    void Save() const;
    // Draws the parking, regulation and congestion lists.
    void Draw();
    // After the map's layer changed: the palette and the visibility anew.
    void Refresh();
    void Redraw() const;
    // TRUE when the map's scale lies within the display scales (tells the
    // dialog's status line either way).
    BOOL CheckScale() const;
    void ChangePalette(int command);
    void RestorePalette();
    // Switches to the session's palette when the settings ask for it.
    void ApplyPaletteSetting();

    CAtisMarkList& GetParkingList() { return *m_pParking; }
    CAtisMarkList& GetNoticeList() { return *m_pNotices; }
    CAtisMarkList& GetJamList() { return *m_pJams; }
    CAtisMarkList& GetRegulationList() { return *m_pRegulations; }
    CAtisDocument* GetDocument() const { return m_pDoc; }

private:
    std::vector<CAtisMarkList*> Lists() const;

    std::unique_ptr<CAtisMarkList> m_pParking, m_pNotices, m_pJams, m_pRegulations;
    CAtisSession* m_pSession = nullptr;
    CAtisDatabase* m_pDatabase = nullptr;
    int m_nPreviousPalette = 0;  // 0: none switched
    CAtisDocument* m_pDoc;
};
