#pragma once
// The marks of a search's results on the map: CSearchResultList owns one
// layer of the application's overlay container (order 10) and puts framed
// text marks into it, one for every chosen hit (Fill) or one bold mark for
// the hit shown alone (ShowOne), moving the map to them. A click on a mark
// makes it the document's found place; a right click offers copying it,
// deleting the marks and adding it as a bookmark. One kind a search kind:
// the column that gives the text, where the position comes from and the
// frame's colour. Made and deleted by the result dialog; user-interface
// thread only.

#include "searchtypes.h"

#include "app/overlays/overlayinterfaces.h"
#include "platform/win/menu.h"

#include <memory>
#include <vector>

class CDaoRecordset;
class CSearchResultHost;
struct CMarkBox;

// The commands of the marks' menus.
enum : UINT { ID_RESULT_COPY = 32879, ID_RESULT_CLEAR = 32881 };

class CSearchResultList : public IOverlayEventSink {
public:
    explicit CSearchResultList(CSearchResultHost* pOwner) : m_pOwner(pOwner) {}
    virtual ~CSearchResultList();
    CSearchResultList(const CSearchResultList&) = delete;
    CSearchResultList& operator=(const CSearchResultList&) = delete;

    // The layer's picks come here.
    bool CanSelect(IOverlayObject* mark) override { return OnMarkSelect(mark); }
    CMenu* GetContextMenu(IOverlayObject* mark) override { return GetMarkMenu(mark); }

    // Makes the mark the document's found place; FALSE for a mark without
    // a text or a position.
    virtual BOOL OnMarkSelect(IOverlayObject* mark);
    virtual CMenu* GetMarkMenu(IOverlayObject* mark) = 0;
    // 1 marks as texts, 0 as points; any other value points with texts.
    virtual void SetShowMode(int mode);
    virtual void SetupStyle() = 0;
    // One mark an entry, the map shown on their box; FALSE (the map
    // unmoved) when no entry could be shown. Recordset errors pass to the
    // caller, the layer shown and its batch ended.
    virtual BOOL Fill(CDaoRecordset* pSet, const std::vector<SearchResultItem>& entries) = 0;
    // One bold mark at the position (degrees), the map moved there.
    virtual BOOL ShowOne(const CString& name, const CLatLong& position) = 0;
    virtual void AttachMarks() = 0;

    void Attach(int nOrder);
    void RemoveAllMarks();
    IOverlayObject* GetMenuMark() const { return m_pMenuMark; }
    int GetMarkCount() const;
    IOverlayLayer* GetLayer() const { return m_pLayer; }

protected:
    // The mark's text and position become the add-bookmark dialog's
    // candidate (kind 2).
    void OfferAsBookmark(IOverlayObject* mark);
    // The bookmark entries join the pop-up, and the mark becomes the menu's.
    CMenu* FinishMenu(IOverlayObject* mark, CMenu* popup);
    // The map on the box of the marks, the layer shown and its place
    // recorded.
    void ShowMarkBox(const CMarkBox& box);

    IOverlayLayer* m_pLayer = nullptr;
    IOverlayObject* m_pMenuMark = nullptr;
    CSearchResultHost* m_pOwner;
};

// The four kinds of the search database.
class CDatabaseResultList : public CSearchResultList {
public:
    // The marks' text is the field of that name.
    CDatabaseResultList(CSearchResultHost* pOwner, COLORREF crFrame, const char* lpszTextColumn);

    CMenu* GetMarkMenu(IOverlayObject* mark) override;
    void SetupStyle() override;
    BOOL Fill(CDaoRecordset* pSet, const std::vector<SearchResultItem>& entries) override;
    BOOL ShowOne(const CString& name, const CLatLong& position) override;
    void AttachMarks() override;

    COLORREF GetFrameColor() const { return m_crFrame; }
    BOOL IsSingleMark() const { return m_bSingleMark; }

protected:
    // The places of the fields a fill reads, found once before its rows.
    virtual void FindFields(const CDaoRecordset& set);
    // The position of an entry whose row is current; false to skip it.
    virtual bool EntryPosition(const CDaoRecordset& set, const SearchResultItem& entry, CLatLong& position);
    void StyleText(CTextStyle& style, bool bold) const;

    CMenu m_itemMenu;
    CMenu m_listMenu;
    BYTE m_bSingleMark = 1;
    COLORREF m_crFrame;
    CString m_strTextColumn;
    int m_nLatitudeField = -1;
    int m_nLongitudeField = -1;
};

class CTownResultList : public CDatabaseResultList {
public:
    explicit CTownResultList(CSearchResultHost* pOwner);
};

// Positions come from the hits themselves; hits without one are skipped.
class CPostalResultList : public CDatabaseResultList {
public:
    explicit CPostalResultList(CSearchResultHost* pOwner);

protected:
    void FindFields(const CDaoRecordset&) override {}
    bool EntryPosition(const CDaoRecordset& set, const SearchResultItem& entry, CLatLong& position) override;
};

class CPhoneFacilityResultList : public CDatabaseResultList {
public:
    explicit CPhoneFacilityResultList(CSearchResultHost* pOwner);
};

class CFacilityResultList : public CDatabaseResultList {
public:
    explicit CFacilityResultList(CSearchResultHost* pOwner);
};

// The list of a search kind.
// "表示できる項目が１件もありません": the hits chosen have no place to show.
void TellNothingToShow();

std::unique_ptr<CSearchResultList> CreateSearchResultList(LONG nKind, CSearchResultHost* pOwner);
