#pragma once
// The internet links of places as marks on the map, one mark a master
// link: CUrlResultList shows the links a search found (kind 5; made and
// deleted by the result dialog, layer order 10), CInternetGenreList every
// link of one internet genre, or of all, as the document's standing layer
// (order 40; the document owns it for its whole life). Picking a single
// link's mark asks and opens its page; a grouping master's opens the list
// of its links. The marks carry their records by place in the list's
// master array (1 the first), which lives until the marks go.
// User-interface thread only.

#include "masterurl.h"
#include "searchresultlist.h"

class CUrlMarkList : public CSearchResultList {
public:
    // The document's first menu copies serve the search results, the
    // second the genre layer.
    CUrlMarkList(CSearchResultHost* pOwner, bool bFirstMenus) : CSearchResultList(pOwner), m_bFirstMenus(bFirstMenus) {}

    // FALSE for a mark without a text, or a single link without an address.
    BOOL OnMarkSelect(IOverlayObject* mark) override;
    CMenu* GetMarkMenu(IOverlayObject* mark) override;
    // The layer's own style: the framed, normal weight default.
    void SetupStyle() override;
    BOOL ShowOne(const CString&, const CLatLong&) override { return TRUE; }

    // The record a mark carries; none for another mark.
    const MasterUrlRecord* RecordOf(IOverlayObject* mark) const;

protected:
    void RemoveMarks();
    // A mark of the master in a new copy of the layer's default style,
    // framed magenta for a grouping and red for a single link.
    IOverlayText* AddMark(const MasterUrlItem& item, CDrawContext& context, bool bBold, bool bMarker);

    CMasterUrlArray m_masters;
    // The records as the marks carry them, by place from 1.
    std::vector<const MasterUrlRecord*> m_markRecords;

private:
    bool m_bFirstMenus;
};

class CUrlResultList : public CUrlMarkList {
public:
    explicit CUrlResultList(CSearchResultHost* pOwner) : CUrlMarkList(pOwner, true) {}

    // One mark each master of the entries' rows (field "マスタURLID"),
    // the map shown on their box; FALSE, the map unmoved, without any.
    BOOL Fill(CDaoRecordset* pSet, const std::vector<SearchResultItem>& entries) override;
    void AttachMarks() override;
    // The one master's mark, the map moved to it: at the genre's least
    // layer where the genre's table names one. FALSE when there is no
    // such master.
    BOOL ShowMasterUrl(LONG masterId, LONG genreId);
};

class CInternetGenreList : public CUrlMarkList {
public:
    explicit CInternetGenreList(CSearchResultHost* pOwner) : CUrlMarkList(pOwner, false) {}

    BOOL Fill(CDaoRecordset*, const std::vector<SearchResultItem>&) override { return TRUE; }
    void AttachMarks() override;

    // Empties the layer; shown, fills it again from the current genre.
    void SetVisible(BOOL bShow);
    BOOL IsVisible() const { return m_bShow; }
    // 0 "[ 全ジャンル ]", n the name of the search database's genre n - 1.
    CString GetGenreTitle(int nIndex) const;
    // The table's record of the genre; none without one.
    const InternetGenreInfo* FindGenreInfo(LONG genreId) const;

    // 0 all genres, n the search database's internet genre n - 1.
    int m_nGenre = 0;
    // The area's "InternetGenreInfoTable" was read into m_genreTable.
    BOOL m_bGenreTable = FALSE;
    std::vector<InternetGenreInfo> m_genreTable;

private:
    void Refill();

    BOOL m_bShow = FALSE;
};
