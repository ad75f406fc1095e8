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
    // Gives the record the list's pop-ups and the document, and appends it.
    virtual void Add(std::unique_ptr<CAtisItem> record);
    // Puts the records into the list's layer (made on first use).
    virtual void Draw() {}
    void Clear();
    // The count (u32), then each record's stored form. A count the rest of
    // the file cannot hold ends the load (CArchiveException).
    void Serialize(CArchive& ar, ULONGLONG fileSize);
    void SetVisible(BOOL bVisible);
    BOOL IsVisible() const { return m_bVisible; }

    const std::vector<std::unique_ptr<CAtisItem>>& GetItems() const { return m_items; }
    IOverlayLayer* GetLayer() const { return m_pLayer; }

    // A press on a figure opens its record's pop-up.
    bool CanSelect(IOverlayObject* object) override;
    CMenu* GetContextMenu(IOverlayObject*) override { return nullptr; }

protected:
    // A record of the list's class, for loading.
    virtual std::unique_ptr<CAtisItem> NewRecord() const = 0;
    // The fewest bytes one stored record takes.
    virtual ULONGLONG MinimumStoredSize() const = 0;
    virtual void Attach(CAtisItem& record) = 0;
    // The layer emptied and opened for changes; null without a container.
    IOverlayLayer* BeginDraw();
    void EndDraw();
    void Tag(IOverlayObject* figure, CAtisItem* record) { m_figures[figure] = record; }
    CSize MarkSize() const;

    CAtisOverlay& m_overlay;
    CAtisDocument* m_pDoc;
    std::vector<std::unique_ptr<CAtisItem>> m_items;

private:
    IOverlayLayer* m_pLayer = nullptr;
    BOOL m_bVisible = TRUE;
    std::unordered_map<IOverlayObject*, CAtisItem*> m_figures;
};

class CAtisOverlay {
public:
    explicit CAtisOverlay(CAtisDocument* pDoc);
    // Clears the lists, gives the palette back and redraws the map.
    ~CAtisOverlay();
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
